// The result file reader: the header and units rules, the column limits, rows read each from its
// own line, the numbers rounded to Real6; the autoscale of the plot setup; and the plot line made
// from two columns.
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "plots_tables/logic/Plotsetu_Lines.h"
#include "plots_tables/logic/Plotsetu_Result.h"
#include "plots_tables/logic/Plotsetu_Scale.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sched.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace qor;

namespace {

TResultFile read(const std::string& text) {
  const TResult<TResultRead> r = ParsePlt(text, "/runs/R.PLT");
  EXPECT_TRUE(r) << r.Error();
  return r ? r->file : TResultFile{};
}

std::string failure(const std::string& text) {
  const TResult<TResultRead> r = ParsePlt(text, "/runs/R.PLT");
  EXPECT_FALSE(r);
  return r.Error();
}

std::vector<std::string> names(const TResultFile& f) {
  return {f.ColumnName.begin(), f.ColumnName.begin() + f.ColumnCount};
}

std::vector<std::string> units(const TResultFile& f) {
  return {f.ColumnUnit.begin(), f.ColumnUnit.begin() + f.ColumnCount};
}

double real6(long double x) { return Real6::from(x)->value(); }

} // namespace

TEST(NextToken, CutsTheFirstEntryAtABlankACommaOrATab) {
  struct Case {
    std::string line;
    std::size_t capacity;
    std::string token, rest;
  };
  const Case cases[] = {
      {"A B", 255, "A", "B"},
      {"A,B  ", 255, "A", "B"},
      {"A\tB", 255, "A", "B"},
      {",B", 255, "", "B"},      // an empty entry
      {"ABC", 255, "ABC", ""},   // no separator: all of it
      {"A  B C", 255, "A", "B C"}, // the blanks after the separator go
      {"A BCDEF", 3, "A", "BCD"},  // the rest is cut to the capacity
      {"", 255, "", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line, token = "old";
    NextToken(line, c.capacity, token);
    EXPECT_EQ(token, c.token) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(ResultFile, HeaderLinesAreFoundByTheirFirstOrSecondCharacter) {
  // Names parted by a blank and by a comma; a units line.
  TResultFile f = read("TIME A,B\r\nh m kg\r\n1 2 3\r\n4 5 6\r\n");
  EXPECT_TRUE(f.HasHeader);
  EXPECT_TRUE(f.HasUnits);
  EXPECT_EQ(names(f), (std::vector<std::string>{"TIME", "A", "B"}));
  EXPECT_EQ(units(f), (std::vector<std::string>{"h", "m", "kg"}));
  EXPECT_EQ(f.DataRows, 2);
  EXPECT_EQ(f.ColumnValues[2], (std::vector<double>{3, 6}));

  // Blanks before a lower-case name: still a header line; a doubled separator is no name.
  f = read("   time,,a\r\n1 2\r\n");
  EXPECT_TRUE(f.HasHeader);
  EXPECT_EQ(names(f), (std::vector<std::string>{"time", "a"}));

  // A number whose second character is E is taken for a name.
  f = read("1E5 2\r\n3 4\r\n");
  EXPECT_TRUE(f.HasHeader);
  EXPECT_EQ(names(f), (std::vector<std::string>{"1E5", "2"}));
  EXPECT_FALSE(f.HasUnits); // "3 4" begins with a digit: no units, but the first row
  EXPECT_EQ(f.DataRows, 1);
}

TEST(ResultFile, WithoutAHeaderLineOneIsTheFirstRow) {
  const TResultFile f = read("0.0 1.5 -2.25\r\n1.0 2.5 -3.25\r\n");
  EXPECT_FALSE(f.HasHeader);
  EXPECT_FALSE(f.HasUnits);
  EXPECT_EQ(names(f), (std::vector<std::string>{"TIME", "Col 2", "Col 3"}));
  EXPECT_EQ(units(f), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(f.DataRows, 2);
  EXPECT_EQ(f.ColumnValues[0], (std::vector<double>{0, 1}));
  EXPECT_EQ(f.ColumnMin[2], -3.25);
  EXPECT_EQ(f.ColumnMax[2], -2.25);
}

TEST(ResultFile, TheSecondLineIsUnitsUnlessItBeginsLikeANumber) {
  // Beginning with a digit, a point or a sign: the first row, no units.
  for (const char* row : {"1 2", ".5 2", "+1 2", "-1 2"}) {
    const TResultFile f = read(std::string("T X\r\n") + row + "\r\n");
    EXPECT_FALSE(f.HasUnits) << row;
    EXPECT_EQ(f.DataRows, 1) << row;
    EXPECT_EQ(units(f), (std::vector<std::string>{"", ""})) << row;
  }
  // Beginning with a blank, a line of numbers is the units line, and its numbers the units.
  const TResultFile f = read("T X\r\n 1 2\r\n3 4\r\n");
  EXPECT_TRUE(f.HasUnits);
  EXPECT_EQ(units(f), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(f.DataRows, 1);
  EXPECT_EQ(f.ColumnValues[1], (std::vector<double>{4}));
}

TEST(ResultFile, TwentyFiveColumnsOfTwentyCharacters) {
  std::string header, row;
  for (int k = 1; k <= 30; ++k) {
    header += "COLUMN_NAME_NUMBER_" + std::to_string(100 + k) + " "; // 22 characters
    row += "1.234567E+00" + std::string(k == 30 ? "" : " ");
  }
  // The header is longer than a short string: what is past 255 characters is not read.
  TResultFile f = read(header + "\r\n" + row + "\r\n");
  EXPECT_EQ(f.ColumnCount, 12); // 11 whole names of 23 characters, and "CO"
  EXPECT_EQ(f.ColumnName[0], "COLUMN_NAME_NUMBER_1");
  EXPECT_EQ(f.ColumnName[11], "CO");

  // Thirty short names: 25 columns; a row of 25 numbers is longer than 255 characters and is
  // read whole.
  header.clear();
  row.clear();
  for (int k = 1; k <= 30; ++k) header += "C" + std::to_string(k) + " ";
  for (int k = 1; k <= 25; ++k) row += std::to_string(k) + ".000000000000E+00 ";
  ASSERT_GT(row.size(), 255u);
  f = read(header + "\r\n" + row + "\r\n" + row + "\r\n");
  EXPECT_EQ(f.ColumnCount, 25);
  EXPECT_EQ(f.ColumnName[24], "C25");
  EXPECT_EQ(f.DataRows, 2);
  EXPECT_EQ(f.ColumnValues[24], (std::vector<double>{25, 25}));

  // A name of 25 characters keeps its first 20, and so does a unit.
  f = read("ABCDEFGHIJKLMNOPQRSTUVWXY B\r\nuvwxyzuvwxyzuvwxyzuvwxyz s\r\n");
  EXPECT_EQ(f.ColumnName[0], "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(f.ColumnUnit[0], "uvwxyzuvwxyzuvwxyzuv");
}

TEST(ResultFile, EmptyLinesAreNoRowsAndAHeaderAloneHasNone) {
  TResultFile f = read("T X\r\nh m\r\n1 2\r\n\r\n \t \r\n3 4\r\n\r\n");
  EXPECT_EQ(f.DataRows, 2);
  EXPECT_EQ(f.ColumnValues[1], (std::vector<double>{2, 4}));

  // Only the header (with and without units): no rows, and the limits of an empty column.
  for (const char* text : {"T X\r\n", "T X\r\nh m\r\n", "T X"}) {
    f = read(text);
    EXPECT_EQ(f.DataRows, 0) << text;
    EXPECT_EQ(f.ColumnCount, 2) << text;
    EXPECT_TRUE(f.ColumnValues[0].empty());
    EXPECT_EQ(f.ColumnMin[0], real6(9E30L));
    EXPECT_EQ(f.ColumnMax[0], -real6(9E30L));
  }
  // An empty file, or one whose first line is empty, has no columns and so no rows.
  for (const char* text : {"", "\r\n1 2\r\n3 4\r\n"}) {
    f = read(text);
    EXPECT_EQ(f.ColumnCount, 0);
    EXPECT_EQ(f.DataRows, 0);
  }
}

TEST(ResultFile, LineEndsCtrlZAndTheRestOfARow) {
  // LF alone ends a line too; a Ctrl-Z ends the file; numbers after the last column are not read.
  const TResultFile f = read("T X\nh m\n1 2 99\n3\t4\r\n\x1A" "5 6\r\n");
  EXPECT_EQ(f.DataRows, 2);
  EXPECT_EQ(f.ColumnValues[0], (std::vector<double>{1, 3}));
  EXPECT_EQ(f.ColumnValues[1], (std::vector<double>{2, 4}));
}

// A CR alone ends a line as an LF or a CR LF does, in the names, the units and the rows, and in
// the lines that a message counts; so does a CR alone at the very end of the file.
TEST(ResultFile, ACarriageReturnAloneEndsALine) {
  const struct { const char* what; std::string text; } cases[] = {
      {"CR LF", "T A B\r\nh m K\r\n1 2 3\r\n4 5 6\r\n"},
      {"CR alone", "T A B\rh m K\r1 2 3\r4 5 6\r"},
      {"CR alone, the last line without its end", "T A B\rh m K\r1 2 3\r4 5 6"},
      {"mixed", "T A B\rh m K\r\n1 2 3\n4 5 6\r"},
      {"CR alone before a CR LF: an empty line", "T A B\rh m K\r\r\n1 2 3\r\r4 5 6\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TResultFile f = read(c.text);
    EXPECT_EQ(names(f), (std::vector<std::string>{"T", "A", "B"}));
    EXPECT_EQ(units(f), (std::vector<std::string>{"h", "m", "K"}));
    EXPECT_EQ(f.DataRows, 2);
    EXPECT_EQ(f.ColumnValues[0], (std::vector<double>{1, 4}));
    EXPECT_EQ(f.ColumnValues[2], (std::vector<double>{3, 6}));
  }
  // Without a header line, and with a row that is short.
  const TResultFile f = read("0 1\r2 3\r");
  EXPECT_EQ(names(f), (std::vector<std::string>{"TIME", "Col 2"}));
  EXPECT_EQ(f.ColumnValues[1], (std::vector<double>{1, 3}));
  EXPECT_EQ(failure("T A\rh m\r1 2\r3\r4 5\r"),
            "The result file /runs/R.PLT cannot be read: line 4 holds 1 number where a row has 2.");
}

// Files of many blocks, read from memory and from the disk: a file whose lines end with CR alone
// is read in blocks of whole lines as any other, and a CR LF that the first read of the file
// parts between its CR and its LF stays one line end.
TEST(ResultFile, LineEndsAtTheEdgesOfBlocks) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/BLOCKS.PLT";
  struct Case {
    const char* what;
    std::string head, row, end;
    int rows;
  };
  // With the head of 7 bytes, the CR of row 209713 is the file's byte 2^20 - 1, its LF byte 2^20.
  const Case cases[] = {
      {"CR alone", "TTT A\r", "1 2\r", "3\r", 600000},
      {"CR LF parted", "TTT A\r\n", "1 2\r\n", "3\r\n", 300000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = c.head;
    for (int r = 0; r < c.rows; ++r) text += c.row;
    const std::string message = "The result file " + path + " cannot be read: line " +
                                IntToShortStr(c.rows + 2) + " holds 1 number where a row has 2.";
    for (const bool whole : {true, false}) {
      replaceFileAtomically(path, whole ? text : text + c.end);
      for (const bool fromDisk : {true, false}) {
        SCOPED_TRACE(fromDisk ? "from the disk" : "from memory");
        const std::string bytes = whole ? text : text + c.end;
        const TResult<TResultRead> r = fromDisk ? ReadPlt(path) : ParsePlt(bytes, path);
        if (!whole) {
          ASSERT_FALSE(r);
          EXPECT_EQ(r.Error(), message);
          continue;
        }
        ASSERT_TRUE(r) << r.Error();
        EXPECT_EQ(r->file.ColumnCount, 2);
        EXPECT_EQ(r->file.DataRows, c.rows);
        EXPECT_EQ(r->file.ColumnMax[1], 2);
      }
    }
  }
}

TEST(ResultFile, ARowWithTooFewNumbersIsReportedWithItsLine) {
  // The numbers of the next line are not taken to fill it, which would shift every later row.
  EXPECT_EQ(failure("T A B\r\nh m m\r\n1 2 3\r\n4 5\r\n6 7 8\r\n"),
            "The result file /runs/R.PLT cannot be read: line 4 holds 2 numbers where a row has "
            "3.");
  EXPECT_EQ(failure("1 2\r\n3\r\n"),
            "The result file /runs/R.PLT cannot be read: line 2 holds 1 number where a row has 2.");
}

TEST(ResultFile, BadNumbersAreReportedWithTheirLine) {
  EXPECT_EQ(failure("T A\r\nh m\r\n1 2\r\n3 4,5\r\n"),
            "The result file /runs/R.PLT cannot be read: 4,5 in line 4 is not a number.");
  // Too large for a Real6, and too large for the extended that the run time reads a number into:
  // the same words.
  EXPECT_EQ(failure("T A\r\n1 1E39\r\n"),
            "The result file /runs/R.PLT cannot be read: 1E39 in line 2 is too large.");
  EXPECT_EQ(failure("T A\r\n1 -2.5E5000\r\n"),
            "The result file /runs/R.PLT cannot be read: -2.5E5000 in line 2 is too large.");
  EXPECT_EQ(failure("T A\r\n1 " + std::string(20000, '1') + "\r\n"),
            "The result file /runs/R.PLT cannot be read: " + std::string(32, '1') +
                "... in line 2 is too large.");
  EXPECT_NE(failure("T A\r\n1 0x10\r\n").find("0x10 in line 2 is not a number"), std::string::npos);
  // A magnitude below the smallest Real6 is 0.
  const TResultFile f = read("T A\r\n1 1E-40\r\n");
  EXPECT_EQ(f.ColumnValues[1], (std::vector<double>{0}));
}

// A run stopped while it wrote a row leaves the last line of its file cut short, without its
// end: the rows before it are read, the cut row is left out (its missing numbers are not taken
// as zeros, nor its numbers into the limits), and the note says which line that was.
TEST(ResultFile, ALastLineCutShortIsLeftOutWithANote) {
  const std::string rows = "0 1 5\r\n1 2 -7\r\n";
  struct Case {
    std::string text;
    int line; // the line left out
  };
  const Case cases[] = {
      {"T A B\r\nh m K\r\n" + rows + "38 10.0", 5},    // its numbers stop early
      {"T A B\r\nh m K\r\n" + rows + "38 10.0 -2.5E", 5}, // its last number is cut off
      {"T A B\r\nh m K\r\n" + rows + "38 \t", 5},
      {"T A B\r\n" + rows + "38", 4},                   // without a units line
      {rows + "38 10.0", 3},                             // without a header line
      {"T A B\r\nh m K\r\n" + rows + "38 10\x1A" "0 0\r\n", 5}, // a Ctrl-Z ends the file
  };
  for (const Case& c : cases) {
    const TResult<TResultRead> r = ParsePlt(c.text, "/runs/R.PLT");
    ASSERT_TRUE(r) << c.text << ": " << r.Error();
    EXPECT_EQ(r->note, "The result file /runs/R.PLT ends inside line " + std::to_string(c.line) +
                          ", which is left out.");
    const TResultFile& f = r->file;
    EXPECT_EQ(f.DataRows, 2) << c.text;
    EXPECT_EQ(f.ColumnValues[0], (std::vector<double>{0, 1})) << c.text;
    EXPECT_EQ(f.ColumnValues[2], (std::vector<double>{5, -7})) << c.text;
    EXPECT_EQ(f.ColumnMax[0], 1) << c.text;
    EXPECT_EQ(f.ColumnMax[1], 2) << c.text;
  }
  // From a file the same.
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/CUT.PLT";
  replaceFileAtomically(path, cases[0].text);
  const TResult<TResultRead> r = ReadPlt(path);
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->note, "The result file " + path + " ends inside line 5, which is left out.");
  EXPECT_EQ(r->file.DataRows, 2);
  // A whole last line, with or without its end, leaves nothing out.
  EXPECT_EQ(ParsePlt(rows + "2 3 4", "/runs/R.PLT")->note, "");
  EXPECT_EQ(ParsePlt(rows + "2 3 4\r\n", "/runs/R.PLT")->note, "");
}

// A short row that has its line end was written so: it is refused, in the middle of a file or
// at its end, and so is a last line whose entry no number cut short could leave.
TEST(ResultFile, AShortRowWithItsEndIsRefused) {
  const std::string head = "T A B\r\nh m K\r\n0 1 5\r\n";
  EXPECT_EQ(failure(head + "38 10.0\r\n"),
            "The result file /runs/R.PLT cannot be read: line 4 holds 2 numbers where a row has 3.");
  EXPECT_EQ(failure(head + "38 10.0\r\n39 11 12"),
            "The result file /runs/R.PLT cannot be read: line 4 holds 2 numbers where a row has 3.");
  EXPECT_EQ(failure(head + "38 10.0 x7"),
            "The result file /runs/R.PLT cannot be read: x7 in line 4 is not a number.");
  EXPECT_EQ(failure(head + "38 1,5 7"),
            "The result file /runs/R.PLT cannot be read: 1,5 in line 4 is not a number.");
}

// An entry of any length is quoted by its first 32 characters, so that the message stays short.
TEST(ResultFile, ABadNumberIsQuotedByItsBeginning) {
  const std::string entry = std::string(20000, '7') + "x";
  EXPECT_EQ(failure("T A\r\n1 " + entry + "\r\n"),
            "The result file /runs/R.PLT cannot be read: " + std::string(32, '7') +
                "... in line 2 is not a number.");
  const std::string fits(32, '8');
  EXPECT_EQ(failure("T A\r\n1 " + fits + "E100\r\n"),
            "The result file /runs/R.PLT cannot be read: " + fits + "... in line 2 is too large.");
  EXPECT_EQ(failure("T A\r\n1 " + std::string(31, '1') + "Q\r\n"),
            "The result file /runs/R.PLT cannot be read: " + std::string(31, '1') +
                "Q in line 2 is not a number.");
}

TEST(ResultFile, ValuesAreRoundedToReal6AndTheLimitsAreThoseOfTheValues) {
  const TResultFile f = read("T A\r\n0.1 1E35\r\n0.2 2E35\r\n0.3 3E35\r\n");
  EXPECT_EQ(f.ColumnValues[0], (std::vector<double>{real6(0.1L), real6(0.2L), real6(0.3L)}));
  EXPECT_EQ(f.ColumnMin[0], real6(0.1L));
  EXPECT_EQ(f.ColumnMax[0], real6(0.3L));
  // Values beyond the initial limits of 9E30 are limits themselves: a column of large values
  // has its own smallest value, not 9E30.
  EXPECT_EQ(f.ColumnMin[1], real6(1E35L));
  EXPECT_EQ(f.ColumnMax[1], real6(3E35L));
}

namespace {

// The quick reading of each text gives what the exact conversion gives.
void expectExactConversion(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    double quick = 0;
    bool quickLarge = false;
    const bool quickOk = ResultNumber(t, quick, quickLarge);
    long double x = 0;
    bool beyondExtended = false;
    const bool exactOk = StandardConversion(t, x, &beyondExtended) == 0;
    const std::optional<Real6> r = exactOk ? Real6::from(x) : std::nullopt;
    ASSERT_EQ(quickOk, exactOk && r.has_value()) << t;
    // Beyond the Real6 range, or beyond the extended's.
    ASSERT_EQ(quickLarge, beyondExtended || (exactOk && !r.has_value())) << t;
    if (quickOk) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(quick), std::bit_cast<std::uint64_t>(r->value())) << t;
    }
  }
}

} // namespace

// The quick reading of a number gives what the exact conversion gives, for the texts that a
// kernel writes and for the edges of the quick path.
TEST(ResultNumber, AgreesWithTheExactConversion) {
  std::vector<std::string> texts = {
      "0",        "-0",        "+3",         ".5",         "5.",          "1E5",
      "1e5",      "1E+05",     "1E-05",      "-2.5E-3",    "1.7E38",      "1.8E38",
      "3E-39",    "2.9E-39",   "1E-40",      "123456789012345678901234", "0.000000000000000000001",
      "1.2345678901234567890",   "9007199254740993", "1E22",  "1E23",       "1E-22",
      "1E-23",    "1E",        "E5",         "1.2.3",      "--1",         "1E5.0",
      "1E12345",  "1E-12345",  "12a",        "",           "-",           ".",
      "1.000000000000E+00",     "4.2949672960000E+09",      "0.30000000000000004"};
  // Numbers as a kernel writes them, and numbers next to the midpoints between two Real6 values,
  // where reading through a double could round to the other neighbour.
  std::mt19937_64 random(17);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::ldexp(double(random() >> 11) / double(1ull << 53), int(random() % 240) - 120);
    char buffer[64];
    const int precision = int(random() % 20) + 1;
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d,
                                          i % 2 ? std::chars_format::scientific
                                                : std::chars_format::general,
                                          precision);
    ASSERT_EQ(ec, std::errc());
    texts.emplace_back(buffer, end);
    // A Real6 value plus half its last place, written exactly enough to sit on the midpoint.
    const double r = real6(d);
    if (r == 0) continue;
    const double half = std::ldexp(1.0, std::ilogb(r) - 40);
    const auto [end2, ec2] = std::to_chars(buffer, buffer + sizeof buffer, r + half,
                                            std::chars_format::scientific, 17);
    ASSERT_EQ(ec2, std::errc());
    texts.emplace_back(buffer, end2);
  }
  expectExactConversion(texts);
}

// The kernel's own form, "-d.ddddddE+dd", has a reading of its own: its near misses, the
// exponents beyond its powers of ten, and its numbers next to the midpoints between two Real6
// values, where its product, rounded twice, could round to the other neighbour.
TEST(ResultNumber, TheKernelsFormAgreesWithTheExactConversion) {
  std::vector<std::string> texts = {
      "1.234567E+01", "-1.234567E+01", "1.234567e-01", "+1.234567E+01", "0.000000E+00",
      "-0.000000E+00", "9.999999E+28",  "9.999999E+29", "1.000000E-16", "1.000000E-17",
      "1.701411E+38", "1.701412E+38",  "-1.701412E+38", "2.938736E-39", "2.938735E-39",
      "1.175494E-38", "1.234567E+0",   "1.234567E+012", "1,234567E+01", "1.23456xE+01",
      "1.234567E*01", "1.234567F+01",  "1.234567E+0x",  "12.34567E+01", "1.2345678E+01",
      "1.234567E+01 ", "--1.234567E+01", "1.234567E++1", "\xB1.234567E+01", "1.234567\xC5+01"};
  // Seven digits whose double lies within a few units in its last place of a midpoint between two
  // Real6 values, found among many.
  std::mt19937_64 random(29);
  char buffer[32];
  while (texts.size() < 50000) {
    const std::uint64_t m = 1000000 + random() % 9000000;
    const int exponent = int(random() % 84) - 45;
    const double d = double(m) * std::pow(10.0, exponent - 6);
    const std::uint64_t dropped = std::bit_cast<std::uint64_t>(d) & 0x1FFF;
    if (dropped < 0xFFD || dropped > 0x1003) continue;
    std::snprintf(buffer, sizeof buffer, "%s%d.%06dE%c%02d", random() % 2 ? "-" : "",
                  int(m / 1000000), int(m % 1000000), exponent < 0 ? '-' : '+', std::abs(exponent));
    texts.emplace_back(buffer);
  }
  expectExactConversion(texts);
}

// The quick readings where they end: next to the smallest Real6 value (below which the run time
// makes a value 0, without its sign) and to the largest, halfway between two Real6 values of the
// lowest and the highest powers of two, mantissas of up to 20 digits, and exponents far beyond
// the Real6 range, in the kernel's form and in others.
TEST(ResultNumber, AgreesWithTheExactConversionAtTheEdgesOfTheRealRange) {
  std::vector<std::string> texts = {
      "2.938736E-39",  "-2.938736E-39", "2.938735E-39", "-2.938735E-39", "2.9387358770557188E-39",
      "2.9387358770557187E-39", "2.938735877055718769921841343055614194546663891930218803771879E-39",
      "2.938735877055718769921841343055614194546663891930218803771878E-39",
      "1.000000E-39", "9.999999E-40",  "-9.999999E-40", "1.000000E-40", "1.234567E-45",
      "-1.234567E-50", "1.234567E-64", "1.234567E-65", "1E-64", "1E-65", "9.999999E-99",
      "1.000000E-100", "-4.940656E-324", "2.225074E-308", "1.000000E-999", "1.234567E-1234",
      "1.234567E-12345", "1.234567E+100", "-1.797693E+308", "1.000000E+38", "-1.000000E+38",
      "1.701411E+38",  "1.701412E+38", "8.507059E+37", "8.507060E+37", "1E38", "1E39",
      "1.234567E+99", "12345678901234567890E-58", "1234567890123456789E-57",
      "0.0000000000000000000000000000000000000000029387", "1.2345678901234567890E-40",
      "-1.234567E-123x", "1.234567E-12x", "-0.000000E-123", "0.000000E+123", "1E-9999", "-1E-9999"};
  char buffer[64];
  const auto add = [&](double d, int precision) {
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, precision);
    ASSERT_EQ(ec, std::errc());
    std::replace(buffer, end, 'e', 'E');
    texts.emplace_back(buffer, end);
  };
  // The doubles next to each edge, and next to the points halfway between two Real6 values of the
  // lowest and the highest powers of two, written with 7 to 20 digits.
  const double smallest = 0x1p-128, largest = double(real6Max());
  std::vector<double> edges = {smallest, largest, largest + std::ldexp(1.0, 126 - 40), 0x1p-127,
                               0x1p126};
  std::mt19937_64 random(41);
  for (int i = 0; i < 400; ++i) {
    const int exponent = i % 2 ? -128 + int(random() % 4) : 123 + int(random() % 4);
    const double r = real6(std::ldexp(1.0 + double(random() >> 11) / 0x1p53, exponent));
    edges.push_back(r + std::ldexp(1.0, std::ilogb(r) - 40));
  }
  for (const double edge : edges) {
    double d = edge;
    for (int k = 0; k < 6; ++k) d = std::nextafter(d, 0.0);
    for (int k = 0; k < 12; ++k, d = std::nextafter(d, 1e300))
      for (const int precision : {6, 14, 15, 16, 17, 18, 19}) {
        add(d, precision);
        add(-d, precision);
      }
  }
  // Values about 1E-50 and about the smallest Real6 value in the kernel's form.
  for (int i = 0; i < 20000; ++i)
    add(std::ldexp(1.0 + double(random() >> 11) / 0x1p53, i % 2 ? -166 - int(random() % 3)
                                                                 : -130 + int(random() % 4)),
        6);
  expectExactConversion(texts);
}

TEST(ResultFile, ReadFromAFileAndAFileThatIsNotThere) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/RUN.PLT";
  replaceFileAtomically(path, "TIME X\r\nh m\r\n0 1\r\n1 3\r\n");
  const TResult<TResultRead> r = ReadPlt(path);
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r->file.DataRows, 2);
  const TResult<TResultRead> missing = ReadPlt(path + ".GONE");
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), "The result file " + path + ".GONE cannot be opened.");
}

namespace {

// A store whose column c (from 0) runs from ranges[c].first to ranges[c].second.
TResultFile columns(const std::vector<std::pair<long double, long double>>& ranges) {
  TResultFile f;
  f.ColumnCount = static_cast<std::int32_t>(ranges.size());
  f.DataRows = 2;
  for (std::size_t c = 0; c < ranges.size(); ++c) {
    f.ColumnMin[c] = real6(ranges[c].first);
    f.ColumnMax[c] = real6(ranges[c].second);
  }
  return f;
}

TAutoscale scale(long double min, long double max) { return ScaleMinMax(columns({{min, max}}), {0}); }

} // namespace

TEST(Autoscale, WorkedExamples) {
  struct Case {
    long double min, max;
    long double low, high;
    int ticks, digits;
  };
  const Case cases[] = {
      {0, 37, 0, 40, 8, 0},
      {0, 10, 0, 10, 10, 1},
      {273.15L, 373.15L, 270, 380, 10, 0},
      // diff 0.018: e = -1, the step 0.02, 0 to 0.04 before the trimming; the trimming cuts
      // empty intervals at both ends, down to 0.012 to 0.032 in 10.
      {0.013L, 0.031L, 0.012L, 0.032L, 10, 3},
  };
  for (const Case& c : cases) {
    const TAutoscale a = scale(c.min, c.max);
    EXPECT_TRUE(a.Scaled) << double(c.min);
    EXPECT_NEAR(double(a.Min), double(c.low), 1e-9) << double(c.min);
    EXPECT_NEAR(double(a.Max), double(c.high), 1e-9) << double(c.min);
    EXPECT_EQ(a.Ticks, c.ticks) << double(c.min);
    EXPECT_EQ(a.Digits, c.digits) << double(c.min);
  }
}

// A constant column, or one row: half a unit on each side, in 5 intervals with the digits of
// a range of one unit, so that no two neighbouring labels read alike, whatever digits the plot
// before left in the dialog.
TEST(Autoscale, AConstantColumnGetsDigitsThatTellItsLabelsApart) {
  for (const long double value : {3.7L, 0.0L, -250.0L, 1E7L, 0.001L, 2E30L}) {
    const TAutoscale a = scale(value, value);
    const std::string name = std::to_string(double(value));
    if (value > 1E20L) { // half a unit is lost beside it: no proposal
      EXPECT_FALSE(a.Scaled) << name;
      continue;
    }
    ASSERT_TRUE(a.Scaled) << name;
    const double near = 1e-6 * std::max(1.0, std::fabs(double(value)));
    EXPECT_NEAR(double(a.Min), double(value - 0.5L), near) << name;
    EXPECT_NEAR(double(a.Max), double(value + 0.5L), near) << name;
    EXPECT_EQ(a.Ticks, 5) << name;
    EXPECT_EQ(a.Digits, 2) << name;
    TNumberFormat f;
    f.Fixed = 1;
    f.Digits = static_cast<std::int16_t>(a.Digits);
    std::string before;
    for (int i = 0; i <= a.Ticks; ++i) {
      const std::string label = RealToText(f, a.Min + i * (a.Max - a.Min) / a.Ticks);
      EXPECT_NE(label, before) << name;
      before = label;
    }
  }
}

TEST(Autoscale, RangesThatGiveNoProposal) {
  TAutoscale a;
  // Nothing selected.
  a = ScaleMinMax(columns({{0, 1}}), {});
  EXPECT_FALSE(a.Scaled);
  EXPECT_EQ(a.Min, 1E60L);
  EXPECT_EQ(a.Max, -1E60L);
  // A column without rows keeps its initial limits of 9E30 and -9E30: a negative range.
  TResultFile empty;
  empty.ColumnCount = 1;
  empty.ColumnMin[0] = real6(9E30L);
  empty.ColumnMax[0] = -real6(9E30L);
  a = ScaleMinMax(empty, {0});
  EXPECT_FALSE(a.Scaled);
}

TEST(Autoscale, TheYAxisSpansEveryChosenColumn) {
  const TResultFile f = columns({{0, 1}, {5, 20}, {-17, 3}, {100, 200}});
  const TAutoscale a = ScaleMinMax(f, {1, 2});
  const TAutoscale b = scale(-17, 20);
  EXPECT_EQ(a.Min, b.Min);
  EXPECT_EQ(a.Max, b.Max);
  EXPECT_EQ(a.Ticks, b.Ticks);
  EXPECT_LE(a.Min, -17);
  EXPECT_GE(a.Max, 20);
}

TEST(Autoscale, DataFarFromZeroKeepTheRule) {
  // Min / step passes the 32-bit range here; the limits still enclose the data in whole steps.
  const TAutoscale a = scale(1E10L, 1E10L + 5);
  ASSERT_TRUE(a.Scaled);
  EXPECT_LE(a.Min, real6(1E10L));
  EXPECT_GE(a.Max, real6(1E10L + 5));
  EXPECT_LT(a.Max - a.Min, 20);
  const TAutoscale b = scale(-3E12L, -3E12L + 700);
  ASSERT_TRUE(b.Scaled);
  EXPECT_LE(b.Min, real6(-3E12L));
  EXPECT_GE(b.Max, real6(-3E12L + 700));
  EXPECT_LT(b.Max - b.Min, 2000);
}

TEST(MakePlotLine, TakesTheRowsOfTwoColumns) {
  const TResultFile f = read("TIME A B\r\nh m kg\r\n0 10 20\r\n1 11 21\r\n2 12 22\r\n3 13 23\r\n");
  const TPlotLine l = MakePlotLine(f, 0, 2, 2, 3);
  EXPECT_EQ(l.RowCount, 4);
  EXPECT_EQ(l.XColumn, 0);
  EXPECT_EQ(l.YColumn, 2);
  EXPECT_EQ(l.XName, "TIME");
  EXPECT_EQ(l.XUnit, "h");
  EXPECT_EQ(l.YName, "B");
  EXPECT_EQ(l.YUnit, "kg");
  EXPECT_EQ(l.FromRow, 2);
  EXPECT_EQ(l.ToRow, 3);
  ASSERT_EQ(l.PointCount(), 2);
  EXPECT_EQ(l.Points[0].X, 1);
  EXPECT_EQ(l.Points[0].Y, 21);
  EXPECT_EQ(l.Points[1].X, 2);
  EXPECT_EQ(l.Points[1].Y, 22);
}

// Files of several blocks: what is read from a file is what is read from its bytes, whatever
// block a line falls in; a fault is reported with its line in the whole file.
TEST(ResultFile, LargeFilesReadAsTheirBytes) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/BIG.PLT";
  std::string text = "TIME A B\r\nh m kg\r\n";
  const int rows = 400000; // about 11 MB: three blocks and more
  for (int r = 0; r < rows; ++r) {
    text += std::to_string(r) + " " + std::to_string(r % 977) + ".5 -" + std::to_string(r % 13) + "E-2";
    text += r % 1000 == 999 ? "\r\n\r\n" : "\r\n"; // an empty line now and then
  }
  replaceFileAtomically(path, text);
  const TResult<TResultRead> fromFile = ReadPlt(path);
  const TResult<TResultRead> fromBytes = ParsePlt(text, path);
  ASSERT_TRUE(fromFile) << fromFile.Error();
  ASSERT_TRUE(fromBytes) << fromBytes.Error();
  for (const TResultRead* r : {&*fromFile, &*fromBytes}) {
    const TResultFile& f = r->file;
    EXPECT_EQ(f.DataRows, rows);
    EXPECT_EQ(f.ColumnMin[0], 0);
    EXPECT_EQ(f.ColumnMax[0], rows - 1);
    EXPECT_EQ(f.ColumnMax[1], 976.5);
    EXPECT_EQ(f.ColumnMin[2], real6(-0.12L));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.ColumnValues[std::size_t(k)], fromFile->file.ColumnValues[std::size_t(k)]);
    bool inOrder = true;
    for (int r2 = 0; r2 < rows; ++r2) inOrder &= f.ColumnValues[0][std::size_t(r2)] == r2;
    EXPECT_TRUE(inOrder);
  }

  // A short row far down: its line in the whole file, from a file and from bytes alike.
  const std::size_t at = text.find("\r\n300000 ") + 2;
  std::string broken = text;
  broken.replace(at, text.find("\r\n", at) - at, "300000 7");
  const int line = 2 + 300000 + 300000 / 1000 + 1;
  const std::string why = "line " + std::to_string(line) + " holds 2 numbers where a row has 3.";
  replaceFileAtomically(path, broken);
  const TResult<TResultRead> bad = ReadPlt(path);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.Error(), "The result file " + path + " cannot be read: " + why);
  EXPECT_EQ(ParsePlt(broken, path).Error(), bad.Error());
}

// A result file far larger than memory (a line of 4 GiB), read while no allocation of 8 MiB
// or more succeeds, gets the memory message and hands nothing half read on.
TEST(ResultFile, AFileFarLargerThanMemoryGetsTheMemoryMessage) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/HUGE.PLT";
  ASSERT_TRUE(qortest::WriteSparseFile(path, "TIME A\r\ns m\r\n", qortest::kHugeFileSize));
  qortest::FailAllocationsFrom fail(std::size_t{8} << 20);
  const TResult<TResultRead> r = ReadPlt(path);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.Error(), "Insufficient memory available for reading the result file " + path + ".");
}

TEST(ResultFile, AFirstLineLongerThanABlock) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/LONG.PLT";
  const std::string text = "T X" + std::string(5 << 20, ' ') + "\r\nh m\r\n1 2\r\n3 4\r\n";
  replaceFileAtomically(path, text);
  for (const TResult<TResultRead>& r : {ReadPlt(path), ParsePlt(text, path)}) {
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r->file.ColumnCount, 2);
    EXPECT_TRUE(r->file.HasUnits);
    EXPECT_EQ(r->file.ColumnUnit[1], "m");
    EXPECT_EQ(r->file.ColumnValues[1], (std::vector<double>{2, 4}));
  }
}

namespace {

// The read of f() with this thread on one processor, where the reader runs no threads and reads
// the rows straight into the columns; none when the program may use only one processor anyway.
template <class Read>
std::optional<TResult<TResultRead>> onOneProcessor(Read read) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2)
    return std::nullopt;
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &one);
      break;
    }
  EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  TResult<TResultRead> r = read();
  EXPECT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
  return r;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
  });
}

void expectSameRead(const TResult<TResultRead>& a, const TResult<TResultRead>& b,
                    const std::string& name) {
  EXPECT_EQ(a.Error(), b.Error()) << name;
  ASSERT_EQ(bool(a), bool(b)) << name;
  if (!a) return;
  EXPECT_EQ(a->note, b->note) << name;
  const TResultFile &f = a->file, &g = b->file;
  EXPECT_EQ(f.HasHeader, g.HasHeader) << name;
  EXPECT_EQ(f.HasUnits, g.HasUnits) << name;
  EXPECT_EQ(f.DataRows, g.DataRows) << name;
  ASSERT_EQ(f.ColumnCount, g.ColumnCount) << name;
  EXPECT_EQ(f.ColumnName, g.ColumnName) << name;
  EXPECT_EQ(f.ColumnUnit, g.ColumnUnit) << name;
  for (std::size_t c = 0; c < std::size_t(kMaxResultColumns); ++c) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(f.ColumnMin[c]), std::bit_cast<std::uint64_t>(g.ColumnMin[c])) << name << " column " << c;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(f.ColumnMax[c]), std::bit_cast<std::uint64_t>(g.ColumnMax[c])) << name << " column " << c;
    EXPECT_TRUE(sameBits(f.ColumnValues[c], g.ColumnValues[c])) << name << " column " << c;
  }
}

// Rows of n numbers as the kernel writes them, of several megabytes, row r from `from` on.
std::string kernelRows(int rows, int n, int from = 0, const char* end = "\r\n") {
  std::string text;
  char buffer[32];
  for (int r = from; r < from + rows; ++r) {
    for (int c = 0; c < n; ++c) {
      const double v = c == 0 ? 0.05 * r : (c % 3 ? 80 * std::sin(0.01 * r * c) : 1e-3 * std::cos(r * c));
      std::snprintf(buffer, sizeof buffer, "%s%.6E", c ? " " : "", v);
      text += buffer;
    }
    text += end;
  }
  return text;
}

} // namespace

// On one processor the rows of every block but the first go straight into the columns, where
// threads read each block into values of its own first: both give the same store, message and
// note, from a file and from its bytes, for files of many blocks whatever they hold.
TEST(ResultFile, OneProcessorAndThreadsReadTheSame) {
  const std::string head = "TIME A B C\r\nh m m K\r\n";
  const std::string rows = kernelRows(30000, 4); // about 1.5 MB: two blocks and more
  std::string longRows; // rows longer than a block, and the first block's rows much longer
  for (int r = 0; r < 3; ++r) longRows += "1 2" + std::string(700000, ' ') + "3 4\r\n";
  std::string blanks; // blank lines and lines of blanks and TABs among LF and CR LF
  for (int r = 0; r < 20000; ++r) blanks += r % 3 ? "1 2 3 4\n" : " \t \r\n\r\n";
  std::string limits; // the ends of the Real6 range, below it, and beyond the quick forms
  for (int r = 0; r < 20000; ++r)
    limits += "1.701411E+38 -1.7014118346E38 2.938736E-39 1E-45 +1.0e+30 -0.000000E+00 "
              "123456789012345678901234 0.000000000000000000001\r\n";
  const std::string bad = rows.substr(0, rows.size() / 2) + "1 2 3 1.5x\r\n" + rows;
  struct Case {
    std::string name, text;
  };
  const Case cases[] = {
      {"with names and units", head + rows},
      {"cut last line", head + rows + "38 10.0 -2.5E"},
      {"cut last line, numbers stop early", head + rows + rows + "38 10.0"},
      {"without units", "TIME A B C\r\n" + rows},
      {"without a header", rows},
      {"LF alone", kernelRows(30000, 4, 0, "\n")},
      {"blank lines", head + blanks + rows + blanks},
      {"rows longer than a block", head + longRows + rows},
      {"Real6 limits", "T A B C D E F G\r\n" + limits},
      {"too large far down", head + rows + "1 2 3 1.8E38\r\n"},
      {"not a number far down", head + bad},
      {"too few numbers far down", head + rows + "1 2 3\r\n" + rows},
      {"twenty-five columns", kernelRows(8000, 25)},
  };
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/AWKWARD.PLT";
  for (const Case& c : cases) {
    replaceFileAtomically(path, c.text);
    const std::optional<TResult<TResultRead>> oneFromFile = onOneProcessor([&] { return ReadPlt(path); });
    if (!oneFromFile) GTEST_SKIP() << "the test may use only one processor";
    const std::optional<TResult<TResultRead>> oneFromBytes = onOneProcessor([&] { return ParsePlt(c.text, path); });
    const TResult<TResultRead> threadsFromFile = ReadPlt(path);
    const TResult<TResultRead> threadsFromBytes = ParsePlt(c.text, path);
    EXPECT_TRUE(!threadsFromFile || threadsFromFile->file.DataRows > 0) << c.name;
    expectSameRead(*oneFromFile, threadsFromFile, c.name + ", from a file");
    expectSameRead(*oneFromBytes, threadsFromBytes, c.name + ", from bytes");
    expectSameRead(*oneFromFile, *oneFromBytes, c.name + ", from a file and from bytes");
  }
}
