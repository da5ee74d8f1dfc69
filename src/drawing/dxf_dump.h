// The JSON line that `vantok --dump` prints: what the reader made of a drawing.
#pragma once

#include <string>

#include "drawing/dxf_reader.h"

namespace vantok {

std::string DumpJson(const EntityTable& table, const DrawingExtents& extents,
                     const DxfReadResult& result);

}  // namespace vantok
