// The packaged level map as a player sees it: pads apart, no lock left under an opened pad,
// and the tool that writes the map refusing a layout with overlapping or covered pads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/vo/VOList.h"
#include "game/screen/Map.h"
#include "game/stats/StatsManager.h"
#include "shell/stats/Trigger.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FolderDataManager.h"
#include "tests/support/TempFolder.h"
// Last: its namespace game::vn::game would shadow ::game in the headers above.
#include "game/game/TutorialHint.h"

namespace game::vn::screen {
namespace {

using ::game::vn::stats::StatsManager;

class MapLayout : public test::PackagedWorld {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // The map of a club that has won every level before `opened` in gold, the ship's three
    // conditions met or not.
    std::shared_ptr<Map> open(int opened, bool shipOpen) {
        env.storage->put("map", "levels.opened", std::to_string(opened));
        for (int i = 1; i < opened; ++i) env.storage->put("map", "levels.level" + std::to_string(i), "3");
        StatsManager::set("stats", "clients_served", shipOpen ? 1000.0f : 0.0f);
        StatsManager::set("stats", "total-score", shipOpen ? 40000.0f : 0.0f);
        StatsManager::set("stats", "gold_medals", shipOpen ? 50.0f : 0.0f);
        auto map = std::make_shared<Map>();
        env.manager->switchTo(map, false, false);
        step(100, 20);
        return map;
    }
};

TEST_F(MapLayout, OpenedMountainAndShipPadsHaveNoLockUnderThem) {
    const struct {
        const char* what;
        int opened;
        bool shipOpen;
        int lockedFrom;  // the first mountain or ship level still drawn locked
    } cases[] = {{"new club", 1, false, 47}, {"mountain and ship open", 54, true, 58}, {"all won", 58, true, 58}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto map = open(c.opened, c.shipOpen);
        for (int n = 47; n <= 57; ++n) {
            const auto button = std::dynamic_pointer_cast<kq::vo::VOList>(map->getByName("level." + std::to_string(n)));
            ASSERT_NE(button, nullptr) << n;
            const bool locked = n >= c.lockedFrom;
            EXPECT_EQ(button->getByName("lock") != nullptr, locked) << "level " << n;
        }
        map->closeAll();
        step(100, 20);
    }
}

// However the club stands, no two level buttons share a pixel: each is its pad's width.
TEST_F(MapLayout, LevelButtonsLieApart) {
    for (const int opened : {1, 58}) {
        SCOPED_TRACE(opened);
        const auto map = open(opened, opened > 1);
        for (int a = 1; a <= 57; ++a) {
            const auto ra = map->getByName("level." + std::to_string(a))->getRect(nullptr);
            EXPECT_EQ(ra.width, 60) << a;
            for (int b = a + 1; b <= 57; ++b) {
                const auto rb = map->getByName("level." + std::to_string(b))->getRect(nullptr);
                const bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y || rb.y + rb.height <= ra.y;
                const bool farEnough = (ra.x - rb.x) * (ra.x - rb.x) + (ra.y - rb.y) * (ra.y - rb.y) >= 60 * 60;
                EXPECT_TRUE(apart || farEnough) << "levels " << a << " and " << b;
            }
        }
        map->closeAll();
        step(100, 20);
    }
}

// The map tool writes the packaged layout as committed, and refuses pads that overlap, that the
// arrow over another pad would hide, that meet an info button or its arrow, or that lie in the
// gull's flight, naming them.
TEST(MapTool, RefusesOverlappingPadsNamingThem) {
    const auto root = kq::test::FolderDataManager::packagedData().parent_path();
    std::ifstream in(root / "data" / "images" / "ui" / "map" / "level-positions.txt");
    std::ostringstream packaged;
    packaged << in.rdbuf();
    // The packaged positions with level `n` moved to (x, y).
    const auto moved = [&](int n, int x, int y) {
        std::istringstream lines(packaged.str());
        std::string out, line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line[0] != '#' && std::stoi(line) == n) line = std::to_string(n) + "\t" + std::to_string(x) + "\t" + std::to_string(y);
            out += line + "\n";
        }
        return out;
    };
    const struct {
        const char* what;
        std::string positions;
        const char* says;  // empty: the map is written
    } cases[] = {
        {"the packaged pads", packaged.str(), ""},
        {"level 2 on level 1", moved(2, 200, 570), "level pads 1 and 2 overlap"},
        {"level 38 down on level 20", moved(38, 460, 400), "level pads 20 and 38 overlap"},
        {"level 9 right over level 8", moved(9, 810, 494), "the arrow over level pad 8 covers the number of level pad 9"},
        {"level 55 under the ship's info button", moved(55, 52, 60), "level pad 55 lies under the info button map.ship-info"},
        {"level 54 below the mountain's info button", moved(54, 820, 120), "the arrow over level pad 54 covers the info button map.mountain-info"},
        {"level 8 down on the beach", moved(8, 810, 660), "the gull's flight from (-40, 656) to (1064, 704) crosses level pad 8"},
    };
    kq::test::TempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder(temp.path());
        const auto positions = folder / "positions.txt";
        const auto out = folder / "map.xml";
        const auto said = folder / "said.txt";
        std::filesystem::remove(out);
        std::ofstream(positions) << c.positions;
        const int rc = std::system(("cd '" + root.string() + "' && /usr/bin/python3 -m tools.club.make_map --positions '" + positions.string() +
                                    "' --out '" + folder.string() + "' > '" + said.string() + "' 2>&1")
                                       .c_str());
        std::ifstream saidIn(said);
        std::ostringstream text;
        text << saidIn.rdbuf();
        if (*c.says == '\0') {
            EXPECT_EQ(rc, 0) << text.str();
            std::ifstream written(out);
            std::ifstream committed(root / "data" / "screen" / "map" / "map.xml");
            std::ostringstream a, b;
            a << written.rdbuf();
            b << committed.rdbuf();
            EXPECT_EQ(a.str(), b.str()) << "run /usr/bin/python3 -m tools.club.make_map and commit its file";
        } else {
            EXPECT_NE(rc, 0);
            EXPECT_NE(text.str().find(c.says), std::string::npos) << text.str();
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// A new player's map opens with its hint, which says to click the first night: its frame leaves
// that night's pad and the way back to the menu in sight.
TEST_F(MapLayout, TheFirstMapsHintLeavesTheFirstNightAndTheMenuButtonInSight) {
    const auto map = open(1, false);
    step(300, 20);
    const auto hint = std::dynamic_pointer_cast<::game::vn::game::TutorialHint>(env.manager->top());
    ASSERT_NE(hint, nullptr) << "the map's hint opens";
    ASSERT_NE(hint->getTrigger(), nullptr);
    EXPECT_EQ(hint->getTrigger()->getName(), "tut_map");
    const bool top = hint->getTrigger()->params()->get("placement", "bottom") == "top";
    const auto frame = hint->getByName(top ? "frame_top.panel" : "frame.panel");
    ASSERT_NE(frame, nullptr);
    const kq::geom::Rectangle f = frame->getAbsRect(nullptr);
    for (const char* name : {"level.1", "map.menu"}) {
        const auto part = map->getByName(name);
        ASSERT_NE(part, nullptr) << name;
        const kq::geom::Rectangle p = part->getAbsRect(nullptr);
        EXPECT_FALSE(p.x < f.x + f.width && f.x < p.x + p.width && p.y < f.y + f.height && f.y < p.y + p.height)
            << name << " at " << p.x << "," << p.y << " " << p.width << "x" << p.height << " under the frame " << f.x
            << "," << f.y << " " << f.width << "x" << f.height;
    }
}

}  // namespace
}  // namespace game::vn::screen
