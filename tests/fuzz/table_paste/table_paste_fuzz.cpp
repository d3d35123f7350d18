// Arbitrary bytes as clipboard text pasted into a table: the first four bytes choose the runs
// (1 to 99), the columns (1 to 8) and the start cell, the rest is the text. Paste changes only
// cells at or after the start cell, never the shape of the table, and only with numbers that a
// run deck can give the kernel; a bad number is named inside the table; Copy of the table gives
// one line per row and one TAB between cells.
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_Clip.h"
#include "plots_tables/logic/Table_RunDecks.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int runs = data[0] % kMaxTableRuns + 1;
  const int columns = data[1] % 8 + 1;
  // Start cells from 0 (raised to 1) to one past the table (no column there).
  const int startColumn = data[2] % (columns + 2);
  const int startRun = data[3] % runs + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

  TTableColumnList table = NewTableColumns(std::vector<std::string>(columns, "C"), runs);
  for (int k = 0; k < columns; ++k) table[k].Number = static_cast<std::int16_t>(k + 1);
  const TTableColumnList before = table;
  const TPasteResult result = PasteText(table, columns, runs, startColumn, startRun, text);
  QOR_FUZZ_CHECK(table.size() == before.size());
  const int firstColumn = std::max(startColumn, 1);
  int changed = 0;
  for (int k = 0; k < columns; ++k) {
    QOR_FUZZ_CHECK(table[k].Values.size() == before[k].Values.size());
    for (int r = 1; r <= runs; ++r) {
      const bool same = table[k].Values[r] == before[k].Values[r] ||
                        (table[k].Values[r] != table[k].Values[r] &&
                         before[k].Values[r] != before[k].Values[r]);
      if (!same) {
        ++changed;
        QOR_FUZZ_CHECK(k + 1 >= firstColumn && r >= startRun);
        // Only numbers that a run deck can give the kernel are pasted.
        QOR_FUZZ_CHECK(CellTakes(table[k], table[k].Values[r]));
      }
    }
  }
  QOR_FUZZ_CHECK(changed <= result.Stored);
  if (firstColumn > columns) QOR_FUZZ_CHECK(result.Ok && result.Stored == 0);
  if (!result.Ok) {
    QOR_FUZZ_CHECK(result.BadRun >= startRun && result.BadRun <= runs);
    QOR_FUZZ_CHECK(result.BadColumn >= firstColumn && result.BadColumn <= columns);
  }

  // The tokens: no more than the separators allow, none holding a separator or a CR.
  TClipTokens tokens(text);
  std::string token;
  bool isTab = false;
  std::size_t count = 0;
  const std::size_t separators = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n'; }));
  while (tokens.NextClipToken(token, isTab)) {
    ++count;
    QOR_FUZZ_CHECK(token.find_first_of("\t\n\r") == std::string::npos);
    QOR_FUZZ_CHECK(count <= separators + 1);
  }

  const std::string copied = CopyText(table, {1, 1, columns, runs});
  QOR_FUZZ_CHECK(std::count(copied.begin(), copied.end(), '\n') == runs - 1);
  QOR_FUZZ_CHECK(std::count(copied.begin(), copied.end(), '\r') == runs - 1);
  QOR_FUZZ_CHECK(std::count(copied.begin(), copied.end(), '\t') == runs * (columns - 1));
  return 0;
}
