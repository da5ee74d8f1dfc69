// The view keys: the worked sequence from the whole drawing, the clamping at the drawing's
// edges (strict comparisons, so equality clamps), and the lower limit of zooming in.
#include "view/zoom_pan.h"

#include <gtest/gtest.h>

#include "view/view_mapping.h"

namespace vantok {
namespace {

// The fitted extents of the 150 x 100 example in 800 x 600.
const DrawingExtents kExtents{-15, -27.5, 165, 127.5};

void ExpectBox(const ViewMapping& v, double left, double bottom, double right, double top) {
  EXPECT_DOUBLE_EQ(v.viewLeft, left);
  EXPECT_DOUBLE_EQ(v.viewBottom, bottom);
  EXPECT_DOUBLE_EQ(v.viewRight, right);
  EXPECT_DOUBLE_EQ(v.viewTop, top);
}

bool SameView(const ViewMapping& a, const ViewMapping& b) {
  return a.viewLeft == b.viewLeft && a.viewBottom == b.viewBottom && a.viewRight == b.viewRight &&
         a.viewTop == b.viewTop && a.viewWidth == b.viewWidth && a.viewHeight == b.viewHeight;
}

TEST(ZoomPan, WorkedSequence) {
  ViewMapping v;
  ShowWholeDrawing(v, kExtents);
  ExpectBox(v, -15, -27.5, 165, 127.5);
  EXPECT_DOUBLE_EQ(v.viewWidth, 180);
  EXPECT_DOUBLE_EQ(v.viewHeight, 155);

  ZoomIn(v);  // the centre (75, 50) stays
  ExpectBox(v, 30, 11.25, 120, 88.75);
  EXPECT_DOUBLE_EQ(v.viewWidth, 90);
  EXPECT_DOUBLE_EQ(v.viewHeight, 77.5);

  PanLeft(v, kExtents);
  ExpectBox(v, 7.5, 11.25, 97.5, 88.75);
  PanLeft(v, kExtents);  // -15 is not greater than -15: clamped
  ExpectBox(v, -15, 11.25, 75, 88.75);

  PanUp(v, kExtents);
  ExpectBox(v, -15, 30.625, 75, 108.125);
  PanUp(v, kExtents);  // 127.5 is not below 127.5: clamped
  ExpectBox(v, -15, 50, 75, 127.5);

  ZoomOut(v, kExtents);
  ExpectBox(v, -15, 30.625, 97.5, 127.5);
  EXPECT_DOUBLE_EQ(v.viewWidth, 112.5);
  EXPECT_DOUBLE_EQ(v.viewHeight, 96.875);
}

TEST(ZoomPan, WholeDrawingStaysPutUnderPansAndZoomOut) {
  using Op = void (*)(ViewMapping&, const DrawingExtents&);
  const Op ops[] = {PanLeft, PanRight, PanUp, PanDown, ZoomOut};
  for (Op op : ops) {
    ViewMapping v;
    ShowWholeDrawing(v, kExtents);
    const ViewMapping before = v;
    op(v, kExtents);
    EXPECT_TRUE(SameView(v, before));
  }
}

TEST(ZoomPan, ViewLeftOfTheDrawingSnapsBackOrMovesOn) {
  // A zoom window may leave the view outside the drawing.
  const ViewMapping outside{-100, 0, 40, 30, -60, 30};
  ViewMapping v = outside;
  PanLeft(v, kExtents);
  ExpectBox(v, -15, 0, 25, 30);
  v = outside;
  PanRight(v, kExtents);
  ExpectBox(v, -90, 0, -50, 30);
  EXPECT_DOUBLE_EQ(v.viewWidth, 40);
}

TEST(ZoomPan, PansClampOnEachSide) {
  ViewMapping v{100, -20, 60, 40, 160, 20};
  PanRight(v, kExtents);  // 175 passes 165
  ExpectBox(v, 105, -20, 165, 20);
  PanDown(v, kExtents);  // -30 passes -27.5
  ExpectBox(v, 105, -27.5, 165, 12.5);
}

TEST(ZoomPan, ZoomOutStopsAtTheWidthButNotTheTop) {
  ViewMapping v{0, 100, 100, 25, 100, 125};
  ZoomOut(v, kExtents);
  // The left edge clamps, the bottom moves by a quarter, and the top follows the
  // proportion to above maxY 127.5.
  ExpectBox(v, -15, 93.75, 125, 128.75);
  for (int i = 0; i < 3; ++i) ZoomOut(v, kExtents);
  EXPECT_DOUBLE_EQ(v.viewLeft, -15);
  EXPECT_DOUBLE_EQ(v.viewRight, 165);
  EXPECT_DOUBLE_EQ(v.viewWidth, 180);
}

TEST(ZoomPan, ZoomInStopsAtOneDrawingUnit) {
  ViewMapping v{0, 0, 240, 180, 240, 180};
  for (int i = 0; i < 7; ++i) ZoomIn(v);
  EXPECT_DOUBLE_EQ(v.viewWidth, 240.0 / 128);
  const ViewMapping before = v;
  ZoomIn(v);  // would be 0.94 units wide
  EXPECT_TRUE(SameView(v, before));
  // The height is the limit too, for a flat view.
  ViewMapping flat{0, 0, 100, 1.5, 100, 1.5};
  ZoomIn(flat);
  EXPECT_DOUBLE_EQ(flat.viewWidth, 100);
}

TEST(ZoomPan, ZoomInAndOutIsThreeQuartersAfterwards) {
  ViewMapping v{0, 0, 160, 120, 160, 120};
  const DrawingExtents wide{-1000, -1000, 1000, 1000};
  ZoomIn(v);
  ZoomOut(v, wide);
  EXPECT_DOUBLE_EQ(v.viewWidth, 120);
  EXPECT_DOUBLE_EQ(v.viewRight - v.viewLeft, v.viewWidth);
  EXPECT_DOUBLE_EQ(v.viewTop - v.viewBottom, v.viewHeight);
}

}  // namespace
}  // namespace vantok
