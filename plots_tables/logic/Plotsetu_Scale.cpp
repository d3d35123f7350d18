#include "plots_tables/logic/Plotsetu_Scale.h"

#include "platform/text/NumberText.h"
#include "platform/text/RealCodecs.h"
#include "plots_tables/logic/Plotf_Axis.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The variables that the steps of the autoscale share.
struct Scaling {
  TAutoscale& r;
  long double DataMin = 0, DataMax = 0;
  long double Step = 0;
  long long E = 0; // the decade of the range

  // The limits on whole steps around the data. The quotients are truncated in the real type,
  // so that data far from 0 compared with their range keep the rule.
  void FindLimits() {
    const long double diff = r.Max - r.Min;
    E = static_cast<long long>(std::trunc(DecLog(diff)));
    const long double f = RaiseToInt(static_cast<int>(E), 10.0L);
    Step = 0.2L * f > diff ? 0.2L * f : 0.5L * f > diff ? 0.5L * f : f;
    r.Min = std::trunc(r.Min / Step) * Step;
    while (r.Min > DataMin) r.Min -= Step;
    r.Max = std::trunc((r.Max + 0.99L * Step) / Step) * Step;
    while (r.Max < DataMax) r.Max += Step;
  }

  void ChooseTickCount() {
    long double x = (r.Max - r.Min) / Step;
    while (x < 10) x *= 10;
    r.Ticks = 5;
    for (int n = 9; n >= 3; --n) {
      if (std::fabs(static_cast<long double>(Round(x / n) * n) - x) < 1E-6L) {
        r.Ticks = n;
        break;
      }
    }
  }

  void ChooseDigits(long double range) {
    r.Digits = 3;
    const std::int64_t p = Round(DecLog(range / r.Ticks));
    if (std::llabs(E) < 5) r.Digits = p <= 0 ? static_cast<std::int32_t>(1 - p) : 0;
  }

  // Cuts an empty interval off either end while there is one, with as many intervals less.
  void TrimRange() {
    for (bool changed = true; changed;) {
      changed = false;
      int n = r.Ticks;
      if (n == 5) n = r.Ticks = 10;
      auto fewer = [&] {
        n = n - 1 < 5 ? 2 * (n - 1) : n - 1;
        r.Ticks = n;
        changed = true;
      };
      long double t = r.Min + (n - 1) * (r.Max - r.Min) / n;
      if (DataMax <= t) {
        r.Max = t;
        fewer();
      }
      t = r.Min + (r.Max - r.Min) / n;
      if (DataMin >= t) {
        r.Min = t;
        fewer();
      }
    }
  }
};

} // namespace

TAutoscale ScaleMinMax(const TResultFile& file, const std::vector<int>& columns) {
  TAutoscale r;
  r.Min = 1E60L;
  r.Max = -1E60L;
  for (const int c : columns) {
    r.Min = std::min<long double>(r.Min, file.ColumnMin[std::size_t(c)]);
    r.Max = std::max<long double>(r.Max, file.ColumnMax[std::size_t(c)]);
  }
  Scaling s{r, r.Min, r.Max};
  const long double diff = r.Max - r.Min;
  if (std::fabs(diff) < 1E-9L) {
    r.Max += 0.5L;
    r.Min -= 0.5L;
    // Ticks and digits as for any range of one unit, so that neighbouring labels differ
    // whatever the plot before left in the fields (the limits far from 0 may lie closer than
    // one unit in the real type).
    r.Ticks = 5;
    s.E = 0;
    s.ChooseDigits(1);
    r.Scaled = r.Min < r.Max; // no digits tell apart limits that the real type cannot
    r.Digits = r.Scaled ? r.Digits : 0;
    return r;
  }
  if (diff <= 0) return r;
  s.FindLimits();
  s.ChooseTickCount();
  s.ChooseDigits(r.Max - r.Min);
  s.TrimRange();
  r.Scaled = true;
  return r;
}

std::array<std::string, 2> FixedLimitLabels(const TAutoscale& scale) {
  return {TickLabel(scale.Min, true, scale.Digits), TickLabel(scale.Max, true, scale.Digits)};
}

int ExponentDigits(const TAutoscale& scale) {
  // The decade of a positive value, a power of ten that the real type holds just below its
  // own counting as that decade.
  const auto decade = [](long double x) { return std::floor(std::log10(x) + 1E-12L); };
  const long double largest = std::max(std::fabs(scale.Min), std::fabs(scale.Max));
  const long double step = (scale.Max - scale.Min) / std::max(scale.Ticks, 1);
  const long double digits = std::max(decade(largest) - decade(step), 0.0L);
  return digits <= 9 ? static_cast<int>(digits) : -1;
}

} // namespace qor
