#pragma once
// The data of the one parametric table: one column per varied deck constant, each holding one
// extended value per run, and the texts the grid, Copy and Print show for a cell.
#include "platform/text/NumberText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// A table file keeps one run-deck name slot more than the table has runs, in 100 slots.
constexpr int kRunDeckSlots = 100;
constexpr int kMaxTableRuns = kRunDeckSlots - 1;
constexpr std::size_t kColumnNameMax = 30;
// A slot of the table file keeps at most this much of a run deck's name; the slots are only a
// record of the decks last written, the runs use the whole names.
constexpr std::size_t kRunDeckNameMax = 96;

// Values above this are not defined for a run (both sentinels among them).
constexpr long double kUndefinedAbove = 1E20L;

struct TTableColumn {
  std::int16_t Number = 0;   // position, 1 for the first; the grid column that shows it
  std::int16_t Reserved = 0;
  std::string Name;          // the deck constant, at most 30 characters
  // Index r holds run r; index 0 is never used. Exactly runs + 1 elements.
  std::vector<long double> Values;
  TNumberFormat Format{2, 0, 4}; // automatic, 4 significant digits
  std::int16_t MatchIndex = 0;   // scratch of the new-table dialog
};

using TTableColumnList = std::vector<TTableColumn>;

// A new column: its number, its name cut to 30 characters, every run not entered yet.
TTableColumn NewTableColumn(int number, const std::string& name, int runs);

// The column shown in grid column c (its Number), or null.
TTableColumn* FindColumn(TTableColumnList& columns, int c);
const TTableColumn* FindColumn(const TTableColumnList& columns, int c);

// The text of value v in a column: "Enter value" for NotEnteredValue, one blank for InfValue,
// else the number in the column's format (automatic: 4 significant digits chosen per value).
std::string ValueText(const TTableColumn& column, long double v);
// The text of a grid cell: empty in column 0, the name in row 0, else ValueText of run r.
std::string CellText(const TTableColumnList& columns, int c, int r);

// A typed cell text handed back by the grid: cut to 255 characters and trimmed; empty gives
// InfValue, a number its value. False when the text is not a number (the cell keeps its value).
bool EditTextValue(const std::string& text, long double& value);

// A range of grid cells, inclusive, in grid coordinates (data cells from 1).
struct TGridRect {
  int Left = 1, Top = 1, Right = 1, Bottom = 1;
};

// Sets every cell of the range to NotEnteredValue, column by column; a column number without
// a record ends it.
void ClearCells(TTableColumnList& columns, const TGridRect& range);

} // namespace qor
