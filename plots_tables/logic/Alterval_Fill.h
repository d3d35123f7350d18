#pragma once
// Filling a range of runs of one column: cleared, or a series from a first value.
#include "plots_tables/logic/Table_Data.h"

namespace qor {

// 0 Last Value, 1 Increment, 2 Multiplier.
enum TFillMode : std::int32_t { fmLastValue = 0, fmIncrement = 1, fmMultiplier = 2 };

// Runs first to last (within the column's runs) become NotEnteredValue.
void ClearRunRange(TTableColumn& column, int first, int last);
// Runs first to last get v, then each the previous one plus a (Increment) or times a
// (Multiplier); Last Value makes a the step from v to the last value a. In extended.
void FillRunRange(TTableColumn& column, int first, int last, TFillMode mode, long double v,
                  long double a);

} // namespace qor
