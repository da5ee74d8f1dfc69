#include "platform/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace vantok {

void PrepareForWriting(void* begin, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  // Worth a call only for many pages; a block of a few is mapped by its faults soon enough.
  constexpr std::size_t LEAST_BYTES = std::size_t{1} << 20;
  if (bytes < LEAST_BYTES) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  // Only the pages the block covers whole: the first and the last may hold other data.
  const auto from = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
  const auto to = (reinterpret_cast<std::uintptr_t>(begin) + bytes) / page * page;
  if (to <= from) return;
  // A kernel without it (before Linux 5.14) refuses: the faults map the pages then.
  (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace vantok
