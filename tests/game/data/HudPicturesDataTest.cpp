// The packaged HUD as a level draws it, headless: the play screen opens a packaged level over
// data/ (pictures as blank images of their size) and the recording render notes where each
// picture lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/geom/AffineTransform.h"
#include "engine/geom/Rectangle.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VObject.h"
#include "game/screen/Play.h"
#include "game/stats/StatsManager.h"
#include "game/vo/Hud.h"
#include "tests/game/support/PackagedWorld.h"
#include "headless/FolderDataManager.h"
#include "headless/RecordingRender.h"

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

// A new target's sparkle plays beside the target panel, over none of the HUD's numbers, and is
// gone once its period has run.
TEST_F(HudPictures, TheTargetSparkleLeavesTheNumbersReadable) {
    struct Case {
        const char* what;
        int32_t score;
    };
    const Case cases[] = {{"goal", hud->getGoalScore()}, {"expert", hud->getExpertScore()}, {"master", hud->getMasterScore()}};
    int32_t shown = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<kq::vo::VObject*> before;
        for (int32_t i = 0; i < hud->size(); ++i) before.insert(hud->get(i).get());
        hud->incScore1(c.score - shown);
        shown = c.score;
        std::vector<std::shared_ptr<kq::vo::VObject>> added;
        for (int32_t i = 0; i < hud->size(); ++i) {
            if (!before.count(hud->get(i).get())) added.push_back(hud->get(i));
        }
        ASSERT_EQ(added.size(), 1u) << "one sparkle";
        const auto sparkle = added.front()->getRect(nullptr);
        EXPECT_GT(sparkle.width, 0);
        for (const char* part : {"goal.value", "goal.label", "score.value", "progress.bar", "progress.tips", "progress.label"}) {
            const auto o = hud->getByName(part);
            ASSERT_NE(o, nullptr) << part;
            EXPECT_FALSE(sparkle.intersects(o->getRect(nullptr))) << part;
        }
        for (int t = 0; t < 1200; t += 20) hud->update(20);
        for (int32_t i = 0; i < hud->size(); ++i) {
            EXPECT_NE(hud->get(i), added.front()) << "the sparkle stays after its period";
        }
    }
}

// The chain bonus amount stays inside its badge from one to five digits.
TEST_F(HudPictures, TheBonusAmountStaysInsideItsBadge) {
    const auto badge = hud->getByName("tips.plate");
    const auto amount = hud->getByName("progress.tips");
    ASSERT_TRUE(badge && amount);
    const auto box = badge->getRect(nullptr);
    for (const int32_t value : {7, 42, 350, 1200, 99999}) {
        SCOPED_TRACE(value);
        hud->setTips(value);
        step(20);
        const auto r = amount->getRect(nullptr);
        EXPECT_GT(r.width, 0);
        EXPECT_GE(r.x, box.x);
        EXPECT_GE(r.y, box.y);
        EXPECT_LE(r.x + r.width, box.x + box.width) << "number " << r.x << ".." << r.x + r.width << " badge " << box.x << ".." << box.x + box.width;
        EXPECT_LE(r.y + r.height, box.y + box.height);
    }
}

// The swap control of the ship's nights, slid in, shows whole on the screen beside the pause
// button and the clock (it stood half off the screen, over the pause button).
class HudSwapPicture : public test::PackagedWorld {};

TEST_F(HudSwapPicture, TheSwapSlidInCoversNoOtherControl) {
    ASSERT_NO_FATAL_FAILURE(install("en"));
    stats::StatsManager::set("stats", "bonus.ship-levels", 1.0f);
    env.storage->put("play", "level", "55");
    const auto play = std::make_shared<Play>();
    env.manager->switchTo(play, false, false);
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto hud = play->getHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(hud->isSwapHidden());
    hud->setSwapLevel(2);
    step(3000);
    const auto swap = hud->getByName("swap");
    ASSERT_NE(swap, nullptr);
    const auto r = swap->getRect(nullptr);
    EXPECT_GT(r.width, 40);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, 1024) << "the swap control stands off the screen's edge";
    EXPECT_LE(r.y + r.height, 768);
    for (const char* other : {"pause", "clock", "score.panel"}) {
        const auto o = hud->getByName(other);
        ASSERT_NE(o, nullptr) << other;
        EXPECT_FALSE(r.intersects(o->getRect(nullptr))) << "the swap control covers " << other;
    }
}

// The chain meter and its badge carry their labels, in both languages, at a readable size.
TEST_F(HudPictures, TheChainMeterAndItsBadgeAreLabelled) {
    const auto root = kq::test::FolderDataManager::packagedData();
    for (const auto& [id, near] : {std::pair<const char*, const char*>{"progress.label", "progress.bar"}, {"tips.label", "tips.plate"}}) {
        SCOPED_TRACE(id);
        const auto label = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(hud->getByName(id));
        ASSERT_NE(label, nullptr);
        const std::string key = label->getName().value_or("");
        for (const char* lang : {"en", "ru"}) {
            std::ifstream in(root / "locale" / lang / "levels.xml");
            std::ostringstream text;
            text << in.rdbuf();
            const std::regex entry("<string id=\"" + key + "\" value=\"([^\"]+)\" font=\"([^\"]+)\"");
            std::smatch m;
            const std::string all = text.str();
            ASSERT_TRUE(std::regex_search(all, m, entry)) << key << " in " << lang;
            std::ifstream font(root / "fonts" / (m[2].str() + ".xml"));
            std::ostringstream fontText;
            fontText << font.rdbuf();
            std::smatch size;
            const std::string f = fontText.str();
            ASSERT_TRUE(std::regex_search(f, size, std::regex("size=\"([0-9]+)\""))) << m[2];
            EXPECT_GE(std::stoi(size[1]), 13) << "font " << m[2];
        }
        // Beside or on what it names.
        const auto a = label->getRect(nullptr);
        const auto b = hud->getByName(near)->getRect(nullptr);
        EXPECT_LT(std::abs((a.y + a.height / 2) - (b.y + b.height / 2)), b.height + a.height) << "near " << near;
        if (std::string(id) == "progress.label") {
            EXPECT_GE(a.x, b.x);
            EXPECT_LE(a.x + a.width, b.x + b.width) << "inside the meter";
        }
    }
}

}  // namespace
}  // namespace game::vn::screen
