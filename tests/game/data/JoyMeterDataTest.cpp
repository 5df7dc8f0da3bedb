// The joy meter a packaged guest shows: every client template of a packaged level brings its
// face of ten frames, the face follows the guest's joy as the person-like paced player reads it,
// and it stays inside the guest's own picture and clear of the wish balloon at a service's
// balloon place. A template without the face left the player blind to the guests' moods; a face
// reaching out of the picture grew the guest's and its service's bounds, which moved every
// click aimed at a service's middle and so the paced nights the goals are set from.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/util/Utf16.h"
#include "engine/vo/VOAnimation.h"
#include "game/screen/Play.h"
#include "game/vo/Client.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"
#include "headless/PersonModel.h"
#include "tests/game/support/PackagedFloor.h"

namespace game::vn::screen {
namespace {

class JoyMeter : public test::PackagedFloor {
protected:
    // A guest of `name` made as the scene makes one: the packaged template, read by the level.
    static vo::ClientPtr guest(Play& play, vo::Scene& scene, const std::string& name) {
        const auto res = play.getDataRes();
        const auto templ = res ? res->getRefData(name) : nullptr;
        if (!templ) return nullptr;
        auto client = std::make_shared<vo::Client>();
        scene.add(client);
        client->init(*templ, res);
        return client;
    }
    static std::shared_ptr<kq::vo::VOAnimation> meterOf(vo::Client& c) {
        return std::dynamic_pointer_cast<kq::vo::VOAnimation>(c.getByID(kq::util::Utf16::hash("joy")));
    }
};

TEST_P(JoyMeter, EveryGuestShowsItsMoodAsTheFaceThePlayerReads) {
    const auto play = openLevel(GetParam());
    ASSERT_FALSE(play->isLevelBroken()) << log.text();
    const auto scene = play->getScene();
    ASSERT_NE(scene, nullptr);
    // A service's balloon place: every service has the same one.
    std::shared_ptr<vo::Service> served;
    for (const auto& s : scene->getServices()) {
        if (s->getName() != "line" && s->getName() != "tree") served = s;
    }
    ASSERT_NE(served, nullptr);
    for (const char* name : {"M1", "M2", "M3", "M4", "W1", "W2", "W3", "W4"}) {
        SCOPED_TRACE(name);
        const auto c = guest(*play, *scene, name);
        ASSERT_NE(c, nullptr) << log.text();
        const auto meter = meterOf(*c);
        ASSERT_NE(meter, nullptr) << "the template places no joy meter";
        EXPECT_TRUE(meter->visible());
        ASSERT_EQ(meter->getFramesCount(), test::PersonModel::kFaces);
        // From the arrival on, before any wish, the face is the guest's mood.
        EXPECT_EQ(meter->getFrame(), test::PersonModel::faceOf(c->joy()));
        struct Case {
            float joy;
            int32_t frame;
        };
        for (const Case& k : {Case{-1.0f, 0}, Case{0.0f, 4}, Case{1.0f, 9}, Case{-0.7f, 1}, Case{0.2f, 5},
                              Case{0.95f, 9}, Case{-2.0f, 0}}) {
            c->setJoy(k.joy);
            EXPECT_EQ(meter->getFrame(), k.frame) << "joy " << k.joy;
            EXPECT_EQ(meter->getFrame(), test::PersonModel::faceOf(k.joy)) << "joy " << k.joy;
        }
        // Standing in the queue and at a service: the face inside the person's picture, above
        // its feet and clear of the balloon.
        for (const char* state : {"W", "LD", "RU"}) {
            SCOPED_TRACE(state);
            c->setAnimation(state);
            const auto body = c->getAnimation();
            ASSERT_NE(body, nullptr);
            const auto face = meter->getAbsRect(nullptr);
            const auto person = body->getAbsRect(nullptr);
            EXPECT_TRUE(person.contains(face)) << "the face reaches out of the guest's picture";
            EXPECT_LT(face.y + face.height, c->getAbsPos().y - 60) << "the face sits low, not by the head";
        }
        c->setBaloonPos(served->getBalloonPos());
        c->showBaloon();
        ASSERT_NE(c->getBaloon(), nullptr);
        EXPECT_FALSE(c->balloonRect().intersects(meter->getAbsRect(nullptr))) << "the balloon covers the face";
        c->deleteVO();
    }
}

INSTANTIATE_TEST_SUITE_P(Nights, JoyMeter, ::testing::Values(1, 20, 47));

}  // namespace
}  // namespace game::vn::screen
