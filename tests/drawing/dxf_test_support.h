// Helpers shared by the DXF reader tests: read a text into a fresh table and extents.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Serves the given chunks one Read at a time, then reports the end or a read error.
class ChunkSource final : public ByteSource {
 public:
  ChunkSource(std::vector<std::string> chunks, bool failAtEnd)
      : chunks_(std::move(chunks)), failAtEnd_(failAtEnd) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (next_ == chunks_.size()) return failAtEnd_ ? -1 : 0;
    const std::string& chunk = chunks_[next_++];
    EXPECT_LE(chunk.size(), size);
    chunk.copy(buffer, size);
    return static_cast<std::ptrdiff_t>(std::min(chunk.size(), size));
  }

 private:
  std::vector<std::string> chunks_;
  bool failAtEnd_;
  std::size_t next_ = 0;
};

}  // namespace vantok
