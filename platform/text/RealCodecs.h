#pragma once
// Binary forms of the old real types, packed and unpacked by bits (never by copying memory):
// Extended, the 80-bit x87 real in 10 bytes, and Real6, the 6-byte real of the plot points.
// Also Round (halves to even) and Trunc, the only rounding the system uses.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qor {

using ExtendedBytes = std::array<std::uint8_t, 10>;
using Real6Bytes = std::array<std::uint8_t, 6>;

// 1.0L -> 00 00 00 00 00 00 00 80 FF 3F. Exact: long double is the 80-bit format here.
ExtendedBytes encodeExtended(long double x);
long double decodeExtended(const std::uint8_t* bytes10);

// Real6: byte 0 the exponent biased by 129 (0 means zero), bytes 1..5 a 39-bit fraction,
// least significant byte first, implied leading one, sign in the top bit of byte 5.
// Encoding rounds to nearest; magnitudes below 2^-128 become 0; overflow (or NaN/inf) gives none.
std::optional<Real6Bytes> encodeReal6(long double x);
double decodeReal6(const std::uint8_t* bytes6);  // every Real6 value is exactly a double

// A Real6 value as held in memory.
struct Real6 {
  Real6Bytes bytes{};
  static std::optional<Real6> from(long double x);
  // The same as from(x) for a double, by its bits: a live plot stores values by the thousand.
  static std::optional<Real6> fromDouble(double x);
  double value() const { return decodeReal6(bytes.data()); }
  bool operator==(const Real6&) const = default;
};

// The largest magnitude a Real6 holds.
long double real6Max();

// Round to nearest, halves to even (1.5 and 2.5 give 2); Trunc drops the fraction.
// Both saturate at the 64-bit range and give 0 for NaN instead of undefined behaviour.
std::int64_t Round(long double x);
std::int64_t Trunc(long double x);

// Little-endian field access for fixed-offset binary records.
void putLE16(std::uint8_t* p, std::uint16_t v);
void putLE32(std::uint8_t* p, std::uint32_t v);
std::uint16_t getLE16(const std::uint8_t* p);
std::uint32_t getLE32(const std::uint8_t* p);
void putDouble(std::uint8_t* p, double v);
double getDouble(const std::uint8_t* p);
void putSingle(std::uint8_t* p, float v);
float getSingle(const std::uint8_t* p);
// A short string in a field of capacity + 1 bytes: its length byte, then at most capacity
// characters; the bytes after them are left as they were.
void putShortString(std::uint8_t* p, const std::string& text, std::size_t capacity);

} // namespace qor
