// Helpers shared by the DXF reader tests: read a text into a fresh table and extents.
#pragma once

#include <memory>
#include <string_view>

#include "drawing/dxf_reader.h"

namespace vantok {

struct DxfRead {
  std::unique_ptr<EntityTable> table = std::make_unique<EntityTable>();
  DrawingExtents extents;
  DxfReadResult result;
  const Entity& operator[](int slot) const { return table->entities[slot]; }
};

inline DxfRead ReadText(std::string_view text) {
  DxfRead read;
  read.result = ReadDxfText(text, *read.table, read.extents);
  return read;
}

inline DxfRead ReadFrom(ByteSource& source) {
  DxfRead read;
  read.result = DxfReader(source, *read.table, read.extents);
  return read;
}

}  // namespace vantok
