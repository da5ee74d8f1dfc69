// Entity hit testing. (not yet built)
#include "picking/hit_test.h"

namespace vantok {

double DistanceToLine(double, double, double, double, double, double) { return 0; }
double DistanceToPoint(double, double, double, double) { return 0; }
double DistanceToCircle(double, double, double, double, double) { return 0; }
double DistanceToArc(double, double, double, double, double, double, double) { return 0; }
double PolarAngle(double, double) { return 0; }
std::int32_t NearestEntity(const EntityTable&, std::int16_t, double, double) { return -1; }
EndsByNearness LineEndsByNearness(const Entity&, double, double) { return {}; }
EndsByNearness ArcEndsByNearness(const Entity&, double, double) { return {}; }
PointD ArcStartPoint(const Entity&) { return {}; }
PointD ArcEndPoint(const Entity&) { return {}; }
bool SameWhenRounded(double, double, std::int16_t, std::int16_t) { return false; }
bool RelativeMatch(double, double, double) { return false; }

}  // namespace vantok
