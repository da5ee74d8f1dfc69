// The G-code blocks of the individual motions: linear moves, the drilling sequence, full
// circles and arcs. Each appends complete lines (ending in CR LF) to the program text.
#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace vantok {

struct MachiningSettings;

inline constexpr std::string_view NC_LINE_END = "\r\n";

void WriteLinearBlock(std::string& out, const MachiningSettings& settings, PointD origin,
                      PointD from, PointD to, std::string_view gCode);
void WriteDrillBlock(std::string& out, const MachiningSettings& settings, PointD origin,
                     PointD from, PointD to, double retractDepth, double plungeDepth);
void WriteCircleBlock(std::string& out, const MachiningSettings& settings, PointD origin,
                      PointD centre, double radius, double direction, PointD start);
void WriteArcBlock(std::string& out, const MachiningSettings& settings, PointD origin,
                   PointD centre, double radius, double startAngle, double endAngle,
                   PointD entry, PointD exit);

}  // namespace vantok
