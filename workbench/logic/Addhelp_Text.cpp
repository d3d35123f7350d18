/*
 * Joins the lines of a plain help file into one text of paragraphs, capped at HelpTextMax - 1
 * characters. Before any line is read, a help file is first sorted by its first two bytes, then by
 * its size.
 */
#include "workbench/logic/Addhelp_Text.h"

#include "platform/text/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace qor {

namespace {

void append(std::string& text, const std::string& more) {
  // The free room: with 59990 characters there are 9 left; at 59999 or more there are none, so
  // later parts are dropped.
  const std::size_t room = HelpTextMax - 1 - std::min(text.size(), HelpTextMax - 1);
  text.append(more, 0, std::min(room, more.size()));
}

} // namespace

void AddHelpText(std::string& text, const std::string& line) {
  if (line.empty()) {
    append(text, "\r\n\r\n");
    return;
  }
  if (line.front() == ' ') append(text, "\r\n");
  append(text, line);
  if (line.back() == '.')
    append(text, "  ");
  else if (line.back() != ' ')
    append(text, " ");
}

std::string ReflowHelpText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) AddHelpText(text, line);
  return text;
}

THelpText LoadHelpText(const std::string& path) {
  THelpText help;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return help;
  char first[2] = {};
  const std::size_t got = std::fread(first, 1, 2, f);
  // The size is taken by seeking to the end. If the size cannot be found, the kind stays
  // Unreadable.
  const bool sized = std::fseek(f, 0, SEEK_END) == 0;
  const long size = sized ? std::ftell(f) : -1;
  std::fclose(f);
  if (size < 0) return help;
  help.Size = static_cast<std::uintmax_t>(size);
  // The "?_" test comes before the size test, so a viewer file of any size is accepted.
  if (got == 2 && first[0] == '?' && first[1] == '_') {
    help.Kind = THelpTextKind::Viewer;
    return help;
  }
  // A file of exactly HelpTextMax bytes still passes; the reflowed text is cut anyway.
  if (help.Size > HelpTextMax) {
    help.Kind = THelpTextKind::TooLarge;
    return help;
  }
  const auto lines = readTextLines(path);
  // When the lines cannot be read, the kind stays Unreadable, although Size is already set.
  if (!lines) return help;
  help.Text = ReflowHelpText(*lines);
  help.Kind = THelpTextKind::Text;
  return help;
}

std::string HelpTextTooLargeMessage(std::uintmax_t size) {
  // 24 characters hold any 64-bit unsigned number, which has at most 20 digits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, size).ptr;
  return "This file contains " + std::string(digits, end) +
         " characters.  The maximum is 60000 characters.  Sorry...";
}

} // namespace qor
