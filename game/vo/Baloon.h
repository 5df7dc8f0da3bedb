#pragma once

#include "engine/vo/VOList.h"

namespace game::vn::vo {

// The element kind of wish balloons and bills: a plain list, told apart by its type.
class Baloon : public kq::vo::VOList {
public:
    using VOList::VOList;
    Baloon() = default;
    ~Baloon() override = default;
};

}  // namespace game::vn::vo
