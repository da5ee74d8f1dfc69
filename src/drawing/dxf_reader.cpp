// The DXF token reader. (not yet built)
#include "drawing/dxf_reader.h"

namespace vantok {

DxfReadResult DxfReader(ByteSource&, EntityTable&, DrawingExtents&) { return {}; }
DxfReadResult ReadDxfText(std::string_view, EntityTable&, DrawingExtents&) { return {}; }
std::optional<DxfReadResult> ReadDxfFile(const std::filesystem::path&, EntityTable&, DrawingExtents&) {
  return std::nullopt;
}
double DxfValue(std::string_view) { return 0.0; }

}  // namespace vantok
