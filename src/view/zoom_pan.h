// The view keys: whole drawing, zoom in and out, and the four pans. Each changes only the
// view mapping; the key handler repaints.
#pragma once

namespace vantok {

struct DrawingExtents;
struct ViewMapping;

void ShowWholeDrawing(ViewMapping& view, const DrawingExtents& extents);  // F1
void ZoomIn(ViewMapping& view);                                          // PageUp
void ZoomOut(ViewMapping& view, const DrawingExtents& extents);          // PageDown
void PanLeft(ViewMapping& view, const DrawingExtents& extents);
void PanRight(ViewMapping& view, const DrawingExtents& extents);
void PanUp(ViewMapping& view, const DrawingExtents& extents);
void PanDown(ViewMapping& view, const DrawingExtents& extents);

}  // namespace vantok
