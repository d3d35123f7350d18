#include "platform/text/EventPacer.h"

#include <chrono>

namespace qor {

std::int64_t TEventPacer::MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool TEventPacer::Check() {
  const std::int64_t now = clock_();
  if (!started_) {
    started_ = true;
    lastDue_ = lastRead_ = now;
    countdown_ = stride_;
    return true;
  }
  const std::int64_t sinceRead = now - lastRead_;
  lastRead_ = now;
  // Aim at a few reads per interval: late by at most about a quarter of it.
  if (sinceRead > interval_ / 4)
    stride_ = 1;
  else if (sinceRead < interval_ / 16 && stride_ < kMaxStride)
    stride_ *= 2;
  countdown_ = stride_;
  if (now - lastDue_ < interval_) return false;
  lastDue_ = now;
  return true;
}

} // namespace qor
