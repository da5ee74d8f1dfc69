// The zoom and pan keys. (not yet built)
#include "view/zoom_pan.h"
#include "view/view_mapping.h"

namespace vantok {

void ShowWholeDrawing(ViewMapping&, const DrawingExtents&) {}
void ZoomIn(ViewMapping&) {}
void ZoomOut(ViewMapping&, const DrawingExtents&) {}
void PanLeft(ViewMapping&, const DrawingExtents&) {}
void PanRight(ViewMapping&, const DrawingExtents&) {}
void PanUp(ViewMapping&, const DrawingExtents&) {}
void PanDown(ViewMapping&, const DrawingExtents&) {}

}  // namespace vantok
