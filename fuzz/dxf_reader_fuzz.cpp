// Fuzzes the DXF reader: any bytes, served in chunks of a size the input chooses and
// sometimes ending in a read error, must read to an end with a table and extents that
// hold only finite values, at most 1000 elements and arc angles in 0..360.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "drawing/dxf_dump.h"
#include "drawing/dxf_reader.h"

namespace {

// Serves the bytes in chunks of `chunk` bytes; reports a read error at the end when asked.
class FuzzSource final : public vantok::ByteSource {
 public:
  FuzzSource(std::string_view bytes, std::size_t chunk, bool failAtEnd)
      : bytes_(bytes), chunk_(chunk), failAtEnd_(failAtEnd) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (offset_ == bytes_.size()) return failAtEnd_ ? -1 : 0;
    const std::size_t n = std::min({size, chunk_, bytes_.size() - offset_});
    std::memcpy(buffer, bytes_.data() + offset_, n);
    offset_ += n;
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  bool failAtEnd_;
  std::size_t offset_ = 0;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the chunk size (1..128, or whole 64 KiB reads) and the ending.
  const std::uint8_t control = data[0];
  const std::size_t chunk = (control & 0x7f) == 0 ? 1 << 16 : (control & 0x7f);
  const bool failAtEnd = (control & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  auto table = std::make_unique<vantok::EntityTable>();
  vantok::DrawingExtents extents;
  FuzzSource source(bytes, chunk, failAtEnd);
  const vantok::DxfReadResult result = vantok::DxfReader(source, *table, extents);

  Check(result.count >= 0 && result.count <= vantok::ENTITY_CAPACITY);
  Check(result.leftOut >= 0);
  Check(result.readError == failAtEnd);
  Check(Finite(extents.minX) && Finite(extents.minY) && Finite(extents.maxX) &&
        Finite(extents.maxY));
  for (int k = 0; k < result.count; ++k) {
    const vantok::Entity& e = table->entities[k];
    Check(e.type >= vantok::ENTITY_LINE && e.type <= vantok::ENTITY_ARC);
    Check(Finite(e.x) && Finite(e.y) && Finite(e.p3) && Finite(e.p4) && Finite(e.p5));
    if (e.type == vantok::ENTITY_ARC) {
      Check(e.p4 >= 0.0 && e.p4 <= 360.0 && e.p5 >= 0.0 && e.p5 <= 360.0);
    }
  }
  Check(!vantok::DumpJson(*table, extents, result).empty());
  Check(Finite(vantok::DxfValue(bytes.substr(0, 400))));
  return 0;
}
