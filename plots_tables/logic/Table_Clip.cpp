/*
 * Cuts clipboard text into tokens and pastes them cell by cell into the table columns, and joins a
 * range of cell texts back into clipboard text. PasteText pulls tokens one at a time from
 * TClipTokens, which keeps only a reference to the text and a read position, so the text must
 * outlive the tokenizer.
 */
#include "plots_tables/logic/Table_Clip.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "plots_tables/logic/Table_RunDecks.h"

#include <algorithm>

namespace qor {

bool TClipTokens::NextClipToken(std::string& token, bool& isTab) {
  if (pos_ >= text_.size()) return false;
  // A token ends at the first TAB or LF; when neither follows, the rest of the text is the last
  // token and counts as ending a line, so isTab is false.
  const std::size_t end = text_.find_first_of("\t\n", pos_);
  const std::size_t stop = end == std::string::npos ? text_.size() : end;
  token.assign(text_, pos_, stop - pos_);
  const std::size_t cr = token.find('\r');
  if (cr != std::string::npos) token.resize(cr);
  isTab = end != std::string::npos && text_[end] == '\t';
  // The separator is consumed: "1\t2\n" gives "1" (tab), "2" (line end), then false, since pos_
  // then equals the size.
  pos_ = end == std::string::npos ? text_.size() : end + 1;
  return true;
}

TPasteResult PasteText(TTableColumnList& columns, int columnCount, int runs, int startColumn,
                       int startRun, const std::string& text) {
  TPasteResult result;
  startColumn = std::max(startColumn, 1);
  startRun = std::max(startRun, 1);
  if (!FindColumn(columns, startColumn)) return result;
  TClipTokens tokens(text);
  std::string token;
  bool isTab = false;
  int c = startColumn;
  int r = startRun;
  // Rows past `runs` are never read, so text below the last run is dropped without being checked.
  while (r <= runs && tokens.NextClipToken(token, isTab)) {
    bool ok = false;
    const long double value = TextToRealInf(token, ok);
    TTableColumn* column = FindColumn(columns, c);
    // A token aimed at a column without a record is only checked as a number and never stored.
    if (!ok || (column && !CellTakes(*column, value))) {
      result.Ok = false;
      result.BadRun = r;
      result.BadColumn = c;
      return result;
    }
    if (column && r < static_cast<int>(column->Values.size())) {
      column->Values[static_cast<std::size_t>(r)] = value;
      ++result.Stored;
    }
    // Example: columnCount 3, startColumn 2, line "a\tb\tc\n" stores a in column 2, b in column 3,
    // then c becomes 4, and the drain below skips "c" up to the line end.
    if (isTab && ++c > columnCount) {
      // The rest of the line lies beyond the last column.
      while (isTab && tokens.NextClipToken(token, isTab)) {
      }
      isTab = false;
    }
    // A token ending at LF, or the last token of the text, starts the next row back at the start
    // column.
    if (!isTab) {
      c = startColumn;
      ++r;
    }
  }
  return result;
}

std::string BadNumberText(int run, int column) {
  return "Bad number in row " + IntToShortStr(run) + " column " + IntToShortStr(column);
}

std::string CopyText(const TTableColumnList& columns, const TGridRect& range) {
  std::string text;
  for (int r = range.Top; r <= range.Bottom; ++r) {
    // CR LF only between rows, so a one-row range has no line end.
    if (r > range.Top) text += "\r\n";
    for (int c = range.Left; c <= range.Right; ++c) {
      if (c > range.Left) text += '\t';
      text += CellText(columns, c, r);
    }
  }
  return text;
}

} // namespace qor
