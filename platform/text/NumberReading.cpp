#include "platform/text/NumberReading.h"

#include "platform/text/ExactDecimal.h"
#include "platform/text/NumberText.h"
#include "platform/text/ShortText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int StandardConversion(const std::string& s, long double& x, bool* overflow) {
  if (overflow) *overflow = false;
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  const std::size_t start = i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string digits;
  long long k = 0;  // the value is digits * 10^k
  for (; i < n && isDigit(s[i]); ++i) digits += s[i];
  if (i < n && s[i] == '.') {
    for (++i; i < n && isDigit(s[i]); ++i) {
      digits += s[i];
      --k;
    }
  }
  std::size_t exponentPos = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    exponentPos = i++;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i == n || !isDigit(s[i])) return static_cast<int>(i + 1);
    long long e = 0;
    for (; i < n && isDigit(s[i]); ++i) e = std::min(e * 10 + (s[i] - '0'), 1000000000LL);
    k += expNegative ? -e : e;
  }
  if (i < n) return static_cast<int>(i + 1);
  // Ends too early: empty, blanks only, or directly after the sign or the point.
  if (n == 0 || s[n - 1] == ' ' || s[n - 1] == '+' || s[n - 1] == '-' || s[n - 1] == '.')
    return static_cast<int>(n + 1);

  Decimal d{digits, 0};
  normalise(d);  // exp10 now holds minus the count of leading zeros
  long double value = 0;
  if (!d.digits.empty()) {
    // The value is 0.d * 10^exp10, so it lies in [10^(exp10-1), 10^exp10).
    const long long size = static_cast<long long>(d.digits.size());
    const long long exp10 = static_cast<long long>(digits.size()) + d.exp10 + k;
    // Beyond the extended's range is a failure at the exponent letter (or, without one, at the
    // number's first character); below half the smallest subnormal the value is zero.
    const int overflowPos = static_cast<int>((exponentPos ? exponentPos : start) + 1);
    if (exp10 >= -4951) {
      value = exp10 > 4933 ? HUGE_VALL : decimalToExtended(d.digits, exp10 - size);
      if (std::isinf(value)) {
        if (overflow) *overflow = true;
        return overflowPos;
      }
    }
  }
  x = negative ? -value : value;
  return 0;
}

bool TextToReal(const std::string& s, long double& x) { return StandardConversion(s, x) == 0; }

void TextToRealDot(std::string s, long double& x, int& code) {
  if (!s.empty() && s.back() == '.') s += '0';
  code = StandardConversion(s, x);
}

long double TextToRealInf(const std::string& s, bool& ok) {
  const std::string upper = UpperStr(s);
  ok = true;
  if (upper == "INF") return InfValue;
  if (upper == "-INF") return -InfValue;
  long double x = 0;
  ok = TextToReal(upper, x);
  return x;
}

bool TextToInt(const std::string& s, std::int32_t& n) {
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const bool plus = s[i] == '+';
  if (plus) ++i;
  if (i == s.size() || (!isDigit(s[i]) && s[i] != '-') || (plus && s[i] == '-')) return false;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  n = value;
  return true;
}

} // namespace qor
