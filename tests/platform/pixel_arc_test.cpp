// The one-pixel arc: pixels on the circle, connected from end to end, over the right sweep
// in the right direction, whole circles closed, circles of a pixel or less, and circles far
// larger than the surface, all without a write beyond the surface.
#include "platform/pixel_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace vantok {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kInk = 0xFF000000, kPaper = 0xFFFFFFFF, kGuard = 0xFF00FF00;

using Pixel = std::pair<int, int>;

// A surface with a guard band of pixels around it in the same rows, which no arc may touch.
class Surface {
 public:
  Surface(int width, int height)
      : width_(width),
        height_(height),
        stride_(width + 2 * kBand),
        bits_(static_cast<std::size_t>(stride_) * (height + 2 * kBand), kGuard) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) At(x, y) = kPaper;
  }
  PixelCanvas Canvas() { return {&At(0, 0), stride_, width_, height_}; }
  std::set<Pixel> Draw(const PixelArc& arc) {
    DrawPixelArc(Canvas(), kInk, arc);
    std::set<Pixel> inked;
    for (int y = -kBand; y < height_ + kBand; ++y)
      for (int x = -kBand; x < width_ + kBand; ++x) {
        const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
        if (!inside) {
          EXPECT_EQ(At(x, y), kGuard) << "written beyond the surface at " << x << "," << y;
        } else if (At(x, y) == kInk) {
          inked.insert({x, y});
        }
      }
    return inked;
  }

 private:
  static constexpr int kBand = 4;
  std::uint32_t& At(int x, int y) {
    return bits_[static_cast<std::size_t>((y + kBand) * stride_ + x + kBand)];
  }
  int width_, height_;
  std::ptrdiff_t stride_;
  std::vector<std::uint32_t> bits_;
};

PixelArc ArcOfDegrees(double cx, double cy, double r, double startDegrees, double endDegrees) {
  const double a = startDegrees * kPi / 180, b = endDegrees * kPi / 180;
  return {{cx, cy}, r, {std::cos(a), std::sin(a)}, {std::cos(b), std::sin(b)}, false};
}

PixelArc Circle(double cx, double cy, double r) { return {{cx, cy}, r, {1, 0}, {1, 0}, true}; }

// The pixel nearest the circle's point at an angle (counter-clockwise, Y upward).
Pixel PixelAt(const PixelArc& arc, double radians) {
  return {static_cast<int>(std::floor(arc.centre.x + arc.radius * std::cos(radians) + 0.5)),
          static_cast<int>(std::floor(arc.centre.y - arc.radius * std::sin(radians) + 0.5))};
}

double OffCircle(const PixelArc& arc, Pixel p) {
  return std::fabs(std::hypot(p.first - arc.centre.x, p.second - arc.centre.y) - arc.radius);
}

bool Touch(Pixel a, Pixel b) {
  return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

// Every pixel reached from `from` through 8-connected neighbours.
std::set<Pixel> ReachedFrom(const std::set<Pixel>& pixels, Pixel from) {
  std::set<Pixel> reached{from};
  std::vector<Pixel> open{from};
  while (!open.empty()) {
    const Pixel p = open.back();
    open.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Pixel q{p.first + dx, p.second + dy};
        if (pixels.count(q) && reached.insert(q).second) open.push_back(q);
      }
  }
  return reached;
}

// The angle of a pixel's centre from the arc's centre, counter-clockwise from the start ray,
// in [0, 2 pi).
double AngleFromStart(const PixelArc& arc, Pixel p, double start) {
  double a = std::atan2(arc.centre.y - p.second, p.first - arc.centre.x) - start;
  while (a < 0) a += 2 * kPi;
  while (a >= 2 * kPi) a -= 2 * kPi;
  return a;
}

TEST(PixelArc, ArcsLieOnTheCircleAndRunCounterClockwiseFromStartToEnd) {
  struct Case {
    const char* name;
    double cx, cy, r, start, end;  // degrees, counter-clockwise as the operator sees them
  };
  const Case cases[] = {
      {"quarter in the first quadrant", 100.3, 100.7, 40, 0, 90},
      {"the same quarter's other side: three quarters", 100.3, 100.7, 40, 90, 0},
      {"across zero degrees", 120.5, 90.5, 57.25, 300, 45},
      {"a sliver of a degree", 110, 95, 80, 10, 11},
      {"nearly the whole circle", 101.1, 99.9, 33.3, 5, 4},
      {"half of a small circle", 50.5, 50.25, 3.4, 180, 360},
      {"ends on the 45-degree points", 100.25, 100.75, 60.6, 45, 225},
      {"a large arc", 150.4, 120.6, 110.1, 200, 170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface surface(300, 250);
    const PixelArc arc = ArcOfDegrees(c.cx, c.cy, c.r, c.start, c.end);
    const std::set<Pixel> pixels = surface.Draw(arc);
    const double a = c.start * kPi / 180;
    double span = (c.end - c.start) * kPi / 180;
    while (span <= 0) span += 2 * kPi;
    const Pixel first = PixelAt(arc, a), last = PixelAt(arc, a + span);
    ASSERT_TRUE(pixels.count(first));
    ASSERT_TRUE(pixels.count(last));
    // One 8-connected run from the start pixel to the end pixel.
    EXPECT_EQ(ReachedFrom(pixels, first), pixels);
    // On the circle, and within the sweep up to the angle a pixel subtends.
    const double slack = 1.0 / c.r;
    for (const Pixel& p : pixels) {
      EXPECT_LE(OffCircle(arc, p), p == first || p == last ? 0.71 : 0.5 + 1e-9)
          << p.first << "," << p.second;
      const double along = AngleFromStart(arc, p, a);
      EXPECT_TRUE(along <= span + slack || along >= 2 * kPi - slack)
          << "outside the sweep at " << p.first << "," << p.second;
    }
    // Every point of the true arc has a drawn pixel beside its own.
    for (int i = 0; i <= 2000; ++i) {
      const Pixel q = PixelAt(arc, a + span * i / 2000);
      bool near = false;
      for (const Pixel& p : pixels) near = near || Touch(p, q);
      EXPECT_TRUE(near) << "nothing drawn near " << q.first << "," << q.second;
      if (!near) break;
    }
  }
}

TEST(PixelArc, RandomArcsAreConnectedFromEndToEnd) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(90, 110), radius(0.5, 80), angle(0, 360);
  for (int n = 0; n < 400; ++n) {
    Surface surface(200, 200);
    const PixelArc arc =
        ArcOfDegrees(at(random), at(random), radius(random), angle(random), angle(random));
    const std::set<Pixel> pixels = surface.Draw(arc);
    const double a = std::atan2(arc.startRay.y, arc.startRay.x);
    const double b = std::atan2(arc.endRay.y, arc.endRay.x);
    const Pixel first = PixelAt(arc, a), last = PixelAt(arc, b);
    ASSERT_TRUE(pixels.count(first) && pixels.count(last));
    ASSERT_EQ(ReachedFrom(pixels, first), pixels)
        << "arc " << n << ": centre " << arc.centre.x << "," << arc.centre.y << " radius "
        << arc.radius;
  }
}

TEST(PixelArc, WholeCirclesAreClosedRings) {
  for (double r : {1.0, 2.0, 2.5, 7.3, 45.0, 120.8}) {
    for (PointD centre : {PointD{130, 130}, PointD{130.5, 129.5}, PointD{130.27, 129.81}}) {
      SCOPED_TRACE("radius " + std::to_string(r) + " at " + std::to_string(centre.x) + "," +
                   std::to_string(centre.y));
      Surface surface(260, 260);
      const PixelArc circle = Circle(centre.x, centre.y, r);
      const std::set<Pixel> pixels = surface.Draw(circle);
      ASSERT_FALSE(pixels.empty());
      EXPECT_EQ(ReachedFrom(pixels, *pixels.begin()), pixels);
      for (const Pixel& p : pixels) {
        EXPECT_LE(OffCircle(circle, p), 0.5 + 1e-9);
        // A closed ring: every pixel has a neighbour on either side.
        int neighbours = 0;
        for (const Pixel& q : pixels) neighbours += q != p && Touch(p, q);
        EXPECT_GE(neighbours, 2) << p.first << "," << p.second;
      }
      // All the way round.
      for (int i = 0; i < 720; ++i) {
        const Pixel q = PixelAt(circle, i * kPi / 360);
        bool near = false;
        for (const Pixel& p : pixels) near = near || Touch(p, q);
        EXPECT_TRUE(near) << "gap near " << q.first << "," << q.second;
      }
    }
  }
}

TEST(PixelArc, CirclesOfLessThanHalfAPixelAreTheirCentrePixel) {
  for (double r : {0.0, 0.2, 0.49}) {
    for (bool whole : {true, false}) {
      Surface surface(20, 20);
      PixelArc arc = ArcOfDegrees(9.6, 10.3, r, 30, 200);
      arc.whole = whole;
      EXPECT_EQ(surface.Draw(arc), (std::set<Pixel>{{10, 10}})) << "radius " << r;
    }
  }
}

TEST(PixelArc, CirclesFarLargerThanTheSurfaceDrawOnlyWhatCrossesIt) {
  // A circle of ten million pixels whose rim runs through the surface near its middle row.
  const double r = 1e7;
  Surface surface(400, 300);
  const PixelArc huge = Circle(200.3, 150.4 + r, r);
  const std::set<Pixel> pixels = surface.Draw(huge);
  // The rim, a pixel per column, on the circle.
  std::set<int> columns;
  for (const Pixel& p : pixels) {
    EXPECT_LE(OffCircle(huge, p), 0.5 + 1e-6);
    columns.insert(p.first);
  }
  EXPECT_EQ(columns.size(), 400u);
  EXPECT_EQ(ReachedFrom(pixels, *pixels.begin()), pixels);

  // Only the arc's part of it: the half to the right of the top point.
  Surface right(400, 300);
  const double slightlyRight = 1e-7;
  const PixelArc half{huge.centre, r, {0, -1}, {slightlyRight, 1}, false};
  for (const Pixel& p : right.Draw(half)) EXPECT_GE(p.first, 200) << p.first;

  // A surface wholly inside a circle, or wholly outside one, gets nothing.
  Surface inside(400, 300), outside(400, 300);
  EXPECT_TRUE(inside.Draw(Circle(200, 150, 1e9)).empty());
  EXPECT_TRUE(outside.Draw(Circle(200, -2e6, 1e6)).empty());
  // Values no circle can have draw nothing and write nowhere.
  Surface wild(40, 30);
  EXPECT_TRUE(wild.Draw(Circle(20, 15, 1e300)).empty());
  EXPECT_TRUE(wild.Draw(Circle(20, 15, INFINITY)).empty());
  EXPECT_TRUE(wild.Draw(Circle(NAN, 15, 3)).empty());
}

TEST(PixelArc, ArcsAcrossTheEdgesWriteOnlyTheSurface) {
  Surface surface(50, 40);
  for (PointD centre : {PointD{0, 0}, PointD{49.5, 39.5}, PointD{25, -3}, PointD{-2, 20}}) {
    const std::set<Pixel> pixels = surface.Draw(Circle(centre.x, centre.y, 10.7));
    EXPECT_FALSE(pixels.empty());
  }
}

// The quick cosine and sine are the library's to within a few units of the last place, at the
// quarter turns and between them, for angles of several turns either way.
TEST(PixelArc, QuickCosineAndSineAreThoseOfTheLibrary) {
  std::vector<double> angles = {
      0.0,      -0.0,   kPi / 4,           kPi / 2,          kPi, 3 * kPi / 2, 2 * kPi,
      -kPi / 2, 1e-300, 360 * 0.017453292, 6.283185307179586};
  std::mt19937 random(9);
  std::uniform_real_distribution<double> any(-30, 30);
  for (int i = 0; i < 20000; ++i) angles.push_back(any(random));
  for (double a : angles) {
    const PointD q = CosSin(a);
    EXPECT_NEAR(q.x, std::cos(a), 4e-16) << a;
    EXPECT_NEAR(q.y, std::sin(a), 4e-16) << a;
  }
  // Beyond its range it is the library's.
  EXPECT_EQ(CosSin(1e7).x, std::cos(1e7));
  EXPECT_TRUE(std::isnan(CosSin(NAN).y));
}

}  // namespace
}  // namespace vantok
