#pragma once
// The annotated deck: an input deck whose "*|" comment lines describe a data-entry form. The
// reader turns the annotation lines into the rows of the form, each with the deck line that it
// edits; the deck editor window lays the rows out and writes changed values back.
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Units.h"
#include "platform/text/Result.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {

enum class TRowKind : std::uint8_t { Heading = 0, Number = 1, List = 2, File = 3, Picture = 4 };

// A help topic that no field has: the topic of pictures.
constexpr std::int32_t NoHelpTopic = INT32_MIN;

// One row of the form: one annotation line other than a command, as the reader found it and
// as the user has edited it since. The reader fills the first part; the form model keeps the
// state of the edits (Qorpad_Form.h).
struct TLineNode {
  TRowKind Kind = TRowKind::Heading;
  // Position among the heading and value rows, from 1; a hidden list has the index of the row
  // after it, a picture 0.
  std::int32_t Index = 0;
  // The help topic of the row's field (a heading's is that of its field, 0 without one).
  std::int32_t HelpTopic = 0;
  // The line (from 1) that the row rewrites: the value line that was read, or the heading
  // itself; 0 for a picture.
  long LineNo = 0;
  std::string DeckLine;   // the value line as the deck holds it
  std::string Annotation; // the annotation line as the deck holds it
  std::string Caption;    // the description, or the caption of a heading

  // A heading with a field: the field's text as the deck holds it.
  bool HasField = false;
  std::string FieldText;

  // The name of the value line, as it stands there.
  std::string Name;

  // Number rows: units (at most 25 characters each), limits and format, and the SI value:
  // the deck's, or the one last taken from the field.
  std::string SIUnit;
  std::string EngUnit;
  TNumberField Number;
  long double Value = 0;

  // List rows.
  std::string ChoiceFile; // as the annotation names it
  std::int32_t DisplayColumn = 0;
  std::int32_t KeyColumn = 0;
  bool IsAssign = false;   // the value line is an ASSIGN line
  std::string ListValue;   // the value written back (the file of an ASSIGN list)
  // The choice file as read; lists that name one file share it.
  std::shared_ptr<const TChoiceFile> Choices;
  std::vector<std::string> Items; // what a shown list offers
  // The item chosen: at first the item of the deck's value (the first when it is not a key),
  // -1 in a list without items.
  std::int32_t Choice = -1;
  bool Matched = false;    // the deck's value is one of the keys

  // ASSIGN lists and file rows: the logical unit; file rows: the file as the field names it.
  std::int32_t LogicalUnit = 0;
  std::string FileName;

  // Pictures: the file, as found.
  std::string PictureFile;

  // The row on the form: its top, and its height (a heading LH + 4, a value row LH, a
  // picture the height of its bitmap).
  std::int32_t Top = 0;
  std::int32_t Height = 0;

  // The state of the edits. Headings with a field and numbers: the text in the field, and the
  // text last shown for the value or written, which counts as unedited.
  std::string Text;
  std::string ShownText;
  // A value taken from the field, or a hidden list that follows a list of its choice file,
  // that the deck does not hold yet.
  bool Pending = false;
  // Lists: the choice the deck holds, and whether the user chose an item while the deck's
  // value is no key (so that even the item shown gives the list a new value).
  std::int32_t RememberedIndex = -1;
  bool ChosenUnmatched = false;
  // File rows: the file the deck names.
  std::string SavedFileName;

  // A list whose display column is 0 or below takes no row of the form.
  bool Shown() const { return Kind != TRowKind::List || DisplayColumn > 0; }
  // A field typed into since its text was shown.
  bool Edited() const { return Text != ShownText; }
};

struct TFormDeck {
  std::vector<TLineNode> Rows;
  // The commands that Calculate runs before and after the run, as the deck writes them.
  std::string BeforeCommand;
  std::string AfterCommand;
};

// Reads an annotated deck, lines cut at 255 characters; progress gets the number of each line
// read. Fails with CannotOpenDeckMessage when the deck does not open; with the message of a
// picture, choice or ASSIGN file that is not there; or with the input error of a malformed
// value or annotation line, with the deck's name and line: the reading stopped there; or with
// CRAloneMessage when the deck's lines end with CR alone, which would make it one line. Files
// that annotations and ASSIGN lines name are looked for as DeckRelativePath gives them, choice
// files as ChoiceFilePath gives them in the installation qorsimDir.
TResult<TFormDeck> ReadAnnotatedDeck(const std::string& fileName, const std::string& qorsimDir,
                                     const std::function<void(long line)>& progress = {});
// "Cannot open file " + name + ".".
std::string CannotOpenDeckMessage(const std::string& fileName);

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
