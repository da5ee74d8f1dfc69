// Lines, arcs and the inverted rubber-band rectangle on the view's screen image.
#include "app/qt_drawing_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/pixel_arc.h"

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

// One axis of the clip below: the ends brought into [low, high] along axis a, each moved along
// the line, the first end before the second. False for a line wholly beyond one side.
bool ClipAxis(double& a1, double& b1, double& a2, double& b2, double low, double high) {
  if (a1 < low) {
    if (a2 <= low) return false;
    b1 += (b2 - b1) / (a2 - a1) * (low - a1);
    a1 = low;
  } else if (a1 > high) {
    if (a2 >= high) return false;
    b1 += (b2 - b1) / (a2 - a1) * (high - a1);
    a1 = high;
  }
  if (a2 < low) {
    b2 += (b2 - b1) / (a2 - a1) * (low - a2);
    a2 = low;
  } else if (a2 > high) {
    b2 += (b2 - b1) / (a2 - a1) * (high - a2);
    a2 = high;
  }
  return true;
}

// QPainter first brings a line's ends into the rectangle that reaches a pixel beyond the
// image on the left and at the top and two at the right and at the bottom, moving each end
// along the line, X first, then Y; that rounding decides which pixels a clipped line covers.
// False for a line that misses the rectangle.
bool ClipToBand(double& x1, double& y1, double& x2, double& y2, int width, int height) {
  return ClipAxis(x1, y1, x2, y2, -1, width + 1) && ClipAxis(y1, x1, y2, x2, -1, height + 1);
}

QRgb ImageColour(Rgb colour) { return qRgb(colour.r, colour.g, colour.b); }

// Whether a box of whole pixels, widened by what a stroke may reach beyond it, misses the
// image: nothing drawn within it can show.
bool OffImage(const PixelCanvas& image, double left, double top, double right, double bottom) {
  return right < -STROKE_REACH_PIXELS || bottom < -STROKE_REACH_PIXELS ||
         left > image.width - 1 + STROKE_REACH_PIXELS ||
         top > image.height - 1 + STROKE_REACH_PIXELS;
}

double ScreenAngle(double centreX, double centreY, PointI p) {
  // Screen Y grows downward; the angle is counted counter-clockwise as the operator sees it.
  return std::atan2(centreY - p.y, p.x - centreX) * 180.0 / kPi;
}

}  // namespace

bool ArcPixels::Keeps(const QImage& image, int left, int top, int right, int bottom) {
  return right - left <= kLargestSide && bottom - top <= kLargestSide &&
         left - STROKE_REACH_PIXELS >= 0 && top - STROKE_REACH_PIXELS >= 0 &&
         right + STROKE_REACH_PIXELS < image.width() &&
         bottom + STROKE_REACH_PIXELS < image.height();
}

std::size_t ArcPixels::Hash::operator()(const Arc& a) const {
  std::size_t h = 0;
  for (int v : {a.left, a.top, a.width, a.height, a.start16, a.span16}) {
    h = (h ^ static_cast<std::uint32_t>(v)) * 0x9E3779B97F4A7C15ULL;
  }
  return h ^ (h >> 29);
}

std::optional<ArcPixels::Pixels> ArcPixels::Find(const Arc& arc) const {
  const auto found = arcs_.find(arc);
  if (found == arcs_.end()) return std::nullopt;
  return Pixels{store_.data() + found->second.first, found->second.count};
}

ArcPixels::Pixels ArcPixels::Keep(const Arc& arc, std::size_t first) {
  arcs_.insert_or_assign(arc, Span{first, store_.size() - first});
  return {store_.data() + first, store_.size() - first};
}

void ArcPixels::MakeRoom() {
  constexpr std::size_t kLargestArcPixels =
      (kLargestSide + 2 * STROKE_REACH_PIXELS + 1) * (kLargestSide + 2 * STROKE_REACH_PIXELS + 1);
  if (arcs_.size() < kMostArcs && store_.size() + kLargestArcPixels <= kMostPixels) return;
  arcs_.clear();
  store_.clear();
}

QtDrawingContext::QtDrawingContext(QImage& screen, std::function<void()> changed, ArcPixels* arcs)
    : DrawingContext({screen.width(), screen.height()}),
      screen_(screen),
      canvas_(CanvasOf(screen)),
      changed_(std::move(changed)),
      arcs_(arcs) {}

QtDrawingContext::~QtDrawingContext() {
  painter_.reset();
  if (drawn_ && changed_) changed_();
}

void QtDrawingContext::PlotLine(QImage& image, QRgb colour, int x1, int y1, int x2, int y2) {
  PlotLine(CanvasOf(image), colour, x1, y1, x2, y2);
}

PixelCanvas QtDrawingContext::CanvasOf(QImage& image) {
  return {reinterpret_cast<std::uint32_t*>(image.bits()),
          image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)), image.width(),
          image.height()};
}

void QtDrawingContext::PlotLine(const PixelCanvas& canvas, QRgb colour, int x1, int y1, int x2,
                                int y2) {
  const int width = canvas.width, height = canvas.height;
  std::uint32_t* const bits = canvas.bits;
  const std::ptrdiff_t stride = canvas.stride;
  auto plot = [&](int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) bits[y * stride + x] = colour;
  };
  if (x1 == x2 && y1 == y2) {
    plot(x1, y1);
    return;
  }
  double ex1 = x1, ey1 = y1, ex2 = x2, ey2 = y2;
  if (!ClipToBand(ex1, ey1, ex2, ey2, width, height)) return;
  // The ends in 1/64 pixel, truncated toward zero.
  const auto fixed = [](double v) { return static_cast<int>(v * 64.0); };
  const int fx1 = fixed(ex1), fy1 = fixed(ey1), fx2 = fixed(ex2), fy2 = fixed(ey2);
  // The axis along which the line is longer is stepped a pixel at a time (the other one
  // when both are as long); the line runs toward the larger coordinate.
  const bool alongY = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
  int a1 = alongY ? fy1 : fx1, a2 = alongY ? fy2 : fx2;
  const int b1 = alongY ? fx1 : fy1, b2 = alongY ? fx2 : fy2;
  if (a1 == a2) return;
  const bool reversed = a1 > a2;
  if (reversed) std::swap(a1, a2);
  const int from = reversed ? b2 : b1, to = reversed ? b1 : b2;
  // The other coordinate in 1/65536 pixel: its change per pixel, truncated toward zero.
  const auto step =
      static_cast<std::int64_t>(static_cast<std::int64_t>(to - from) * 65536 / (a2 - a1));
  // Square caps: the line reaches half a pixel beyond each end.
  std::int64_t b = static_cast<std::int64_t>(from) * 1024 - (step >> 1);
  a1 -= 32;
  a2 += 32;
  // The pixels whose centres lie along the line, the other coordinate taken at the first
  // one's centre (rounded up by half a step where the line runs toward larger values).
  const int first = (a1 + 32) >> 6, end = (a2 + 32) >> 6;
  if (first == end) return;
  b += ((static_cast<std::int64_t>(first) * 64 + (step > 0 ? 32 : 0) - a1) * step) >> 6;
  for (int a = first; a < end; ++a, b += step) {
    const int across = static_cast<int>(b >> 16);
    if (alongY) {
      plot(across, a);
    } else {
      plot(a, across);
    }
  }
}

QPainter& QtDrawingContext::Painter(Rgb colour) {
  if (!painter_) {
    painter_.emplace(&screen_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painterColour_ = ~ImageColour(colour);  // differs: the pen is set below
  }
  if (painterColour_ != ImageColour(colour)) {
    painter_->setPen(OnePixelPen(colour));
    painterColour_ = ImageColour(colour);
  }
  return *painter_;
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

void QtDrawingContext::DrawLine(const LineCall& call) {
  // A line that starts and ends on the same pixel draws nothing (a mark of no size vanishes);
  // in the fine raster only a line of no length does, and a shorter one than a pixel is that
  // pixel.
  if (call.deviceFrom == call.deviceTo &&
      (!FineRaster() || call.logicalFrom == call.logicalTo)) {
    return;
  }
  DrawSegment(call.colour, call.deviceFrom.x, call.deviceFrom.y, call.deviceTo.x, call.deviceTo.y);
}

void QtDrawingContext::DrawSegment(Rgb colour, double x1, double y1, double x2, double y2) {
  if (OffImage(canvas_, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) {
    return;
  }
  drawn_ = true;
  if (IsSafe(x1) && IsSafe(y1) && IsSafe(x2) && IsSafe(y2)) {
    PlotLine(canvas_, ImageColour(colour), RoundToInt32(x1), RoundToInt32(y1), RoundToInt32(x2),
             RoundToInt32(y2));
    return;
  }
  const QRectF box(-kClipMargin, -kClipMargin, screen_.width() + 2 * kClipMargin,
                   screen_.height() + 2 * kClipMargin);
  if (!ClipSegment(x1, y1, x2, y2, box)) return;
  PlotLine(canvas_, ImageColour(colour), static_cast<int>(std::round(x1)),
           static_cast<int>(std::round(y1)), static_cast<int>(std::round(x2)),
           static_cast<int>(std::round(y2)));
}

void QtDrawingContext::DrawArc(const ArcCall& call) {
  const int left = std::min(call.deviceTopLeft.x, call.deviceBottomRight.x);
  const int right = std::max(call.deviceTopLeft.x, call.deviceBottomRight.x);
  const int top = std::min(call.deviceTopLeft.y, call.deviceBottomRight.y);
  const int bottom = std::max(call.deviceTopLeft.y, call.deviceBottomRight.y);
  // The whole arc lies within its circle's box: one off the image shows nothing.
  if (OffImage(canvas_, left, top, right, bottom)) return;
  if (FineRaster()) {
    drawn_ = true;
    DrawPixelArc(canvas_, ImageColour(call.colour), PixelArcOf(call, Mapping()));
    return;
  }
  const Sweep sweep = ArcSweep(left / 2.0 + right / 2.0, top / 2.0 + bottom / 2.0, call.deviceStart,
                               call.deviceEnd);
  drawn_ = true;
  if (!IsSafe(left) || !IsSafe(right) || !IsSafe(top) || !IsSafe(bottom)) {
    DrawLargeArc(call.colour, left, top, right, bottom, sweep);
    return;
  }
  // QPainter counts angles in sixteenths of a degree, counter-clockwise on the screen.
  const int start16 = static_cast<int>(std::lround(sweep.startDegrees * 16.0));
  const int span16 = std::max(1, static_cast<int>(std::lround(sweep.spanDegrees * 16.0)));
  if (arcs_ == nullptr || !ArcPixels::Keeps(screen_, left, top, right, bottom)) {
    Painter(call.colour).drawArc(QRect(left, top, right - left, bottom - top), start16, span16);
    return;
  }
  const ArcPixels::Arc arc{left, top, right - left, bottom - top, start16, span16};
  const QRgb colour = ImageColour(call.colour);
  const std::optional<ArcPixels::Pixels> kept = arcs_->Find(arc);
  if (!kept) {
    PaintAndKeep(arc, colour);
    return;
  }
  const qsizetype stride = screen_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* const corner = reinterpret_cast<QRgb*>(screen_.bits()) +
                       (top - STROKE_REACH_PIXELS) * stride + (left - STROKE_REACH_PIXELS);
  for (std::size_t i = 0; i < kept->count; ++i) {
    const std::uint32_t p = kept->first[i];
    corner[static_cast<qsizetype>(p >> 16) * stride + (p & 0xFFFF)] = colour;
  }
}

ArcPixels::Pixels QtDrawingContext::PaintAndKeep(const ArcPixels::Arc& arc, QRgb colour) {
  const int w = arc.width + 2 * STROKE_REACH_PIXELS + 1;
  const int h = arc.height + 2 * STROKE_REACH_PIXELS + 1;
  const qsizetype stride = screen_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* const corner = reinterpret_cast<QRgb*>(screen_.bits()) +
                       (arc.top - STROKE_REACH_PIXELS) * stride + (arc.left - STROKE_REACH_PIXELS);
  auto row = [&](int y) { return corner + y * stride; };
  // A colour the box does not hold marks what the arc draws.
  auto holds = [&](QRgb c) {
    for (int y = 0; y < h; ++y) {
      if (std::find(row(y), row(y) + w, c) != row(y) + w) return true;
    }
    return false;
  };
  Rgb marker{1, 2, 3};
  while (holds(ImageColour(marker))) ++marker.b;
  Painter(marker).drawArc(QRect(arc.left, arc.top, arc.width, arc.height), arc.start16, arc.span16);
  arcs_->MakeRoom();
  std::vector<std::uint32_t>& store = arcs_->Store();
  const std::size_t first = store.size();
  for (int y = 0; y < h; ++y) {
    QRgb* const pixels = row(y);
    for (int x = 0; x < w; ++x) {
      if (pixels[x] != ImageColour(marker)) continue;
      store.push_back(static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16);
      pixels[x] = colour;
    }
  }
  return arcs_->Keep(arc, first);
}

void QtDrawingContext::DrawLargeArc(Rgb colour, double left, double top, double right,
                                    double bottom, const Sweep& sweep) {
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
    DrawSegment(colour, from.x(), from.y(), to.x(), to.y());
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
  // Inverting is what QPainter's RasterOp_NotDestination does to each pixel of the screen's
  // format (no alpha: every pixel is opaque).
  auto invertRow = [&](int y, int from, int to) {
    if (y < 0 || y >= screen_.height()) return;
    auto* const row = reinterpret_cast<QRgb*>(screen_.scanLine(y));
    for (int x = std::max(from, 0); x <= std::min(to, screen_.width() - 1); ++x) {
      row[x] = ~row[x] | 0xFF000000;
    }
  };
  invertRow(top, left, right);
  if (bottom > top) invertRow(bottom, left, right);
  for (int y = top + 1; y < bottom; ++y) {
    invertRow(y, left, left);
    if (right > left) invertRow(y, right, right);
  }
  drawn_ = true;
}

}  // namespace vantok
