/*
 * Checks 2D affine transforms: the order in which steps combine, exact quarter turns, inverses,
 * and the point and array forms of transform. Results are compared exactly where the arithmetic
 * allows it and with a small tolerance after general rotations or inversions. Several calls use
 * the same object or array as source and destination, so the input has to be read before it is
 * overwritten.
 */
#include "engine/geom/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Exception.h"
#include "engine/geom/Point.h"

namespace {

using kq::geom::AffineTransform;
using kq::geom::Point2D;

void expectPoint(const Point2D& p, double x, double y) {
    // The comparison is exact, though 0.0 and -0.0 count as equal.
    EXPECT_EQ(p.getX(), x);
    EXPECT_EQ(p.getY(), y);
}

TEST(AffineTransform, StepsAppendedLaterApplyFirst) {
    AffineTransform translateThenScale;
    translateThenScale.translate(10, 0).scale(2, 2);
    // The scale comes first: (1, 1) becomes (2, 2), then moves to (12, 2). In the other order
    // below, (1, 1) moves to (11, 1) and is then scaled to (22, 2).
    expectPoint(translateThenScale.transform(1, 1), 12, 2);

    AffineTransform scaleThenTranslate;
    scaleThenTranslate.scale(2, 2).translate(10, 0);
    expectPoint(scaleThenTranslate.transform(1, 1), 22, 2);

    AffineTransform concatenated = AffineTransform::getTranslateInstance(10, 0);
    concatenated.concatenate(AffineTransform::getScaleInstance(2, 2));
    EXPECT_TRUE(concatenated.equals(translateThenScale));

    AffineTransform preConcatenated = AffineTransform::getTranslateInstance(10, 0);
    // preConcatenate puts its argument last in effect, so the point is moved and then scaled.
    preConcatenated.preConcatenate(AffineTransform::getScaleInstance(2, 2));
    EXPECT_TRUE(preConcatenated.equals(scaleThenTranslate));
}

TEST(AffineTransform, QuarterTurnsAreExact) {
    // The cosine of this double is a tiny non-zero number, so plain sine and cosine would leave
    // residues that the exact comparisons reject.
    const double half = std::numbers::pi / 2;
    expectPoint(AffineTransform::getRotateInstance(half).transform(1, 0), 0, 1);
    expectPoint(AffineTransform::getRotateInstance(-half).transform(1, 0), 0, -1);
    expectPoint(AffineTransform::getRotateInstance(std::numbers::pi).transform(1, 2), -1, -2);
    // Turning about (5, 5): the offset (5, 0) becomes (0, 5), which gives (5, 10).
    expectPoint(AffineTransform::getRotateInstance(half, 5, 5).transform(10, 5), 5, 10);

    AffineTransform t;
    t.translate(3, 0).rotate(half);
    expectPoint(t.transform(2, 0), 3, 2);
    // Without this reset the next rotation would be added to the earlier steps.
    t.setToIdentity();
    t.rotate(half, 5, 5);
    expectPoint(t.transform(5, 0), 10, 5);
}

TEST(AffineTransform, GeneralRotationAndShear) {
    const auto r = AffineTransform::getRotateInstance(0.5).transform(2, 0);
    EXPECT_NEAR(r.x, 2 * std::cos(0.5), 1e-15);
    EXPECT_NEAR(r.y, 2 * std::sin(0.5), 1e-15);
    expectPoint(AffineTransform::getShearInstance(1, 0).transform(0, 1), 1, 1);
    AffineTransform t = AffineTransform::getScaleInstance(2, 1);
    t.shear(0, 3);
    // The shear was added last and so applies first: (1, 0) becomes (1, 3), then x is doubled.
    expectPoint(t.transform(1, 0), 2, 3);
}

TEST(AffineTransform, InverseRoundTrip) {
    AffineTransform t;
    t.translate(12.5, -3).rotate(0.7).scale(2, -3).shear(0.25, -0.5);
    const AffineTransform inverse = t.createInverse();
    const double points[][2] = {{0, 0}, {1, 0}, {-7.25, 3.5}, {1000, -2000}};
    for (const auto& p : points) {
        const auto there = t.transform(p[0], p[1]);
        const auto back = inverse.transform(there);
        EXPECT_NEAR(back.x, p[0], 1e-9);
        EXPECT_NEAR(back.y, p[1], 1e-9);
        const auto viaInverse = t.inverseTransform(there);
        EXPECT_NEAR(viaInverse.x, p[0], 1e-9);
        EXPECT_NEAR(viaInverse.y, p[1], 1e-9);
    }
    AffineTransform product = inverse;
    // The product applies t first and then its inverse, so it must be the identity up to rounding.
    product.concatenate(t);
    double m[6];
    product.getMatrix(m);
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(m[i], identity[i], 1e-12) << i;
    }
    AffineTransform inverted = t;
    inverted.invert();
    EXPECT_TRUE(inverted.equals(inverse));
}

TEST(AffineTransform, NonInvertibleThrowsAndLeavesTheTransformAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An inverse needs a finite determinant other than zero. The rows give 0, 1 * 4 - 2 * 2 = 0,
    // NaN, and 1e200 * 1e200, which overflows to infinity.
    const AffineTransform singular[] = {
        AffineTransform::getScaleInstance(0, 1),
        AffineTransform(1, 2, 2, 4, 5, 5),  // columns in proportion
        AffineTransform(nan, 0, 0, 1, 0, 0),
        AffineTransform::getScaleInstance(1e200, 1e200),
    };
    for (const auto& t : singular) {
        EXPECT_THROW(t.createInverse(), kq::core::Exception) << t.toString();
        EXPECT_THROW(t.inverseTransform(Point2D::Double(1, 1)), kq::core::Exception);
    }
    AffineTransform flat = AffineTransform::getScaleInstance(0, 1);
    EXPECT_THROW(flat.invert(), kq::core::Exception);
    // A failed invert must not leave a half-changed matrix behind.
    EXPECT_TRUE(flat.equals(AffineTransform::getScaleInstance(0, 1)));
}

TEST(AffineTransform, TransformIntoAPointTruncates) {
    const AffineTransform t = AffineTransform::getScaleInstance(0.9, -0.9);
    kq::geom::Point p(3, 3);
    // An integer point drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2, where
    // rounding down would give -3.
    t.transform(p, p);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -2);
    Point2D::Float f;
    AffineTransform::getTranslateInstance(0.5, 0).transform(kq::geom::Point(1, 1), f);
    EXPECT_EQ(f.x, 1.5f);
    EXPECT_EQ(f.y, 1.0f);
}

TEST(AffineTransform, DeltaTransformIgnoresTheTranslation) {
    AffineTransform t = AffineTransform::getTranslateInstance(100, 100);
    t.scale(2, 3);
    expectPoint(t.deltaTransform(Point2D::Double(1, 1)), 2, 3);
    double v[2] = {1, -1};
    // The count is in points, not in array values: 1 stands for one x, y pair.
    t.deltaTransform(v, v, 1);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], -3);
}

TEST(AffineTransform, ArraysMayOverlap) {
    const AffineTransform t = AffineTransform::getTranslateInstance(1, 10);
    double same[4] = {0, 0, 1, 1};
    t.transform(same, same, 2);
    EXPECT_EQ(same[0], 1);
    EXPECT_EQ(same[3], 11);

    // Destination two values (one point) further on: each source point must be read before
    // it is overwritten.
    double shifted[6] = {0, 0, 1, 1, -1, -1};
    // A plain forward loop would write (1, 10) over the second source point (1, 1) and then turn
    // that into (2, 20) instead of (2, 11).
    t.transform(shifted, shifted + 2, 2);
    const double expected[6] = {0, 0, 1, 10, 2, 11};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shifted[i], expected[i]) << i;
    }

    float fs[4] = {0.5f, 0.5f, 2, 2};
    float fd[4] = {};
    t.transform(fs, fd, 2);
    EXPECT_EQ(fd[0], 1.5f);
    EXPECT_EQ(fd[3], 12.0f);

    double inv[2] = {1, 10};
    t.inverseTransform(inv, inv, 1);
    EXPECT_EQ(inv[0], 0);
    EXPECT_EQ(inv[1], 0);
}

TEST(AffineTransform, IdentityEqualityHashAndText) {
    AffineTransform t;
    EXPECT_TRUE(t.isIdentity());
    t.translate(1, 0);
    EXPECT_FALSE(t.isIdentity());
    t.translate(-1, 0);
    // Identity is judged by the current values, so a move that has been undone counts as identity
    // again.
    EXPECT_TRUE(t.isIdentity());
    EXPECT_TRUE(t.equals(AffineTransform()));
    EXPECT_FALSE(t.equals(AffineTransform::getScaleInstance(1, 2)));
    EXPECT_FALSE(t.equals(kq::geom::Point(1, 0)));

    const AffineTransform negativeZero(1, -0.0, -0.0, 1, -0.0, 0);
    EXPECT_TRUE(negativeZero.equals(AffineTransform()));
    // Equal transforms must hash alike. 0.0 and -0.0 compare equal but differ in their bits, so
    // the hash cannot be taken from the raw bits as they are.
    EXPECT_EQ(negativeZero.hashCode(), AffineTransform().hashCode());
    EXPECT_NE(AffineTransform::getScaleInstance(2, 1).hashCode(),
              AffineTransform::getScaleInstance(1, 2).hashCode());

    EXPECT_EQ(AffineTransform().toString(),
              "kq::geom::AffineTransform[[1.0, 0.0, 0.0], [0.0, 1.0, 0.0]]");
    // The constructor takes the matrix column by column, while the text prints it row by row:
    // scale x, shear x and translate x come first.
    EXPECT_EQ(AffineTransform(2, 0.5, -1, 3, 10, -2.5).toString(),
              "kq::geom::AffineTransform[[2.0, -1.0, 10.0], [0.5, 3.0, -2.5]]");
}

TEST(AffineTransform, Getters) {
    const AffineTransform t(2, 0.5, -1, 3, 10, -2.5);
    EXPECT_EQ(t.getScaleX(), 2);
    EXPECT_EQ(t.getShearY(), 0.5);
    EXPECT_EQ(t.getShearX(), -1);
    EXPECT_EQ(t.getScaleY(), 3);
    EXPECT_EQ(t.getTranslateX(), 10);
    EXPECT_EQ(t.getTranslateY(), -2.5);
    // 2 * 3 - (-1) * 0.5 = 6.5; the translation plays no part.
    EXPECT_EQ(t.getDeterminant(), 6.5);
}

}  // namespace
