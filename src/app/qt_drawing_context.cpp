// Lines, arcs and the inverted rubber-band rectangle on the view's screen image.
#include "app/qt_drawing_context.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vantok {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Device coordinates within this range go to QPainter as they are; beyond it (a view
// zoomed far into a large drawing) they are clipped first, so the rasteriser never sees
// values its fixed-point arithmetic cannot hold.
constexpr double kSafeCoordinate = 1 << 20;
// How far outside the image a clipped line may still run, so its visible pixels stay put.
constexpr double kClipMargin = 16.0;
// Large arcs are drawn as chords of this many degrees.
constexpr double kLargeArcStepDegrees = 0.1;

bool IsSafe(double v) { return std::fabs(v) <= kSafeCoordinate; }

// Liang-Barsky: the part of the segment inside the box, or false when none is.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& box) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - box.left(), box.right() - x1, y1 - box.top(), box.bottom() - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = x1 + t0 * dx;
  y1 = y1 + t0 * dy;
  return true;
}

QPen OnePixelPen(Rgb colour) {
  QPen pen(QColor(colour.r, colour.g, colour.b));
  pen.setWidth(0);  // cosmetic: one pixel at every scale
  pen.setStyle(Qt::SolidLine);
  // Both end pixels are drawn, whichever way a line runs, so contours close.
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

double ScreenAngle(double centreX, double centreY, PointI p) {
  // Screen Y grows downward; the angle is counted counter-clockwise as the operator sees it.
  return std::atan2(centreY - p.y, p.x - centreX) * 180.0 / kPi;
}

}  // namespace

QtDrawingContext::QtDrawingContext(QImage& screen, std::function<void()> changed)
    : DrawingContext({screen.width(), screen.height()}),
      screen_(screen),
      changed_(std::move(changed)) {}

QtDrawingContext::~QtDrawingContext() {
  if (drawn_ && changed_) changed_();
}

QtDrawingContext::Sweep QtDrawingContext::ArcSweep(double centreX, double centreY, PointI start,
                                                   PointI end) {
  const double startAngle = ScreenAngle(centreX, centreY, start);
  // Rays through the same direction (the same point, or points on one ray) give the
  // whole circle; the test is exact on the whole-pixel vectors.
  const double sx = start.x - centreX, sy = centreY - start.y;
  const double ex = end.x - centreX, ey = centreY - end.y;
  if (sx * ey - sy * ex == 0.0 && sx * ex + sy * ey >= 0.0) return {startAngle, 360.0};
  double span = ScreenAngle(centreX, centreY, end) - startAngle;
  while (span <= 0.0) span += 360.0;
  while (span > 360.0) span -= 360.0;
  return {startAngle, span};
}

// Each call opens and closes its own painter, so that any number of contexts may exist at
// once without two painters on the image.
void QtDrawingContext::DrawLine(const LineCall& call) {
  // A line that starts and ends on the same pixel draws nothing (a mark of no size vanishes).
  if (call.deviceFrom == call.deviceTo) return;
  QPainter painter(&screen_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(OnePixelPen(call.colour));
  DrawSegment(painter, call.deviceFrom.x, call.deviceFrom.y, call.deviceTo.x, call.deviceTo.y);
  drawn_ = true;
}

void QtDrawingContext::DrawSegment(QPainter& painter, double x1, double y1, double x2,
                                   double y2) const {
  if (IsSafe(x1) && IsSafe(y1) && IsSafe(x2) && IsSafe(y2)) {
    painter.drawLine(QPoint(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))),
                     QPoint(static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2))));
    return;
  }
  const QRectF box(-kClipMargin, -kClipMargin, screen_.width() + 2 * kClipMargin,
                   screen_.height() + 2 * kClipMargin);
  if (!ClipSegment(x1, y1, x2, y2, box)) return;
  painter.drawLine(QPointF(std::round(x1), std::round(y1)),
                   QPointF(std::round(x2), std::round(y2)));
}

void QtDrawingContext::DrawArc(const ArcCall& call) {
  const int left = std::min(call.deviceTopLeft.x, call.deviceBottomRight.x);
  const int right = std::max(call.deviceTopLeft.x, call.deviceBottomRight.x);
  const int top = std::min(call.deviceTopLeft.y, call.deviceBottomRight.y);
  const int bottom = std::max(call.deviceTopLeft.y, call.deviceBottomRight.y);
  const Sweep sweep = ArcSweep(left / 2.0 + right / 2.0, top / 2.0 + bottom / 2.0, call.deviceStart,
                               call.deviceEnd);
  QPainter painter(&screen_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(OnePixelPen(call.colour));
  if (!IsSafe(left) || !IsSafe(right) || !IsSafe(top) || !IsSafe(bottom)) {
    DrawLargeArc(painter, left, top, right, bottom, sweep);
    drawn_ = true;
    return;
  }
  // QPainter counts angles in sixteenths of a degree, counter-clockwise on the screen.
  const int start16 = static_cast<int>(std::lround(sweep.startDegrees * 16.0));
  const int span16 = std::max(1, static_cast<int>(std::lround(sweep.spanDegrees * 16.0)));
  painter.drawArc(QRect(left, top, right - left, bottom - top), start16, span16);
  drawn_ = true;
}

void QtDrawingContext::DrawLargeArc(QPainter& painter, double left, double top, double right,
                                    double bottom, const Sweep& sweep) const {
  const double cx = left / 2.0 + right / 2.0, cy = top / 2.0 + bottom / 2.0;
  const double rx = right / 2.0 - left / 2.0, ry = bottom / 2.0 - top / 2.0;
  const int steps =
      std::max(1, static_cast<int>(std::ceil(sweep.spanDegrees / kLargeArcStepDegrees)));
  auto pointAt = [&](int i) {
    const double a = (sweep.startDegrees + sweep.spanDegrees * i / steps) * kPi / 180.0;
    return QPointF(cx + rx * std::cos(a), cy - ry * std::sin(a));
  };
  QPointF from = pointAt(0);
  for (int i = 1; i <= steps; ++i) {
    const QPointF to = pointAt(i);
    DrawSegment(painter, from.x(), from.y(), to.x(), to.y());
    from = to;
  }
}

void QtDrawingContext::DrawInvertRectangle(const RectangleCall& call) {
  // The outline from corner to corner, both included, each pixel inverted exactly once:
  // the top and bottom rows whole, the side columns between them.
  // Corners beyond the image are brought to just outside it: the visible outline is the
  // same, and the arithmetic below cannot overflow.
  auto clampX = [&](std::int32_t x) { return std::clamp(x, -1, screen_.width()); };
  auto clampY = [&](std::int32_t y) { return std::clamp(y, -1, screen_.height()); };
  const int left = clampX(std::min(call.deviceCorner1.x, call.deviceCorner2.x));
  const int right = clampX(std::max(call.deviceCorner1.x, call.deviceCorner2.x));
  const int top = clampY(std::min(call.deviceCorner1.y, call.deviceCorner2.y));
  const int bottom = clampY(std::max(call.deviceCorner1.y, call.deviceCorner2.y));
  QPainter painter(&screen_);
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  const int width = right - left + 1;
  painter.fillRect(QRect(left, top, width, 1), Qt::black);
  if (bottom > top) painter.fillRect(QRect(left, bottom, width, 1), Qt::black);
  if (bottom - top > 1) {
    const int sideHeight = bottom - top - 1;
    painter.fillRect(QRect(left, top + 1, 1, sideHeight), Qt::black);
    if (right > left) painter.fillRect(QRect(right, top + 1, 1, sideHeight), Qt::black);
  }
  drawn_ = true;
}

}  // namespace vantok
