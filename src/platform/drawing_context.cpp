// Mapping arithmetic of a client drawing context, and the logical-unit drawing calls that
// turn into device-pixel calls for the implementation.
#include "platform/drawing_context.h"

#include <algorithm>
#include <cmath>

namespace vantok {
namespace {

// An extent of 0 would make the scale infinite; it counts as 1 unit.
double NonZero(std::int32_t v) { return v == 0 ? 1.0 : static_cast<double>(v); }

double Sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

void DeviceMapping::UpdateScales() {
  if (mode_ == MapMode::Text) {
    scaleX_ = scaleY_ = 1.0;
    return;
  }
  const double wx = NonZero(windowExt_.x), wy = NonZero(windowExt_.y);
  const double vx = NonZero(viewportExt_.x), vy = NonZero(viewportExt_.y);
  const double s = std::min(std::fabs(vx / wx), std::fabs(vy / wy));
  scaleX_ = s * Sign(vx) * Sign(wx);
  scaleY_ = s * Sign(vy) * Sign(wy);
}

PointI DeviceMapping::DeviceToLogical(std::int32_t px, std::int32_t py) const {
  return {RoundToInt32(windowOrg_.x + (static_cast<double>(px) - viewportOrg_.x) / ScaleX()),
          RoundToInt32(windowOrg_.y + (static_cast<double>(py) - viewportOrg_.y) / ScaleY())};
}

SizeI DeviceMapping::DeviceToLogicalSize(std::int32_t w, std::int32_t h) const {
  return {RoundToInt32(w / std::fabs(ScaleX())), RoundToInt32(h / std::fabs(ScaleY()))};
}

void DrawingContext::MoveTo(std::int32_t x, std::int32_t y) { current_ = {x, y}; }

void DrawingContext::LineTo(std::int32_t x, std::int32_t y) {
  LineCall call{pen_, current_, {x, y},
                mapping_.LogicalToDevice(current_.x, current_.y), mapping_.LogicalToDevice(x, y)};
  current_ = {x, y};
  DrawLine(call);
}

void DrawingContext::Arc(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t xs, std::int32_t ys, std::int32_t xe,
                         std::int32_t ye) {
  ArcCall call{pen_,
               {left, top},
               {right, bottom},
               {xs, ys},
               {xe, ye},
               mapping_.LogicalToDevice(left, top),
               mapping_.LogicalToDevice(right, bottom),
               mapping_.LogicalToDevice(xs, ys),
               mapping_.LogicalToDevice(xe, ye)};
  DrawArc(call);
}

void DrawingContext::InvertRectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) {
  RectangleCall call{{left, top},
                     {right, bottom},
                     mapping_.LogicalToDevice(left, top),
                     mapping_.LogicalToDevice(right, bottom)};
  DrawInvertRectangle(call);
}

}  // namespace vantok
