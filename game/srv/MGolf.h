#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/vo/ZPoint.h"
#include "game/vo/Service.h"

namespace kq::core {
class TimerAnimator;
}

namespace game::vn::srv {

// Mini golf: one to three balls (by the service's level, 1 to 7) roll along fixed courses
// while their places are taken and rest otherwise. Each instance has its own course tables,
// since the level's anchors ("ball-anchor-" + k) move them.
class MGolf : public vo::Service {
public:
    using Course = std::vector<kq::vo::ZPoint>;

    MGolf();
    ~MGolf() override = default;

    using vo::Service::init;
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    // The balls of the level, made from "ball", resting.
    void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
    void releaseServiceCallback(const std::shared_ptr<vo::Client>& client) override;
    void startServing(const std::shared_ptr<vo::Client>& client) override;

    // The number of balls of a level (0 outside 1..7).
    static int32_t ballsOf(int32_t level);
    // Where ball k (1..3) rolls: the definition that moves its course.
    static std::string anchorRef(int32_t ball);
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;
    // Ball k's animation (1..3), or null.
    std::shared_ptr<kq::core::TimerAnimator> getBall(int32_t k) const;
    // Ball k's course (1..3); empty when the ball is not used.
    const Course& getCourse(int32_t k) const;
    // Whether ball k rolls.
    bool isRolling(int32_t k) const;
    // The built-in course tables of this instance.
    Course p_1_1, p_1_2, p_2_1, p_2_2, p_2_3, p_3_1, p_3_2, p_3_3;

protected:
    // Point index i holds a client (false outside the points).
    bool taken(int32_t i);
    int32_t pointIndex(const vo::Client* client);
    static bool running(const std::shared_ptr<kq::core::TimerAnimator>& a);

    std::shared_ptr<kq::core::TimerAnimator> anim1, anim2, anim3;
    Course points1, points2, points3;
};

}  // namespace game::vn::srv
