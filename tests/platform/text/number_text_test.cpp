/*
 * Checks the number text both ways: ChooseFormat and RealToText write a long double in fixed or
 * exponent form, and StandardConversion, TextToReal, TextToRealDot, TextToRealInf and TextToInt
 * read text back. Hand-made tables fix the expected texts, error codes and edge values. Random
 * tests compare digits and rounding with the C library's printf and strtold, pinned to the C
 * locale. Further tests check that a German locale changes neither direction, and cover RaiseToInt
 * and DecLog.
 */
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>

using namespace qor;

namespace {

// Builds a format from its two fields; the tables use Fixed 1 for the fixed-point form and Fixed 0
// for the exponent form.
TNumberFormat fmt(int fixed, int digits) {
  TNumberFormat f;
  f.Fixed = static_cast<std::uint8_t>(fixed);
  f.Digits = static_cast<std::int16_t>(digits);
  return f;
}

long double convert(const std::string& s, int expectedCode = 0) {
  // The start value comes back whenever the conversion leaves x alone, and the expected code is
  // checked for each text.
  long double x = -12345;
  EXPECT_EQ(StandardConversion(s, x), expectedCode) << '"' << s << '"';
  return x;
}

// Reference conversions of the C library, pinned to the C locale; the module itself must not
// use them, but they are exact and serve as an independent check.
struct CLocale {
  // uselocale switches only the calling thread to this C locale and switches it back after
  // printing, so the reference never depends on the process locale.
  locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  ~CLocale() { freelocale(loc); }
  std::string print(const char* format, int precision, long double x) const {
    const locale_t old = uselocale(loc);
    char buf[128];
    std::snprintf(buf, sizeof buf, format, precision, x);
    uselocale(old);
    return buf;
  }
  long double read(const std::string& s) const { return strtold_l(s.c_str(), nullptr, loc); }
};

long double randomFinite(std::mt19937_64& rng, int minExp2, int maxExp2) {
  std::uniform_int_distribution<int> exps(minExp2, maxExp2);
  // Setting the top bit makes a full 64-bit significand that converts exactly, and the shift by 64
  // gives a magnitude in [2^(e-1), 2^e) for the drawn e.
  const std::uint64_t mantissa = rng() | (std::uint64_t(1) << 63);
  const long double x = std::ldexp(static_cast<long double>(mantissa), exps(rng) - 64);
  return (rng() & 1) ? -x : x;
}

} // namespace

TEST(NumberText, ChooseFormatThenRealToTextWithFourDigits) {
  struct Case { long double x; int fixed; int digits; const char* text; };
  const Case cases[] = {
      {0.0L, 1, 1, "0.0"},          {0.000005L, 0, 3, "5.000E-06"}, {0.0123L, 0, 3, "1.230E-02"},
      {0.1L, 0, 3, "1.000E-01"},    {0.11L, 1, 4, "0.1100"},        {0.5L, 1, 4, "0.5000"},
      {1.0L, 1, 4, "1.0000"},       {10.0L, 1, 2, "10.00"},         {999.0L, 1, 1, "999.0"},
      {99.99L, 1, 1, "100.0"},      {1000.0L, 1, 0, "1000"},        {9999.0L, 1, 0, "9999"},
      {123456.0L, 1, 0, "123456"},  {-2.5L, 1, 3, "-2.500"},        {1E-5L, 0, 3, "1.000E-05"},
      {-0.000005L, 0, 3, "-5.000E-06"},
  };
  for (const Case& c : cases) {
    TNumberFormat f;
    // An odd pattern in Spare shows that ChooseFormat changes only Fixed and Digits.
    f.Spare = 0xA5;
    // With 4 significant digits, 99.99 gets one decimal, so its text rounds up to 100.0; in the
    // table 0.1 and the smaller nonzero values take the exponent form while 0.11 stays fixed.
    ChooseFormat(f, 4, c.x);
    EXPECT_EQ(f.Fixed, c.fixed) << static_cast<double>(c.x);
    EXPECT_EQ(f.Digits, c.digits) << static_cast<double>(c.x);
    EXPECT_EQ(f.Spare, 0xA5);
    EXPECT_EQ(RealToText(f, c.x), c.text) << static_cast<double>(c.x);
  }
}

TEST(NumberText, ChooseFormatOfNonFiniteValues) {
  TNumberFormat f = fmt(0, 7);
  // Infinity gets the fixed form with no decimals, and NaN the fixed form with the 4 passed in.
  ChooseFormat(f, 4, HUGE_VALL);
  EXPECT_EQ(f.Fixed, 1);
  EXPECT_EQ(f.Digits, 0);
  ChooseFormat(f, 4, std::nanl(""));
  EXPECT_EQ(f.Fixed, 1);
  EXPECT_EQ(f.Digits, 4);
}

TEST(NumberText, RealToTextTable) {
  struct Case { int fixed; int digits; long double x; const char* text; };
  // In exponent form Digits counts the decimals after the first digit: 0 gives one significant
  // digit, negative values give two, and 25 is cut to 18. A value too large for the fixed form,
  // 1E36 here, falls back to 12 decimals and a four-digit exponent.
  const Case cases[] = {
      // exponent form and its trimming
      {0, 3, 12345.678L, "1.235E+04"},
      {0, 0, -0.00042L, "-4E-04"},
      {0, 1, 1.5E-123L, "1.5E-123"},
      {0, 2, 1.23E1234L, "1.23E+1234"},
      {2, 3, 12345.678L, "1.235E+04"},          // automatic handed over directly: exponent form
      {0, -3, 12345.678L, "1.2E+04"},           // at least two significant digits
      {0, 17, 0.1L, "1.00000000000000000E-01"},
      {0, 25, 1.0L / 3, "3.33333333333333333E-01"},  // at most 18
      {0, 3, 9.9999L, "1.000E+01"},             // rounding carries into the exponent
      {0, 0, 9.96L, "1E+01"},
      {0, 2, 0.0L, "0.00E+00"},
      {0, 2, -0.0L, "0.00E+00"},
      {0, 3, 9.99E99L, "9.990E+99"},
      {0, 3, LDBL_TRUE_MIN, "3.645E-4951"},
      {0, 4, LDBL_MAX, "1.1897E+4932"},
      // fixed-point form
      {1, 2, -3.14159L, "-3.14"},
      {1, 0, 2.6L, "3"},
      {1, 0, 2.5L, "2"},                        // halves to even on the exact value
      {1, 0, 3.5L, "4"},
      {1, 2, 0.125L, "0.12"},
      {1, 2, 0.375L, "0.38"},
      {1, 3, 9.9999L, "10.000"},
      {1, 1, -0.0L, "0.0"},
      {1, 1, -0.001L, "-0.0"},                  // the sign of a value that rounds to zero
      {1, 2, -0.004L, "-0.00"},
      {1, 0, -0.4L, "-0"},
      {1, 1, -0.06L, "-0.1"},
      {1, -2, 2.6L, "3"},
      {1, 25, 0.1L, "0.1000000000000000000000000"},         // 18 digits, then zeros
      {1, 20, static_cast<long double>(0.1), "0.10000000000000000600"},
      {1, 2, 1e35L, "100000000000000000000000000000000000.00"},
      {1, 0, 123456789012345678901234.0L, "123456789012345679000000"},
      {1, 0, 18446744073709551616.0L, "18446744073709551600"},
      {1, 0, 1e18L, "1000000000000000000"},
      {1, 3, 1e-20L, "0.000"},
      {1, 2, 1E36L, "1.000000000000E+0036"},    // too large for the fixed form
      {1, 2, 9.99E99L, "9.990000000000E+0099"},
      {1, 2, -5E40L, "-5.000000000000E+0040"},
  };
  // Ties go to the even digit on the exact binary value: with no decimals 2.5 gives 2 and 3.5
  // gives 4, and with two decimals 0.125 gives 0.12 and 0.375 gives 0.38.
  for (const Case& c : cases)
    EXPECT_EQ(RealToText(fmt(c.fixed, c.digits), c.x), c.text)
        << "Fixed " << c.fixed << " Digits " << c.digits << " x " << static_cast<double>(c.x);
}

TEST(NumberText, InfValueIsWrittenAsInfInEveryFormat) {
  for (const TNumberFormat f : {fmt(1, 2), fmt(1, 0), fmt(0, 3), fmt(0, 0), fmt(2, 5)}) {
    // InfValue, the value that 1E99 reads as, is written as inf in every format, as is HUGE_VALL;
    // the next value below it and NotEnteredValue stay numbers.
    EXPECT_EQ(RealToText(f, InfValue), "inf");
    EXPECT_EQ(RealToText(f, -InfValue), "-inf");
    EXPECT_NE(RealToText(f, NotEnteredValue), "inf");
    EXPECT_EQ(RealToText(f, std::nextafter(InfValue, 0.0L)).find("inf"), std::string::npos);
  }
  EXPECT_EQ(RealToText(fmt(1, 2), HUGE_VALL), "inf");
  EXPECT_EQ(RealToText(fmt(0, 2), -HUGE_VALL), "-inf");
  EXPECT_EQ(RealToText(fmt(1, 2), std::nanl("")), "nan");
}

TEST(NumberText, ExponentDigitsMatchTheExactExpansion) {
  const CLocale c;
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 4000; ++i) {
    // mostly everyday magnitudes, a quarter over the whole range of the extended
    const long double x = i % 4 == 0 ? randomFinite(rng, -16440, 16380) : randomFinite(rng, -400, 400);
    const int digits = 1 + i % 17;  // 2 to 18 significant digits
    const std::string ours = RealToText(fmt(0, digits), x);
    // The exponent letters differ, so the significand text is compared as text and the exponent by
    // its number.
    const std::string ref = c.print("%.*Le", digits, x);
    const auto ourE = ours.find('E'), refE = ref.find('e');
    ASSERT_NE(ourE, std::string::npos) << ours;
    EXPECT_EQ(ours.substr(0, ourE), ref.substr(0, refE)) << ref;
    EXPECT_EQ(std::atoi(ours.c_str() + ourE + 1), std::atoi(ref.c_str() + refE + 1)) << ref;
  }
}

TEST(NumberText, FixedDigitsMatchTheExactExpansionUpTo18Digits) {
  const CLocale c;
  std::mt19937_64 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const long double x = randomFinite(rng, -30, 56);
    const int digits = i % 12;
    const std::string ref = c.print("%.*Lf", digits, x);
    std::size_t significant = 0, first = ref.find_first_of("123456789");
    // Values whose text shows only zeros are skipped, and the count of significant digits passes
    // over the point.
    if (first == std::string::npos) continue;
    for (std::size_t j = first; j < ref.size(); ++j) significant += ref[j] != '.';
    if (significant > 17) continue;  // where the 18-digit rule could differ
    EXPECT_EQ(RealToText(fmt(1, digits), x), ref);
  }
}

// Accepted are leading blanks, a sign, a missing integer part or fraction, and an exponent with no
// digits before it, which reads as 0 and keeps the sign. Digits beyond the precision round to
// nearest, with ties to even.
TEST(NumberReading, StandardConversionAcceptsTheRunTimeForm) {
  struct Case { const char* text; long double value; };
  const Case cases[] = {
      {".5", 0.5L},          {"-.5", -0.5L},        {"1e5", 100000.0L},  {"   7", 7.0L},
      {"5.E3", 5000.0L},     {"E5", 0.0L},          {"+3", 3.0L},        {"1.0000E+0000", 1.0L},
      {"2.5000E+01", 25.0L}, {"0.1", 0.1L},         {"1e-5", 1E-5L},     {"-12.75e-2", -0.1275L},
      {"0000.000120", 0.00012L},
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
      {"18446744073709551617", 18446744073709551616.0L},  // a tie: halves to even
      {"18446744073709551619", 18446744073709551620.0L},
      {"1.18973149535723176502e4932", LDBL_MAX},
      {"3.6451995318824746025e-4951", LDBL_TRUE_MIN},
      {"1e-5000", 0.0L},
      {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.text), c.value) << c.text;
  EXPECT_EQ(convert("1E99"), InfValue);
  EXPECT_EQ(convert("9.99E99"), NotEnteredValue);
  EXPECT_TRUE(std::signbit(convert("-0")));
  EXPECT_TRUE(std::signbit(convert("-E5")));
}

TEST(NumberReading, StandardConversionRejectsWithThePositionOfTheFault) {
  struct Case { const char* text; int code; };
  // The code is the 1-based position of the first character that cannot be taken, or the length
  // plus one when the text ends too early: "1x" gives 2 at the x, "5." gives 3 past its end,
  // "1.2.3" gives 4 at the second point. A tab is no leading blank, so "\t5" fails at 1.
  const Case cases[] = {
      {"", 1},       {"-", 2},      {"5.", 3},     {"1E", 3},     {"7 ", 2},     {"+", 2},
      {"   ", 4},    {".", 2},      {"-.", 3},     {"1x", 2},     {"1.2.3", 4},  {"1e+", 4},
      {"1e+x", 4},   {"--5", 2},    {"0x1A", 2},   {"inf", 1},    {"nan", 1},    {"\t5", 1},
      {"5,5", 2},    {"1E5.0", 4},  {" + 5", 3},   {"e-", 3},     {"1 000", 2},
      {"1.2e4932", 4},    // beyond the extended: the exponent letter
      {"-1e99999", 3},
  };
  for (const Case& c : cases) {
    long double x = 42;
    bool beyondExtended = false;
    EXPECT_EQ(StandardConversion(c.text, x, &beyondExtended), c.code) << '"' << c.text << '"';
    // A rejected text leaves x at its old value.
    EXPECT_EQ(x, 42) << c.text;
    // Only the numbers too large are told from the texts that are no number.
    const std::string text = c.text;
    EXPECT_EQ(beyondExtended, text == "1.2e4932" || text == "-1e99999") << c.text;
  }
  // Too many digits for the extended: at the first character, and too large too.
  long double x = 42;
  bool beyondExtended = false;
  EXPECT_EQ(StandardConversion(std::string(20000, '1'), x, &beyondExtended), 1);
  EXPECT_TRUE(beyondExtended);
}

TEST(NumberReading, StandardConversionRoundsToNearest) {
  const CLocale c;
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int> length(1, 40), exponent(-4960, 4940), digit(0, 9);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    if (i % 2 == 0) {
      // the digits of an extended, cut or rounded near a tie
      text = c.print("%.*Le", 15 + i % 10, randomFinite(rng, -16440, 16380));
    } else {
      // Odd passes: up to 40 random digits with the point inserted after n / 2 of them, so five
      // digits read as 12.345 and one as .7, then an exponent from -4960 to 4940 that reaches
      // below the denormals and above the largest value.
      const int n = length(rng);
      for (int j = 0; j < n; ++j) text += static_cast<char>('0' + digit(rng));
      text.insert(static_cast<std::size_t>(n / 2), ".");
      text += "e" + std::to_string(exponent(rng));
    }
    const long double ref = c.read(text);
    // Texts that overflow are rejected by StandardConversion, so only finite references are
    // compared.
    if (std::isinf(ref)) continue;
    EXPECT_EQ(convert(text), ref) << text;
  }
}

TEST(NumberReading, TextToRealVariants) {
  long double x = 42;
  // TextToReal reports failure as false and leaves x as it was; leading blanks and an exponent are
  // accepted.
  EXPECT_FALSE(TextToReal("x", x));
  EXPECT_EQ(x, 42);
  EXPECT_TRUE(TextToReal("  -1.5e1", x));
  EXPECT_EQ(x, -15);

  int code = -1;
  // TextToRealDot also takes a text ending in a point, and a lone point as 0, but a trailing blank
  // still gives code 3, its position.
  TextToRealDot("5.", x, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x, 5);
  TextToRealDot(".", x, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(x, 0);
  TextToRealDot("5. ", x, code);
  EXPECT_EQ(code, 3);

  bool ok = false;
  // TextToRealInf takes inf in any letter case, and -inf, as the infinity value; a leading blank,
  // a plus, a trailing blank or a longer word fail, and other text is read as a number.
  for (const char* s : {"inf", "Inf", "INF"}) {
    EXPECT_EQ(TextToRealInf(s, ok), InfValue) << s;
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(TextToRealInf("-inf", ok), -InfValue);
  EXPECT_TRUE(ok);
  for (const char* s : {" inf", "+INF", "infinity", "inf ", ""}) {
    TextToRealInf(s, ok);
    EXPECT_FALSE(ok) << s;
  }
  EXPECT_EQ(TextToRealInf("2.5e-1", ok), 0.25L);
  EXPECT_TRUE(ok);
}

TEST(NumberReading, TextToIntReadsWholeNumbersOnly) {
  const std::pair<const char*, std::int32_t> good[] = {
      {"10", 10}, {"  7", 7}, {"+3", 3}, {"-12", -12}, {"0", 0}, {"2147483647", 2147483647}};
  // Only leading blanks, an optional sign and digits within the int32 range are taken; 2147483648
  // is one past the largest and fails, and n is left untouched on failure.
  for (const auto& [text, value] : good) {
    std::int32_t n = 99;
    EXPECT_TRUE(TextToInt(text, n)) << text;
    EXPECT_EQ(n, value) << text;
  }
  for (const char* text : {"", " ", "7 ", "1.0", "1e2", "+-1", "- 1", "0x10", "2147483648",
                           "abc", "+"}) {
    std::int32_t n = 99;
    EXPECT_FALSE(TextToInt(text, n)) << text;
    EXPECT_EQ(n, 99) << text;
  }
}

TEST(NumberText, GermanLocaleChangesNothing) {
  const std::string before = RealToText(fmt(1, 3), -1234.5678L) + RealToText(fmt(0, 4), 0.000125L);
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  QTemporaryDir dir;
  // A negative result from QProcess::execute or a code of 0 or 1 leads to a second try, and the
  // setlocale after it decides whether a locale was built.
  if (german == nullptr && QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8",
                                                            dir.filePath("de_DE.UTF-8")}) <= 1) {
    // The machine has the German sources but not the compiled locale: build it for this test.
    setenv("LOCPATH", QFile::encodeName(dir.path()).constData(), 1);
    // LOCPATH points setlocale at the locale built in the temporary directory, and is cleared once
    // the locale has been loaded.
    german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    unsetenv("LOCPATH");
  }
  if (german == nullptr) GTEST_SKIP() << "no German locale on this machine";
  // Confirms the locale really uses a decimal comma before checking that output and input ignore
  // it.
  EXPECT_EQ(*localeconv()->decimal_point, ',');
  EXPECT_EQ(RealToText(fmt(1, 3), -1234.5678L) + RealToText(fmt(0, 4), 0.000125L), before);
  // -1234.5678 with 3 decimals gives -1234.568, and 0.000125 with 4 gives 1.2500E-04, joined here.
  EXPECT_EQ(before, "-1234.5681.2500E-04");
  EXPECT_EQ(convert("2.5000E+01"), 25.0L);
  long double x = 0;
  // The comma is no decimal mark to StandardConversion even under this locale: it fails at
  // position 2.
  EXPECT_EQ(StandardConversion("2,5", x), 2);
  // Restores the locale the test found, since the setting is process-wide.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, RaiseToIntAndDecLog) {
  // RaiseToInt takes the integer power first and the base second; 0 to the power 0 gives 1, and
  // negative powers give reciprocals.
  EXPECT_EQ(RaiseToInt(3, 2.0L), 8.0L);
  EXPECT_EQ(RaiseToInt(-2, 2.0L), 0.25L);
  EXPECT_EQ(RaiseToInt(0, 0.0L), 1.0L);
  EXPECT_EQ(RaiseToInt(-1, 10.0L), 0.1L);
  EXPECT_EQ(RaiseToInt(4, 10.0L), 10000.0L);
  // The old factor, a little below 1/ln 10: the logarithm of 10 is not exactly 1.
  EXPECT_NEAR(static_cast<double>(DecLog(10.0L)), 0.9999999969572, 1e-12);
  EXPECT_LT(DecLog(10.0L), 1.0L);
}
