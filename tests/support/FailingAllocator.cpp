#include "tests/support/FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// 0: no allocation fails. Atomic, as the readers allocate on threads of their own too.
std::atomic<std::size_t> gFailFrom{0};

} // namespace

namespace qortest {

FailAllocationsFrom::FailAllocationsFrom(std::size_t bytes) : previous_(gFailFrom.exchange(bytes)) {}
FailAllocationsFrom::~FailAllocationsFrom() { gFailFrom = previous_; }

} // namespace qortest

void* operator new(std::size_t n) {
  const std::size_t from = gFailFrom.load(std::memory_order_relaxed);
  if (from != 0 && n >= from) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The toolkit allocates with the nothrow form too and frees with the plain delete below: it
// must take its memory from the same allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// The array forms too: the sanitizer's run time would otherwise take them over.
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return ::operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
