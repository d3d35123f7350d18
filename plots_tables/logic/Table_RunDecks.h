#pragma once
// The run decks of a table: for each run a copy of the table's deck, upper-cased but for the
// file names of its ASSIGN lines, in which the statements that set the table's constants get
// the run's values and the files that ASSIGN lines name after the deck get the run's suffix, so
// that the runs keep their outputs apart.
#include "plots_tables/logic/Table_Data.h"

#include <optional>
#include <string>
#include <vector>

namespace qor {

// The run deck of run r: the deck's companion base (before the first "." of its file name),
// the decimal text of r - 1 (nothing for run 1), ".TMP".
std::string RunDeckFileName(const std::string& deckFileName, int run);
// The deck's base upper-cased, without its directories: what ASSIGN lines name the files by.
std::string BareDeckName(const std::string& deckFileName);

// The text a run deck gives value v of the column: in the column's format, at most 20
// characters. None when the kernel could not read it: a value beyond the doubles it reads
// (-1E400), the program's infinity (InfValue, written "inf"), or no finite number at all.
// (Values above 1E20 have a text, but are no run's.)
std::optional<std::string> RunValueText(const TTableColumn& column, long double v);
// Whether a cell of the column takes v, typed or pasted: the program's infinity (the emptied
// cell's InfValue, and -InfValue), or a number with a RunValueText.
bool CellTakes(const TTableColumn& column, long double v);

// One deck line of a run deck, whole, given the run's suffix and the constants' names and value
// texts. It is matched upper-cased and written upper-cased, but for the file name of an ASSIGN
// statement (also behind blanks), which keeps its letter case and gets the suffix behind the
// deck's bare name.
std::string RunDeckLine(const std::string& line, const std::string& bareName,
                        const std::string& suffix, const std::vector<std::string>& names,
                        const std::vector<std::string>& values);

struct TRunDeckResult {
  bool Failed = false;
  std::string Message;             // why, when Failed
  std::vector<std::string> Names;  // the run decks written, run 1 first
};

// Writes the run decks of runs 1 to `runs` in order, the deck's lines whole. Stops at the first
// run with an undefined value (above 1E20, or without a RunValueText), at a deck that cannot be
// read and at a run deck that cannot be written; the decks written before stay. A table whose
// run-deck names the file system cannot take is refused before anything is written.
TRunDeckResult WriteRunDecks(const std::string& deckFileName, const TTableColumnList& columns,
                             int runs);

} // namespace qor
