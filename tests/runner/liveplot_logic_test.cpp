// The live plot's arithmetic without a window: paging, number formats, colours, corner clicks,
// the zoom selection and the guards against odd kernel values.
#include "runner/logic/Qor32Format.h"
#include "runner/logic/Qor32Plot.h"
#include "runner/logic/Qor32Runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace qor;

TEST(LivePlotPaging, PagesStepsAndThinning) {
  struct Case {
    std::int32_t steps;
    double start, stop, pages;
    TPaging expected;
  };
  const Case cases[] = {
      {8761, 0, 8760, -1, {12, 730, 1, 730}},   // 12.17 pages round to 12
      {361, 0, 360, -1, {1, 360, 1, 360}},      // 0.5 rounds to 0 (halves to even), so one page
      {1081, 0, 1080, -1, {2, 540, 1, 540}},    // 1.5 rounds to 2
      {9001, 0, 1, 3, {3, 3000, 3, 1000}},
      {1002, 0, 1, 1, {1, 1001, 2, 500}},
      {1001, 0, 1, 1, {1, 1000, 1, 1000}},
      {1, 0, 0, 1, {1, 1, 1, 1}},               // start = stop: one step call
      {10, 0, 1, 4, {4, 2, 1, 2}},              // 9 / 4 = 2.25 steps per page round to 2
      {11, 0, 1, 5, {5, 2, 1, 2}},
      {5, 0, 1, 100, {100, 1, 1, 1}},           // more pages than steps
      {5, 0, 1, 0, {1, 4, 1, 4}},               // no pages asked for: one
      {5, 0, 1, std::nan(""), {1, 4, 1, 4}},
      {5, 0, 1, 1e300, {std::numeric_limits<std::int32_t>::max(), 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const TPaging p = ComputePaging(c.steps, c.start, c.stop, c.pages);
    SCOPED_TRACE(testing::Message() << c.steps << " steps, pages slot " << c.pages);
    EXPECT_EQ(p.PageCount, c.expected.PageCount);
    EXPECT_EQ(p.StepsPerPage, c.expected.StepsPerPage);
    EXPECT_EQ(p.StepsPerPoint, c.expected.StepsPerPoint);
    EXPECT_EQ(p.PointsPerPage, c.expected.PointsPerPage);
  }
}

// The run loop counts down to the next stored point: from any step call on, the step it counts
// to is the first one at which (i + 1) mod StepsPerPoint = 0, also across the 32-bit range.
TEST(LivePlotPaging, NextStoredPointFromAnyStep) {
  for (const std::int32_t k : {1, 2, 3, 7, 1000}) {
    TLivePlot plot;
    plot.Paging.StepsPerPoint = k;
    for (const std::int64_t from :
         {std::int64_t{-5}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, std::int64_t{998},
          std::int64_t{999}, std::int64_t{1000}, std::int64_t{std::numeric_limits<std::int32_t>::max()} - 3}) {
      SCOPED_TRACE(testing::Message() << "every " << k << " steps, from step " << from);
      std::int64_t expected = from;
      while ((expected + 1) % k != 0) ++expected;
      EXPECT_EQ(plot.NextPointStep(from), expected);
      for (std::int64_t i = from; i <= expected; ++i) EXPECT_EQ(plot.PointDue(i), i == expected);
    }
  }
}

TEST(LivePlotFormat, LegendValues) {
  struct Case {
    double v;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},          {1, "1.0000"},       {2, "2.000"},        {10, "10.00"},
      {123.456, "123.5"},   {12345, "12345"},    {0.5, "0.5000"},     {0.001, "0.0010000"},
      {-0.1, "-0.10000"},   {5E-7, "5.0000E-07"}, {2.5E6, "2.5000E+06"}, {-2.5E6, "-2.5000E+06"},
      {1E-5, "0.000010000"}, {99999, "99999"},    {1E6, "1000000"},    {1E30, "1.0000E+30"},
      {1E-300, "1.0000E-300"},
  };
  for (const Case& c : cases) {
    TValueFormat f;
    ChooseValueFormat(f, 4, c.v);
    EXPECT_EQ(FormatValue(f, c.v), c.text) << c.v;
  }
}

TEST(LivePlotFormat, AxisLabelsAndOddValues) {
  TValueFormat f;
  ChooseAxisFormat(f, 20, 100);
  EXPECT_EQ(FormatValue(f, 0), "0.0");
  EXPECT_EQ(FormatValue(f, 20), "20.0");
  EXPECT_EQ(FormatValue(f, 100), "100.0");
  ChooseAxisFormat(f, 200, 1000);
  EXPECT_EQ(FormatValue(f, 1000), "1000");
  ChooseAxisFormat(f, 4000, 20000);
  EXPECT_EQ(FormatValue(f, 0), "0.000E+00");
  EXPECT_EQ(FormatValue(f, 20000), "2.000E+04");
  ChooseAxisFormat(f, 2E8, 10);  // only the maximum decides: -1E9 to 10 stays fixed
  EXPECT_TRUE(f.Fixed);
  EXPECT_EQ(FormatValue(f, -1E9), "-1000000000");
  ChooseAxisFormat(f, 5, 10);
  EXPECT_EQ(FormatValue(f, -1E30), "-1000000000000000020000000000000.00");  // 18 digits, then zeros
  EXPECT_EQ(FormatValue(f, 1.25), "1.25");
  EXPECT_EQ(FormatValue(f, -0.0), "0.00");
  EXPECT_EQ(FormatValue(f, std::nan("")), "NAN");
  EXPECT_EQ(FormatValue(f, -INFINITY), "-INF");
  ChooseValueFormat(f, 4, INFINITY);  // no out-of-range integer conversion on the way
  EXPECT_EQ(FormatValue(f, INFINITY), "INF");
  ChooseValueFormat(f, 4, std::nan(""));
  EXPECT_EQ(FormatValue(f, std::nan("")), "NAN");
}

TEST(LivePlotFormat, TimeText) {
  EXPECT_EQ(SimulationTimeText(12.5), "Simulation Time =  12.5 , hr");
  EXPECT_EQ(SimulationTimeText(0), "Simulation Time =   0.0 , hr");
  EXPECT_EQ(SimulationTimeText(123456.25), "Simulation Time =123456.2 , hr");
  EXPECT_EQ(SimulationTimeText(-3), "Simulation Time =  -3.0 , hr");
}

TEST(LivePlotColors, IndexesOutsideTheTablesAndTheTenthCurve) {
  for (int i : {-1, 12}) EXPECT_EQ(ColorOf(i), QColor(0, 0, 0)) << i;
  // The tenth curve's colour is our own choice: it must differ from every other curve's.
  for (int k = 1; k <= 20; ++k) {
    if (k == 10) continue;
    EXPECT_NE(CurveColorOf(10), CurveColorOf(k)) << k;
  }
}

TEST(LivePlotAxis, CornerClicks) {
  TAxis a;
  a.Min = 0;
  a.Max = 100;
  a.Divisions = 5;
  EXPECT_TRUE(CornerWiden(a, 1));  // top-left: one division more at the top
  EXPECT_DOUBLE_EQ(a.Max, 120);
  EXPECT_EQ(a.Divisions, 6);
  EXPECT_TRUE(CornerNarrow(a, 1));
  EXPECT_DOUBLE_EQ(a.Max, 100);
  EXPECT_EQ(a.Divisions, 5);
  EXPECT_TRUE(CornerWiden(a, 4));  // bottom-right lowers Min
  EXPECT_DOUBLE_EQ(a.Min, -20);
  EXPECT_EQ(a.Divisions, 6);
  EXPECT_TRUE(CornerNarrow(a, 2));
  EXPECT_DOUBLE_EQ(a.Min, 0);
  for (int i = 0; i < 10; ++i) CornerNarrow(a, 3);
  EXPECT_EQ(a.Divisions, 1);
  EXPECT_DOUBLE_EQ(a.Max, 20);
  EXPECT_FALSE(CornerNarrow(a, 3));  // stops at one division
  EXPECT_DOUBLE_EQ(a.Max, 20);
  EXPECT_FALSE(CornerWiden(a, 0));
  EXPECT_EQ(AxisOfCorner(2), 0);
  EXPECT_EQ(AxisOfCorner(3), 1);
  a.Min = -1.5E308;
  a.Max = 1.5E308;
  a.Divisions = 1;
  EXPECT_FALSE(CornerWiden(a, 1));  // would leave the finite numbers: unchanged
  EXPECT_DOUBLE_EQ(a.Max, 1.5E308);
  EXPECT_EQ(a.Divisions, 1);
}

TEST(LivePlotPixels, PositionsStayFiniteAndInRange) {
  EXPECT_EQ(PointX(85, 630, 1, 10), 85);
  EXPECT_EQ(PointX(85, 630, 11, 10), 715);
  EXPECT_EQ(PointX(85, 630, 2, 3), 85 + 210);
  EXPECT_EQ(ValueY(560, 450, 50, 0, 100), 335);
  EXPECT_EQ(ValueY(560, 450, 50, 7, 7), 560);            // Min = Max
  EXPECT_EQ(ValueY(560, 450, 1E300, 0, 1), 560 - 1000000);
  EXPECT_EQ(ValueY(560, 450, std::nan(""), 0, 1), 560);
  EXPECT_EQ(TickOffset(1, 630, 20), 32);   // 31.5 rounds to even
  EXPECT_EQ(TickOffset(3, 630, 20), 94);   // 94.5 rounds to even
  EXPECT_EQ(TickOffset(1, 630, 0), 0);
  EXPECT_EQ(RoundCount(12, 0, 10), 10);
  EXPECT_EQ(RoundCount(-3, 0, 10), 0);
  EXPECT_EQ(RoundCount(2.5, 0, 10), 2);
  EXPECT_EQ(RoundCount(std::nan(""), 1, 10), 1);
  EXPECT_DOUBLE_EQ(Real6Value(1E300), static_cast<double>(qor::real6Max()));
  EXPECT_DOUBLE_EQ(Real6Value(-INFINITY), -static_cast<double>(qor::real6Max()));
  EXPECT_EQ(Real6Value(std::nan("")), 0);
  EXPECT_EQ(Real6Value(1E-40), 0);
  EXPECT_EQ(Real6Value(0.75), 0.75);
}

// The simulated time over many steps is the same, bit for bit, as adding and storing one step
// after another; also where the additions round (large times, steps far below the time's
// resolution, times that pass a power of two or zero) and at the ends of the Real6 range.
// A refresh waits about a frame, and the more of the canvas it copies the longer: the whole
// canvas at most every 50 ms, whatever the canvas.
TEST(LivePlotPixels, RefreshesThatCopyMuchWaitLonger) {
  struct Case {
    std::int64_t dirty, canvas, ms;
  };
  for (const Case c : {Case{0, 1200000, 16}, Case{100000, 1200000, 16}, Case{400000, 1200000, 16},
                       Case{600000, 1200000, 25}, Case{1200000, 1200000, 50},
                       Case{5000000, 1200000, 50}, Case{7, 0, 16}})
    EXPECT_EQ(RefreshIntervalMs(c.dirty, c.canvas), c.ms) << c.dirty << " of " << c.canvas;
}

TEST(LivePlotTime, ManyStepsAtOnceGiveTheTimeOfOneStepAfterAnother) {
  struct Case {
    double start, step;
    int steps;
  };
  const Case cases[] = {
      {0, 0.1, 20000},        {0, 0.05, 100000},  {1e7, 0.1, 5000},  {1e9, 1e-3, 3000},
      {1023.9, 0.01, 2000},   {-1, 0.1, 30},      {-5e-5, 1e-6, 100}, {0, 1, 100000},
      {1e37, 1e35, 200},      {3e-38, 1e-39, 50}, {1099511627776.0, 1, 50}, {0.5, 0.25, 70000},
      {1099511627000.0, 2, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.step));
    const Real6 start = ToReal6(c.start), step = ToReal6(c.step);
    Real6 oneByOne = start;
    for (int i = 1; i <= c.steps; ++i) {
      oneByOne = ToReal6(static_cast<double>(static_cast<long double>(oneByOne.value()) +
                                             static_cast<long double>(step.value())));
      if (i % 997 == 0 || i == c.steps) {
        ASSERT_EQ(AdvancedTime(start, step, i).value(), oneByOne.value()) << i;
      }
    }
  }
  EXPECT_EQ(AdvancedTime(ToReal6(2.5), ToReal6(1), 0).value(), 2.5);
}

namespace {

struct KernelBuffers {
  double params[20] = {};
  double values[20] = {};
  char labels[160];
  char titles[100];
  KernelBuffers() {
    std::memset(labels, ' ', sizeof labels);
    std::memset(titles, ' ', sizeof titles);
  }
};

} // namespace

TEST(LivePlotInit, OddCountsAndValuesFromTheKernel) {
  KernelBuffers b;
  b.params[1] = 10;
  b.params[5] = 14;       // more than ten curves on the left
  b.params[6] = -2;       // fewer than none on the right
  b.params[7] = NAN;
  b.params[8] = INFINITY;
  b.params[14] = 1;
  b.params[15] = 0;       // no time divisions
  for (int k = 0; k < 20; ++k) b.values[k] = k == 3 ? 1E300 : k;
  std::memcpy(b.labels + 8 * 2, "THIRD\0XX", 8);
  std::memcpy(b.titles, "Temperature, C", 14);
  TLivePlot p;
  p.Init(11, b.params, b.values, b.labels, b.titles);
  EXPECT_EQ(p.Axes[0].CurveCount, 10);
  EXPECT_EQ(p.Axes[1].CurveCount, 0);
  EXPECT_EQ(p.Axes[0].Min, 0);
  EXPECT_DOUBLE_EQ(p.Axes[0].Max, static_cast<double>(qor::real6Max()));
  EXPECT_EQ(p.TimeDivisions, 1);
  EXPECT_EQ(p.Axes[0].Labels[2], "THIRD");
  EXPECT_EQ(p.Axes[0].Labels[0], "        ");
  EXPECT_EQ(p.Title1, "Temperature, C");
  EXPECT_EQ(p.Title2, " ");  // a blank title keeps its first character
  EXPECT_DOUBLE_EQ(p.Axes[0].Point(3, 1), static_cast<double>(qor::real6Max()));
  EXPECT_EQ(p.Axes[0].Pens[0], QColor(255, 0, 0));
  // A page never takes more points than its buffers hold.
  int stored = 0;
  while (p.StorePoint(b.values)) ++stored;
  EXPECT_EQ(stored, PointCapacity - 1);
  EXPECT_EQ(p.PointIndex, PointCapacity);
  p.NewPage();
  EXPECT_EQ(p.PointIndex, 1);
  EXPECT_EQ(p.PageNo, 2);
  EXPECT_DOUBLE_EQ(p.Axes[0].Point(5, 1), 5);
}

TEST(LivePlotZoom, SelectionFromADrag) {
  KernelBuffers b;
  b.params[1] = 100;
  b.params[5] = 1;
  b.params[6] = 1;
  b.params[7] = 0;
  b.params[8] = 100;
  b.params[9] = -10;
  b.params[10] = 10;
  b.params[14] = 2;
  b.params[15] = 5;
  TLivePlot p;
  p.Init(101, b.params, b.values, b.labels, b.titles);  // 2 pages of 50 steps, 50 points each
  ASSERT_EQ(p.Paging.PointsPerPage, 50);
  const TRect plot{85, 110, 585, 510};                // 500 by 400 pixels
  std::vector<std::int32_t> x(PointCapacity + 1, 0);
  for (int i = 1; i <= 21; ++i) {
    if (i > 1) p.StorePoint(b.values);
    x[static_cast<std::size_t>(i)] = PointX(plot.Left, 500, i, 50);  // 10 pixels apart
  }
  p.PageNo = 2;
  EXPECT_TRUE(ZoomDragQualifies(100, 200, 111, 211, 200));
  EXPECT_FALSE(ZoomDragQualifies(100, 200, 110, 300, 200));   // 10 pixels are not enough
  EXPECT_FALSE(ZoomDragQualifies(300, 300, 100, 400, 200));   // leftwards never zooms
  EXPECT_FALSE(ZoomDragQualifies(100, 200, 300, 400, 10));    // nothing drawn yet

  EXPECT_TRUE(SelectZoom(p, x, plot, 101, 210, 172, 410));
  EXPECT_EQ(p.ZoomFirst, 3);   // x 105
  EXPECT_EQ(p.ZoomLast, 9);    // x 165
  EXPECT_DOUBLE_EQ(p.ZoomTimeMin, Real6Value(50 + 50.0 / 500 * 20));
  EXPECT_DOUBLE_EQ(p.ZoomTimeMax, Real6Value(50 + 50.0 / 500 * 80));
  EXPECT_DOUBLE_EQ(p.Axes[0].ZoomMin, 25);   // 100 pixels above the bottom
  EXPECT_DOUBLE_EQ(p.Axes[0].ZoomMax, 75);
  EXPECT_DOUBLE_EQ(p.Axes[1].ZoomMin, -5);
  EXPECT_DOUBLE_EQ(p.Axes[1].ZoomMax, 5);

  EXPECT_FALSE(SelectZoom(p, x, plot, 101, 210, 132, 410));  // points 3 to 5: too few
  EXPECT_EQ(p.ZoomLast - p.ZoomFirst, 2);
  EXPECT_FALSE(SelectZoom(p, x, plot, 400, 50, 500, 600));   // right of the last point
  EXPECT_EQ(p.ZoomFirst, 21);
  EXPECT_EQ(p.ZoomLast, 21);
  EXPECT_DOUBLE_EQ(p.Axes[0].ZoomMin, 0);     // below the plot counts as its bottom
  EXPECT_DOUBLE_EQ(p.Axes[0].ZoomMax, 100);   // above it as its top

  EXPECT_EQ(PointAtX(x, 21, 101, plot.Right), 3);
  EXPECT_EQ(PointAtX(x, 21, 105, plot.Right), 3);
  EXPECT_EQ(PointAtX(x, 21, 400, plot.Right), 21);
  EXPECT_EQ(PointAtX(x, 21, 585, plot.Right), 21);
}

// Runs written each pixel once give the image that writing every run in its order gives: runs
// that overlap, nest, touch and repeat in a few columns, and a stride wider than the columns.
TEST(TopmostRuns, EachPixelTakesTheColourOfTheLastRunThatCoversIt) {
  constexpr int kWidth = 7, kHeight = 40, kStride = 9;
  std::mt19937 random(20261216);
  for (int batch = 0; batch < 200; ++batch) {
    std::vector<std::uint32_t> expected(kStride * kHeight, 0xDEAD), written = expected;
    TTopmostRuns runs;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int n = 0; n < count; ++n) {
      const int x = static_cast<int>(random() % kWidth);
      int top = static_cast<int>(random() % kHeight), bottom = static_cast<int>(random() % (kHeight + 1));
      if (random() % 4 == 0) bottom = top;  // an empty run writes nothing
      if (top > bottom) std::swap(top, bottom);
      const std::uint32_t color = 1 + n;
      for (int y = top; y < bottom; ++y) expected[y * kStride + x] = color;
      runs.Add(x, top, bottom, color);
    }
    runs.WriteTo(written.data(), kStride);
    ASSERT_EQ(written, expected) << "batch " << batch;
    EXPECT_TRUE(runs.Empty());
  }
}

TEST(TopmostRuns, ARunUnderLaterRunsWritesOnlyWhatTheyLeaveOpen) {
  // Column 0: rows 2..9 by the first run, then rows 0..3 and 6..11 on top of it; column 1 apart.
  std::vector<std::uint32_t> px(2 * 12, 0);
  TTopmostRuns runs;
  runs.Add(0, 2, 10, 1);
  runs.Add(1, 5, 6, 4);
  runs.Add(0, 0, 4, 2);
  runs.Add(0, 6, 12, 3);
  runs.WriteTo(px.data(), 2);
  std::vector<std::uint32_t> column0, column1;
  for (int y = 0; y < 12; ++y) {
    column0.push_back(px[y * 2]);
    column1.push_back(px[y * 2 + 1]);
  }
  EXPECT_EQ(column0, (std::vector<std::uint32_t>{2, 2, 2, 2, 1, 1, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(column1, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0}));
}
