// The reference DXF reader: the token reader as it stood before it was made faster, kept
// so that tests can check that the reader gives the same results, value for value.
#pragma once

#include <string_view>

#include "drawing/dxf_reader.h"

namespace vantok::reference {

DxfReadResult DxfReader(ByteSource& source, EntityTable& table, DrawingExtents& extents);
DxfReadResult ReadDxfText(std::string_view text, EntityTable& table, DrawingExtents& extents);
double DxfValue(std::string_view token);

}  // namespace vantok::reference
