// Arbitrary bytes as the deck of a parametric table, written out as the table's run decks: every
// run deck has the deck's lines in their order, whole, as the kernel reads them, and upper-cased
// (but for the file names of ASSIGN lines, which keep their letter case); a statement that sets
// a constant of the table says the run's value, which reads back; an ASSIGN line (also behind
// blanks) that names a file after the deck names one of the run's own, so that no two runs
// share it; the run decks have names of their own, never the deck's; a run without a value
// stops the writing there, with the column and run named, after the decks of the runs before it.
//
// Input: byte 0 is the number of runs (1 to 12); when bit 7 of byte 1 is set, one cell has no
// value (its column from bits 0 and 1, its run from bits 2 to 6). The first line holds the
// column names, separated by blanks (at most 8); the rest is the deck HEATING.DCK.
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "plots_tables/logic/Table_RunDecks.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace qor;

namespace {

// Where the ASSIGN statement of an upper-cased deck line begins, behind its blanks; npos when
// the line is none. Its file name keeps its letter case.
std::size_t AssignStart(const std::string& upper) {
  const std::size_t at = upper.find_first_not_of(" \t");
  return at != std::string::npos && upper.compare(at, 3, "ASS") == 0 ? at : std::string::npos;
}

// Where a run's suffix goes in an upper-cased deck line: after the deck's name in an ASSIGN
// statement's file name; npos when the line names no file after the deck.
std::size_t SuffixPlace(const std::string& upper, const std::string& bare) {
  const std::size_t start = AssignStart(upper);
  if (start == std::string::npos) return std::string::npos;
  const std::size_t at = upper.find(bare + ".", start);
  return at != std::string::npos && at >= start + 4 ? at + bare.size() : std::string::npos;
}

// The constant that an upper-cased deck line sets, when it is one of the names.
const std::string* SetConstant(const std::string& upper, const std::vector<std::string>& names) {
  const std::size_t equals = upper.find('=');
  if (equals == std::string::npos || equals == 0) return nullptr;
  std::string before = upper.substr(0, equals);
  TrimBlanks(before);
  for (const std::string& name : names)
    if (name == before) return &name;
  return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int runs = data[0] % 12 + 1;
  std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t lf = rest.find('\n');
  const std::string header = rest.substr(0, lf);
  const std::string deckBytes = lf == std::string::npos ? std::string() : rest.substr(lf + 1);

  // Distinct names as the run decks see them: cut to 20 characters, without blanks around.
  TTableColumnList columns;
  std::vector<std::string> names;
  for (std::size_t at = 0; at < header.size() && columns.size() < 8;) {
    const std::size_t blank = header.find(' ', at);
    std::string name = header.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
    at = blank == std::string::npos ? header.size() : blank + 1;
    name = name.substr(0, 20);
    TrimBlanks(name);
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    columns.push_back(NewTableColumn(int(columns.size()) + 1, name, runs));
    for (int r = 1; r <= runs; ++r)
      columns.back().Values[std::size_t(r)] = (r + 0.25L) * (long double)(columns.size());
  }
  int undefinedRun = runs + 1;
  std::size_t undefinedColumn = 0;
  if ((data[1] & 0x80) != 0 && !columns.empty()) {
    undefinedColumn = (data[1] & 3) % columns.size();
    undefinedRun = ((data[1] >> 2) & 0x1F) % runs + 1;
    columns[undefinedColumn].Values[std::size_t(undefinedRun)] = NotEnteredValue;
  }

  const std::string dir = qorfuzz::ScratchDir();
  std::vector<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) before.push_back(entry.path());
  for (const auto& path : before) std::filesystem::remove(path);
  const std::string deckPath = qorfuzz::WriteFile(dir + "/HEATING.DCK", deckBytes);
  const std::vector<std::string> deck = *readTextLines(deckPath, false);

  const TRunDeckResult result = WriteRunDecks(deckPath, columns, runs);
  QOR_FUZZ_CHECK(*readFileBytes(deckPath) == deckBytes);
  const int written = undefinedRun <= runs ? undefinedRun - 1 : runs;
  QOR_FUZZ_CHECK(result.Names.size() == std::size_t(written));
  QOR_FUZZ_CHECK(result.Failed == (written < runs));
  if (result.Failed)
    QOR_FUZZ_CHECK(result.Message == "Parameter in the col #" + std::to_string(undefinedColumn + 1) +
                                         ", run #" + std::to_string(undefinedRun) +
                                         " isn't defined");

  std::set<std::string> deckNames{deckPath};
  std::vector<std::vector<std::string>> runDecks;
  for (int r = 1; r <= written; ++r) {
    const std::string& name = result.Names[std::size_t(r - 1)];
    QOR_FUZZ_CHECK(deckNames.insert(name).second);
    const auto lines = readTextLines(name, false);
    QOR_FUZZ_CHECK(lines && lines->size() == deck.size());
    const std::string suffix = r > 1 ? std::to_string(r - 1) : std::string();
    for (std::size_t i = 0; i < deck.size(); ++i) {
      const std::string& out = (*lines)[i];
      const std::string upper = UpperStr(deck[i]);
      const std::size_t place = SuffixPlace(upper, "HEATING");
      std::string named = upper;
      if (place != std::string::npos) named.insert(place, suffix);
      if (const std::string* constant = SetConstant(named, names)) {
        QOR_FUZZ_CHECK(out.compare(0, constant->size() + 1, *constant + "=") == 0);
        const std::size_t k = std::size_t(std::find(names.begin(), names.end(), *constant) -
                                          names.begin());
        long double value = 0;
        QOR_FUZZ_CHECK(TextToReal(out.substr(constant->size() + 1), value));
        const long double want = columns[k].Values[std::size_t(r)];
        QOR_FUZZ_CHECK(std::fabs(value - want) <= want * 1E-3L);
      } else if (AssignStart(upper) != std::string::npos) {
        // Only letters may differ, and only where the deck has them in lower case.
        QOR_FUZZ_CHECK(UpperStr(out) == named);
        const std::size_t shift = place != std::string::npos ? suffix.size() : 0;
        for (std::size_t j = 0; j < out.size(); ++j) {
          if (out[j] == named[j]) continue;
          const std::size_t from = place != std::string::npos && j >= place ? j - shift : j;
          QOR_FUZZ_CHECK(from < deck[i].size() && out[j] == deck[i][from]);
        }
      } else {
        QOR_FUZZ_CHECK(out == named);
      }
    }
    runDecks.push_back(*lines);
  }
  // A file named after the deck is the run's own: its line differs from every other run's.
  for (std::size_t i = 0; i < deck.size(); ++i) {
    const std::string upper = UpperStr(deck[i]);
    if (SuffixPlace(upper, "HEATING") == std::string::npos || SetConstant(upper, names))
      continue;
    std::set<std::string> seen;
    for (const auto& lines : runDecks) QOR_FUZZ_CHECK(seen.insert(lines[i]).second);
  }
  return 0;
}
