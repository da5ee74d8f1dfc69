// The JSON dump of what the reader made of a drawing. (not yet built)
#include "drawing/dxf_dump.h"

namespace vantok {

std::string DumpJson(const EntityTable&, const DrawingExtents&, const DxfReadResult&) { return "{}"; }

}  // namespace vantok
