#include "runner/logic/Prog32UErrorText.h"

#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <filesystem>

namespace qor {

namespace {

const char* const kListingLine = "Check the listing file for more information!";

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

} // namespace

std::string ErrorText(std::int32_t n, const std::string& errFile) {
  TextReader in;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(errFile, ec) || !in.open(errFile)) return "error " + IntToShortStr(n);
  const std::string pattern = "error" + IntToShortStr(n);
  std::string line;
  while (in.readLine(line)) {
    if (!contains(line, pattern.c_str())) continue;
    // The text starts one character after the first "}" (the blank behind "{errorN}"). A line
    // without "}" has its text one character after the pattern instead.
    const std::size_t brace = line.find('}');
    const std::size_t from = brace != std::string::npos
                                 ? brace + 2
                                 : line.find(pattern) + pattern.size() + 1;
    std::string text = from < line.size() ? line.substr(from) : std::string();
    std::string next;
    in.readLine(next);  // the line after the match is never part of the text
    // Continuation lines up to and including the one that holds ":error"; the test is on the
    // line read last, which is the matching line itself at first.
    std::string last = line;
    while (!contains(last, ":error") && in.readLine(last)) text += last;
    return text;
  }
  return {};
}

KernelErrorMessage KernelErrorMessageOf(std::int32_t code, const std::string& errFile) {
  KernelErrorMessage m;
  if (code > 1000) {
    const std::int32_t n = code - 1000;
    m.caption = "QORSIM ERRORS";
    m.text = n == 1 ? std::string("One error was found in the deck.")
                    : IntToShortStr(n) + " errors were found in the deck.";
  } else {
    m.caption = "QORSIM ERROR # " + IntToShortStr(code);
    m.text = ErrorText(code, errFile) + ".";
    if (m.text.size() < 2) m.text = "Error was found in the deck.";
  }
  m.text += '\r';
  m.text += kListingLine;
  return m;
}

} // namespace qor
