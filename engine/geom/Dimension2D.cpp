/*
 * Copies another size through its getters into the virtual double setSize.
 */
#include "engine/geom/Dimension2D.h"

namespace kq::geom {

void Dimension2D::setSize(const Dimension2D& d) { setSize(d.getWidth(), d.getHeight()); }

}  // namespace kq::geom
