#include "game/vo/Blink2.h"

#include "engine/util/Numbers.h"
#include "engine/vo/VObject.h"

namespace game::vn::vo {

Blink2::Blink2(const Target& target, int32_t count) : Effect(target), count(count) {}

void Blink2::animate(float rate) {
    if (!src) {
        return;
    }
    const int32_t phase = kq::util::Numbers::toInt(rate * static_cast<float>(count));
    src->setVisible(phase % 2 == 0);
}

}  // namespace game::vn::vo
