// The curve reducer under both end rules: merged runs cover exactly the pixels of the segments
// one by one.
#include "platform/text/CurveSpans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace qor;

namespace {

struct Seg {
  int x0, y0, x1, y1;
  bool operator==(const Seg&) const = default;
};

class Recorder : public TLineSink {
public:
  void Line(int x0, int y0, int x1, int y1) override { segments.push_back({x0, y0, x1, y1}); }
  std::vector<Seg> segments;
};

// The pixels of vertical lines under the rule; a slanted line stands for itself, as the same
// slanted lines come out whether runs are merged or not.
std::set<std::pair<int, int>> pixelsOf(const std::vector<Seg>& segments, TEndRule rule) {
  std::set<std::pair<int, int>> out;
  for (const Seg& s : segments) {
    if (s.x0 != s.x1) {
      out.insert({s.x0 + 100000 * (s.x1 - s.x0), s.y0 * 1000 + s.y1});
    } else if (rule == TEndRule::LowerRows) {
      for (int y = std::min(s.y0, s.y1); y < std::max(s.y0, s.y1); ++y) out.insert({s.x0, y});
    } else {
      for (int y = s.y0; y != s.y1; y += s.y1 > s.y0 ? 1 : -1) out.insert({s.x0, y});
    }
  }
  return out;
}

std::vector<std::pair<int, int>> randomCurve(unsigned seed, int points, int perColumn, int rows) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> y(0, rows);
  std::uniform_int_distribution<int> step(0, perColumn);
  std::vector<std::pair<int, int>> curve;
  int x = 0;
  for (int i = 0; i < points; ++i) {
    if (step(random) == 0) ++x;
    // Repeated points and short runs both occur.
    curve.emplace_back(x, i > 0 && step(random) == 0 ? curve.back().second : y(random));
  }
  return curve;
}

} // namespace

TEST(CurveSpans, MergedRunsCoverTheSegmentsPixelsUnderEitherRule) {
  for (const TEndRule rule : {TEndRule::LowerRows, TEndRule::WithoutEnd})
    for (unsigned seed = 1; seed <= 200; ++seed) {
      // Few rows make runs that meet their own rows again; many points per column long runs.
      const auto curve = randomCurve(seed, 60, 1 + static_cast<int>(seed % 7), 1 + seed % 9);
      Recorder merged, single;
      {
        TCurveReducer a(merged, true, rule), b(single, false, rule);
        for (auto [x, y] : curve) {
          a.Add(x, y);
          b.Add(x, y);
        }
      }
      ASSERT_EQ(pixelsOf(merged.segments, rule), pixelsOf(single.segments, rule))
          << "seed " << seed << " rule " << static_cast<int>(rule);
      ASSERT_LE(merged.segments.size(), single.segments.size());
    }
}

TEST(CurveSpans, WithoutEndTheLastPointOfARunCountsOnlyWhenReachedBefore) {
  struct Case {
    std::vector<int> ys;  // the rows of one run in column 5
    int top, bottom;      // the span handed on; top == bottom: none
  } cases[] = {
      {{10, 20}, 10, 20},      // down: the last row is left out
      {{20, 10}, 11, 21},      // up: the same
      {{10, 20, 10}, 10, 21},  // back up: the lowest row was the start of a segment
      {{10, 20, 15}, 10, 21},  // ends inside: reached on the way
      {{10, 10}, 0, 0},        // a point repeated: no segment
      {{10, 20, 20}, 10, 20},  // the repeat adds nothing
      {{10}, 0, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    {
      TCurveReducer reducer(r, true, TEndRule::WithoutEnd);
      for (int y : c.ys) reducer.Add(5, y);
    }
    if (c.top == c.bottom) {
      EXPECT_TRUE(r.segments.empty()) << c.ys.size();
    } else {
      ASSERT_EQ(r.segments.size(), 1u);
      EXPECT_EQ(r.segments[0], (Seg{5, c.top, 5, c.bottom})) << c.ys.front() << " " << c.ys.back();
    }
  }
}

TEST(CurveSpans, RunsInOneColumnBecomeOneSpan) {
  Recorder r;
  {
    TCurveReducer c(r, true);
    for (auto [x, y] : {std::pair{10, 50}, {10, 40}, {10, 60}, {10, 55}, {11, 30}, {12, 31},
                        {12, 31}, {13, 20}})
      c.Add(x, y);
    c.Finish();
    EXPECT_EQ(c.MinY(), 20);
    EXPECT_EQ(c.MaxY(), 60);
  }
  EXPECT_EQ(r.segments, (std::vector<Seg>{{10, 40, 10, 60}, {10, 55, 11, 30}, {11, 30, 12, 31},
                                          {12, 31, 13, 20}}));
  // The same pixels as the segments one by one.
  Recorder all;
  {
    TCurveReducer c(all, false);
    for (auto [x, y] : {std::pair{10, 50}, {10, 40}, {10, 60}, {10, 55}, {11, 30}, {12, 31},
                        {12, 31}, {13, 20}})
      c.Add(x, y);
  }
  EXPECT_EQ(all.segments.size(), 7u);
  EXPECT_EQ(pixelsOf(all.segments, TEndRule::LowerRows), pixelsOf(r.segments, TEndRule::LowerRows));
}

TEST(CurveSpans, NoisyCurveKeepsItsPixels) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> y(0, 60);
  Recorder merged, single;
  TCurveReducer a(merged, true), b(single, false);
  for (int i = 0; i < 30000; ++i) {
    const int x = i / 97, yy = y(random);
    a.Add(x, yy);
    b.Add(x, yy);
  }
  a.Finish();
  b.Finish();
  EXPECT_LT(merged.segments.size(), 2u * 310);
  EXPECT_EQ(single.segments.size(), 29999u);
  EXPECT_EQ(pixelsOf(merged.segments, TEndRule::LowerRows), pixelsOf(single.segments, TEndRule::LowerRows));
}

// Points handed over in batches of any size give what they give one by one, under either rule,
// merged or not, with repeated points and runs across the batches' ends.
TEST(CurveSpans, PointsInBatchesGiveWhatTheyGiveOneByOne) {
  struct Point {
    int X, Y;
  };
  for (const unsigned seed : {1u, 2u, 3u})
    for (const TEndRule rule : {TEndRule::LowerRows, TEndRule::WithoutEnd})
      for (const bool merge : {true, false}) {
        std::vector<Point> curve;
        for (auto [x, y] : randomCurve(seed, 4000, 20, 30)) curve.push_back({x, y});
        Recorder single, batched;
        TCurveReducer a(single, merge, rule), b(batched, merge, rule);
        for (const Point& p : curve) a.Add(p.X, p.Y);
        std::mt19937 random(seed);
        std::uniform_int_distribution<std::size_t> size(1, 60);
        for (std::size_t from = 0; from < curve.size();) {
          const std::size_t n = std::min(size(random), curve.size() - from);
          b.AddAll(&curve[from], n);
          from += n;
        }
        a.Finish();
        b.Finish();
        const std::string name = "seed " + std::to_string(seed) + (merge ? " merged" : "");
        EXPECT_EQ(batched.segments, single.segments) << name;
        EXPECT_EQ(b.Count(), a.Count()) << name;
        EXPECT_EQ((std::vector{b.MinX(), b.MaxX(), b.MinY(), b.MaxY()}),
                  (std::vector{a.MinX(), a.MaxX(), a.MinY(), a.MaxY()}))
            << name;
      }
}
