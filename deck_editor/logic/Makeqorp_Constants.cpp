#include "deck_editor/logic/Makeqorp_Constants.h"

#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/ShortText.h"

#include <optional>

namespace qor {

namespace {

const char* const kUnitHeader = "*|*     ***** UNIT";
const char* const kNoDescription = "No description available";

// An annotation line: its first "|" is its second character.
bool IsAnnotation(const std::string& line) {
  const std::string text = WithoutLeadingBlanks(line);
  return text.size() >= 2 && text.find('|') == 1;
}

// A number annotation of a value line; the "*|*" lines of headings and copied blocks are not.
bool IsDescription(const std::string& line) {
  return IsAnnotation(line) && WithoutLeadingBlanks(line).compare(0, 3, "*|*") != 0;
}

// The next line that is an annotation line or not a comment; comments that are not annotations
// are passed over. Indented comments count as comments, as every other reader of decks takes
// them. False at the end of the file (the line left as it was).
bool ReadByAnnotationRule(TInputFile& file, std::string& line) {
  std::string next;
  while (file.ReadLine(next)) {
    const std::string text = WithoutLeadingBlanks(next);
    if (text.empty() || text[0] != '*' || IsAnnotation(text)) {
      line = std::move(next);
      return true;
    }
  }
  return false;
}

// "UNIT <number> <comment word>" of a generated unit header; a second comment word follows.
std::string GroupText(const std::string& line) {
  const TWordList words = SplitWords(line.size() > 14 ? line.substr(14) : std::string());
  auto word = [&](std::size_t n) {
    return n <= words.size() ? words[n - 1].GetText() : std::string();
  };
  std::string group = "UNIT " + word(2) + " " + word(5);
  if (words.size() >= 6 && word(6)[0] != '*')
    group += " " + word(6);
  return group;
}

// Reads the block of the CONSTANTS line in hand; returns false when the file has ended, else
// the line in hand is the one to examine next.
bool ReadBlock(TInputFile& file, std::string& line, const std::string& group,
               TDeckItemList& constants) {
  const std::int32_t n = WordAsInteger(line, 2);
  bool have = ReadByAnnotationRule(file, line);
  for (std::int32_t k = 0; k < n && have; ++k) {
    const std::size_t equals = line.find('=');
    std::string name = equals == std::string::npos ? std::string() : line.substr(0, equals);
    const std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
    std::int32_t count = 0;
    if (TDeckItem* first = FindItem(name, constants)) {
      count = ++first->Count;
      name += IntToShortStr(count);
    }
    have = ReadByAnnotationRule(file, line);
    if (have && IsDescription(line)) {
      const std::string text = WithoutLeadingBlanks(line).substr(2);
      std::string description = text.substr(0, text.find('|'));
      TrimBlanks(description);
      constants.Add(TDeckItem(name, description, group, value, count));
      have = ReadByAnnotationRule(file, line);
    } else {
      constants.Add(TDeckItem(name, kNoDescription, group, value, count));
    }
  }
  // What follows the statements (in a generated deck the "*|*" that closes the block) is
  // passed over.
  return have && ReadByAnnotationRule(file, line);
}

} // namespace

TResult<TDeckItemList> ScanDeckConstants(const std::string& fileName) {
  const auto none = [&fileName] {
    return TResult<TDeckItemList>::Failure(
        "File " + fileName + " does not have any QORSIM Comment statements.",
        TFailureKind::Warning);
  };
  TInputFile file;
  if (!file.Open(fileName))
    return none();

  std::optional<TDeckItemList> constants;
  std::string group = " ";
  std::string line;
  bool have = file.ReadLine(line);
  while (have) {
    TrimBlanks(line);
    if (line.find(kUnitHeader) != std::string::npos)
      group = GroupText(line);
    if (UpperStr(line.substr(0, 3)) == "CON") {
      if (!constants)
        constants.emplace();
      have = ReadBlock(file, line, group, *constants);
    } else {
      have = file.ReadLine(line);
    }
  }
  if (!constants)
    return none();
  return std::move(*constants);
}

} // namespace qor
