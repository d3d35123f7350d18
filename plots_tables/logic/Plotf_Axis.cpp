#include "plots_tables/logic/Plotf_Axis.h"

#include "platform/text/RealCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qor {

long double PlotLog10(long double x) { return std::log(x) * 0.4342944805818469L; }

long double PlotPower(long double base, long double exponent) {
  return base > 0 ? std::exp(exponent * std::log(base)) : 0.0L;
}

TAxisScale MakeAxisScale(long double min, long double max, bool log, std::int32_t intervals,
                         int origin, int span) {
  TAxisScale a;
  a.Min = min;
  a.Max = max;
  a.Log = log && min > 0 && max > 0;
  const std::int64_t n = std::llabs(static_cast<std::int64_t>(intervals));
  a.Intervals = static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 1, kMaxTickIntervals));
  a.Origin = origin;
  a.Span = span;
  if (a.Log) {
    a.LogMin = PlotLog10(min);
    a.LogMax = PlotLog10(max);
    a.Decades = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(Round(a.LogMax - a.LogMin), -100000, 100000));
  }
  return a;
}

int ValueToPixel(const TAxisScale& axis, long double value) {
  long double f;
  if (axis.Log)
    f = value > 0 ? (PlotLog10(value) - axis.LogMin) / (axis.LogMax - axis.LogMin)
                  : -HUGE_VALL;
  else
    f = (value - axis.Min) / (axis.Max - axis.Min);
  // Held well inside the 64-bit range before the origin is added, so that an infinitely
  // distant value cannot overflow.
  constexpr std::int64_t far = std::int64_t{1} << 40;
  const std::int64_t p = axis.Origin + std::clamp<std::int64_t>(Round(f * axis.Span), -far, far);
  return static_cast<int>(std::clamp<std::int64_t>(p, -kPixelLimit, kPixelLimit));
}

namespace {

// The mantissa search of a logarithmic axis; true when the tick is to be labelled.
bool nextLogTick(const TAxisScale& axis, long double previous, long double& tick) {
  std::int64_t e = Trunc(PlotLog10(previous));
  long double m = previous / PlotPower(10, static_cast<long double>(e));
  if (m < 1) {
    e -= 1;
    m *= 10;
  }
  if (m >= 9.9999999L) {
    e += 1;
    m *= 0.1L;
  }
  // On an axis of more than three decades a mantissa other than 1 and 10 does not end the
  // search, which so goes on to 10: one tick per power of ten.
  const bool wide = std::abs(axis.Decades) > 3;
  int k = 0;
  for (;;) {
    ++k;
    if (k > 1.001L * m && (!wide || k == 1 || k == 10)) {
      m = k;
      break;
    }
    if (k >= 10) break;
  }
  tick = PlotPower(10, static_cast<long double>(e)) * m;
  if (tick == previous) tick *= 10;
  return k == 1 || k == 10;
}

} // namespace

TTick NextTick(const TAxisScale& axis, int index, long double previous) {
  TTick t;
  t.Value = axis.Min;
  if (!axis.Log) {
    t.Labelled = true;
    if (index > 1) {
      const long double step = (axis.Max - axis.Min) / axis.Intervals;
      t.Value = axis.Min + static_cast<long double>(index - 1) * step;
      // A step too small for the values adds nothing: the axis ends there.
      if (t.Value >= axis.Max || !(t.Value > previous) || index > axis.Intervals) {
        t.Value = axis.Max;
        t.Last = true;
      }
    }
  } else {
    t.Labelled = true;
    if (index > 1) {
      t.Labelled = nextLogTick(axis, previous, t.Value);
      if (!(t.Value > previous) || index >= kMaxLogTicks) {
        t.Value = axis.Max;
        t.Last = true;
      }
    }
    if (t.Value >= axis.Max) {
      t.Value = axis.Max;
      t.Last = true;
    }
  }
  t.Pixel = ValueToPixel(axis, t.Value);
  return t;
}

std::string TickLabel(long double value, bool fixedLabels, int digits) {
  // A label holds at most 255 characters, so more digits than that add only time.
  TNumberFormat f;
  f.Fixed = fixedLabels ? 1 : 0;
  f.Digits = static_cast<std::int16_t>(std::clamp(digits, 0, 255));
  std::string label = RealToText(f, value);
  if (label.size() > 255) label.resize(255);
  return label;
}

int MinorTickPixel(int fromPixel, int toPixel, int i, int count) {
  const std::int64_t d = static_cast<std::int64_t>(toPixel) - fromPixel;
  return static_cast<int>(fromPixel + d * i / (count + 1));
}

bool HasExponent(const std::string& label) { return label.find('E') != std::string::npos; }

TExponentLabel SplitExponentLabel(const std::string& label) {
  TExponentLabel l;
  const std::size_t p = label.find('E');
  l.Mantissa = label.substr(0, p);
  if (l.Mantissa == "1") {
    l.Mantissa.clear();
  } else if (l.Mantissa == "-1") {
    l.Mantissa = "-";
  } else {
    l.Times = true;
  }
  l.Exponent = p == std::string::npos ? std::string() : label.substr(p + 1);
  if (l.Exponent.rfind("+0", 0) == 0)
    l.Exponent.erase(0, 2);
  else if (l.Exponent.rfind("-0", 0) == 0)
    l.Exponent.replace(0, 2, "-");
  else if (l.Exponent.rfind('+', 0) == 0)
    l.Exponent.erase(0, 1);
  return l;
}

int ExponentFontSize(int size) { return size >= 16 ? size * 2 / 3 : size - 2; }

} // namespace qor
