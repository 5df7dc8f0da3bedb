// The projection from floor cells to the screen, class-wide: one level plays at a time.

#include "game/vo/Scene.h"

#include "engine/util/Numbers.h"
#include "engine/xml/Attributes.h"

namespace game::vn::vo {

using kq::util::Numbers;
using kq::vo::ZPoint;

// ---- projection ----

void Scene::initMatrix(const kq::xml::Attributes& a) {
    // The common scale is the default for each axis: grid.scale 2 with grid.scale.x 3 gives 3 and
    // 2.
    const float scale = a.get("grid.scale", 1.0f);
    const float scaleX = a.get("grid.scale.x", scale);
    const float scaleY = a.get("grid.scale.y", scale);
    const float rotate = a.get("grid.rotate", 0.0f);
    const float cell = a.get("grid.cell", 1.0f);
    const float shearX = a.get("grid.shear.x", 0.0f);
    const float shearY = a.get("grid.shear.y", 0.0f);
    const float translateX = a.get("grid.translate.x", 0.0f);
    const float translateY = a.get("grid.translate.y", 0.0f);
    // Both matrices restart from identity, so a second call replaces the projection instead of
    // adding to the last one. The order of the steps below counts, because transforms do not
    // commute.
    matrix.setToIdentity();
    matrix.scale(scaleX, scaleY);
    matrix.rotate(rotate);
    matrix.scale(cell, cell);
    matrix.shear(shearX, shearY);
    matrix.translate(translateX, translateY);
    // Depth takes the rotation and shear alone: it follows how the floor is turned, whatever its
    // scale or place on the screen.
    matrixZ.setToIdentity();
    matrixZ.rotate(rotate);
    matrixZ.shear(shearX, shearY);
}

const kq::geom::AffineTransform& Scene::getMatrix() { return matrix; }
const kq::geom::AffineTransform& Scene::getMatrixZ() { return matrixZ; }

void Scene::toScreen(float x, float y, ZPoint& out) {
    // The transforms take (row, column).
    const auto p = matrix.transform(static_cast<double>(y), static_cast<double>(x));
    out.move(Numbers::toInt(p.x), Numbers::toInt(p.y), toScreenZ(x, y));
}

void Scene::toScreen(const grid::Cell& cell, ZPoint& out) { toScreen(cell.x, cell.y, out); }
void Scene::toScreen(const kq::geom::Point2D::Float& p, ZPoint& out) { toScreen(p.x, p.y, out); }
void Scene::toScreen(const kq::geom::Point& p, ZPoint& out) {
    toScreen(static_cast<float>(p.x), static_cast<float>(p.y), out);
}

int32_t Scene::toScreenZ(float x, float y) {
    // Ten depth steps per unit keep objects less than a cell apart in order. Without rotation or
    // shear, x = 3.5 gives p.y = 3.5 and so depth 35.
    const auto p = matrixZ.transform(static_cast<double>(y), static_cast<double>(x));
    return Numbers::toInt(10.0 * p.y);
}

int32_t Scene::toScreenZ(const grid::Cell& cell) { return toScreenZ(cell.x, cell.y); }

}  // namespace game::vn::vo
