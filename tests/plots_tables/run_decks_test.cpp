// The run decks of a table: their names, the lines that get a run's values and suffixes, the
// undefined values that stop Run Table, and the tables that cannot be run at all.
#include "plots_tables/logic/Alterval_Fill.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_RunDecks.h"

#include "platform/text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace qor;

namespace {

TEST(RunDeckNames, SuffixAfterTheDecksBaseAndTMP) {
  EXPECT_EQ(RunDeckFileName("/runs/HOUSE.DCK", 1), "/runs/HOUSE.TMP");
  EXPECT_EQ(RunDeckFileName("/runs/HOUSE.DCK", 2), "/runs/HOUSE1.TMP");
  EXPECT_EQ(RunDeckFileName("/runs/HOUSE.DCK", 3), "/runs/HOUSE2.TMP");
  EXPECT_EQ(RunDeckFileName("/runs/HOUSE.DCK", 12), "/runs/HOUSE11.TMP");
  // The base is cut at the first "." of the file name; paths keep their letter case.
  EXPECT_EQ(RunDeckFileName("/v1.2/Case.x.DCK", 2), "/v1.2/Case1.TMP");
  EXPECT_EQ(RunDeckFileName("/runs/HOUSE", 1), "/runs/HOUSE.TMP");
  EXPECT_EQ(BareDeckName("/v1.2/house.dck"), "HOUSE");
  EXPECT_EQ(BareDeckName("HOUSE.DCK"), "HOUSE");
}

TEST(RunDeckLines, ValuesSuffixesAndUpperCaseButForFileNames) {
  const std::vector<std::string> names = {"HEIGHT", "AREA"};
  const std::vector<std::string> values = {"2.5000E+01", "-5.0000E-01"};
  struct Case {
    const char* line;
    const char* suffix;
    const char* expected;
  };
  const Case cases[] = {
      // The file name keeps its letter case; the deck's name is found in any case.
      {"assign house.lst 6", "2", "ASSIGN house2.lst 6"},
      {"assign house.lst 6", "", "ASSIGN house.lst 6"},
      {"ASSIGN HOUSE.LST 6", "2", "ASSIGN HOUSE2.LST 6"},
      {"assign results/House.out 7 ! the tank", "12", "ASSIGN results/House12.out 7 ! THE TANK"},
      {"assign\tresults/house.out\t7", "1", "ASSIGN\tresults/house1.out\t7"},
      {"ASSIGN OTHER.OUT 7", "2", "ASSIGN OTHER.OUT 7"},
      {"Assign other/out.dat 7", "2", "ASSIGN other/out.dat 7"},
      // A plain substring: a file that merely ends with the deck's name gets it too.
      {"ASSIGN MYHOUSE.OUT 7", "1", "ASSIGN MYHOUSE1.OUT 7"},
      // Behind blanks the line is still an ASSIGN statement, as the kernel reads it: its file
      // keeps its letter case and gets the suffix.
      {"  assign house.out 7", "1", "  ASSIGN house1.out 7"},
      {"\t Assign results/House.out 7", "3", "\t ASSIGN results/House3.out 7"},
      {"  assign house.out 7", "", "  ASSIGN house.out 7"},
      // The deck's name inside the keyword is no file name, behind blanks too.
      {"  ASSIGN.OUT 7", "1", "  ASSIGN.OUT 7"},
      {"   height = 3.0  * the wall", "1", "HEIGHT=2.5000E+01"},
      {"HEIGHTS=4", "1", "HEIGHTS=4"},
      {"area=1", "1", "AREA=-5.0000E-01"},
      {"=HEIGHT", "1", "=HEIGHT"},
      {"HEIGHT=1 AREA=2", "1", "HEIGHT=2.5000E+01"},
      {"* a comment about height = 3", "1", "* A COMMENT ABOUT HEIGHT = 3"},
      {"UNIT 3 TYPE 31 Lag", "1", "UNIT 3 TYPE 31 LAG"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RunDeckLine(c.line, "HOUSE", c.suffix, names, values), c.expected) << c.line;
  EXPECT_EQ(RunDeckLine("  ASSIGN.OUT 7", "SIGN", "1", names, values), "  ASSIGN.OUT 7");

  // The kernel reads whole lines: so are they written, the suffix included.
  const std::string sum = " + 1" + std::string(300, ' ') + "+ 2";
  EXPECT_EQ(RunDeckLine("x = 1" + sum, "HOUSE", "1", names, values), "X = 1" + sum);
  const std::string folder(300, 'd');
  EXPECT_EQ(RunDeckLine("assign " + folder + "/house.out 7", "HOUSE", "11", names, values),
            "ASSIGN " + folder + "/house11.out 7");
}

// The text a run deck gives a value, as the kernel reads it: a double. Beyond the doubles the
// kernel stops with "bad number"; below their smallest it reads zero.
TEST(RunDeckValues, OnlyTextsTheKernelCanReadAreGiven) {
  const TTableColumn column = NewTableColumn(1, "A", 1);
  struct Case {
    long double value;
    const char* text; // none: refused
  };
  const Case cases[] = {
      {25, "2.5000E+01"},
      {-0.5L, "-5.0000E-01"},
      {1E20L, "1.0000E+20"},
      // The program's infinity, which an emptied cell holds, is written "inf".
      {InfValue, nullptr},
      {-InfValue, nullptr},
      {-1.7976E308L, "-1.7976E+308"},
      {1E-400L, "1.0000E-400"},
      {-1E-400L, "-1.0000E-400"},
      {-1E400L, nullptr},
      {1E400L, nullptr},
      // Rounded to its five digits, it is beyond the largest double.
      {-1.79769E308L, nullptr},
      {HUGE_VALL, nullptr},
      {-HUGE_VALL, nullptr},
      {std::nanl(""), nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = RunValueText(column, c.value);
    if (c.text)
      EXPECT_EQ(text, std::string(c.text)) << static_cast<double>(c.value);
    else
      EXPECT_EQ(text, std::nullopt) << static_cast<double>(c.value);
  }
}

class RunDecks : public ::testing::Test {
protected:
  std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string deck() const { return path("house.DCK"); }
  void SetUp() override {
    ASSERT_TRUE(replaceFileAtomically(deck(), "* house\r\nASSIGN HOUSE.OUT 7\r\nCONSTANTS 2\r\n"
                                              "HEIGHT=  1.0000E+0000\r\nAREA=2\r\nEND\r\n"));
  }
  QTemporaryDir dir;
};

TEST_F(RunDecks, OneDeckPerRun) {
  TTableColumnList columns = NewTableColumns({"HEIGHT", "AREA"}, 3);
  for (int r = 1; r <= 3; ++r) {
    columns[0].Values[r] = 10 * r;
    columns[1].Values[r] = -0.5L;
  }
  const TRunDeckResult result = WriteRunDecks(deck(), columns, 3);
  EXPECT_FALSE(result.Failed) << result.Message;
  EXPECT_EQ(result.Names, (std::vector<std::string>{path("house.TMP"), path("house1.TMP"),
                                                    path("house2.TMP")}));
  EXPECT_EQ(readFileBytes(path("house.TMP")),
            "* HOUSE\r\nASSIGN HOUSE.OUT 7\r\nCONSTANTS 2\r\nHEIGHT=1.0000E+01\r\n"
            "AREA=-5.0000E-01\r\nEND\r\n");
  EXPECT_EQ(readFileBytes(path("house2.TMP")),
            "* HOUSE\r\nASSIGN HOUSE2.OUT 7\r\nCONSTANTS 2\r\nHEIGHT=3.0000E+01\r\n"
            "AREA=-5.0000E-01\r\nEND\r\n");
}

TEST_F(RunDecks, AnUndefinedValueStopsAtItsRun) {
  TTableColumnList columns = NewTableColumns({"HEIGHT", "AREA"}, 5);
  for (int r = 1; r <= 5; ++r) columns[0].Values[r] = columns[1].Values[r] = r;
  columns[1].Values[4] = NotEnteredValue;
  TRunDeckResult result = WriteRunDecks(deck(), columns, 5);
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.Message, "Parameter in the col #2, run #4 isn't defined");
  EXPECT_EQ(result.Names.size(), 3u);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path("house2.TMP"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("house3.TMP"))));

  // 1E20 itself is a value; the next extended above it is not; a blank cell neither; nor any
  // value that is no finite number, which no comparison with 1E20 catches.
  for (const long double v : {InfValue, std::nextafter(1E20L, 2E20L), -HUGE_VALL, HUGE_VALL,
                              std::nanl(""), -std::nanl("")}) {
    columns[1].Values[4] = v;
    result = WriteRunDecks(deck(), columns, 5);
    EXPECT_TRUE(result.Failed) << static_cast<double>(v);
    EXPECT_EQ(result.Message, "Parameter in the col #2, run #4 isn't defined");
    EXPECT_EQ(result.Names.size(), 3u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("house3.TMP"))));
  }
  // Nor a value that the kernel cannot read, typed or made by a series that overflowed.
  columns[1].Values[4] = -1E400L;
  result = WriteRunDecks(deck(), columns, 5);
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.Message, "Parameter in the col #2, run #4 isn't defined");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path("house3.TMP"))));
  FillRunRange(columns[1], 1, 5, fmMultiplier, -1E200L, 1E200L);
  result = WriteRunDecks(deck(), columns, 5);
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.Message, "Parameter in the col #2, run #2 isn't defined");
  EXPECT_EQ(result.Names.size(), 1u);
  for (int r = 1; r <= 5; ++r) columns[1].Values[r] = r;
  // Large negative values are values.
  columns[1].Values[4] = -1E30L;
  result = WriteRunDecks(deck(), columns, 5);
  EXPECT_FALSE(result.Failed) << result.Message;
  EXPECT_NE(readFileBytes(path("house3.TMP"))->find("AREA=-1.0000E+30"), std::string::npos);
  columns[1].Values[4] = 1E20L;
  result = WriteRunDecks(deck(), columns, 5);
  EXPECT_FALSE(result.Failed) << result.Message;
  EXPECT_NE(readFileBytes(path("house3.TMP"))->find("AREA=1.0000E+20"), std::string::npos);
}

// The table file's 96-character slots are only a record: the run decks keep their whole names.
TEST_F(RunDecks, NamesLongerThanTheSlotsAreWrittenWhole) {
  const std::size_t used = path("").size() + std::string("/HOUSE").size();
  ASSERT_LT(used, 92u);
  const std::string deep = path(std::string(92 - used, 'd'));
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
  const std::string longDeck = deep + "/HOUSE.DCK";
  ASSERT_TRUE(replaceFileAtomically(longDeck, "CONSTANTS 1\r\nA=1\r\nEND\r\n"));
  TTableColumnList columns = NewTableColumns({"A"}, 11);
  for (int r = 1; r <= 11; ++r) columns[0].Values[r] = r;
  const TRunDeckResult result = WriteRunDecks(longDeck, columns, 11);
  EXPECT_FALSE(result.Failed) << result.Message;
  ASSERT_EQ(result.Names.size(), 11u);
  EXPECT_EQ(result.Names[10], deep + "/HOUSE10.TMP");
  EXPECT_GT(result.Names[10].size(), 96u);
  EXPECT_EQ(readFileBytes(result.Names[10]), "CONSTANTS 1\r\nA=1.1000E+01\r\nEND\r\n");
}

// A run deck whose file name is longer than its directory allows is refused with the system's
// reason before any run deck is written.
TEST_F(RunDecks, NamesTheFileSystemCannotTakeAreRefusedWithTheirReason) {
  // 251 characters before ".DCK": run 1's deck fits, run 2's "HOUSE...1.TMP" has 256.
  const std::string base = std::string(246, 'h') + "HOUSE";
  const std::string longDeck = path(base + ".DCK");
  ASSERT_TRUE(replaceFileAtomically(longDeck, "CONSTANTS 1\r\nA=1\r\nEND\r\n"));
  TTableColumnList columns = NewTableColumns({"A"}, 2);
  columns[0].Values[1] = columns[0].Values[2] = 1;
  const TRunDeckResult result = WriteRunDecks(longDeck, columns, 2);
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.Message, "The run deck " + path(base + "1.TMP") +
                                " of this table cannot be made: " + std::strerror(ENAMETOOLONG) +
                                ".");
  EXPECT_TRUE(result.Names.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path(base + ".TMP"))));
  // A single run's deck fits.
  EXPECT_FALSE(WriteRunDecks(longDeck, columns, 1).Failed);
}

// The kernel reads whole lines, so the run decks keep them whole: an equation and an ASSIGN
// line longer than 255 characters reach every run as the deck has them, the ASSIGN line with
// the run's suffix.
TEST_F(RunDecks, LinesLongerThan255CharactersAreWrittenWhole) {
  TTableColumnList columns = NewTableColumns({"HEIGHT"}, 12);
  for (int r = 1; r <= 12; ++r) columns[0].Values[r] = r;
  const std::string sum = "X = 1" + std::string(280, ' ') + " + 2";
  const std::string folder(250, 'x');
  ASSERT_TRUE(replaceFileAtomically(deck(), "CONSTANTS 1\r\nHEIGHT=1\r\nASSIGN " + folder +
                                                "/HOUSE.OUT 7\r\nEQUATIONS 1\r\n" + sum +
                                                "\r\nEND\r\n"));
  const TRunDeckResult result = WriteRunDecks(deck(), columns, 12);
  ASSERT_FALSE(result.Failed) << result.Message;
  ASSERT_EQ(result.Names.size(), 12u);
  EXPECT_EQ(readFileBytes(result.Names[11]),
            "CONSTANTS 1\r\nHEIGHT=1.2000E+01\r\nASSIGN " + folder +
                "/HOUSE11.OUT 7\r\nEQUATIONS 1\r\n" + sum + "\r\nEND\r\n");
}

// A deck named like its first run deck would be overwritten by it and deleted after the run.
TEST_F(RunDecks, ADeckThatWouldBeItsOwnRunDeckIsRefused) {
  ASSERT_TRUE(replaceFileAtomically(path("RUN.TMP"), "CONSTANTS 1\r\nA=1\r\nEND\r\n"));
  TTableColumnList columns = NewTableColumns({"A"}, 2);
  columns[0].Values[1] = columns[0].Values[2] = 5;
  const TRunDeckResult result = WriteRunDecks(path("RUN.TMP"), columns, 2);
  EXPECT_TRUE(result.Failed);
  EXPECT_NE(result.Message.find("would replace its deck"), std::string::npos);
  EXPECT_EQ(readFileBytes(path("RUN.TMP")), "CONSTANTS 1\r\nA=1\r\nEND\r\n");
}

TEST_F(RunDecks, ADeckThatCannotBeReadIsReported) {
  TTableColumnList columns = NewTableColumns({"A"}, 1);
  columns[0].Values[1] = 1;
  const TRunDeckResult result = WriteRunDecks(path("GONE.DCK"), columns, 1);
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.Message, "The deck " + path("GONE.DCK") + " of this table cannot be read.");
  // Nothing to write for a table without runs.
  EXPECT_FALSE(WriteRunDecks(path("GONE.DCK"), columns, 0).Failed);
}

// The run decks of a deck whose name, folder and output folder are lower case, run through
// the demo kernel as the runner calls it: each run writes its own output file under the name
// that the deck gives it, and the kernel accepts every run deck.
TEST(RunDecksThroughTheKernel, LowerCaseNamesReachTheKernelAsWritten) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/work/runs";
  ASSERT_TRUE(QDir().mkpath(folder + "/results"));
  auto demo = readFileBytes(QOR_DEMO_DIR "/HEATING.DCK");
  ASSERT_TRUE(demo);
  const std::string assign = "ASSIGN HEATING.OUT 7";
  const std::size_t at = demo->find(assign);
  ASSERT_NE(at, std::string::npos);
  demo->replace(at, assign.size(), "assign results/heat.out 7");
  const std::string deck = folder.toStdString() + "/heat.dck";
  ASSERT_TRUE(replaceFileAtomically(deck, *demo));

  TTableColumnList columns = NewTableColumns({"AREA", "VOLUME"}, 2);
  columns[0].Values[1] = 2;
  columns[0].Values[2] = 8;
  columns[1].Values[1] = columns[1].Values[2] = 0.3L;
  const TRunDeckResult result = WriteRunDecks(deck, columns, 2);
  ASSERT_FALSE(result.Failed) << result.Message;
  ASSERT_EQ(result.Names, (std::vector<std::string>{folder.toStdString() + "/heat.TMP",
                                                    folder.toStdString() + "/heat1.TMP"}));
  for (const std::string& runDeck : result.Names) {
    ASSERT_LE(runDeck.size(), 79u); // what the kernel's deck name holds
    QProcess driver;
    driver.start(QOR_BINARY_DIR "/kernel/driver/QORDRIVE", {QString::fromStdString(runDeck)});
    ASSERT_TRUE(driver.waitForFinished(120000));
    EXPECT_EQ(driver.exitCode(), 0) << runDeck << driver.readAllStandardError().toStdString();
  }
  const auto first = readFileBytes(folder.toStdString() + "/results/heat.out");
  const auto second = readFileBytes(folder.toStdString() + "/results/heat1.out");
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(first->empty());
  EXPECT_NE(*first, *second); // the larger collector heats the tank faster
  EXPECT_EQ(QDir(folder + "/results").entryList(QDir::Files),
            (QStringList{"heat.out", "heat1.out"}));
  EXPECT_NE(readFileBytes(folder.toStdString() + "/heat1.LST")->find("AREA=8.0000E+00"),
            std::string::npos);
}

} // namespace
