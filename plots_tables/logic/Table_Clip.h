#pragma once
// The texts of the table's Paste and Copy: clipboard text cut into tokens at TAB and LF,
// pasted row by row from a start cell, and selected cells joined by TAB and CR LF.
#include "plots_tables/logic/Table_Data.h"

#include <string>

namespace qor {

// Takes tokens from a text: each ends at the first TAB or LF (consumed); everything from its
// first CR on is dropped. None is left once the rest is empty; two separators in a row give
// an empty token.
class TClipTokens {
public:
  explicit TClipTokens(const std::string& text) : text_(text) {}
  // False when no token is left; isTab tells whether the token ended at a TAB.
  bool NextClipToken(std::string& token, bool& isTab);

private:
  const std::string& text_;
  std::size_t pos_ = 0;
};

struct TPasteResult {
  bool Ok = true;
  int Stored = 0;     // cells that got a value
  int BadRun = 0;     // where a token was not a number, when not Ok
  int BadColumn = 0;
};

// Pastes the whole text into the table from the start cell (row and column raised to 1),
// tokens converted with TextToRealInf ("INF" accepted). A token past the last column skips the
// rest of its line; text below the last run is ignored. Stops at the first token that is not
// a number, or not one that a cell takes (CellTakes); the cells pasted
// before keep their new values. Nothing is pasted when the start column has no record.
TPasteResult PasteText(TTableColumnList& columns, int columnCount, int runs, int startColumn,
                       int startRun, const std::string& text);

// The message of a cell that cannot take the number given to it: "Bad number in row " + the
// run + " column " + the column.
std::string BadNumberText(int run, int column);

// The cells of the range as text: the cells of a row joined by TAB, the rows by CR LF, no line
// end after the last; each cell as the grid shows it.
std::string CopyText(const TTableColumnList& columns, const TGridRect& range);

} // namespace qor
