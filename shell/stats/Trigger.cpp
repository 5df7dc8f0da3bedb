#include "shell/stats/Trigger.h"

#include <array>
#include <map>
#include <mutex>
#include <utility>

#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "shell/stats/Stats.h"

namespace kq::game::stats {

using Equation = Trigger::Condition::Equation;

namespace {

// The six kinds; constant objects, so they exist before any static initialiser runs.
class Eq final : public Equation {
public:
    constexpr Eq() : Equation("=") {}
    bool isTrue(const Value& v, float t) const override { return v.value == t; }
};
class Neq final : public Equation {
public:
    constexpr Neq() : Equation("!=") {}
    bool isTrue(const Value& v, float t) const override { return v.value != t; }
};
class Gt final : public Equation {
public:
    constexpr Gt() : Equation(">") {}
    bool isTrue(const Value& v, float t) const override { return v.value > t; }
};
class EqGt final : public Equation {
public:
    constexpr EqGt() : Equation(">=") {}
    bool isTrue(const Value& v, float t) const override { return v.value >= t; }
};
class Ls final : public Equation {
public:
    constexpr Ls() : Equation("<") {}
    bool isTrue(const Value& v, float t) const override { return v.value < t; }
};
class EqLs final : public Equation {
public:
    constexpr EqLs() : Equation("<=") {}
    bool isTrue(const Value& v, float t) const override { return v.value <= t; }
};

constinit const Eq kEq;
constinit const Neq kNeq;
constinit const Gt kGt;
constinit const EqGt kEqGt;
constinit const Ls kLs;
constinit const EqLs kEqLs;

// The registry of kinds by operator text, filled with the six kinds on first use.
struct Registry {
    std::mutex mutex;
    std::map<std::string, const Equation*, std::less<>> ops;

    Registry() {
        for (const Equation* kind : std::array<const Equation*, 6>{&kEq, &kNeq, &kGt, &kEqGt, &kLs, &kEqLs}) {
            ops[std::string(kind->text())] = kind;
        }
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

// The operators in the order a term is searched for them: the two-character ones that
// contain a one-character one come before it.
constexpr std::array<std::string_view, 6> kSearchOrder{"<=", ">=", ">", "!=", "=", "<"};

}  // namespace

const Equation& Equation::EQ = kEq;
const Equation& Equation::NEQ = kNeq;
const Equation& Equation::GT = kGt;
const Equation& Equation::EQGT = kEqGt;
const Equation& Equation::LS = kLs;
const Equation& Equation::EQLS = kEqLs;

void Equation::add(const Equation& kind) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.ops[std::string(kind.text())] = &kind;
}

const Equation* Equation::getEquation(std::string_view text) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.ops.find(text);
    return it == r.ops.end() ? nullptr : it->second;
}

// --- Condition ---

Trigger::Condition::Condition(std::string_view left, float target, const Equation& op) : target_(target), op_(&op) {
    const auto colon = left.find(':');
    if (colon == std::string_view::npos) {
        name_ = std::string(left);
    } else {
        storage_ = std::string(left.substr(0, colon));
        name_ = std::string(left.substr(colon + 1));
    }
}

bool Trigger::Condition::isTrue(Stats& set) const {
    const ValuePtr v = storage_ ? set.get(*storage_, name_) : set.lookup(name_);
    return v && op_->isTrue(*v, target_);
}

bool Trigger::Condition::isTrue(const std::string& setName, Stats& set) const {
    const ValuePtr v = set.get(setName, name_);
    return v && op_->isTrue(*v, target_);
}

std::shared_ptr<Trigger::Condition> Trigger::Condition::parse(std::string_view term, const Stats* set) {
    (void)set;
    for (const std::string_view op : kSearchOrder) {
        const auto i = term.find(op);
        if (i == std::string_view::npos) continue;
        const float target = util::Numbers::parseFloat(term.substr(i + op.size()));
        const Equation* kind = Equation::getEquation(op);
        if (!kind) return nullptr;  // a kind taken out of the registry
        return std::make_shared<Condition>(term.substr(0, i), target, *kind);
    }
    return nullptr;
}

std::string Trigger::Condition::toString() const {
    return name_ + op_->toString() + util::Numbers::floatToText(target_);
}

// --- Trigger ---

Trigger::Trigger(std::optional<std::string> name, std::weak_ptr<Stats> stats)
    : Value(std::move(name)), stats_(std::move(stats)) {}

void Trigger::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) {
    (void)res;
    // The reader reuses its record for the next element.
    params_ = std::make_shared<kq::xml::Attributes>(a);
    if (const auto condition = a.getValue("condition")) {
        for (const auto& piece : util::StringUtil::split(*condition, " ")) {
            if (auto c = Condition::parse(piece, stats_.lock().get())) conditions_.push_back(std::move(c));
        }
    }
    storage_ = a.getValue("storage");
    const int64_t id = a.get("eventid", static_cast<int64_t>(kq::core::Object::hashCode()));
    event_ = std::make_shared<StatsEvent>(weak_from_this(), util::Numbers::low32(id));
}

std::shared_ptr<const kq::xml::Attributes> Trigger::params() const { return params_; }

void Trigger::update() {
    // Fired (any positive value) is not evaluated again.
    if (value > 0.0f) return;
    if (conditions_.empty()) return;
    const auto set = stats_.lock();
    if (!set) return;
    // Every condition is evaluated, also after a false one: an evaluation may create values.
    bool all = true;
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        const auto c = conditions_[i];
        const bool holds = storage_ ? c->isTrue(*storage_, *set) : c->isTrue(*set);
        all = all && holds;
    }
    if (!all) return;
    // A value that is not a number (an edited profile) counts as armed and fires like 0.0;
    // with a plain "below 1.0" test it would be evaluated every cycle and never report.
    if (value >= 1.0f) return;
    value = 1.0f;
    if (event_) set->fire(event_);
}

std::string Trigger::toString() const {
    std::string text = Value::toString() + " [ ";
    for (const auto& c : conditions_) text += c->toString() + " ";
    return text + "]";
}

}  // namespace kq::game::stats
