#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Updatable.h"
#include "engine/geom/Point2D.h"

namespace kq::vo {
class VObject;
}

namespace kq::vo::effect::phys {

// Pulls a visual object towards a rest point in real time, as a damped spring per axis.
// Only whole pixels of each step are applied, so the position stays on the pixel grid.
class Spring : public core::Object, public core::Updatable {
public:
    // From the object's current position towards (x, y), stiffness (kfx, kfy) and damping
    // (kvx, kvy) per axis; at rest.
    Spring(const std::shared_ptr<VObject>& src, float x, float y, float kfx, float kfy, float kvx, float kvy);

    // dt in ms.
    void update(int64_t dt) override;

    const geom::Point2D::Float& getVelocity() const { return v; }
    const geom::Point2D::Float& getPosition() const { return srcpos; }

protected:
    geom::Point2D::Float srcpos;
    geom::Point2D::Float pos;
    geom::Point2D::Float v{0.0f, 0.0f};
    geom::Point2D::Float kf;
    geom::Point2D::Float kv;
    std::shared_ptr<VObject> src;
};

}  // namespace kq::vo::effect::phys
