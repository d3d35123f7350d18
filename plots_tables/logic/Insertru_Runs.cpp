/*
 * Reads an insert-runs or delete-runs request and applies it to every column. ReadRunsRequest
 * turns the dialog's two texts either into a signed count and a position, or into the field it
 * refused together with the reason. InsertDeleteRuns then rebuilds each column's values for the
 * new number of runs and returns that number.
 */
#include "plots_tables/logic/Insertru_Runs.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"

#include <algorithm>

namespace qor {

// A count below 0 deletes the runs right after p. For an insert with runs 5, count 2 and p 3, the
// result is 7 runs: runs 1-3 are kept, runs 4-5 are not entered, and runs 6-7 come from the old
// runs 4-5. For a delete with runs 5, count -2 and p 1, the result is 3 runs: run 1 is kept and
// runs 2-3 come from the old runs 4-5. A count of 0 leaves the values as they were.
int InsertDeleteRuns(TTableColumnList& columns, int runs, int count, int p) {
  const int n = runs + count;
  for (TTableColumn& column : columns) {
    std::vector<long double> values(static_cast<std::size_t>(n) + 1, NotEnteredValue);
    auto old = [&](int run) {
      return run >= 1 && run < static_cast<int>(column.Values.size())
                 ? column.Values[static_cast<std::size_t>(run)]
                 : NotEnteredValue;
    };
    // Runs up to p keep their values, or up to n when the deletion reaches the end: deleting 2
    // runs at the bottom of 5 keeps runs 1-3.
    const int kept = std::min(p, n);
    for (int i = 1; i <= kept; ++i) values[static_cast<std::size_t>(i)] = old(i);
    // Inserted runs stay not entered; the runs behind come from run (i - count).
    for (int i = count > 0 ? p + count + 1 : p + 1; i <= n; ++i)
      values[static_cast<std::size_t>(i)] = old(i - count);
    column.Values = std::move(values);
  }
  return n;
}

namespace {

std::string RowsProblem(bool insert, int rows, int runs) {
  if (rows < 0) return "No. of Rows must be 0 or more, not " + IntToShortStr(rows) + ".";
  const int room = kMaxTableRuns - runs;
  if (!insert || rows <= room) return {};
  const std::string holds = "A table holds at most " + IntToShortStr(kMaxTableRuns) +
                            " runs and this one has " + IntToShortStr(runs);
  if (room <= 0) return holds + ": no rows can be inserted.";
  return holds + ": at most " + IntToShortStr(room) + " rows can be inserted, not " +
         IntToShortStr(rows) + ".";
}

std::string AfterRowProblem(int p, int runs) {
  if (p >= 0 && p <= runs) return {};
  return "After row must be a run of this table, from 0 to " + IntToShortStr(runs) + ", not " +
         IntToShortStr(p) + ".";
}

// Reads one field: a whole number that `problem` finds nothing wrong with, else the refusal.
template <class Problem>
bool ReadField(const std::string& text, TRunsField field, std::int32_t& n, TRunsRequest& request,
               Problem problem) {
  // Text that is not a whole number is refused with no problem text set here.
  if (!TextToInt(text, n)) {
    request.Refused = field;
    return false;
  }
  request.Problem = problem(n);
  if (request.Problem.empty()) return true;
  request.Refused = field;
  return false;
}

} // namespace

TRunsRequest ReadRunsRequest(bool insert, TRunsWhere where, const std::string& rowsText,
                             const std::string& afterRowText, int runs) {
  TRunsRequest request;
  std::int32_t n = 0;
  // Counts below zero and insertions past the largest table would reach beyond the value
  // arrays and the run-deck name slots.
  if (!ReadField(rowsText, TRunsField::Rows, n, request,
                 [&](int rows) { return RowsProblem(insert, rows, runs); }))
    return request;
  request.Count = insert ? n : -n;
  // Deleting as many runs as the table has, or more, becomes DeletesAll without reading a
  // position; on a table of 0 runs even a count of 0 lands here.
  if (request.Count <= -runs) {
    request.DeletesAll = true;
    return request;
  }
  // At the bottom the position is the last run, otherwise 0; only AfterRow reads the field, which
  // must lie from 0 to runs.
  std::int32_t p = where == TRunsWhere::AtBottom ? runs : 0;
  if (where == TRunsWhere::AfterRow &&
      !ReadField(afterRowText, TRunsField::AfterRow, p, request,
                 [&](int row) { return AfterRowProblem(row, runs); }))
    return request;
  request.Position = p;
  return request;
}

} // namespace qor
