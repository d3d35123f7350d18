/*
 * Reads a choice file into a count and its entry lines, and finds an entry by one of its fields.
 * GetField splits an entry at commas or tabs, and LookUp uses it on each held entry to get both
 * the key and the result. LookUp then makes one more test against an empty line, which stands for
 * the entries the count promises past the file's end. LookUp works on Count and Entries as Read
 * left them, so Read comes first. The two message functions give the texts that the deck reader
 * reports.
 */
#include "deck_editor/logic/Qorpad_Choice.h"

#include "deck_editor/logic/Makeqorp_InputFile.h"
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/NumberReading.h"
#include "platform/text/ShortText.h"

#include <algorithm>
#include <cerrno>

namespace qor {

std::string GetField(const std::string& line, int n) {
  std::string rest = line;
  std::string field;
  // For n below 1 the loop never runs, so the field stays empty. Each pass takes one more field,
  // so the last one taken is field n. Example: "a, b,c" with n = 2: pass 1 takes "a" and leaves "
  // b,c"; pass 2 trims that to "b,c" and takes "b".
  for (int i = 0; i < n; ++i) {
    TrimBlanks(rest);
    const std::size_t end = rest.find_first_of(",\t");
    if (end == std::string::npos) {
      // With no separator left, the whole rest is the field. Later passes see an empty rest, so
      // every field past the last one is empty.
      field = rest;
      rest.clear();
    } else {
      field = rest.substr(0, end);
      rest.erase(0, end + 1);
    }
  }
  return field;
}

bool TChoiceFile::Read(const std::string& path) {
  Count = 0;
  Entries.clear();
  TInputFile file;
  if (!file.Open(path)) {
    openError_ = file.OpenError();
    return false;
  }
  openError_ = 0;
  std::string line;
  HasCount = false;
  if (file.ReadLine(line)) {
    Count = std::max(WordAsInteger(line, 1), 0);
    // HasCount looks at the line itself: after leading spaces and one optional sign, a digit must
    // follow. "  -3" gives true with Count 0; "x5" gives false.
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t digit = start != std::string::npos && (line[start] == '+' || line[start] == '-')
                                  ? start + 1
                                  : start;
    HasCount = digit < line.size() && line[digit] >= '0' && line[digit] <= '9';
  }
  // Stops at Count entries or at the end of the file, whichever comes first, so Entries may be
  // shorter than Count.
  while (static_cast<std::int32_t>(Entries.size()) < Count && file.ReadLine(line))
    Entries.push_back(line);
  return true;
}

bool TChoiceFile::LookUp(int resultColumn, int keyColumn, const std::string& keyText,
                         long double keyNumber, std::string& text, int& index) const {
  const std::string upperKey = UpperStr(keyText);
  auto matches = [&](const std::string& entry) {
    const std::string key = GetField(entry, keyColumn);
    // An empty keyText switches to a numeric match. The conversion's code is ignored, and number
    // starts at 0.
    if (keyText.empty()) {
      long double number = 0;
      int code = 0;
      TextToRealDot(key, number, code);
      return number == keyNumber;
    }
    return UpperStr(key) == upperKey;
  };
  const std::int32_t present = static_cast<std::int32_t>(Entries.size());
  for (std::int32_t i = 0; i < present; ++i) {
    if (matches(Entries[static_cast<std::size_t>(i)])) {
      text = GetField(Entries[static_cast<std::size_t>(i)], resultColumn);
      index = i;
      return true;
    }
  }
  // The entries past the end of the file are all the same empty line: one test answers for
  // every one of them, however large the count.
  if (Count > present && matches(std::string())) {
    text.clear();
    index = present;
    return true;
  }
  text = "not found";
  index = 0;
  return false;
}

std::string ChoiceFileCountMessage(const std::string& name) {
  return "The choice file " + name + " does not begin with the number of its entries";
}

std::string ChoiceFileOpenMessage(const std::string& name, int error) {
  if (error == ENOENT) return "File " + name + " was not found";
  return ErrorNumberText(error) + ".  Could not read " + name;
}

} // namespace qor
