#pragma once
// The run decks of a table: for each run a copy of the table's deck, upper-cased but for the
// file names of its ASSIGN lines, in which the statements that set the table's constants get
// the run's values and the files that ASSIGN lines name after the deck get the run's suffix, so
// that the runs keep their outputs apart.
#include "plots_tables/logic/Table_Data.h"

#include <string>
#include <vector>

namespace qor {

// The run deck of run r: the deck's companion base (before the first "." of its file name),
// the decimal text of r - 1 (nothing for run 1), ".TMP".
std::string RunDeckFileName(const std::string& deckFileName, int run);
// The deck's base upper-cased, without its directories: what ASSIGN lines name the files by.
std::string BareDeckName(const std::string& deckFileName);

// One deck line of a run deck, given the run's suffix and the constants' names and value texts.
// It is matched upper-cased and written upper-cased, but for the file name of an ASSIGN line,
// which keeps its letter case and gets the suffix behind the deck's bare name.
std::string RunDeckLine(const std::string& line, const std::string& bareName,
                        const std::string& suffix, const std::vector<std::string>& names,
                        const std::vector<std::string>& values);

struct TRunDeckResult {
  bool Failed = false;
  std::string Message;             // why, when Failed
  std::vector<std::string> Names;  // the run decks written, run 1 first
};

// Writes the run decks of runs 1 to `runs` in order. Stops at the first run with an undefined
// value (above 1E20, or not finite), at a deck that cannot be read and at a run deck that
// cannot be written; the decks written before stay. A table whose run-deck names the file
// system cannot take, or whose deck has an ASSIGN line that its longest suffix would push past
// 255 characters, is refused before anything is written.
TRunDeckResult WriteRunDecks(const std::string& deckFileName, const TTableColumnList& columns,
                             int runs);

} // namespace qor
