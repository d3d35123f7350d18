// Arbitrary bytes as a plain deck, as the type-information file of every unit type it names and
// as the header text: the generator's deck reader and the writer of the annotated deck must
// neither crash nor read outside their data; a deck is refused exactly when one of its lines is
// longer than 255 characters, and then nothing is told; every unit without data is told of, and
// nothing else is; every chosen value becomes a constant of a name of its own, and the annotated
// deck is written whole, from "*QORPAD" to "END", telling only of a header text asked for and
// not there.
//
// Input: byte 0 places the split between the deck and the rest, byte 1 the split of the rest
// between the type file and the header text; byte 2 chooses: bit 0 the header, bit 1 the
// simulation card, bit 2 leaves the type files out (their open error), bit 3 leaves out
// Header.txt, bit 4 chooses every second value only.
#include "deck_editor/logic/Makeqorp_Generator.h"
#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace qor;

namespace {

const std::string& Dir() { return qorfuzz::ScratchInstallation(); }

// The type numbers that the deck's UNIT lines name, as the deck reader finds them.
std::set<int> UnitTypes(const std::string& deckText) {
  std::set<int> types;
  std::size_t at = 0;
  while (at < deckText.size()) {
    std::size_t end = deckText.find('\n', at);
    if (end == std::string::npos) end = deckText.size();
    std::string line = deckText.substr(at, end - at);
    TrimBlanks(line);
    if (UpperStr(line.substr(0, 3)) == "UNI") types.insert(WordAsInteger(line, 4));
    at = end + 1;
  }
  return types;
}

void Choose(std::vector<TInfoItem>& infos, bool everySecond) {
  for (std::size_t i = 0; i < infos.size(); ++i) infos[i].Selected = !everySecond || i % 2 == 0;
}

// The length of the deck's longest line, without its line end (LF, or CR LF).
std::size_t LongestLine(const std::string& text) {
  std::size_t longest = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    std::size_t end = newline == std::string::npos ? text.size() : newline;
    if (newline != std::string::npos && end > at && text[end - 1] == '\r') --end;
    longest = std::max(longest, end - at);
    if (newline == std::string::npos) break;
    at = newline + 1;
  }
  return longest;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t split = 3 + (size - 3) * data[0] / 255;
  const std::size_t split2 = split + (size - split) * data[1] / 255;
  const unsigned flags = data[2];
  const std::string deckText(reinterpret_cast<const char*>(data) + 3, split - 3);
  const std::string typeText(reinterpret_cast<const char*>(data) + split, split2 - split);
  const std::string headerText(reinterpret_cast<const char*>(data) + split2, size - split2);
  const bool header = flags & 1, card = flags & 2;

  const std::string deckPath = qorfuzz::WriteFile(Dir() + "/FUZZ.DCK", deckText);
  const std::string headerPath = Dir() + "/Header.txt";
  if (flags & 8)
    std::remove(headerPath.c_str());
  else
    qorfuzz::WriteFile(headerPath, headerText);
  const std::set<int> types = UnitTypes(deckText);
  for (int type : types)
    if (!(flags & 4)) qorfuzz::WriteFile(TypeInfoFileName(Dir(), type), typeText);

  std::vector<std::string> told;
  const TTellUser tell = [&told](const std::string& text) {
    QOR_FUZZ_CHECK(!text.empty() && text.size() < 2048);
    told.push_back(text);
  };
  TDeckGenerator generator;
  const TResult<> made = generator.MakeDeck(deckPath, Dir(), tell);
  QOR_FUZZ_CHECK(bool(made) == (LongestLine(deckText) <= 255));
  if (!made) {
    QOR_FUZZ_CHECK(told.empty() && made.Error().find(deckPath) != std::string::npos);
    for (int type : types) std::remove(TypeInfoFileName(Dir(), type).c_str());
    return 0;
  }
  QOR_FUZZ_CHECK(generator.SimulationLine.size() <= 255);
  const auto noData = static_cast<std::size_t>(
      std::count_if(generator.UnitList.begin(), generator.UnitList.end(),
                    [](const TUnitInfo& unit) { return unit.NoData; }));
  QOR_FUZZ_CHECK(told.size() >= noData && told.empty() == (noData == 0));
  for (TUnitInfo& unit : generator.UnitList) {
    QOR_FUZZ_CHECK(!IsSkipType(WordAsInteger(unit.UnitLine, 4)));
    QOR_FUZZ_CHECK(ParameterRows(unit).size() <= unit.ParamValues.size());
    QOR_FUZZ_CHECK(InputRows(unit).size() <= unit.InputConnections.size());
    Choose(unit.ParamInfos, flags & 16);
    Choose(unit.InputInfos, flags & 16);
  }

  const std::string out = Dir() + "/OUT.QPD";
  told.clear();
  QOR_FUZZ_CHECK(generator.WriteAnnotatedDeck(out, header, card, Dir(), tell));
  QOR_FUZZ_CHECK(told.size() == (header && (flags & 8) ? 1u : 0u));
  const std::string written = readFileBytes(out).value_or("");
  QOR_FUZZ_CHECK(written.rfind("*QORPAD\r\n", 0) == 0);
  QOR_FUZZ_CHECK(EndsWith(written, "\r\n\r\nEND\r\n"));

  // Every constant has a name of its own, and every unit's constants are where it says.
  std::set<std::string> names;
  for (const TDeckItem& item : generator.DeckVariables) {
    QOR_FUZZ_CHECK(item.GetName().size() <= 255);
    QOR_FUZZ_CHECK(names.insert(item.GetName()).second);
  }
  const auto variables = static_cast<std::int32_t>(generator.DeckVariables.size());
  for (const TUnitInfo& unit : generator.UnitList) {
    if (unit.NoData) continue;
    QOR_FUZZ_CHECK(0 <= unit.ParamConstFirst && unit.ParamConstFirst <= unit.ParamConstEnd &&
                   unit.ParamConstEnd <= variables);
    QOR_FUZZ_CHECK(0 <= unit.InputConstFirst && unit.InputConstFirst <= unit.InputConstEnd &&
                   unit.InputConstEnd <= variables);
    QOR_FUZZ_CHECK(written.find("*|*     ***** " + unit.UnitLine + " *****\r\n") != std::string::npos);
  }
  generator.Release();
  for (int type : types) std::remove(TypeInfoFileName(Dir(), type).c_str());
  return 0;
}
