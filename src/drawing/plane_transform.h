// An affine map of the drawing plane: how a block's or an element's own coordinates reach
// the drawing (insertion, scale, mirror, rotation, the extrusion's object coordinates).
#pragma once

#include <cmath>
#include <numbers>

#include "platform/geometry.h"

namespace vantok {

struct PlaneTransform {
  // x' = a x + b y + tx, y' = c x + d y + ty
  double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

  PointD Apply(PointD p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  // A direction or a difference of points: the linear part only.
  PointD ApplyLinear(PointD v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

  // First `inner`, then this.
  PlaneTransform After(const PlaneTransform& inner) const {
    return {a * inner.a + b * inner.c,        a * inner.b + b * inner.d,
            c * inner.a + d * inner.c,        c * inner.b + d * inner.d,
            a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
  }

  static PlaneTransform Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static PlaneTransform Scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static PlaneTransform Rotation(double degrees) {
    const double r = degrees * (std::numbers::pi / 180.0);
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs, -sn, sn, cs, 0, 0};
  }
};

}  // namespace vantok
