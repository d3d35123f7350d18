/*
 * Reads and writes number text with std::from_chars and std::to_chars. parseReal checks the shape
 * of the word by hand before converting it. The formatters print exponents with an upper-case "E".
 */
#include "kernel/Knumber.h"

#include <charconv>

namespace qork {

namespace {

void upperExponent(std::string& s) {
  for (char& c : s)
    if (c == 'e') c = 'E';
}

}  // namespace

std::optional<double> parseReal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // The sign is taken here, so from_chars only ever sees the unsigned part.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // A word without any digits, such as "." or "E5", is rejected.
  if (digits == 0) return std::nullopt;
  bool negativeExponent = false, hasExponent = false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    hasExponent = true;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    std::size_t expDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // from_chars takes no leading "+"; the sign was consumed above.
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (ptr != text.data() + text.size()) return std::nullopt;
  // Worked: "1E-400" underflows and gives 0.0, and "-1E-400" gives -0.0. "1E400" overflows and is
  // rejected.
  if (ec == std::errc::result_out_of_range) {
    // Overflow is a number we cannot hold; underflow is as good as zero.
    if (!hasExponent || !negativeExponent) return std::nullopt;
    value = 0.0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<int32_t> parseInt(std::string_view text) {
  std::size_t i = 0;
  if (!text.empty() && text[0] == '+') i = 1;
  if (i >= text.size()) return std::nullopt;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  // from_chars itself accepts a "-", so "+-5" would parse without this check.
  if (i == 1 && text.size() > 1 && text[1] == '-') return std::nullopt;
  return value;
}

std::string formatReal(double v) {
  // Both +0 and -0 come out as "0".
  if (v == 0.0) return "0";
  char buf[64];
  // Twelve significant digits hide the last-bit noise of times such as 24 * 0.1.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
  // On a failed conversion the text is empty.
  std::string s(buf, ec == std::errc() ? ptr : buf);
  upperExponent(s);
  return s;
}

// formatExp(12.345, 4) gives "1.2345E+01".
std::string formatExp(double v, int digits) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits);
  std::string s(buf, ec == std::errc() ? ptr : buf);
  upperExponent(s);
  return s;
}

std::string intText(long long v) {
  // 24 bytes hold the longest long long, "-9223372036854775808", which is 20 characters.
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? ptr : buf);
}

std::string padLeft(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace qork
