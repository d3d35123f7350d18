#pragma once
// The deck help file of an annotated deck: sections, each headed by a line that holds ".TOPIC"
// (any case), an "=" and the section's topic number, and the reflow of a section for the
// field help.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The deck's path cut before the first "." of its file name, followed by ".HLP".
std::string DeckHelpFileName(const std::string& deck);

// The topic number of a heading line: after its ".TOPIC" (any case) the first "=", then,
// blanks aside, a decimal number (a "-" may lead) that ends where the digits end; a number
// beyond the int32 topics reads as TopicOutOfRange (negated after a "-"). None when the line
// is no heading.
constexpr std::int64_t TopicOutOfRange = std::int64_t(1) << 40;
std::optional<std::int64_t> HelpTopicOfLine(std::string_view line);

// The lines of topic n: those after the first heading line whose number is exactly n, up to the
// next line that holds ".TOPIC" or the end of the text (lines end with CR LF or LF). None when
// no heading has n.
std::optional<std::string> FindHelpSection(std::string_view text, std::int32_t topic);

// A section as the field help shows it: a line followed by one that begins with a blank or is
// empty keeps its line break (CR LF), any other line is joined to the next by one blank.
std::string ReflowHelpSection(std::string_view section);

// What the field help shows for topic n of the loaded help text: its section reflowed, or
// "Help is not available for this topic".
std::string GetHelpText(std::string_view text, std::int32_t topic);

} // namespace qor
