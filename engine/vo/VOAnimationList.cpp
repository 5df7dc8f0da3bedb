/*
 * Walks the children by index and passes the rate or the finish to those that are core::Animated,
 * skipping the others.
 */
#include "engine/vo/VOAnimationList.h"

namespace kq::vo {

void VOAnimationList::animate(float rate) {
    for (int32_t i = 0;;) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (auto* animated = dynamic_cast<core::Animated*>(child.get())) {
            animated->animate(rate);
        }
        // The call may have changed the list, so nextIndex works out where the walk goes on.
        i = nextIndex(child.get(), i, 1);
    }
}

void VOAnimationList::finish() {
    for (int32_t i = 0;;) {
        const VObjectPtr child = childAt(i);
        if (!child) {
            break;
        }
        if (auto* animated = dynamic_cast<core::Animated*>(child.get())) {
            animated->finish();
        }
        i = nextIndex(child.get(), i, 1);
    }
}

}  // namespace kq::vo
