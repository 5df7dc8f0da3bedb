/*
 * Builds, combines, inverts and applies 2-D matrix transforms held in six doubles. The setTo
 * methods replace the matrix, while the building methods multiply a step into the current one and
 * return this for chaining, so the order of calls decides the result. Mapping methods leave the
 * entries alone: points are computed directly, arrays run through mapPairs, and the inverse
 * variants build a fresh inverse on each call. Nothing derived is stored, so a changed entry takes
 * effect at the next use.
 */
#include "engine/geom/AffineTransform.h"

#include <bit>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/util/Numbers.h"

namespace kq::geom {

namespace {

// Sine and cosine with the quarter turns exact: sin(pi/2) is exactly 1 in doubles, but
// cos(pi/2) is 6e-17, which would leave a trace of the old axis in the matrix.
void sinCos(double theta, double& s, double& c) {
    s = std::sin(theta);
    c = std::cos(theta);
    // The test looks at the computed sine, not the angle, so an angle about 1e-9 away from a
    // quarter turn also snaps to it.
    if (s == 1.0 || s == -1.0) {
        c = 0.0;
    } else if (c == 1.0 || c == -1.0) {
        // For pi the sine comes out near 1.2e-16; with the cosine at exactly -1 it becomes 0.
        s = 0.0;
    }
}

// Bits for the hash: one pattern for every not-a-number, and 0.0 for -0.0 so that equal
// transforms hash alike.
uint64_t hashBits(double v) {
    if (std::isnan(v)) {
        return UINT64_C(0x7ff8000000000000);
    }
    return v == 0.0 ? 0u : std::bit_cast<uint64_t>(v);
}

// Maps numPts (x, y) pairs; copies the source first when the arrays overlap without being the
// same, so no pair is overwritten before it is read.
template <typename T, typename F>
void mapPairs(const T* src, T* dst, std::size_t numPts, F&& map) {
    if (numPts == 0) {
        return;
    }
    const std::size_t n = numPts * 2;
    std::vector<T> copy;
    // std::less orders pointers even when they belong to separate arrays, where the built-in <
    // promises no result.
    const std::less<const T*> before;
    // With dst = src + 2, writing the first result would destroy the second pair before it is
    // read, hence the copy. Identical arrays need none, because each pair is loaded before it is
    // stored.
    if (src != dst && before(src, dst + n) && before(dst, src + n)) {
        copy.assign(src, src + n);
        src = copy.data();
    }
    for (std::size_t i = 0; i < n; i += 2) {
        // Both coordinates are held as doubles before either is written; float input is therefore
        // rounded only once, when the result is stored.
        double x = src[i];
        double y = src[i + 1];
        map(x, y);
        dst[i] = static_cast<T>(x);
        dst[i + 1] = static_cast<T>(y);
    }
}

}  // namespace

// Arguments run column by column, so m10 comes before m01; passing them in row order would swap
// the two shear entries.
AffineTransform::AffineTransform(double m00, double m10, double m01, double m11, double m02,
                                 double m12)
    : m00_(m00), m10_(m10), m01_(m01), m11_(m11), m02_(m02), m12_(m12) {}

AffineTransform AffineTransform::getTranslateInstance(double tx, double ty) {
    AffineTransform t;
    t.setToTranslation(tx, ty);
    return t;
}

AffineTransform AffineTransform::getScaleInstance(double sx, double sy) {
    AffineTransform t;
    t.setToScale(sx, sy);
    return t;
}

AffineTransform AffineTransform::getRotateInstance(double theta) {
    AffineTransform t;
    t.setToRotation(theta);
    return t;
}

AffineTransform AffineTransform::getRotateInstance(double theta, double anchorX, double anchorY) {
    AffineTransform t;
    t.setToRotation(theta, anchorX, anchorY);
    return t;
}

AffineTransform AffineTransform::getShearInstance(double shx, double shy) {
    AffineTransform t;
    t.setToShear(shx, shy);
    return t;
}

// The translation plays no part. A scale by 2 and 3 gives 6, and mirroring one axis makes the sign
// negative.
double AffineTransform::getDeterminant() const { return m00_ * m11_ - m01_ * m10_; }

void AffineTransform::getMatrix(double out[6]) const {
    out[0] = m00_;
    out[1] = m10_;
    out[2] = m01_;
    out[3] = m11_;
    out[4] = m02_;
    out[5] = m12_;
}

bool AffineTransform::isIdentity() const {
    // The comparison is exact, with no tolerance, though -0.0 passes as 0.0. A rotation set to 2
    // pi still passes, because sinCos clears the tiny sine.
    return m00_ == 1.0 && m10_ == 0.0 && m01_ == 0.0 && m11_ == 1.0 && m02_ == 0.0 &&
           m12_ == 0.0;
}

void AffineTransform::setToIdentity() { setTransform(1.0, 0.0, 0.0, 1.0, 0.0, 0.0); }

void AffineTransform::setToTranslation(double tx, double ty) {
    setTransform(1.0, 0.0, 0.0, 1.0, tx, ty);
}

void AffineTransform::setToScale(double sx, double sy) {
    setTransform(sx, 0.0, 0.0, sy, 0.0, 0.0);
}

void AffineTransform::setToRotation(double theta) {
    double s = 0.0;
    double c = 0.0;
    sinCos(theta, s, c);
    setTransform(c, s, -s, c, 0.0, 0.0);
}

void AffineTransform::setToRotation(double theta, double anchorX, double anchorY) {
    // This must run first: it clears the old translation and sets the entries that the anchor
    // formulas read. A quarter turn about (10, 0) gives the translation (10, -10), which maps (10,
    // 0) back to itself.
    setToRotation(theta);
    // The anchor stays put: translate(a) x rotate x translate(-a).
    m02_ = anchorX * (1.0 - m00_) + anchorY * m10_;
    m12_ = anchorY * (1.0 - m11_) - anchorX * m10_;
}

void AffineTransform::setToShear(double shx, double shy) {
    // The x shear lands in m01, where it multiplies y: shx = 2, shy = 0 maps (1, 1) to (3, 1).
    setTransform(1.0, shy, shx, 1.0, 0.0, 0.0);
}

void AffineTransform::setTransform(const AffineTransform& t) {
    setTransform(t.m00_, t.m10_, t.m01_, t.m11_, t.m02_, t.m12_);
}

void AffineTransform::setTransform(double m00, double m10, double m01, double m11, double m02,
                                   double m12) {
    m00_ = m00;
    m10_ = m10;
    m01_ = m01;
    m11_ = m11;
    m02_ = m02;
    m12_ = m12;
}

AffineTransform& AffineTransform::translate(double tx, double ty) {
    // The offset is measured in the current axes, so it passes through the matrix first: after
    // scale(2, 2), translate(10, 0) adds 20 to m02.
    m02_ = tx * m00_ + ty * m01_ + m02_;
    m12_ = tx * m10_ + ty * m11_ + m12_;
    return *this;
}

AffineTransform& AffineTransform::scale(double sx, double sy) {
    // Each factor scales a whole column. The translation stays as it is, because a point is scaled
    // before the existing matrix moves it.
    m00_ *= sx;
    m10_ *= sx;
    m01_ *= sy;
    m11_ *= sy;
    return *this;
}

AffineTransform& AffineTransform::rotate(double theta) {
    double s = 0.0;
    double c = 0.0;
    sinCos(theta, s, c);
    return concatenate(AffineTransform(c, s, -s, c, 0.0, 0.0));
}

AffineTransform& AffineTransform::rotate(double theta, double anchorX, double anchorY) {
    // Read the steps backwards for a point: it is shifted so the anchor lies at the origin,
    // turned, then shifted back. Swapping the two translations would turn it about the mirrored
    // anchor.
    translate(anchorX, anchorY);
    rotate(theta);
    return translate(-anchorX, -anchorY);
}

AffineTransform& AffineTransform::shear(double shx, double shy) {
    return concatenate(AffineTransform(1.0, shy, shx, 1.0, 0.0, 0.0));
}

AffineTransform& AffineTransform::concatenate(const AffineTransform& t) {
    // Keeps the old entries of the left operand, which later products still need after the first
    // assignments have overwritten the members.
    const AffineTransform a(*this);
    m00_ = a.m00_ * t.m00_ + a.m01_ * t.m10_;
    m01_ = a.m00_ * t.m01_ + a.m01_ * t.m11_;
    m02_ = a.m00_ * t.m02_ + a.m01_ * t.m12_ + a.m02_;
    m10_ = a.m10_ * t.m00_ + a.m11_ * t.m10_;
    m11_ = a.m10_ * t.m01_ + a.m11_ * t.m11_;
    m12_ = a.m10_ * t.m02_ + a.m11_ * t.m12_ + a.m12_;
    return *this;
}

AffineTransform& AffineTransform::preConcatenate(const AffineTransform& t) {
    // concatenate multiplies only on the right, so t x this is formed by starting from a copy of
    // t. This object is written once the product is complete.
    AffineTransform result(t);
    result.concatenate(*this);
    setTransform(result);
    return *this;
}

AffineTransform AffineTransform::createInverse() const {
    const double det = getDeterminant();
    // Only an exact 0 is refused here; a tiny determinant goes on to the checks below.
    if (det == 0.0) {
        throw core::Exception("Determinant is 0");
    }
    // A not-a-number determinant compares unequal to 0 and would slip past the test above.
    if (!std::isfinite(det)) {
        throw core::Exception("Transform is not invertible");
    }
    // The 2x2 part is inverted by cofactors, and the translation is the old one sent through that
    // inverse and negated. Scale 2 with translation (10, 4) has determinant 4 and yields scale 0.5
    // with translation (-5, -2), taking (12, 8) back to (1, 2).
    const AffineTransform inverse(m11_ / det, -m10_ / det, -m01_ / det, m00_ / det,
                                  (m01_ * m12_ - m11_ * m02_) / det,
                                  (m10_ * m02_ - m00_ * m12_) / det);
    const double entries[] = {inverse.m00_, inverse.m10_, inverse.m01_,
                              inverse.m11_, inverse.m02_, inverse.m12_};
    for (const double v : entries) {
        // A finite, nonzero determinant can still overflow the division: scaling x by 1e-310 would
        // need the factor 1e310, beyond the range of a double.
        if (!std::isfinite(v)) {
            throw core::Exception("Transform is not invertible");
        }
    }
    return inverse;
}

// createInverse throws before setTransform is entered, which is what leaves the entries untouched
// on failure.
void AffineTransform::invert() { setTransform(createInverse()); }

void AffineTransform::transform(const Point2D& src, Point2D& dst) const {
    // Both inputs are read before dst moves, since dst may be src.
    const double x = src.getX();
    const double y = src.getY();
    dst.move(m00_ * x + m01_ * y + m02_, m10_ * x + m11_ * y + m12_);
}

Point2D::Double AffineTransform::transform(const Point2D& src) const {
    return transform(src.getX(), src.getY());
}

Point2D::Double AffineTransform::transform(double x, double y) const {
    return Point2D::Double(m00_ * x + m01_ * y + m02_, m10_ * x + m11_ * y + m12_);
}

void AffineTransform::transform(const double* src, double* dst, std::size_t numPts) const {
    mapPairs(src, dst, numPts, [this](double& x, double& y) {
        // The new x waits in tx because the y formula still needs the old one.
        const double tx = m00_ * x + m01_ * y + m02_;
        y = m10_ * x + m11_ * y + m12_;
        x = tx;
    });
}

void AffineTransform::transform(const float* src, float* dst, std::size_t numPts) const {
    mapPairs(src, dst, numPts, [this](double& x, double& y) {
        const double tx = m00_ * x + m01_ * y + m02_;
        y = m10_ * x + m11_ * y + m12_;
        x = tx;
    });
}

void AffineTransform::deltaTransform(const Point2D& src, Point2D& dst) const {
    const double x = src.getX();
    const double y = src.getY();
    // Leaving out m02 and m12 keeps directions independent of position: under translate(10,
    // 0).scale(2, 2) the vector (1, 1) becomes (2, 2), not (12, 2).
    dst.move(m00_ * x + m01_ * y, m10_ * x + m11_ * y);
}

Point2D::Double AffineTransform::deltaTransform(const Point2D& src) const {
    Point2D::Double result;
    deltaTransform(src, result);
    return result;
}

void AffineTransform::deltaTransform(const double* src, double* dst, std::size_t numPts) const {
    mapPairs(src, dst, numPts, [this](double& x, double& y) {
        const double tx = m00_ * x + m01_ * y;
        y = m10_ * x + m11_ * y;
        x = tx;
    });
}

void AffineTransform::inverseTransform(const Point2D& src, Point2D& dst) const {
    createInverse().transform(src, dst);
}

Point2D::Double AffineTransform::inverseTransform(const Point2D& src) const {
    return createInverse().transform(src);
}

void AffineTransform::inverseTransform(const double* src, double* dst, std::size_t numPts) const {
    // One inverse serves the whole array, while the point overloads compute one per call. If there
    // is none, the exception comes before dst is touched.
    createInverse().transform(src, dst, numPts);
}

bool AffineTransform::equals(const core::Object& other) const {
    const auto* t = dynamic_cast<const AffineTransform*>(&other);
    // A not-a-number entry makes a transform unequal even to itself.
    return t != nullptr && m00_ == t->m00_ && m01_ == t->m01_ && m02_ == t->m02_ &&
           m10_ == t->m10_ && m11_ == t->m11_ && m12_ == t->m12_;
}

int32_t AffineTransform::hashCode() const {
    uint64_t bits = hashBits(m00_);
    for (const double v : {m01_, m02_, m10_, m11_, m12_}) {
        bits = bits * 31u + hashBits(v);
    }
    // Folds the high half into the low one. Values such as 1.0 and 2.0 have only zeros in their
    // low 32 bits, so a plain cast would drop them.
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

std::string AffineTransform::toString() const {
    using util::Numbers;
    // Prints row by row, unlike the column order of getMatrix and the constructor.
    return core::typeName(typeid(*this)) + "[[" + Numbers::doubleToText(m00_) + ", " +
           Numbers::doubleToText(m01_) + ", " + Numbers::doubleToText(m02_) + "], [" +
           Numbers::doubleToText(m10_) + ", " + Numbers::doubleToText(m11_) + ", " +
           Numbers::doubleToText(m12_) + "]]";
}

}  // namespace kq::geom
