#pragma once
// Choice files of the deck editor's lists: a count line, then one entry a line whose fields are
// separated by commas or tabs. A list shows one field of each entry and writes another into
// the deck.
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// Field n (from 1) of an entry line: each field runs up to the next comma or tab; the rest of
// the line is trimmed of blanks before each field is taken, so a field keeps the blanks before
// its separator but not those after the one before it. A field past the last one, and any
// field of a number below 1, is empty.
std::string GetField(const std::string& line, int n);

// A choice file as it was read.
class TChoiceFile {
public:
  // Reads the count (the integer the first line begins with; none or a negative one is 0) and
  // the entry lines that follow, at most that many, each cut at 255 characters. False when the
  // file does not open: OpenError() then holds the system's error number.
  bool Read(const std::string& path);
  int OpenError() const { return openError_; }

  std::int32_t Count = 0;
  // The first line begins with an integer: a file without one offers no entry.
  bool HasCount = false;
  // The entries the file holds; entries that the count promises past its end read as empty
  // lines.
  std::vector<std::string> Entries;

  // The first entry, in file order, whose field keyColumn matches, and its 0-based position.
  // With an empty keyText a key matches when its number equals keyNumber (a key that is no
  // number reads as 0); otherwise when it equals keyText upper-cased (a to z) on both sides.
  // On a match text is the entry's field resultColumn; without one text is "not found" and
  // index 0, and false is returned.
  bool LookUp(int resultColumn, int keyColumn, const std::string& keyText, long double keyNumber,
              std::string& text, int& index) const;

private:
  int openError_ = 0;
};

// The message of a choice file whose first line holds no count.
std::string ChoiceFileCountMessage(const std::string& name);
// The message of a choice file that does not open: "File " + name + " was not found" when it
// is missing, otherwise "Error #", the error number with its reason, and the file that could not
// be read.
std::string ChoiceFileOpenMessage(const std::string& name, int error);

} // namespace qor
