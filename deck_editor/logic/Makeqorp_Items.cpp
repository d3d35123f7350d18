/*
 * Builds the deck model's items and cuts every text to its limit as it is stored. It writes deck
 * items back as NAME=VALUE lines and reads deck text word by word. ReadStatementLine gives the
 * next line that matters, SplitWords breaks a line at blanks, and WordAsInteger and AddWords build
 * on SplitWords. FormatInts fills the "%d" formats that callers use for their error texts.
 */
#include "deck_editor/logic/Makeqorp_Items.h"

#include "platform/text/ShortText.h"

#include <charconv>
#include <limits>

namespace qor {

namespace {

// Keeps the first max bytes; a text at or under the limit comes back unchanged.
std::string Cut(std::string text, std::size_t max = kTextMax) {
  if (text.size() > max)
    text.resize(max);
  return text;
}

} // namespace

TWordItem::TWordItem(std::string text, bool selectable)
    : Selectable(selectable), Text_(Cut(std::move(text))) {}

void TWordItem::Write(AtomicTextWriter& out) const {
  out.write(Text_);
  out.write(" ");
}

// The name is cut to 255 before it is upper-cased. The description is cut to 40 only after its
// leading blanks go, so those blanks never use up its room.
TInfoItem::TInfoItem(std::string name, std::string description, std::string annotation)
    : Name_(UpperStr(Cut(WithoutLeadingBlanks(std::move(name))))),
      Annotation_(Cut(WithoutLeadingBlanks(std::move(annotation)))),
      Description_(Cut(WithoutLeadingBlanks(std::move(description)), kDescriptionMax)) {}

TDeckItem::TDeckItem(std::string name, std::string description, std::string annotation,
                     std::string value, std::int32_t count)
    : TInfoItem(std::move(name), std::move(description), std::move(annotation)), Count(count),
      Value_(Cut(std::move(value))) {}

void TDeckItem::Write(AtomicTextWriter& out) const {
  out.writeLine(GetName() + "=" + Value_);
  if (Selected != 0) {
    const std::string& description = GetDescription();
    // The description holds at most 40 characters, so the padding is always at least 3 blanks and
    // every annotation starts in column 46 (2 + 43 + 1).
    out.writeLine("*|" + description + std::string(kDescriptionWidth - description.size(), ' ') +
                  GetAnnotation());
  }
}

std::string FormatInts(const std::string& format, const std::array<std::int32_t, 10>& values) {
  // After each replacement the text is cut again, and the next search starts just past the
  // inserted number. Example: "%d of %d" with 3 and 7 gives "3 of 7". If the cut ends the text
  // before the search point, the remaining placeholders are not found.
  std::string result = Cut(format);
  std::size_t from = 0;
  for (std::int32_t value : values) {
    const std::size_t at = result.find("%d", from);
    if (at == std::string::npos)
      break;
    const std::string number = IntToShortStr(value);
    result.replace(at, 2, number);
    result = Cut(std::move(result));
    // The number holds no "%", and its last digit cannot start a placeholder.
    from = at + number.size();
  }
  return result;
}

void StripLeadingBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone ends empty.
  text.erase(0, first == std::string::npos ? text.size() : first);
}

std::string WithoutLeadingBlanks(std::string text) {
  StripLeadingBlanks(text);
  return text;
}

bool ReadStatementLine(TInputFile& file, std::string& line) {
  std::string next;
  while (file.ReadLine(next)) {
    StripLeadingBlanks(next);
    // A line of blanks alone is empty once stripped and is skipped like a comment line.
    if (!next.empty() && next[0] != '*') {
      line = std::move(next);
      return true;
    }
  }
  return false;
}

TWordList SplitWords(const std::string& line) {
  TWordList words;
  const std::size_t size = line.size();
  std::size_t i = 0;
  while (i < size) {
    // Only the blank character separates words; a tab stays inside a word.
    while (i < size && line[i] == ' ')
      ++i;
    if (i == size)
      break;
    std::size_t end = line.find(' ', i);
    if (end == std::string::npos)
      end = size;
    words.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

std::int32_t WordAsInteger(const std::string& line, int n) {
  const TWordList words = SplitWords(line);
  // Words count from 1, so an n of 0 or below gives 0, the same as a missing word.
  if (n < 1 || static_cast<std::size_t>(n) > words.size())
    return 0;
  const std::string& word = words[static_cast<std::size_t>(n) - 1].GetText();
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }
  std::size_t end = i;
  while (end < word.size() && word[end] >= '0' && word[end] <= '9')
    ++end;
  // A word such as "-" or "abc" has no digits and reads as 0; "12abc" reads as 12.
  if (end == i)
    return 0;
  long long value = 0;
  const auto [ptr, ec] = std::from_chars(word.data() + i, word.data() + end, value);
  (void)ptr;
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  // A digit string too long for long long reports out of range and is capped like any value above
  // the 32-bit maximum. The cap is one higher for a negative value, so "-3000000000" gives
  // -2147483648 and "3000000000" gives 2147483647.
  if (ec == std::errc::result_out_of_range || value > kMax)
    value = kMax + (negative ? 1 : 0);
  return static_cast<std::int32_t>(negative ? -value : value);
}

void AddWords(TWordList& list, const std::string& line) {
  for (TWordItem& word : SplitWords(line))
    list.push_back(std::move(word));
}

void AddLine(TWordList& lines, const std::string& line) {
  lines.emplace_back(line.empty() ? std::string(" ") : line);
}

} // namespace qor
