// Queues of several lengths on a packaged level, headless: the play screen loads the level from
// the data folder (pictures as blank images of their size), guests stand in the queue with
// their wishes, and every balloon on show has its own place: none covers another or the club
// sign's face, and a click on a balloon's middle, sent through the screen as the pointer sends
// it, picks that guest.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine/CursorManager.h"
#include "engine/engine/FontManager.h"
#include "engine/event/MouseEvent.h"
#include "engine/geom/Rectangle.h"
#include "game/screen/Play.h"
#include "game/srv/Line.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/ServicePoint.h"
#include "tests/game/support/PackagedFloor.h"
#include "headless/FakeFont.h"
#include "headless/FolderDataManager.h"
#include "headless/LogCapture.h"
#include "headless/RecordingCursors.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/PictureOverlapCheck.h"

namespace game::vn::screen {
namespace {

using kq::event::MouseEvent;

class QueueBalloons : public test::PackagedFloor {};

TEST_P(QueueBalloons, WaitingGuestsShowTheirWishesApartOffTheSignAndEachClickPicksItsGuest) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    const auto play = openLevel(level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    scene->stopSpawner();
    const auto line = std::dynamic_pointer_cast<srv::Line>(scene->getByName("line"));
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->getPoints().size(), 6) << "a queue of six places at least";
    // What the club sign's picture draws, strip by strip, placed at its origin.
    const auto sign = std::dynamic_pointer_cast<vo::Service>(scene->getByName("clubsign"));
    ASSERT_NE(sign, nullptr);
    const auto face = datacheck::PictureOverlapCheck::read("clubsign", 0, 0, sign->pictureExtent());
    ASSERT_TRUE(face.has_value()) << sign->pictureExtent();
    ASSERT_FALSE(face->strips.empty());
    // The level's own starting guests (seated once it starts) are sent home.
    frames(300);
    // Queues of these lengths, each filled from the head by new guests.
    for (const int32_t length : {1, 2, 3, 5, 6, 8}) {
        if (length > line->getPoints().size()) {
            continue;
        }
        SCOPED_TRACE("queue of " + std::to_string(length));
        line->releaseAllClients();
        frames(200);
        std::vector<vo::ClientPtr> guests;
        for (int i = 0; i < length; ++i) {
            auto c = std::make_shared<vo::Client>();
            scene->add(c);
            const auto def = play->getDataRes()->getRefData(i % 2 == 0 ? "M1" : "W1");
            ASSERT_NE(def, nullptr);
            c->init(*def, play->getDataRes());
            ASSERT_TRUE(line->assinClientAtStartLevel(c)) << i;
            line->startServing(c);
            guests.push_back(c);
        }
        // The queue's service gives every guest a wish.
        frames(2500);

        std::vector<std::pair<vo::ClientPtr, kq::geom::Rectangle>> shown;
        for (const auto& c : guests) {
            ASSERT_EQ(c->getService(), line) << "still waiting";
            const auto& b = c->getBaloon();
            ASSERT_NE(b, nullptr) << "every guest has a wish";
            if (b->visible()) {
                shown.emplace_back(c, b->getAbsRect(nullptr));
            } else {
                EXPECT_TRUE(c->isBalloonCrowded()) << "a wish is hidden only for want of room";
            }
        }
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(shown.front().first, guests.front()) << "the head's wish is always shown";
        EXPECT_LE(shown.size(), static_cast<std::size_t>(srv::Line::BALLOONS_SHOWN));
        // A short queue shows every wish.
        if (length <= 3) {
            EXPECT_EQ(shown.size(), guests.size());
        }
        if (length == 6 && (level == 25 || level == 47)) {
            EXPECT_EQ(shown.size(), 6u) << "three rows hold six wishes of a queue that steps sideways";
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& r = shown[i].second;
            EXPECT_GE(r.y, 0) << "on the screen";
            EXPECT_GT(r.width, 20);
            // The sign's face: what of it rises above the head's balloon (its post may stand
            // beside the lowest row).
            const auto& at = sign->getAbsPos();
            for (std::size_t k = 0; k < face->strips.size(); ++k) {
                const auto [top, bottom] = face->strips[k];
                const int32_t y0 = at.y + top;
                const int32_t y1 = std::min(at.y + bottom, shown.front().second.y);
                if (y1 <= y0) {
                    continue;
                }
                const kq::geom::Rectangle s(at.x + face->x0 + static_cast<int32_t>(k) * face->step, y0, face->step,
                                            y1 - y0);
                EXPECT_FALSE(r.intersects(s)) << "balloon " << i << " at " << r.x << "," << r.y << " over the sign's "
                                              << s.x << "," << s.y << " " << s.width << "x" << s.height;
            }
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto& o = shown[j].second;
                EXPECT_FALSE(r.intersects(o)) << "balloons " << i << " and " << j << ": " << r.x << "," << r.y << " "
                                              << r.width << "x" << r.height << " over " << o.x << "," << o.y;
            }
        }
        // From the tail forward, so that each click picks a guest other than the last one picked.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            const auto& r = it->second;
            const int32_t x = r.x + r.width / 2;
            const int32_t y = r.y + r.height / 2;
            pointer(MouseEvent::MOUSE_MOVED, x, y);
            pointer(MouseEvent::MOUSE_PRESSED, x, y);
            pointer(MouseEvent::MOUSE_RELEASED, x, y);
            EXPECT_EQ(scene->getFocusClient(), it->first) << "the click at " << x << "," << y;
            frames(400);
        }
    }
}

// Queues of six to eight places, on floors where the queue stands by the club sign and the bar.
INSTANTIATE_TEST_SUITE_P(LongQueues, QueueBalloons, ::testing::Values(20, 25, 47, 55));

}  // namespace
}  // namespace game::vn::screen
