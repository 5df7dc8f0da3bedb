// The trophy cabinet: each cell shows its cup once won, else the progress in percent; the
// trophy button under the pointer fades its card in.

#include "game/screen/Awards.h"

#include <memory>

#include "engine/xml/VOFactory.h"
#include "game/screen/Menu.h"
#include "game/stats/StatsManager.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

// Sets up a cabinet with two trophies, 11 and 12. For each one "awd.N" tells whether it is won and
// "awd.N.p" holds the progress, both starting at 0.
class AwardsTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        // The tag must be registered before a cabinet is built from its file, or the cells would
        // not get buttons of this class.
        kq::xml::VOFactory::add<Awards::VListButton0>("awardbutton");
        env.files->addFile("screen/game/trophy.xml",
                           R"(<init storage="stats"/><values awd.11="0" awd.11.p="0" awd.12="0" awd.12.p="0"/>)");
        env.files->addFile("screen/upgrades/stats.xml", test::GameEnvironment::kUpgradeFile);
        env.files->addFile("screen/game/client.xml", R"(<init storage="client"/>)");
        env.files->addFile("screen/game/stats.xml", test::GameEnvironment::kLevelStatsFile);
        // The statistics files are put in place first, so that they are there when the statistics
        // start up.
        StatsManager::Init();
        serve(Awards::FILE, "awards.xml");
        env.files->addFile(Menu::FILE, "<param/>");
    }
    std::shared_ptr<Awards> openAwards() {
        auto awards = std::make_shared<Awards>();
        env.manager->switchTo(awards, false, false);
        return awards;
    }
    // Tells whether one part of a cell is visible. A missing cell or part is recorded as a failure
    // of its own, because a bare false would let the EXPECT_FALSE checks pass on a misspelt name.
    static bool shown(Awards& a, const char* cell, const char* part) {
        const auto c = list(a, cell);
        const auto vo = c ? c->getByName(part) : nullptr;
        if (!vo) {
            ADD_FAILURE() << "no " << part << " in cell " << cell;
            return false;
        }
        return vo->visible();
    }
};

TEST_F(AwardsTest, AWonTrophyShowsItsCupTheOthersTheirProgress) {
    // The cabinet reads the profile's saved statistics.
    env.storage->put("stats", "awd.11", "1.0");
    env.storage->put("stats", "awd.11.p", "100.0");
    // The fraction is cut, not rounded: 40.7 shows as "40%". No won flag is saved for 12, so it
    // counts as not won.
    env.storage->put("stats", "awd.12.p", "40.7");
    // The cabinet is opened only after the values are stored, since it has to find them there.
    const auto awards = openAwards();
    EXPECT_FALSE(shown(*awards, "11", "default"));
    EXPECT_FALSE(shown(*awards, "11", "percent"));
    EXPECT_TRUE(shown(*awards, "11", "cup"));
    EXPECT_TRUE(shown(*awards, "11", "trophy"));
    EXPECT_TRUE(shown(*awards, "12", "default"));
    EXPECT_TRUE(shown(*awards, "12", "percent"));
    EXPECT_FALSE(shown(*awards, "12", "cup"));
    EXPECT_EQ(std::dynamic_pointer_cast<kq::vo::VOString>(list(*awards, "12")->getByName("percent"))->getString().value_or(""),
              "40%");
    EXPECT_NE(list(*awards, "11")->getByName("button11"), nullptr) << "each cell gets its trophy button";
    EXPECT_NE(list(*awards, "12")->getByName("button12"), nullptr);
}

TEST_F(AwardsTest, PointingAtATrophyFadesItsCardInAndLeavingHidesIt) {
    const auto awards = openAwards();
    const auto b = std::dynamic_pointer_cast<Awards::VListButton0>(list(*awards, "12")->getByName("button12"));
    ASSERT_NE(b, nullptr);
    const auto card = b->getByName("trophy");
    ASSERT_NE(card, nullptr);
    using State = kq::ivo::Stateable::State;
    // The pointer drives the button through its interaction handler.
    b->getHandler()->set(State::HIGHLIGHTED, b.get());
    EXPECT_EQ(env.sounds("hover"), 1);
    // The sound comes at once, but the card starts fully transparent and needs time to pass.
    EXPECT_FLOAT_EQ(card->getAlpha(), 0.0f);
    step(360);
    EXPECT_TRUE(card->visible());
    // After 360 of 700 ms an even fade stands near 0.51. The wide bounds check that it is under
    // way without fixing the exact curve.
    EXPECT_GT(card->getAlpha(), 0.3f);
    EXPECT_LT(card->getAlpha(), 0.7f);
    // This makes 760 ms in all, past the end of the fade, so alpha must have stopped at 1.
    step(400);
    EXPECT_FLOAT_EQ(card->getAlpha(), 1.0f) << "faded in over 700 ms";
    // Going from HIGHLIGHTED to ACTIVE stands for the pointer leaving. No time passes before the
    // check, so hiding must not wait for a fade.
    b->getHandler()->set(State::ACTIVE, b.get());
    EXPECT_FALSE(card->visible()) << "at once";
    b->getHandler()->set(State::HIGHLIGHTED, b.get());
    // Each new highlight sounds once more; leaving in between added nothing.
    EXPECT_EQ(env.sounds("hover"), 2);
}

}  // namespace
}  // namespace game::vn::screen
