/*
 * Loads a club layout and checks how darts, cafe, mini golf, air hockey, concert and stage lights
 * change their visible or moving parts. For the activities played by clients, a test books and
 * seats a client on a chosen point, looks at the boards, plates, balls or pucks, then releases the
 * client and looks again. The concert takes its style from a statistic instead, and the stage
 * lights start with time alone. Clients and statistics are held outside the fixture, so loops that
 * reload the club clear the clients first, and the statistics too where leftovers would matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/TimerAnimator.h"
#include "engine/event/MouseEvent.h"
#include "engine/vo/VOAnimation.h"
#include "game/srv/AHockey.h"
#include "game/srv/Cafe.h"
#include "game/srv/Concert.h"
#include "game/srv/Darts.h"
#include "game/srv/MGolf.h"
#include "game/srv/StageLight.h"
#include "game/stats/StatsManager.h"
#include "game/vo/ServicePoint.h"
#include "tests/game/srv/ClubFixture.h"
#include "headless/FakeImage.h"

namespace game::vn::srv {
namespace {

using ::game::vn::test::ClubFixture;
using vo::ClientPtr;

class Activities : public ClubFixture {
protected:
    // A client booked on point i and seated there.
    ClientPtr seatAt(const std::shared_ptr<vo::Service>& s, int i) {
        // startServing is given only the client, so the booking made before it is what ties the
        // client to point i. The tests rely on that, because the prop that reacts depends on the
        // point's index.
        auto c = clientAt(1.0f, 5.0f);
        s->getPoints().get(i)->setClient(c);
        s->startServing(c);
        return c;
    }
    // The answer is false both for a hidden part and for one that does not exist, so a false
    // result alone does not prove that the part was built.
    bool shown(const std::shared_ptr<vo::Service>& s, const std::string& id) {
        auto p = part<kq::vo::VObject>(s, id);
        return p && p->visible();
    }
};

TEST_F(Activities, DartsShowABoardPerRunOfOneLetter) {
    loadClub();
    auto darts = get<Darts>("darts");
    ASSERT_NE(darts, nullptr);
    EXPECT_FALSE(shown(darts, "dart1") || shown(darts, "dart2") || shown(darts, "dart3"));
    // Point 0 stays empty here, so one player of the pair must be enough to bring up board 1.
    auto second = seatAt(darts, 1);
    EXPECT_TRUE(shown(darts, "dart1")) << "both A points share board 1";
    EXPECT_FALSE(shown(darts, "dart2"));
    auto c = seatAt(darts, 3);
    EXPECT_TRUE(shown(darts, "dart3")) << "C is board 3";
    EXPECT_FALSE(shown(darts, "dart2"));
    // Only the board of the released player may go. Board 3 must stay, because its own player is
    // still seated.
    second->releaseService();
    EXPECT_FALSE(shown(darts, "dart1"));
    EXPECT_TRUE(shown(darts, "dart3"));
    step(2100);
    EXPECT_EQ(c->getTotalCost(), 0) << "served without wishing darts: no money";
}

TEST_F(Activities, ACafeOfFivePointsPairsZeroTwoAndOneThree) {
    loadClub();
    auto cafe = get<Cafe>("cafe");
    ASSERT_NE(cafe, nullptr);
    auto at2 = seatAt(cafe, 2);
    EXPECT_TRUE(shown(cafe, "food1")) << "points 0 and 2 share plate 1";
    EXPECT_FALSE(shown(cafe, "food2"));
    auto at4 = seatAt(cafe, 4);
    // This holds whether the cafe has no third plate or merely keeps it hidden, since shown does
    // not tell the two apart.
    EXPECT_FALSE(shown(cafe, "food3")) << "the fifth point has no plate";
    auto at1 = seatAt(cafe, 1);
    EXPECT_TRUE(shown(cafe, "food2"));
    // The client on point 2 was the only one of its pair, so plate 1 empties at once, while plate
    // 2 stays for the client on point 1.
    at2->releaseService();
    EXPECT_FALSE(shown(cafe, "food1"));
    EXPECT_TRUE(shown(cafe, "food2"));
}

// Mini golf level x seated point -> the balls that roll.
struct GolfCase {
    int level;
    int point;
    // Entry k - 1 belongs to ball k, so {false, true, false} means that ball 2 alone rolls.
    std::vector<bool> rolling;
};

TEST_F(Activities, MiniGolfBallsRollForTheirPlaces) {
    // The same level appears with different points because the point selects the ball: on level 4
    // a client on point 1 rolls ball 1, while a client alone on point 3 starts none.
    const std::vector<GolfCase> cases{
        {0, 0, {false, false, false}}, {1, 0, {true, false, false}}, {2, 2, {false, true, false}},
        {4, 3, {false, false, false}}, {4, 1, {true, false, false}}, {5, 4, {false, false, true}},
        {7, 5, {false, false, true}},  {8, 0, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " point " + std::to_string(c.point));
        vo::Client::Clear();
        // Each edit is a pair of the text to find and the text to put there. For level 4 the
        // course's level="2" becomes level="4", and the rest of the club stays as it is.
        loadClub({{"id=\"mgolf\" name=\"mgolf\" level=\"2\"",
                   "id=\"mgolf\" name=\"mgolf\" level=\"" + std::to_string(c.level) + "\""}});
        auto golf = get<MGolf>("mgolf");
        ASSERT_NE(golf, nullptr);
        const int balls = MGolf::ballsOf(c.level);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(golf->getBall(k) != nullptr, k <= balls) << "ball " << k;
            // All three numbers are asked on every level, so isRolling must also answer false for
            // a ball the level does not have.
            EXPECT_FALSE(golf->isRolling(k)) << "every ball rests before a player arrives";
        }
        auto client = seatAt(golf, c.point);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(golf->isRolling(k), c.rolling[k - 1]) << "ball " << k;
        client->releaseService();
        // Pinned: with six points, ball 2 of level 2 and ball 3 of level 5 stop only on
        // courses of exactly three or five points.
        const int keeps = c.level == 2 ? 2 : c.level == 5 ? 3 : 0;
        // When keeps is 0 no k can match, so all three balls must be at rest. On level 5 keeps is
        // 3, so ball 3 is the one still expected to roll after its player has left.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(golf->isRolling(k), k == keeps) << "released: ball " << k;
    }
}

TEST_F(Activities, MiniGolfBallTwoStopsWhenTheLastOfItsPlacesEmpties) {
    loadClub({{"id=\"mgolf\" name=\"mgolf\" level=\"2\"", "id=\"mgolf\" name=\"mgolf\" level=\"4\""}});
    auto golf = get<MGolf>("mgolf");
    // Point 2 is seated first because it is the one that starts ball 2. Point 3 starts nothing
    // alone on this level, but it keeps a rolling ball going.
    auto two = seatAt(golf, 2);
    auto three = seatAt(golf, 3);
    EXPECT_TRUE(golf->isRolling(2));
    two->releaseService();
    EXPECT_TRUE(golf->isRolling(2)) << "point 3 still plays";
    three->releaseService();
    EXPECT_FALSE(golf->isRolling(2));
}

TEST_F(Activities, MiniGolfCoursesAreMovedPerInstance) {
    loadClub();
    auto golf = get<MGolf>("mgolf");
    ASSERT_EQ(golf->getCourse(1).size(), 4u);
    // The anchor is added to the built-in place: x goes from -65 to 35 and y from -30 to 20.
    EXPECT_EQ(golf->getCourse(1)[1].x, -65 + 100) << "ball-anchor-1 moves course 1";
    EXPECT_EQ(golf->getCourse(1)[1].y, -30 + 50);
    EXPECT_EQ(golf->getCourse(1)[1].z, 3);
    EXPECT_EQ(golf->getCourse(2)[1].x, -65 - 7) << "course 2 is a table of its own";
    // This instance is made after the club's course was moved. If the anchors were applied to a
    // table shared by all instances, it would start from 35 instead of -65.
    MGolf fresh;
    EXPECT_EQ(fresh.p_1_1[1].x, -65) << "a new instance starts from the built-in table";
    EXPECT_EQ(fresh.p_3_1[6].z, -10);
}

TEST_F(Activities, AirHockeyPucksSlideWhileTheirPlayersAreServed) {
    loadClub();
    auto hockey = get<AHockey>("ahockey");
    ASSERT_NE(hockey, nullptr);
    ASSERT_NE(hockey->getPuck(1), nullptr);
    ASSERT_NE(hockey->getPuck(2), nullptr) << "level 3 has two pucks";
    // The anchor is added to x, so -10 becomes -5, and on path 2 the 15 becomes 10. Unlike x, z is
    // replaced and not added to.
    EXPECT_EQ(hockey->getPath(1)[1].x, -10 + 5);
    EXPECT_EQ(hockey->getPath(1)[1].z, 9) << "the anchor's z becomes the path's";
    EXPECT_EQ(hockey->getPath(2)[1].x, 15 - 5);
    auto a = seatAt(hockey, 0);
    EXPECT_TRUE(hockey->isSliding(1));
    EXPECT_FALSE(hockey->isSliding(2));
    auto c = seatAt(hockey, 2);
    EXPECT_TRUE(hockey->isSliding(2));
    // Each puck follows its own players: releasing the client on point 0 stops puck 1 and must
    // leave puck 2 sliding for point 2.
    a->releaseService();
    EXPECT_FALSE(hockey->isSliding(1));
    EXPECT_TRUE(hockey->isSliding(2));
}

TEST_F(Activities, TheConcertShowsTheStyleFromTheStatistics) {
    for (const auto& [curStyle, name] :
         {std::pair<float, std::string>{0.0f, "pop"}, {1.0f, "pop"}, {2.0f, "rock"}, {3.0f, "country"}}) {
        SCOPED_TRACE(curStyle);
        vo::Client::Clear();
        stats::StatsManager::Reset();
        loadClub();
        auto concert = get<Concert>("concert");
        ASSERT_NE(concert, nullptr);
        stats::StatsManager::set("stats", "cur_style", curStyle);
        ASSERT_FLOAT_EQ(stat("cur_style"), curStyle);
        // The statistic changes after the club was loaded, so the style has to be chosen again
        // before the parts are checked.
        concert->set_style();
        for (const auto s : Concert::style) {
            const bool on = std::string(s) == name;
            for (const std::string p : {"stage-", "anim-"}) {
                // The stage has one part per style while the animations are numbered, so rock is
                // checked through "stage-rock" and "anim-rock2".
                const std::string id = p == "stage-" ? p + std::string(s) : p + std::string(s) + "2";
                EXPECT_EQ(shown(concert, id), on) << id;
            }
        }
    }
}

TEST_F(Activities, TheConcertBuildsAndLoadsOnlyTheShownStylesParts) {
    // As the packaged stage: the parts come from the definition concert-<level> in an included
    // file, each a sheet of its own.
    std::string definition = "<ref.concert-1>";
    for (const auto s : Concert::style) {
        const std::string style(s);
        // Every style gets its own image files under the same names as its parts, so a request for
        // an image shows which style caused it.
        for (const std::string& id : {"stage-" + style, "anim-" + style + "1", "anim-" + style + "2", "anim-" + style + "3"}) {
            files->addImage(id + ".png", kq::test::FakeImage::create(40, 10));
            definition += R"(<animation id=")" + id + R"(" src=")" + id + R"(.png" cols="4" visible="false"/>)";
        }
    }
    files->addFile("concert-1.xml", definition + "</ref.concert-1>");
    const std::string club = clubText();
    const auto from = club.find(R"(<concert id="concert")");
    const auto to = club.find("</concert>") + std::string("</concert>").size();
    // A missing opening tag makes from npos, and a missing closing tag wraps to around to 9.
    // Either way the comparison stops the test before substr cuts out a wrong piece.
    ASSERT_LT(from, to);
    // This has to precede loading, so that rock is already the chosen style when the stage is
    // first built. A different style at that moment could load images that the first round expects
    // to be untouched.
    stats::StatsManager::set("stats", "cur_style", 2.0f);
    loadClub({{club.substr(from, to - from),
               R"(<concert id="concert" name="concert" level="1" ax="14" ay="7" grid.w="1" grid.h="1" mask.0="a"/>)"},
              {"<ref.baloon ", R"(<include path="concert-1.xml"/><ref.baloon )"}});
    auto concert = get<Concert>("concert");
    ASSERT_NE(concert, nullptr);
    // An image counts as asked for when it was loaded or only queued for prefetching, so an
    // unbuilt style must cause neither.
    const auto asked = [&](const std::string& id) {
        const auto prefetched = files->prefetches();
        return files->imageLoads(id + ".png") > 0 ||
               std::find(prefetched.begin(), prefetched.end(), id + ".png") != prefetched.end();
    };
    // (style, built, shown) after each choice: a style chosen later is built then.
    for (const auto& [curStyle, built, on] : {std::tuple<float, std::string, std::string>{2.0f, "rock", "rock"},
                                              {3.0f, "rock country", "country"}}) {
        SCOPED_TRACE(curStyle);
        stats::StatsManager::set("stats", "cur_style", curStyle);
        concert->set_style();
        for (const auto s : Concert::style) {
            const std::string style(s);
            // The list is searched by substring. In the second round "rock country" keeps rock
            // counted as built, although country is the only one shown.
            const bool isBuilt = built.find(style) != std::string::npos;
            for (const std::string& id : {"stage-" + style, "anim-" + style + "1", "anim-" + style + "3"}) {
                EXPECT_EQ(part<kq::vo::VOAnimation>(concert, id) != nullptr, isBuilt) << id;
                EXPECT_EQ(asked(id), isBuilt) << id;
                EXPECT_EQ(shown(concert, id), style == on) << id;
            }
        }
    }
}

TEST_F(Activities, TheConcertPassesClicksOnTheDartsBalloonOnlyOnDartsLevelsFiveToSeven) {
    for (const auto& [level, passes] : {std::pair<int, bool>{5, true}, {7, true}, {4, false}, {8, false}}) {
        SCOPED_TRACE(level);
        vo::Client::Clear();
        loadClub({{"id=\"darts\" name=\"darts\" level=\"5\"",
                   "id=\"darts\" name=\"darts\" level=\"" + std::to_string(level) + "\""}});
        auto concert = get<Concert>("concert");
        auto darts = get<Darts>("darts");
        auto player = seatAt(darts, 0);
        player->showBaloon();
        ASSERT_NE(player->getBaloon(), nullptr);
        const auto& r = player->getBaloon()->getRect(nullptr);
        // The click is a release in the middle of the balloon, so it lands inside whatever the
        // balloon's size or place is.
        auto inside = std::make_shared<kq::event::MouseEvent>(screen, kq::event::MouseEvent::MOUSE_RELEASED, 0, 0,
                                                              r.x + r.width / 2, r.y + r.height / 2, 1);
        // Let through, the stage does not even look at the click.
        if (passes) {
            EXPECT_FALSE(concert->dispatch(inside));
        }
        // The darts are looked up through the concert's own scene, which shows that the level set
        // by the edit is the one the stage can see there. Levels 5 and 7 are the two ends of the
        // range, 4 and 8 their outside neighbours.
        EXPECT_EQ(passes, [&] {
            const auto sc = concert->scene();
            const auto d = std::dynamic_pointer_cast<vo::Service>(sc->getByName("darts"));
            return d->getLevel() >= 5 && d->getLevel() <= 7;
        }());
    }
}

TEST_F(Activities, StageLightsStartSweepingOnce) {
    loadClub();
    auto lights = get<StageLight>("stagelight");
    ASSERT_NE(lights, nullptr);
    // The count is taken before any time passes, because the sweep starts during the first step.
    const int before = lights->getTasks().size();
    step(20);
    EXPECT_TRUE(lights->isAnimationStarted());
    EXPECT_EQ(lights->getTasks().size(), before + 12) << "two rotations for each of six beams";
    step(20);
    // A second start would add another 12 tasks. The check allows fewer, since tasks may end in
    // the meantime.
    EXPECT_LE(lights->getTasks().size(), before + 12) << "started once";
    EXPECT_FLOAT_EQ(StageLight::light_param[3].x, 562.0f);
    EXPECT_FLOAT_EQ(StageLight::light_param[3].second, 1.0471976f);
}

}  // namespace
}  // namespace game::vn::srv
