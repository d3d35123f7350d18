#pragma once
// Inserting and deleting runs of a table: every column gets a new value array.
#include "plots_tables/logic/Table_Data.h"

namespace qor {

// Where runs are inserted or deleted.
enum class TRunsWhere : std::uint8_t { AtTop = 0, AtBottom = 1, AfterRow = 2 };

// With `runs` runs, `count` (inserted when positive, deleted when negative) runs at position p
// (0 the top, runs the bottom, or after run p): new runs are not entered, the runs behind move.
// Deleting after run p removes runs p + 1 to p + |count|, the last |count| when these pass the
// end. Requires 0 <= p <= runs and 0 < runs + count. Returns the new number of runs.
int InsertDeleteRuns(TTableColumnList& columns, int runs, int count, int p);

} // namespace qor
