#pragma once

#include <memory>

#include "engine/core/Animated.h"
#include "engine/vo/VOList.h"

namespace kq::vo {

// A list whose animated children move together: one rate, or the finish, reaches each of
// them in list order.
class VOAnimationList : public VOList, public core::Animated {
public:
    using VOList::VOList;
    ~VOAnimationList() override = default;

    using VOList::animate;
    void animate(float rate) override;
    void finish() override;
};

}  // namespace kq::vo
