// The one-pixel arc: the circle sampled once per pixel column where it runs flatter than 45
// degrees and once per pixel row where it runs steeper, each sample rounded to its pixel and
// kept when its direction lies within the arc's sweep.
#include "platform/pixel_arc.h"

#include <algorithm>
#include <cmath>

namespace vantok {
namespace {

double Cross(PointD a, PointD b) { return a.x * b.y - a.y * b.x; }

// The directions from the start ray counter-clockwise to the end ray, decided by the sides of
// the two rays a direction lies on, without trigonometry.
class Sweep {
 public:
  explicit Sweep(const PixelArc& arc)
      : start_(arc.startRay),
        end_(arc.endRay),
        whole_(arc.whole),
        narrow_(Cross(start_, end_) >= 0.0),
        none_(!whole_ && Cross(start_, end_) == 0.0 &&
              start_.x * end_.x + start_.y * end_.y > 0.0) {}

  bool None() const { return none_; }
  bool Holds(double x, double y) const {
    if (whole_) return true;
    const PointD v{x, y};
    // Up to half a turn: left of the start ray and right of the end ray; more: anything but
    // the directions strictly between the end ray and the start ray.
    if (narrow_) return Cross(start_, v) >= 0.0 && Cross(v, end_) >= 0.0;
    return !(Cross(end_, v) > 0.0 && Cross(v, start_) > 0.0);
  }

 private:
  PointD start_, end_;
  bool whole_, narrow_, none_;
};

class Plotter {
 public:
  Plotter(const PixelCanvas& canvas, std::uint32_t colour) : canvas_(canvas), colour_(colour) {}
  // The pixel nearest the point, if it lies on the surface: on it, the conversion toward zero
  // is the floor.
  void Plot(double x, double y) const {
    const double px = x + 0.5, py = y + 0.5;
    if (!(px >= 0.0 && px < canvas_.width && py >= 0.0 && py < canvas_.height)) return;
    const auto row = static_cast<std::ptrdiff_t>(py), column = static_cast<std::ptrdiff_t>(px);
    canvas_.bits[row * canvas_.stride + column] = colour_;
  }

 private:
  const PixelCanvas& canvas_;
  std::uint32_t colour_;
};

// The circle's point on a ray, Y downward on the surface.
PointD PointOnRay(const PixelArc& arc, PointD ray) {
  double length = std::sqrt(ray.x * ray.x + ray.y * ray.y);
  if (!std::isfinite(length)) length = std::hypot(ray.x, ray.y);
  if (!(length > 0.0)) return {arc.centre.x + arc.radius, arc.centre.y};
  return {arc.centre.x + arc.radius * ray.x / length, arc.centre.y - arc.radius * ray.y / length};
}

// Whether nothing of the circle can reach the surface: its box misses it, or the surface lies
// wholly inside it, farther than a pixel from its rim.
bool MissesCanvas(const PixelCanvas& canvas, PointD c, double r) {
  if (c.x + r < -1.0 || c.y + r < -1.0 || c.x - r > canvas.width || c.y - r > canvas.height) {
    return true;
  }
  const double farX = std::max(std::fabs(c.x + 1.0), std::fabs(canvas.width - c.x));
  const double farY = std::max(std::fabs(c.y + 1.0), std::fabs(canvas.height - c.y));
  return r > 1.0 && farX * farX + farY * farY < (r - 1.0) * (r - 1.0);
}

}  // namespace

void DrawPixelArc(const PixelCanvas& canvas, std::uint32_t colour, const PixelArc& arc) {
  const PointD c = arc.centre;
  const double r = arc.radius;
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r) || r < 0.0) return;
  const Plotter plotter(canvas, colour);
  if (r < DOT_ARC_RADIUS_PIXELS) {
    plotter.Plot(c.x, c.y);
    return;
  }
  if (MissesCanvas(canvas, c, r)) return;

  const Sweep sweep(arc);
  if (sweep.None()) {
    const PointD at = PointOnRay(arc, arc.startRay);
    plotter.Plot(at.x, at.y);
    return;
  }
  // Each half of the circle a sample per column (or row) a pixel past its 45-degree points,
  // so that the column samples and the row samples overlap where they meet.
  const double reach = std::min(r, r * 0.70710678118654752 + 1.0);
  // Distances from the centre along one axis to the circle at an offset along the other,
  // as (r - d)(r + d), which keeps its digits near the rim of a large circle.
  auto across = [r](double d) { return std::sqrt(std::max(0.0, (r - d) * (r + d))); };
  const double firstX = std::max(std::ceil(c.x - reach), 0.0);
  const double lastX = std::min(std::floor(c.x + reach), canvas.width - 1.0);
  for (double x = firstX; x <= lastX; x += 1.0) {
    const double dx = x - c.x, dy = across(dx);
    if (sweep.Holds(dx, dy)) plotter.Plot(x, c.y - dy);
    if (sweep.Holds(dx, -dy)) plotter.Plot(x, c.y + dy);
  }
  const double firstY = std::max(std::ceil(c.y - reach), 0.0);
  const double lastY = std::min(std::floor(c.y + reach), canvas.height - 1.0);
  for (double y = firstY; y <= lastY; y += 1.0) {
    const double dy = c.y - y, dx = across(dy);
    if (sweep.Holds(dx, dy)) plotter.Plot(c.x + dx, y);
    if (sweep.Holds(-dx, dy)) plotter.Plot(c.x - dx, y);
  }
  // The ends exactly where the rays meet the circle.
  if (arc.whole) return;
  const PointD start = PointOnRay(arc, arc.startRay), end = PointOnRay(arc, arc.endRay);
  plotter.Plot(start.x, start.y);
  plotter.Plot(end.x, end.y);
}

double ArcRadiusPixels(const DeviceMapping& mapping, PointI corner1, PointI corner2) {
  // Both axes: a box truncated to whole units may be a unit wider than it is high.
  const double width =
      std::fabs(static_cast<double>(corner2.x) - corner1.x) * std::fabs(mapping.ScaleX());
  const double height =
      std::fabs(static_cast<double>(corner2.y) - corner1.y) * std::fabs(mapping.ScaleY());
  return (width + height) / 4.0;
}

PixelArc PixelArcOf(const DrawingContext::ArcCall& call, const DeviceMapping& mapping) {
  const PointI a = call.logicalTopLeft, b = call.logicalBottomRight;
  const double cx = a.x / 2.0 + b.x / 2.0, cy = a.y / 2.0 + b.y / 2.0;
  // The rays as the operator sees them: the mapping's signs turn logical Y into Y upward.
  auto ray = [&](PointI p) {
    return PointD{(p.x - cx) * mapping.ScaleX(), -(p.y - cy) * mapping.ScaleY()};
  };
  const PointD start = ray(call.logicalStart), end = ray(call.logicalEnd);
  const bool sameDirection =
      start.x * end.y - start.y * end.x == 0.0 && start.x * end.x + start.y * end.y >= 0.0;
  return {mapping.LogicalToDeviceExact(cx, cy), ArcRadiusPixels(mapping, a, b), start, end,
          call.logicalStart == call.logicalEnd || sameDirection};
}

void DrawFineArc(const PixelCanvas& canvas, const DrawingContext::ArcCall& call,
                 const DeviceMapping& mapping) {
  DrawPixelArc(canvas, PixelColour(call.colour), PixelArcOf(call, mapping));
}

PointD CosSin(double radians) {
  // The angle less the nearest quarter turn, with pi / 2 in two parts so that the remainder
  // keeps its digits, then the Taylor series on [-pi / 4, pi / 4], where their next terms lie
  // below 1e-17.
  constexpr double kQuarterHigh = 1.5707963267341256, kQuarterLow = 6.077100506506192e-11;
  constexpr double kTwoOverPi = 0.63661977236758134;
  if (!(std::fabs(radians) <= 1e6)) return {std::cos(radians), std::sin(radians)};
  const double quarters = std::nearbyint(radians * kTwoOverPi);
  const double x = (radians - quarters * kQuarterHigh) - quarters * kQuarterLow;
  const double x2 = x * x;
  // Horner's rule from the highest term down.
  double sine = -1.0 / 1307674368000, cosine = 1.0 / 20922789888000;
  for (double c :
       {1.0 / 6227020800, -1.0 / 39916800, 1.0 / 362880, -1.0 / 5040, 1.0 / 120, -1.0 / 6, 1.0}) {
    sine = sine * x2 + c;
  }
  sine *= x;
  for (double c : {-1.0 / 87178291200, 1.0 / 479001600, -1.0 / 3628800, 1.0 / 40320, -1.0 / 720,
                   1.0 / 24, -0.5, 1.0}) {
    cosine = cosine * x2 + c;
  }
  switch (static_cast<long long>(quarters) & 3) {
    case 0:
      return {cosine, sine};
    case 1:
      return {-sine, cosine};
    case 2:
      return {-cosine, -sine};
    default:
      return {sine, -cosine};
  }
}

}  // namespace vantok
