/*
 * Reads the type-information file of a unit's type into the unit's parameter and input
 * descriptions. Init first parses the unit's statements and then opens TYPE<n>.INF.
 * FindTypeSection moves through the file to the unit's type and, following PARMOD lines, to the
 * mode section that a parameter value selects. ReadTypeInfo, or ReadType4Info for type 4, then
 * reads name, description and annotation triples into ParamInfos and InputInfos. Each failure
 * tells the user at once and sets NoData; SetNoDataState then drops the descriptions and zeroes
 * the counts, but keeps the counts the deck declared.
 */
#include "deck_editor/logic/Makeqorp_TypeInfo.h"

#include "deck_editor/logic/Makeqorp_Unit.h"
#include "platform/text/NumberReading.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace qor {

namespace {

// Type 4 has its own file layout, which ReadType4Info reads.
constexpr int kType4 = 4;

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// At the end of the file this gives an empty line, which matches no keyword.
std::string ReadUpper(TInputFile& info) { return UpperStr(info.ReadLineOrEmpty()); }

std::int32_t TruncToInt32(long double x) {
  // The whole part is clamped to the 32-bit range, so a parameter value too large for an int gives
  // the nearest bound.
  const std::int64_t t = Trunc(x);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(t, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

// One description as the file gives it: NAME, description and annotation lines.
struct TTriple {
  std::string Name, Description, Annotation;
  // A triple fails when its annotation line has too few words. It also fails when the file has
  // ended, because that line is then empty.
  bool Read(TInputFile& info) {
    Name = ReadUpper(info);
    return ReadRest(info);
  }
  bool ReadRest(TInputFile& info) {
    Description = info.ReadLineOrEmpty();
    Annotation = info.ReadLineOrEmpty();
    return BuildAnnotation(Annotation);
  }
  TInfoItem Item() const { return TInfoItem(Name, Description, Annotation); }
};

// A repeat marker stands for all remaining positions; positions without a value of the unit
// get no description, so that a count the deck never filled cannot make millions of them.
std::int64_t RepeatEnd(std::int32_t count, std::size_t values) {
  // With a count of 1000 and 3 values read, a repeat that starts at position 2 makes descriptions
  // for positions 2 and 3 only.
  return std::min<std::int64_t>(count, static_cast<std::int64_t>(values));
}

// FormatInts fills these with the position first and the type number second.
const char* const kParamError = "Parameter %d for type %d isn't defined correctly";
const char* const kInputError = "Input %d for type %d isn't defined correctly";

} // namespace

bool IsSkipType(int typeNo) {
  static constexpr std::array<int, 16> kSkipTypes = {9,  14, 15, 17, 19, 24, 25, 26,
                                                     27, 28, 29, 40, 41, 55, 56, 65};
  return std::find(kSkipTypes.begin(), kSkipTypes.end(), typeNo) != kSkipTypes.end();
}

std::string TypeInfoFileName(const std::string& qorsimDir, int typeNo) {
  return qorsimDir + "/INFO/TYPE" + IntToShortStr(typeNo) + ".INF";
}

bool BuildAnnotation(std::string& line) {
  const TWordList words = SplitWords(line);
  if (words.empty())
    return false;
  const std::string& first = words[0].GetText();
  std::string result;
  // Only these three spellings pick the short form; any other first word becomes the first of six
  // fields. Words past the third (or the sixth) are dropped, so "none 0 100 x" gives
  // "|||0|1|0|100|".
  if (first == "none" || first == "None" || first == "NONE") {
    if (words.size() < 3)
      return false;
    result = "|||0|1|" + words[1].GetText() + "|" + words[2].GetText() + "|";
  } else {
    if (words.size() < 6)
      return false;
    result = "|";
    for (std::size_t i = 0; i < 6; ++i)
      result += words[i].GetText() + "|";
  }
  line = std::move(result);
  return true;
}

void TUnitInfo::TypeMessage(const std::string& what, const TInputFile& info,
                            const TTellUser& tell) {
  NoData = true;
  tell(WithPlace("  Error in Type " + IntToShortStr(TypeNo) + " ! " + what + " can not be found",
                 info));
}

void TUnitInfo::DescriptionError(const char* format, int i, const TInputFile& info,
                                 const TTellUser& tell) {
  NoData = true;
  tell(WithPlace(FormatInts(format, {i, TypeNo}), info));
}

void TUnitInfo::SetNoDataState() {
  NoData = true;
  // The counts are saved before they are zeroed, so the saved ones still hold what the deck
  // declared. The display text keeps only the first seven characters of the unit line.
  SavedParamCount = ParamCount;
  SavedInputCount = InputCount;
  ParamCount = InputCount = 0;
  ParamInfos.clear();
  InputInfos.clear();
  DisplayText = UnitLine.substr(0, 7) + " - NO DATA AVAILABLE";
}

TPendingLine TUnitInfo::Init(TInputFile& deck, const std::string& unitLine,
                              const std::string& qorsimDir, TDeckItemList& deckVariables,
                              const TTellUser& tell) {
  // The constant positions and the flag are reset so that a record reused for another unit starts
  // clean; ParseUnit may set NoData again on a bad count.
  ParamConstFirst = ParamConstEnd = InputConstFirst = InputConstEnd = 0;
  NoData = false;
  TPendingLine pending = ParseUnit(deck, unitLine, tell);

  TInputFile info;
  // When the file does not open, the pending line is still returned, so the deck reader goes on
  // past this unit.
  if (!info.Open(TypeInfoFileName(qorsimDir, TypeNo))) {
    tell("Error " + SystemErrorNumber(info.OpenError()) +
         " was encountered while trying to open file " + info.Name());
    SetNoDataState();
    return pending;
  }
  // The section is searched even when parsing already set NoData. The descriptions are then not
  // read, and SetNoDataState below clears the record.
  FindTypeSection(info, deckVariables, tell);
  if (!NoData) {
    if (TypeNo == kType4)
      ReadType4Info(info, tell);
    else
      ReadTypeInfo(info, tell);
  }
  info.Close();

  if (NoData) {
    SetNoDataState();
    return pending;
  }
  // On success the saved counts equal the live ones.
  SavedParamCount = ParamCount;
  SavedInputCount = InputCount;
  DisplayText = UnitLine;
  return pending;
}

bool TUnitInfo::ParamValueNumber(std::size_t k, long double& x) const {
  // False when k is past the values read or the value is not a number; FindTypeSection then treats
  // the value as a constant name.
  return k < ParamValues.size() && TextToReal(ParamValues[k].GetText(), x);
}

void TUnitInfo::FindTypeSection(TInputFile& info, TDeckItemList& deckVariables,
                                const TTellUser& tell) {
  std::string line;
  // line starts empty, so the first pass always reads. A match is a line holding "TYPE" anywhere
  // whose second word is the type number, such as "TYPE 12" for type 12. Each line is upper-cased
  // before the test.
  while (!(Contains(line, "TYPE") && WordAsInteger(line, 2) == TypeNo)) {
    if (!info.ReadLine(line)) {
      NoData = true;
      tell(WithFile("Type " + IntToShortStr(TypeNo) + " can not be found", info));
      return;
    }
    line = UpperStr(line);
  }
  line = ReadUpper(info);
  // Each PARMOD line names a parameter whose value chooses the mode section to jump to. A mode
  // section may begin with another PARMOD, so the choices chain until a line holds no PARMOD.
  while (Contains(line, "PARMOD")) {
    const TWordList words = SplitWords(line);
    const std::string word = words.size() >= 2 ? words[1].GetText() : std::string();
    const std::int32_t k = WordAsInteger(line, 2);
    // k counts from 1 and must name a value the deck gave; "PARMOD 0", or a number past the
    // values, stops the reading with NoData.
    if (k < 1 || static_cast<std::size_t>(k) > ParamValues.size()) {
      TypeMessage("Parameter " + word, info, tell);
      return;
    }
    long double x = 0;
    std::int32_t v = 0;
    // A number is truncated. Any other value is looked up as a constant name, matched exactly;
    // both names are upper-cased. A value that resolves to neither leaves v at 0.
    if (ParamValueNumber(static_cast<std::size_t>(k) - 1, x)) {
      v = TruncToInt32(x);
    } else if (const TDeckItem* variable =
                   FindItem(ParamValues[static_cast<std::size_t>(k) - 1].GetText(), deckVariables);
               variable && TextToReal(variable->GetValue(), x)) {
      v = TruncToInt32(x);
    }
    // With ZERO the sign picks the section, and 0 counts as NEG: "PARMOD 3 ZERO" with value 0
    // seeks "MODE 3 NEG". Without ZERO the value itself is part of the key, so value 2 seeks "MODE
    // 3-2".
    const std::string target = Contains(line, "ZERO")
                                   ? "MODE " + word + (v > 0 ? " POS" : " NEG")
                                   : "MODE " + word + "-" + IntToShortStr(v);
    // The scan only moves forward from the PARMOD line, so the mode section has to come after it
    // in the file.
    while (!Contains(line, target)) {
      if (!info.ReadLine(line)) {
        NoData = true;
        tell(WithFile("  Error in Type " + IntToShortStr(TypeNo) + " ! " + target +
                          " can not be found",
                      info));
        return;
      }
      line = UpperStr(line);
    }
    // The line after the MODE line decides whether another PARMOD follows.
    line = ReadUpper(info);
  }
}

bool TUnitInfo::SkipToInputPart(TInputFile& info, const TTellUser& tell) {
  std::string line;
  do {
    // The line holding "INP" is consumed; the input triples start on the next line.
    if (!info.ReadLine(line)) {
      TypeMessage("INPUTS", info, tell);
      return false;
    }
  } while (!Contains(UpperStr(line), "INP"));
  return true;
}

void TUnitInfo::ReadTypeInfo(TInputFile& info, const TTellUser& tell) {
  TTriple triple;
  for (std::int32_t i = 1; i <= ParamCount; ++i) {
    const std::string name = ReadUpper(info);
    // A name line holding "INP" is taken as the input heading met too early, and it ends the
    // reading with an error for parameter i.
    if (Contains(name, "INP")) {
      DescriptionError(kParamError, i, info, tell);
      return;
    }
    // A REP line makes the next triple stand for parameter i and for each later one that has a
    // value. With a count of 10, 10 values and REP at i = 4, seven copies are added and the loop
    // ends.
    if (Contains(name, "REP")) {
      if (!triple.Read(info)) {
        DescriptionError(kParamError, i, info, tell);
        return;
      }
      for (std::int64_t j = i, end = RepeatEnd(ParamCount, ParamValues.size()); j <= end; ++j)
        ParamInfos.push_back(triple.Item());
      break;
    }
    triple.Name = name;
    if (!triple.ReadRest(info)) {
      DescriptionError(kParamError, i, info, tell);
      return;
    }
    ParamInfos.push_back(triple.Item());
  }

  // Without declared inputs, the input part of the file is not looked for at all.
  if (InputCount == 0 || !SkipToInputPart(info, tell))
    return;
  for (std::int32_t i = 1; i <= InputCount; ++i) {
    const std::string name = ReadUpper(info);
    // For inputs the REP line is followed by a whole triple, name first; no "INP" check applies
    // here.
    const bool repeat = Contains(name, "REP");
    if (repeat)
      triple.Name = ReadUpper(info);
    else
      triple.Name = name;
    if (!triple.ReadRest(info)) {
      DescriptionError(kInputError, i, info, tell);
      return;
    }
    if (!repeat) {
      InputInfos.push_back(triple.Item());
      continue;
    }
    // The repeat covers at most the connections actually read.
    for (std::int64_t j = i, end = RepeatEnd(InputCount, InputConnections.size()); j <= end; ++j)
      InputInfos.push_back(triple.Item());
    break;
  }
}

void TUnitInfo::ReadType4Info(TInputFile& info, const TTellUser& tell) {
  // Without parameters no parameter triples are read; SkipToInputPart later passes over them while
  // it searches for the input heading.
  if (ParamCount != 0) {
    // The form reads parameters 1, 5 and 6.
    if (ParamValues.size() < 6) {
      // Names the first missing parameter the form needs: no values names 1, one to four values
      // name 5, and five values name 6.
      const int missing = ParamValues.empty() ? 1 : ParamValues.size() < 5 ? 5 : 6;
      NoData = true;
      // Named like every other error of the type file: the file and the line reached in it.
      TypeMessage("Parameter " + IntToShortStr(missing), info, tell);
      return;
    }
    auto number = [this](std::size_t k) {
      long double x = 0;
      // A value that is not a number counts as 0 in the tests below.
      return ParamValueNumber(k, x) ? x : 0.0L;
    };
    const long double p1 = number(0), p5 = number(4), p6 = number(5);
    const int d = DerivativeCount;

    // running numbers the triples in file order, so an error names the triple's place in the file
    // rather than a parameter position.
    int running = 0;
    TTriple triple;
    auto read = [&]() {
      ++running;
      if (triple.Read(info))
        return true;
      DescriptionError(kParamError, running, info, tell);
      return false;
    };
    for (int i = 0; i < 6; ++i) {
      if (!read())
        return;
      ParamInfos.push_back(triple.Item());
    }
    // A positive p6 with several derivatives repeats parameter 6's description so that there are d
    // copies in all.
    if (p6 > 0 && d > 1)
      for (int i = 1; i < d; ++i)
        ParamInfos.push_back(ParamInfos[5]);
    for (int i = 0; i < 14; ++i) {
      if (!read())
        return;
      ParamInfos.push_back(triple.Item());
    }
    for (int i = 0; i < 2; ++i) { // triples A and B
      if (!read())
        return;
      // Triples A and B are always read so the file stays in step, but they are kept only when
      // parameter 1 is 3.
      if (p1 == 3)
        ParamInfos.push_back(triple.Item());
    }
    if (!read()) // triple C
      return;
    // Triple C is added d times when p5 is negative and d > 1. Example: d = 3, p6 = 1, p1 = 3 and
    // p5 = -1 give 6 + 2 + 14 + 2 + 3 = 27 descriptions.
    if (p5 < 0 && d > 1)
      for (int i = 0; i < d; ++i)
        ParamInfos.push_back(triple.Item());
  }

  if (InputCount == 0 || !SkipToInputPart(info, tell))
    return;
  TTriple triple;
  // Each type 4 input has its own triple; no REP line is looked for in this part.
  for (std::int32_t i = 1; i <= InputCount; ++i) {
    if (!triple.Read(info)) {
      NoData = true;
      tell(WithPlace("Input " + IntToShortStr(i) + " for Type " + IntToShortStr(TypeNo) +
                         " isn't defined correctly ",
                     info));
      return;
    }
    InputInfos.push_back(triple.Item());
  }
}

} // namespace qor
