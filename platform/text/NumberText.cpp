#include "platform/text/NumberText.h"

#include "platform/text/ExactDecimal.h"
#include "platform/text/ShortText.h"

#include <algorithm>
#include <cmath>

namespace qor {

const long double InfValue = 1E99L;
const long double NotEnteredValue = 9.99E99L;

namespace {

char digitAt(const Decimal& d, long long index) {
  return index >= 0 && index < static_cast<long long>(d.digits.size())
             ? d.digits[static_cast<std::size_t>(index)]
             : '0';
}

// The run time's exponent form without its field padding: "-" or nothing, one digit, ".", the
// further digits, "E", the exponent's sign and four digits.
std::string exponentForm(long double x, int significant) {
  Decimal d;
  if (x != 0) {
    d = exactDecimal(std::fabs(x));
    roundDigits(d, significant);
  }
  const int exponent = d.digits.empty() ? 0 : d.exp10 - 1;
  std::string s = x < 0 ? "-" : "";
  s += digitAt(d, 0);
  s += '.';
  for (int i = 1; i < significant; ++i) s += digitAt(d, i);
  s += 'E';
  s += exponent < 0 ? '-' : '+';
  const std::string e = IntToShortStr(std::abs(exponent));
  s.append(4 - std::min<std::size_t>(4, e.size()), '0');
  s += e;
  return s;
}

// The run time kept at most 18 significant digits and wrote zeros after them.
constexpr int MaxSignificant = 18;

std::string fixedForm(long double x, int digits) {
  digits = std::max(digits, 0);
  Decimal d;
  if (x != 0) {
    d = exactDecimal(std::fabs(x));
    roundDigits(d, std::min(d.exp10 + digits, MaxSignificant));
  }
  // Every negative value has its "-", also one that rounds to zero (-0.004 with 2 digits is
  // "-0.00"), as the old texts had it; a negative zero is no negative value.
  std::string s = x < 0 ? "-" : "";
  if (d.digits.empty() || d.exp10 <= 0) {
    s += '0';
  } else {
    for (int i = 0; i < d.exp10; ++i) s += digitAt(d, i);
  }
  if (digits > 0) {
    s += '.';
    for (int j = 0; j < digits; ++j) s += digitAt(d, static_cast<long long>(d.exp10) + j);
  }
  return s;
}

} // namespace

std::string RealToText(TNumberFormat format, long double x) {
  if (std::isnan(x)) return "nan";
  // A true infinity is shown as the program's own.
  if (std::isinf(x) || std::fabs(x) == InfValue) return std::signbit(x) ? "-inf" : "inf";
  if (format.Fixed == 1) {
    if (std::fabs(x) >= 1E36L) return exponentForm(x, 21 - 8);
    return fixedForm(x, format.Digits);
  }
  const int width = format.Digits + 9;
  std::string s = exponentForm(x, std::clamp(width - 8, 2, MaxSignificant));
  const std::size_t e = s.find('E');
  for (int i = 0; i < 2; ++i)
    if (s[e + 2] == '0') s.erase(e + 2, 1);
  if (format.Digits == 0) s.erase(e - 2, 2);
  return s;
}

std::string StandardRealText(long double x) {
  if (!std::isfinite(x)) return RealToText(TNumberFormat{0, 0, 4}, x);
  return (x < 0 ? "" : " ") + exponentForm(x, 5);
}

void ChooseFormat(TNumberFormat& format, int significant, const long double& x) {
  format.Fixed = 1;
  format.Digits = 1;
  if (x == 0) return;
  const long double ax = std::fabs(x);
  if (ax <= 1E-5L) {
    format.Fixed = 0;
    format.Digits = static_cast<std::int16_t>(significant - 1);
    return;
  }
  const long double t = std::trunc(significant - std::log(ax) * 0.43431053203040176L);
  // An infinity or a NaN has no digit count; -1 lets it fall through to the range tests.
  const long long d = std::isfinite(t) ? static_cast<long long>(t) : -1;
  format.Digits = static_cast<std::int16_t>(d);
  if (d >= 0 && d <= significant) return;
  if (ax > RaiseToInt(significant, 10)) {
    format.Digits = 0;
  } else if (ax <= RaiseToInt(significant - 1, 10)) {
    format.Fixed = 0;
    format.Digits = static_cast<std::int16_t>(significant - 1);
  } else {
    format.Digits = static_cast<std::int16_t>(significant);
  }
}

long double RaiseToInt(int n, long double x) {
  long double r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  for (int i = 0; i > n; --i) r /= x;
  return r;
}

long double DecLog(long double x) { return std::log(x) * 0.4342944805818469L; }

} // namespace qor
