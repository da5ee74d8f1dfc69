// The JSON line of what the reader made of a drawing: every stored element with the
// fields the reader wrote (null for the others) and the extents before any fit.
#include "drawing/dxf_dump.h"

#include <algorithm>

#include "core/state_json.h"

namespace vantok {
namespace {

std::string Field(const Entity& e, EntityField bit, double value) {
  return (e.written & bit) ? JsonNumber(value) : std::string("null");
}

}  // namespace

std::string DumpJson(const EntityTable& table, const DrawingExtents& extents,
                     const DxfReadResult& result) {
  std::string out = "{\"count\": " + std::to_string(result.count) +
                    ", \"leftOut\": " + std::to_string(result.leftOut) + ", \"entities\": [";
  const std::int32_t count = std::min<std::int32_t>(result.count, ENTITY_CAPACITY);
  for (std::int32_t k = 0; k < count; ++k) {
    const Entity& e = table.entities[k];
    if (k > 0) out += ", ";
    out += "{\"type\": " + std::to_string(e.type) + ", \"x\": " + Field(e, FIELD_X, e.x) +
           ", \"y\": " + Field(e, FIELD_Y, e.y) + ", \"p3\": " + Field(e, FIELD_P3, e.p3) +
           ", \"p4\": " + Field(e, FIELD_P4, e.p4) + ", \"p5\": " + Field(e, FIELD_P5, e.p5) + "}";
  }
  out += "], \"extents\": {\"minX\": " + JsonNumber(extents.minX) +
         ", \"minY\": " + JsonNumber(extents.minY) + ", \"maxX\": " + JsonNumber(extents.maxX) +
         ", \"maxY\": " + JsonNumber(extents.maxY) + "}}";
  return out;
}

}  // namespace vantok
