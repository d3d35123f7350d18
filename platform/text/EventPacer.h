#pragma once
// When a long loop (the runner's steps, the lines of a deck being read) handles pending events or
// shows its progress: about once per interval of time, while the clock is read only every so many
// passes. A clock read costs about as much as a trivial kernel step, so the number of passes
// between reads follows the pace of the loop: it doubles while the reads come much closer
// together than the interval and drops back to 1 as soon as a pass turns slow.
#include <cstdint>

namespace qor {

class TEventPacer {
public:
  using Clock = std::int64_t (*)();  // nanoseconds, never decreasing
  static constexpr std::int32_t kMaxStride = 1024;

  explicit TEventPacer(std::int64_t intervalNs, Clock clock = &MonotonicNs)
      : interval_(intervalNs), clock_(clock) {}

  // True on the first call and then on the first pass that finds the interval passed since the
  // last true; with an interval of 0, on every call.
  bool Due() {
    if (--countdown_ > 0) return false;
    return Check();
  }

  std::int32_t Stride() const { return stride_; }
  static std::int64_t MonotonicNs();

private:
  bool Check();

  std::int64_t interval_;
  Clock clock_;
  std::int64_t lastDue_ = 0;
  std::int64_t lastRead_ = 0;
  bool started_ = false;
  std::int32_t stride_ = 1;
  std::int32_t countdown_ = 1;
};

} // namespace qor
