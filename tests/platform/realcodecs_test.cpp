/*
 * Checks the binary number codecs: the 10-byte extended and the 6-byte Real6 encodings against
 * known byte patterns and by round trips, Real6 rounding and range limits, Round and Trunc to
 * 64-bit integers, and the little-endian field readers and writers.
 */
#include "platform/RealCodecs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using namespace qor;

namespace {
std::vector<int> bytesOf(const std::uint8_t* p, int n) { return std::vector<int>(p, p + n); }
} // namespace

TEST(Extended, KnownBytePatterns) {
  struct Case { long double x; std::vector<int> bytes; };
  const Case cases[] = {
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {3.0L, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
      {std::numeric_limits<long double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    const ExtendedBytes b = encodeExtended(c.x);
    // Little-endian: eight significand bytes with an explicit integer bit, so 1.0 ends its
    // significand in 0x80, then sign and exponent, 0x3FFF for 1.0 and 0xC000 for -2.0.
    EXPECT_EQ(bytesOf(b.data(), 10), c.bytes) << static_cast<double>(c.x);
    const long double back = decodeExtended(b.data());
    EXPECT_EQ(back, c.x);
    EXPECT_EQ(std::signbit(back), std::signbit(c.x));
  }
  // NaN equals nothing, so only its kind is checked.
  EXPECT_TRUE(std::isnan(decodeExtended(encodeExtended(std::nanl("")).data())));
}

TEST(Extended, RoundTripIsExactOverTheWholeRange) {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> exponent(-16440, 16380);
  for (int i = 0; i < 20000; ++i) {
    // A 64-bit integer fits the extended significand exactly, so every significand bit is random;
    // small exponents reach the denormals, and odd passes are negative.
    const long double x = std::ldexp(static_cast<long double>(random()), exponent(random)) *
                          (i % 2 ? -1 : 1);
    ASSERT_EQ(decodeExtended(encodeExtended(x).data()), x) << i;
  }
  const long double denormal = std::numeric_limits<long double>::denorm_min() * 12345;
  EXPECT_EQ(decodeExtended(encodeExtended(denormal).data()), denormal);
  EXPECT_EQ(decodeExtended(encodeExtended(1E99L).data()), 1E99L);
}

TEST(Real6, KnownBytePatterns) {
  struct Case { double x; std::vector<int> bytes; };
  const Case cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},
      {10.0, {0x84, 0, 0, 0, 0, 0x20}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto b = encodeReal6(c.x);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(bytesOf(b->data(), 6), c.bytes) << c.x;
    EXPECT_EQ(decodeReal6(b->data()), c.x);
  }
}

TEST(Real6, RoundsToNearestUnderflowsAndOverflows) {
  // 1/3 keeps 40 significant bits, rounded to nearest.
  const double third = decodeReal6(encodeReal6(1.0L / 3).value().data());
  EXPECT_NEAR(third, 1.0 / 3, std::ldexp(1.0, -41));
  // A tie between two Real6 values goes to the even one.
  const long double one = 1.0L;
  // Real6 keeps 39 fraction bits, so its step at 1 is 2^-39. 1 + 2^-40 lies halfway between 1 and
  // 1 + 2^-39 and goes to 1; 1 + 3 x 2^-40 lies halfway between 1 + 2^-39 and 1 + 2^-38 and goes
  // to the even 1 + 2^-38.
  EXPECT_EQ(decodeReal6(encodeReal6(one + std::ldexp(1.0L, -40)).value().data()), 1.0);
  EXPECT_EQ(decodeReal6(encodeReal6(one + 3 * std::ldexp(1.0L, -40)).value().data()),
            1.0 + std::ldexp(1.0, -38));
  // 2^-129 lies below the smallest Real6 value and becomes 0, while doubling real6Max, infinity
  // and NaN give no value at all.
  EXPECT_EQ(decodeReal6(encodeReal6(std::ldexp(1.0L, -129)).value().data()), 0.0);
  EXPECT_EQ(decodeReal6(encodeReal6(real6Max()).value().data()), static_cast<double>(real6Max()));
  EXPECT_FALSE(encodeReal6(real6Max() * 2).has_value());
  EXPECT_FALSE(encodeReal6(std::numeric_limits<long double>::infinity()).has_value());
  EXPECT_FALSE(encodeReal6(std::nanl("")).has_value());
  EXPECT_FALSE(Real6::from(1E40L).has_value());
  EXPECT_EQ(Real6::from(-2.5L)->value(), -2.5);
}

TEST(Rounding, HalvesGoToEvenTruncDropsTheFraction) {
  struct Case { long double x; std::int64_t round, trunc; };
  // Round sends halves to the even integer, Trunc cuts toward zero, and both saturate at the int64
  // limits.
  const Case cases[] = {{1.5L, 2, 1},   {2.5L, 2, 2},   {-1.5L, -2, -1}, {-2.5L, -2, -2},
                        {0.49L, 0, 0},  {2.51L, 3, 2},  {-0.7L, -1, 0},  {1e30L, INT64_MAX, INT64_MAX},
                        {-1e30L, INT64_MIN, INT64_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(Round(c.x), c.round) << static_cast<double>(c.x);
    EXPECT_EQ(Trunc(c.x), c.trunc) << static_cast<double>(c.x);
  }
  EXPECT_EQ(Round(std::nanl("")), 0);
  EXPECT_EQ(Trunc(std::nanl("")), 0);
}

TEST(LittleEndian, FieldsRoundTrip) {
  std::uint8_t buf[8] = {};
  putLE16(buf, 0x1234);
  EXPECT_EQ(buf[0], 0x34);
  EXPECT_EQ(getLE16(buf), 0x1234);
  putLE32(buf, 0xDEADBEEF);
  EXPECT_EQ(buf[0], 0xEF);
  EXPECT_EQ(getLE32(buf), 0xDEADBEEFu);
  putDouble(buf, 1.0);
  // 1.0 as an IEEE double is 0x3FF0000000000000, so its top bytes land last.
  EXPECT_EQ(buf[7], 0x3F);
  EXPECT_EQ(buf[6], 0xF0);
  EXPECT_EQ(getDouble(buf), 1.0);
  putSingle(buf, -2.0f);
  EXPECT_EQ(getSingle(buf), -2.0f);
  EXPECT_EQ(buf[3], 0xC0);
}
