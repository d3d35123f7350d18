#pragma once
// The columns of a new table and of a table whose set of columns changes.
#include "platform/text/Result.h"
#include "plots_tables/logic/Table_Data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The number of runs of a new table from the text typed for it: a whole number from 1 to
// kMaxTableRuns, or what is wrong with the text.
TResult<std::int32_t> ReadRunCount(const std::string& text);

// One new column per name, numbered 1, 2, 3 ..., every run not entered.
TTableColumnList NewTableColumns(const std::vector<std::string>& names, int runs);

// The columns in the order of the names: a column whose name equals a name (the first such
// column for each name) keeps its values and format and takes that position; a name without a
// column gets a new one. Columns that no name matches are dropped.
void ModifyTableColumns(TTableColumnList& columns, const std::vector<std::string>& names,
                        int runs);

} // namespace qor
