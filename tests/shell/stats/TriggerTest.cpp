/*
 * Checks how a condition term such as "a>=3" is split into optional storage, name, operator and
 * target, how the comparison kinds judge a value, and how values are named and printed. The larger
 * tests walk tables of cases, with SCOPED_TRACE naming the row that failed. Operator kinds are
 * compared by address, so parsing and the registry must hand out the shared Equation objects
 * themselves.
 */
#include "shell/stats/Trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Exception.h"
#include "shell/stats/Value.h"

namespace kq::game::stats {
namespace {

using Condition = Trigger::Condition;
using Equation = Trigger::Condition::Equation;

struct TermCase {
    const char* term;
    const Equation* kind;  // null: the term is skipped
    const char* name;
    std::optional<std::string> storage;
    float target;
};

TEST(ConditionParse, OperatorsAreFoundInTheirSearchOrder) {
    // Two-character operators have to win over the single characters inside them: splitting "a>=3"
    // at "=" would leave the name "a>". Only the first colon ends the storage, so "x:y:a<-2.5"
    // gives storage "x" and name "y:a".
    const TermCase cases[] = {
        {"a>=3", &Equation::EQGT, "a", std::nullopt, 3.0f},
        {"a<=3", &Equation::EQLS, "a", std::nullopt, 3.0f},
        {"a!=3", &Equation::NEQ, "a", std::nullopt, 3.0f},
        {"a=3", &Equation::EQ, "a", std::nullopt, 3.0f},
        {"a<3", &Equation::LS, "a", std::nullopt, 3.0f},
        {"a>3", &Equation::GT, "a", std::nullopt, 3.0f},
        {"x:a=1", &Equation::EQ, "a", "x", 1.0f},
        {"x:y:a<-2.5", &Equation::LS, "y:a", "x", -2.5f},
        {"a3", nullptr, "", std::nullopt, 0.0f},
        {"", nullptr, "", std::nullopt, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const auto parsed = Condition::parse(c.term, nullptr);
        if (!c.kind) {
            EXPECT_EQ(parsed, nullptr);
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(&parsed->getOp(), c.kind);
        EXPECT_EQ(parsed->getName(), c.name);
        EXPECT_EQ(parsed->getStorage(), c.storage);
        EXPECT_EQ(parsed->getTarget(), c.target);
    }
}

TEST(ConditionParse, TargetThatIsNotANumberFails) {
    // An operator is present here, so a bad or empty target throws, unlike "a3", which has no
    // operator and gives null.
    EXPECT_THROW(Condition::parse("a>b", nullptr), core::NumberFormatException);
    EXPECT_THROW(Condition::parse("a=", nullptr), core::NumberFormatException);
}

TEST(ConditionParse, TextFormLeavesOutTheSetName) {
    EXPECT_EQ(Condition::parse("club:coins>=3", nullptr)->toString(), "coins>=3.0");
    EXPECT_EQ(Condition::parse("t<1e7", nullptr)->toString(), "t<1.0E7");
}

TEST(Equation, RegistryAnswersEachKindByItsText) {
    for (const Equation* kind : {&Equation::EQ, &Equation::NEQ, &Equation::GT, &Equation::EQGT, &Equation::LS,
                                 &Equation::EQLS}) {
        EXPECT_EQ(Equation::getEquation(kind->text()), kind);
    }
    EXPECT_EQ(Equation::getEquation("=="), nullptr);
}

TEST(Equation, ComparisonsIncludingNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const Equation* kind;
        // The first three columns hold the answers for 2, 3 and 4 against a target of 3.
        bool below, equal, above, nanValue, nanTarget;
    };
    const Case cases[] = {
        {&Equation::EQ, false, true, false, false, false},   {&Equation::NEQ, true, false, true, true, true},
        {&Equation::GT, false, false, true, false, false},   {&Equation::EQGT, false, true, true, false, false},
        {&Equation::LS, true, false, false, false, false},   {&Equation::EQLS, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind->text()));
        EXPECT_EQ(c.kind->isTrue(Value("v", 2.0f), 3.0f), c.below);
        EXPECT_EQ(c.kind->isTrue(Value("v", 3.0f), 3.0f), c.equal);
        EXPECT_EQ(c.kind->isTrue(Value("v", 4.0f), 3.0f), c.above);
        // NaN is unequal to every number, so only NEQ holds when either side is NaN.
        EXPECT_EQ(c.kind->isTrue(Value("v", nan), 3.0f), c.nanValue);
        EXPECT_EQ(c.kind->isTrue(Value("v", 3.0f), nan), c.nanTarget);
    }
}

TEST(Value, NamelessValuesGetDistinctNamesAndTextForm) {
    Value a(std::nullopt), b(std::nullopt);
    // Searching backwards from position 0 can match only the first character, so 0 means the name
    // starts with 'v'.
    EXPECT_EQ(a.name.rfind('v', 0), 0u);
    EXPECT_NE(a.name, b.name);
    Value c("coins", 2.5f);
    EXPECT_EQ(c.toString(), "coins=2.5");
    // Reset puts the number back to zero and keeps the name.
    c.reset();
    EXPECT_EQ(c.toString(), "coins=0.0");
}

}  // namespace
}  // namespace kq::game::stats
