#include "platform/text/RealCodecs.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qor {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExp = 0x7FFF;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kReal6Bias = 129;
constexpr std::uint64_t kReal6Hidden = std::uint64_t{1} << 39;  // the implied leading one

void putLE64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i)
    p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getLE64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i)
    v = (v << 8) | p[i];
  return v;
}

// Saturates the integer held in r (already rounded or truncated) to the 64-bit range.
std::int64_t toInt64(long double r) {
  if (std::isnan(r))
    return 0;
  if (r >= 0x1p63L)
    return INT64_MAX;
  if (r < -0x1p63L)
    return INT64_MIN;
  return static_cast<std::int64_t>(r);
}

} // namespace

// Built from frexpl/ldexpl rather than from the memory of a long double, so the padding of its
// 16 bytes never leaks into files.
ExtendedBytes encodeExtended(long double x) {
  std::uint16_t signExp = std::signbit(x) ? 0x8000 : 0;
  std::uint64_t significand = 0;
  if (std::isnan(x)) {
    signExp |= kExtendedMaxExp;
    significand = kIntegerBit | (kIntegerBit >> 1);  // the quiet NaN
  } else if (std::isinf(x)) {
    signExp |= kExtendedMaxExp;
    significand = kIntegerBit;
  } else if (x != 0) {
    int e = 0;
    const long double m = std::frexp(std::fabs(x), &e);  // |x| = m * 2^e, m in [0.5, 1)
    const int biased = e - 1 + kExtendedBias;
    if (biased >= 1) {
      signExp |= static_cast<std::uint16_t>(biased);
      significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
    } else {  // a denormal: exponent field 0 stands for 2^(1 - bias), without the integer bit
      significand = static_cast<std::uint64_t>(std::ldexp(m, 64 + biased - 1));
    }
  }
  ExtendedBytes b{};
  putLE64(b.data(), significand);
  putLE16(b.data() + 8, signExp);
  return b;
}

long double decodeExtended(const std::uint8_t* bytes10) {
  const std::uint64_t significand = getLE64(bytes10);
  const std::uint16_t signExp = getLE16(bytes10 + 8);
  const bool negative = signExp & 0x8000;
  const int exp = signExp & kExtendedMaxExp;
  long double v;
  if (exp == kExtendedMaxExp) {
    v = (significand << 1) == 0 ? HUGE_VALL : std::nanl("");
  } else {
    // The integer bit is taken as stored, so unnormals and pseudo-denormals get their value.
    v = std::ldexp(static_cast<long double>(significand), (exp == 0 ? 1 : exp) - kExtendedBias - 63);
  }
  return negative ? -v : v;
}

namespace {

// The bytes of a rounded significand s (hidden bit included, 2 * kReal6Hidden when the
// rounding carried out of it) with its biased exponent; none when the exponent does not fit.
std::optional<Real6Bytes> packReal6(std::uint64_t s, int biased, bool negative) {
  if (s == 2 * kReal6Hidden) {
    s = kReal6Hidden;
    ++biased;
  }
  if (biased > 255)
    return std::nullopt;
  const std::uint64_t fraction = s - kReal6Hidden;
  Real6Bytes b{};
  b[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i)
    b[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative)
    b[5] |= 0x80;
  return b;
}

} // namespace

std::optional<Real6Bytes> encodeReal6(long double x) {
  if (!std::isfinite(x))
    return std::nullopt;
  Real6Bytes b{};
  const long double magnitude = std::fabs(x);
  if (magnitude < 0x1p-128L)
    return b;
  int e = 0;
  const long double m = std::frexp(magnitude, &e);  // magnitude = m * 2^e, m in [0.5, 1)
  // The 64-bit significand, cut to 40 bits and rounded to nearest, ties to even, in integers
  // so that the result does not depend on the rounding mode.
  const auto full = static_cast<std::uint64_t>(std::ldexp(m, 64));
  std::uint64_t s = full >> 24;
  const std::uint64_t rest = full & 0xFFFFFF;
  if (rest > 0x800000 || (rest == 0x800000 && (s & 1)))
    ++s;
  return packReal6(s, e - 1 + kReal6Bias, std::signbit(x));
}

double decodeReal6(const std::uint8_t* bytes6) {
  if (bytes6[0] == 0)
    return 0.0;
  std::uint64_t fraction = bytes6[5] & 0x7F;
  for (int i = 4; i >= 1; --i)
    fraction = (fraction << 8) | bytes6[i];
  // Exponents -128 to 126 and 39 fraction bits: a normal double, assembled by its bits.
  const std::uint64_t sign = (bytes6[5] & 0x80) ? std::uint64_t{1} << 63 : 0;
  const auto exponent = static_cast<std::uint64_t>(bytes6[0] - kReal6Bias + 1023);
  return std::bit_cast<double>(sign | exponent << 52 | fraction << 13);
}

std::optional<Real6> Real6::from(long double x) {
  const std::optional<Real6Bytes> b = encodeReal6(x);
  if (!b)
    return std::nullopt;
  return Real6{*b};
}

std::optional<Real6> Real6::fromDouble(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int exponent = static_cast<int>(bits >> 52 & 0x7FF);
  if (exponent == 0x7FF)
    return std::nullopt;  // not finite
  Real6 r;
  if (exponent - 1023 < -128)
    return r;  // below 2^-128, subnormals and zero included: 0
  // The 52 fraction bits rounded to 39, to nearest, ties to even, in one addition: a carry runs
  // on into the exponent, as a significand rounded up to 2 takes the next one.
  const std::uint64_t rounded = (bits + 0xFFF + (bits >> 13 & 1)) >> 13;
  const int biased = static_cast<int>(rounded >> 39 & 0x7FF) - 1023 + kReal6Bias;
  if (biased > 255)
    return std::nullopt;
  // Byte 0 the exponent, bytes 1 to 5 the fraction from its lowest byte, the sign on top.
  const std::uint64_t packed = static_cast<std::uint64_t>(biased) |
                               (rounded & (kReal6Hidden - 1)) << 8 | (bits >> 63) << 47;
  for (int i = 0; i < 6; ++i)
    r.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(packed >> (8 * i));
  return r;
}

long double real6Max() { return std::ldexp(static_cast<long double>(2 * kReal6Hidden - 1), 255 - kReal6Bias - 39); }

// llrintl rounds in the current mode, which the program never changes from to-nearest-even;
// nearbyintl gives the same integers at about ten times the cost (it saves and restores the
// floating-point environment), which counts in the drawing of large plots.
std::int64_t Round(long double x) {
  if (std::isnan(x))
    return 0;
  if (x >= 0x1p63L - 0.5L)
    return INT64_MAX;
  if (x < -0x1p63L)
    return INT64_MIN;
  return llrintl(x);
}
std::int64_t Trunc(long double x) { return toInt64(x); }  // the conversion truncates

void putLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void putLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t getLE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t getLE32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

void putDouble(std::uint8_t* p, double v) { putLE64(p, std::bit_cast<std::uint64_t>(v)); }
double getDouble(const std::uint8_t* p) { return std::bit_cast<double>(getLE64(p)); }
void putSingle(std::uint8_t* p, float v) { putLE32(p, std::bit_cast<std::uint32_t>(v)); }
float getSingle(const std::uint8_t* p) { return std::bit_cast<float>(getLE32(p)); }

void putShortString(std::uint8_t* p, const std::string& text, std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity);
  p[0] = static_cast<std::uint8_t>(n);
  std::copy_n(text.begin(), n, p + 1);
}

} // namespace qor
