// The G-code blocks of the individual motions: linear moves, the Z moves, the drilling
// sequence, full circles and arcs. Each appends complete lines (ending in CR LF) to the text.
#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace vantok {

struct MachiningSettings;

inline constexpr std::string_view NC_LINE_END = "\r\n";

// Every writer returns false when one of its numbers cannot be written truthfully (not
// finite, or more than 8 digits before the point); the program must then not be used.
//
// X and Y: relative output writes each position's rounded offset from the machining
// origin minus the block start's, so travels add up exactly; absolute output writes the
// end's rounded offset from the origin. I and J are the rounded centre minus the rounded
// start, so the machine's centre is the drawing's centre rounded.

// gCode "G00" (rapid) or "G01" (feed).
[[nodiscard]] bool WriteLinearBlock(std::string& out, const MachiningSettings& settings,
                                    PointD origin, PointD from, PointD to, std::string_view gCode);

// Depths are drawing units below the work surface; a negative depth lies above it. The
// Z word always carries the signed value of the motion, so it never reads "Z--", and a
// depth of 0 reads Z0 like any other zero.
// Plunge from the surface to the depth.
[[nodiscard]] bool WritePlungeLine(std::string& out, const MachiningSettings& settings,
                                   double depth);
// Retract from the depth to the surface; in absolute mode up to the height of the depth
// above the surface, never below it.
[[nodiscard]] bool WriteRetractLine(std::string& out, const MachiningSettings& settings,
                                    double depth);
// From one cutting depth to another without leaving the work.
[[nodiscard]] bool WriteDepthMoveLine(std::string& out, const MachiningSettings& settings,
                                      double fromDepth, double toDepth);

// Retract from retractDepth, rapid move, plunge to plungeDepth: three lines.
[[nodiscard]] bool WriteDrillBlock(std::string& out, const MachiningSettings& settings,
                                   PointD origin, PointD from, PointD to, double retractDepth,
                                   double plungeDepth);

// G03 when direction is exactly 1.0, else G02; relative output always reads "X0Y0I".
[[nodiscard]] bool WriteCircleBlock(std::string& out, const MachiningSettings& settings,
                                    PointD origin, PointD centre, double radius, double direction,
                                    PointD start);

// The drawing's arc runs counter-clockwise from startAngle to endAngle (degrees); the block
// is G03 when the entry is nearer to the start-angle end than to the end-angle end.
[[nodiscard]] bool WriteArcBlock(std::string& out, const MachiningSettings& settings, PointD origin,
                                 PointD centre, double radius, double startAngle, double endAngle,
                                 PointD entry, PointD exit);

}  // namespace vantok
