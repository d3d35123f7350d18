#include "deck_editor/logic/Makeqorp_Generator.h"

#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/logic/QorhubRules.h"

#include <algorithm>
#include <iterator>

namespace qor {

namespace {

// The kernel's reader splits an INPUTS statement at this many connections.
constexpr std::size_t kInputsPerStatement = 10;

std::string ReadErrorText(const std::string& fileName, int error) {
  return "Error " + SystemErrorNumber(error) + " while reading file " + fileName;
}

// n right-aligned in a field of width characters, wider when it needs more.
std::string Field(long long n, std::size_t width) {
  const std::string text = IntToShortStr(n);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A comment or empty line, as the kernel passes over them inside a block.
bool IsCommentOrEmpty(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos || line[first] == '*';
}

bool IsComment(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first != std::string::npos && line[first] == '*';
}

std::string FirstWord(const std::string& trimmed) { return trimmed.substr(0, trimmed.find(' ')); }

// The statements of a unit, by their first three letters, as the kernel takes them: a first
// word of letters only.
bool IsUnitStatement(const std::string& trimmed) {
  const std::string word = UpperStr(FirstWord(trimmed));
  const std::string key = word.substr(0, 3);
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
         (key == "PAR" || key == "INP" || key == "DER" || key == "TRA" || key == "LAB");
}

// A line whose first word is a statement's keyword written out: the kernel ends a count of
// values or labels that falls short there and reads the line as a statement.
bool IsKeywordLine(const std::string& trimmed) {
  static const char* const kKeywords[] = {"UNIT",      "PARAMETERS", "INPUTS",    "DERIVATIVES",
                                          "TRACE",     "LABELS",     "EQUATIONS", "EQN",
                                          "CONSTANTS", "SIMULATION", "ASSIGN",    "END"};
  const std::string word = UpperStr(FirstWord(trimmed));
  return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](const char* k) { return word == k; });
}

// The values a line gives: its words, a connection written "3, 2" counting once.
std::size_t ValueCount(const std::string& line) {
  const TWordList words = SplitWords(line);
  return static_cast<std::size_t>(std::count_if(words.begin(), words.end(), [](const TWordItem& w) {
    return w.GetText().back() != ',';
  }));
}

// A line longer than a deck line holds is read cut, and the annotated deck would compute
// another result than the deck: such a deck is not made into one. Fails, naming the file and the
// line, when the deck holds such a line.
TResult<> LinesFit(TInputFile& deck) {
  std::string line;
  while (deck.ReadLine(line)) {
    if (deck.LastLineLength() <= kShortStringMax) continue;
    return TResult<>::Failure(
        WithPlace("The line holds " + IntToShortStr(static_cast<long long>(deck.LastLineLength())) +
                      " characters, and a deck line holds at most " +
                      IntToShortStr(kShortStringMax) +
                      ": the annotated deck would compute with the line cut. Split the line, "
                      "then make the QORPAD file again.",
                  deck));
  }
  return TDone{};
}

std::vector<TValueRow> Rows(const std::vector<TInfoItem>& infos, const TWordList& values) {
  std::vector<TValueRow> rows;
  const std::size_t n = std::min(infos.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool selectable = values[i].Selectable;
    rows.push_back({(selectable ? " " : "*") + infos[i].GetDescription(), selectable});
  }
  return rows;
}

// The chosen values of one list become constants: positions first..end in deckVariables.
// constantValues are the texts the constants get (the values themselves, or the inputs'
// initial values).
void MakeListConstants(std::vector<TInfoItem>& infos, TWordList& values,
                       const TWordList& constantValues, TDeckItemList& deckVariables,
                       std::int32_t& first, std::int32_t& end) {
  first = static_cast<std::int32_t>(deckVariables.size());
  const std::size_t n = std::min(infos.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) {
    TInfoItem& info = infos[i];
    if (!values[i].Selectable)
      info.Selected = 0;
    if (info.Selected == 0)
      continue;
    std::int32_t count = 0;
    const std::string name = NumberedName(info.GetName(), deckVariables, count);
    const std::string value = i < constantValues.size() ? constantValues[i].GetText() : "";
    values[i] = TWordItem(name);
    deckVariables.Add(
        TDeckItem(name, info.GetDescription(), info.GetAnnotation(), value, count));
  }
  end = static_cast<std::int32_t>(deckVariables.size());
}

void WriteConstants(AtomicTextWriter& out, const TDeckItemList& deckVariables,
                    std::int32_t first, std::int32_t end, const char* heading) {
  if (end - first <= 0)
    return;
  out.writeLine(heading);
  out.writeLine("CONSTANTS" + Field(end - first, 3));
  for (std::int32_t i = first; i < end; ++i)
    deckVariables[static_cast<std::size_t>(i)].Write(out);
  out.writeLine("*|*");
}

// Ten values to a line, and a line end after the last.
void WriteValues(AtomicTextWriter& out, const TWordList& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i].Write(out);
    if ((i + 1) % kValuesPerLine == 0)
      out.writeLine("");
  }
  out.writeLine("");
}

// One line of the words from..to (exclusive) of the list, each followed by a blank.
void WriteWords(AtomicTextWriter& out, const TWordList& words, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < std::min(to, words.size()); ++i)
    words[i].Write(out);
  out.writeLine("");
}

void WriteLines(AtomicTextWriter& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    out.writeLine(line);
}

void WriteLines(AtomicTextWriter& out, const TWordList& lines) {
  for (const TWordItem& line : lines)
    out.writeLine(line.GetText());
}

} // namespace

std::vector<TValueRow> ParameterRows(const TUnitInfo& unit) {
  return Rows(unit.ParamInfos, unit.ParamValues);
}

std::vector<TValueRow> InputRows(const TUnitInfo& unit) {
  return Rows(unit.InputInfos, unit.InputConnections);
}

std::string NumberedName(const std::string& name, TDeckItemList& deckVariables,
                         std::int32_t& count) {
  count = 0;
  TDeckItem* first = FindItem(name, deckVariables);
  if (!first)
    return name;
  // A name that the deck defines itself (DAY1 beside DAY) is passed over: the constant would
  // silently take its place in the run.
  std::string numbered;
  do {
    count = ++first->Count;
    numbered = name + IntToShortStr(count);
  } while (FindItem(numbered, deckVariables));
  return numbered;
}

void TUnitInfo::MakeConstants(TDeckItemList& deckVariables) {
  if (NoData)
    return;
  MakeListConstants(ParamInfos, ParamValues, ParamValues, deckVariables, ParamConstFirst,
                    ParamConstEnd);
  MakeListConstants(InputInfos, InputConnections, InitialValues, deckVariables,
                    InputConstFirst, InputConstEnd);
}

void TUnitInfo::Write(AtomicTextWriter& out, const TDeckItemList& deckVariables) const {
  out.writeLine("");
  out.writeLine("*|*     ***** " + UnitLine + " *****");
  out.writeLine("*|*");
  if (!NoData) {
    WriteConstants(out, deckVariables, ParamConstFirst, ParamConstEnd,
                   "*|*           PARAMETERS       ");
    WriteConstants(out, deckVariables, InputConstFirst, InputConstEnd,
                   "*|*             INPUTS         ");
  }
  out.writeLine(UnitLine);

  if (SavedParamCount != 0) {
    out.writeLine("PARAMETERS " + Field(SavedParamCount, 2));
    if (NoData)
      WriteLines(out, RawParamLines);
    else
      WriteValues(out, ParamValues);
  }

  if (SavedInputCount != 0) {
    const std::size_t n = InputConnections.size();
    if (NoData) {
      out.writeLine("INPUTS " + Field(SavedInputCount, 2));
      WriteLines(out, RawInputLines);
      WriteLines(out, RawInitLines);
    } else if (n < kInputsPerStatement) {
      out.writeLine("INPUTS " + Field(SavedInputCount, 2));
      WriteWords(out, InputConnections, 0, n);
      WriteWords(out, InitialValues, 0, InitialValues.size());
    } else {
      out.writeLine("INPUTS " + Field(kInputsPerStatement, 2));
      WriteWords(out, InputConnections, 0, kInputsPerStatement);
      WriteWords(out, InitialValues, 0, kInputsPerStatement);
      out.writeLine("INPUTS " + Field(static_cast<long long>(n - kInputsPerStatement), 2));
      WriteWords(out, InputConnections, kInputsPerStatement, n);
      WriteWords(out, InitialValues, kInputsPerStatement, n);
    }
  }

  if (DerivativeCount != 0) {
    out.writeLine("DERIVATIVES " + Field(DerivativeCount, 2));
    WriteValues(out, Derivatives);
  }
  if (TraceLine)
    out.writeLine(*TraceLine);
}

void TDeckGenerator::AddVariable(std::string name, const std::string& value) {
  std::int32_t count = 0;
  name = NumberedName(name, DeckVariables, count);
  DeckVariables.Add(TDeckItem(name, "0", "0", value, count));
}

bool TDeckGenerator::CopyEquationBlock(TInputFile& deck, std::string& line) {
  AddLine(OtherLines, line);
  const std::int32_t n = WordAsInteger(line, 2);
  std::string statement;
  for (std::int32_t k = 0; k < n; ++k) {
    bool found = false;
    while (!found && deck.ReadLine(statement)) {
      AddLine(OtherLines, statement);
      found = !IsCommentOrEmpty(statement);
    }
    if (!found)
      break;
    // Names as the kernel takes them: without blanks around them, in any letter case, so
    // that a constant made later never shares a name with one of these.
    const std::size_t equals = statement.find('=');
    std::string name = equals == std::string::npos ? std::string() : statement.substr(0, equals);
    TrimBlanks(name);
    AddVariable(UpperStr(name),
                equals == std::string::npos ? statement : statement.substr(equals + 1));
  }
  bool have = deck.ReadLine(line);
  while (have && IsComment(line)) {
    AddLine(OtherLines, line);
    have = deck.ReadLine(line);
  }
  AddLine(OtherLines, "*|*");
  return have;
}

bool TDeckGenerator::CopyUnitLines(TInputFile& deck, std::string& line) {
  // What the statement in hand still has to come: labels (lines) or values (words).
  std::size_t owed = 0;
  bool labels = false;
  bool have;
  while ((have = deck.ReadLine(line))) {
    std::string trimmed = line;
    TrimBlanks(trimmed);
    if (IsCommentOrEmpty(trimmed)) {
      // copied where it stands
    } else if (owed > 0 && !IsKeywordLine(trimmed)) {
      owed -= labels ? 1 : std::min(owed, ValueCount(trimmed));
    } else if (IsUnitStatement(trimmed)) {
      // LABELS n: n lines; INPUTS n: n connections and n initial values; TRACE: none.
      const std::string key = UpperStr(trimmed.substr(0, 3));
      const auto count = static_cast<std::size_t>(std::max(0, WordAsInteger(trimmed, 2)));
      labels = key == "LAB";
      owed = key == "TRA" ? 0 : key == "INP" ? 2 * count : count;
    } else {
      break;
    }
    AddLine(OtherLines, line);
  }
  return have;
}

TResult<> TDeckGenerator::MakeDeck(const std::string& deckFile, const std::string& qorsimDir,
                                  const TTellUser& tell) {
  OtherLines.clear();
  AssignLines.clear();
  SimulationLine.clear();
  TInputFile deck;
  const auto open = [&deck, &deckFile]() -> TResult<> {
    if (deck.Open(deckFile)) return TDone{};
    return TResult<>::Failure(ReadErrorText(deckFile, deck.OpenError()));
  };
  // The deck is looked through once before anything of it is taken.
  TResult<> ready = open();
  if (ready) ready = LinesFit(deck);
  if (ready) ready = open();
  if (!ready) return ready;
  UnitList.clear();
  DeckVariables.clear();

  std::string line;
  bool have = deck.ReadLine(line);
  while (have) {
    TrimBlanks(line);
    // Statements by their first three letters, as every reader of decks takes them: a
    // comment or a label that mentions a simulation, an assignment or an end stays in its
    // place.
    const std::string key = UpperStr(line.substr(0, 3));
    if (key == "UNI" && IsSkipType(WordAsInteger(line, 4))) {
      AddLine(OtherLines, "  ");
      AddLine(OtherLines, line);
      have = CopyUnitLines(deck, line);
      continue;
    } else if (key == "UNI") {
      UnitList.emplace_back();
      TPendingLine pending = UnitList.back().Init(deck, line, qorsimDir, DeckVariables, tell);
      if (pending.Handed) {
        line = std::move(pending.Line);
        continue;
      }
    } else if (key == "EQU" || key == "EQN" || key == "CON") {
      have = CopyEquationBlock(deck, line);
      continue;
    } else if (key == "SIM") {
      SimulationLine = line;
    } else if (key == "ASS") {
      AddLine(AssignLines, line);
    } else if (key != "END") {
      AddLine(OtherLines, line);
    }
    have = deck.ReadLine(line);
  }
  deck.Close();
  return TDone{};
}

TResult<> TDeckGenerator::WriteAnnotatedDeck(const std::string& fileName, bool header,
                                             bool simulationCard, const std::string& qorsimDir,
                                             const TTellUser& tell) {
  // The constants are made on copies, so that a write that fails can be tried again, under
  // another name, from the same choices.
  TDeckGenerator made = *this;
  // The card's names are the deck's too: a constant of the same name would replace one of them.
  if (simulationCard)
    for (const TDeckItem& item : SimulationCardItems())
      made.AddVariable(item.GetName(), item.GetValue());
  for (TUnitInfo& unit : made.UnitList)
    unit.MakeConstants(made.DeckVariables);

  AtomicTextWriter out(fileName);
  out.writeLine("*QORPAD");
  WriteLines(out, AssignLines);
  if (header)
    if (TResult<> written = WriteHeaderBlock(out, qorsimDir + "/Header.txt"); !written)
      tell(written.Error());
  if (simulationCard)
    WriteSimulationCard(out);
  else
    out.writeLine(SimulationLine);
  WriteLines(out, OtherLines);
  for (const TUnitInfo& unit : made.UnitList)
    unit.Write(out, made.DeckVariables);
  out.writeLine("");
  out.writeLine("END");
  if (out.commit())
    return TDone{};
  return TResult<>::Failure("The annotated deck " + fileName + " cannot be written: " +
                            WriteFailureReason() + ". It is unchanged.");
}

void TDeckGenerator::Release() {
  UnitList.clear();
  DeckVariables.clear();
  SimulationLine.clear();
  OtherLines.clear();
  AssignLines.clear();
}

TResult<> WriteHeaderBlock(AtomicTextWriter& out, const std::string& headerFile) {
  TInputFile header;
  if (!header.Open(headerFile))
    return TResult<>::Failure(ReadErrorText(headerFile, header.OpenError()));
  out.writeLine("*|*");
  std::string line;
  while (header.ReadLine(line))
    out.writeLine("*|*" + line);
  out.writeLine("*|*");
  return TDone{};
}

std::vector<TDeckItem> SimulationCardItems() {
  const std::string box = kInstallationChoices;
  std::vector<TDeckItem> items = {
      TDeckItem("MONTH", "<Month of the simulation", "|" + box + "Month1.dat|1|2|0", "0", 0),
      TDeckItem("DAY1", "Day of Month for Simulation Start", "|||0|1|1|31|0", "  1.0000E+0000",
                0),
      TDeckItem("DAY", "", "", "MONTH/24+DAY1", 0),
      TDeckItem("STEP", "Timestep for Simulation", "|h|h|0|1|0.01|1.00|0", "  1.0000E+0000", 0),
      TDeckItem("LENGTH", "<Length of Simulation", "|" + box + "Length.dat|2|1|0",
                "  2.8000E+0001", 0),
      TDeckItem("START", "", "", "24*(DAY-1)+1", 0),
      TDeckItem("STOP", "", "", "START+LENGTH*24-1", 0),
      TDeckItem("PLOTS", "", "", "INT(((STOP-START)/168.0)+0.5)", 0),
  };
  for (TDeckItem& item : items)
    item.Selected = item.GetAnnotation().empty() ? 0 : 1;
  return items;
}

void WriteSimulationCard(AtomicTextWriter& out) {
  out.writeLine("*|*");
  out.writeLine("*|*              ***** Simulation Parameters *****");
  out.writeLine("*|*");
  const std::vector<TDeckItem> items = SimulationCardItems();
  out.writeLine("EQUATIONS " + IntToShortStr(static_cast<long long>(items.size())));
  for (const TDeckItem& item : items)
    item.Write(out);
  out.writeLine("*|*");
  out.writeLine("SIMULATION START STOP STEP");
}

std::string ProposedQpdName(const std::string& deckFile) {
  return CompanionName(deckFile, ".QPD");
}

} // namespace qor
