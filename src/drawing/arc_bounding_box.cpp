// The arc bounding box by the quadrants of the two angles. (not yet built)
#include "drawing/arc_bounding_box.h"

namespace vantok {

bool ArcBoundingBox(double, double, double, double, double, ArcBox&) { return false; }

}  // namespace vantok
