// A NURBS curve as a DXF SPLINE gives it (control points, weights, knots, any degree) or
// as CAD programs build it through fit points alone, and its points.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "drawing/curve_approximation.h"
#include "drawing/plane_transform.h"
#include "platform/geometry.h"

namespace vantok {

struct SplineCurve {
  int degree = 3;
  std::vector<PointD> controlPoints;
  std::vector<double> weights;  // one per control point, all positive
  std::vector<double> knots;    // controlPoints.size() + degree + 1, never decreasing

  double Start() const { return knots[static_cast<std::size_t>(degree)]; }
  double End() const { return knots[controlPoints.size()]; }
  PointD At(double t) const;
  // The distinct knots from Start() to End(): the curve is smooth between two of them.
  std::vector<double> Breaks() const;
  // Affine maps move the control points and keep the curve.
  SplineCurve Transformed(const PlaneTransform& t) const;
};

// The curve the file describes. Weights that are missing or not positive count as 1, and a
// knot vector that does not fit the control points is replaced by a clamped uniform one;
// nothing when there are too few control points for the degree.
std::optional<SplineCurve> SplineFromControlPoints(int degree, std::vector<PointD> controlPoints,
                                                   std::vector<double> weights,
                                                   std::vector<double> knots);

// The cubic through the fit points with chord-length parameters and the given end
// tangents (directions only; estimated from the first and last three points when absent);
// nothing with fewer than two distinct points.
std::optional<SplineCurve> SplineThroughFitPoints(std::vector<PointD> fitPoints,
                                                  std::optional<PointD> startTangent,
                                                  std::optional<PointD> endTangent);

// Adds lines and arcs within `tolerance` of the curve; returns how many.
std::size_t AddSpline(const SplineCurve& spline, double tolerance, ElementSink& sink);

}  // namespace vantok
