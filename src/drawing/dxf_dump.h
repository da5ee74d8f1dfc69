// The JSON line that `vantok --dump` prints: what the reader made of a drawing.
#pragma once

#include <string>

#include "drawing/dxf_reader.h"
#include "drawing/full_dxf_reader.h"

namespace vantok {

std::string DumpJson(const EntityTable& table, const DrawingExtents& extents,
                     const DxfReadResult& result);

// The same for the full reader: every element it made, "leftOut" null when it stopped at its
// limit (how many it left then is not counted), and after the extents the drawing's unit (as
// numbered by $INSUNITS), the conversion to millimetres, and what could not be used.
std::string DumpJson(const FullDrawing& drawing);

}  // namespace vantok
