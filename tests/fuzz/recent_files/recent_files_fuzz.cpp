// Arbitrary bytes as the recent-file list QORHUB.FNL: the reader keeps at most its newest
// RecentFileReadLimit lines, each short enough to be a path and without a line end, and they are
// the file's own last lines in their order, whatever comes before them.
//
// Input: when byte 0 is 0xF0 or more, 64 KiB of filler for each step above 0xEF (bytes 1 to 3 of
// the input, repeated) come before the rest, so that the file also outgrows what is read of it.
#include "workbench/logic/QorhubRules.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size >= 4 && data[0] >= 0xF0) {
    const std::size_t fill = std::size_t(data[0] - 0xEF) * 65536;
    std::string filler = bytes.substr(1, 3);
    while (filler.size() < fill) filler += filler;
    filler.resize(fill);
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

  // The file's lines from its start, as every text file is read (LF or CR LF ends, a last line
  // without its end), without the overlong ones: its last lines are the list.
  std::deque<std::string_view> last;
  std::size_t count = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t lf = bytes.find('\n', start);
    std::string_view line(bytes.data() + start, (lf == std::string::npos ? bytes.size() : lf) - start);
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = lf == std::string::npos ? bytes.size() : lf + 1;
    if (line.size() > RecentFilePathMax) continue;
    ++count;
    last.push_back(line);
    if (last.size() > RecentFileReadLimit) last.pop_front();
  }
  QOR_FUZZ_CHECK(list.size() <= last.size());
  QOR_FUZZ_CHECK(std::equal(list.begin(), list.end(), last.end() - std::ptrdiff_t(list.size())));
  // All of them when all lie in the part that is read.
  constexpr std::size_t window = RecentFileReadLimit * (RecentFilePathMax + 2);
  if (bytes.size() <= window) QOR_FUZZ_CHECK(list.size() == std::min(count, RecentFileReadLimit));
  return 0;
}
