// Arbitrary bytes as a file in the read-only viewer: the line index, the lines and ranges read
// through it and its search agree with the bytes themselves, however small the pieces in which
// the file is read and the groups of lines it keeps, and whether a line is asked for before
// the index has reached it or after it is complete.
//
// Input: byte 0 is the size of the pieces read (1 to 256 bytes) and gives the lines per group
// (1 to 5), byte 1 the length of a search pattern taken from the bytes after it (at most 15),
// bytes 2 and 3 a position, byte 2 also the bytes indexed before the lines are asked for, byte 3
// also the last lines asked for (up to 7); the rest is the file.
#include "workbench/logic/ViewerLines.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace qor;

namespace {

using Pos = TLineFile::Pos;

std::string folded(std::string s) {
  for (char& c : s) c = Latin1Upper(c);
  return s;
}

// The lines as the viewer promises them: split at LF, a CR before the LF dropped, a last line
// without LF kept when it is not empty.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::int64_t block = std::int64_t(data[0]) + 1;
  const std::size_t patternLength = std::min<std::size_t>(data[1] % 16, size - 4);
  const std::string pattern(reinterpret_cast<const char*>(data) + 4, patternLength);
  const std::string bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/VIEW.LST", bytes);

  TLineFile file(block, 1 + data[0] % 5);
  QOR_FUZZ_CHECK(file.Open(path));
  const std::vector<std::string> lines = linesOf(bytes);
  file.IndexMore(data[2]);
  QOR_FUZZ_CHECK(file.KnownLines() <= std::int64_t(lines.size()));
  QOR_FUZZ_CHECK(file.EstimatedLineCount() >= file.KnownLines());
  QOR_FUZZ_CHECK(!file.Complete() || file.EstimatedLineCount() == std::int64_t(lines.size()));
  // The last lines, read back from the file's end whatever the index holds.
  const std::size_t lastCount = std::min<std::size_t>(data[3] % 8, lines.size());
  const std::vector<TLineFile::Span> last = file.LastLines(data[3] % 8);
  QOR_FUZZ_CHECK(last.size() == lastCount);
  for (std::size_t i = 0; i < last.size(); ++i)
    QOR_FUZZ_CHECK(file.Bytes(last[i]) == lines[lines.size() - lastCount + i]);
  // Asked for from the last line back, each line is read on demand or from the groups kept.
  for (std::size_t i = lines.size(); i-- > 0;) QOR_FUZZ_CHECK(file.Line(std::int64_t(i)) == lines[i]);
  QOR_FUZZ_CHECK(file.LineCount() == std::int64_t(lines.size()));
  QOR_FUZZ_CHECK(!file.HasLine(file.LineCount()) && !file.HasLine(-1));
  std::int64_t longest = 0;
  std::vector<std::int64_t> offsets;  // of each line in the lines joined by "\n"
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto n = std::int64_t(i);
    QOR_FUZZ_CHECK(file.LineLength(n) == std::int64_t(lines[i].size()));
    QOR_FUZZ_CHECK(file.Line(n) == lines[i]);
    QOR_FUZZ_CHECK(file.Line(n, 3) == lines[i].substr(0, 3));
    longest = std::max(longest, std::int64_t(lines[i].size()));
    offsets.push_back(std::int64_t(joined.size()));
    joined += lines[i];
    if (i + 1 < lines.size()) joined += '\n';
  }
  QOR_FUZZ_CHECK(file.MaxLineLength() == longest);
  QOR_FUZZ_CHECK(file.Line(-1).empty() && file.Line(file.LineCount()).empty());

  // A range from a position the input chooses to the end, and back.
  const std::int64_t count = file.LineCount();
  const Pos from{count ? data[2] % count : 0, data[3]};
  const Pos end{count, 0};
  std::string expected;
  if (count) {
    const std::int64_t col = std::min<std::int64_t>(from.col, file.LineLength(from.line));
    expected = joined.substr(std::size_t(offsets[std::size_t(from.line)] + col));
    // The last line's own LF is part of the file's text up to its end.
    if (bytes.back() == '\n') expected += '\n';
  }
  QOR_FUZZ_CHECK(file.Text(from, end) == expected);
  QOR_FUZZ_CHECK(file.Text(end, from) == expected);

  // The search finds the first match at or after the position, and the last one before it,
  // as a search of the file's bytes does; a match may span a line end.
  if (!pattern.empty()) {
    for (const bool matchCase : {true, false}) {
      const std::string hay = matchCase ? bytes : folded(bytes);
      const std::string needle = matchCase ? pattern : folded(pattern);
      std::size_t start = 0;
      if (count) {
        // The position's byte offset in the file.
        std::int64_t offset = 0;
        for (std::int64_t l = 0; l < from.line; ++l) {
          const std::size_t lf = bytes.find('\n', std::size_t(offset));
          offset = std::int64_t(lf) + 1;
        }
        start = std::size_t(offset + std::min<std::int64_t>(from.col, file.LineLength(from.line)));
      }
      auto posAt = [&](std::size_t offset) {
        std::int64_t line = 0;
        std::size_t lineStart = 0;
        for (std::size_t lf = bytes.find('\n'); lf != std::string::npos && lf < offset;
             lf = bytes.find('\n', lf + 1)) {
          ++line;
          lineStart = lf + 1;
        }
        return Pos{line, std::int64_t(offset - lineStart)};
      };
      const std::size_t next = hay.find(needle, start);
      const auto forward = file.Find(pattern, from, true, matchCase);
      QOR_FUZZ_CHECK(forward == (next == std::string::npos ? std::nullopt
                                                           : std::optional<Pos>(posAt(next))));
      const std::size_t last = start == 0 ? std::string::npos : hay.rfind(needle, start - 1);
      const auto backward = file.Find(pattern, from, false, matchCase);
      QOR_FUZZ_CHECK(backward == (last == std::string::npos ? std::nullopt
                                                            : std::optional<Pos>(posAt(last))));
    }
  }
  return 0;
}
