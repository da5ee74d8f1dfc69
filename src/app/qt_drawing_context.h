// A client drawing context that paints on the view's screen image with QPainter: one-pixel
// solid pens without antialiasing, so that every pixel lands where the mapping puts it.
#pragma once

#include <QImage>
#include <functional>

class QPainter;

#include "platform/drawing_context.h"

namespace vantok {

// The window colour in which the view's screen is erased.
inline constexpr QRgb kWindowColour = 0xFFFFFFFF;

class QtDrawingContext final : public DrawingContext {
 public:
  // `changed` runs once when the context is released, if anything was drawn.
  QtDrawingContext(QImage& screen, std::function<void()> changed);
  ~QtDrawingContext() override;

  // The counter-clockwise-on-screen sweep from the start ray to the end ray, both through
  // the centre, in degrees in (0, 360]; equal rays sweep the whole circle. Angles are
  // measured on the screen (Y downward), counter-clockwise from the +X direction.
  struct Sweep {
    double startDegrees;
    double spanDegrees;
  };
  static Sweep ArcSweep(double centreX, double centreY, PointI start, PointI end);

 protected:
  void DrawLine(const LineCall& call) override;
  void DrawArc(const ArcCall& call) override;
  void DrawInvertRectangle(const RectangleCall& call) override;

 private:
  void DrawSegment(QPainter& painter, double x1, double y1, double x2, double y2) const;
  void DrawLargeArc(QPainter& painter, double left, double top, double right, double bottom,
                    const Sweep& sweep) const;

  QImage& screen_;
  std::function<void()> changed_;
  bool drawn_ = false;
};

}  // namespace vantok
