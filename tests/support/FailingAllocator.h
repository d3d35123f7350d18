#pragma once
// The operator new of the test programs that link qor_failing_allocator: while a
// FailAllocationsFrom lives, every allocation of its size or more fails as one fails when
// memory runs out, so that a test sees what a reader or a dialog does then.
#include <cstddef>

namespace qortest {

class FailAllocationsFrom {
public:
  explicit FailAllocationsFrom(std::size_t bytes);
  ~FailAllocationsFrom();
  FailAllocationsFrom(const FailAllocationsFrom&) = delete;
  FailAllocationsFrom& operator=(const FailAllocationsFrom&) = delete;

private:
  std::size_t previous_;
};

} // namespace qortest
