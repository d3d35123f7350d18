// Arbitrary bytes as the kernel's error text file err.txt and a result code: the box for the
// code has its caption and its listing line, and the text of a numbered error comes from the
// file: nothing when the file does not name the error, never more than the file holds, and
// never a line end of it.
//
// Input: bytes 0 to 3 are the result code (little-endian), bit 0 of byte 4 leaves the file out;
// the rest is the file.
#include "platform/text/ShortText.h"
#include "runner/logic/Prog32UErrorText.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <string>

using namespace qor;

namespace {

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const auto code = std::int32_t(std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                 std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24);
  const bool missing = (data[4] & 1) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 5, size - 5);
  const std::string path = qorfuzz::ScratchDir() + "/err.txt";
  if (missing)
    std::remove(path.c_str());
  else
    qorfuzz::WriteFile(path, bytes);

  const std::string text = ErrorText(code, path);
  const std::string pattern = "error" + IntToShortStr(code);
  if (missing) {
    QOR_FUZZ_CHECK(text == "error " + IntToShortStr(code));
  } else {
    QOR_FUZZ_CHECK(text.size() <= bytes.size());
    QOR_FUZZ_CHECK(text.find('\n') == std::string::npos);
    if (bytes.find(pattern) == std::string::npos) QOR_FUZZ_CHECK(text.empty());
  }

  const KernelErrorMessage box = KernelErrorMessageOf(code, path);
  QOR_FUZZ_CHECK(EndsWith(box.text, "\rCheck the listing file for more information!"));
  if (code > 1000) {
    QOR_FUZZ_CHECK(box.caption == "QORSIM ERRORS");
    QOR_FUZZ_CHECK(EndsWith(box.text, " found in the deck.\rCheck the listing file for more "
                                      "information!"));
  } else {
    QOR_FUZZ_CHECK(box.caption == "QORSIM ERROR # " + IntToShortStr(code));
    const std::string shown = text.empty() ? "Error was found in the deck" : text;
    QOR_FUZZ_CHECK(box.text == shown + ".\rCheck the listing file for more information!");
  }
  return 0;
}
