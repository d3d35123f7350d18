#pragma once
// The annotated deck: an input deck whose "*|" comment lines describe a data-entry form. The
// reader turns the annotation lines into the rows of the form, each with the deck line that it
// edits; the deck editor window lays the rows out and writes changed values back.
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Units.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qor {

enum class TRowKind : std::uint8_t { Heading = 0, Number = 1, List = 2, File = 3, Picture = 4 };

// A help topic that no field has: the topic of pictures.
constexpr std::int32_t NoHelpTopic = INT32_MIN;

// One row of the form: one annotation line other than a command.
struct TFormRow {
  TRowKind Kind = TRowKind::Heading;
  // Position among the heading and value rows, from 1; a hidden list has the index of the row
  // after it, a picture 0.
  std::int32_t Index = 0;
  std::int32_t HelpTopic = 0;
  // The line (from 1) that the row rewrites: the value line that was read, or the heading
  // itself; 0 for a picture.
  long LineNo = 0;
  std::string DeckLine;   // the value line as read
  std::string Annotation; // the annotation line
  std::string Caption;    // the description, or the caption of a heading

  // A heading with a field: the field's text.
  bool HasField = false;
  std::string FieldText;

  // The name of the value line, as it stands there.
  std::string Name;

  // Number rows: units (at most 25 characters each), limits and format, and the SI value.
  std::string SIUnit;
  std::string EngUnit;
  TNumberField Number;
  long double Value = 0;

  // List rows.
  std::string ChoiceFile; // as the annotation names it
  std::int32_t DisplayColumn = 0;
  std::int32_t KeyColumn = 0;
  bool IsAssign = false;   // the value line is an ASSIGN line
  std::string ListValue;   // the value of the deck (the file of an ASSIGN list)
  TChoiceFile Choices;     // read for every list
  std::vector<std::string> Items; // what a shown list offers
  std::int32_t Choice = 0; // the item of the deck's value (the first when it is not a key)
  bool Matched = false;    // the deck's value is one of the keys

  // ASSIGN lists and file rows: the logical unit; file rows: the file as the line names it.
  std::int32_t LogicalUnit = 0;
  std::string FileName;

  // Pictures: the file, as found.
  std::string PictureFile;

  // A list whose display column is 0 or below takes no row of the form.
  bool Shown() const { return Kind != TRowKind::List || DisplayColumn > 0; }
};

struct TFormDeck {
  std::vector<TFormRow> Rows;
  // The commands that Calculate runs before and after the run, as the deck writes them.
  std::string BeforeCommand;
  std::string AfterCommand;
};

enum class TDeckRead { Read, CannotOpen, Failed };

// Reads an annotated deck, lines cut at 255 characters; progress gets the number of each line
// read. Messages go to the deck model's sink. CannotOpen: "Cannot open file " + name + ".",
// no rows. Failed (ErrorCode 100): a picture, choice or ASSIGN file that is not there, or a
// malformed value or annotation line, reported with the deck's name and line; the reading
// stopped there. Files that annotations and ASSIGN lines name are looked for as
// DeckRelativePath gives them, choice files as ChoiceFilePath gives them in the installation
// qorsimDir.
TDeckRead ReadAnnotatedDeck(const std::string& fileName, const std::string& qorsimDir,
                            TFormDeck& deck, const std::function<void(long line)>& progress = {});

// A file that a deck names: "\" stands for "/", and a relative name is taken in the deck's
// directory, as the kernel takes the files of ASSIGN lines.
std::string DeckRelativePath(const std::string& deckFile, const std::string& name);

// The folder of the installation's own choice files, as annotations name it: from the
// installation's top, whichever directory that is, so that a deck naming its files this way
// opens in a moved or copied installation too.
inline constexpr const char* kInstallationChoices = "/QORBOX/";
// The choice file that an annotation names: a name in kInstallationChoices ("\QORBOX\" in
// the old spelling) is taken in the installation qorsimDir; any other as DeckRelativePath takes
// it.
std::string ChoiceFilePath(const std::string& deckFile, const std::string& name,
                           const std::string& qorsimDir);

// The parts of a value line. NAME=value: false without an "="; the name is the text before it
// as it stands, the value the text after it without blanks around it.
bool SplitNameValue(const std::string& line, std::string& name, std::string& value);
// An ASSIGN line: "ASSIGN" in any letter case, the file and the logical unit, separated by
// blanks. Not one: the line does not begin with ASSIGN; BadUnit: a file or a logical unit
// (a decimal integer) is missing.
enum class TAssignParse { Assign, NotAssign, BadUnit };
TAssignParse SplitAssign(const std::string& line, std::string& name, std::string& file,
                         std::int32_t& logicalUnit);

} // namespace qor
