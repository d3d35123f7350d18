// Arbitrary bytes as a deck help file, asked for one topic: a section is found exactly when a
// heading line has that topic's number, it holds whole lines of the file and no line with
// ".TOPIC", and its reflowed text has only CR LF line breaks, each before a line that is empty
// or begins with a blank.
//
// Input: byte 0 is the topic (as a signed byte, so 0 and negative topics occur), the rest the
// file.
#include "platform/text/ShortText.h"
#include "workbench/logic/Helpu_Topic.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace qor;

namespace {

bool holdsTopicWord(std::string_view line) {
  return UpperStr(std::string(line)).find(".TOPIC") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::int32_t topic = static_cast<std::int8_t>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The heading lines, read independently of the section search.
  bool headed = false;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) lf = text.size();
    std::string_view line = text.substr(at, lf - at);
    if (!line.empty() && line.back() == '\r' && lf < text.size()) line.remove_suffix(1);
    const auto number = HelpTopicOfLine(line);
    if (number) QOR_FUZZ_CHECK(holdsTopicWord(line));
    headed = headed || number == topic;
    at = lf + 1;
  }

  const auto section = FindHelpSection(text, topic);
  QOR_FUZZ_CHECK(section.has_value() == headed);
  const std::string shown = GetHelpText(text, topic);
  if (!section) {
    QOR_FUZZ_CHECK(shown == "Help is not available for this topic");
    return 0;
  }
  // Each line gets CR LF, where the file may have ended it with LF alone or not at all.
  QOR_FUZZ_CHECK(section->size() <= 2 * text.size() + 2);
  // Whole lines, each ended by CR LF, none of them a ".TOPIC" line.
  std::string_view rest = *section;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    QOR_FUZZ_CHECK(end != std::string_view::npos);
    const std::string_view line = rest.substr(0, end);
    QOR_FUZZ_CHECK(line.find('\n') == std::string_view::npos);
    QOR_FUZZ_CHECK(!holdsTopicWord(line));
    rest.remove_prefix(end + 2);
  }
  QOR_FUZZ_CHECK(shown == ReflowHelpSection(*section));
  QOR_FUZZ_CHECK(shown.size() <= section->size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\n') continue;
    QOR_FUZZ_CHECK(i > 0 && shown[i - 1] == '\r');
    QOR_FUZZ_CHECK(i + 1 == shown.size() || shown[i + 1] == ' ' || shown[i + 1] == '\r');
  }
  return 0;
}
