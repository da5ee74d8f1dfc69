// Resolves a click to the nearest drawing element, orders an element's ends by nearness,
// and decides whether two positions coincide.
#pragma once

#include <cstdint>

#include "drawing/entity_table.h"
#include "platform/geometry.h"

namespace vantok {

inline constexpr double LINE_END_TOLERANCE = 0.0003;
inline constexpr double ARC_END_TOLERANCE = 0.0005;

double DistanceToLine(double x1, double y1, double x2, double y2, double px, double py);
double DistanceToPoint(double x, double y, double px, double py);
double DistanceToCircle(double cx, double cy, double r, double px, double py);
double DistanceToArc(double cx, double cy, double r, double a1, double a2, double px, double py);
double PolarAngle(double dx, double dy);

// The index of the nearest candidate (every element with the router, points only with the
// drill); 0 when there is no candidate, -1 when the table is empty.
std::int32_t NearestEntity(const EntityTable& table, std::int16_t tool, double x, double y);

struct EndsByNearness {
  PointD nearEnd;
  PointD farEnd;
};
EndsByNearness LineEndsByNearness(const Entity& line, double px, double py);
EndsByNearness ArcEndsByNearness(const Entity& arc, double px, double py);
// The start-angle and end-angle ends of an arc.
PointD ArcStartPoint(const Entity& arc);
PointD ArcEndPoint(const Entity& arc);

// Both round to the same value with RoundToDigits at `digits`.
bool SameWhenRounded(double a, double b, std::int16_t digits, std::int16_t decimalPoint);
// |reference - candidate| / |reference| < tolerance; 0 against 0 matches.
bool RelativeMatch(double reference, double candidate, double tolerance);

}  // namespace vantok
