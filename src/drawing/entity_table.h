// The open drawing in memory: a fixed table of elements (lines, points, circles, arcs)
// and the rectangle of drawing units that holds the whole drawing.
#pragma once

#include <array>
#include <cstdint>

namespace vantok {

// Element kinds; a kind plus USED_MARK marks the element as used (the machining origin).
enum EntityType : std::int32_t {
  ENTITY_LINE = 1,
  ENTITY_POINT = 2,
  ENTITY_CIRCLE = 3,
  ENTITY_ARC = 4,
};
inline constexpr std::int32_t USED_MARK = 10;

// One element. The meaning of p3..p5 depends on the type:
//   line:   x, y start; p3, p4 end
//   point:  x, y; p3 colour number (DXF colour index)
//   circle: x, y centre; p3 radius
//   arc:    x, y centre; p3 radius; p4 start angle, p5 end angle (degrees, counter-clockwise)
struct Entity {
  std::int32_t type = 0;
  double x = 0.0;
  double y = 0.0;
  double p3 = 0.0;
  double p4 = 0.0;
  double p5 = 0.0;
  // Which of x, y, p3, p4, p5 the reader wrote for this element (FIELD_* bits), so that a
  // dump can tell a written 0.0 from a field that was never read.
  std::uint8_t written = 0;
};

enum EntityField : std::uint8_t {
  FIELD_X = 1,
  FIELD_Y = 2,
  FIELD_P3 = 4,
  FIELD_P4 = 8,
  FIELD_P5 = 16,
};

// The base kind of an element, used or not (12 -> 2).
inline std::int32_t BaseType(std::int32_t type) { return type > USED_MARK ? type - USED_MARK : type; }
inline bool IsUsed(std::int32_t type) { return type > USED_MARK; }

inline constexpr int ENTITY_CAPACITY = 1000;

struct EntityTable {
  std::array<Entity, ENTITY_CAPACITY> entities{};
  std::int32_t entityCount = 0;  // slots 0 .. entityCount - 1 are valid
  std::int32_t drawingLoaded = 0;  // 1 from the first open on
};

// Left, bottom, right and top of the whole drawing, in drawing units.
struct DrawingExtents {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

}  // namespace vantok
