/*
 * Builds the column list of a new table from a list of names, and rebuilds an existing list so it
 * follows a new list of names. ReadRunCount checks the typed run count that both builders then use
 * as the length of every new column. ModifyTableColumns first marks which column each name claims,
 * then assembles the result in name order.
 */
#include "plots_tables/logic/Newtable_Columns.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"

#include <algorithm>

namespace qor {

TResult<std::int32_t> ReadRunCount(const std::string& text) {
  // This sentence opens every failure message, so each refusal states the allowed range before
  // what is wrong.
  const std::string limits = "A table holds 1 to " + IntToShortStr(kMaxTableRuns) + " runs";
  std::int32_t n = 0;
  if (!TextToInt(text, n))
    return TResult<std::int32_t>::Failure(
        limits + (text.empty() ? ": No. of Runs is empty."
                               : ": \"" + text + "\" is not a whole number."));
  // Zero, a negative count or one above kMaxTableRuns is refused, quoting the number that was
  // read.
  if (n < 1 || n > kMaxTableRuns)
    return TResult<std::int32_t>::Failure(limits + ", not " + IntToShortStr(n) + ".");
  return n;
}

TTableColumnList NewTableColumns(const std::vector<std::string>& names, int runs) {
  TTableColumnList columns;
  for (std::size_t i = 0; i < names.size(); ++i)
    columns.push_back(NewTableColumn(static_cast<int>(i + 1), names[i], runs));
  return columns;
}

void ModifyTableColumns(TTableColumnList& columns, const std::vector<std::string>& names,
                        int runs) {
  // Clearing MatchIndex first stops a mark left by an earlier call from claiming a column; 0 means
  // unclaimed.
  for (TTableColumn& column : columns) column.MatchIndex = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (TTableColumn& column : columns) {
      // The MatchIndex test makes duplicate names take distinct columns: with names {A, A, A} and
      // two columns named A, they get 1 and 2, and the third A gets a new column.
      if (column.Name == names[i] && column.MatchIndex == 0) {
        column.MatchIndex = static_cast<std::int16_t>(i + 1);
        break;
      }
    }
  }
  TTableColumnList result;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto match = std::find_if(columns.begin(), columns.end(), [&](const TTableColumn& c) {
      return c.MatchIndex == static_cast<std::int16_t>(i + 1);
    });
    if (match != columns.end()) {
      // The emptied source column is discarded with the old list when result replaces it.
      result.push_back(std::move(*match));
      result.back().Number = static_cast<std::int16_t>(i + 1);
    } else {
      result.push_back(NewTableColumn(static_cast<int>(i + 1), names[i], runs));
    }
  }
  columns = std::move(result);
}

} // namespace qor
