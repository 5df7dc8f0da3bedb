/*
 * One init override: the base slider first, then another readSlider pass.
 */
#include "engine/vo/VFramedSlider.h"

namespace kq::vo {

void VFramedSlider::init(const xml::Attributes& a, const std::shared_ptr<engine::DataRes>& res) {
    VSlider::init(a, res);
    readSlider(a, res);
}

}  // namespace kq::vo
