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

// The field of the dialog that a request was refused for.
enum class TRunsField : std::uint8_t { None, Rows, AfterRow };

// What the dialog asks of a table of `runs` runs, read from its two texts, insertion and
// deletion alike: Count runs (negative to delete) at Position. A refusal names the field; a
// text that is no whole number leaves Problem empty, a number outside the table says what the
// table takes. Deleting every run or more is told by DeletesAll, before the position is read.
struct TRunsRequest {
  int Count = 0;
  int Position = 0;
  bool DeletesAll = false;
  TRunsField Refused = TRunsField::None;
  std::string Problem;
};
TRunsRequest ReadRunsRequest(bool insert, TRunsWhere where, const std::string& rowsText,
                             const std::string& afterRowText, int runs);

} // namespace qor
