/*
 * Copies a rectangle into a new shared object; the base list does the rest.
 */
#include "engine/geom/RectList.h"

namespace kq::geom {

bool RectList::add(const Rectangle& r) { return add(std::make_shared<Rectangle>(r)); }

std::shared_ptr<Rectangle> RectList::getRect(int32_t i) const { return get(i); }

}  // namespace kq::geom
