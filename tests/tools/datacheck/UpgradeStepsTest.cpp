// The data check's judgement of upgrade steps: a step must improve a value a player feels, and
// its shop text may claim only what the values back (tools/datacheck/UpgradeSteps).
#include "tools/datacheck/UpgradeSteps.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datacheck {
namespace {

using Values = UpgradeSteps::Values;

// Joins the problems one to a line, for failure messages and for the tests that search the whole
// list at once. No problems give an empty string, in which a search for any piece finds nothing.
std::string listed(const std::vector<std::string>& problems) {
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    return all;
}

// One row of the table below: the values on both sides of a step, its shop text, and what the
// check must say of the two together.
struct StepCase {
    const char* what;
    Values before, after;
    const char* text;
    std::vector<std::string> expected;  // pieces of the expected problems, in order; none: sound
};

// Each row is judged on its own through checkStep, without definitions or language files. A row
// with no expected pieces proves that honest text passes, so the table guards against false alarms
// as well as against missed claims.
TEST(UpgradeSteps, AStepMustImproveAndItsTextMayClaimOnlyWhatTheValuesBack) {
    const Values base{{"service.time", 6.0f}, {"service.joy", 1.0f}, {"service.cost", 50.0f}, {"places", 2.0f}};
    // Copies base and then sets the changes, so a row shows just what its step alters. A key that
    // base lacks is added: that is how prepare-time is missing before the cocktails step and
    // present after it.
    auto with = [&base](std::initializer_list<std::pair<const std::string, float>> changes) {
        Values v = base;
        for (const auto& [k, x] : changes) v[k] = x;
        return v;
    };
    // The claim is held against what the step changes, not just against the new values. Places
    // going from 2 to 3 back "three guests at once", while "four" is a problem; "Two guests at
    // once" is a problem too when places stay at 2 and only the price rises. Times in the text are
    // seconds, yet prepare-time is in milliseconds: 3000 to 2000 must match "2 s instead of 3".
    const std::vector<StepCase> cases = {
        {"nothing changes", base, base, "A lit board.", {"improves nothing"}},
        {"a value gets worse only", base, with({{"service.time", 7.0f}}), "A heavier puck.", {"improves nothing"}},
        {"a faster service, said so", base, with({{"service.time", 5.0f}}), "Faster: a game takes 5 s instead of 6.", {}},
        {"faster said, only the price rose", base, with({{"service.cost", 60.0f}}), "Faster pucks.", {"\"faster\""}},
        {"the wrong times", base, with({{"service.time", 5.0f}}), "A game takes 4 s instead of 6.", {"from 6 s to 4 s"}},
        {"a place more, said so", base, with({{"places", 3.0f}}), "A third stool: three guests at once.", {}},
        {"places promised that do not come", base, with({{"service.cost", 60.0f}}), "Two guests at once, 60 a drink.",
         {"\"at once\""}},
        {"one place more than there is", base, with({{"places", 3.0f}}), "Four guests at once.", {"four at once, the places are 3"}},
        {"places counted in a longer phrase", base, with({{"places", 3.0f}}), "A second stool: two guests are served at once.",
         {"two at once, the places are 3"}},
        {"the price said is the price", base, with({{"service.cost", 65.0f}}), "Pays more: 65 a match.", {}},
        {"a price that is not the value", base, with({{"service.cost", 65.0f}}), "70 a match.", {"price is 70, the value is 65"}},
        {"happier without more joy", base, with({{"places", 3.0f}}), "Happier guests.", {"\"happier\""}},
        {"patience no value gives", base, with({{"service.joy", 1.5f}}), "Guests stay happy longer.", {"\"longer\""}},
        {"cocktails arrive with the drink machine", base, with({{"prepare-time", 3000.0f}}), "Cocktails, mixed in 3 s.", {}},
        {"a quicker shaker in ms, said in s", with({{"prepare-time", 3000.0f}}), with({{"prepare-time", 2000.0f}}),
         "Cocktails sooner: 2 s instead of 3.", {}},
        {"a present more a night", Values{{"presents", 1.0f}}, Values{{"presents", 2.0f}}, "A second present a night.", {}},
        {"a present promised, none more", Values{{"presents", 2.0f}}, Values{{"presents", 2.0f}}, "A third present a night.",
         {"improves nothing", "\"a night\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = UpgradeSteps::checkStep("darts", 3, c.before, c.after, c.text);
        // An ASSERT, because the loop below indexes c.expected by the position in found: with more
        // problems than pieces it would read past the end. A mismatch ends the whole test, so
        // later rows are not run.
        ASSERT_EQ(found.size(), c.expected.size()) << listed(found);
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Pieces are matched by position, so a row with two problems, such as the present
            // promised but not given, also fixes their order.
            EXPECT_NE(found[i].find(c.expected[i]), std::string::npos) << found[i];
            // Searching backwards from position 0 can match only at the start, so this asks that
            // the problem begins with the kind and level passed to checkStep.
            EXPECT_EQ(found[i].rfind("darts level 3", 0), 0u) << found[i];
        }
    }
}

// Builds a definition's attributes from text pairs. The values stay strings, so turning "5.0" into
// a number is left to the code under test.
std::shared_ptr<kq::xml::Attributes> def(std::initializer_list<std::pair<const char*, const char*>> values) {
    auto d = std::make_shared<kq::xml::Attributes>();
    for (const auto& [k, v] : values) d->set(k, v);
    return d;
}

using Defs = std::map<std::string, std::shared_ptr<kq::xml::Attributes>>;

// The definitions of `defs` by name (the map outlives the lookup).
UpgradeSteps::Definitions lookupOf(const Defs& defs) {
    return [&defs](const std::string& ref) -> kq::xml::AttributesPtr {
        const auto it = defs.find(ref);
        // An unknown name gives a null pointer, not a failure; the tests below rely on it for
        // levels that have no definition.
        return it == defs.end() ? nullptr : it->second;
    };
}

// Values come from the kind's definitions: the footprint's points are its places.
TEST(UpgradeSteps, ValuesAreReadFromTheDefinitionsOfEachLevel) {
    // The keys are the kind, a dash and the level, the name under which values looks a definition
    // up. The bar's two mask rows hold one point each, a and b, which makes the 2 places expected
    // below.
    const std::map<std::string, std::shared_ptr<kq::xml::Attributes>> defs = {
        {"bar-1", def({{"service.time", "5.0"}, {"service.cost", "30"}, {"mask.0", "aXX"}, {"mask.1", "bXX"}})},
        {"cashdesk-2", def({{"cashier.move.t", "300"}, {"mask.0", "XA"}})},
    };
    const UpgradeSteps::Definitions lookup = lookupOf(defs);
    const auto bar = UpgradeSteps::values(lookup, "bar", 1);
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->at("service.time"), 5.0f);
    EXPECT_FLOAT_EQ(bar->at("service.cost"), 30.0f);
    EXPECT_FLOAT_EQ(bar->at("places"), 2.0f);
    // Absent must differ from zero: a default filled in here would look like a value the step
    // could change.
    EXPECT_EQ(bar->count("service.joy"), 0u) << "a value the definition does not set is not one";
    const auto desk = UpgradeSteps::values(lookup, "cashdesk", 2);
    ASSERT_TRUE(desk);
    EXPECT_FLOAT_EQ(desk->at("cashier.move.t"), 300.0f);
    EXPECT_FALSE(UpgradeSteps::values(lookup, "bar", 2)) << "no definition of that level";
}

// The whole check names a step without a text in either language.
TEST(UpgradeSteps, AStepWithoutItsTextsIsReported) {
    // Two levels only: the second is a sound step up from the first, and the third is left out so
    // that its absence is reported.
    const std::map<std::string, std::shared_ptr<kq::xml::Attributes>> defs = {
        {"clubsign-1", def({{"service.cost", "5"}, {"service.joy", "0.5"}})},
        {"clubsign-2", def({{"service.cost", "10"}, {"service.joy", "0.75"}})},
    };
    const UpgradeSteps::Definitions lookup = lookupOf(defs);
    // Answers for one key in one language, so the Russian text of the same step is the one
    // missing.
    const UpgradeSteps::Texts texts = [](const std::string& lang, const std::string& key) -> std::optional<std::string> {
        if (key == "upgrades.clubsign_up2" && lang == "en") return std::string("A brighter sign: a fee of 10.");
        return std::nullopt;
    };
    // The problems are joined and searched for pieces, not counted, so further problems in the
    // list do not fail this test.
    const auto found = UpgradeSteps::check(lookup, texts);
    const std::string all = listed(found);
    EXPECT_NE(all.find("no Russian text upgrades.clubsign_up2"), std::string::npos) << all;
    EXPECT_EQ(all.find("no English text upgrades.clubsign_up2"), std::string::npos) << all;
    // Joy rises from 0.5 to 0.75, so the step must not be called one that improves nothing,
    // although its cost changes too.
    EXPECT_EQ(all.find("clubsign level 2 improves"), std::string::npos) << all;
    EXPECT_NE(all.find("clubsign level 3 has no definition"), std::string::npos) << all;
}

// A look step need improve nothing, but its text may still claim only what the values back; the
// cash desk's presents are those of the pane of its own level.
TEST(UpgradeSteps, ALookClaimsNothingAndTheDeskCountsItsLevelsPresents) {
    // The same values serve as before and after, so no step here improves anything and the last
    // argument alone decides whether that is a problem.
    const Values same{{"service.joy", 0.0f}};
    EXPECT_TRUE(UpgradeSteps::checkStep("xobject", 2, same, same, "Bigger palms: a new look.", true).empty());
    const std::string claims = listed(UpgradeSteps::checkStep("xobject", 2, same, same, "Every guest comes in happier.", true));
    EXPECT_EQ(claims.find("improves nothing"), std::string::npos) << claims;
    EXPECT_NE(claims.find("\"happier\""), std::string::npos) << claims;
    // The contrast to the first check: without the look flag, a step with unchanged values is
    // reported even though its text claims nothing.
    EXPECT_NE(listed(UpgradeSteps::checkStep("xobject", 2, same, same, "A new look.")).find("improves nothing"), std::string::npos);

    // The desk's own definition sets no presents; the count has to come from the pane with the
    // same level number.
    const std::map<std::string, std::shared_ptr<kq::xml::Attributes>> defs = {
        {"cashdesk-2", def({{"cashier.move.t", "300"}})},
        {"present-pane-2", def({})},
    };
    // The map is const but the attributes it points to are not, so children can still be added,
    // before the lookup is used.
    defs.at("present-pane-2")->addChild(def({{"id", "present-gift"}}));
    defs.at("present-pane-2")->addChild(def({{"id", "present-flowers"}}));
    const UpgradeSteps::Definitions lookup = lookupOf(defs);
    const auto desk = UpgradeSteps::values(lookup, "cashdesk", 2);
    ASSERT_TRUE(desk);
    // Two children in the pane give 2 presents.
    EXPECT_FLOAT_EQ(desk->at("presents"), 2.0f);
}

}  // namespace
}  // namespace datacheck
