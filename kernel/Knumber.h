#pragma once
// Number texts of the kernel's files. Nothing here depends on the C locale, so a
// host program that switched to a decimal comma cannot change a deck or a result file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qork {

// An ASCII decimal digit, whatever the locale.
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A whole word as a real number: optional sign, digits with an optional point,
// optional exponent ("1.0000E+0000", "2.5000E+01", "-.5", "3."). Nothing else.
std::optional<double> parseReal(std::string_view text);

// A whole word as a 32-bit integer (optional sign, digits only).
std::optional<int32_t> parseInt(std::string_view text);

// At most twelve significant digits, no trailing zeros ("0.25", "2.4", "1E+30").
std::string formatReal(double v);

// Exponent form with a fixed number of digits after the point: 1.2345E+01.
std::string formatExp(double v, int digits);

// Decimal text of a whole number.
std::string intText(long long v);

// Text right-aligned in a field of the given width (wider when it needs more).
std::string padLeft(const std::string& text, std::size_t width);

}  // namespace qork
