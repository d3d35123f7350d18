#include "plots_tables/logic/Insertru_Runs.h"

#include <algorithm>

namespace qor {

int InsertDeleteRuns(TTableColumnList& columns, int runs, int count, int p) {
  const int n = runs + count;
  for (TTableColumn& column : columns) {
    std::vector<long double> values(static_cast<std::size_t>(n) + 1, NotEnteredValue);
    auto old = [&](int run) {
      return run >= 1 && run < static_cast<int>(column.Values.size())
                 ? column.Values[static_cast<std::size_t>(run)]
                 : NotEnteredValue;
    };
    const int kept = std::min(p, n);
    for (int i = 1; i <= kept; ++i) values[static_cast<std::size_t>(i)] = old(i);
    // Inserted runs stay not entered; the runs behind come from run (i - count).
    for (int i = count > 0 ? p + count + 1 : p + 1; i <= n; ++i)
      values[static_cast<std::size_t>(i)] = old(i - count);
    column.Values = std::move(values);
  }
  return n;
}

} // namespace qor
