/*
 * Tests the byte codecs for real numbers: the 10-byte extended format, the 6-byte Real6 format,
 * rounding to 64-bit integers, and the little-endian integer and IEEE field helpers. Fixed tables
 * pin exact byte patterns, and seeded random loops check round trips, agreement between the two
 * Real6 encoders, and the rounding error bound. The local hex helpers turn bytes into spaced
 * uppercase pairs, so a failure shows the bytes themselves.
 */
#include "platform/text/RealCodecs.h"

#include <bit>
#include <vector>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace qor;

namespace {

// Each byte becomes two digits from its high and low nibble, with a space between bytes: 0x3F
// gives digits[3] and digits[15], "3F".
std::string hex(const std::uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i)
      s += ' ';
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}
template <std::size_t N> std::string hex(const std::array<std::uint8_t, N>& a) {
  return hex(a.data(), N);
}

// An empty result from encodeReal6 is shown as "none", so the tables can list out-of-range inputs
// as plain strings.
std::string real6Hex(long double x) {
  const auto b = encodeReal6(x);
  return b ? hex(*b) : "none";
}

} // namespace

TEST(Extended, KnownBytePatterns) {
  const long double smallestDenormal = std::numeric_limits<long double>::denorm_min();
  const struct { long double value; const char* bytes; } cases[] = {
    {1.0L, "00 00 00 00 00 00 00 80 FF 3F"},
    {-1.0L, "00 00 00 00 00 00 00 80 FF BF"},
    {2.0L, "00 00 00 00 00 00 00 80 00 40"},
    {0.5L, "00 00 00 00 00 00 00 80 FE 3F"},
    {3.0L, "00 00 00 00 00 00 00 C0 00 40"},
    {0.0L, "00 00 00 00 00 00 00 00 00 00"},
    {-0.0L, "00 00 00 00 00 00 00 00 00 80"},
    {smallestDenormal, "01 00 00 00 00 00 00 00 00 00"},
    {std::numeric_limits<long double>::min(), "00 00 00 00 00 00 00 80 01 00"},
    {std::numeric_limits<long double>::max(), "FF FF FF FF FF FF FF FF FE 7F"},
    {HUGE_VALL, "00 00 00 00 00 00 00 80 FF 7F"},
    {-HUGE_VALL, "00 00 00 00 00 00 00 80 FF FF"},
    {std::nanl(""), "00 00 00 00 00 00 00 C0 FF 7F"},
  };
  for (const auto& c : cases) {
    const ExtendedBytes b = encodeExtended(c.value);
    // The value is streamed as a double only to label a failure.
    EXPECT_EQ(hex(b), c.bytes) << static_cast<double>(c.value);
    const long double back = decodeExtended(b.data());
    // NaN never compares equal to itself, so only its NaN-ness is checked after the round trip.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(back, c.value) << c.bytes;
      // EXPECT_EQ holds -0.0 equal to 0.0, so the sign is checked on its own.
      EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.bytes;
    }
  }
}

TEST(Extended, RoundTripIsExactAndMatchesTheMachineFormat) {
  // The memcpy comparison below reads the bytes as the machine's own long double, which needs the
  // 64-digit x87 layout.
  static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended expected");
  std::mt19937_64 random(42);
  for (int i = 0; i < 100000; ++i) {
    ExtendedBytes b{};
    const std::uint64_t significand = random();
    const auto signExp = static_cast<std::uint16_t>(random());
    for (int k = 0; k < 8; ++k)
      b[k] = static_cast<std::uint8_t>(significand >> (8 * k));
    b[8] = static_cast<std::uint8_t>(signExp);
    b[9] = static_cast<std::uint8_t>(signExp >> 8);
    const int exp = signExp & 0x7FFF;
    // A pattern is canonical when exponent 0 has the explicit integer bit clear (zero or
    // denormal), or when any other exponent below all-ones has it set; infinities and NaNs are
    // skipped with the rest.
    const bool canonical = exp == 0 ? !(significand >> 63) : (significand >> 63) && exp != 0x7FFF;
    if (!canonical)
      continue;  // unnormals and NaN payloads have no form of their own to come back to
    const long double x = decodeExtended(b.data());
    long double machine = 0;
    // The bytes reinterpreted by the hardware are the reference that decodeExtended must match
    // exactly.
    std::memcpy(&machine, b.data(), 10);
    ASSERT_EQ(x, machine) << hex(b);
    ASSERT_EQ(hex(encodeExtended(x)), hex(b));
  }
}

TEST(Real6, KnownBytePatterns) {
  const struct { long double value; const char* bytes; } cases[] = {
    {1.0L, "81 00 00 00 00 00"},
    {-1.0L, "81 00 00 00 00 80"},
    {0.5L, "80 00 00 00 00 00"},
    {3.0L, "82 00 00 00 00 40"},
    {-3.0L, "82 00 00 00 00 C0"},
    {0.1L, "7D CD CC CC CC 4C"},  // 1.6 * 2^-4, fraction 0.6 * 2^39 rounded up
    {0.0L, "00 00 00 00 00 00"},
    {-0.0L, "00 00 00 00 00 00"},
    {0x1p-128L, "01 00 00 00 00 00"},
    {0x1p-128L * (1 - 0x1p-60L), "00 00 00 00 00 00"},  // below the smallest: zero
    {-0x1p-129L, "00 00 00 00 00 00"},
    {1 + 0x1p-40L, "81 00 00 00 00 00"},          // a tie goes to the even neighbour...
    {1 + 3 * 0x1p-40L, "81 02 00 00 00 00"},      // ...upwards as well
    {1 + 0x1p-40L + 0x1p-60L, "81 01 00 00 00 00"}, // just above a tie: up
    {2 - 0x1p-41L, "82 00 00 00 00 00"},          // rounding carries into the exponent
    {real6Max(), "FF FF FF FF FF 7F"},
    {-real6Max(), "FF FF FF FF FF FF"},
    {real6Max() + 0x1p85L, "FF FF FF FF FF 7F"},  // rounds down to the largest
    {real6Max() + 0x1p86L, "none"},               // the tie rounds up, out of range
    {0x1p127L, "none"},
    {HUGE_VALL, "none"},
    {-HUGE_VALL, "none"},
    {std::nanl(""), "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(real6Hex(c.value), c.bytes) << static_cast<double>(c.value);
  // The largest Real6 value has all 39 fraction bits set with the top exponent: (2 - 2^-39) *
  // 2^126.
  EXPECT_EQ(real6Max(), (2 - 0x1p-39L) * 0x1p126L);
}

TEST(Real6, EveryValueIsADoubleAndComesBackExactly) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    Real6Bytes b{};
    const std::uint64_t bits = random();
    for (int k = 0; k < 6; ++k)
      b[k] = static_cast<std::uint8_t>(bits >> (8 * k));
    // An encoded zero is all zero bytes, as the -0.0 case shows, so a pattern with a zero first
    // byte and other bits set could not come back byte for byte.
    if (b[0] == 0)
      b[0] = 1;
    const double v = decodeReal6(b.data());
    ASSERT_TRUE(std::isfinite(v));
    const auto again = Real6::from(v);
    ASSERT_TRUE(again.has_value());
    ASSERT_EQ(hex(again->bytes), hex(b));
    ASSERT_EQ(again->value(), v);
  }
}

TEST(Real6, FromADoubleByItsBitsIsTheGeneralEncoding) {
  std::mt19937_64 random(11);
  // In the halfway loop, bit 12 alone is exactly half of the last kept bit, since 52 - 39 = 13
  // bits are dropped. 0x3000 adds an odd last kept bit, 0x0FFF falls just below half, and 0x1001
  // and 0x1FFF fall just above. The hi value with all kept bits set makes rounding carry into the
  // exponent.
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 1e38, 1.7e38, 1.8e38, -1.8e38, 2.9e-39,
                                0x1p-128, 0x1p-129, 0x1.fffffffffffffp-129, 5e-324,
                                std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), 8760.1, 9999.9};
  // Halfway cases: the bit below the 39 kept ones set alone, with an odd and an even last bit.
  for (const std::uint64_t low : {0x1000ull, 0x3000ull, 0x0FFFull, 0x1001ull, 0x1FFFull})
    for (const int e : {-128, -1, 0, 1, 126, 127})
      for (const std::uint64_t hi : {0ull, 1ull << 13, (1ull << 52) - (1ull << 13)})
        values.push_back(std::ldexp(std::bit_cast<double>((1023ull << 52) | hi | low), e));
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    // Most exponents beyond the Real6 range: keep them near it.
    const std::uint64_t e = 1023 - 140 + bits % 280;
    // The mask keeps the sign and the 52 fraction bits and puts the chosen exponent in place of
    // the random one.
    values.push_back(std::bit_cast<double>((bits & 0x800FFFFFFFFFFFFFull) | e << 52));
  }
  for (const double v : values) {
    const auto fast = Real6::fromDouble(v), general = Real6::from(v);
    // Both encoders must agree on which inputs are out of range before their bytes are compared.
    ASSERT_EQ(fast.has_value(), general.has_value()) << v;
    if (!fast) continue;
    ASSERT_EQ(fast->bytes, general->bytes) << v;
    // And back: decoding by bits gives the value the encoding stands for.
    const long double back = general->value();
    // Re-encoding the decoded long double must reproduce the same bytes, so decoding is exact.
    ASSERT_EQ(Real6::from(back)->bytes, general->bytes) << v;
  }
}

TEST(Real6, EncodingRoundsToTheNearest) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  std::uniform_int_distribution<int> exponent(-120, 120);
  for (int i = 0; i < 100000; ++i) {
    const long double x = std::ldexp(static_cast<long double>(mantissa(random)), exponent(random));
    // Magnitudes below 2^-128 encode as zero, so the relative bound would not hold for them.
    if (std::fabs(x) < 0x1p-128L)
      continue;
    const auto r = Real6::from(x);
    ASSERT_TRUE(r.has_value());
    const long double error = std::fabs(r->value() - x);
    // With 39 stored fraction bits, half a unit in the last place is 2^-40 of the leading power of
    // two, which is at most |x|.
    ASSERT_LE(error, std::fabs(x) * 0x1p-40L) << static_cast<double>(x);
  }
}

TEST(Rounding, HalvesToEvenTruncTowardsZeroBothSaturate) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // Results outside int64 saturate to its limits, and NaN gives 0 in both columns.
  const struct { long double x; std::int64_t round, trunc; } cases[] = {
    {0.5L, 0, 0},     {1.5L, 2, 1},    {2.5L, 2, 2},       {3.5L, 4, 3},
    {-0.5L, 0, 0},    {-1.5L, -2, -1}, {-2.5L, -2, -2},    {0.49999999L, 0, 0},
    {1.9L, 2, 1},     {-1.9L, -2, -1}, {1e30L, max, max},  {-1e30L, min, min},
    {0x1p63L - 0.5L, max, max},        {-0x1p63L, min, min},
    {HUGE_VALL, max, max},             {-HUGE_VALL, min, min},
    {std::nanl(""), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
    EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
  }
  // 2^62 + 0.5 is exact in a 64-digit long double; the tie goes to the even neighbour, 2^62.
  EXPECT_EQ(Round(0x1p62L + 0.5L), (std::int64_t{1} << 62));  // exact halves far from zero too
}

TEST(BinaryFields, LittleEndianAndIeeeBits) {
  std::uint8_t b[8] = {};
  // The low byte is stored first.
  putLE16(b, 0x1234);
  EXPECT_EQ(hex(b, 2), "34 12");
  EXPECT_EQ(getLE16(b), 0x1234);
  putLE32(b, 0x89ABCDEFu);
  EXPECT_EQ(hex(b, 4), "EF CD AB 89");
  EXPECT_EQ(getLE32(b), 0x89ABCDEFu);
  // putDouble and putSingle store the IEEE bit patterns little-endian, so the sign and exponent
  // land in the last byte.
  putDouble(b, 1.0);
  EXPECT_EQ(hex(b, 8), "00 00 00 00 00 00 F0 3F");
  putDouble(b, -2.5);
  EXPECT_EQ(hex(b, 8), "00 00 00 00 00 00 04 C0");
  EXPECT_EQ(getDouble(b), -2.5);
  putSingle(b, 1.0f);
  EXPECT_EQ(hex(b, 4), "00 00 80 3F");
  putSingle(b, -0.15625f);
  EXPECT_EQ(hex(b, 4), "00 00 20 BE");
  EXPECT_EQ(getSingle(b), -0.15625f);
}
