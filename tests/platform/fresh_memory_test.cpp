#include "platform/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace vantok {
namespace {

// Mapping pages ahead must never touch what they hold: a block that was written already
// (the moved elements of a vector that grew, a block the allocator hands out again) keeps
// every byte, and the elements after its mapping read as any vector's would.
TEST(FreshMemory, MappingAheadKeepsWhatTheBlockHolds) {
  std::vector<std::uint32_t> v(3'000'000);
  std::iota(v.begin(), v.end(), 7u);
  PrepareForWriting(v.data(), v.size() * sizeof(v[0]));
  // A block that starts and ends within pages, so that those ends are left alone.
  PrepareForWriting(reinterpret_cast<char*>(v.data()) + 5, v.size() * sizeof(v[0]) - 11);
  for (std::size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], 7u + i) << i;

  ResizeForWriting(v, 5'000'000);  // grows into a new block
  ASSERT_EQ(v.size(), 5'000'000u);
  for (std::size_t i = 0; i < 3'000'000; ++i) ASSERT_EQ(v[i], 7u + i) << i;
  for (std::size_t i = 3'000'000; i < v.size(); ++i) ASSERT_EQ(v[i], 0u) << i;

  ReserveForWriting(v, 10);  // room enough already: nothing moves
  EXPECT_EQ(v.size(), 5'000'000u);
  EXPECT_EQ(v[4'999'999], 0u);
}

}  // namespace
}  // namespace vantok
