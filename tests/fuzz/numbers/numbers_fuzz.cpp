// Arbitrary bytes as number texts: the standard conversion and the program's variants on it
// answer within their limits, and what RealToText writes of a value that was read reads back,
// as a near value, in every format.
//
// Input: byte 0 is the number of digits of the formats (0 to 31), the rest the text.
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <string>

using namespace qor;

namespace {

// The value's text in a format reads back, and it is as near as the digits of the format allow.
void CheckRoundTrip(long double x, TNumberFormat format) {
  const std::string text = RealToText(format, x);
  QOR_FUZZ_CHECK(!text.empty() && text.size() <= 64 + std::size_t(format.Digits));
  bool ok = false;
  const long double back = TextToRealInf(text, ok);
  QOR_FUZZ_CHECK(ok);
  if (std::fabs(x) == InfValue) {
    QOR_FUZZ_CHECK(std::fabs(back) == InfValue && std::signbit(back) == std::signbit(x));
    return;
  }
  const long double error = std::fabs(back - x);
  const long double magnitude = std::fabs(x);
  // Reading a text back rounds to the nearest extended (and the subnormals are coarse).
  const long double slack = magnitude * 1E-18L + std::numeric_limits<long double>::denorm_min();
  if (format.Fixed == 1 && magnitude < 1E36L) {
    // Digits after the point, at most 18 significant digits.
    QOR_FUZZ_CHECK(error <= 0.5L * std::pow(10.0L, -format.Digits) + magnitude * 1E-17L + slack);
  } else if (format.Fixed != 1 && format.Digits == 0) {
    // One digit: the second digit of the rounded mantissa is cut off.
    QOR_FUZZ_CHECK(error < magnitude + slack);
  } else {
    // Digits + 1 significant digits (2 to 18), or 13 from 1E36 on in fixed form.
    const int significant = format.Fixed == 1 ? 13 : std::clamp(int(format.Digits) + 1, 2, 18);
    QOR_FUZZ_CHECK(error <= magnitude * 0.5L * std::pow(10.0L, 1 - significant) + slack);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int digits = data[0] % 32;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  long double x = 0;
  const int code = StandardConversion(text, x);
  QOR_FUZZ_CHECK(code >= 0 && std::size_t(code) <= text.size() + 1);
  long double y = 0;
  QOR_FUZZ_CHECK(TextToReal(text, y) == (code == 0));
  if (code == 0) {
    QOR_FUZZ_CHECK(std::isfinite(x) && x == y);
  }

  long double z = 0;
  int dotCode = -1;
  TextToRealDot(text, z, dotCode);
  QOR_FUZZ_CHECK(dotCode >= 0 && std::size_t(dotCode) <= text.size() + 2);
  if (dotCode == 0) QOR_FUZZ_CHECK(std::isfinite(z));

  bool ok = false;
  const long double w = TextToRealInf(text, ok);
  QOR_FUZZ_CHECK(!ok || std::isfinite(w));

  if (code == 0) {
    for (const std::uint8_t fixed : {0, 1}) {
      CheckRoundTrip(x, TNumberFormat{fixed, 0, std::int16_t(digits)});
    }
    for (int significant = 1; significant <= 18; ++significant) {
      TNumberFormat chosen;
      ChooseFormat(chosen, significant, x);
      QOR_FUZZ_CHECK(chosen.Fixed <= 1 && chosen.Digits >= 0 && chosen.Digits <= significant);
      CheckRoundTrip(x, chosen);
    }
  }
  return 0;
}
