// The Qt drawing context on pixels: exact one-pixel lines, arcs counter-clockwise on the
// screen, the inverted rectangle that a second drawing removes, and wild coordinates.
#include "app/qt_drawing_context.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

namespace vantok {
namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;

QImage WhiteScreen(int width = 100, int height = 100) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kWindowColour);
  return image;
}

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
  return count;
}

// A context mapped like the view: isotropic, one unit per pixel, Y upward from the bottom.
void MapOneToOne(DrawingContext& context, int height) {
  DeviceMapping& m = context.Mapping();
  m.SetMapMode(MapMode::Isotropic);
  m.SetWindowExt(100, 100);
  m.SetViewportExt(100, -100);
  m.SetWindowOrg(0, 0);
  m.SetViewportOrg(0, height);
}

TEST(QtDrawingContextTest, LineIsOnePixelWideFromEndToEndWithoutBlending) {
  QImage screen = WhiteScreen();
  int changes = 0;
  {
    QtDrawingContext context(screen, [&] { ++changes; });
    context.SelectPen({255, 0, 0});
    context.MoveTo(30, 20);  // drawn right to left, and then down: both ends are in
    context.LineTo(10, 20);
    context.LineTo(10, 40);
  }
  EXPECT_EQ(changes, 1);
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(screen.pixel(x, 20), kRed) << x;
  for (int y = 20; y <= 40; ++y) EXPECT_EQ(screen.pixel(10, y), kRed) << y;
  EXPECT_EQ(CountPixels(screen, kRed), 21 + 20);
  EXPECT_EQ(CountPixels(screen, kRed) + CountPixels(screen, kWindowColour), 100 * 100)
      << "no antialiasing: only the pen colour and the background";
}

TEST(QtDrawingContextTest, LineOfNoLengthDrawsNothingAndReportsNoChange) {
  QImage screen = WhiteScreen();
  int changes = 0;
  {
    QtDrawingContext context(screen, [&] { ++changes; });
    context.MoveTo(40, 40);
    context.LineTo(40, 40);
  }
  EXPECT_EQ(CountPixels(screen, kWindowColour), 100 * 100);
  EXPECT_EQ(changes, 0);
}

TEST(QtDrawingContextTest, SweepRunsCounterClockwiseOnTheScreenFromStartRayToEndRay) {
  struct Case {
    const char* name;
    PointI start, end;
    double startDegrees, spanDegrees;
  };
  // Centre (50, 50); screen Y grows downward, so (50, 40) is straight up.
  const Case cases[] = {
      {"right to top is a quarter", {60, 50}, {50, 40}, 0, 90},
      {"top to right is three quarters", {50, 40}, {60, 50}, 90, 270},
      {"equal points are the whole circle", {60, 50}, {60, 50}, 0, 360},
      {"points on one ray are the whole circle", {60, 50}, {80, 50}, 0, 360},
      {"opposite rays are a half", {40, 50}, {60, 50}, 180, 180},
      {"just below the right to just above it runs through 0",
       {60, 52},
       {60, 48},
       -11.3099,
       22.6199},
  };
  for (const Case& c : cases) {
    const auto sweep = QtDrawingContext::ArcSweep(50, 50, c.start, c.end);
    EXPECT_NEAR(sweep.startDegrees, c.startDegrees, 1e-3) << c.name;
    EXPECT_NEAR(sweep.spanDegrees, c.spanDegrees, 1e-3) << c.name;
  }
}

TEST(QtDrawingContextTest, ArcOfTheDrawingIsDrawnCounterClockwise) {
  // An arc from 0 to 90 degrees around (50, 50), radius 20, in drawing units (Y upward): the
  // upper right quarter on the screen.
  QImage screen = WhiteScreen();
  {
    QtDrawingContext context(screen, {});
    MapOneToOne(context, 100);
    context.Arc(30, 70, 70, 30, 70, 50, 50, 70);
  }
  auto near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (screen.pixel(x + dx, y + dy) == kBlack) return true;
    return false;
  };
  // Drawing (64, 64) is 45 degrees up and right: screen (64, 36).
  EXPECT_TRUE(near(64, 36));
  EXPECT_FALSE(near(36, 36)) << "upper left quarter";
  EXPECT_FALSE(near(36, 64)) << "lower left quarter";
  EXPECT_FALSE(near(64, 64)) << "lower right quarter";
}

TEST(QtDrawingContextTest, WholeCircleIsClosedAtZeroDegrees) {
  QImage screen = WhiteScreen();
  {
    QtDrawingContext context(screen, {});
    MapOneToOne(context, 100);
    context.Arc(40, 60, 60, 40, 60, 50, 60, 50);  // centre (50, 50), radius 10, equal rays
  }
  bool onRightEdge = false;
  for (int y = 48; y <= 52; ++y) onRightEdge |= screen.pixel(60, y) == kBlack;
  EXPECT_TRUE(onRightEdge);
  // Every column the circle spans has a pixel above and below the centre row: no gap.
  for (int x = 41; x <= 59; ++x) {
    bool above = false, below = false;
    for (int y = 38; y < 50; ++y) above |= screen.pixel(x, y) == kBlack;
    for (int y = 51; y <= 62; ++y) below |= screen.pixel(x, y) == kBlack;
    EXPECT_TRUE(above && below) << x;
  }
}

// A background that is not plain, so that inverting and restoring show on every pixel.
QImage PatternScreen() {
  QImage image(60, 40, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
  return image;
}

TEST(QtDrawingContextTest, InvertedRectangleDrawnTwiceRestoresTheScreenExactly) {
  struct Case {
    const char* name;
    PointI a, b;
    int outlinePixels;
  };
  const Case cases[] = {
      {"dragged down and right", {5, 5}, {25, 15}, 2 * 21 + 2 * 9},
      {"dragged up and left", {25, 15}, {5, 5}, 2 * 21 + 2 * 9},
      {"a single point", {10, 10}, {10, 10}, 1},
      {"one pixel wide", {10, 5}, {10, 15}, 11},
      {"one pixel high", {5, 10}, {25, 10}, 21},
      {"two pixels high, no sides between", {5, 10}, {25, 11}, 42},
      {"beyond the screen: only the right and bottom edges show", {-50, -50}, {30, 30}, 2 * 31 - 1},
  };
  for (const Case& c : cases) {
    const QImage before = PatternScreen();
    QImage screen = before;
    QtDrawingContext context(screen, {});
    context.InvertRectangle(c.a.x, c.a.y, c.b.x, c.b.y);
    int inverted = 0, other = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (screen.pixel(x, y) == before.pixel(x, y)) continue;
        ++(screen.pixel(x, y) == (~before.pixel(x, y) | 0xFF000000) ? inverted : other);
      }
    }
    EXPECT_EQ(inverted, c.outlinePixels) << c.name;
    EXPECT_EQ(other, 0) << c.name;
    context.InvertRectangle(c.a.x, c.a.y, c.b.x, c.b.y);
    EXPECT_EQ(screen, before) << c.name;
  }
}

TEST(QtDrawingContextTest, WildCoordinatesStillDrawTheVisiblePart) {
  QImage screen = WhiteScreen();
  {
    QtDrawingContext context(screen, {});
    // Text mode: logical units are pixels. A line across the whole 32-bit range.
    context.MoveTo(INT_MIN, 50);
    context.LineTo(INT_MAX, 50);
    // A circle far larger than the screen whose left side passes through it.
    context.Arc(10, -1000000000, 2000000010, 1000000000, 10, 0, 10, 0);
  }
  for (int x = 0; x < 100; ++x) EXPECT_EQ(screen.pixel(x, 50), kBlack) << x;
  bool arcShows = false;
  for (int y = 0; y < 100; ++y)
    for (int x = 5; x <= 15; ++x) arcShows |= screen.pixel(x, y) == kBlack && y != 50;
  EXPECT_TRUE(arcShows);
}

// The pen the view's pictures were drawn with before lines went straight into the pixels:
// one QPainter for each call, as QPainter draws.
QPainter& PaintedWith(QPainter& painter, QRgb colour) {
  QPen pen{QColor(colour)};
  pen.setWidth(0);
  pen.setCapStyle(Qt::SquareCap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(pen);
  return painter;
}

TEST(QtDrawingContextTest, PlottedLinesArePixelForPixelThoseOfQPainter) {
  // Every line between the whole pixels of a band round a small image, and random lines of
  // every slope and length on the view's size, inside it, across its edges and past them, in
  // random colours one over another.
  std::mt19937 random(7);
  auto check = [&](int width, int height, const std::vector<std::array<int, 4>>& lines) {
    QImage plotted = WhiteScreen(width, height), painted = plotted;
    std::uniform_int_distribution<QRgb> colour(0, 0xFFFFFF);
    int n = 0;
    for (const auto& l : lines) {
      const QRgb c = 0xFF000000 | colour(random);
      QtDrawingContext::PlotLine(plotted, c, l[0], l[1], l[2], l[3]);
      QPainter painter(&painted);
      PaintedWith(painter, c).drawLine(QPoint(l[0], l[1]), QPoint(l[2], l[3]));
      if (++n % 64 == 0 || n == static_cast<int>(lines.size())) {
        painter.end();
        ASSERT_EQ(plotted, painted) << "line " << n << " (" << l[0] << "," << l[1] << ")-(" << l[2]
                                    << "," << l[3] << ") on " << width << "x" << height;
      }
    }
  };
  std::vector<std::array<int, 4>> all;
  for (int x1 = -3; x1 <= 11; ++x1)
    for (int y1 = -3; y1 <= 10; ++y1)
      for (int x2 = -3; x2 <= 11; ++x2)
        for (int y2 = -3; y2 <= 10; ++y2) all.push_back({x1, y1, x2, y2});
  check(8, 7, all);
  for (SizeI size : {SizeI{800, 600}, SizeI{37, 200}, SizeI{1, 1}}) {
    std::uniform_int_distribution<int> x(-1, size.width + 1), y(-1, size.height + 1);
    std::uniform_int_distribution<int> farX(-3 * size.width - 40, 4 * size.width + 40);
    std::uniform_int_distribution<int> farY(-3 * size.height - 40, 4 * size.height + 40);
    std::uniform_int_distribution<int> shortOne(-6, 6);
    std::vector<std::array<int, 4>> lines;
    for (int k = 0; k < 30000; ++k) {
      const int x1 = x(random), y1 = y(random);
      switch (k % 3) {
        case 0:
          lines.push_back({x1, y1, x(random), y(random)});
          break;
        case 1:
          lines.push_back({x1, y1, x1 + shortOne(random), y1 + shortOne(random)});
          break;
        default:
          lines.push_back({farX(random), farY(random), farX(random), farY(random)});
          break;
      }
    }
    check(size.width, size.height, lines);
  }
}

// Lines and arcs through the context, on and off the screen and across its edges, in every
// colour of the view, against one QPainter for each call; with the arcs' pixels kept from one
// context to the next, so that many an arc is drawn again from what was kept, in another
// colour and over other pixels.
TEST(QtDrawingContextTest, LinesAndArcsAreThoseOfOnePainterForEachCall) {
  std::mt19937 random(11);
  const Rgb colours[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 128, 0}, {96, 120, 160}};
  std::uniform_int_distribution<int> x(-900, 1700), y(-700, 1300), near(-20, 820);
  std::uniform_int_distribution<int> size(0, 300), tiny(0, 6), pick(0, 4), ray(-400, 400);
  struct ArcCase {
    int left, top, right, bottom;
    PointI start, end;
  };
  std::vector<ArcCase> arcs;
  for (int k = 0; k < 600; ++k) {
    const int left = k % 2 == 0 ? near(random) : x(random),
              top = k % 2 == 0 ? near(random) : y(random);
    const int side = k % 3 == 0 ? tiny(random) : k % 3 == 1 ? size(random) / 5 : size(random);
    const int right = left + side, bottom = top + side + (k % 5 == 0 ? tiny(random) : 0);
    const PointI start{left + ray(random) / 4, top + ray(random) / 4};
    const PointI end = k % 7 == 0 ? start : PointI{left + ray(random) / 4, top + ray(random) / 4};
    arcs.push_back({left, top, right, bottom, start, end});
  }
  std::uniform_int_distribution<int> which(0, static_cast<int>(arcs.size()) - 1);
  for (bool keep : {false, true}) {
    ArcPixels arcPixels;
    ArcPixels* const kept = keep ? &arcPixels : nullptr;
    for (int round = 0; round < 40; ++round) {
      QImage drawn = WhiteScreen(800, 600), painted = drawn;
      {
        QtDrawingContext context(drawn, {}, kept);
        for (int k = 0; k < 400; ++k) {
          const Rgb c = colours[pick(random)];
          const QRgb q = qRgb(c.r, c.g, c.b);
          context.SelectPen(c);
          QPainter painter(&painted);
          if (k % 2 == 0) {
            const int x1 = x(random), y1 = y(random);
            const int x2 = k % 4 == 0 ? x(random) : x1 + tiny(random) - 3;
            const int y2 = k % 4 == 0 ? y(random) : y1 + tiny(random) - 3;
            context.MoveTo(x1, y1);
            context.LineTo(x2, y2);
            if (x1 != x2 || y1 != y2)
              PaintedWith(painter, q).drawLine(QPoint(x1, y1), QPoint(x2, y2));
          } else {
            const ArcCase& a = arcs[which(random)];
            context.Arc(a.left, a.top, a.right, a.bottom, a.start.x, a.start.y, a.end.x, a.end.y);
            const auto sweep = QtDrawingContext::ArcSweep(
                a.left / 2.0 + a.right / 2.0, a.top / 2.0 + a.bottom / 2.0, a.start, a.end);
            PaintedWith(painter, q)
                .drawArc(QRect(a.left, a.top, a.right - a.left, a.bottom - a.top),
                         static_cast<int>(std::lround(sweep.startDegrees * 16)),
                         std::max(1, static_cast<int>(std::lround(sweep.spanDegrees * 16))));
          }
        }
      }
      ASSERT_EQ(drawn, painted) << "round " << round << (keep ? ", arcs kept" : "");
    }
  }
}

}  // namespace
}  // namespace vantok
