// The packaged HUD as a level draws it, headless: the play screen opens a packaged level over
// data/ (pictures as blank images of their size) and the recording render notes where each
// picture lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/VObject.h"
#include "game/screen/Play.h"
#include "game/vo/Hud.h"
#include "tests/game/support/PackagedWorld.h"
#include "tests/support/RecordingRender.h"

namespace game::vn::screen {
namespace {

// Notes the drawing transform of every picture of one size drawn whole.
class TransformRender : public kq::test::RecordingRender {
public:
    TransformRender(int w, int h) : w(w), h(h) {}
    void drawImage(const kq::core::Image& image, int x, int y) override {
        note(image, x, y);
        RecordingRender::drawImage(image, x, y);
    }
    void drawImage(const kq::core::Image& image, int x, int y, const kq::geom::Rectangle& part) override {
        note(image, x, y);
        RecordingRender::drawImage(image, x, y, part);
    }
    // Where picture point (px, py) of each noted drawing lands on the screen.
    std::vector<kq::geom::Point2D::Double> landings(double px, double py) const {
        std::vector<kq::geom::Point2D::Double> out;
        for (const auto& [t, x, y] : drawn) {
            out.push_back(t.transform(px + x, py + y));
        }
        return out;
    }

private:
    void note(const kq::core::Image& image, int x, int y) {
        if (image.getWidth() == w && image.getHeight() == h) {
            drawn.push_back({getTransform(), x, y});
        }
    }
    struct Drawn {
        kq::geom::AffineTransform t;
        int x;
        int y;
    };
    int w;
    int h;
    std::vector<Drawn> drawn;
};

class HudPictures : public test::PackagedWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("en"));
        env.storage->put("play", "level", "1");
        play = std::make_shared<Play>();
        env.manager->switchTo(play, false, false);
        ASSERT_FALSE(play->isLevelBroken()) << log.text();
        hud = play->getHud();
        ASSERT_NE(hud, nullptr);
    }

    std::shared_ptr<Play> play;
    std::shared_ptr<vo::Hud> hud;
};

// The clock's hand turns about the face's centre: the pivot (the hand's placed point) lands on
// the same screen point however far the night has gone, and the hand's tip goes round it.
TEST_F(HudPictures, TheClockHandTurnsAboutTheFaceCentre) {
    const auto arrow = hud->getByName("arrow");
    const auto face = hud->getByName("clock");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(face, nullptr);
    const int w = arrow->getWidth();
    const int h = arrow->getHeight();
    // The pivot inside the hand's picture, and the face's centre on the screen.
    const double px = -arrow->getAlignDX();
    const double py = -arrow->getAlignDY();
    const auto faceRect = face->getRect(nullptr);
    const double cx = faceRect.x + faceRect.width / 2.0;
    const double cy = faceRect.y + faceRect.height / 2.0;

    const int64_t night = static_cast<int64_t>(hud->getLevelTime()) * 1000;
    ASSERT_GT(night, 4000);
    struct Case {
        int percent;
        double turn;  // of the tip about the pivot, in radians clockwise from up
    };
    const Case cases[] = {{0, 0.0}, {25, 0.5 * M_PI}, {50, M_PI}, {75, 1.5 * M_PI}};
    int64_t done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " %");
        const int64_t at = night * c.percent / 100;
        // The HUD's own frames: a hint the night opens over the play screen would hold the
        // screen's clock, not the HUD's.
        for (; done < at; done += 20) {
            hud->update(std::min<int64_t>(20, at - done));
        }
        TransformRender render(w, h);
        env.manager->show(render);
        const auto pivots = render.landings(px, py);
        // The hand's picture is drawn once (the face has the same size: two drawings).
        ASSERT_GE(pivots.size(), 1u);
        bool onCentre = false;
        for (const auto& p : pivots) {
            onCentre = onCentre || (std::abs(p.x - cx) < 1.0 && std::abs(p.y - cy) < 1.0);
        }
        EXPECT_TRUE(onCentre) << "pivot at " << pivots.back().x << "," << pivots.back().y << " centre " << cx << "," << cy;
        // The top middle of the picture (the tip at 0 %) stays on the circle about the centre
        // and has turned by the night's share.
        const auto tips = render.landings(px, 0.0);
        bool tipRight = false;
        for (const auto& t : tips) {
            const double dx = t.x - cx;
            const double dy = t.y - cy;
            const double r = std::hypot(dx, dy);
            const double turn = std::atan2(dx, -dy);
            const double want = std::remainder(c.turn, 2.0 * M_PI);
            tipRight = tipRight || (std::abs(r - py) < 1.0 && std::abs(std::remainder(turn - want, 2.0 * M_PI)) < 0.05);
        }
        EXPECT_TRUE(tipRight) << "tip at " << tips.back().x << "," << tips.back().y;
        // Every corner of the hand stays on the screen.
        for (const double qx : {0.0, static_cast<double>(w)}) {
            for (const double qy : {0.0, static_cast<double>(h)}) {
                for (const auto& q : render.landings(qx, qy)) {
                    EXPECT_GE(q.y, -1.0) << "corner " << qx << "," << qy;
                }
            }
        }
    }
}

}  // namespace
}  // namespace game::vn::screen
