#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/geom/Point2D.h"

namespace kq::geom {

// A 2-D affine transform, the matrix
//     [ m00 m01 m02 ]
//     [ m10 m11 m12 ]
//     [  0   0   1  ]
// mapping (x, y) to (m00 x + m01 y + m02, m10 x + m11 y + m12).
// The building operations (translate, scale, rotate, shear, concatenate) append on the right,
// as a drawing context does: the step added last is applied to a point first. So
// identity.translate(10, 0).scale(2, 2) maps (1, 1) to (12, 2).
class AffineTransform : public core::Object {
public:
    // The identity.
    AffineTransform() = default;
    AffineTransform(double m00, double m10, double m01, double m11, double m02, double m12);

    static AffineTransform getTranslateInstance(double tx, double ty);
    static AffineTransform getScaleInstance(double sx, double sy);
    static AffineTransform getRotateInstance(double theta);
    static AffineTransform getRotateInstance(double theta, double anchorX, double anchorY);
    static AffineTransform getShearInstance(double shx, double shy);

    double getScaleX() const { return m00_; }
    double getScaleY() const { return m11_; }
    double getShearX() const { return m01_; }
    double getShearY() const { return m10_; }
    double getTranslateX() const { return m02_; }
    double getTranslateY() const { return m12_; }
    double getDeterminant() const;
    // m00, m10, m01, m11, m02, m12 into `out`.
    void getMatrix(double out[6]) const;
    bool isIdentity() const;

    void setToIdentity();
    void setToTranslation(double tx, double ty);
    void setToScale(double sx, double sy);
    void setToRotation(double theta);
    void setToRotation(double theta, double anchorX, double anchorY);
    void setToShear(double shx, double shy);
    void setTransform(const AffineTransform& t);
    void setTransform(double m00, double m10, double m01, double m11, double m02, double m12);

    // Each appends its step on the right: this = this x step.
    AffineTransform& translate(double tx, double ty);
    AffineTransform& scale(double sx, double sy);
    // Radians; positive angles turn the x axis toward the y axis. Quarter turns are exact.
    AffineTransform& rotate(double theta);
    AffineTransform& rotate(double theta, double anchorX, double anchorY);
    AffineTransform& shear(double shx, double shy);
    // this = this x t: t applies to a point first.
    AffineTransform& concatenate(const AffineTransform& t);
    // this = t x this: t applies to a point last.
    AffineTransform& preConcatenate(const AffineTransform& t);

    // The inverse; throws kq::core::Exception when the transform cannot be inverted
    // (determinant 0, or a matrix that is not finite).
    AffineTransform createInverse() const;
    // Inverts in place, with the same failure as createInverse (then this stays unchanged).
    void invert();

    // Maps src and stores the result in dst through dst.move (an integer point truncates).
    // src and dst may be the same object.
    void transform(const Point2D& src, Point2D& dst) const;
    Point2D::Double transform(const Point2D& src) const;
    Point2D::Double transform(double x, double y) const;
    // numPts pairs (x, y) from src to dst; the arrays may overlap.
    void transform(const double* src, double* dst, std::size_t numPts) const;
    void transform(const float* src, float* dst, std::size_t numPts) const;

    // As transform, without the translation (for vectors).
    void deltaTransform(const Point2D& src, Point2D& dst) const;
    Point2D::Double deltaTransform(const Point2D& src) const;
    void deltaTransform(const double* src, double* dst, std::size_t numPts) const;

    // Maps through the inverse; throws kq::core::Exception when there is none.
    void inverseTransform(const Point2D& src, Point2D& dst) const;
    Point2D::Double inverseTransform(const Point2D& src) const;
    void inverseTransform(const double* src, double* dst, std::size_t numPts) const;

    // Equal to another transform with the same six entries.
    bool equals(const core::Object& other) const override;
    int32_t hashCode() const override;
    // "kq::geom::AffineTransform[[m00, m01, m02], [m10, m11, m12]]"
    std::string toString() const override;

private:
    double m00_ = 1.0;
    double m10_ = 0.0;
    double m01_ = 0.0;
    double m11_ = 1.0;
    double m02_ = 0.0;
    double m12_ = 0.0;
};

}  // namespace kq::geom
