/*
 * Copies a row range of two columns from a read result file into a new plot line, with names and
 * units cut to the plot's capacity.
 */
#include "plots_tables/logic/Plotsetu_Lines.h"

namespace qor {

TPlotLine MakePlotLine(const TResultFile& file, int xColumn, int yColumn, std::int32_t fromRow,
                       std::int32_t toRow) {
  TPlotLine l;
  l.RowCount = file.DataRows;
  l.XColumn = xColumn;
  l.YColumn = yColumn;
  // The column indices and the row range are used without checks, so they must lie within the
  // file.
  const std::size_t x = std::size_t(xColumn), y = std::size_t(yColumn);
  l.XName = file.ColumnName[x].substr(0, kPlotNameCapacity);
  l.XUnit = file.ColumnUnit[x].substr(0, kPlotNameCapacity);
  l.YName = file.ColumnName[y].substr(0, kPlotNameCapacity);
  l.YUnit = file.ColumnUnit[y].substr(0, kPlotNameCapacity);
  l.FromRow = fromRow;
  l.ToRow = toRow;
  const std::vector<double>& xs = file.ColumnValues[x];
  const std::vector<double>& ys = file.ColumnValues[y];
  l.Points.resize(std::size_t(toRow - fromRow + 1));
  for (std::size_t p = 0; p < l.Points.size(); ++p) {
    // Rows count from 1: fromRow 3 and toRow 5 give three points, taken from indices 2, 3 and 4.
    const std::size_t row = std::size_t(fromRow - 1) + p;
    l.Points[p] = {xs[row], ys[row]};
  }
  return l;
}

} // namespace qor
