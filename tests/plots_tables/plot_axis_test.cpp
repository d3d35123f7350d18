/*
 * Tests the axis arithmetic. MakeAxisScale builds a scale from limits, a log flag, an interval
 * count and a pixel start and span. ValueToPixel maps a value onto that span. NextTick walks the
 * ticks one index at a time from the previous tick. TickLabel, SplitExponentLabel and
 * ExponentFontSize prepare labels, and MinorTickPixel places minor ticks. allTicks drives NextTick
 * exactly as a caller must: index from 1, previous starting at the minimum, stopping at Last.
 */
#include "plots_tables/logic/Plotf_Axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace qor;

namespace {

// Parallel vectors, one entry per tick in drawing order.
struct Ticks {
  std::vector<long double> values;
  std::vector<bool> labelled;
  std::vector<std::string> labels;
};

// Each label is formatted with the given fixed flag and digit count. Past 100000 ticks the walk
// records a failure and stops, so a loop that never ends fails the test instead of hanging it.
Ticks allTicks(const TAxisScale& a, bool fixed = true, int digits = 1) {
  Ticks out;
  long double previous = a.Min;
  for (int index = 1;; ++index) {
    const TTick t = NextTick(a, index, previous);
    out.values.push_back(t.Value);
    out.labelled.push_back(t.Labelled);
    out.labels.push_back(TickLabel(t.Value, fixed, digits));
    previous = t.Value;
    if (t.Last) break;
    if (index > 100000) {
      ADD_FAILURE() << "the ticks do not end";
      break;
    }
  }
  return out;
}

// The ASSERT returns from this helper only. The tolerance is relative to the wanted value, so a
// wanted 0 must match exactly.
void expectValues(const Ticks& t, const std::vector<long double>& want, const char* what) {
  ASSERT_EQ(t.values.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(static_cast<double>(t.values[i]), static_cast<double>(want[i]),
                1e-12 * std::fabs(static_cast<double>(want[i])))
        << what << " tick " << i + 1;
}

} // namespace

// The expected logarithms sit just below 1 and 2, so PlotLog10 is not an exact log10. PlotPower
// gives 0 for a base of 0 or below.
TEST(PlotAxis, LogarithmOfTheStoredFactor) {
  EXPECT_NEAR(static_cast<double>(PlotLog10(10)), 0.99999999695, 1e-11);
  EXPECT_LT(PlotLog10(10), 1.0L);
  EXPECT_NEAR(static_cast<double>(PlotLog10(100)), 1.99999999391, 1e-11);
  EXPECT_EQ(PlotPower(10, 0), 1.0L);
  EXPECT_EQ(PlotPower(-2, 3), 0.0L);
  EXPECT_EQ(PlotPower(0, 3), 0.0L);
}

TEST(PlotAxis, ValueToPixel) {
  const TAxisScale x = MakeAxisScale(0, 10, false, 5, 100, 300);
  const TAxisScale y = MakeAxisScale(0, 10, false, 5, 225, 20 - 225);
  const TAxisScale halves = MakeAxisScale(0, 4, false, 4, 0, 2); // f * span = v / 2
  const TAxisScale logx = MakeAxisScale(1, 100, true, 5, 100, 300);
  const TAxisScale logy = MakeAxisScale(1, 100000, true, 5, 225, -205);
  const TAxisScale logAtZero = MakeAxisScale(0, 10, true, 5, 100, 300); // drawn linear
  // Each pixel is the start plus the offset rounded half to even. For example, y at 5 gives -205 *
  // 5 / 10 = -102.5, which rounds to -102, so the pixel is 225 - 102 = 123. Results are held at
  // ±32600. On logy, 1000 is 3 of 5 decades: -205 * 0.6 = -123, so the pixel is 102. A log axis
  // sends 0 or less to the bound on its minimum's side.
  const struct {
    const TAxisScale* axis;
    long double value;
    int pixel;
  } cases[] = {
      {&x, 0, 100},          {&x, 10, 400},         {&x, 5, 250},
      {&x, 1, 130},          {&x, -10, -200},       {&x, 10000, 32600},
      {&x, -10000, -32600},  {&x, 1e300L, 32600},   {&y, 0, 225},
      {&y, 10, 20},          {&y, 5, 123},          {&y, 10000, -32600},
      {&halves, 1, 0},       {&halves, 3, 2},       {&halves, 5, 2}, // halves to even
      {&halves, 7, 4},       {&logx, 1, 100},       {&logx, 10, 250},
      {&logx, 100, 400},     {&logx, 0, -32600},    {&logx, -5, -32600},
      {&logy, 1000, 102},    {&logy, 0, 32600},     {&logAtZero, 5, 250},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValueToPixel(*c.axis, c.value), c.pixel) << static_cast<double>(c.value);
  EXPECT_FALSE(logAtZero.Log);
  EXPECT_TRUE(logy.Log);
  EXPECT_EQ(logy.Decades, 5);
}

TEST(PlotAxis, TicksOfLinearAndLogarithmicAxes) {
  Ticks t = allTicks(MakeAxisScale(0, 10, false, 5, 100, 300));
  expectValues(t, {0, 2, 4, 6, 8, 10}, "0 to 10, 5 intervals");
  EXPECT_EQ(t.labels, (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
  EXPECT_EQ(t.labelled, std::vector<bool>(6, true));
  // Ten intervals of 0.1 printed with 17 decimals: the fourth tick shows exactly 0.3, and the last
  // is exactly 1.
  t = allTicks(MakeAxisScale(0, 1, false, 10, 0, 100), true, 17);
  EXPECT_EQ(t.values.size(), 11u);
  EXPECT_EQ(t.labels[3], "0.30000000000000000");
  EXPECT_EQ(t.values.back(), 1.0L);

  // Within a decade every whole multiple gets a tick, but only the powers of ten (ticks 1, 10 and
  // 18 counted from 0) are labelled.
  t = allTicks(MakeAxisScale(1, 100, true, 5, 100, 300));
  expectValues(t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
               "1 to 100");
  for (std::size_t i = 0; i < t.labelled.size(); ++i)
    EXPECT_EQ(t.labelled[i], i == 0 || i == 9 || i == 18) << "tick " << i + 1;

  t = allTicks(MakeAxisScale(1, 100000, true, 5, 100, 300));
  expectValues(t, {1, 10, 100, 1000, 10000, 100000}, "1 to 100000");
  EXPECT_EQ(t.labelled, std::vector<bool>(6, true));

  // A minimum inside a decade steps by units to the next power of ten, then by tens; the last tick
  // is exactly the maximum.
  t = allTicks(MakeAxisScale(5, 5000, true, 5, 100, 300));
  EXPECT_EQ(t.values.back(), 5000.0L);
  expectValues(Ticks{{t.values.begin(), t.values.begin() + 8}, {}, {}},
               {5, 6, 7, 8, 9, 10, 20, 30}, "5 to 5000");

  t = allTicks(MakeAxisScale(5, 500000, true, 5, 100, 300));
  expectValues(t, {5, 10, 100, 1000, 10000, 100000, 500000}, "5 to 500000");
  EXPECT_EQ(t.labelled.back(), true);

  // A tick that passes the maximum is drawn at it and ends the axis.
  t = allTicks(MakeAxisScale(0, 10, false, 3, 0, 300));
  EXPECT_EQ(t.values.back(), 10.0L);
  EXPECT_EQ(t.values.size(), 4u);
}

// The step of 3.2 is too small for values about 1E20: the old loop added it without effect and
// never ended.
TEST(PlotAxis, TickLoopsEndWhateverTheLimits) {
  const TAxisScale tiny = MakeAxisScale(1E20L, 1E20L + 16, false, 5, 100, 300);
  Ticks t = allTicks(tiny);
  EXPECT_LE(t.values.size(), 6u);
  EXPECT_EQ(t.values.front(), 1E20L);
  EXPECT_EQ(t.values.back(), 1E20L + 16);

  // most is only an upper bound. For example, 1e-40 to 1e40 spans 80 decades, which gives 81
  // powers of ten and stays within 82.
  const struct {
    long double min, max;
    bool log;
    int intervals;
    std::size_t most;
  } cases[] = {
      {0, 10, false, 0, 2},               // no intervals: the two limits
      {0, 10, false, -5, 6},              // the number of intervals counts without its sign
      {0, 10, false, 2000000000, 101},    // bounded
      {10, 0, false, 5, 2},               // maximum below the minimum
      {5, 5, false, 5, 2},                // no span
      {0, HUGE_VALL, false, 5, 2},        // infinite
      {std::nanl(""), 1, false, 5, 2},
      {1, std::nanl(""), true, 5, 2},
      {1e-40L, 1e40L, true, 5, 82},       // a power of ten per tick
      {1e-400L, 1e400L, true, 5, 100},    // bounded
      {1, HUGE_VALL, true, 5, 100},
  };
  for (const auto& c : cases) {
    t = allTicks(MakeAxisScale(c.min, c.max, c.log, c.intervals, 100, 300));
    EXPECT_LE(t.values.size(), c.most) << static_cast<double>(c.min) << " "
                                       << static_cast<double>(c.max) << " " << c.intervals;
  }
}

TEST(PlotAxis, LabelsInFixedAndExponentForm) {
  // The ticks are 0, 500 and 1000. Fixed labels take digits decimals; exponent labels take digits
  // decimals in the mantissa, then a signed two-digit exponent.
  const TAxisScale a = MakeAxisScale(0, 1000, false, 2, 0, 100);
  const struct {
    bool fixed;
    int digits;
    std::vector<std::string> labels;
  } cases[] = {
      {true, 0, {"0", "500", "1000"}},
      {true, 2, {"0.00", "500.00", "1000.00"}},
      {false, 3, {"0.000E+00", "5.000E+02", "1.000E+03"}},
      {false, 0, {"0E+00", "5E+02", "1E+03"}},
  };
  for (const auto& c : cases) EXPECT_EQ(allTicks(a, c.fixed, c.digits).labels, c.labels);

  // The exponent loses its plus sign and leading zeros. A mantissa of 1 (signed or not) is dropped
  // along with the times sign, leaving only the power of ten, while 5E+00 keeps both.
  const struct {
    const char* label;
    const char* mantissa;
    bool times;
    const char* exponent;
  } parts[] = {
      {"1.000E+03", "1.000", true, "3"}, {"1E+03", "", false, "3"},
      {"-1E-05", "-", false, "-5"},      {"2.5E+12", "2.5", true, "12"},
      {"2.5E-12", "2.5", true, "-12"},   {"2.5E+123", "2.5", true, "123"},
      {"5E+00", "5", true, "0"},
  };
  for (const auto& p : parts) {
    EXPECT_TRUE(HasExponent(p.label));
    const TExponentLabel l = SplitExponentLabel(p.label);
    EXPECT_EQ(l.Mantissa, p.mantissa) << p.label;
    EXPECT_EQ(l.Times, p.times) << p.label;
    EXPECT_EQ(l.Exponent, p.exponent) << p.label;
  }
  EXPECT_FALSE(HasExponent("1000.0"));
  // Not monotone: 16 gives a smaller size than 15.
  EXPECT_EQ(ExponentFontSize(12), 10);
  EXPECT_EQ(ExponentFontSize(15), 13);
  EXPECT_EQ(ExponentFontSize(16), 10);
  EXPECT_EQ(ExponentFontSize(18), 12);
}

TEST(PlotAxis, MinorTicksBetweenMajorOnes) {
  // Minor tick k of n lies k/(n+1) of the way between two major pixels: 100 + 60 / 2 = 130, and
  // 100 + 60 / 4 = 115.
  EXPECT_EQ(MinorTickPixel(100, 160, 1, 1), 130);
  EXPECT_EQ(MinorTickPixel(100, 160, 1, 3), 115);
  EXPECT_EQ(MinorTickPixel(225, 184, 1, 1), 205); // towards the top, dropping the fraction
  EXPECT_EQ(MinorTickPixel(100, 100, 1, 1), 100);
}
