// Arbitrary bytes as the recent-file list QORHUB.FNL: the reader keeps at most its newest
// RecentFileReadLimit lines, each short enough to be a path and without a line end, and they are
// the file's own last lines in their order, whatever comes before them.
//
// Input: when bit 7 of byte 0 is set, its low bits times 4 KiB of filler (bytes 1 to 3 of the
// input, repeated) come before the rest, so that the file also outgrows what is read of it.
#include "platform/text/TextFile.h"
#include "workbench/logic/QorhubRules.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 4 && (data[0] & 0x80) != 0) {
    const std::size_t fill = std::size_t(data[0] & 0x7F) * 4096;
    std::string filler;
    while (filler.size() < fill) filler.append(bytes, 1, 3);
    bytes = filler + bytes.substr(4);
  }
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/QORHUB.FNL", bytes);

  const auto read = ReadRecentFileList(path);
  QOR_FUZZ_CHECK(read.has_value());
  const std::vector<std::string>& list = *read;
  QOR_FUZZ_CHECK(list.size() <= RecentFileReadLimit);
  for (const std::string& entry : list) {
    QOR_FUZZ_CHECK(entry.size() <= RecentFilePathMax);
    QOR_FUZZ_CHECK(entry.find('\n') == std::string::npos);
  }

  // The same file read whole, line by line as every text file is, without its overlong lines.
  std::vector<std::string> whole = *readTextLines(path, false);
  std::erase_if(whole, [](const std::string& l) { return l.size() > RecentFilePathMax; });
  QOR_FUZZ_CHECK(list.size() <= whole.size());
  QOR_FUZZ_CHECK(std::equal(list.begin(), list.end(), whole.end() - std::ptrdiff_t(list.size())));
  // All of them when all lie in the part that is read.
  constexpr std::size_t window = RecentFileReadLimit * (RecentFilePathMax + 2);
  if (bytes.size() <= window)
    QOR_FUZZ_CHECK(list.size() == std::min(whole.size(), RecentFileReadLimit));
  return 0;
}
