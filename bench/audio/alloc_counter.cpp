// SPDX-License-Identifier: LGPL-2.1-or-later
// Preloaded into the program under measurement: counts every heap
// allocation into a shared counter file, which the audio benchmark reads
// while the program runs (TENO_BENCH_ALLOCS names the file).

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<uint64_t> g_early_count{0};  // before the counter file is mapped
std::atomic<uint64_t>* g_counter = nullptr;

void Count() {
  std::atomic<uint64_t>* counter = g_counter;
  (counter != nullptr ? *counter : g_early_count).fetch_add(1, std::memory_order_relaxed);
}

__attribute__((constructor)) void MapCounter() {
  const char* path = std::getenv("TENO_BENCH_ALLOCS");
  if (path == nullptr) return;
  const int fd = open(path, O_RDWR);
  if (fd < 0) return;
  void* shared = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (shared == MAP_FAILED) return;
  g_counter = static_cast<std::atomic<uint64_t>*>(shared);
  g_counter->fetch_add(g_early_count.load(), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
  Count();
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr) return 12;  // ENOMEM
  *result = pointer;
  return 0;
}

}  // extern "C"
