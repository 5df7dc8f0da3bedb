// The flash of a clicked balloon on packaged levels played headless: balloons are clicked by
// the pointer through the screen, every frame is drawn into the recording render, and the
// gold-ringed flash ("balloon-click") is drawn over the clicked balloon's bubble, only for the
// moment after the click; once it has gone the balloon measures what it did before. A flash
// drawn off its bubble shows to the player as an empty ringed balloon over a guest, and a
// balloon that kept the flash's rectangle crowded the queue's rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/event/Events.h"
#include "engine/event/MouseEvent.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOList.h"
#include "game/vo/Scene.h"
#include "game/vo/Client.h"
#include "game/vo/Service.h"
#include "tests/game/support/PackagedFloor.h"
#include "headless/FakeImage.h"
#include "headless/RecordingRender.h"

namespace game::vn::screen {
namespace {

// Notes where each flash lands on the screen.
class FlashRender : public kq::test::RecordingRender {
public:
    using RecordingRender::drawImage;
    void drawImage(const kq::core::Image& image, int x, int y, const kq::geom::Rectangle& part) override {
        note(image, x, y);
        RecordingRender::drawImage(image, x, y, part);
    }
    void drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override {
        note(image, dx1, dy1);
        RecordingRender::drawImage(image, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    void drawImage(const kq::core::Image& image, int x, int y) override {
        note(image, x, y);
        RecordingRender::drawImage(image, x, y);
    }
    std::set<std::pair<int, int>> flashes;

private:
    void note(const kq::core::Image& image, int x, int y) {
        const auto* fake = dynamic_cast<const kq::test::FakeImage*>(&image);
        if (!fake || fake->name().find("balloon-click") == std::string::npos) return;
        const auto& t = getTransform();
        flashes.emplace(static_cast<int>(t.getTranslateX()) + x, static_cast<int>(t.getTranslateY()) + y);
    }
};

class BalloonFlash : public test::PackagedFloor {
protected:
    // The places of the flashes drawn in one frame of the whole screen.
    std::set<std::pair<int, int>> flashesDrawn() {
        FlashRender render;
        env.manager->show(render);
        return render.flashes;
    }
    // The flash's frame (a sheet of four).
    static constexpr int FLASH_W = 92;
    static constexpr int FLASH_H = 90;
    // Whether (cx, cy) is the middle of a balloon's bubble on show.
    static bool overABubble(int cx, int cy) {
        for (const auto& c : vo::Client::GetClients()) {
            const auto& b = c->getBaloon();
            auto* list = dynamic_cast<kq::vo::VOList*>(b.get());
            if (!list || !b->visible()) continue;
            const auto bubble = list->getByID(kq::util::Utf16::hash("bubble"));
            if (!bubble) continue;
            const auto r = bubble->getAbsRect(nullptr);
            if (std::abs(r.x + r.width / 2 - cx) <= 1 && std::abs(r.y + r.height / 2 - cy) <= 1) return true;
        }
        return false;
    }
    // A press and release at (x, y), as the pointer sends them through the screen.
    void press(int32_t x, int32_t y) {
        const auto top = env.manager->top();
        for (const int32_t id : {kq::event::MouseEvent::MOUSE_MOVED, kq::event::MouseEvent::MOUSE_PRESSED,
                                 kq::event::MouseEvent::MOUSE_RELEASED}) {
            top->dispatch(std::make_shared<kq::event::MouseEvent>(top, id, 0, 0, x, y, 1));
            while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
        }
    }
    // A guest standing with a wish balloon a player would click: to pay, or for a service with
    // room.
    static vo::ClientPtr standingGuest(vo::Scene& scene) {
        for (const auto& c : vo::Client::GetClients()) {
            const auto& b = c->getBaloon();
            if (!b || !b->visible() || c->isMoving() || c->deleted() || c->getBaloonID() != "baloon") continue;
            if (c->getWill() == "pay") return c;
            const auto target = std::dynamic_pointer_cast<vo::Service>(scene.getByName(c->getWill()));
            if (target && target->getFreePoint() && c->getService() != target) return c;
        }
        return nullptr;
    }
};

TEST_P(BalloonFlash, AClickedBalloonFlashesForAMomentOnly) {
    const int level = GetParam();
    SCOPED_TRACE("level " + std::to_string(level));
    const auto play = openLevel(level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    // The click flash runs 100 ms; a frame of slack.
    constexpr int64_t FLASH_MS = 140;
    constexpr int64_t FRAME_MS = 20;
    constexpr int64_t PACE_MS = 300;
    std::deque<int64_t> clickedAt;
    std::weak_ptr<vo::Client> sent;
    // The last balloon clicked, its rectangle before the click and when it was clicked.
    std::weak_ptr<kq::vo::VObject> watched;
    kq::geom::Rectangle watchedRect;
    int64_t watchedAt = 0;
    int grown = 0;
    int balloonClicks = 0;
    int flashFrames = 0;
    int stale = 0;
    int astray = 0;
    for (int64_t now = 0; now < 120000 && !scene->isLevelEnded(); now += FRAME_MS) {
        if (stats::StatsManager::get("stats", "hint_opened")) stats::StatsManager::set("stats", "hint_opened", 1.0f);
        if (const auto top = env.manager->top(); top && top != play) {
            top->dispatch(std::make_shared<kq::event::MouseEvent>(top, kq::event::MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
        } else if (now % PACE_MS == 0) {
            if (const auto c = sent.lock()) {
                // The second click of an assignment: the service the guest wishes for.
                sent.reset();
                const auto target = std::dynamic_pointer_cast<vo::Service>(scene->getByName(c->getWill()));
                if (target && target->getFreePoint()) target->activate();
            } else if (const auto c = standingGuest(*scene)) {
                const auto r = c->getBaloon()->getAbsRect(nullptr);
                watched = c->getBaloon();
                watchedRect = r;
                watchedAt = now;
                press(r.x + r.width / 2, r.y + r.height / 2);
                clickedAt.push_back(now);
                ++balloonClicks;
                if (c->getWill() != "pay") sent = c;
            }
        }
        env.manager->update(FRAME_MS);
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
        while (!clickedAt.empty() && now - clickedAt.front() > FLASH_MS) clickedAt.pop_front();
        if (const auto b = watched.lock(); b && now - watchedAt > FLASH_MS) {
            watched.reset();
            const auto r = b->getAbsRect(nullptr);
            // Where the queue moved it meanwhile, the size stays.
            if (b->visible() && (r.width != watchedRect.width || r.height != watchedRect.height) && ++grown <= 3) {
                ADD_FAILURE() << "at " << now << " ms a balloon once " << watchedRect.width << "x" << watchedRect.height
                              << " measures " << r.width << "x" << r.height << " after its flash";
            }
        }
        const auto places = flashesDrawn();
        const int drawn = static_cast<int>(places.size());
        if (drawn > 0) ++flashFrames;
        for (const auto& [x, y] : places) {
            if (!overABubble(x + FLASH_W / 2, y + FLASH_H / 2) && ++astray <= 3) {
                ADD_FAILURE() << "at " << now << " ms a flash drawn at " << x << "," << y << " is over no balloon";
            }
        }
        if (drawn > static_cast<int>(clickedAt.size()) && ++stale <= 3) {
            ADD_FAILURE() << "at " << now << " ms " << drawn << " flashes drawn, " << clickedAt.size()
                          << " balloon clicks in the last " << FLASH_MS << " ms";
        }
    }
    EXPECT_EQ(stale, 0) << "frames with a flash left behind";
    EXPECT_EQ(astray, 0) << "flashes beside their balloon";
    EXPECT_EQ(grown, 0) << "balloons measured with their flash after it went";
    EXPECT_GT(balloonClicks, 10) << "the night was played";
    EXPECT_GT(flashFrames, 0) << "a click flashes";
}

// A floor with darts and a stage, a bar and rentals, and the ship.
INSTANTIATE_TEST_SUITE_P(BusyFloors, BalloonFlash, ::testing::Values(20, 47, 55));

}  // namespace
}  // namespace game::vn::screen
