// The table's cells: their texts, typed values, Clear, Paste and Copy, inserted and deleted runs,
// the fills of the alter dialog, and the columns of a changed table.
#include "plots_tables/logic/Alterval_Fill.h"
#include "plots_tables/logic/Insertru_Runs.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_Clip.h"
#include "plots_tables/logic/Table_Data.h"

#include "TableValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qor;

namespace {

// Columns A, B, C of `runs` runs; run r of column k (from 0) holds 10 k + r.
TTableColumnList numbered(int runs, int columns = 3) {
  // Names run A, B, C and so on, one letter per column, so the helper only suits up to 26 columns.
  std::vector<std::string> names;
  for (int k = 0; k < columns; ++k) names.push_back(std::string(1, static_cast<char>('A' + k)));
  // Each column holds runs + 1 values and leaves slot 0 unused, so run r is Values[r]; the loop
  // below fills runs 1 through runs.
  TTableColumnList table = NewTableColumns(names, runs);
  for (int k = 0; k < columns; ++k)
    for (int r = 1; r <= runs; ++r) table[k].Values[r] = 10 * k + r;
  return table;
}

// CellText is called as (table, grid column, grid row): row 0 holds the column names and grid
// column c shows table[c - 1].
TEST(TableCells, TextsOfNamesSentinelsAndNumbers) {
  TTableColumnList table = NewTableColumns({"HEIGHT", "B"}, 6);
  // Six runs give seven values, because index 0 is reserved.
  EXPECT_EQ(table[0].Values.size(), 7u);
  // InfValue is the stored blank, and its cell shows a single space; a run that was never set
  // shows "Enter value".
  table[0].Values[2] = InfValue;
  table[0].Values[3] = 25;
  table[0].Values[4] = 0;
  table[0].Values[5] = -0.5L;
  table[0].Values[6] = 123456;
  EXPECT_EQ(CellText(table, 0, 1), "");
  EXPECT_EQ(CellText(table, 1, 0), "HEIGHT");
  EXPECT_EQ(CellText(table, 2, 0), "B");
  EXPECT_EQ(CellText(table, 1, 1), "Enter value");
  EXPECT_EQ(CellText(table, 1, 2), " ");
  EXPECT_EQ(CellText(table, 1, 3), "25.00");
  EXPECT_EQ(CellText(table, 1, 4), "0.0");
  EXPECT_EQ(CellText(table, 1, 5), "-0.5000");
  EXPECT_EQ(CellText(table, 1, 6), "123456");
  // A column's own format is used when it is not automatic; a column number without a
  // record shows nothing.
  table[1].Format = {0, 0, 2};
  table[1].Values[1] = 12345.678L;
  EXPECT_EQ(CellText(table, 2, 1), "1.23E+04");
  // The table has only two columns, so grid column 3 has no record; run 7 lies past the six runs.
  EXPECT_EQ(CellText(table, 3, 1), "");
  EXPECT_EQ(CellText(table, 1, 7), "");
}

// EditTextValue returns whether the text was taken, and it writes v only when it returns true.
TEST(TableCells, TypedTexts) {
  long double v = 7;
  EXPECT_TRUE(EditTextValue("  2.5  ", v));
  EXPECT_EQ(v, 2.5L);
  // An all-blank or empty text stores the blank InfValue, not the not-entered value.
  EXPECT_TRUE(EditTextValue("   ", v));
  EXPECT_EQ(v, InfValue);
  EXPECT_TRUE(EditTextValue("", v));
  EXPECT_EQ(v, InfValue);
  // "inf" is for pasting only; a text that is no number leaves the value alone.
  v = 7;
  // PasteText does accept "inf" and "-INF" (see the Paste cases); the cell editor refuses it.
  EXPECT_FALSE(EditTextValue("inf", v));
  EXPECT_FALSE(EditTextValue("1,5", v));
  EXPECT_EQ(v, 7);
  // Cut to 255 characters before it is read.
  EXPECT_TRUE(EditTextValue(std::string(255, '1') + "x", v));
}

TEST(TableCells, ClearSetsTheRangeNotEntered) {
  TTableColumnList table = numbered(5);
  // The rectangle is given as {first grid column, first run, last grid column, last run}, here
  // columns B and C for runs 3 and 4; column A is left alone.
  ClearCells(table, {2, 3, 3, 4});
  EXPECT_EQ(runsOf(table[0]), (std::vector<long double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(runsOf(table[1]), (std::vector<long double>{11, 12, N, N, 15}));
  EXPECT_EQ(runsOf(table[2]), (std::vector<long double>{21, 22, N, N, 25}));
  // A column number without a record ends it.
  ClearCells(table, {3, 1, 5, 1});
  EXPECT_EQ(table[2].Values[1], N);
}

// Each token comes with a flag that is true when a TAB ended it. A CR ends the token, and the rest
// of that line, "junk" here, is never returned. The empty line between the two LFs yields an empty
// token.
TEST(ClipTokens, SeparatorsCarriageReturnsAndEmptyTokens) {
  const std::string text = "1\t2\r\n\t3x\rjunk\n\n4";
  TClipTokens tokens(text);
  std::vector<std::pair<std::string, bool>> got;
  std::string token;
  bool isTab = false;
  while (tokens.NextClipToken(token, isTab)) got.emplace_back(token, isTab);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{
                     {"1", true}, {"2", false}, {"", true}, {"3x", false}, {"", false},
                     {"4", false}}));
  // Nothing after a last separator.
  const std::string last = "5\n";
  TClipTokens one(last);
  // A final LF ends the "5" token and produces no trailing empty token.
  EXPECT_TRUE(one.NextClipToken(token, isTab));
  EXPECT_FALSE(one.NextClipToken(token, isTab));
}

// column and run name the start cell. badRun and badColumn give the cell of the first field that
// failed to parse, and they stay 0 when the paste is ok.
struct PasteCase {
  const char* what;
  const char* text;
  int column, run;
  std::vector<std::vector<long double>> expected; // the columns after the paste
  bool ok;
  int badRun, badColumn;
};

TEST(Paste, FromTheStartCellLineByLine) {
  // Tracing the long-line case: the start is column 2, run 1, so 1 and 2 fill columns B and C, 3
  // and 4 fall past column C and are dropped, and the next line puts 5 at column B, run 2. A bad
  // field stops the paste, so the "3" after "Enter value" is never written.
  const PasteCase cases[] = {
      {"two by two at run 2", "1\t2\n3\t4", 1, 2,
       {{1, 1, 3, 4, 5}, {11, 2, 4, 14, 15}, {21, 22, 23, 24, 25}}, true, 0, 0},
      {"CR LF pastes like LF", "1\t2\r\n3\t4\r\n", 1, 2,
       {{1, 1, 3, 4, 5}, {11, 2, 4, 14, 15}, {21, 22, 23, 24, 25}}, true, 0, 0},
      {"a line longer than the columns goes on at the start column", "1\t2\t3\t4\n5", 2, 1,
       {{1, 2, 3, 4, 5}, {1, 5, 13, 14, 15}, {2, 22, 23, 24, 25}}, true, 0, 0},
      {"lines below the last run are ignored", "7\n8\n9\n10", 3, 3,
       {{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 7, 8, 9}}, true, 0, 0},
      {"INF and blanks before a number", "inf\t-INF\n 2e1", 1, 1,
       {{InfValue, 20, 3, 4, 5}, {-InfValue, 12, 13, 14, 15}, {21, 22, 23, 24, 25}}, true, 0, 0},
      {"the start cell is raised to run 1 column 1", "9", 0, 0,
       {{9, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 25}}, true, 0, 0},
      {"a copied cell without a value is a bad number", "1\tEnter value\n3", 1, 4,
       {{1, 2, 3, 1, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 25}}, false, 4, 2},
      {"a TAB before the line end is an empty field", "1\t\n3", 2, 1,
       {{1, 2, 3, 4, 5}, {1, 12, 13, 14, 15}, {21, 22, 23, 24, 25}}, false, 1, 3},
      {"beyond the last column it is skipped", "1\t\n3", 3, 1,
       {{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {1, 3, 23, 24, 25}}, true, 0, 0},
  };
  for (const PasteCase& c : cases) {
    TTableColumnList table = numbered(5);
    // The 3 and 5 are the column and run counts PasteText may write into, so lines past run 5 and
    // fields past column 3 are ignored.
    const TPasteResult result = PasteText(table, 3, 5, c.column, c.run, c.text);
    EXPECT_EQ(result.Ok, c.ok) << c.what;
    EXPECT_EQ(result.BadRun, c.badRun) << c.what;
    EXPECT_EQ(result.BadColumn, c.badColumn) << c.what;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(runsOf(table[k]), c.expected[k]) << c.what << " " << k;
  }
}

// A clipboard text longer than the old 32760-byte buffer: the number that stands across that
// boundary is read whole, and the lines after it are pasted too.
TEST(Paste, TakesTheWholeTextHoweverLong) {
  std::string text = "1";
  while (text.size() < 32755) text += "\t0";
  text += "\n123456789\n3";
  // These two asserts make 123456789 start before offset 32759 and end after it, so the number
  // really straddles that offset.
  ASSERT_LT(text.find("123456789"), 32759u);
  ASSERT_GT(text.find("123456789") + 9, 32759u);
  TTableColumnList table = numbered(3, 1);
  const TPasteResult result = PasteText(table, 1, 3, 1, 1, text);
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(runsOf(table[0]), (std::vector<long double>{1, 123456789, 3}));
}

TEST(Paste, WithoutAColumnAtTheStartNothingIsPasted) {
  TTableColumnList table = numbered(2, 1);
  // Start column 2 does not exist in a one-column table, so the paste writes nothing and still
  // reports Ok.
  EXPECT_TRUE(PasteText(table, 1, 2, 2, 1, "5").Ok);
  EXPECT_EQ(runsOf(table[0]), (std::vector<long double>{1, 2}));
}

TEST(Copy, CellsJoinedByTabsAndLines) {
  TTableColumnList table = numbered(3);
  table[1].Values[2] = N;
  table[2].Values[3] = InfValue;
  // Fields are joined by TAB and lines by CR LF, with no line end after the last line. Here run 2
  // of B is not entered, C holds 22, run 3 of B holds 13 and C is blank.
  EXPECT_EQ(CopyText(table, {2, 2, 3, 3}), "Enter value\t22.00\r\n13.00\t ");
  EXPECT_EQ(CopyText(table, {1, 1, 1, 1}), "1.0000");
  // What Copy wrote pastes back, but for the cells without a value.
  TTableColumnList other = NewTableColumns({"A", "B", "C"}, 3);
  // Row 1 across columns A to C copies 1, 11 and 21, and pasting at run 1, column 1 of a fresh
  // table puts 21 in its third column.
  EXPECT_TRUE(PasteText(other, 3, 3, 1, 1, CopyText(table, {1, 1, 3, 1})).Ok);
  EXPECT_EQ(other[2].Values[1], 21);
}

// A positive count inserts runs, a negative one deletes them, and p is the run they go after (0 is
// the top).
struct InsertCase {
  const char* what;
  int count, p;
  std::vector<long double> expected;
};

TEST(InsertDeleteRuns, AtTopBottomAndAfterARun) {
  const InsertCase cases[] = {
      {"insert 2 at the top", 2, 0, {N, N, 1, 2, 3, 4, 5}},
      {"insert 2 at the bottom", 2, 5, {1, 2, 3, 4, 5, N, N}},
      {"insert 2 after run 3", 2, 3, {1, 2, 3, N, N, 4, 5}},
      {"insert none", 0, 3, {1, 2, 3, 4, 5}},
      {"delete 2 at the top", -2, 0, {3, 4, 5}},
      {"delete 2 at the bottom", -2, 5, {1, 2, 3}},
      {"delete 2 after run 1", -2, 1, {1, 4, 5}},
      {"delete 2 after run 4 takes the last two", -2, 4, {1, 2, 3}},
      {"delete 4 at the top leaves the last", -4, 0, {5}},
  };
  for (const InsertCase& c : cases) {
    TTableColumnList table = numbered(5, 2);
    // The return value is the new run count, and every column is resized to match it.
    const int runs = InsertDeleteRuns(table, 5, c.count, c.p);
    EXPECT_EQ(runs, static_cast<int>(c.expected.size())) << c.what;
    EXPECT_EQ(runsOf(table[0]), c.expected) << c.what;
    EXPECT_EQ(table[1].Values.size(), c.expected.size() + 1) << c.what;
  }
}

// Insertion and deletion read their two fields alike: a text that is no whole number is
// refused without a word, a number outside the table with what the table takes; deleting every
// run is told before the position is read.
TEST(InsertDeleteRuns, TheRequestIsReadFromTheDialogsTexts) {
  // Count comes back negative for a deletion, and Position is the run the change goes after.
  struct Case {
    bool insert;
    TRunsWhere where;
    const char *rows, *after;
    int runs;
    TRunsField refused;
    const char* problem;
    int count, position;
    bool deletesAll;
  };
  constexpr TRunsWhere top = TRunsWhere::AtTop, bottom = TRunsWhere::AtBottom,
                       after = TRunsWhere::AfterRow;
  constexpr TRunsField none = TRunsField::None, rows = TRunsField::Rows,
                       afterRow = TRunsField::AfterRow;
  // AtTop yields position 0 and AtBottom the run count, and neither reads the after text ("x"). A
  // deletion of 5 or more of 5 runs sets DeletesAll with position 0. Deleting 95 of 99 at the
  // bottom is allowed. A refused after-row field keeps the count it already read, such as -1.
  const Case cases[] = {
      {true, top, "2", "x", 5, none, "", 2, 0, false},
      {true, bottom, "2", "x", 5, none, "", 2, 5, false},
      {false, after, "2", "3", 5, none, "", -2, 3, false},
      {true, after, "94", "5", 5, none, "", 94, 5, false},
      {true, top, "0", "", 99, none, "", 0, 0, false},
      {false, top, "5", "x", 5, none, "", -5, 0, true},
      {false, after, "7", "x", 5, none, "", -7, 0, true},
      {true, top, "x", "2", 5, rows, "", 0, 0, false},
      {false, top, "", "2", 5, rows, "", 0, 0, false},
      {true, top, "-1", "2", 5, rows, "No. of Rows must be 0 or more, not -1.", 0, 0, false},
      {false, top, "-1", "2", 5, rows, "No. of Rows must be 0 or more, not -1.", 0, 0, false},
      {true, bottom, "95", "2", 5, rows,
       "A table holds at most 99 runs and this one has 5: at most 94 rows can be inserted, "
       "not 95.",
       0, 0, false},
      {true, bottom, "1", "2", 99, rows,
       "A table holds at most 99 runs and this one has 99: no rows can be inserted.", 0, 0,
       false},
      {false, bottom, "95", "2", 99, none, "", -95, 99, false},
      {true, after, "1", "two", 5, afterRow, "", 1, 0, false},
      {false, after, "1", "6", 5, afterRow,
       "After row must be a run of this table, from 0 to 5, not 6.", -1, 0, false},
      {true, after, "1", "-1", 5, afterRow,
       "After row must be a run of this table, from 0 to 5, not -1.", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.insert ? "insert " : "delete ") + c.rows + " after " + c.after);
    const TRunsRequest r = ReadRunsRequest(c.insert, c.where, c.rows, c.after, c.runs);
    EXPECT_EQ(r.Refused, c.refused);
    EXPECT_EQ(r.Problem, c.problem);
    EXPECT_EQ(r.DeletesAll, c.deletesAll);
    EXPECT_EQ(r.Count, c.count);
    EXPECT_EQ(r.Position, c.position);
  }
}

TEST(AlterValues, EveryFillMode) {
  struct Case {
    const char* what;
    int first, last;
    TFillMode mode;
    long double v, a;
    std::vector<long double> expected;
  };
  // Last Value spreads v to a evenly over the range: (20 - 10) / 4 steps gives 2.5. Multiplier
  // multiplies by a for each run: 1, 3, 9. Writing stops at run 5, so runs 4 and 5 get 0 and 1.
  const Case cases[] = {
      {"increment", 1, 5, fmIncrement, 10, 2, {10, 12, 14, 16, 18}},
      {"last value", 1, 5, fmLastValue, 10, 20, {10, 12.5L, 15, 17.5L, 20}},
      {"multiplier", 2, 4, fmMultiplier, 1, 3, {1, 1, 3, 9, 5}},
      {"last value on one run", 3, 3, fmLastValue, 7, 20, {1, 2, 7, 4, 5}},
      {"beyond the runs nothing is written", 4, 9, fmIncrement, 0, 1, {1, 2, 3, 0, 1}},
  };
  for (const Case& c : cases) {
    TTableColumnList table = numbered(5, 1);
    FillRunRange(table[0], c.first, c.last, c.mode, c.v, c.a);
    EXPECT_EQ(runsOf(table[0]), c.expected) << c.what;
  }
  TTableColumnList table = numbered(5, 1);
  // ClearRunRange sets runs 3 and 4 back to not entered.
  ClearRunRange(table[0], 3, 4);
  EXPECT_EQ(runsOf(table[0]), (std::vector<long double>{1, 2, N, N, 5}));
}

TEST(TableColumns, ChangingTheColumnsKeepsTheValuesOfThoseThatStay) {
  TTableColumnList table = NewTableColumns({"A", "B"}, 2);
  table[0].Values = {0, 1, 2};
  table[1].Values = {0, 3, 4};
  table[1].Format = {1, 0, 3};
  // B moves to position 1 and keeps its values and format. D is new, so it gets not-entered runs
  // and a new column's default format.
  ModifyTableColumns(table, {"B", "D"}, 2);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].Name, "B");
  EXPECT_EQ(table[0].Number, 1);
  EXPECT_EQ(runsOf(table[0]), (std::vector<long double>{3, 4}));
  EXPECT_EQ(table[0].Format.Fixed, 1);
  EXPECT_EQ(table[1].Name, "D");
  EXPECT_EQ(table[1].Number, 2);
  EXPECT_EQ(runsOf(table[1]), (std::vector<long double>{N, N}));
  EXPECT_EQ(table[1].Format.Fixed, 2);
  // New columns: numbered in order, names cut to 30 characters.
  const TTableColumnList fresh = NewTableColumns({std::string(40, 'X')}, 1);
  EXPECT_EQ(fresh[0].Name, std::string(30, 'X'));
  EXPECT_EQ(fresh[0].Format.Digits, 4);
}

} // namespace
