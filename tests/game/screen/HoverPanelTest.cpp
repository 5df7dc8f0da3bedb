// Hover panels over the packaged screens, driven by pointer moves as the window sends them:
// one move per frame, so a fast pointer jumps from one button straight onto another. The
// panel of the button left must close in that very move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/MouseEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/vo/VOList.h"
#include "game/screen/Awards.h"
#include "game/screen/Map.h"
#include "tests/game/support/PackagedWorld.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FolderDataManager.h"

namespace game::vn::screen {
namespace {

using kq::event::MouseEvent;

// The packaged files with opaque pictures, so a button's picture takes the pointer anywhere
// on its rectangle.
class OpaqueData : public kq::test::FolderDataManager {
public:
    OpaqueData() : FolderDataManager(packagedData()) {}
    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override {
        auto image = FolderDataManager::getImage(name);
        if (const auto fake = std::dynamic_pointer_cast<kq::test::FakeImage>(image)) {
            fake->clear(0xFFFFFFFF);
        }
        return image;
    }
};

class HoverPanelTest : public test::PackagedWorld {
protected:
    HoverPanelTest() : PackagedWorld("Anna") { data = std::make_shared<OpaqueData>(); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(install("en")); }

    // The pointer moves to the middle of `button` (or to (x, y)), and a frame passes.
    void pointAt(kq::screen::Screen& screen, const std::shared_ptr<kq::ivo::IVObject>& button) {
        ASSERT_NE(button, nullptr);
        const auto r = button->getAbsRect();
        const int32_t x = r.x + r.width / 2;
        const int32_t y = r.y + r.height / 2;
        ASSERT_TRUE(button->getHandler()->hitSpot(x, y, button.get())) << x << "," << y;
        pointAt(screen, x, y);
    }
    void pointAt(kq::screen::Screen& screen, int32_t x, int32_t y) {
        screen.dispatch(std::make_shared<MouseEvent>(kq::core::ObjectWeak(), MouseEvent::MOUSE_MOVED, 0, 0, x, y, 0));
        step(20);
    }
};

// The trophy button of a cabinet cell.
std::shared_ptr<Awards::VListButton0> trophyButton(Awards& awards, int32_t id) {
    const auto cell = std::dynamic_pointer_cast<kq::vo::VOList>(awards.getByName(std::to_string(id)));
    for (int32_t i = 0; cell && i < cell->size(); ++i) {
        if (auto b = std::dynamic_pointer_cast<Awards::VListButton0>(cell->get(i))) {
            return b;
        }
    }
    return nullptr;
}

TEST_F(HoverPanelTest, OneTrophyCardAtATimeHoweverThePointerJumps) {
    const auto awards = std::make_shared<Awards>();
    env.manager->switchTo(awards, false, false);
    step(200);
    // Neighbours both ways, a jump across rows, and off every trophy.
    const std::vector<int32_t> path = {11, 12, 11, 13, 24, 12, 0, 15, 14};
    const std::vector<int32_t> ids = {11, 12, 13, 14, 15, 24};
    for (const int32_t at : path) {
        SCOPED_TRACE("pointer on " + std::to_string(at));
        if (at == 0) {
            pointAt(*awards, 1000, 5);
        } else {
            pointAt(*awards, trophyButton(*awards, at));
        }
        for (const int32_t id : ids) {
            const auto b = trophyButton(*awards, id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_EQ(b->getByName("trophy")->visible(), id == at) << "trophy " << id;
        }
    }
}

TEST_F(HoverPanelTest, TheMapsRecordPanelClosesWhenThePointerJumpsToAnotherButton) {
    env.storage->put("map", "levels.opened", "5");
    const auto map = std::make_shared<Map>();
    env.manager->switchTo(map, false, false);
    step(200);
    // The first visit's hint goes, as a click takes it away.
    for (int i = 0; i < 3 && env.manager->top() != map; ++i) {
        env.manager->top()->dispatch(
            std::make_shared<MouseEvent>(kq::core::ObjectWeak(), MouseEvent::MOUSE_CLICKED, 0, 0, 512, 384, 1));
        step(1000);
    }
    ASSERT_EQ(env.manager->top(), map);
    const auto button = [&map](const char* name) {
        return std::dynamic_pointer_cast<kq::ivo::IVObject>(map->getByName(name));
    };
    const auto stats = map->getByName("map.stats");
    const auto ship = map->getByName("map.special-level-info");
    const auto mountain = map->getByName("map.mountain-level-info");
    ASSERT_TRUE(stats && ship && mountain);
    struct Step {
        const char* to;
        int64_t stay;  // ms on it
        bool stats, ship, mountain;
    };
    const Step steps[] = {
        {"level.2", 1200, true, false, false},
        {"map.ship-info", 800, false, true, false},
        {"level.3", 1200, true, false, false},
        {"map.mountain-info", 800, false, false, true},
        {"level.2", 1200, true, false, false},
        {"level.4", 100, false, false, false},  // the panel waits for the pointer to stay
        {"level.4", 1200, true, false, false},
        {"map.menu", 200, false, false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.to);
        const auto b = button(s.to);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->enabled());
        pointAt(*map, b);
        step(s.stay);
        EXPECT_EQ(stats->visible() && stats->getAlpha() > 0.0f, s.stats) << "the record panel";
        EXPECT_EQ(ship->visible(), s.ship) << "the ship's panel";
        EXPECT_EQ(mountain->visible(), s.mountain) << "the mountain's panel";
    }
}

}  // namespace
}  // namespace game::vn::screen
