/*
 * Writes a clear or a series over a range of runs of one column, touching only the runs that its
 * values hold.
 */
#include "plots_tables/logic/Alterval_Fill.h"

namespace qor {

namespace {

bool inColumn(const TTableColumn& column, int r) {
  return r >= 1 && r < static_cast<int>(column.Values.size());
}

} // namespace

void ClearRunRange(TTableColumn& column, int first, int last) {
  for (int r = first; r <= last; ++r)
    if (inColumn(column, r)) column.Values[static_cast<std::size_t>(r)] = NotEnteredValue;
}

void FillRunRange(TTableColumn& column, int first, int last, TFillMode mode, long double v,
                  long double a) {
  // Last Value turns a into the step: first 1, last 5, v 10, a 30 gives a step of 5 and 10, 15,
  // 20, 25, 30; with one run only v is written.
  if (mode == fmLastValue && last > first) a = (a - v) / static_cast<long double>(last - first);
  long double x = v;
  for (int r = first; r <= last; ++r) {
    if (inColumn(column, r)) column.Values[static_cast<std::size_t>(r)] = x;
    // x advances even past runs the column lacks, so later runs keep their place in the series.
    x = mode == fmMultiplier ? x * a : x + a;
  }
}

} // namespace qor
