#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Timed.h"
#include "engine/core/Updatable.h"

namespace kq::vo {
class VObject;
}

namespace game::vn::vo {

// A damped spring along one axis that pulls an object's x or y towards a target
// coordinate; it slides signs and buttons in and out. It is a task: the owner adds it to a
// task list and removes it when the slide is no longer wanted. It ends by itself only when
// its object is deleted, so a spring left on a list does not keep moving a dead sign.
// All arithmetic is single precision; the new coordinate is truncated.
class Spring2 : public kq::core::Object, public kq::core::Updatable, public kq::core::Timed {
public:
    static constexpr int32_t AxesX = 0;
    static constexpr int32_t AxesY = 1;
    // The one slide the club's signs and buttons share (the menu's buttons, the play screen's
    // sign, the HUD's sign and swap control): stiff enough to arrive in about half a second,
    // with little bounce. MASS (inverse mass 0.1) serves the faster slides too.
    static constexpr float CFM = 0.009f;
    static constexpr float R = 0.8f;
    static constexpr float MASS = 10.0f;

    // `mass` is the object's mass (the spring keeps its inverse); `axes` AxesX or AxesY.
    Spring2(std::shared_ptr<kq::vo::VObject> src, int32_t dst, float cfm, float r, float mass, int32_t axes);
    ~Spring2() override = default;

    // One step of dt ms moves the object (nothing without an object or with dt <= 0).
    void update(int64_t dt) override;
    // The same step from coordinate x with dt in seconds; answers the new coordinate and
    // keeps the new velocity.
    virtual float integrate(float x, float dt);

    bool autokill() const override { return autokill_; }
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    // No object, or the object was deleted.
    bool finished() const override;

    const std::shared_ptr<kq::vo::VObject>& getSource() const { return src; }
    int32_t getAxes() const { return axes; }
    float getVelocity() const { return vel; }
    float getTarget() const { return dst; }

private:
    std::shared_ptr<kq::vo::VObject> src;
    int32_t axes;
    float vel = 0.0f;
    float cfm;
    float r;
    float dst;
    float im;
    bool autokill_ = true;
};

using Spring2Ptr = std::shared_ptr<Spring2>;

}  // namespace game::vn::vo
