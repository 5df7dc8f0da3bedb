#pragma once

#include <memory>

#include "engine/core/Animated.h"
#include "engine/core/Object.h"
#include "engine/core/Timed.h"
#include "engine/xml/ElementRegistry.h"
#include "engine/xml/XMLObject.h"

namespace kq::vo {
class VObject;
}

namespace kq::vo::effect {

// A small timed action on one visual object. Effects keep no clock: an animator hands them
// the progress rate of every frame through animate(rate) and calls finish() once at the end.
//
// The target is shared: several effects may act on one object, and a Killer or a Burst
// that takes it out of its container must not leave the others holding a dead object. An
// effect whose target is null (as the task factory makes them) does nothing until
// setSource gives it one.
class Effect : public core::Object, public core::Animated, public core::Timed, public xml::XMLObject {
public:
    using Target = std::shared_ptr<VObject>;

    // autokill on, then setSource(target).
    explicit Effect(const Target& target);
    ~Effect() override = default;

    void animate(float rate) override = 0;
    bool autokill() const override { return autokill_; }
    void finish() override { finished_ = true; }
    bool finished() const override { return finished_; }
    // Reads only "autokill" (default: the current value).
    void init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) override;
    void setAutokill(bool autokill) override { autokill_ = autokill; }
    virtual void setSource(const Target& target);

    const Target& getSource() const { return src; }

    // Registers the effect names ("blink" ... "subanimate") in the task factory's table.
    static void InitXML();
    // The same into `table` (the task factory fills its own table through this).
    static void InitXML(xml::ElementRegistry<core::Object>& table);

protected:
    Target src;
    bool finished_ = false;
    bool autokill_ = true;
};

using EffectPtr = std::shared_ptr<Effect>;

}  // namespace kq::vo::effect
