// Large blocks about to be written for the first time. The kernel maps a fresh page at the
// first write to it, a fault for every 4 KiB; asked to map a whole block at once, it does the
// same work in one call for a little more than half the time. For the large arrays of a
// drawing: its elements, their index and their outlines, tens of megabytes each.
#pragma once

#include <cstddef>
#include <vector>

namespace vantok {

// Maps the whole pages of [begin, begin + bytes) for writing where the system can, and
// leaves them to their faults where it cannot. What the memory holds does not change.
void PrepareForWriting(void* begin, std::size_t bytes);

// Room for n elements in `v`; a new block that the room takes is mapped at once, since every
// element of it is to be written.
template <class T>
void ReserveForWriting(std::vector<T>& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  PrepareForWriting(v.data(), n * sizeof(T));
}

// v.resize(n), its new block mapped at once.
template <class T>
void ResizeForWriting(std::vector<T>& v, std::size_t n) {
  ReserveForWriting(v, n);
  v.resize(n);
}

}  // namespace vantok
