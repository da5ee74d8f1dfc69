// The motion blocks. (not yet built)
#include "ncout/motion_blocks.h"
#include "ncout/machining_settings.h"

namespace vantok {

void WriteLinearBlock(std::string&, const MachiningSettings&, PointD, PointD, PointD, std::string_view) {}
void WriteDrillBlock(std::string&, const MachiningSettings&, PointD, PointD, PointD, double, double) {}
void WriteCircleBlock(std::string&, const MachiningSettings&, PointD, PointD, double, double, PointD) {}
void WriteArcBlock(std::string&, const MachiningSettings&, PointD, PointD, double, double, double, PointD, PointD) {}

}  // namespace vantok
