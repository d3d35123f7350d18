/*
 * Reads an annotated deck line by line, keeping the last non-empty line so that each value
 * annotation is paired with the line above it. Annotation sorts each "*|" line into a picture, a
 * heading, a command, or a number, list or file row. The row builders fill a TLineNode from the
 * annotation's "|"-separated fields and from the value line. A builder that refuses its line, or
 * finds a file missing, sets error_; that ends the loop and turns the result into a failure.
 * Choice files are cached by path, so lists that name one file share a single TChoiceFile.
 */
#include "deck_editor/logic/Qorpad_Deck.h"

#include "deck_editor/logic/Makeqorp_InputFile.h"
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace qor {

namespace {

constexpr std::size_t kUnitTextMax = 25;

// A decimal integer with an optional sign, blanks around it allowed.
bool DecimalInteger(std::string text, std::int32_t& n) {
  TrimBlanks(text);
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts "-" but not "+", so one leading "+" is skipped here and a second one is
  // refused. "+12" gives 12; "++1" and "" are refused. The whole text must be consumed.
  if (first != last && *first == '+') ++first;
  if (first == last || *first == '+') return false;
  const auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last;
}

bool Number(std::string text, long double& x) {
  TrimBlanks(text);
  int code = 0;
  TextToRealDot(text, x, code);
  return code == 0;
}

// The text cut at its first count - 1 "|": count parts at most, fewer when it holds fewer "|".
std::vector<std::string> SplitFields(const std::string& text, std::size_t count) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The last part keeps all the remaining text, any "|" included. Example: "a|b|c|d" with count 3
  // gives "a", "b" and "c|d". There is always at least one part, so parts[0] exists.
  while (parts.size() + 1 < count) {
    const std::size_t bar = text.find('|', start);
    if (bar == std::string::npos) break;
    parts.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string Rest(const std::string& line, std::size_t from) {
  return line.size() > from ? line.substr(from) : std::string();
}

class TReader {
public:
  TReader(std::string fileName, std::string qorsimDir)
      : fileName_(std::move(fileName)), qorsimDir_(std::move(qorsimDir)) {}

  TResult<TFormDeck> Read(const std::function<void(long)>& progress) {
    if (!file_.Open(fileName_)) return TResult<TFormDeck>::Failure(CannotOpenDeckMessage(fileName_));
    std::string line;
    // The loop stops at the first error_, so the rest of the deck is never read.
    while (error_.empty() && file_.ReadLine(line)) {
      // Read as one line, such a deck would give a form without its rows.
      if (file_.CRAloneEnds()) return TResult<TFormDeck>::Failure(CRAloneMessage(fileName_));
      if (progress) progress(file_.LineNumber());
      // An annotation is handled before previous_ is updated. Its value line is therefore the
      // nearest non-empty line above it, whatever kind of line that is.
      if (line.size() >= 2 && line[0] == '*' && line[1] == '|') Annotation(line);
      if (!line.empty()) {
        previous_ = line;
        previousNo_ = file_.LineNumber();
      }
    }
    file_.Close();
    if (!error_.empty()) return TResult<TFormDeck>::Failure(error_);
    return std::move(deck_);
  }

private:
  void Annotation(const std::string& line) {
    // The picture marker is searched for anywhere in the line and tested first, so it wins over
    // every other kind.
    if (UpperStr(line).find("*|<PICTURE>") != std::string::npos) return Picture(line);
    if (line.size() > 2 && line[2] == '*') return Heading(line);
    const std::string upper = UpperStr(Rest(line, 2));
    // rfind(..., 0) == 0 is a prefix test on the text after "*|".
    if (upper.rfind("<BEFORE>", 0) == 0 || upper.rfind("<AFTER>", 0) == 0) return Command(line);
    TLineNode row;
    // The index is counted before the row's kind is known. A hidden list gives its number back.
    row.Index = ++rows_;
    row.DeckLine = previous_;
    row.Annotation = line;
    row.LineNo = previousNo_;
    // A "?" after "*|" makes a file row, a "<" a list, and anything else a number row.
    const char kind = line.size() > 2 ? line[2] : '\0';
    const bool ok = kind == '?' ? File(row) : kind == '<' ? List(row) : NumberRow(row);
    if (!ok) return InputError(row);
    // A builder can return true after Missing has set error_. In that case the row is dropped, and
    // the loop ends.
    if (error_.empty()) deck_.Rows.push_back(std::move(row));
  }

  void Picture(const std::string& line) {
    TLineNode row;
    row.Kind = TRowKind::Picture;
    row.HelpTopic = NoHelpTopic;
    // The file name follows the 11 characters of "*|<PICTURE>". A picture keeps Index 0 and LineNo
    // 0.
    std::string name = Rest(line, 11);
    StripLeadingBlanks(name);
    row.PictureFile = DeckRelativePath(fileName_, name);
    if (!FileReadable(row.PictureFile)) return Missing("Figure file " + row.PictureFile + " was not found");
    deck_.Rows.push_back(std::move(row));
  }

  void Heading(const std::string& line) {
    TLineNode row;
    row.Kind = TRowKind::Heading;
    row.Index = ++rows_;
    row.Annotation = line;
    // A heading rewrites its own line, while value rows use previousNo_, the line of their value
    // line.
    row.LineNo = file_.LineNumber();
    // Caption, field text and help topic. "*|*Title|abc|7" gives "Title", a field "abc" and topic
    // 7; "*|*Title" gives no field.
    const std::vector<std::string> parts = SplitFields(Rest(line, 3), 3);
    row.Caption = parts[0];
    row.HasField = parts.size() > 1;
    if (row.HasField) row.FieldText = parts[1];
    if (parts.size() > 2) row.HelpTopic = WordAsInteger(parts[2], 1);
    deck_.Rows.push_back(std::move(row));
  }

  void Command(const std::string& line) {
    const std::string text = Rest(line, 2);
    const std::size_t blank = text.find(' ');
    // The command is the text after the first blank, or empty when the line has no blank.
    std::string command = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    TrimBlanks(command);
    // The command keeps its letter case: names of programs and files depend on it here.
    (UpperStr(text).rfind("<BEFORE>", 0) == 0 ? deck_.BeforeCommand : deck_.AfterCommand) =
        command;
  }

  bool NumberRow(TLineNode& row) {
    row.Kind = TRowKind::Number;
    std::string value;
    // The value line must be NAME=number, or the row is an input error.
    if (!SplitNameValue(row.DeckLine, row.Name, value) || !Number(value, row.Value)) return false;
    // Eight fields: caption, SI unit, English unit, offset, factor, minimum, maximum and help.
    // Fewer "|" give fewer parts, which is refused.
    const std::vector<std::string> f = SplitFields(Rest(row.Annotation, 2), 8);
    if (f.size() < 8) return false;
    row.Caption = f[0];
    row.SIUnit = f[1].substr(0, kUnitTextMax);
    row.EngUnit = f[2].substr(0, kUnitTextMax);
    TNumberField& n = row.Number;
    if (!Number(f[3], n.Offset) || !Number(f[4], n.Factor) || !Number(f[5], n.Minimum) ||
        !Number(f[6], n.Maximum))
      return false;
    // English values are divided by the factor.
    if (n.Factor == 0) return false;
    n.Format = FormatOfMaximum(f[6]);
    std::string help = f[7];
    TrimBlanks(help);
    // An empty help field leaves HelpTopic at 0.
    return help.empty() || DecimalInteger(help, row.HelpTopic);
  }

  // The value line of a file row, or of a list without an "=".
  bool AssignValue(TLineNode& row, std::string& file) {
    // NotAssign and BadUnit both refuse the row.
    return SplitAssign(row.DeckLine, row.Name, file, row.LogicalUnit) == TAssignParse::Assign;
  }

  bool List(TLineNode& row) {
    row.Kind = TRowKind::List;
    if (row.DeckLine.find('=') != std::string::npos) {
      SplitNameValue(row.DeckLine, row.Name, row.ListValue);
    } else {
      row.IsAssign = true;
      if (!AssignValue(row, row.ListValue)) return false;
    }
    // Rest from 3 skips "*|<". The five fields are caption, choice file, display column, key
    // column and help topic.
    const std::vector<std::string> f = SplitFields(Rest(row.Annotation, 3), 5);
    if (f.size() < 5) return false;
    row.Caption = f[0];
    row.ChoiceFile = f[1];
    if (!DecimalInteger(f[2], row.DisplayColumn) || !DecimalInteger(f[3], row.KeyColumn) ||
        !DecimalInteger(f[4], row.HelpTopic))
      return false;
    row.Choices = Choices(ChoiceFilePath(fileName_, row.ChoiceFile, qorsimDir_));
    // A null Choices means Missing has already set error_. Returning true lets Annotation drop the
    // row quietly.
    if (!row.Choices) return true;
    if (!row.Shown()) {
      // A hidden list takes no row, and the row after it takes its index.
      row.Caption.clear();
      --rows_;
      return true;
    }
    // One item for each entry the file holds, not for each one the count promises.
    for (const std::string& entry : row.Choices->Entries)
      row.Items.push_back(GetField(entry, row.DisplayColumn));
    std::string shown;
    int index = 0;
    // An index equal to Items.size() is the empty entry past the file's end, which has no item, so
    // it counts as unmatched. An empty ListValue is matched numerically against 0.
    row.Matched = row.Choices->LookUp(row.DisplayColumn, row.KeyColumn, row.ListValue, 0, shown, index) &&
                  index < static_cast<int>(row.Items.size());
    // An unmatched value shows the first item. A list without items keeps Choice at -1.
    if (!row.Items.empty()) row.Choice = row.Matched ? index : 0;
    return true;
  }

  // The choice file at path, read once for every list that names it; null after its message
  // when it is not there or does not open.
  std::shared_ptr<const TChoiceFile> Choices(const std::string& path) {
    // A reference into the map: the first lookup of a path inserts a null entry, which the
    // assignment below fills for later lists.
    std::shared_ptr<const TChoiceFile>& known = choiceFiles_[path];
    if (known) return known;
    if (!FileReadable(path)) {
      Missing(path + " was not found");
      return nullptr;
    }
    auto file = std::make_shared<TChoiceFile>();
    if (!file->Read(path)) {
      Missing(ChoiceFileOpenMessage(path, file->OpenError()));
      return nullptr;
    }
    if (!file->HasCount) {
      Missing(ChoiceFileCountMessage(path));
      return nullptr;
    }
    known = std::move(file);
    return known;
  }

  bool File(TLineNode& row) {
    row.Kind = TRowKind::File;
    if (!AssignValue(row, row.FileName)) return false;
    const std::vector<std::string> f = SplitFields(Rest(row.Annotation, 3), 2);
    row.Caption = f[0];
    if (f.size() > 1) row.HelpTopic = WordAsInteger(f[1], 1);
    const std::string path = DeckRelativePath(fileName_, row.FileName);
    // A missing file sets error_ yet returns true, so the row is dropped and the reading ends.
    if (!FileReadable(path)) Missing(path + " was not found");
    return true;
  }

  void Missing(const std::string& message) { error_ = message; }

  void InputError(const TLineNode& row) {
    // The deck line and the annotation are joined by "\r" and cut to 255 characters before the
    // place is added.
    std::string text = "****Input Error****\r" + row.DeckLine + "\r" + row.Annotation;
    if (text.size() > 255) text.resize(255);
    error_ = WithPlace(text, file_);
  }

  TFormDeck deck_;
  std::string fileName_;
  std::string qorsimDir_;
  TInputFile file_;
  std::string previous_;
  long previousNo_ = 0;
  std::int32_t rows_ = 0;
  std::map<std::string, std::shared_ptr<const TChoiceFile>> choiceFiles_;
  // The message that stopped the reading.
  std::string error_;
};

} // namespace

bool SplitNameValue(const std::string& line, std::string& name, std::string& value) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return false;
  name = line.substr(0, equals);
  value = line.substr(equals + 1);
  TrimBlanks(value);
  return true;
}

TAssignParse SplitAssign(const std::string& line, std::string& name, std::string& file,
                         std::int32_t& logicalUnit) {
  // substr copes with lines shorter than 6 characters.
  if (UpperStr(line.substr(0, 6)) != "ASSIGN") return TAssignParse::NotAssign;
  const std::size_t blank = line.find(' ');
  name = line.substr(0, blank);
  if (blank == std::string::npos) return TAssignParse::BadUnit;
  const std::size_t fileStart = line.find_first_not_of(' ', blank);
  if (fileStart == std::string::npos) return TAssignParse::BadUnit;
  // The file runs to the next blank or to the end. The rest, trimmed, must be a decimal integer:
  // "ASSIGN data.txt 12" gives file "data.txt" and unit 12, while "ASSIGN data.txt" is BadUnit.
  const std::size_t fileEnd = std::min(line.find(' ', fileStart), line.size());
  file = line.substr(fileStart, fileEnd - fileStart);
  return DecimalInteger(line.substr(fileEnd), logicalUnit) ? TAssignParse::Assign
                                                           : TAssignParse::BadUnit;
}

std::string DeckRelativePath(const std::string& deckFile, const std::string& name) {
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  // Empty and absolute names are returned as they are. A relative name gets the deck's directory,
  // up to and including its last "/".
  if (path.empty() || path[0] == '/') return path;
  const std::size_t slash = deckFile.rfind('/');
  return slash == std::string::npos ? path : deckFile.substr(0, slash + 1) + path;
}

std::string ChoiceFilePath(const std::string& deckFile, const std::string& name,
                           const std::string& qorsimDir) {
  const std::string path = DeckRelativePath(deckFile, name);
  // The backslashes are converted first, so "\QORBOX\a.txt" becomes "/QORBOX/a.txt". With
  // qorsimDir "/opt/q/" the trailing "/" is dropped, which gives "/opt/q/QORBOX/a.txt".
  if (path.rfind(kInstallationChoices, 0) != 0) return path;
  std::string top = qorsimDir;
  while (!top.empty() && top.back() == '/') top.pop_back();
  return top + path;
}

std::string CannotOpenDeckMessage(const std::string& fileName) {
  return "Cannot open file " + fileName + ".";
}

TResult<TFormDeck> ReadAnnotatedDeck(const std::string& fileName, const std::string& qorsimDir,
                                     const std::function<void(long)>& progress) {
  return TReader(fileName, qorsimDir).Read(progress);
}

} // namespace qor
