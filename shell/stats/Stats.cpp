/*
 * Keeps named float values in a set, counts some of them up as timers, runs triggers over them and
 * exchanges them with storage. Sets form a tree: the first file loaded fills the set itself and
 * later ones become children, held by the parent and pointing back to it weakly. Lookups by name
 * cross that tree, so a value can be used through a set that does not own it. update() drives the
 * timers and triggers at an interval, and events go to a handler held weakly, which may be gone.
 */
#include "shell/stats/Stats.h"

#include <algorithm>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/Storage.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"
#include "engine/xml/Attributes.h"
#include "shell/stats/XMLStatsParser.h"

namespace kq::game::stats {

using kq::core::Log;
using kq::engine::Storage;

namespace {
// Passed with both signs as the lower and upper bound of each read from storage.
constexpr float kStatsStoredLimit = Stats::STORED_LIMIT;
}  // namespace

Stats::Stats(const std::shared_ptr<StatsHandler>& handler) : handler_(handler) {}

// An unnamed set saves and loads under the section "null". add() tests storage_ itself instead, so
// a value added to an unnamed set is not read from storage until load() runs.
std::string Stats::section() const { return storage_.value_or("null"); }

StatsPtr Stats::self() {
    auto me = std::static_pointer_cast<Stats>(weak_from_this().lock());
    // Throws instead of returning null, because the callers store the result as a parent or hand
    // it to the parser. It therefore cannot be used from a constructor or on a set that lives on
    // the stack.
    if (!me) throw kq::core::Exception("a statistics set must be held by a std::shared_ptr");
    return me;
}

// Compares objects, not names: another value with the same name does not count as running.
bool Stats::isTimer(const Value* v) const {
    return std::any_of(timers_.begin(), timers_.end(), [v](const ValuePtr& t) { return t.get() == v; });
}

// --- values and lookups ---

void Stats::add(const ValuePtr& value) {
    if (!value) return;
    const auto it = values_.find(value->name);
    // Adding the same object again must not read storage, or the current value would be
    // overwritten by the saved one. A different object under a known name replaces the old entry.
    if (it == values_.end() || it->second != value) {
        // The value's own number is the default, so it stays when nothing is stored under its
        // name.
        if (storage_) value->value = Storage::get(*storage_, value->name, value->value, -kStatsStoredLimit, kStatsStoredLimit);
        values_[value->name] = value;
    }
    if (auto trigger = std::dynamic_pointer_cast<Trigger>(value)) {
        // Keeps a trigger that is added twice from running twice in one update.
        if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) {
            triggers_.push_back(std::move(trigger));
        }
    }
}

ValuePtr Stats::add(const std::string& name) {
    if (const auto it = values_.find(name); it != values_.end()) return it->second;
    auto value = std::make_shared<Value>(name, 0.0f);
    add(value);
    return value;
}

ValuePtr Stats::lookup(const std::string& name) { return lookup(name, true, true); }

ValuePtr Stats::lookup(const std::string& name, bool up, bool down) {
    if (const auto it = values_.find(name); it != values_.end()) return it->second;
    if (up) {
        if (const auto parent = parent_.lock()) {
            // The flags stop the search from turning back: a parent is asked to look only upwards
            // and a child only downwards. The walk therefore ends, and values of sibling sets are
            // not found. The order is this set, its ancestors, then its descendants.
            if (auto v = parent->lookup(name, true, false)) return v;
        }
    }
    if (down && refs_) {
        const auto children = *refs_;
        for (const auto& child : children) {
            if (auto v = child->lookup(name, false, true)) return v;
        }
    }
    return nullptr;
}

ValuePtr Stats::get(const std::string& name) {
    if (auto v = lookup(name, true, true)) return v;
    // Reached only when no set in reach has the name, so the new value, starting at 0 or at its
    // stored number, belongs to this set.
    return add(name);
}

// Looks at this set and its direct children only, not at deeper levels. Unnamed sets never match.
StatsPtr Stats::getStats(const std::string& setName) {
    if (storage_ && *storage_ == setName) return self();
    if (refs_) {
        for (const auto& child : *refs_) {
            if (child->storage_ && *child->storage_ == setName) return child;
        }
    }
    return nullptr;
}

ValuePtr Stats::get(const std::string& setName, const std::string& name) {
    const auto set = getStats(setName);
    // An unknown set gives null, but an unknown value in a known set is created.
    return set ? set->get(name) : nullptr;
}

std::vector<ValuePtr> Stats::getValues() const {
    std::vector<ValuePtr> out;
    for (const auto& [name, v] : values_) {
        if (!std::dynamic_pointer_cast<Trigger>(v)) out.push_back(v);
    }
    return out;
}

ValuePtr Stats::reset(const std::string& name) {
    auto v = get(name);
    v->reset();
    return v;
}

ValuePtr Stats::start(const std::string& name) {
    auto v = get(name);
    // Starting a running timer again changes nothing; a second entry would make it count twice as
    // fast. The value keeps its number, so a stopped timer continues from where it stood.
    if (!isTimer(v.get())) timers_.push_back(v);
    return v;
}

ValuePtr Stats::stop(const std::string& name) {
    // Like start(), this creates the value when the name is unknown, so the result is not null.
    auto v = get(name);
    if (const auto it = std::find(timers_.begin(), timers_.end(), v); it != timers_.end()) timers_.erase(it);
    return v;
}

std::optional<std::string> Stats::getStorage() const { return storage_; }

void Stats::setStorage(std::optional<std::string> name) { storage_ = std::move(name); }

bool Stats::isLoaded() const { return xmlFile_.has_value(); }

std::vector<StatsPtr> Stats::getChildren() const { return refs_ ? *refs_ : std::vector<StatsPtr>(); }

void Stats::fire(const std::shared_ptr<StatsEvent>& event) {
    if (const auto handler = handler_.lock()) handler->process(event);
}

// --- files, profile, reporting ---

void Stats::init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) {
    (void)res;
    // Without the attribute the present interval is kept.
    updDT_ = util::Numbers::low32(a.get("update.dt", static_cast<int64_t>(updDT_)));
    // Always applied: an "init" element without it leaves the set unnamed.
    storage_ = a.getValue("storage");
    // Must follow the storage name above: start() may create values, and add() reads their saved
    // numbers from that section.
    if (const auto names = a.getValue("start")) {
        for (const auto& name : util::StringUtil::split(*names, " ")) {
            if (!name.empty()) start(name);
        }
    }
}

StatsPtr Stats::load(const std::string& path, const std::shared_ptr<kq::engine::DataRes>& scope) {
    StatsPtr target;
    if (!refs_) {
        // The first file fills this set itself.
        target = self();
        // An engaged but empty list marks that this set has had its first file, so the next call
        // makes a child. It is set before parsing for the same reason.
        refs_.emplace();
    } else {
        target = std::make_shared<Stats>(handler_.lock());
        target->handler_ = handler_;
        // The parent link is set before the file is parsed, so lookups made through the child can
        // already reach this set's values.
        target->parent_ = self();
        refs_->push_back(target);
    }
    target->xmlFile_ = path;
    target->res_ = scope;
    XMLStatsParser::load(target);
    return target;
}

void Stats::load() {
    const std::string sec = section();
    for (const auto& [name, v] : values_) v->value = Storage::get(sec, name, v->value, -kStatsStoredLimit, kStatsStoredLimit);
    for (const auto& child : getChildren()) child->load();
}

void Stats::save() {
    const std::string sec = section();
    for (const auto& [name, v] : values_) Storage::set(sec, name, v->value);
    for (const auto& child : getChildren()) child->save();
}

void Stats::reload() {
    if (!xmlFile_) {
        Log::note(this, "stats is not loaded.");
        return;
    }
    values_.clear();
    triggers_.clear();
    // The file starts its timers again; timers of the values just dropped would otherwise
    // keep counting objects that no longer belong to the set, one more on every reload.
    timers_.clear();
    // Parsing again recreates the values; in a set with a storage name, add() gives them their
    // stored numbers, so changes not saved before are lost.
    XMLStatsParser::load(self());
    for (const auto& child : getChildren()) child->reload();
}

void Stats::removeAll() {
    const std::string sec = section();
    const auto table = std::move(values_);
    // A moved-from map has no guaranteed content, so it is cleared explicitly.
    values_.clear();
    for (const auto& [name, v] : table) Storage::remove(sec, name);
    triggers_.clear();
    if (refs_) {
        const auto children = std::move(*refs_);
        // Dropping the list, not just emptying it, puts the set back to its initial state: the
        // next file loaded fills this set again.
        refs_.reset();
        for (const auto& child : children) child->removeAll();
    }
    timers_.clear();
}

void Stats::dump(bool deep) {
    Log::note(this, "--- DUMP (" + section() + ") ---");
    int32_t i = 0;
    for (const auto& [name, v] : values_) Log::note(this, "v[" + std::to_string(i++) + "] " + v->toString());
    if (deep) {
        for (const auto& child : getChildren()) child->dump(true);
    }
}

void Stats::update(int64_t dt) {
    // Walks go by index and re-read the size: a handler called from a trigger may change
    // the lists (reset, reload, removeAll).
    for (std::size_t i = 0; refs_ && i < refs_->size(); ++i) {
        // The copy keeps the child alive if a handler drops it from the list during its own
        // update.
        const auto child = (*refs_)[i];
        child->update(dt);
    }
    updT_ = util::Numbers::wrapAdd(updT_, util::Numbers::low32(dt));
    // Time is collected until the interval is reached, then used up whole. With an interval of 100
    // and steps of 40 ms, the third call has 120, adds 0.12 to each timer and starts again from 0.
    // Children were updated before this test, as they count their own intervals.
    if (updT_ < updDT_) return;
    // Computed in double and rounded once, so 120 ms gives exactly 0.12f.
    const float s = static_cast<float>(static_cast<double>(updT_) * 0.001);
    updT_ = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i]->value += s;
    // Triggers run after the timers, so they see the values of this step.
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        const auto trigger = triggers_[i];
        trigger->update();
    }
}

}  // namespace kq::game::stats
