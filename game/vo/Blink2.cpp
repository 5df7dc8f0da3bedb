#include "game/vo/Blink2.h"

#include "engine/ivo/IVObject.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace game::vn::vo {

Blink2::Blink2(const Target& target, int32_t count) : Effect(target), count(count) {}

void Blink2::animate(float rate) {
    if (!src) {
        return;
    }
    const int32_t phase = kq::util::Numbers::toInt(rate * static_cast<float>(count));
    const bool shown = phase % 2 == 0;
    src->setVisible(shown);
    // Hidden only by the blink: the object keeps taking the pointer (a bill the player sees
    // blinking takes the click in either half).
    if (auto* interactive = dynamic_cast<kq::ivo::IVObject*>(src.get()); interactive != nullptr && !shown) {
        interactive->setHiddenByBlink(true);
    }
}

}  // namespace game::vn::vo
