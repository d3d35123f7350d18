// Arbitrary bytes as a text file, read line by line as a text window and every other reader of
// texts reads it: each line cut at 255 characters knows its whole length, the lines read whole
// are the file itself (their ends aside), the first line read alone is the reader's first, and
// the reader tells that the lines end with CR alone exactly when the file holds a CR that no LF
// follows, and no LF.
#include "platform/text/TextFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/TEXT.TXT", bytes);

  TextReader cut(path);
  TextReader whole(path);
  QOR_FUZZ_CHECK(cut.isOpen() && whole.isOpen());
  std::string rebuilt, shortLine, longLine;
  std::size_t lines = 0;
  while (cut.readLine(shortLine, true)) {
    QOR_FUZZ_CHECK(whole.readLine(longLine, false));
    QOR_FUZZ_CHECK(cut.lastLineLength() == longLine.size());
    QOR_FUZZ_CHECK(whole.lastLineLength() == longLine.size());
    QOR_FUZZ_CHECK(shortLine == longLine.substr(0, kShortStringMax));
    QOR_FUZZ_CHECK(longLine.find('\n') == std::string::npos);
    if (lines == 0) QOR_FUZZ_CHECK(readFirstLine(path) == shortLine);
    rebuilt += longLine;
    rebuilt += '\n';
    ++lines;
  }
  QOR_FUZZ_CHECK(!whole.readLine(longLine, false));
  QOR_FUZZ_CHECK(cut.lineNumber() == long(lines));
  if (lines == 0) QOR_FUZZ_CHECK(bytes.empty() && readFirstLine(path) == std::string());

  // The file again from its lines: each LF, with the CR before it that the reader dropped.
  std::string expected;
  bool loneCR = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool beforeLF = i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (!(bytes[i] == '\r' && beforeLF)) expected += bytes[i];
    loneCR = loneCR || (bytes[i] == '\r' && !beforeLF);
  }
  const bool crAlone = loneCR && bytes.find('\n') == std::string::npos;
  QOR_FUZZ_CHECK(cut.crAloneEnds() == crAlone && whole.crAloneEnds() == crAlone);
  if (!expected.empty() && expected.back() != '\n') expected += '\n';
  QOR_FUZZ_CHECK(rebuilt == expected);
  return 0;
}
