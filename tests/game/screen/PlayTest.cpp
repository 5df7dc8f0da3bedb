/*
 * Exercises a play screen from loading its level to leaving it, against a fake environment that
 * holds the level files, the storage and the screen manager. A test edits the text of one fixture
 * level, stores the level number, switches to a new screen and then either steps time or hands the
 * screen an event directly. Results are read back from the top screen, the storage, the captured
 * log and the statistics. The statistics are reached through static calls, so figures seeded by a
 * test must be in place before the step that is meant to read them.
 */
#include "game/screen/Play.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/AudioPlayer.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "game/screen/Confirmation.h"
#include "game/screen/Finish.h"
#include "game/screen/Map.h"
#include "game/screen/Menu.h"
#include "game/screen/Pause.h"
#include "game/stats/StatsManager.h"
#include "game/srv/StageLight.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "tests/game/GameEnvironment.h"
#include "tests/game/support/LevelFixture.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;
using ::game::vn::test::gameData;
using kq::event::KQEvent;

// The fixture level with `extra` inserted before its scene (definitions, parameters).
std::string levelWith(const std::string& extra, const std::string& insideScene = "") {
    // The fixture must contain both markers: inserting at a position that was not found throws
    // std::out_of_range. The trailing space in the first marker keeps it from matching a longer
    // tag name that begins with the same letters. An empty second argument leaves the inside of
    // the scene as it was.
    std::string text = gameData("level.1.xml");
    text.insert(text.find("<scene "), extra + "\n");
    if (!insideScene.empty()) {
        text.insert(text.find("</scene>"), insideScene + "\n");
    }
    return text;
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override { env.initStats(); }

    // The screen is constructed without a level number, so the number reaches it through storage.
    // That is why the file and the stored number are both written before the switch. The same
    // fixture text can stand for whatever level a test needs, since the number comes from the file
    // name and the stored value rather than from the text.
    std::shared_ptr<Play> start(int32_t level, const std::string& text = gameData("level.1.xml")) {
        env.files->addFile(Play::levelFile(level), text);
        env.storage->put("play", "level", std::to_string(level));
        auto play = std::make_shared<Play>();
        env.manager->switchTo(play, false, false);
        return play;
    }

    // Runs whole ticks, rounding up: 100 ms at the default 20 gives five updates, 30 ms gives two.
    // The queue is drained after each update, including events that a handler adds while it is
    // being drained, so a chain of screen changes settles before the next tick. A zero or negative
    // dt would never finish for a positive ms.
    void step(int64_t ms, int64_t dt = 20) {
        for (int64_t t = 0; t < ms; t += dt) {
            env.manager->update(dt);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env.manager);
            }
        }
    }

    // Yields null when the top screen is of another type, so the tests use it both to fetch a
    // screen and to check which kind is open.
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(env.manager->top());
    }

    // Walks the scene's direct children and checks the type as well as the name, so an object
    // called tree that is no service does not count. Null means that the scene has no such
    // service, which one test expects.
    std::shared_ptr<vo::Service> tree(const std::shared_ptr<Play>& play) {
        for (int32_t i = 0; i < play->getScene()->size(); ++i) {
            auto s = std::dynamic_pointer_cast<vo::Service>(play->getScene()->get(i));
            if (s && s->getName() == "tree") {
                return s;
            }
        }
        return nullptr;
    }

    float stat(const std::string& name) { return StatsManager::getValue("stats", name); }

    // Declared before the environment, so it is constructed first and destroyed last and spans the
    // environment's whole life.
    kq::test::LogCapture log;
    test::GameEnvironment env;
};

// The fixture's thresholds are 10, 20 and 30. Later tests rely on them when they turn a score into
// an award.
TEST_F(PlayTest, InitLoadsTheStoredLevelAndAddsTheHud) {
    const auto play = start(3);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    EXPECT_EQ(play->getLevel(), 3);
    ASSERT_NE(play->getScene(), nullptr);
    ASSERT_NE(play->getHud(), nullptr);
    EXPECT_EQ(play->getScene()->getByName("hud"), play->getHud());
    // The thresholds are kept for the map, the services for the clients.
    EXPECT_EQ(env.storage->read("map", "level3.goal").value_or(""), "10");
    EXPECT_EQ(env.storage->read("map", "level3.expert").value_or(""), "20");
    EXPECT_EQ(env.storage->read("map", "level3.master").value_or(""), "30");
    EXPECT_EQ(play->params()->get("services", ""), play->getScene()->getServicesString());
    EXPECT_FALSE(play->isConcertEnabled());
}

// One row for the tree: the level number, whether the scene holds the bushes list, and the
// animation expected from the two together.
struct TreeCase {
    int32_t level;
    bool bushes;
    const char* animation;
};

TEST_F(PlayTest, TheTreeShowsTheLevelsState) {
    const std::string defs = R"(<ref.tree class="service" name="tree" grid.w="1" grid.h="1" mask.0="X"/>
<ref.tree-1-A class="list"/><ref.tree-1-B class="list"/><ref.tree-1-C class="list"/>)";
    // Level 56 shows C without bushes. Level 12 shows A with them and B without, so on that level
    // the bushes alone decide. An empty second text means that nothing is put inside the scene.
    for (const TreeCase c : {TreeCase{56, false, "tree-1-C"}, TreeCase{12, true, "tree-1-A"}, TreeCase{12, false, "tree-1-B"}}) {
        SCOPED_TRACE(c.level);
        const auto play = start(c.level, levelWith(defs, c.bushes ? R"(<list id="bushes_grass1"/>)" : ""));
        const auto t = tree(play);
        ASSERT_NE(t, nullptr) << log.text();
        EXPECT_EQ(t->getAnimationID().value_or(""), c.animation);
        EXPECT_EQ(env.storage->read("upgrades", "tree").value_or(""), "1");
        env.manager->clear();
    }
    // A game table takes the tree's place.
    const auto withDarts = start(4, levelWith(defs, R"(<service id="darts" name="darts" level="0" ax="5" ay="3" grid.w="1" grid.h="1" mask.0="a"/>)"));
    EXPECT_EQ(tree(withDarts), nullptr);
}

// How often each of the three styles was chosen, and the number of the style that the level must
// then pick.
struct StyleCase {
    float s1, s2, s3;
    float chosen;
};

TEST_F(PlayTest, TheMostChosenStyleAndItsMusic) {
    const std::string music = R"(<param music.game.pop01="p1" music.game.pop02="p2" music.game.pop03="p3"
 music.game.rock01="r1" music.game.country01="c1"/>)";
    // The test keeps this pointer and writes through it, and the screens started later see those
    // values and put their choice into the same table. Loading once is therefore enough for all
    // the cases below.
    const auto level = StatsManager::load(StatsManager::LEVEL_FILE, nullptr);
    ASSERT_NE(level, nullptr);
    // The highest count wins and a tie goes to the lower number: 2, 2, 1 picks style 1, while 1,
    // 2, 2 picks style 2. With no choice made at all the result is style 1.
    const std::vector<StyleCase> cases = {{0, 0, 0, 1}, {2, 2, 1, 1}, {1, 2, 2, 2}, {2, 1, 3, 3}, {3, 1, 3, 1}};
    for (const auto& c : cases) {
        level->get("style1")->value = c.s1;
        level->get("style2")->value = c.s2;
        level->get("style3")->value = c.s3;
        const auto play = start(2, levelWith(music));
        EXPECT_EQ(level->get("cur_style")->value, c.chosen) << c.s1 << " " << c.s2 << " " << c.s3;
        env.manager->clear();
    }
    // The chosen style's tracks, as many as the level names.
    level->get("style1")->value = 0;
    level->get("style2")->value = 5;
    // Style 2 leads with 5, and the level names a single rock track, so the list has one entry.
    // With all counts back at zero the choice falls to style 1, whose three tracks are all taken,
    // in order.
    const auto rock = start(2, levelWith(music));
    EXPECT_EQ(rock->player()->getTracks(), (std::vector<std::string>{"r1"}));
    env.manager->clear();
    level->get("style2")->value = 0;
    level->get("style3")->value = 0;
    const auto pop = start(2, levelWith(music));
    EXPECT_EQ(pop->player()->getTracks(), (std::vector<std::string>{"p1", "p2", "p3"}));
    env.manager->clear();
    // Style n plays the tracks named after the n-th of the play screen's styles.
    ASSERT_EQ(Play::styles.size(), 3u);
    // Ties the style numbers, which start at 1, to the array, which starts at 0. For n = 2 only
    // style2 gets a count, the name is read from index 1, and the level offers a track under that
    // name alone. Reordering the array would leave the player without the expected track.
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        for (int32_t i = 1; i <= 3; ++i) level->get("style" + std::to_string(i))->value = i == n ? 5.0f : 0.0f;
        const std::string name(Play::styles[static_cast<std::size_t>(n - 1)]);
        const auto night = start(2, levelWith("<param music.game." + name + "01=\"only\"/>"));
        EXPECT_EQ(night->player()->getTracks(), (std::vector<std::string>{"only"}));
        env.manager->clear();
    }
}

// One finished level and the figures it must leave behind. The expected list is partial: a
// statistic that is not named there is not checked for that case.
struct BookingCase {
    const char* what;
    int32_t level;
    int32_t prevGrade;  // -1: none stored
    int32_t grade;
    std::vector<std::pair<const char*, float>> expected;
};

// The streak grows on a first gold (3 to 4), stays at 3 when an already won level turns gold, and
// falls to 0 on any lesser grade. A medal is added only when the stored grade was below gold, so a
// repeated gold leaves the count at 1. The levels_done figure rises for a first win on level 1 but
// not on levels 50 or 55. Award figures are percentages: a streak of 4 gives 40, and one level
// done gives 100/46.
TEST_F(PlayTest, TheEndOfALevelBooksItsStatistics) {
    // Before each case: a streak of three golds, one gold medal.
    const std::vector<BookingCase> cases = {
        {"first gold on a ship level", 55, -1, 3,
         {{"ship_levels", 1}, {"ship_levels_on_gold", 1}, {"silver_medals_of_higher", 1}, {"row_10_levels", 4},
          {"gold_medals", 2}, {"levels_done", 0}, {"awd.24.p", 100.0f / 3.0f}, {"awd.15.p", 40}}},
        {"second gold on a gold level", 7, 3, 3,
         {{"row_10_levels", 3}, {"gold_medals", 1}, {"levels_done", 0}, {"silver_medals_of_higher", 0}}},
        {"later non-gold result", 7, 3, 2, {{"row_10_levels", 0}, {"gold_medals", 1}}},
        {"gold after goal", 8, 1, 3, {{"row_10_levels", 3}, {"gold_medals", 2}, {"levels_done", 0}}},
        {"first win of a basic level", 1, -1, 1,
         {{"first_level_done", 1}, {"levels_done", 1}, {"awd.12.p", 100}, {"awd.22.p", 100.0f / 46.0f},
          {"row_10_levels", 0}, {"clients_served", 5}}},
        {"a mountain level", 50, -1, 2, {{"mountain_levels", 1}, {"silver_medals_of_higher", 1}, {"levels_done", 0}}},
        {"a lost level", 9, -1, 0, {{"loosed_levels", 1}, {"awd.21.p", 100}, {"clients_served", 0}, {"row_10_levels", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh profile: no statistics saved by the case before.
        env.storage->setProfile(c.what);
        StatsManager::Reset();
        env.initStats();
        // A streak of three golds before.
        StatsManager::set("stats", "row_10_levels", 3.0f);
        StatsManager::set("stats", "gold_medals", 1.0f);
        // The earlier grade is stored under the level's own key, for example levels.level7, before
        // the level starts. With -1 the key stays absent, which is how a level never won looks.
        if (c.prevGrade >= 0) {
            env.storage->put("map", "levels.level" + std::to_string(c.level), std::to_string(c.prevGrade));
        }
        const auto play = start(c.level);
        // In order: clients served and lost, cash earned and lost, tips earned and lost, chain
        // bonus, total score. Booking is called directly with the grade, so the grade need not
        // agree with the score of 57. The lost case shows that the 5 served clients do not count
        // at grade 0.
        Play::Results r{5, 1, 40, 3, 7, 2, 10, 57};
        play->toughChargeStats(c.grade, r);
        for (const auto& [name, v] : c.expected) {
            EXPECT_FLOAT_EQ(stat(name), v) << name;
        }
        env.manager->clear();
    }
}

// Style 1 is given the higher count while style 2 is the current one. An ordinary level would
// switch to style 1 here, so finding 2 afterwards shows that a concert level skips that choice.
// The stage light takes over the concert's own level, 2.
TEST_F(PlayTest, AConcertLevelLightsItsStageAndCountsItsStyle) {
    const auto level = StatsManager::load(StatsManager::LEVEL_FILE, nullptr);
    level->get("cur_style")->value = 2.0f;
    level->get("style1")->value = 5.0f;
    const auto play = start(20, levelWith(R"(<ref.stagelight class="stagelight" name="stagelight" grid.w="1" grid.h="1" mask.0="X"/>)",
                                          R"(<concert id="concert" name="concert" level="2" ax="5" ay="3" grid.w="1" grid.h="1" mask.0="a"/>)"));
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    EXPECT_TRUE(play->isConcertEnabled());
    EXPECT_EQ(env.storage->read("upgrades", "stagelight").value_or(""), "2");
    EXPECT_EQ(level->get("cur_style")->value, 2.0f) << "the style chosen for the concert stays";
    // The light is looked up by type among the scene's children, because the definition stands
    // outside the scene and the object has to be added to it while the level loads.
    bool lit = false;
    for (int32_t i = 0; i < play->getScene()->size(); ++i) {
        lit = lit || std::dynamic_pointer_cast<srv::StageLight>(play->getScene()->get(i)) != nullptr;
    }
    EXPECT_TRUE(lit);
    // Empty results are enough, since the style counter depends on the level being won and not on
    // its figures. One rock level moves the award by 2.5 percent, which is one part in forty.
    play->toughChargeStats(1, Play::Results{});
    EXPECT_FLOAT_EQ(stat("levels_completed_rock"), 1.0f);
    EXPECT_FLOAT_EQ(stat("awd.44.p"), 2.5f);
}

// Starting from 8995, the 5 clients of this level make 9000. An award at 150 percent for that
// total puts its full mark at 6000, and the percentage is allowed to run past 100. The seed is set
// after the level has started, so booking must add to the current value and not to one remembered
// from the start.
TEST_F(PlayTest, TheLevelsFiguresAddToTheTotalsAndAwards) {
    const auto play = start(5);
    StatsManager::set("stats", "clients_served", 8995.0f);
    play->toughChargeStats(1, Play::Results{5, 1, 40, 3, 7, 2, 10, 57});
    EXPECT_FLOAT_EQ(stat("clients_served"), 9000.0f);
    EXPECT_FLOAT_EQ(stat("awd.25.p"), 150.0f) << "not capped";
    EXPECT_FLOAT_EQ(stat("clients-lost"), 1.0f);
    EXPECT_FLOAT_EQ(stat("cash-earned"), 40.0f);
    EXPECT_FLOAT_EQ(stat("cash-lost"), 3.0f);
    EXPECT_FLOAT_EQ(stat("tips-earned"), 7.0f);
    EXPECT_FLOAT_EQ(stat("collected_tips"), 7.0f);
    EXPECT_FLOAT_EQ(stat("tips-lost"), 2.0f);
    EXPECT_FLOAT_EQ(stat("chain-bonus"), 10.0f);
    EXPECT_FLOAT_EQ(stat("total-score"), 57.0f);
    // The statistics are in the profile.
    EXPECT_EQ(env.storage->read("stats", "clients_served").value_or(""), "9000.0");
}

// A score of 25 lies between the thresholds 20 and 30, which makes the award 2. In the upgrades
// text a number raises that service to the given level, while the letter r marks the service as
// recommended and stores its name.
TEST_F(PlayTest, TheEndOfTheLevelOpensTheResultsOnce) {
    const auto play = start(1, levelWith(R"(<param upgrades="bar:2 dance:r"/>)"));
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    play->getHud()->incScore1(25);
    play->dispatch(std::make_shared<KQEvent>(play->getScene(), Play::EVENT_END_LEVEL));
    const auto finish = top<Finish>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->getAward(), 2);
    EXPECT_EQ(finish->getLevelStats()[7], 25);
    EXPECT_FALSE(play->getHud()->visible());
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats_upgrade", "bar"), 2.0f);
    EXPECT_EQ(env.storage->read("service", "recommended").value_or(""), "dance");

    // The same event again must neither open another results screen nor book again. A second
    // booking would show as a total score of 50.
    play->dispatch(std::make_shared<KQEvent>(play->getScene(), Play::EVENT_END_LEVEL));
    EXPECT_EQ(top<Finish>(), finish) << "a second end is ignored";
    EXPECT_FLOAT_EQ(stat("total-score"), 25.0f) << "booked once";
}

// No score is added, so 0 stays under the goal of 10 and the award is 0. The bar then keeps level
// 1 although the level text offers 4.
TEST_F(PlayTest, ALostLevelAddsNoUpgrades) {
    const auto play = start(1, levelWith(R"(<param upgrades="bar:4"/>)"));
    play->dispatch(std::make_shared<KQEvent>(play->getScene(), Play::EVENT_END_LEVEL));
    ASSERT_NE(top<Finish>(), nullptr);
    EXPECT_EQ(top<Finish>()->getAward(), 0);
    EXPECT_FLOAT_EQ(StatsManager::getValue("stats_upgrade", "bar"), 1.0f);
}

// Each text lacks exactly one thing the level needs. The level must report it once, naming both
// the file and the missing part, and then leave by itself without any event from the test.
TEST_F(PlayTest, ALevelMissingItsPartsGoesBackToTheMap) {
    struct Case {
        const char* what;
        std::string text;
        const char* missing;
    };
    // Cuts from the start of one tag up to the start of the next one named, so these edits depend
    // on the order of the tags in the fixture. A start tag that is not found makes erase throw.
    std::string noDesk = gameData("level.1.xml");
    noDesk.erase(noDesk.find("<cashdesk"), noDesk.find("<guard") - noDesk.find("<cashdesk"));
    std::string noHud = gameData("level.1.xml");
    noHud.erase(noHud.find("<ref.hud"), std::string("<ref.hud class=\"hud\"/>").size());
    std::string noTemplate = gameData("level.1.xml");
    noTemplate.erase(noTemplate.find("<ref.W4"), noTemplate.find("<ref.cashier") - noTemplate.find("<ref.W4"));
    const std::vector<Case> cases = {{"no cash desk", noDesk, "cashdesk"},
                                     {"no hud definition", noHud, "definition hud"},
                                     {"no client template", noTemplate, "client template W4"},
                                     {"no scene", "<param level.time=\"5\"/>", "scene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        const auto play = start(6, c.text);
        EXPECT_TRUE(play->isLevelBroken());
        // The errors are copied before time moves on, so whatever the menu and the map may log
        // while opening does not count towards the single expected line.
        const auto errors = log.lines('E');
        ASSERT_EQ(errors.size(), 1u) << log.text();
        EXPECT_NE(errors[0].find("screen/game/level.6.xml"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.missing), std::string::npos) << errors[0];
        step(100);
        EXPECT_NE(top<Map>(), nullptr) << "back to the menu, which opens the map";
        EXPECT_TRUE(play->closed());
        env.manager->clear();
    }
}

// Each case swaps one piece of the fixture for a bad one and expects a single error that names the
// object, the attribute, the value as written and, in some cases, the allowed range. Zero patience
// is refused as well as negative costs. NaN needs its own case because it compares false with both
// limits, and a plain below-or-above test would let it through. Text that is no number gets a
// different message.
TEST_F(PlayTest, ALevelWithAFigureOutsideItsRangeGoesBackToTheMapNamingIt) {
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        const char* named;
    };
    const std::vector<Case> cases = {
        {"huge cost", R"(service.cost="10")", R"(service.cost="2000000000")", "service bar: service.cost=2000000000 outside 0..10000"},
        {"negative cost", R"(service.cost="10")", R"(service.cost="-5")", "service bar: service.cost=-5 outside"},
        {"huge chain tips", R"(level.time="60")", R"(level.time="60" progression.tips.a1="2000000000")",
         "param: progression.tips.a1=2000000000 outside 0..1000"},
        {"overtips", R"(level.time="60")", R"(level.time="60" progression.overtips="1e30")", "param: progression.overtips=1e30 outside"},
        {"endless level", R"(level.time="60")", R"(level.time="2147483647")", "param: level.time=2147483647 outside 3..3600"},
        {"a booking counted for longer than the HUD counts one", R"(level.time="60")",
         R"(level.time="60" score.increment.ms="10001")", "param: score.increment.ms=10001 outside 1..10000"},
        {"no patience", R"(name="W2" tips="0.1" joy="0.0" patience="5.0")", R"(name="W2" tips="0.1" joy="0.0" patience="0")",
         "client template W2: patience=0 outside"},
        {"patience NaN", R"(name="M3" tips="0.1" joy="0.0" patience="5.0")", R"(name="M3" tips="0.1" joy="0.0" patience="NaN")",
         "client template M3: patience=NaN outside"},
        {"patience text", R"(name="M3" tips="0.1" joy="0.0" patience="5.0")", R"(name="M3" tips="0.1" joy="0.0" patience="long")",
         "client template M3: patience=long is not a number"},
        {"two scenes", "</scene>", R"(</scene><scene id="scene2" grid.w="2" grid.h="2" spawn.x="0" spawn.y="0" kill.x="1" kill.y="1" spawn.min="1000" spawn.dt="200"/>)",
         "2 scenes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        std::string text = gameData("level.1.xml");
        // Guards the replacement below: if the fixture's wording changes, the test stops here with
        // a clear failure and does not reach a replace at an invalid position. Only the first
        // occurrence is replaced.
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        const auto play = start(6, text);
        EXPECT_TRUE(play->isLevelBroken());
        const auto errors = log.lines('E');
        ASSERT_EQ(errors.size(), 1u) << log.text();
        EXPECT_NE(errors[0].find("screen/game/level.6.xml"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
        step(100);
        EXPECT_NE(top<Map>(), nullptr) << "back to the menu, which opens the map";
        env.manager->clear();
    }
}

// The statistic is set to 1 beforehand so that the restart can be seen to put it back to 0.
// Answering no must keep the very same screen object, while yes must give a new one that reads the
// same stored level, 2.
TEST_F(PlayTest, RestartAsksAndPlaysTheLevelAgain) {
    const auto play = start(2);
    StatsManager::set("stats", "finish_screen_opened", 1.0f);
    play->dispatch(std::make_shared<KQEvent>(play, Play::EVENT_RESTART));
    const auto dialog = top<Confirmation>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<Play::RestartConfirm>(dialog->getConfirmObject()), nullptr);

    // No closes the dialog only.
    dialog->dispatch(std::make_shared<KQEvent>(play, Confirmation::EVENT_NO));
    step(20);
    EXPECT_EQ(top<Play>(), play);

    play->dispatch(std::make_shared<KQEvent>(play, Play::EVENT_RESTART));
    top<Confirmation>()->dispatch(std::make_shared<KQEvent>(play, Confirmation::EVENT_YES));
    step(20);
    const auto again = top<Play>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, play);
    EXPECT_EQ(again->getLevel(), 2);
    EXPECT_EQ(stat("finish_screen_opened"), 0.0f);
    EXPECT_TRUE(play->closed());
}

// Two ticks are stepped after the yes, because the way out passes through a new menu, which in
// turn opens the map. The client count is static, so clients outliving their level would still
// show up in it.
TEST_F(PlayTest, MenuAsksAndLeavesForTheMap) {
    env.files->addFile("screen/menu.xml", "<param/>");
    env.files->addFile("screen/map/map.xml", "<param levels=\"54\" basiclevels=\"46\"/>");
    const auto play = start(2);
    play->dispatch(std::make_shared<KQEvent>(play, Play::EVENT_MENU));
    const auto dialog = top<Confirmation>();
    ASSERT_NE(dialog, nullptr);
    // Escape released answers no.
    dialog->dispatch(std::make_shared<kq::event::KeyEvent>(play, kq::event::KeyEvent::KEY_RELEASED,
                                                           kq::event::KeyEvent::VK_ESCAPE));
    step(20);
    EXPECT_EQ(top<Play>(), play);

    play->dispatch(std::make_shared<KQEvent>(play, Play::EVENT_MENU));
    top<Confirmation>()->dispatch(std::make_shared<KQEvent>(play, Confirmation::EVENT_YES));
    step(40);
    EXPECT_NE(top<Map>(), nullptr) << "the new menu opened the map";
    EXPECT_TRUE(play->closed());
    EXPECT_EQ(vo::Client::CountClients(), 0);
}

// The dialog closes on the release of Escape, and the level resumes because it gets the focus
// back. The test sends it no resume event.
TEST_F(PlayTest, PauseOpensItsDialogAndFocusResumes) {
    env.files->addFile("screen/pause/pause.xml", "<param title=\"pause.title\"/>");
    const auto play = start(2);
    play->dispatch(std::make_shared<KQEvent>(play, Play::EVENT_PAUSE));
    const auto pause = top<Pause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(play->paused());
    pause->dispatch(std::make_shared<kq::event::KeyEvent>(pause, kq::event::KeyEvent::KEY_RELEASED,
                                                          kq::event::KeyEvent::VK_ESCAPE));
    step(20);
    EXPECT_EQ(top<Play>(), play);
    EXPECT_FALSE(play->paused());
}

// The sign is still there after 1.4 s and gone after 2.4 s, and by then one game start is counted.
// Time played is in seconds and passes 2.0 within those 2.4 s, so it also runs while the sign is
// showing.
TEST_F(PlayTest, TheOpeningSignCountsTheStart) {
    const auto play = start(2, levelWith(R"(<ref.play-sign class="list"/><list id="play-sign" x="0.9"/>)"));
    step(1400);
    EXPECT_NE(play->getByName("play-sign"), nullptr);
    step(1000);
    EXPECT_EQ(play->getByName("play-sign"), nullptr) << "the sign split and went";
    EXPECT_EQ(stat("game_starts"), 1.0f);
    EXPECT_GT(play->getTimePlayed(), 2.0f);
}

// Stands outside the fixture because it needs neither a level nor statistics. The shared dialog
// carries the exit question when nobody has given it another, and a yes then ends the whole
// manager rather than changing the screen.
TEST(ConfirmationTest, ExitQuitsAndTheSharedDialogComesBackAsExit) {
    test::GameEnvironment env;
    auto dialog = Confirmation::getInstance();
    EXPECT_EQ(Confirmation::getInstance(), dialog);
    ASSERT_NE(std::dynamic_pointer_cast<Confirmation::ExitConfirm>(dialog->getConfirmObject()), nullptr);
    env.manager->switchTo(dialog, true, false);
    dialog->dispatch(std::make_shared<KQEvent>(dialog, Confirmation::EVENT_YES));
    EXPECT_TRUE(env.manager->finished());
}

}  // namespace
}  // namespace game::vn::screen
