// A client drawing context that paints on the view's screen image: one-pixel solid pens
// without antialiasing, so that every pixel lands where the mapping puts it. Lines and the
// inverted rectangle go straight into the image's pixels, exactly where QPainter would put
// them; arcs go through one QPainter that the context opens at its first arc and keeps until
// it is released, or, in the fine raster, straight into the pixels as the core's one-pixel
// arcs.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/drawing_context.h"
#include "platform/pixel_arc.h"

namespace vantok {

// The window colour in which the view's screen is erased.
inline constexpr QRgb kWindowColour = 0xFFFFFFFF;

// The pixels QPainter drew for small arcs, by the arc's box and angles, so that an arc drawn
// again in the same place (the path over the drawing's own arc, each repaint of the same
// view) goes straight into the pixels. Only arcs that lie wholly inside the image are kept:
// their pixels depend on nothing else.
class ArcPixels {
 public:
  struct Arc {
    int left, top, width, height, start16, span16;
    friend bool operator==(const Arc&, const Arc&) = default;
  };
  // A kept arc's pixels: offsets from its box's top-left corner widened by the stroke's
  // reach, x | y << 16.
  struct Pixels {
    const std::uint32_t* first;
    std::size_t count;
  };

  static constexpr int kLargestSide = 64;  // larger arcs cost more to look at than to draw
  static bool Keeps(const QImage& image, int left, int top, int right, int bottom);

  std::optional<Pixels> Find(const Arc& arc) const;
  // The store a new arc's pixels are appended to, and the arc they belong to once they are.
  std::vector<std::uint32_t>& Store() { return store_; }
  Pixels Keep(const Arc& arc, std::size_t first);
  // Whether the store has room for another arc; when it has not, everything is forgotten.
  void MakeRoom();

 private:
  struct Hash {
    std::size_t operator()(const Arc& a) const;
  };
  struct Span {
    std::size_t first, count;
  };
  static constexpr std::size_t kMostArcs = 1 << 17;
  static constexpr std::size_t kMostPixels = 1 << 22;
  std::unordered_map<Arc, Span, Hash> arcs_;
  std::vector<std::uint32_t> store_;
};

class QtDrawingContext final : public DrawingContext {
 public:
  // `changed` runs once when the context is released, if anything was drawn; `arcs`, when
  // given, keeps the pixels of the arcs drawn and serves them again. No other context may
  // draw arcs on the same image while this one lives.
  QtDrawingContext(QImage& screen, std::function<void()> changed, ArcPixels* arcs = nullptr);
  ~QtDrawingContext() override;

  const PixelCanvas* Canvas() override {
    drawn_ = true;  // the caller draws on it
    return &canvas_;
  }

  // The one-pixel line between two whole pixels straight into the image, pixel for pixel as
  // QPainter's aliased cosmetic pen with square caps draws it.
  static void PlotLine(QImage& image, QRgb colour, int x1, int y1, int x2, int y2);
  // The image's pixels as a surface, valid while the image is neither shared nor resized.
  static PixelCanvas CanvasOf(QImage& image);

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
  // The arc drawn by QPainter in a colour that its box does not hold, its pixels kept and
  // given the pen's colour.
  ArcPixels::Pixels PaintAndKeep(const ArcPixels::Arc& arc, QRgb colour);

  QImage& screen_;
  PixelCanvas canvas_;  // the screen's pixels, taken once: the context owns them while it lives
  std::function<void()> changed_;
  bool drawn_ = false;
  std::optional<QPainter> painter_;
  QRgb painterColour_ = 0;
  ArcPixels* arcs_;
};

}  // namespace vantok
