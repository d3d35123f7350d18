#pragma once
// A plot line made from two columns of a result file.
#include "plots_tables/logic/Plotf_Def.h"
#include "plots_tables/logic/Plotsetu_Result.h"

#include <cstdint>

namespace qor {

// The line of column yColumn over column xColumn (both from 0) for the rows fromRow to toRow
// (from 1, within the file's rows): its columns with their names and units, the file's row
// count, the row range and the points. The drawing settings are left at their defaults.
// Throws std::bad_alloc when there is no room for the points.
TPlotLine MakePlotLine(const TResultFile& file, int xColumn, int yColumn, std::int32_t fromRow,
                       std::int32_t toRow);

} // namespace qor
