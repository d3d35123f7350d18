// Arbitrary bytes as a deck and as the type-information file of every unit in it: the unit
// parser, the type-information reader and the constants scanner must neither crash nor read
// outside their data, the counts they keep must hold, and a unit is told of exactly when it has
// no data.
//
// Input: byte 0 places the split between deck and type file, bit 0 of byte 1 leaves the type
// file out (the open error), the rest is the deck followed by the type file.
#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "deck_editor/logic/Makeqorp_Unit.h"
#include "platform/text/ShortText.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using namespace qor;

namespace {

const std::string& Dir() { return qorfuzz::ScratchInstallation(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::size_t split = 2 + (size - 2) * data[0] / 255;
  const bool typeFileMissing = (data[1] & 1) != 0;
  const std::string deckText(reinterpret_cast<const char*>(data) + 2, split - 2);
  const std::string typeText(reinterpret_cast<const char*>(data) + split, size - split);
  const std::string deckPath = Dir() + "/FUZZ.DCK";
  qorfuzz::WriteFile(deckPath, deckText);

  TDeckItemList variables;
  variables.Add(TDeckItem("MSEL", "0", "0", "2", 0));
  variables.Add(TDeckItem("BIG", "0", "0", "1E300", 0));

  // The generator's deck reader: units are read with their type file, other lines passed over.
  TInputFile deck;
  QOR_FUZZ_CHECK(deck.Open(deckPath));
  std::string line;
  bool have = deck.ReadLine(line);
  while (have) {
    TrimBlanks(line);
    const int typeNo = WordAsInteger(line, 4);
    if (UpperStr(line.substr(0, 3)) == "UNI" && !IsSkipType(typeNo)) {
      const std::string typePath = TypeInfoFileName(Dir(), typeNo);
      if (!typeFileMissing)
        qorfuzz::WriteFile(typePath, typeText);
      std::vector<std::string> told;
      TUnitInfo unit;
      TPendingLine pending = unit.Init(deck, line, Dir(), variables,
                                       [&told](const std::string& text) { told.push_back(text); });
      std::remove(typePath.c_str());
      // Whatever leaves the unit without data is told, and nothing else is.
      QOR_FUZZ_CHECK(unit.NoData == !told.empty());
      for (const std::string& text : told)
        QOR_FUZZ_CHECK(!text.empty() && text.size() < 2048);
      QOR_FUZZ_CHECK(unit.ParamValues.size() <= static_cast<std::size_t>(std::max(unit.SavedParamCount, 0)));
      QOR_FUZZ_CHECK(unit.InputConnections.size() <=
            static_cast<std::size_t>(std::max(unit.SavedInputCount, 0)));
      QOR_FUZZ_CHECK(unit.Derivatives.size() <= unit.DerivativeCount);
      QOR_FUZZ_CHECK(!unit.NoData || (unit.ParamInfos.empty() && unit.InputInfos.empty()));
      QOR_FUZZ_CHECK(unit.UnitLine.size() <= 255 && unit.DisplayText.size() <= 255);
      if (pending.Handed) {
        line = std::move(pending.Line);
        continue;
      }
    }
    have = deck.ReadLine(line);
  }

  const TResult<TDeckItemList> constants = ScanDeckConstants(deckPath);
  if (constants) {
    for (const TDeckItem& item : *constants)
      QOR_FUZZ_CHECK(item.GetDescription().size() <= 40 && item.GetName().size() <= 255);
  }
  QOR_FUZZ_CHECK(FormatInts(deckText.substr(0, 300), {1, -2, 3, -4, 5, -6, 7, -8, 9, -10}).size() <= 255);
  return 0;
}
