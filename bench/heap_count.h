// SPDX-License-Identifier: LGPL-2.1-or-later
#pragma once

// Counts every heap allocation of the program, so a benchmark can say how
// many its measured code made. Include it in the one source file of a
// benchmark program: it replaces the global operator new.

#include <atomic>
#include <cstdlib>
#include <new>

namespace teno::bench {

inline std::atomic<long> heap_allocations{0};

inline long HeapAllocations() { return heap_allocations.load(std::memory_order_relaxed); }

}  // namespace teno::bench

// The replacement pair below is matched; GCC cannot see that once both are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  teno::bench::heap_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
