// Arbitrary bytes as an annotated deck and as the choice file that its lists name: the reader
// of annotated decks, the choice-file reader with its look-ups, the field check and the
// write-back must neither crash nor read outside their data, and what they give must keep
// its limits.
//
// Input: byte 0 places the split between the deck and the choice file; the rest is the deck
// followed by the choice file. The choice file is there under the names of the demo's choice
// files, "C.CHO" and the installation's choice files of the simulation card (the scratch
// directory is the installation); the demo's pictures and ASSIGN files are there too, empty.
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_Units.h"
#include "deck_editor/logic/Qorpad_WriteBack.h"
#include "platform/text/NumberText.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace qor;

namespace {

const char* const kChoiceNames[] = {"C.CHO",        "COLLECT.CHO",       "LENGTH.CHO",
                                    "LOGFILES.CHO", "TAUS.CHO",          "QORBOX/Month1.dat",
                                    "QORBOX/Length.dat"};
const char* const kOtherFiles[] = {"PIC.BMP", "SOLARPIC.BMP", "LAGSPIC.BMP", "SOLAR.OCL",
                                   "DATA.OUT"};

using qorfuzz::WriteFile;

const std::string& Dir() {
  static const std::string dir = [] {
    for (const char* f : kOtherFiles) WriteFile(qorfuzz::ScratchDir() + "/" + f, "");
    std::filesystem::create_directory(qorfuzz::ScratchDir() + "/QORBOX");
    return qorfuzz::ScratchDir();
  }();
  return dir;
}

long LineCount(const std::string& bytes) {
  return static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) +
         (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

void CheckChoiceFile(const TChoiceFile& file) {
  QOR_FUZZ_CHECK(file.Count >= 0);
  QOR_FUZZ_CHECK(file.Entries.size() <= static_cast<std::size_t>(file.Count));
  for (const std::string& e : file.Entries) {
    QOR_FUZZ_CHECK(e.size() <= 255);
    for (int column = -1; column <= 4; ++column) QOR_FUZZ_CHECK(GetField(e, column).size() <= e.size());
  }
  const std::string keys[] = {"", "0.75", "not there", file.Entries.empty() ? "" : file.Entries[0]};
  for (const std::string& key : keys) {
    std::string text;
    int index = -1;
    const bool found = file.LookUp(1, 2, key, 0, text, index);
    QOR_FUZZ_CHECK(index >= 0 && index <= static_cast<int>(file.Entries.size()));
    QOR_FUZZ_CHECK(found || (text == "not found" && index == 0));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t split = 1 + (size - 1) * data[0] / 255;
  const std::string deckText(reinterpret_cast<const char*>(data) + 1, split - 1);
  const std::string choiceText(reinterpret_cast<const char*>(data) + split, size - split);
  const std::string deckPath = Dir() + "/F.QPD";
  WriteFile(deckPath, deckText);
  for (const char* name : kChoiceNames) WriteFile(Dir() + "/" + name, choiceText);

  TChoiceFile choices;
  QOR_FUZZ_CHECK(choices.Read(Dir() + "/C.CHO"));
  CheckChoiceFile(choices);

  long lastLine = 0;
  const TResult<TFormDeck> read = ReadAnnotatedDeck(deckPath, Dir(), [&](long line) {
    QOR_FUZZ_CHECK(line == lastLine + 1);
    lastLine = line;
  });
  QOR_FUZZ_CHECK(read || (!read.Error().empty() && read.Error() != CannotOpenDeckMessage(deckPath)));
  const TFormDeck deck = read ? *read : TFormDeck();
  const long lines = LineCount(deckText);
  QOR_FUZZ_CHECK(lastLine <= lines);

  std::vector<TLineChange> changes;
  std::int32_t index = 0;
  for (const TLineNode& row : deck.Rows) {
    QOR_FUZZ_CHECK(row.LineNo >= 0 && row.LineNo <= lastLine);
    QOR_FUZZ_CHECK(row.SIUnit.size() <= 25 && row.EngUnit.size() <= 25);
    QOR_FUZZ_CHECK(row.DeckLine.size() <= 255 && row.Annotation.size() <= 255);
    if (row.Kind == TRowKind::Picture) {
      QOR_FUZZ_CHECK(row.Index == 0 && row.LineNo == 0);
      continue;
    }
    QOR_FUZZ_CHECK(row.Index >= index && row.Index <= index + 1);
    index = row.Index;
    switch (row.Kind) {
    case TRowKind::Number: {
      QOR_FUZZ_CHECK(row.Number.Factor != 0);
      QOR_FUZZ_CHECK(std::isfinite(row.Value));
      QOR_FUZZ_CHECK(StandardRealText(row.Value).size() == 13);
      // A text the check accepts, in either units, stores a value within the SI limits.
      const TNumberField& n = row.Number;
      for (int units : {SIUnits, EnglishUnits}) {
        for (const std::string& text : {FieldText(n, row.Value, units), row.DeckLine.substr(0, 30),
                                        FieldText(n, n.Minimum, units),
                                        FieldText(n, n.Maximum, units)}) {
          const TResult<long double> si = CheckFieldText(n, text, units);
          if (si && n.Minimum <= n.Maximum && std::isfinite(n.Minimum) &&
              std::isfinite(n.Maximum))
            QOR_FUZZ_CHECK(*si >= n.Minimum && *si <= n.Maximum);
        }
      }
      changes.push_back({row.LineNo, NumberLine(row.Name, row.Value)});
      break;
    }
    case TRowKind::List:
      QOR_FUZZ_CHECK(row.Choices != nullptr);
      QOR_FUZZ_CHECK(row.Items.size() <= row.Choices->Entries.size());
      QOR_FUZZ_CHECK(row.Items.empty() ? row.Choice == -1 : row.Choice >= 0 && row.Choice < static_cast<int>(row.Items.size()));
      CheckChoiceFile(*row.Choices);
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
  QOR_FUZZ_CHECK(LineCount(written) == lines);
  QOR_FUZZ_CHECK(ReplaceLines(deckText, {}) == deckText);
  return 0;
}
