// The busiest packaged nights played headless by a slow paced player (pictures as blank images
// of their size), each from a few seeds: at moments all through the night every wish balloon on
// show, in the queue, at a service or walking, has its own place (none covers another, a shown
// pane wishes are picked from, the bar's mixer or the rental's items, or a HUD panel), is drawn
// after every guest and piece it overlaps (nothing covers it), and at a few moments a click on
// its middle, sent through the screen as the pointer sends it, reaches that guest's balloon.
// On the busiest nights a balloon also holds still while its guest stands, so a click a moment
// after the look still reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/MouseEvent.h"
#include "engine/geom/Rectangle.h"
#include "game/screen/Play.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "tests/game/support/PackagedFloor.h"
#include "headless/QuickPlayer.h"
#include "headless/RecordingRender.h"

namespace game::vn::screen {
namespace {

using kq::event::MouseEvent;
using kq::geom::Rectangle;

// Where on the screen every picture of a frame lands, in drawing order.
class PlacesRender : public kq::test::RecordingRender {
public:
    using RecordingRender::drawImage;
    void drawImage(const kq::core::Image& image, int x, int y) override {
        put(x, y, image.getWidth(), image.getHeight());
        RecordingRender::drawImage(image, x, y);
    }
    void drawImage(const kq::core::Image& image, int x, int y, int w, int h) override {
        put(x, y, w, h);
        RecordingRender::drawImage(image, x, y, w, h);
    }
    void drawImage(const kq::core::Image& image, int x, int y, int sx, int sy, int w, int h) override {
        put(x, y, w, h);
        RecordingRender::drawImage(image, x, y, sx, sy, w, h);
    }
    void drawImage(const kq::core::Image& image, int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2,
                   int sy2) override {
        put(std::min(dx1, dx2), std::min(dy1, dy2), std::abs(dx2 - dx1), std::abs(dy2 - dy1));
        RecordingRender::drawImage(image, dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2);
    }
    void drawImage(const kq::core::Image& image, int x, int y, const Rectangle& part) override {
        put(x, y, part.width, part.height);
        RecordingRender::drawImage(image, x, y, part);
    }

    std::vector<Rectangle> placed;

private:
    void put(int x, int y, int w, int h) {
        placed.emplace_back(x + static_cast<int>(getTransform().getTranslateX()),
                            y + static_cast<int>(getTransform().getTranslateY()), w, h);
        clearLines();
    }
};

bool same(const Rectangle& a, const Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string text(const Rectangle& r) {
    std::ostringstream out;
    out << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

class FloorBalloons : public test::PackagedFloor {
protected:
    struct Shown {
        vo::ClientPtr client;
        Rectangle at;
    };
    static std::vector<Shown> shownBalloons(vo::Scene& scene) {
        std::vector<Shown> out;
        for (const auto& [client, z] : scene.floorClients()) {
            const auto& b = client->getBaloon();
            if (b && b->visible()) out.push_back({client, client->balloonRect()});
        }
        return out;
    }

    // No two shown balloons meet, none meets a shown wish pane or HUD panel, and nothing drawn
    // after a balloon lands on it.
    static void expectClearAndOnTop(vo::Scene& scene, vo::Hud& hud, const std::vector<Shown>& shown) {
        auto panes = scene.wishPanes();
        const auto panels = hud.panels();
        panes.insert(panes.end(), panels.begin(), panels.end());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (const auto& pane : panes) {
                EXPECT_FALSE(shown[i].at.intersects(pane)) << "the " << shown[i].client->getWill() << " balloon at "
                                                           << text(shown[i].at) << " covers the pane at " << text(pane);
            }
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(shown[i].at.intersects(shown[j].at))
                    << "the balloons of " << shown[i].client->getWill() << " at " << text(shown[i].at) << " and "
                    << shown[j].client->getWill() << " at " << text(shown[j].at) << " meet";
            }
        }
        PlacesRender frame;
        const auto& origin = scene.getAbsPos(nullptr);
        scene.draw(frame, origin.x, origin.y);
        // Each balloon's own pictures, drawn alone where it stands, and where they come in the frame.
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (const auto& s : shown) {
            PlacesRender alone;
            const auto& at = s.client->getBaloon()->getAbsPos(nullptr);
            s.client->getBaloon()->draw(alone, at.x, at.y);
            const auto& own = alone.placed;
            ASSERT_FALSE(own.empty());
            const auto found = std::search(frame.placed.begin(), frame.placed.end(), own.begin(), own.end(), same);
            ASSERT_NE(found, frame.placed.end()) << "the " << s.client->getWill() << " balloon at " << text(s.at)
                                                 << " is not drawn where it stands";
            const auto start = static_cast<std::size_t>(found - frame.placed.begin());
            runs.emplace_back(start, start + own.size());
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t k = runs[i].second; k < frame.placed.size(); ++k) {
                const Rectangle& r = frame.placed[k];
                const bool aBalloon = std::any_of(runs.begin(), runs.end(), [k](const auto& run) {
                    return k >= run.first && k < run.second;
                });
                if (aBalloon || r.width <= 0 || r.height <= 0) continue;
                EXPECT_FALSE(r.intersects(shown[i].at)) << "a picture at " << text(r) << " drawn over the "
                                                        << shown[i].client->getWill() << " balloon at "
                                                        << text(shown[i].at);
            }
        }
    }

    // A click on each balloon's middle picks its guest; on a "pay" balloon it sends the guest to
    // pay. The clicks come a little apart: a click's flash widens its balloon for a moment.
    void expectClicksReachTheirBalloons(vo::Scene& scene, const std::vector<Shown>& shown) {
        for (const auto& s : shown) {
            // The bar's and the rental's balloons answer with their service's own steps.
            if (s.client->getBaloonID() != "baloon" || !s.client->getBaloon()->visible()) continue;
            const bool pay = s.client->getWill() == "pay";
            const Rectangle at = s.client->balloonRect();
            const int32_t x = at.x + at.width / 2;
            const int32_t y = at.y + at.height / 2;
            pointer(MouseEvent::MOUSE_MOVED, x, y);
            pointer(MouseEvent::MOUSE_PRESSED, x, y);
            pointer(MouseEvent::MOUSE_RELEASED, x, y);
            if (pay) {
                EXPECT_FALSE(s.client->getBaloon()->visible()) << "the pay balloon at " << text(at) << " took no click";
            } else {
                EXPECT_EQ(scene.getFocusClient(), s.client)
                    << "the click at " << x << "," << y << " on the " << s.client->getWill() << " balloon";
            }
            frames(200);
        }
    }
};

// A night and the seed it is played from.
struct Night {
    int level;
    uint64_t seed;
};
// The packaged nights with the most guests on the floor at once, from seed 7 (the cases 0 to
// 6; level 10 from seed 1: with today's bills and player its seventh night is its quietest, no
// more than four wishes on show at once), then again from other seeds: each seed crowds the
// floor in its own places.
constexpr Night kNights[] = {{10, 1}, {20, 7}, {41, 7}, {45, 7}, {47, 7}, {53, 7}, {55, 7},
                             {10, 3}, {20, 3}, {41, 3}, {45, 3}, {47, 3}, {53, 3}, {55, 3}};
constexpr int kFirstSeedNights = 7;
constexpr int kAllNights = static_cast<int>(std::size(kNights));

TEST_P(FloorBalloons, EveryShownWishStandsClearOnTopAndTakesItsClick) {
    const Night night = kNights[GetParam()];
    SCOPED_TRACE("level " + std::to_string(night.level) + ", seed " + std::to_string(night.seed));
    const auto play = openLevel(night.level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    // The whole night from one seed (the floor, the clients, the arrivals): a run repeats.
    scene->seedNight(night.seed);
    // A slow player leaves the most guests waiting with their wishes.
    test::QuickPlayer player(3000);
    std::size_t most = 0;
    for (int64_t t = 0; t <= 180000; t += 100) {
        if (const auto top = env.manager->top(); top && !std::dynamic_pointer_cast<Play>(top)) {
            // A hint or an announcement over the floor is clicked away.
            top->dispatch(std::make_shared<MouseEvent>(top, MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
        } else {
            player.act(scene, play->getHud(), t);
        }
        frames(100);
        if (t % 10000 != 0 || t < 20000) continue;
        SCOPED_TRACE("at " + std::to_string(t / 1000) + " s");
        const auto shown = shownBalloons(*scene);
        most = std::max(most, shown.size());
        expectClearAndOnTop(*scene, *play->getHud(), shown);
        if (t % 60000 == 0) expectClicksReachTheirBalloons(*scene, shown);
    }
    EXPECT_GE(most, 6u) << "a busy night shows many wishes at once";
}

// A balloon seen on a busy floor is still where it was seen when the click comes: frame by frame
// no balloon of a guest standing still moves more than a few pixels, and a click 300 ms after a
// look, at the middle of a balloon then seen, reaches that balloon as long as its guest stood and
// it shows the same wish. The nights are played from seed 7 by the slow player, from 20 s to 110 s
// (the queue long and stepping up, the services full).
constexpr int kStillNights[] = {10, 20, 47, 53, 55};
class StillBalloons : public FloorBalloons {};

TEST_P(StillBalloons, ABalloonHoldsStillWhileItsGuestStands) {
    const int level = kStillNights[GetParam()];
    SCOPED_TRACE("level " + std::to_string(level));
    const auto play = openLevel(level);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    scene->seedNight(7);
    test::QuickPlayer player(3000);
    // One balloon as a frame shows it: its guest and where the guest stands.
    struct Seen {
        vo::ClientPtr client;
        kq::vo::VObjectPtr balloon;
        kq::vo::ZPoint guest;
        Rectangle at;
        kq::vo::ZPoint drawn;
    };
    const auto look = [&] {
        std::vector<Seen> out;
        for (const auto& s : shownBalloons(*scene)) {
            if (s.client->isMoving()) continue;
            const auto& b = s.client->getBaloon();
            out.push_back({s.client, b, s.client->getAbsPos(nullptr), s.at, b->getAbsPos(nullptr)});
        }
        return out;
    };
    // The same guest, standing where it stood, showing the same balloon.
    const auto still = [](const Seen& was, const std::vector<Seen>& now) -> const Seen* {
        for (const auto& s : now) {
            if (s.client == was.client && s.balloon == was.balloon && s.guest.x == was.guest.x &&
                s.guest.y == was.guest.y) {
                return &s;
            }
        }
        return nullptr;
    };
    constexpr int64_t kFrame = 20;
    constexpr int64_t kFrom = 20000;
    constexpr int64_t kTo = 110000;
    constexpr int64_t kReact = 300;
    constexpr int64_t kLookEvery = 600;
    constexpr int32_t kMostStep = 4;
    std::vector<Seen> last;
    std::vector<Seen> looked;
    int64_t lookedAt = -1;
    std::size_t clicks = 0;
    std::size_t compared = 0;
    std::size_t turn = 0;
    // Faults, each told the first few times.
    int moved = 0;
    int astray = 0;
    int missed = 0;
    const auto tell = [](int& count, const std::string& what) {
        if (++count <= 3) ADD_FAILURE() << what;
    };
    for (int64_t t = 0; t <= kTo; t += kFrame) {
        if (t % 100 == 0) {
            if (const auto top = env.manager->top(); top && !std::dynamic_pointer_cast<Play>(top)) {
                top->dispatch(std::make_shared<MouseEvent>(top, MouseEvent::MOUSE_CLICKED, 0, 0, 5, 5, 1));
            } else {
                player.act(scene, play->getHud(), t);
            }
        }
        env.manager->update(kFrame);
        while (kq::event::Events::hasItems()) kq::event::Events::dispatch(env.manager);
        if (t < kFrom) continue;
        const auto now = look();
        for (const auto& was : last) {
            const Seen* is = still(was, now);
            if (is == nullptr) continue;
            ++compared;
            // Where it is drawn from: a click's flash widens a balloon for a moment.
            const int32_t dx = is->drawn.x - was.drawn.x;
            const int32_t dy = is->drawn.y - was.drawn.y;
            if (std::abs(dx) > kMostStep || std::abs(dy) > kMostStep) {
                tell(moved, "at " + std::to_string(t) + " ms the " + was.client->getWill() +
                                " balloon of a standing guest went from " + text(was.at) + " to " + text(is->at));
            }
        }
        last = now;
        if (lookedAt >= 0 && t - lookedAt >= kReact) {
            // Every balloon seen then and still standing covers the middle it was seen at; one of
            // them, in turn, is clicked there.
            std::vector<std::pair<Seen, int32_t>> aims;
            for (const auto& was : looked) {
                if (still(was, now) == nullptr) continue;
                const int32_t x = was.at.x + was.at.width / 2;
                const int32_t y = was.at.y + was.at.height / 2;
                const Rectangle r = was.client->balloonRect();
                if (!r.contains(x, y)) {
                    tell(astray, "at " + std::to_string(t) + " ms the " + was.client->getWill() + " balloon seen at " +
                                     text(was.at) + " " + std::to_string(kReact) + " ms before stands at " + text(r));
                }
                if (was.client->getBaloonID() == "baloon") aims.emplace_back(was, x);
            }
            if (!aims.empty()) {
                const auto& [was, x] = aims[turn++ % aims.size()];
                const int32_t y = was.at.y + was.at.height / 2;
                const bool pay = was.client->getWill() == "pay";
                pointer(MouseEvent::MOUSE_MOVED, x, y);
                pointer(MouseEvent::MOUSE_PRESSED, x, y);
                pointer(MouseEvent::MOUSE_RELEASED, x, y);
                ++clicks;
                const bool took = pay ? !(was.client->getBaloon() && was.client->getBaloon()->visible())
                                      : scene->getFocusClient() == was.client;
                if (!took) {
                    tell(missed, "at " + std::to_string(t) + " ms the click at " + std::to_string(x) + "," +
                                     std::to_string(y) + " missed the " + was.client->getWill() + " balloon seen at " +
                                     text(was.at));
                }
            }
            lookedAt = -1;
        }
        if (lookedAt < 0 && (t - kFrom) % kLookEvery == 0) {
            looked = now;
            lookedAt = t;
        }
    }
    EXPECT_EQ(moved, 0) << "frames a standing guest's balloon moved in";
    EXPECT_EQ(astray, 0) << "balloons gone from where they were seen";
    EXPECT_EQ(missed, 0) << "clicks at a balloon that missed it, of " << clicks;
    RecordProperty("frames_compared", static_cast<int>(compared));
    RecordProperty("clicks", static_cast<int>(clicks));
    // The night was busy enough to show it.
    EXPECT_GE(compared, 10000u);
    EXPECT_GE(clicks, 100u);
}

INSTANTIATE_TEST_SUITE_P(BusyNights, StillBalloons, ::testing::Range(0, static_cast<int>(std::size(kStillNights))));

INSTANTIATE_TEST_SUITE_P(BusyNights, FloorBalloons, ::testing::Range(0, kFirstSeedNights));
INSTANTIATE_TEST_SUITE_P(BusyNightsReseeded, FloorBalloons, ::testing::Range(kFirstSeedNights, kAllNights));

}  // namespace
}  // namespace game::vn::screen
