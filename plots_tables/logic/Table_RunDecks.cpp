#include "plots_tables/logic/Table_RunDecks.h"

#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/logic/QorhubRules.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include <unistd.h>

namespace qor {

namespace {

constexpr std::size_t kRunTextMax = 20;

std::string cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Where the ASSIGN statement of a deck line begins: a line whose first word, behind any blanks,
// begins with "ASS", as the kernel tells statements apart; npos for every other line.
std::size_t assignStart(const std::string& upperLine) {
  std::size_t at = 0;
  while (at < upperLine.size() && isBlank(upperLine[at])) ++at;
  return upperLine.compare(at, 3, "ASS") == 0 ? at : std::string::npos;
}

// Where the run's suffix goes into an upper-cased deck line: after the deck's bare name in an
// ASSIGN statement; npos for every other line.
std::size_t suffixPlace(const std::string& upperLine, const std::string& bareName) {
  const std::size_t start = assignStart(upperLine);
  if (start == std::string::npos || bareName.empty()) return std::string::npos;
  const std::size_t at = upperLine.find(bareName + ".", start);
  // The file name stands after the keyword: a match inside "ASSIGN" itself does not count.
  return at != std::string::npos && at >= start + 4 ? at + bareName.size() : std::string::npos;
}

// The place of the file name in an ASSIGN statement: its second word. Empty for other lines.
std::pair<std::size_t, std::size_t> assignedFileName(const std::string& upperLine) {
  std::size_t at = assignStart(upperLine);
  if (at == std::string::npos) return {0, 0};
  while (at < upperLine.size() && !isBlank(upperLine[at])) ++at;
  while (at < upperLine.size() && isBlank(upperLine[at])) ++at;
  std::size_t end = at;
  while (end < upperLine.size() && !isBlank(upperLine[end])) ++end;
  return {at, end};
}

// Why the file system cannot take `path` as the name of a new file, if it cannot: its file name
// is longer than its directory allows, or the whole path longer than the system's paths.
std::optional<std::string> nameProblem(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::size_t name = slash == std::string::npos ? path.size() : path.size() - slash - 1;
  long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  long pathMax = ::pathconf(dir.c_str(), _PC_PATH_MAX);
  if (nameMax < 0) nameMax = NAME_MAX;
  if (pathMax < 0) pathMax = PATH_MAX;
  // The system's path limit counts the terminating zero byte.
  if (name > static_cast<std::size_t>(nameMax) || path.size() >= static_cast<std::size_t>(pathMax))
    return std::string(std::strerror(ENAMETOOLONG));
  return std::nullopt;
}

} // namespace

std::string RunDeckFileName(const std::string& deckFileName, int run) {
  const std::string suffix = run > 1 ? IntToShortStr(run - 1) : std::string();
  return CompanionBase(deckFileName) + suffix + ".TMP";
}

std::string BareDeckName(const std::string& deckFileName) {
  const std::string base = CompanionBase(deckFileName);
  const std::size_t slash = base.rfind('/');
  return UpperStr(slash == std::string::npos ? base : base.substr(slash + 1));
}

std::optional<std::string> RunValueText(const TTableColumn& column, long double v) {
  if (!std::isfinite(v)) return std::nullopt;
  std::string text = cut(RealToText(column.Format, v), kRunTextMax);
  // The kernel reads numbers as doubles: a text beyond their range stops the run with "bad
  // number", while one below their smallest (of a value under 1 in size) reads as zero.
  // The program's infinity (the emptied cell, or "-INF" pasted) is "inf" or "-inf", which only
  // the digits check refuses.
  const std::size_t first = text.compare(0, 1, "-") == 0 ? 1 : 0;
  if (first >= text.size() || text[first] < '0' || text[first] > '9') return std::nullopt;
  double read = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range ? std::fabs(v) >= 1 : error != std::errc())
    return std::nullopt;
  return text;
}

bool CellTakes(const TTableColumn& column, long double v) {
  return std::fabs(v) == InfValue || RunValueText(column, v).has_value();
}

std::string RunDeckLine(const std::string& line, const std::string& bareName,
                        const std::string& suffix, const std::vector<std::string>& names,
                        const std::vector<std::string>& values) {
  // The line is matched upper-cased, and written upper-cased but for the file name of an ASSIGN
  // statement: file names keep their letter case, or the runs would write other files than the
  // deck names.
  const std::string upper = UpperStr(line);
  std::string out = upper;
  const auto [nameStart, nameEnd] = assignedFileName(upper);
  out.replace(nameStart, nameEnd - nameStart, line, nameStart, nameEnd - nameStart);
  const std::size_t place = suffixPlace(upper, bareName);
  if (place != std::string::npos) out.insert(place, suffix);
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::size_t equals = out.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    std::string before = out.substr(0, equals);
    TrimBlanks(before);
    if (before == names[k]) out = names[k] + "=" + values[k];
  }
  return out;
}

TRunDeckResult WriteRunDecks(const std::string& deckFileName, const TTableColumnList& columns,
                             int runs) {
  TRunDeckResult result;
  if (runs < 1) return result;
  // The deck itself is never a run deck.
  for (int r = 1; r <= runs; ++r) {
    const std::string name = RunDeckFileName(deckFileName, r);
    if (const auto problem = nameProblem(name)) {
      result.Failed = true;
      result.Message = "The run deck " + name + " of this table cannot be made: " + *problem + ".";
      return result;
    }
    if (name == deckFileName) {
      result.Failed = true;
      result.Message = "The run deck " + name + " of this table would replace its deck. " +
                       "Rename the deck to run the table.";
      return result;
    }
  }
  std::vector<std::string> names;
  for (const TTableColumn& column : columns) {
    std::string name = cut(column.Name, kRunTextMax);
    TrimBlanks(name);
    names.push_back(name);
  }
  const std::string bare = BareDeckName(deckFileName);
  std::optional<std::vector<std::string>> deck;
  for (int r = 1; r <= runs; ++r) {
    std::vector<std::string> values;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const auto& v = columns[k].Values;
      const long double value = static_cast<std::size_t>(r) < v.size() ? v[r] : NotEnteredValue;
      const std::optional<std::string> text =
          value > kUndefinedAbove ? std::nullopt : RunValueText(columns[k], value);
      if (!text) {
        result.Failed = true;
        result.Message = FormatInts("Parameter in the col #%d, run #%d isn't defined",
                                    {static_cast<std::int32_t>(k + 1), r});
        return result;
      }
      values.push_back(*text);
    }
    if (!deck) {
      deck = readTextLines(deckFileName, false);
      if (!deck) {
        result.Failed = true;
        result.Message = "The deck " + deckFileName + " of this table cannot be read.";
        return result;
      }
    }
    const std::string name = RunDeckFileName(deckFileName, r);
    const std::string suffix = r > 1 ? IntToShortStr(r - 1) : std::string();
    AtomicTextWriter out(name);
    for (const std::string& line : *deck)
      out.writeLine(RunDeckLine(line, bare, suffix, names, values));
    errno = 0;
    if (!out.commit()) {
      const int error = errno;
      result.Failed = true;
      result.Message = "Error writing table file " + name;
      if (error != 0) result.Message += std::string(": ") + std::strerror(error);
      return result;
    }
    result.Names.push_back(name);
  }
  return result;
}

} // namespace qor
