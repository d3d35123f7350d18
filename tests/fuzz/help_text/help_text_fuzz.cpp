// Arbitrary bytes as the help text of a project index entry: a file that begins with "?_" goes
// to the help viewer, one over the size limit is refused with its size, and any other is
// reflowed from its lines into a text that keeps within the buffer.
//
// Input: when bit 7 of byte 0 is set, its low bits times 1 KiB of filler (bytes 1 to 3 of the
// input, repeated) come before the rest, so that files pass the size limit too.
#include "platform/text/TextFile.h"
#include "workbench/logic/Addhelp_Text.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 4 && (data[0] & 0x80) != 0) {
    const std::size_t fill = std::size_t(data[0] & 0x7F) * 1024;
    std::string filler;
    while (filler.size() < fill) filler.append(bytes, 1, 3);
    bytes = filler + bytes.substr(4);
  }
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/HELP.TXT", bytes);

  const THelpText help = LoadHelpText(path);
  QOR_FUZZ_CHECK(help.Size == bytes.size());
  if (bytes.size() >= 2 && bytes[0] == '?' && bytes[1] == '_') {
    QOR_FUZZ_CHECK(help.Kind == THelpTextKind::Viewer);
    return 0;
  }
  if (bytes.size() > HelpTextMax) {
    QOR_FUZZ_CHECK(help.Kind == THelpTextKind::TooLarge);
    return 0;
  }
  QOR_FUZZ_CHECK(help.Kind == THelpTextKind::Text);
  QOR_FUZZ_CHECK(help.Text.size() < HelpTextMax);
  QOR_FUZZ_CHECK(help.Text == ReflowHelpText(*readTextLines(path)));
  // Every line break of the text is one that the reflow made: CR LF, never LF alone.
  for (std::size_t i = 0; i < help.Text.size(); ++i)
    if (help.Text[i] == '\n') QOR_FUZZ_CHECK(i > 0 && help.Text[i - 1] == '\r');
  return 0;
}
