// Arbitrary bytes as an annotated deck and as the choice file that its lists name: the reader
// of annotated decks, the choice-file reader with its look-ups, the field check and the
// write-back must neither crash nor read outside their data, and what they give must keep
// its limits.
//
// Input: byte 0 places the split between the deck and the choice file; the rest is the deck
// followed by the choice file. The choice file is there under the names of the demo's choice
// files and "C.CHO"; the demo's pictures and ASSIGN files are there too, empty.
#include "deck_editor/logic/Makeqorp_Message.h"
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_Units.h"
#include "deck_editor/logic/Qorpad_WriteBack.h"
#include "platform/text/NumberText.h"
#include "platform/text/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace qor;

namespace {

const char* const kChoiceNames[] = {"C.CHO", "COLLECT.CHO", "LENGTH.CHO", "LOGFILES.CHO",
                                    "TAUS.CHO"};
const char* const kOtherFiles[] = {"PIC.BMP", "SOLARPIC.BMP", "LAGSPIC.BMP", "SOLAR.OCL",
                                   "DATA.OUT"};

const std::string& Dir() {
  static const std::string dir = [] {
    char name[] = "/tmp/qor_qorpad_fuzz_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    for (const char* f : kOtherFiles) std::ofstream(std::string(name) + "/" + f);
    return std::string(name);
  }();
  return dir;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

long LineCount(const std::string& bytes) {
  return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) +
         (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

void CheckChoiceFile(const TChoiceFile& file) {
  Check(file.Count >= 0);
  Check(file.Entries.size() <= static_cast<std::size_t>(file.Count));
  for (const std::string& e : file.Entries) {
    Check(e.size() <= 255);
    for (int column = -1; column <= 4; ++column) Check(GetField(e, column).size() <= e.size());
  }
  const std::string keys[] = {"", "0.75", "not there", file.Entries.empty() ? "" : file.Entries[0]};
  for (const std::string& key : keys) {
    std::string text;
    int index = -1;
    const bool found = file.LookUp(1, 2, key, 0, text, index);
    Check(index >= 0 && index <= static_cast<int>(file.Entries.size()));
    Check(found || (text == "not found" && index == 0));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    SetDeckMessageSink([](const std::string& text) { Check(text.size() < 4096); });
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  const std::size_t split = 1 + (size - 1) * data[0] / 255;
  const std::string deckText(reinterpret_cast<const char*>(data) + 1, split - 1);
  const std::string choiceText(reinterpret_cast<const char*>(data) + split, size - split);
  const std::string deckPath = Dir() + "/F.QPD";
  WriteFile(deckPath, deckText);
  for (const char* name : kChoiceNames) WriteFile(Dir() + "/" + name, choiceText);

  TChoiceFile choices;
  Check(choices.Read(Dir() + "/C.CHO"));
  CheckChoiceFile(choices);

  TFormDeck deck;
  long lastLine = 0;
  const TDeckRead result = ReadAnnotatedDeck(deckPath, deck, [&](long line) {
    Check(line == lastLine + 1);
    lastLine = line;
  });
  Check(result != TDeckRead::CannotOpen);
  Check((result == TDeckRead::Failed) == (ErrorCode == 100));
  const long lines = LineCount(deckText);
  Check(lastLine <= lines);

  std::vector<TLineChange> changes;
  std::int32_t index = 0;
  for (const TFormRow& row : deck.Rows) {
    Check(row.LineNo >= 0 && row.LineNo <= lastLine);
    Check(row.SIUnit.size() <= 25 && row.EngUnit.size() <= 25);
    Check(row.DeckLine.size() <= 255 && row.Annotation.size() <= 255);
    if (row.Kind == TRowKind::Picture) {
      Check(row.Index == 0 && row.LineNo == 0);
      continue;
    }
    Check(row.Index >= index && row.Index <= index + 1);
    index = row.Index;
    switch (row.Kind) {
    case TRowKind::Number: {
      Check(row.Number.Factor != 0);
      Check(std::isfinite(row.Value));
      Check(StandardRealText(row.Value).size() == 13);
      for (int units : {SIUnits, EnglishUnits}) {
        long double si = 0;
        CheckFieldText(row.Number, FieldText(row.Number, row.Value, units), units, si);
        CheckFieldText(row.Number, row.DeckLine.substr(0, 30), units, si);
      }
      changes.push_back({row.LineNo, NumberLine(row.Name, row.Value)});
      break;
    }
    case TRowKind::List:
      Check(row.Items.size() <= row.Choices.Entries.size());
      Check(row.Items.empty() ? row.Choice == 0 : row.Choice >= 0 && row.Choice < static_cast<int>(row.Items.size()));
      CheckChoiceFile(row.Choices);
      changes.push_back({row.LineNo, row.IsAssign ? AssignLine(row.Name, row.ListValue, row.LogicalUnit)
                                                  : NameValueLine(row.Name, row.ListValue)});
      break;
    case TRowKind::File:
      changes.push_back({row.LineNo, AssignLine(row.Name, row.FileName, row.LogicalUnit)});
      break;
    case TRowKind::Heading:
      if (row.HasField)
        changes.push_back({row.LineNo, HeadingLine(row.Annotation, row.Caption, row.FieldText)});
      break;
    case TRowKind::Picture:
      break;
    }
  }
  // The write-back keeps the number of lines and every line it does not change.
  const std::string written = ReplaceLines(deckText, changes);
  Check(LineCount(written) == lines);
  Check(ReplaceLines(deckText, {}) == deckText);
  return 0;
}
