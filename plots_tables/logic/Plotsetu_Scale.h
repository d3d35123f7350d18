#pragma once
// The limits, number of major intervals and label digits that the plot setup proposes for an
// axis from the range of the columns chosen for it.
#include "plots_tables/logic/Plotsetu_Result.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

struct TAutoscale {
  long double Min = 0, Max = 0;
  // Ticks and Digits hold a proposal; false when the range gave none (no column, or no
  // rows), and then Min and Max are all there is.
  bool Scaled = false;
  std::int32_t Ticks = 0;
  std::int32_t Digits = 0;
};

// The autoscale of one axis over the columns (from 0) of the store: the data range widened to
// whole steps of a power of ten times 1, 2 or 5, a tick count that divides it, the digits of
// its labels, and then the range trimmed by empty end intervals. Without a column the limits
// are 1E60 and -1E60; a range narrower than 1E-9 (a constant column, one row) is widened by 0.5
// on each side, in 5 intervals with the digits of a range of one unit.
TAutoscale ScaleMinMax(const TResultFile& file, const std::vector<int>& columns);

// The fixed-point tick labels of the limits of a scaled axis, with its digits: the widest of
// its fixed-point labels, as the plot draws them.
std::array<std::string, 2> FixedLimitLabels(const TAutoscale& scale);
// The digits of exponent-form labels that tell the ticks of a scaled axis apart: one for each
// decade from the tick step up to the larger limit; -1 when that takes more than 9.
int ExponentDigits(const TAutoscale& scale);

} // namespace qor
