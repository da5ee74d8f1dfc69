// A client drawing context that paints on the view's screen image: one-pixel solid pens
// without antialiasing, so that every pixel lands where the mapping puts it. Lines and the
// inverted rectangle go straight into the image's pixels, exactly where QPainter would put
// them; arcs go through one QPainter that the context opens at its first arc and keeps until
// it is released.
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>

#include "platform/drawing_context.h"

namespace vantok {

// The window colour in which the view's screen is erased.
inline constexpr QRgb kWindowColour = 0xFFFFFFFF;

class QtDrawingContext final : public DrawingContext {
 public:
  // `changed` runs once when the context is released, if anything was drawn. No other
  // context may draw arcs on the same image while this one lives.
  QtDrawingContext(QImage& screen, std::function<void()> changed);
  ~QtDrawingContext() override;

  // The one-pixel line between two whole pixels straight into the image, pixel for pixel as
  // QPainter's aliased cosmetic pen with square caps draws it.
  static void PlotLine(QImage& image, QRgb colour, int x1, int y1, int x2, int y2);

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
  // The painter for the arcs, with the pen's colour.
  QPainter& Painter(Rgb colour);
  void DrawSegment(Rgb colour, double x1, double y1, double x2, double y2);
  void DrawLargeArc(Rgb colour, double left, double top, double right, double bottom,
                    const Sweep& sweep);

  QImage& screen_;
  std::function<void()> changed_;
  bool drawn_ = false;
  std::optional<QPainter> painter_;
  QRgb painterColour_ = 0;
};

}  // namespace vantok
