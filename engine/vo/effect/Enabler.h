#pragma once

#include <memory>

#include "engine/vo/effect/Effect.h"

namespace kq::ivo {
class IVObject;
}

namespace kq::vo::effect {

// Keeps an interactive target's enabled state during the run and switches it at the last
// rate (1).
class Enabler : public Effect {
public:
    using Interactive = std::shared_ptr<ivo::IVObject>;

    // Disables at the end.
    explicit Enabler(const Interactive& target);
    // From the target's current enabled state.
    Enabler(const Interactive& target, bool to);
    Enabler(const Interactive& target, bool from, bool to);

    void animate(float rate) override;
    // A target that is not interactive is logged as an error and left alone.
    void setSource(const Target& target) override;

protected:
    bool from;
    bool to;

private:
    Interactive ivo_;
};

}  // namespace kq::vo::effect
