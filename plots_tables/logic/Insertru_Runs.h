#pragma once
// Inserting and deleting runs of a table: every column gets a new value array.
#include "plots_tables/logic/Table_Data.h"

#include <string>

namespace qor {

// Where runs are inserted or deleted.
enum class TRunsWhere : std::uint8_t { AtTop = 0, AtBottom = 1, AfterRow = 2 };

// With `runs` runs, `count` (inserted when positive, deleted when negative) runs at position p
// (0 the top, runs the bottom, or after run p): new runs are not entered, the runs behind move.
// Deleting after run p removes runs p + 1 to p + |count|, the last |count| when these pass the
// end. Requires 0 <= p <= runs and 0 < runs + count. Returns the new number of runs.
int InsertDeleteRuns(TTableColumnList& columns, int runs, int count, int p);

// What is wrong with inserting (or deleting) `rows` runs of a table of `runs` runs: a count
// below 0, or one that takes the table past kMaxTableRuns runs; empty when nothing is.
std::string RowsProblem(bool insert, int rows, int runs);
// What is wrong with inserting or deleting after run p of a table of `runs` runs: a run outside
// 0 to runs; empty when nothing is.
std::string AfterRowProblem(int p, int runs);

} // namespace qor
