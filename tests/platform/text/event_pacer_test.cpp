// The pacer of long loops: due at once, then about once per interval of time, reading the
// clock seldom while the passes are short and on every pass once they turn slow.
#include "platform/text/EventPacer.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// A clock that the test moves; it counts how often it is read.
std::int64_t fakeNow = 0;
int fakeReads = 0;
std::int64_t FakeClock() {
  ++fakeReads;
  return fakeNow;
}

TEST(EventPacer, DueFirstThenOncePerIntervalReadingTheClockSeldomInAFastLoop) {
  fakeNow = 0;
  fakeReads = 0;
  TEventPacer pacer(10'000'000, &FakeClock);  // 10 ms
  int due = 0;
  // Passes of 40 ns for 1 s of loop time: about a hundred times due, the clock read a few
  // times per interval, never a pass later than a quarter interval plus the largest stride.
  std::int64_t lastDue = 0;
  std::int64_t latest = 0;
  for (int pass = 0; pass < 25'000'000; ++pass) {
    if (pacer.Due()) {
      ++due;
      if (due > 1) latest = std::max(latest, fakeNow - lastDue);
      lastDue = fakeNow;
    }
    fakeNow += 40;
  }
  EXPECT_GE(due, 90);
  EXPECT_LE(due, 100);
  EXPECT_LE(latest, 10'000'000 + 2'500'000 + 40 * TEventPacer::kMaxStride);
  EXPECT_LT(fakeReads, 25'000'000 / 500);
  EXPECT_EQ(pacer.Stride(), TEventPacer::kMaxStride);
}

TEST(EventPacer, ASlowPassBringsTheClockBackToEveryPass) {
  fakeNow = 0;
  fakeReads = 0;
  TEventPacer pacer(10'000'000, &FakeClock);
  for (int pass = 0; pass < 100'000; ++pass) {
    pacer.Due();
    fakeNow += 40;
  }
  ASSERT_GT(pacer.Stride(), 1);
  // Steps of 5 ms from now on: at most one stride of them passes before the pacer notices,
  // and from then on it reads the clock on every pass and is due every second pass.
  int passes = 0;
  while (pacer.Stride() > 1 && passes < TEventPacer::kMaxStride + 1) {
    pacer.Due();
    fakeNow += 5'000'000;
    ++passes;
  }
  EXPECT_LE(passes, TEventPacer::kMaxStride);
  int due = 0;
  for (int pass = 0; pass < 100; ++pass) {
    due += pacer.Due() ? 1 : 0;
    fakeNow += 5'000'000;
  }
  EXPECT_EQ(pacer.Stride(), 1);
  EXPECT_EQ(due, 50);
}

TEST(EventPacer, IntervalZeroIsDueOnEveryPass) {
  fakeNow = 0;
  TEventPacer pacer(0, &FakeClock);
  for (int pass = 0; pass < 1000; ++pass) ASSERT_TRUE(pacer.Due()) << pass;
  EXPECT_EQ(pacer.Stride(), 1);
}

} // namespace
