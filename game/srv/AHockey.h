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

// Air hockey: one puck for the points 0 and 1, and on levels above 2 a second one for the
// points 2 and 3; a puck slides while one of its two players is served here.
class AHockey : public vo::Service {
public:
    AHockey();
    ~AHockey() override = default;

    using vo::Service::init;
    // The pucks of a level: one, and a second above level 2.
    static int32_t pucksOf(int32_t level);
    // Where puck `puck` (1 or 2) slides at `level`: the definition that moves its path.
    static std::string anchorRef(int32_t puck, int32_t level);

    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;
    void addServiceToSceneCallback(const std::shared_ptr<vo::Scene>& scene) override;
    void releaseServiceCallback(const std::shared_ptr<vo::Client>& client) override;
    void startServing(const std::shared_ptr<vo::Client>& client) override;

    std::shared_ptr<kq::core::TimerAnimator> getPuck(int32_t k) const { return k == 1 ? anim1 : k == 2 ? anim2 : nullptr; }
    bool isSliding(int32_t k) const;
    const std::vector<kq::vo::ZPoint>& getPath(int32_t k) const { return k == 1 ? points1 : points2; }

protected:
    // Makes puck k along `path` moved by the anchor definition.
    std::shared_ptr<kq::core::TimerAnimator> makePuck(std::vector<kq::vo::ZPoint>& path, const std::string& anchor);
    // Restarts `anim` when one of the two points holds a client served here.
    bool startFor(const std::shared_ptr<kq::core::TimerAnimator>& anim, const vo::ServicePointPtr& a,
                  const vo::ServicePointPtr& b);
    static bool running(const std::shared_ptr<kq::core::TimerAnimator>& a);

    std::shared_ptr<kq::core::TimerAnimator> anim1, anim2;
    vo::ServicePointPtr sp1, sp2, sp3, sp4;
    std::vector<kq::vo::ZPoint> points1, points2;
};

}  // namespace game::vn::srv
