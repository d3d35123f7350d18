/*
 * Builds, finds and clears the table's columns and gives the text the grid shows for a cell.
 * Columns are found by their Number, not by their place in the list, and each column's Values are
 * indexed by run with slot 0 unused, so every run r from 1 to runs has a cell.
 */
#include "plots_tables/logic/Table_Data.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

namespace qor {

TTableColumn NewTableColumn(int number, const std::string& name, int runs) {
  TTableColumn column;
  column.Number = static_cast<std::int16_t>(number);
  column.Name = name.substr(0, kColumnNameMax);
  // runs + 1 elements, so Values[r] is run r; e.g. runs 3 gives 4 elements, indices 1 to 3 in use.
  column.Values.assign(static_cast<std::size_t>(runs) + 1, NotEnteredValue);
  return column;
}

TTableColumn* FindColumn(TTableColumnList& columns, int c) {
  for (TTableColumn& column : columns)
    if (column.Number == c) return &column;
  return nullptr;
}

const TTableColumn* FindColumn(const TTableColumnList& columns, int c) {
  for (const TTableColumn& column : columns)
    if (column.Number == c) return &column;
  return nullptr;
}

std::string ValueText(const TTableColumn& column, long double v) {
  // The sentinels are tested before any formatting, so neither is ever shown as a number.
  if (v == NotEnteredValue) return "Enter value";
  if (v == InfValue) return " ";
  TNumberFormat format = column.Format;
  // Fixed 2 is the automatic format: ChooseFormat picks a format for this value with 4 significant
  // digits, on a copy, so the column's own format stays automatic.
  if (format.Fixed == 2) ChooseFormat(format, 4, v);
  std::string text = RealToText(format, v);
  if (text.size() > kShortStringMax) text.resize(kShortStringMax);
  return text;
}

std::string CellText(const TTableColumnList& columns, int c, int r) {
  if (c <= 0) return {};
  const TTableColumn* column = FindColumn(columns, c);
  if (!column) return {};
  // Row 0 is the header row holding the name; the value at index 0 is never shown.
  if (r == 0) return column->Name;
  if (r < 0 || r >= static_cast<int>(column->Values.size())) return {};
  return ValueText(*column, column->Values[static_cast<std::size_t>(r)]);
}

bool EditTextValue(const std::string& text, long double& value) {
  std::string s = text.substr(0, kShortStringMax);
  TrimBlanks(s);
  if (s.empty()) {
    // An emptied cell holds InfValue, which ValueText shows as a single blank.
    value = InfValue;
    return true;
  }
  return TextToReal(s, value);
}

void ClearCells(TTableColumnList& columns, const TGridRect& range) {
  for (int c = range.Left; c <= range.Right; ++c) {
    TTableColumn* column = FindColumn(columns, c);
    // A missing column stops the whole clear, so columns to its right keep their values.
    if (!column) return;
    for (int r = range.Top; r <= range.Bottom; ++r)
      if (r >= 1 && r < static_cast<int>(column->Values.size()))
        column->Values[static_cast<std::size_t>(r)] = NotEnteredValue;
  }
}

} // namespace qor
