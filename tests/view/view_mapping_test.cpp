// The view mapping: the fit of a freshly read drawing, the two whole-unit conversions, and
// the round trip of a drawing point to a pixel and a click back to drawing units.
#include "view/view_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/recording_window_system.h"

namespace vantok {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Where a drawing point lands through a client context mapped as the renderer maps it.
PointI DrawnAt(WindowSystem& ws, const ViewMapping& view, std::int32_t x, std::int32_t y) {
  auto context = ws.ViewContext();
  ApplyViewMapping(*context, view, Conversion::Truncating);
  return context->Mapping().LogicalToDevice(x, y);
}

TEST(ViewMapping, WorkedExampleFitsDrawsAndClicksBack) {
  DrawingExtents e{0, 0, 150, 100};
  ViewMapping view;
  FitViewToDrawing(e, view, {800, 600});
  EXPECT_DOUBLE_EQ(e.minX, -15);
  EXPECT_DOUBLE_EQ(e.minY, -27.5);
  EXPECT_DOUBLE_EQ(e.maxX, 165);
  EXPECT_DOUBLE_EQ(e.maxY, 127.5);
  EXPECT_DOUBLE_EQ(view.viewWidth, 180);
  EXPECT_DOUBLE_EQ(view.viewHeight, 135);
  EXPECT_DOUBLE_EQ(view.viewLeft, -15);
  EXPECT_DOUBLE_EQ(view.viewBottom, -27.5);
  EXPECT_DOUBLE_EQ(view.viewRight, 165);
  EXPECT_DOUBLE_EQ(view.viewTop, 127.5);

  RecordingWindowSystem ws({800, 600});
  EXPECT_EQ(DrawnAt(ws, view, 50, 50), (PointI{289, 258}));
  // The click maps with the rounded origin -28, so it reads one unit below the drawn point.
  EXPECT_EQ(ClientToDrawing(ws, view, 289, 258), (PointI{50, 49}));
}

struct FitCase {
  const char* name;
  DrawingExtents read;
  SizeI client;
  DrawingExtents fitted;
  double viewWidth, viewHeight;
};

TEST(ViewMapping, FitTable) {
  const FitCase cases[] = {
      // Relatively wider than the client: Y is widened from the height before the margins.
      {"reader example", {10, 10, 90, 50}, {800, 600}, {2, -10, 98, 70}, 96, 72},
      // sx == sy takes the second branch: X becomes 1.4 W0 wide while viewWidth is 1.2 W0.
      {"equal proportions", {0, 0, 80, 60}, {800, 600}, {-16, -6, 96, 66}, 96, 72},
      // A tall drawing fills the height; X is widened around it.
      {"tall", {0, 0, 50, 200}, {800, 600}, {-140, -20, 190, 220}, 320, 240},
      // A single point is shown in a 10 x 10 box around it.
      {"single point", {5, 5, 5, 5}, {800, 600}, {-4, -1, 14, 11}, 16, 12},
      // A client area of no size counts as 1 x 1 pixel.
      {"zero client", {0, 0, 150, 100}, {0, 0}, {-15, -50, 165, 150}, 180, 180},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingExtents e = c.read;
    ViewMapping view;
    FitViewToDrawing(e, view, c.client);
    EXPECT_NEAR(e.minX, c.fitted.minX, 1e-9);
    EXPECT_NEAR(e.minY, c.fitted.minY, 1e-9);
    EXPECT_NEAR(e.maxX, c.fitted.maxX, 1e-9);
    EXPECT_NEAR(e.maxY, c.fitted.maxY, 1e-9);
    EXPECT_NEAR(view.viewWidth, c.viewWidth, 1e-9);
    EXPECT_NEAR(view.viewHeight, c.viewHeight, 1e-9);
    // The view box starts as a copy of the fitted extents.
    EXPECT_EQ(view.viewLeft, e.minX);
    EXPECT_EQ(view.viewBottom, e.minY);
    EXPECT_EQ(view.viewRight, e.maxX);
    EXPECT_EQ(view.viewTop, e.maxY);
  }
}

TEST(ViewMapping, EqualProportionsPutTheRightEdgeOnTheClientEdge) {
  DrawingExtents e{0, 0, 80, 60};
  ViewMapping view;
  FitViewToDrawing(e, view, {800, 600});
  RecordingWindowSystem ws({800, 600});
  EXPECT_EQ(DrawnAt(ws, view, 80, 0).x, 800);
}

struct ConversionCase {
  double value;
  std::int32_t truncated, rounded;
};

TEST(ViewMapping, WholeUnitConversions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const ConversionCase cases[] = {
      {12.7, 12, 13},
      {-27.5, -27, -28},
      {-27.4, -27, -27},
      {2.4, 2, 2},
      {2.41, 2, 3},
      {0.0, 0, 0},
      {1e300, kIntMax, kIntMax},
      {-1e300, kIntMin, kIntMin},
      {inf, kIntMax, kIntMax},
      {nan, 0, 0},
      {2147483647.9, kIntMax, kIntMax},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ConvertToWhole(c.value, Conversion::Truncating), c.truncated);
    EXPECT_EQ(ConvertToWhole(c.value, Conversion::Rounding), c.rounded);
  }
}

TEST(ViewMapping, ApplySetsIsotropicYUpwardFromTheBottomLeft) {
  ViewMapping view{-15, -27.5, 180, 135, 165, 127.5};
  RecordingWindowSystem ws({800, 600});
  auto context = ws.ViewContext();
  ApplyViewMapping(*context, view, Conversion::Rounding);
  const DeviceMapping& m = context->Mapping();
  EXPECT_EQ(m.Mode(), MapMode::Isotropic);
  EXPECT_EQ(m.WindowExt(), (PointI{180, 135}));
  EXPECT_EQ(m.ViewportExt(), (PointI{800, -600}));
  EXPECT_EQ(m.WindowOrg(), (PointI{-15, -28}));
  EXPECT_EQ(m.ViewportOrg(), (PointI{0, 600}));
}

TEST(ViewMapping, HugeCoordinatesStayFiniteAndConvertWithoutOverflow) {
  const double huge = std::numeric_limits<double>::max();
  const DrawingExtents boxes[] = {
      {-1e300, -1e300, 1e300, 1e300}, {-huge, -huge, huge, huge}, {0, 0, 1e300, 1}};
  for (const DrawingExtents& box : boxes) {
    DrawingExtents e = box;
    ViewMapping view;
    FitViewToDrawing(e, view, {800, 600});
    for (double v : {e.minX, e.minY, e.maxX, e.maxY, view.viewLeft, view.viewBottom, view.viewWidth,
                     view.viewHeight, view.viewRight, view.viewTop}) {
      EXPECT_TRUE(std::isfinite(v)) << v;
    }
    // The sanitizer build checks that no conversion overflows; the bottom-left pixel still
    // reads back as the view's clamped origin.
    RecordingWindowSystem ws({800, 600});
    EXPECT_EQ(ClientToDrawing(ws, view, 0, 600),
              (PointI{ConvertToWhole(view.viewLeft, Conversion::Rounding),
                      ConvertToWhole(view.viewBottom, Conversion::Rounding)}));
    DrawnAt(ws, view, kIntMax, kIntMin);
  }
}

}  // namespace
}  // namespace vantok
