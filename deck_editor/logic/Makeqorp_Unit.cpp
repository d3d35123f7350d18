/*
 * Parses the statements that follow a UNIT line into the unit record. ParseUnit takes them in a
 * fixed order (PARAMETERS, INPUTS, DERIVATIVES, TRACE), knows each by its first three letters, and
 * stops at the first line that fits none. That line comes back as the deck wrote it. Each
 * statement's count comes from its second word, and its value lines are read until the count is
 * filled; a repeated PARAMETERS or INPUTS statement adds to the count. A count that is bad or
 * overrun is told at once and sets NoData, and the parsing goes on.
 */
#include "deck_editor/logic/Makeqorp_Unit.h"

#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"

#include <algorithm>
#include <limits>

namespace qor {

namespace {

constexpr std::int64_t kCountMax = std::numeric_limits<std::int32_t>::max();
// The limit for the count of a continued PARAMETERS or INPUTS statement, and for DERIVATIVES,
// whose count is stored in 16 bits.
constexpr std::int64_t kShortCountMax = 65535;

// The next statement of the deck, upper-cased; an empty line when the deck holds none. asRead
// gets it as the deck writes it.
bool ReadStatement(TInputFile& deck, std::string& line, std::string* asRead = nullptr) {
  std::string next;
  const bool have = ReadStatementLine(deck, next);
  // At the end of the deck next stays empty, so asRead is empty too.
  line = have ? UpperStr(next) : std::string();
  if (asRead)
    *asRead = std::move(next);
  return have;
}

// Only the first three letters are compared, so "PAR", "PARAM" and "PARAMETERS" all match; a
// shorter line never does.
bool Begins(const std::string& line, const char* key) { return line.compare(0, 3, key) == 0; }

std::int32_t Clamped(std::int64_t count) {
  // Counts summed over continued statements can pass the 32-bit maximum in the 64-bit total; they
  // stop at that maximum.
  return static_cast<std::int32_t>(std::min(count, kCountMax));
}

} // namespace

bool IsRealNumber(const std::string& text) {
  long double x = 0;
  return !text.empty() && text[0] != ' ' && TextToReal(text, x);
}

void TUnitInfo::CountMessage(bool inputs, const TInputFile& deck, const TTellUser& tell) {
  NoData = true;
  const std::string what = inputs ? " The inputs number for unit " : " The parameters number for unit ";
  tell(WithPlace(what + IntToShortStr(TypeNo) + " is not defined correctly", deck));
}

std::optional<std::int32_t> TUnitInfo::StatementCount(const std::string& line, std::int64_t max,
                                                      bool inputs, const TInputFile& deck,
                                                      const TTellUser& tell) {
  const std::int32_t count = WordAsInteger(line, 2);
  // A missing or non-numeric count reads as 0 and is accepted, so "PARAMETERS" alone declares no
  // values. The callers use 0 in place of a rejected count.
  if (count < 0 || count > max) {
    CountMessage(inputs, deck, tell);
    return std::nullopt;
  }
  return count;
}

void TUnitInfo::ReadParameterValues(TWordList& list, const std::string& line, std::int64_t bound,
                                    const TInputFile& deck, const TTellUser& tell) {
  for (TWordItem& word : SplitWords(line)) {
    // The first word past the bound is told and the rest of the line is dropped: with bound 3, "1
    // 2 3 4 5" keeps 1, 2 and 3.
    if (static_cast<std::int64_t>(list.size()) >= bound) {
      CountMessage(false, deck, tell);
      return;
    }
    word.Selectable = IsRealNumber(word.GetText());
    list.push_back(std::move(word));
  }
}

void TUnitInfo::ReadInputConnections(const std::string& line, const TInputFile& deck,
                                     const TTellUser& tell) {
  const TWordList words = SplitWords(line);
  for (std::size_t j = 0; j < words.size(); ++j) {
    if (static_cast<std::int64_t>(InputConnections.size()) >= InputCount) {
      CountMessage(true, deck, tell);
      return;
    }
    std::string connection = words[j].GetText();
    // "3, 2": a blank after the comma still belongs to one connection.
    if (connection.find(',') == connection.size() - 1 && j + 1 < words.size())
      connection += words[++j].GetText();
    InputConnections.emplace_back(std::move(connection));
  }
}

void TUnitInfo::MarkInputs() {
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(InputCount, 0)),
                                 InputConnections.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& connection = InputConnections[i].GetText();
    // An open input ends in ",0" and is not "-1,0". It is selectable only when its initial value
    // is a number: "5,0" with "20.5" is selectable, while "5,2", or "5,0" with "OFF", is not.
    const bool open = connection.size() >= 2 &&
                      connection.compare(connection.size() - 2, 2, ",0") == 0 &&
                      connection != "-1,0";
    InputConnections[i].Selectable =
        open && i < InitialValues.size() && IsRealNumber(InitialValues[i].GetText());
  }
}

TPendingLine TUnitInfo::ParseUnit(TInputFile& deck, const std::string& unitLine,
                                  const TTellUser& tell) {
  UnitLine = UpperStr(unitLine.substr(0, kTextMax));
  // The type number is the fourth word, such as 12 in "UNIT 3 TYPE 12". Every list is cleared
  // below, so a record can be parsed again without leftovers.
  TypeNo = WordAsInteger(UnitLine, 4);
  ParamCount = InputCount = 0;
  DerivativeCount = 0;
  ParamValues.clear();
  InputConnections.clear();
  Derivatives.clear();
  InitialValues.clear();
  TraceLine.reset();
  RawParamLines.clear();
  RawInputLines.clear();
  RawInitLines.clear();
  ParamInfos.clear();
  InputInfos.clear();

  // The line in hand, and as the deck writes it: the line handed back is processed like any
  // other line of the deck, whose file names keep their letter case.
  std::string line;
  std::string asRead;
  std::string values;
  bool have = ReadStatement(deck, line, &asRead);

  // A statement with the count 0 still belongs to the unit, and so does what follows it.
  if (have && Begins(line, "PAR")) {
    // Value lines are taken while the values fall short of the count, whatever the lines begin
    // with. After them, the next statement may continue PARAMETERS with a further count, which is
    // added before more values are read.
    std::int64_t count = StatementCount(line, kCountMax, false, deck, tell).value_or(0);
    for (;;) {
      ParamCount = Clamped(count);
      while (static_cast<std::int64_t>(ParamValues.size()) < ParamCount &&
             ReadStatement(deck, values)) {
        RawParamLines.push_back(values);
        ReadParameterValues(ParamValues, values, ParamCount, deck, tell);
      }
      have = ReadStatement(deck, line, &asRead);
      if (!have || !Begins(line, "PAR"))
        break;
      // Each continuation count is limited to 65535; a rejected one adds nothing.
      count += StatementCount(line, kShortCountMax, false, deck, tell).value_or(0);
    }
  }

  if (have && Begins(line, "INP")) {
    std::int64_t count = StatementCount(line, kCountMax, true, deck, tell).value_or(0);
    for (;;) {
      InputCount = Clamped(count);
      // Connections are filled first and then initial values, each up to InputCount; both loops
      // run again after every continued INPUTS statement.
      while (static_cast<std::int64_t>(InputConnections.size()) < InputCount &&
             ReadStatement(deck, values)) {
        RawInputLines.push_back(values);
        ReadInputConnections(values, deck, tell);
      }
      while (static_cast<std::int64_t>(InitialValues.size()) < InputCount &&
             ReadStatement(deck, values)) {
        RawInitLines.push_back(values);
        AddWords(InitialValues, values);
      }
      have = ReadStatement(deck, line, &asRead);
      if (!have || !Begins(line, "INP"))
        break;
      count += StatementCount(line, kShortCountMax, true, deck, tell).value_or(0);
    }
    // Marking waits until all INPUTS statements are in, because a connection's initial value may
    // come from a later line.
    MarkInputs();
  }

  if (have && Begins(line, "DER")) {
    DerivativeCount = static_cast<std::uint16_t>(
        StatementCount(line, kShortCountMax, false, deck, tell).value_or(0));
    // DERIVATIVES keeps no raw lines; its values are bounded by its 16-bit count.
    while (Derivatives.size() < DerivativeCount && ReadStatement(deck, values))
      ReadParameterValues(Derivatives, values, DerivativeCount, deck, tell);
    have = ReadStatement(deck, line, &asRead);
  }

  if (have && Begins(line, "TRA")) {
    // The TRACE line is kept whole, upper-cased, and has no value lines.
    TraceLine = line;
    have = ReadStatement(deck, line, &asRead);
  }

  // At the end of the deck nothing is handed back. Otherwise the line read last, which belongs to
  // no statement of this unit, goes back with its letter case kept.
  if (!have)
    return {};
  return {true, asRead};
}

} // namespace qor
