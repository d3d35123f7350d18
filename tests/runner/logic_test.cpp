// The runner's rules that need no window: step counts, the run choice, percentages, the
// executable path, the option word, the deck directory, the deck name buffer and error texts.
#include "runner/logic/Prog32U.h"
#include "runner/logic/Prog32UErrorText.h"
#include "runner/logic/Qor32StartPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Checks the runner's functions that need no window against tables of cases, each row's inputs
// streamed into the failure message so a failing row names itself. The only shared state is
// kErrFile, a fixture path built from the QOR_FIXTURES_DIR macro and read by the error-text tests.
// Most tests stand alone. The percent-step test cross-checks NextPercentStep against
// ProgressPercent. The deck-name test depends on the order of its SetDeckName calls, since each
// expectation reads what the call before it left in the buffer.
const std::string kErrFile = std::string(QOR_FIXTURES_DIR) + "/runner/err.txt";

TEST(StepTotal, RoundsHalvesToEvenAndAddsOne) {
  // The range over the step is rounded half to even, then one is added: {0, 5, 2} gives 2.5,
  // rounded to 2, total 3. {5, 0, 1} gives -5 + 1 = -4, so a stop before the start still yields a
  // count rather than a refusal.
  struct Case { double start, stop, step; std::int32_t total; } cases[] = {
      {0, 10, 1, 11}, {0, 5, 2, 3} /* 2.5 -> 2 */, {0, 7, 2, 5} /* 3.5 -> 4 */, {1, 2, 0.25, 5},
      {0, 0, 1, 1}, {5, 0, 1, -4}, {0, 0.999, 1, 2}, {0, 199, 1, 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepTotalOf(c.start, c.stop, c.step), c.total) << c.start << " " << c.stop << " " << c.step;
}

TEST(StepTotal, NoRunForAStepNotAboveZeroOrACountBeyond32Bits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // {0, -3e9, 1} falls below the 32-bit minimum, and 1e300 / 1e-300 overflows the double to
  // infinity.
  struct Case { double start, stop, step; } bad[] = {
      {0, 10, 0}, {0, 10, -1}, {0, 10, nan}, {nan, 10, 1}, {0, inf, 1}, {0, 1e12, 1},
      {0, 2147483646, 1} /* StepTotal would be the 32-bit maximum: the counter overflows */,
      {0, -3e9, 1}, {0, 1e300, 1e-300},
  };
  for (const Case& c : bad)
    EXPECT_FALSE(StepTotalOf(c.start, c.stop, c.step)) << c.start << " " << c.stop << " " << c.step;
  // This is the largest total accepted: 2147483645 + 1 = 2147483646, one below the 32-bit maximum.
  EXPECT_EQ(StepTotalOf(0, 2147483645, 1), 2147483646);
}

// A negative third argument refuses the plot even at -0.001, while 5 does not. The pair (0.4, 0.5)
// failing where (0.5, 0.5) passes pins the boundary between them.
TEST(RunChoice, LivePlotNeedsAVariableAndNoSwitchOff) {
  EXPECT_TRUE(OnlinePlotOf(1, 0, 0));
  EXPECT_TRUE(OnlinePlotOf(0, 1, 5));
  EXPECT_TRUE(OnlinePlotOf(0.5, 0.5, 0));
  EXPECT_FALSE(OnlinePlotOf(0, 0, 0));
  EXPECT_FALSE(OnlinePlotOf(0.4, 0.5, 0));
  EXPECT_FALSE(OnlinePlotOf(3, 2, -1));
  EXPECT_FALSE(OnlinePlotOf(3, 2, -0.001));
}

TEST(Progress, PercentIsRoundedRatioMinusOne) {
  // count / total * 100 is rounded half to even, then one is subtracted. {2, 1} gives 200 - 1 =
  // 199, and {2, 1000} gives 0.2, rounded to 0, so -1. The last row checks that counts near the
  // 32-bit maximum do not overflow.
  struct Case { std::int32_t count, total, percent; } cases[] = {
      {2, 1, 199}, {2, 200, 0}, {3, 200, 1} /* 1.5 -> 2 */, {5, 200, 1} /* 2.5 -> 2 */,
      {7, 200, 3} /* 3.5 -> 4 */, {201, 200, 99}, {11, 10, 109}, {2, 1000, -1},
      {1, 3, 32}, {2, 3, 66}, {1, 8, 11} /* 12.5 -> 12 */, {3, 8, 37} /* 37.5 -> 38 */,
      {2147483647, 2147483646, 99},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressPercent(c.count, c.total), c.percent) << c.count << "/" << c.total;
}

TEST(Progress, NextPercentStepIsTheFirstCountWhosePercentIsAboveTheShownOne) {
  // Against stepping the counts one by one, for totals with halves and for a single step.
  for (const std::int32_t total : {1, 3, 8, 10, 200, 201, 999, 87601}) {
    // shown starts at 0, so the first jump expected is to 1 percent.
    std::int32_t shown = 0;
    std::int32_t next = NextPercentStep(1, total, shown);
    for (std::int32_t count = 1; count <= total + 1; ++count) {
      const std::int32_t p = ProgressPercent(count, total);
      // No count before next may exceed the shown percent, and every count from next on must. This
      // holds for totals whose percentages land on halves.
      ASSERT_EQ(p > shown, count >= next) << count << "/" << total;
      if (p > shown) {
        shown = p;
        next = NextPercentStep(count, total, shown);
        ASSERT_GT(next, count);
      }
    }
    EXPECT_EQ(next, total + 2) << total;  // nothing above the last percentage
  }
  // Here total + 2 is exactly the 32-bit maximum, so the answer "no higher percentage" still fits.
  EXPECT_EQ(NextPercentStep(2147483646, 2147483645, 99), 2147483647);
}

// The last path component must equal QORSIM32 ignoring case, with nothing before or after it.
// "/QORSIM32" yields an empty string, which counts as a result, unlike the false cases.
TEST(StartUp, HomeDirectoryIsWhatComesBeforeTheRunnerName) {
  EXPECT_EQ(HomeDirOf("/opt/qorsim/QORSIM32"), QString("/opt/qorsim"));
  EXPECT_EQ(HomeDirOf("/opt/Qor Sim/qorsim32"), QString("/opt/Qor Sim"));  // case kept
  EXPECT_EQ(HomeDirOf("/QORSIM32"), QString(""));
  EXPECT_FALSE(HomeDirOf("/opt/qorsim/QORSIM32X"));
  EXPECT_FALSE(HomeDirOf("/opt/qorsim/RUNNER"));
  EXPECT_FALSE(HomeDirOf("/opt/QORSIM32/runner"));
  EXPECT_FALSE(HomeDirOf("/opt/qorsim/XQORSIM32"));
}

// "/N" in either case anywhere in the word makes the run unattended; a backslash or a space
// between the two characters does not.
TEST(StartUp, UnattendedWhenTheOptionHoldsSlashN) {
  for (const char* yes : {"/N", "/n", "x/Ny", "-a/nb", "/NOW"}) EXPECT_TRUE(IsUnattendedOption(yes)) << yes;
  for (const char* no : {"", "N", "/M", "\\N", "/ N"}) EXPECT_FALSE(IsUnattendedOption(no)) << no;
}

// ".." is resolved, a relative path is made absolute against the current directory, and a bare
// name without a slash becomes the application's own file path.
TEST(StartUp, RunnerPathKeepsTheNameItWasStartedBy) {
  EXPECT_EQ(RunnerPath("/a/b/../QORSIM32"), QString("/a/QORSIM32"));
  EXPECT_EQ(RunnerPath("rel/QORSIM32"), QDir::current().absoluteFilePath("rel/QORSIM32"));
  EXPECT_EQ(RunnerPath("QORSIM32"), QCoreApplication::applicationFilePath());
}

// The path is cut at its last slash: "a//RUN.DCK" keeps one slash, "/RUN.DCK" keeps the root, and
// a name without a slash gives an empty string.
TEST(StartUp, DeckDirectory) {
  EXPECT_EQ(DeckDirectoryOf("/home/u/decks/RUN.DCK"), QString("/home/u/decks"));
  EXPECT_EQ(DeckDirectoryOf("decks/RUN.DCK"), QString("decks"));
  EXPECT_EQ(DeckDirectoryOf("a//RUN.DCK"), QString("a/"));
  EXPECT_EQ(DeckDirectoryOf("/RUN.DCK"), QString("/"));
  EXPECT_EQ(DeckDirectoryOf("RUN.DCK"), QString(""));
}

// Byte 79 must stay the terminator. A refused 80-byte name leaves the earlier name untouched.
TEST(DeckNameBuffer, HoldsAtMost79BytesAndNeverCuts) {
  TRunner runner(ExitMode::RecordCode);
  const std::string fits(79, 'a');
  ASSERT_TRUE(runner.SetDeckName(fits));
  EXPECT_EQ(std::string(runner.DeckName), fits);
  EXPECT_EQ(runner.DeckName[79], '\0');
  EXPECT_FALSE(runner.SetDeckName(std::string(80, 'b')));
  EXPECT_EQ(std::string(runner.DeckName), fits);
  ASSERT_TRUE(runner.SetDeckName("short"));
  // No rest of the longer path behind it.
  EXPECT_EQ(std::memcmp(runner.DeckName, "short\0\0", 7), 0);
}

// Each row is an error number and the text the fixture file yields for it; 99 matches no line and
// gives an empty string.
TEST(ErrorTexts, FromTheErrorFile) {
  struct Case { std::int32_t n; const char* text; } cases[] = {
      {12, "Twelve comes first for 1:error"},
      {1, "Twelve comes first for 1:error"},  // the first line holding "error1" wins
      {3, "Three begins and goes on to the end:error"},  // the dropped line's ":error" counts not
      {-5, "Minus five:error"},
      {7, "Seven alone:error"},               // its own ":error": nothing appended
      {1000, "Thousand:error"},
      {20, "has no brace:error"},            // no "}": the text starts behind the pattern
      {4, "Four has no endtail onetail two"},  // no ":error": everything to the end
      {99, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.n, kErrFile), c.text) << c.n;
}

// A file that is absent or cannot be read gives "error N". Each line is read only to 255
// characters: the first line's pattern starts at 255 and is lost. The second reaches 240 + 9 = 249
// before the z's, so 6 of them remain.
TEST(ErrorTexts, MissingFileUnreadableFileAndLongLines) {
  QTemporaryDir dir;
  EXPECT_EQ(ErrorText(42, dir.filePath("err.txt").toStdString()), "error 42");
  EXPECT_EQ(ErrorText(-3, dir.path().toStdString()), "error -3");  // a directory cannot be read
  const std::string longFile = dir.filePath("long.txt").toStdString();
  std::ofstream(longFile) << std::string(255, 'x') << "{error5} hidden beyond 255\n"
                          << std::string(240, 'y') << "{error6} " << std::string(20, 'z') << "\n";
  EXPECT_EQ(ErrorText(5, longFile), "");
  EXPECT_EQ(ErrorText(6, longFile), std::string(6, 'z'));  // cut at 255 characters
}

// 1001 and 1003 are read as counts of errors above 1000, while 1000 itself is a numbered error. A
// found text gets "." and the listing hint. No match or an empty file gives the general sentence,
// and a missing file gives "error 42."
TEST(ErrorMessages, CaptionsAndTexts) {
  const std::string listing = "\rCheck the listing file for more information!";
  QTemporaryDir dir;
  const std::string missing = dir.filePath("err.txt").toStdString();
  const std::string empty = std::string(QOR_FIXTURES_DIR) + "/runner/err_empty.txt";
  struct Case { std::int32_t code; std::string file; const char* caption; const char* text; } cases[] = {
      {1001, kErrFile, "QORSIM ERRORS", "One error was found in the deck."},
      {1003, kErrFile, "QORSIM ERRORS", "3 errors were found in the deck."},
      {1000, kErrFile, "QORSIM ERROR # 1000", "Thousand:error."},
      {-5, kErrFile, "QORSIM ERROR # -5", "Minus five:error."},
      {99, kErrFile, "QORSIM ERROR # 99", "Error was found in the deck."},
      {2, empty, "QORSIM ERROR # 2", "Error was found in the deck."},
      {42, missing, "QORSIM ERROR # 42", "error 42."},
  };
  for (const Case& c : cases) {
    const KernelErrorMessage m = KernelErrorMessageOf(c.code, c.file);
    EXPECT_EQ(m.caption, c.caption) << c.code;
    EXPECT_EQ(m.text, c.text + listing) << c.code;
  }
}

} // namespace
