// The trophy announcement and the end-of-game picture over the level map, and the options
// screen's entrance.

#include <memory>

#include "engine/event/MouseEvent.h"
#include "game/screen/FinishGame.h"
#include "game/screen/Map.h"
#include "game/screen/Options.h"
#include "game/screen/TrophyHint.h"
#include "game/stats/StatsManager.h"
#include "shell/stats/StatsEvent.h"
#include "shell/stats/StatsHandler.h"
#include "shell/stats/Trigger.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

class AnnouncementsTest : public test::ScreenFixture {};

// A "finish_game" event sent through the statistics handler opens the picture on top of the map.
// One click then closes it, resets the map_screen_opened value and hands control back to the map.
TEST_F(AnnouncementsTest, TheEndOfTheGameShowsOverTheMapUntilAClick) {
    serve(Map::FILE, "map.xml");
    env.files->addFile(FinishGame::FILE, R"(<list id="picture"/>)");
    const auto map = std::make_shared<Map>();
    env.manager->switchTo(map, true, false);
    // process() is called on the concrete handler type, hence the cast; the assertion stops the
    // test if the root carries another kind.
    const auto handler = std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(StatsManager::getRoot()->getHandler());
    ASSERT_NE(handler, nullptr);
    // The event is handed over directly, so no level has to be played. The trigger's name is what
    // leads to the picture.
    handler->process(std::make_shared<kq::game::stats::StatsEvent>(
        std::make_shared<kq::game::stats::Trigger>("finish_game", StatsManager::getRoot()), 1));
    const auto picture = top<FinishGame>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), map) << "opened by the screen on top";
    EXPECT_TRUE(picture->modal());
    map->pause(false);  // as a trophy announcement would have left it

    EXPECT_TRUE(picture->dispatch(
        std::make_shared<kq::event::MouseEvent>(picture, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1)));
    EXPECT_TRUE(picture->closed());
    EXPECT_EQ(StatsManager::getValue("stats", "map_screen_opened"), 0.0f);
    // The value must be reset in storage as well as in memory. value_or turns a missing entry into
    // a plain mismatch.
    EXPECT_EQ(env.storage->read("stats", "map_screen_opened").value_or(""), "0.0") << "saved";
    EXPECT_FALSE(map->paused()) << "the screen under the picture goes on";
    // closed() is already true straight after the click, but the manager gets some time to run
    // before its top screen is checked.
    step(20);
    EXPECT_EQ(env.manager->top(), map);
}

TEST_F(AnnouncementsTest, ATrophyPausesTheScreenUnderItUntilAClick) {
    serve(Map::FILE, "map.xml");
    // The picture's id carries the same number as the trigger "awd.12" below, so the two have to
    // be changed together.
    env.files->addFile(TrophyHint::FILE, R"(<list id="trophy-pane" visible="false"/><ref.id--12 class="list" id="pic12"/>)");
    const auto map = std::make_shared<Map>();
    env.manager->switchTo(map, true, false);
    const auto handler = std::dynamic_pointer_cast<kq::game::stats::StatsHandler>(StatsManager::getRoot()->getHandler());
    handler->process(std::make_shared<kq::game::stats::StatsEvent>(
        std::make_shared<kq::game::stats::Trigger>("awd.12", StatsManager::getRoot()), 1));
    const auto hint = top<TrophyHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(map->paused());
    // trophy_opened is 1 while the hint is up and must be back at 0 after the click.
    EXPECT_EQ(StatsManager::getValue("stats", "trophy_opened"), 1.0f);
    EXPECT_EQ(env.sounds("sound.TrophyUnlock"), 1);

    EXPECT_TRUE(hint->dispatch(
        std::make_shared<kq::event::MouseEvent>(hint, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1)));
    EXPECT_TRUE(hint->closed());
    EXPECT_FALSE(map->paused()) << "the map goes on";
    EXPECT_EQ(StatsManager::getValue("stats", "trophy_opened"), 0.0f);
    // After closing, the hint has no child named pic12.
    EXPECT_EQ(hint->getByName("pic12"), nullptr);
    step(20);
    EXPECT_EQ(env.manager->top(), map);
}

TEST_F(AnnouncementsTest, TheOptionsSlideInAndSoundTheirButtons) {
    serve(Options::FILE, "options.xml");
    const auto options = std::make_shared<Options>();
    env.manager->switchTo(options, false, false);
    const auto ok = options->getByName("options.ok");
    const auto pane = options->getByName("options.pane");
    // The start positions are noted before any time passes, and later checks are relative to them,
    // so the layout file can move both items without breaking the test.
    const int32_t okY = ok->y;
    const int32_t paneY = pane->y;
    EXPECT_EQ(key(*options, "title"), "options.title");
    step(140);
    EXPECT_EQ(ok->y, okY) << "the entrance waits 160 ms";
    // Now 340 ms have passed in all, 180 of them after the wait. The button has gone up by 200 and
    // the pane down by 400.
    step(200);
    EXPECT_EQ(ok->y, okY - 200);
    EXPECT_EQ(pane->y, paneY + 400);

    // The same button is raised twice, once highlighted and once not; a sound count of 2 would
    // mean the state was ignored.
    raise(*options, button(*options, "options.button"), 100, true);
    raise(*options, button(*options, "options.button"), 100, false);
    EXPECT_EQ(env.sounds("hover"), 1) << "only while highlighted";
}

}  // namespace
}  // namespace game::vn::screen
