// The zoom and pan keys. Every comparison is strict, so at equality the clamping branch
// is taken; zoom-out and the pans are clamped to the whole drawing's box.
#include "view/zoom_pan.h"

#include <cmath>

#include "view/view_mapping.h"

namespace vantok {

void ShowWholeDrawing(ViewMapping& view, const DrawingExtents& e) {
  view.viewLeft = e.minX;
  view.viewBottom = e.minY;
  view.viewRight = e.maxX;
  view.viewTop = e.maxY;
  view.viewWidth = std::fabs(e.maxX - e.minX);
  view.viewHeight = std::fabs(e.maxY - e.minY);
}

void ZoomIn(ViewMapping& view) {
  ViewMapping next = view;
  const double ratio = view.viewHeight / view.viewWidth;
  const double d = (next.viewRight - next.viewLeft) / 4;
  const double newLeft = next.viewLeft + d;
  const double newRight = next.viewRight - d;
  if (newLeft < next.viewRight) next.viewLeft = newLeft;
  // Compared with the left edge just set.
  if (newRight > next.viewLeft) next.viewRight = newRight;
  next.viewWidth = std::fabs(next.viewRight - next.viewLeft);
  const double e = (next.viewTop - next.viewBottom) / 4;
  const double newBottom = next.viewBottom + e;
  if (newBottom < next.viewTop) next.viewBottom = newBottom;
  next.viewHeight = ratio * next.viewWidth;
  next.viewTop = next.viewBottom + next.viewHeight;

  // Below one logical unit the whole-unit window extent would collapse to nothing, so
  // zooming in stops there.
  const double smallest = 1.0 / view.unitDivisions;
  if (!(next.viewWidth >= smallest) || !(next.viewHeight >= smallest)) return;
  view = next;
}

void ZoomOut(ViewMapping& view, const DrawingExtents& ext) {
  const double ratio = view.viewHeight / view.viewWidth;
  const double d = (view.viewRight - view.viewLeft) / 4;
  const double newLeft = view.viewLeft - d;
  const double newRight = view.viewRight + d;
  view.viewLeft = newLeft > ext.minX ? newLeft : ext.minX;
  view.viewRight = newRight < ext.maxX ? newRight : ext.maxX;
  view.viewWidth = std::fabs(view.viewRight - view.viewLeft);
  const double e = (view.viewTop - view.viewBottom) / 4;
  const double newBottom = view.viewBottom - e;
  view.viewBottom = newBottom > ext.minY ? newBottom : ext.minY;
  // The top is not clamped: the view may reach above the drawing.
  view.viewHeight = ratio * view.viewWidth;
  view.viewTop = view.viewBottom + view.viewHeight;
}

// The pans move the box by a quarter of its size and keep viewWidth and viewHeight; a
// clamped pan puts the box's edge on the drawing's edge and measures the other edge from
// it with the extent.

void PanLeft(ViewMapping& view, const DrawingExtents& ext) {
  const double d = (view.viewRight - view.viewLeft) / 4;
  const double newLeft = view.viewLeft - d;
  if (newLeft > ext.minX) {
    view.viewLeft = newLeft;
    view.viewRight -= d;
  } else {
    view.viewLeft = ext.minX;
    view.viewRight = ext.minX + view.viewWidth;
  }
}

void PanRight(ViewMapping& view, const DrawingExtents& ext) {
  const double d = (view.viewRight - view.viewLeft) / 4;
  const double newRight = view.viewRight + d;
  if (newRight < ext.maxX) {
    view.viewLeft += d;
    view.viewRight = newRight;
  } else {
    view.viewRight = ext.maxX;
    view.viewLeft = ext.maxX - view.viewWidth;
  }
}

void PanUp(ViewMapping& view, const DrawingExtents& ext) {
  const double e = (view.viewTop - view.viewBottom) / 4;
  const double newTop = view.viewTop + e;
  if (newTop < ext.maxY) {
    view.viewBottom += e;
    view.viewTop = newTop;
  } else {
    view.viewTop = ext.maxY;
    view.viewBottom = ext.maxY - view.viewHeight;
  }
}

void PanDown(ViewMapping& view, const DrawingExtents& ext) {
  const double e = (view.viewTop - view.viewBottom) / 4;
  const double newBottom = view.viewBottom - e;
  if (newBottom > ext.minY) {
    view.viewBottom = newBottom;
    view.viewTop -= e;
  } else {
    view.viewBottom = ext.minY;
    view.viewTop = ext.minY + view.viewHeight;
  }
}

}  // namespace vantok
