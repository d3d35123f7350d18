#include "workbench/logic/Helpu_Topic.h"

#include "platform/text/ShortText.h"
#include "workbench/logic/QorhubRules.h"

#include <algorithm>
#include <vector>

namespace qor {

namespace {

// The lines of a text without their ends (CR LF or LF); a last line without an end counts.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

} // namespace

std::string DeckHelpFileName(const std::string& deck) { return CompanionName(deck, ".HLP"); }

std::optional<std::int64_t> HelpTopicOfLine(std::string_view line) {
  const std::string upper = UpperStr(std::string(line));
  const std::size_t topic = upper.find(".TOPIC");
  if (topic == std::string::npos) return std::nullopt;
  const std::size_t equals = upper.find('=', topic + 6);
  if (equals == std::string::npos) return std::nullopt;
  std::size_t at = upper.find_first_not_of(' ', equals + 1);
  const bool negative = at != std::string::npos && upper[at] == '-';
  if (negative) ++at;
  if (at >= upper.size() || upper[at] < '0' || upper[at] > '9') return std::nullopt;
  // A number past the range of topics still heads a section, one that no topic asks for.
  std::int64_t number = 0;
  for (; at < upper.size() && upper[at] >= '0' && upper[at] <= '9'; ++at)
    number = std::min<std::int64_t>(number * 10 + (upper[at] - '0'), TopicOutOfRange);
  return negative ? -number : number;
}

std::optional<std::string> FindHelpSection(std::string_view text, std::int32_t topic) {
  const std::vector<std::string_view> lines = splitLines(text);
  std::size_t i = 0;
  while (i < lines.size() && HelpTopicOfLine(lines[i]) != topic) ++i;
  if (i == lines.size()) return std::nullopt;
  // Any line that holds ".TOPIC" ends the section, a heading with a number or not.
  const auto endsSection = [](std::string_view line) {
    return UpperStr(std::string(line)).find(".TOPIC") != std::string::npos;
  };
  std::string section;
  for (++i; i < lines.size() && !endsSection(lines[i]); ++i) {
    section.append(lines[i]);
    section += "\r\n";
  }
  return section;
}

std::string ReflowHelpSection(std::string_view section) {
  const std::vector<std::string_view> lines = splitLines(section);
  std::string shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    shown.append(lines[i]);
    if (i + 1 == lines.size()) break;
    const std::string_view next = lines[i + 1];
    shown += next.empty() || next.front() == ' ' ? "\r\n" : " ";
  }
  return shown;
}

std::string GetHelpText(std::string_view text, std::int32_t topic) {
  const auto section = FindHelpSection(text, topic);
  if (!section) return "Help is not available for this topic";
  return ReflowHelpSection(*section);
}

} // namespace qor
