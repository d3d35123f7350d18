#pragma once
// The help text of a project index entry: a plain text file reflowed into paragraphs within a
// fixed size, or a file for the help viewer, told apart by its first two bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The help text buffer, its terminating zero included: a file larger than this is refused,
// and the reflowed text keeps at most HelpTextMax - 1 characters.
constexpr std::size_t HelpTextMax = 60000;

// Appends one line (read cut at 255 characters) to the reflowed text: an empty line ends the
// paragraph (CR LF CR LF); a line beginning with a blank starts a new line; a line is followed
// by nothing when it ends with a blank, by two blanks after a "." and by one blank otherwise.
// What would pass the size is dropped.
void AddHelpText(std::string& text, const std::string& line);
std::string ReflowHelpText(const std::vector<std::string>& lines);

enum class THelpTextKind {
  Viewer,     // begins with "?_": a file of the help viewer
  TooLarge,   // more than HelpTextMax bytes
  Unreadable, // cannot be opened as text
  Text,       // Text holds it reflowed
};

struct THelpText {
  THelpTextKind Kind = THelpTextKind::Unreadable;
  std::uintmax_t Size = 0; // bytes of the file
  std::string Text;
};

// What the help text dialog makes of a help file.
THelpText LoadHelpText(const std::string& path);
// The message about a file over the size limit.
std::string HelpTextTooLargeMessage(std::uintmax_t size);

} // namespace qor
