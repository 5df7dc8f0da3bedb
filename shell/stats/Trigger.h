#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/Attributes.h"
#include "engine/xml/XMLObject.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/Value.h"

namespace kq::game::stats {

class Stats;

// A value that becomes 1.0 once all its conditions hold, and then reports its event to the
// owning set's handler. At or below 0.0 it is armed; 1.0 means it has fired. Being a value it
// is stored in the profile, so a fired trigger stays fired in later runs.
class Trigger : public Value, public kq::xml::XMLObject {
public:
    // One term of a trigger: [set name ":"] value name, an operator and a target number.
    class Condition : public kq::core::Object {
    public:
        // One comparison kind per operator text; kinds are constant objects, found by their
        // text through a process-wide registry.
        class Equation {
        public:
            virtual ~Equation() = default;
            Equation(const Equation&) = delete;
            Equation& operator=(const Equation&) = delete;

            // v = the value's number, t = the target; not-a-number compares as IEEE does:
            // only NEQ is true for it.
            virtual bool isTrue(const Value& value, float target) const = 0;
            // The operator text.
            std::string_view text() const { return text_; }
            std::string toString() const { return std::string(text_); }

            // Registers a kind under its text (a later kind of the same text replaces it).
            static void add(const Equation& kind);
            // The kind of that operator text, or null.
            static const Equation* getEquation(std::string_view text);

            static const Equation& EQ;    // "="
            static const Equation& NEQ;   // "!="
            static const Equation& GT;    // ">"
            static const Equation& EQGT;  // ">="
            static const Equation& LS;    // "<"
            static const Equation& EQLS;  // "<="

        protected:
            constexpr explicit Equation(std::string_view text) : text_(text) {}

        private:
            std::string_view text_;
        };

        // A left text "x:n" reads n from the set named x; without ":" the whole text is the name.
        Condition(std::string_view left, float target, const Equation& op);
        ~Condition() override = default;

        // The value: without a set prefix looked up from `set` (own, ancestors, descendants;
        // nothing created); with one, that set's value (created there when missing). False
        // when there is no value.
        virtual bool isTrue(Stats& set) const;
        // The value from the set named `setName` (reached from `set`), whatever prefix the
        // term has. False when there is no such set.
        virtual bool isTrue(const std::string& setName, Stats& set) const;

        // Splits a term at the first operator found, trying "<=", ">=", ">", "!=", "=", "<"
        // in that order; null when it has none (an empty term included). A target that is
        // not a number throws kq::core::NumberFormatException. `set` is not used.
        static std::shared_ptr<Condition> parse(std::string_view term, const Stats* set);

        const std::optional<std::string>& getStorage() const { return storage_; }
        const std::string& getName() const { return name_; }
        float getTarget() const { return target_; }
        const Equation& getOp() const { return *op_; }

        // name + operator + target in float text (the set prefix is not shown).
        std::string toString() const override;

    private:
        std::optional<std::string> storage_;
        std::string name_;
        float target_;
        const Equation* op_;
    };

    using ConditionPtr = std::shared_ptr<Condition>;

    // `stats` is the owning set (a back-link).
    Trigger(std::optional<std::string> name, std::weak_ptr<Stats> stats);
    ~Trigger() override = default;

    // From the trigger element: all attributes copied into params; "condition" (terms split
    // at single spaces), "storage", "eventid" (64-bit read cut to 32 bits; default the
    // identity hash). The trigger must already be held by a std::shared_ptr (the event's
    // source is a weak link to it).
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    virtual std::shared_ptr<const kq::xml::Attributes> params() const;
    // One evaluation; see the source for the rules.
    virtual void update();

    const std::vector<ConditionPtr>& getConditions() const { return conditions_; }
    const std::shared_ptr<StatsEvent>& getEvent() const { return event_; }
    const std::optional<std::string>& getStorage() const { return storage_; }
    std::shared_ptr<Stats> getStats() const { return stats_.lock(); }

    // name=value [ c1 c2 ] (a space before each condition and one after it).
    std::string toString() const override;

private:
    std::weak_ptr<Stats> stats_;
    std::vector<ConditionPtr> conditions_;
    std::shared_ptr<StatsEvent> event_;
    std::optional<std::string> storage_;
    std::shared_ptr<kq::xml::Attributes> params_ = std::make_shared<kq::xml::Attributes>();
};

using TriggerPtr = std::shared_ptr<Trigger>;

}  // namespace kq::game::stats
