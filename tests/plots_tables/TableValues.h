#pragma once
// A table column's values as the tests compare them.
#include "plots_tables/logic/Table_Data.h"

#include <vector>

// The value of a cell that holds no number.
inline const long double N = qor::NotEnteredValue;

// The runs of a column, without its name's slot 0.
inline std::vector<long double> runsOf(const qor::TTableColumn& column) {
  return {column.Values.begin() + 1, column.Values.end()};
}
