// The deck editor's window-free logic: choice files, number fields and their units, the reader
// of annotated decks, and the write-back.
#include "QorpadTestSupport.h"

#include "deck_editor/logic/Makeqorp_Generator.h"
#include "deck_editor/logic/Qorpad_Choice.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_Units.h"
#include "deck_editor/logic/Qorpad_WriteBack.h"
#include "platform/text/NumberReading.h"
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace {

TEST(ChoiceFiles, FieldsAreSplitAtCommasAndTabs) {
  struct Case {
    const char* line;
    int n;
    const char* field;
  } cases[] = {
      {"a, b ,c", 1, "a"},          {"a, b ,c", 2, "b "},   // blanks before a separator stay
      {"a, b ,c", 3, "c"},          {"a, b ,c", 4, ""},     // past the last field
      {"x\ty\tz", 2, "y"},          {"a\tb,c", 3, "c"},     // tabs only, and both mixed
      {" lead ,  trail  ", 2, "trail"}, {"one", 0, ""},     // the last field trimmed
      {"", 1, ""},                  {",,x", 3, "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetField(c.line, c.n), c.field) << c.line << " " << c.n;
}

TEST(ChoiceFiles, AFirstLineWithoutACountIsKnown) {
  const struct {
    const char* first;
    bool hasCount;
    int count;
  } cases[] = {{"5 entries", true, 5}, {"  +3", true, 3}, {"0", true, 0},   {"-2", true, 0},
               {"Flat plate,0.75", false, 0}, {"x5", false, 0}, {"", false, 0}, {"-", false, 0}};
  TDeckDir dir;
  for (const auto& c : cases) {
    TChoiceFile file;
    ASSERT_TRUE(file.Read(dir.Write("C.CHO", Lines({c.first, "Tubes,0.65"}))));
    EXPECT_EQ(file.HasCount, c.hasCount) << c.first;
    EXPECT_EQ(file.Count, c.count) << c.first;
  }
}

TEST(ChoiceFiles, EntriesAndLookUp) {
  TDeckDir dir;
  const std::string path = dir.Write("C.CHO", Lines({"5 entries, of which the file holds four",
                                                     "Flat plate,FP,0.75",
                                                     "Tubes\tET\t0.65",
                                                     "flat plate,FP2,0.70",
                                                     "Unglazed , UG ,0.85"}));
  TChoiceFile file;
  ASSERT_TRUE(file.Read(path));
  EXPECT_EQ(file.Count, 5);
  ASSERT_EQ(file.Entries.size(), 4u);
  std::string text;
  int index = -1;
  // A key that differs in letter case only matches; the first of two equal keys wins.
  EXPECT_TRUE(file.LookUp(1, 2, "et", 0, text, index));
  EXPECT_EQ(text, "Tubes");
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(file.LookUp(2, 1, "FLAT PLATE", 0, text, index));
  EXPECT_EQ(text, "FP");
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(file.LookUp(3, 2, "UG ", 0, text, index));
  EXPECT_EQ(text, "0.85");
  // No match: "not found" and the first entry; the entry the count promises past the end of
  // the file is empty and matches no text.
  index = 3;
  EXPECT_FALSE(file.LookUp(1, 2, "XX", 0, text, index));
  EXPECT_EQ(text, "not found");
  EXPECT_EQ(index, 0);
  // An empty key text compares numbers, and a key that is no number reads as 0.
  EXPECT_TRUE(file.LookUp(3, 2, "", 0, text, index));
  EXPECT_EQ(text, "0.75");
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(file.LookUp(1, 3, "", 0.85L, text, index));
  EXPECT_EQ(text, "Unglazed "); // the blank before its comma stays
  EXPECT_EQ(index, 3);

  // A count far beyond the file reads what is there, at once.
  ASSERT_TRUE(file.Read(dir.Write("BIG.CHO", Lines({"2000000000", "a,1"}))));
  EXPECT_EQ(file.Entries.size(), 1u);
  EXPECT_FALSE(file.LookUp(1, 2, "2", 0, text, index));
  // A first line that is no count gives no entries.
  ASSERT_TRUE(file.Read(dir.Write("NONE.CHO", Lines({"entries", "a,1"}))));
  EXPECT_EQ(file.Count, 0);
  EXPECT_TRUE(file.Entries.empty());
}

TEST(ChoiceFiles, AFileThatDoesNotOpen) {
  TChoiceFile file;
  EXPECT_FALSE(file.Read("/nonexistent/C.CHO"));
  EXPECT_EQ(file.OpenError(), ENOENT);
  EXPECT_EQ(ChoiceFileOpenMessage("/nonexistent/C.CHO", ENOENT),
            "File /nonexistent/C.CHO was not found");
  EXPECT_EQ(ChoiceFileOpenMessage("C.CHO", EACCES),
            "Error #13 (Permission denied).  Could not read C.CHO");
}

TNumberField Celsius() {
  TNumberField f;
  f.Offset = 17.7778L;
  f.Factor = 1.8L;
  f.Minimum = -50;
  f.Maximum = 200;
  f.Format = FormatOfMaximum("200.0");
  return f;
}

TEST(NumberFields, FormatFollowsTheTextOfTheMaximum) {
  struct Case {
    const char* text;
    int fixed, digits;
  } cases[] = {{"1000.00", 1, 2}, {" 100 ", 1, 0}, {"10.", 1, 0},
               {"1E6", 0, 4},     {"2.5e-3", 0, 4}, {"0.0001", 1, 4}};
  for (const auto& c : cases) {
    const TNumberFormat f = FormatOfMaximum(c.text);
    EXPECT_EQ(f.Fixed, c.fixed) << c.text;
    EXPECT_EQ(f.Digits, c.digits) << c.text;
  }
}

TEST(NumberFields, UnitsBothWaysWithAnOffset) {
  const TNumberField c = Celsius();
  EXPECT_NEAR(double(ToEnglish(c, 100)), 212.00004, 1e-9);
  EXPECT_NEAR(double(ToSI(c, 32)), 32 / 1.8 - 17.7778, 1e-12);
  for (long double si : {-50.0L, 0.0L, 4.19L, 123.456L})
    EXPECT_NEAR(double(ToSI(c, ToEnglish(c, si))), double(si), 1e-12);
  EXPECT_EQ(FieldText(c, 100, SIUnits), "100.0");
  EXPECT_EQ(FieldText(c, 100, EnglishUnits), "212.0");
  EXPECT_EQ(InUnits(c, 20, SIUnits), 20);
}

TEST(NumberFields, TheCheckAndItsMessages) {
  const TNumberField c = Celsius();
  struct Case {
    const char* text;
    int units;
    const char* message;
  } cases[] = {
      {"", SIUnits, "The input field is empty"},
      {"12a", SIUnits, "Illegal character in input"},
      {"5 ", SIUnits, "Illegal character in input"},
      {"5.", SIUnits, ""},        // a text ending in a point is a number
      {"-50", SIUnits, ""},       // both limits are allowed
      {"200.0", SIUnits, ""},
      {"200.01", SIUnits, "This parameter must be >= -50.0 and <= 200.0"},
      // English units: the value is converted before it is checked, and the limits are shown
      // in the units shown.
      {"300", EnglishUnits, ""},  // 148.9 C: within the limits, though above the SI maximum
      {"392.0", EnglishUnits, ""}, // the maximum as shown
      {"-58", EnglishUnits, ""},
      {"392.1", EnglishUnits, "This parameter must be >= -58.0 and <= 392.0"},
      {"-60", EnglishUnits, "This parameter must be >= -58.0 and <= 392.0"},
  };
  for (const auto& x : cases) {
    const TResult<long double> si = CheckFieldText(c, x.text, x.units);
    EXPECT_EQ(bool(si), x.message[0] == '\0') << x.text;
    EXPECT_EQ(si.Error(), x.message) << x.text;
  }
  TResult<long double> si = CheckFieldText(c, "300", EnglishUnits);
  ASSERT_TRUE(si) << si.Error();
  EXPECT_NEAR(double(*si), 300 / 1.8 - 17.7778, 1e-9);
  si = CheckFieldText(c, "5.", SIUnits);
  ASSERT_TRUE(si) << si.Error();
  EXPECT_EQ(*si, 5);
}

// The number fields of the demo installation: those of its annotated decks, and those that the
// generator makes of its plain decks from its type files, with the simulation card.
std::vector<TLineNode> DemoNumberRows() {
  const TTellUser quiet = [](const std::string&) {}; // a demo deck names a type without its file
  TDeckDir out;
  std::vector<std::string> decks;
  const QDir demo(QOR_DEMO_DIR);
  for (const QString& name : demo.entryList({"*.QPD"}, QDir::Files))
    decks.push_back(demo.filePath(name).toStdString());
  for (const QString& name : demo.entryList({"*.DCK"}, QDir::Files)) {
    TDeckGenerator generator;
    if (!generator.MakeDeck(demo.filePath(name).toStdString(), QOR_DEMO_DIR, quiet)) continue;
    for (TUnitInfo& unit : generator.UnitList) {
      for (TInfoItem& info : unit.ParamInfos) info.Selected = 1;
      for (TInfoItem& info : unit.InputInfos) info.Selected = 1;
    }
    decks.push_back(out.File(name.toStdString() + ".QPD"));
    const TResult<> written =
        generator.WriteAnnotatedDeck(decks.back(), false, true, QOR_DEMO_DIR, quiet);
    EXPECT_TRUE(written) << written.Error();
  }
  std::vector<TLineNode> rows;
  for (const std::string& deck : decks) {
    TResult<TFormDeck> form = ReadAnnotatedDeck(deck, QOR_DEMO_DIR);
    EXPECT_TRUE(form) << deck << ": " << form.Error();
    if (!form) continue;
    for (TLineNode& row : form->Rows)
      if (row.Kind == TRowKind::Number) rows.push_back(std::move(row));
  }
  return rows;
}

// Every number field of the demo, in both unit systems: its limits as the field shows them are
// accepted and stored within the SI limits, at the limit itself where the limit shown is
// rounded beyond it (0.264 gal is the minimum shown of 0.001 m3 and is stored as 0.001, not
// 0.000999); a value one step of the last digit shown beyond a limit shown is refused.
TEST(NumberFields, TheLimitsShownAreStoredWithinTheLimitsInEveryUnitOfTheDemo) {
  const std::vector<TLineNode> rows = DemoNumberRows();
  ASSERT_GE(rows.size(), 20u);
  int clamped = 0;
  for (const TLineNode& row : rows) {
    const TNumberField& n = row.Number;
    SCOPED_TRACE(row.Annotation);
    const long double step = n.Format.Fixed ? std::pow(10.0L, -n.Format.Digits) : 0;
    for (int units : {SIUnits, EnglishUnits}) {
      const long double a = InUnits(n, n.Minimum, units);
      const long double b = InUnits(n, n.Maximum, units);
      const long double lower = std::min(a, b);
      const long double upper = std::max(a, b);
      for (long double limit : {lower, upper}) {
        const std::string text = RealToText(n.Format, limit);
        const TResult<long double> si = CheckFieldText(n, text, units);
        ASSERT_TRUE(si) << text << " in units " << units << ": " << si.Error();
        EXPECT_GE(*si, n.Minimum) << text;
        EXPECT_LE(*si, n.Maximum) << text;
        long double shown = 0;
        int code = 0;
        TextToRealDot(text, shown, code);
        if (FromUnits(n, shown, units) != *si) ++clamped;
      }
      if (step == 0) continue;
      for (long double beyond : {lower - step, upper + step}) {
        const std::string text = RealToText(n.Format, beyond);
        EXPECT_FALSE(CheckFieldText(n, text, units)) << text << " in units " << units;
      }
    }
  }
  EXPECT_GT(clamped, 0); // the demo has limits whose English text is rounded beyond them
  const std::string volume =
      "*|Tank volume                                |m3|gal|0|264.172|0.001|100.000|21";
  const auto tank = std::find_if(rows.begin(), rows.end(),
                                 [&](const TLineNode& r) { return r.Annotation == volume; });
  ASSERT_NE(tank, rows.end());
  const TResult<long double> si = CheckFieldText(tank->Number, "0.264", EnglishUnits);
  ASSERT_TRUE(si) << si.Error();
  EXPECT_EQ(*si, tank->Number.Minimum);
}

TEST(WriteBack, NumberTextsOfThirteenCharacters) {
  const std::pair<long double, const char*> cases[] = {
      {1, " 1.0000E+0000"},      {-0.5L, "-5.0000E-0001"}, {4.19L, " 4.1900E+0000"},
      {123456, " 1.2346E+0005"}, {0, " 0.0000E+0000"},   {1E-300L, " 1.0000E-0300"},
      {-9.99995E10L, "-1.0000E+0011"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(StandardRealText(x), text) << double(x);
  EXPECT_EQ(NumberLine("AREA", 4), "AREA=  4.0000E+0000");
  EXPECT_EQ(NameValueLine("MONTH", "3"), "MONTH= 3");
  EXPECT_EQ(AssignLine("ASSIGN", "out/SOLAR.OUT", 7), "ASSIGN out/SOLAR.OUT 7");
  EXPECT_EQ(HeadingLine("*|*Project|Old name|7", "Project", "New"), "*|*Project|New|7");
  EXPECT_EQ(HeadingLine("*|*Project|Old name", "Project", "New"), "*|*Project|New");
  EXPECT_EQ(HeadingLine("*|*Project|Old|7|x", "Project", ""), "*|*Project||7|x");
}

TEST(WriteBack, OnlyTheChangedLinesChangeAndKeepTheirEnds) {
  const std::string bytes = "one\r\ntwo\nthree\r\n\r\nlast without end";
  EXPECT_EQ(ReplaceLines(bytes, {}), bytes);
  EXPECT_EQ(ReplaceLines(bytes, {{2, "TWO"}, {5, "LAST"}, {9, "past the end"}}),
            "one\r\nTWO\nthree\r\n\r\nLAST");
  EXPECT_EQ(ReplaceLines(bytes, {{1, "first"}, {1, "second"}, {4, "x"}}),
            "second\r\ntwo\nthree\r\nx\r\nlast without end");
}

// A deck with a line longer than 255 characters, a byte above 127 and no end after its last line:
// the backup is its exact copy, and the deck keeps every byte that did not change.
TEST(WriteBack, InPlaceKeepsABackupByteForByte) {
  TDeckDir dir;
  const std::string longLine = "* " + std::string(300, 'x');
  const std::string old = "AREA=4\r\n" + longLine + "\r\n*\xE9t\xE9\r\nEND";
  const std::string deck = dir.Write("v1.2.house.QPD", old);
  dir.Write("v1.BAK", "an older backup");
  const TResult<std::string> copy = WriteAnnotatedDeck(deck, deck, {{1, NumberLine("AREA", 5)}}, old);
  ASSERT_TRUE(copy) << copy.Error();
  EXPECT_EQ(dir.Read("v1.BAK"), old);
  const std::string written = "AREA=  5.0000E+0000\r\n" + longLine + "\r\n*\xE9t\xE9\r\nEND";
  EXPECT_EQ(dir.Read("v1.2.house.QPD"), written);
  EXPECT_EQ(*copy, written);
}

TEST(WriteBack, SaveAsAnotherFileMakesNoBackup) {
  TDeckDir dir;
  const std::string deck = dir.Write("A.QPD", "X=1\r\nEND\r\n");
  ASSERT_TRUE(WriteAnnotatedDeck(deck, dir.File("B.QPD"), {{1, "X= 2"}}, "X=1\r\nEND\r\n"));
  EXPECT_EQ(dir.Read("A.QPD"), "X=1\r\nEND\r\n");
  EXPECT_EQ(dir.Read("B.QPD"), "X= 2\r\nEND\r\n");
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_FALSE(dir.Exists("B.BAK"));
}

// Another name of the same file is the same file: it is rewritten in place with its backup,
// not read from while it is emptied.
TEST(WriteBack, AnotherNameOfTheSameFileIsRewrittenInPlace) {
  TDeckDir dir;
  QDir(QString::fromStdString(dir.Path())).mkpath("sub");
  const std::string deck = dir.Write("A.QPD", "X=1\r\nEND\r\n");
  ASSERT_EQ(::symlink(deck.c_str(), dir.File("LINK.QPD").c_str()), 0);
  const std::string names[] = {dir.Path() + "/sub/../A.QPD", dir.File("LINK.QPD")};
  int value = 2;
  for (const std::string& other : names) {
    EXPECT_TRUE(SameFile(deck, other)) << other;
    const std::string before = dir.Read("A.QPD");
    const std::string line = "X= " + std::to_string(value++);
    ASSERT_TRUE(WriteAnnotatedDeck(deck, other, {{1, line}}, before)) << other;
    EXPECT_EQ(dir.Read("A.QPD"), line + "\r\nEND\r\n") << other;
    EXPECT_EQ(dir.Read("A.BAK"), before) << other;
  }
  EXPECT_FALSE(SameFile(deck, dir.File("B.QPD")));
}

// Each step that fails stops the write and says which step failed and why: the deck read, the
// copy into its backup (here a directory in the backup's way), the new deck written.
TEST(WriteBack, AFailedStepStopsTheWriteAndSaysWhatFailedAndWhy) {
  TDeckDir dir;
  const std::string deck = dir.Write("A.QPD", "X=1\r\n");
  QDir top(QString::fromStdString(dir.Path()));
  top.mkpath("A.BAK");
  top.mkpath("DIR.QPD");
  const struct {
    std::string from, to, message;
  } cases[] = {
      {deck, deck,
       "Error #21 (Is a directory).  Could not copy " + deck + " to " + dir.File("A.BAK")},
      {dir.File("DIR.QPD"), dir.File("B.QPD"),
       "Error #21 (Is a directory).  Could not read " + dir.File("DIR.QPD")},
      {deck, dir.File("none/B.QPD"),
       "Error #2 (No such file or directory).  Could not write " + dir.File("none/B.QPD")},
  };
  for (const auto& c : cases) {
    const TResult<std::string> written = WriteAnnotatedDeck(c.from, c.to, {{1, "X= 2"}}, "X=1\r\n");
    EXPECT_FALSE(written) << c.message;
    EXPECT_EQ(dir.Read("A.QPD"), "X=1\r\n");
    EXPECT_FALSE(dir.Exists("B.QPD"));
    EXPECT_EQ(written.Error(), c.message);
  }
}

// The changes go by the line numbers of the deck as the form read it: a deck that holds
// anything else since (a line put in above them, a value changed by another program) is left
// as it is, with no backup and no new deck, whether it is saved in place or under a new name.
TEST(WriteBack, ADeckChangedSinceItWasReadIsNotWritten) {
  TDeckDir dir;
  const std::string read = "*QORPAD\r\nX=1\r\n*|X|m|ft|0|1|0|10\r\nEND\r\n";
  const std::string changed[] = {
      "*QORPAD\r\n* a note\r\nX=1\r\n*|X|m|ft|0|1|0|10\r\nEND\r\n",
      "*QORPAD\r\nX=3\r\n*|X|m|ft|0|1|0|10\r\nEND\r\n",
      "*QORPAD\r\nX=1\r\n*|X|m|ft|0|1|0|10\r\nEND\r\n\r\n",
  };
  for (const std::string& now : changed) {
    for (const std::string& to : {dir.File("A.QPD"), dir.File("B.QPD")}) {
      SCOPED_TRACE(now + " to " + to);
      const std::string deck = dir.Write("A.QPD", now);
      const TResult<std::string> written = WriteAnnotatedDeck(deck, to, {{2, "X=  2.0000E+0000"}}, read);
      ASSERT_FALSE(written);
      EXPECT_EQ(written.Error(), deck + " has been changed since the form read it.  " + to +
                                     " was not saved.");
      EXPECT_EQ(dir.Read("A.QPD"), now);
      EXPECT_FALSE(dir.Exists("A.BAK"));
      EXPECT_FALSE(dir.Exists("B.QPD"));
    }
  }
}

TEST(WriteBack, ADeckThatWasDeletedIsWrittenFromItsCopy) {
  TDeckDir dir;
  const std::string deck = dir.File("GONE.QPD");
  ASSERT_TRUE(WriteAnnotatedDeck(deck, deck, {{1, "X= 2"}}, "X=1\r\nEND\r\n"));
  EXPECT_EQ(dir.Read("GONE.QPD"), "X= 2\r\nEND\r\n");
  EXPECT_FALSE(dir.Exists("GONE.BAK"));
}

class DeckReading : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("C.CHO", Lines({"3", "Flat plate,0.75,4.5", "Tubes,0.65,1.5", "Bare,0.85,15"}));
    dir.Write("LOGS.CHO", Lines({"2", "Hourly\tH.OUT", "Daily\tD.OUT"}));
    dir.Write("DATA.OUT", "x\r\n");
    dir.Picture("PIC.BMP", 40, 30);
  }
  // Reads text as the deck F.QPD into deck; false with the message in error.
  bool Read(const std::string& text) {
    path = dir.Write("F.QPD", text);
    TResult<TFormDeck> read = ReadAnnotatedDeck(path, installation.Path());
    error = read.Error();
    if (read) deck = std::move(*read);
    return bool(read);
  }
  TDeckDir dir;
  TDeckDir installation;
  std::string path;
  TFormDeck deck;
  std::string error;
};

TEST_F(DeckReading, EveryKindOfAnnotation) {
  std::vector<long> progress;
  path = dir.Write("F.QPD", Lines({
                                "*QORPAD",                                       // 1
                                "*|<picture>   PIC.BMP",                         // 2
                                "*|*Project|Demo|7",                             // 3
                                "*|<BEFORE> ./Prepare In.DAT",                   // 4
                                "*|<after>  cp -f A B ",                         // 5
                                "*|*          TANK",                             // 6
                                "TEMPERATURE1= 2.0000E+0001",                    // 7
                                "",                                              // 8
                                "*|Initial temperature   |C|F|17.7778|1.8|-50|200.0|24", // 9
                                "ETA0=0.65",                                     // 10
                                "*|<Collector model |C.CHO|1|2|12",              // 11
                                "A1=1.5",                                        // 12
                                "*|<|C.CHO|0|3|0",                               // 13
                                "ASSIGN D.OUT 7",                                // 14
                                "*|<Log|LOGS.CHO|1|2|51",                        // 15
                                "assign DATA.OUT  8",                            // 16
                                "*|?Data file|52",                               // 17
                                "STEP=0.25",                                     // 18
                                "*|Time step|h|h|0|1|0.01|1.00|",                // 19
                                "END"}));
  TResult<TFormDeck> read =
      ReadAnnotatedDeck(path, installation.Path(), [&](long line) { progress.push_back(line); });
  ASSERT_TRUE(read) << read.Error();
  const TFormDeck& deck = *read;
  EXPECT_EQ(progress.size(), 20u);
  EXPECT_EQ(progress.back(), 20);
  // The commands keep their letter case: file names depend on it.
  EXPECT_EQ(deck.BeforeCommand, "./Prepare In.DAT");
  EXPECT_EQ(deck.AfterCommand, "cp -f A B");
  ASSERT_EQ(deck.Rows.size(), 9u);

  const TLineNode& picture = deck.Rows[0];
  EXPECT_EQ(picture.Kind, TRowKind::Picture);
  EXPECT_EQ(picture.PictureFile, dir.File("PIC.BMP"));
  EXPECT_EQ(picture.Index, 0);
  EXPECT_EQ(picture.HelpTopic, NoHelpTopic);
  EXPECT_EQ(picture.LineNo, 0);

  const TLineNode& project = deck.Rows[1];
  EXPECT_EQ(project.Kind, TRowKind::Heading);
  EXPECT_EQ(project.Caption, "Project");
  EXPECT_TRUE(project.HasField);
  EXPECT_EQ(project.FieldText, "Demo");
  EXPECT_EQ(project.HelpTopic, 7);
  EXPECT_EQ(project.LineNo, 3);
  EXPECT_EQ(project.Index, 1);
  EXPECT_FALSE(deck.Rows[2].HasField);
  EXPECT_EQ(deck.Rows[2].Caption, "          TANK");

  // The value line is the last line before the annotation that is not empty, and its name
  // stays whole.
  const TLineNode& t = deck.Rows[3];
  EXPECT_EQ(t.Kind, TRowKind::Number);
  EXPECT_EQ(t.Name, "TEMPERATURE1");
  EXPECT_EQ(t.LineNo, 7);
  EXPECT_EQ(t.DeckLine, "TEMPERATURE1= 2.0000E+0001");
  EXPECT_EQ(t.Value, 20);
  EXPECT_EQ(t.Caption, "Initial temperature   ");
  EXPECT_EQ(t.SIUnit, "C");
  EXPECT_EQ(t.EngUnit, "F");
  EXPECT_EQ(t.Number.Offset, 17.7778L);
  EXPECT_EQ(t.Number.Factor, 1.8L);
  EXPECT_EQ(t.Number.Minimum, -50);
  EXPECT_EQ(t.Number.Maximum, 200);
  EXPECT_EQ(t.Number.Format.Fixed, 1);
  EXPECT_EQ(t.Number.Format.Digits, 1);
  EXPECT_EQ(t.HelpTopic, 24);
  EXPECT_EQ(t.Index, 3);

  const TLineNode& model = deck.Rows[4];
  EXPECT_EQ(model.Kind, TRowKind::List);
  EXPECT_EQ(model.Name, "ETA0");
  EXPECT_EQ(model.ListValue, "0.65");
  EXPECT_EQ(model.Items, (std::vector<std::string>{"Flat plate", "Tubes", "Bare"}));
  EXPECT_EQ(model.Choice, 1);
  EXPECT_TRUE(model.Matched);
  EXPECT_EQ(model.HelpTopic, 12);
  EXPECT_EQ(model.Index, 4);

  // A hidden list takes no row: the next row has its index.
  const TLineNode& hidden = deck.Rows[5];
  EXPECT_FALSE(hidden.Shown());
  EXPECT_TRUE(hidden.Caption.empty());
  EXPECT_TRUE(hidden.Items.empty());
  EXPECT_EQ(hidden.KeyColumn, 3);
  EXPECT_EQ(hidden.Index, 5);
  const TLineNode& log = deck.Rows[6];
  EXPECT_EQ(log.Index, 5);
  EXPECT_TRUE(log.IsAssign);
  EXPECT_EQ(log.Name, "ASSIGN");
  EXPECT_EQ(log.ListValue, "D.OUT");
  EXPECT_EQ(log.LogicalUnit, 7);
  EXPECT_EQ(log.Choice, 1);

  const TLineNode& file = deck.Rows[7];
  EXPECT_EQ(file.Kind, TRowKind::File);
  EXPECT_EQ(file.Name, "assign");
  EXPECT_EQ(file.FileName, "DATA.OUT");
  EXPECT_EQ(file.LogicalUnit, 8);
  EXPECT_EQ(file.Caption, "Data file");
  EXPECT_EQ(file.HelpTopic, 52);

  // A number annotation that ends with the "|" after its maximum has help number 0.
  EXPECT_EQ(deck.Rows[8].HelpTopic, 0);
  EXPECT_EQ(deck.Rows[8].Number.Format.Digits, 2);
}

TEST_F(DeckReading, AValueThatIsNoKeyShowsTheFirstItem) {
  ASSERT_TRUE(Read(Lines({"ETA0=0.5", "*|<Model|C.CHO|1|2|1"}))) << error;
  EXPECT_FALSE(deck.Rows[0].Matched);
  EXPECT_EQ(deck.Rows[0].Choice, 0);
  EXPECT_EQ(deck.Rows[0].ListValue, "0.5");
}

TEST_F(DeckReading, ADeckWithoutAnnotationsGivesNoRows) {
  ASSERT_TRUE(Read(Lines({"* plain", "CONSTANTS 1", "A=1", "END"}))) << error;
  EXPECT_TRUE(deck.Rows.empty());
}

TEST_F(DeckReading, MalformedLinesAreReportedWithTheFileAndLine) {
  struct Case {
    const char* value;
    const char* annotation;
  } cases[] = {
      {"A=x", "*|Area|m2|ft2|0|1|0|10|1"},            // the value is no number
      {"A=1", "*|Area|m2|ft2|0|1|0|10"},              // no "|" after the maximum
      {"A=1", "*|Area|m2|ft2|zero|1|0|10|1"},         // offset
      {"A=1", "*|Area|m2|ft2|0|0|0|10|1"},            // a factor of 0 converts nothing back
      {"A=1", "*|Area|m2|ft2|0|1|0|10|one"},          // help number
      {"A 1", "*|Area|m2|ft2|0|1|0|10|1"},            // no NAME=value
      {"A 1", "*|<Model|C.CHO|1|2|1"},                // neither NAME=value nor ASSIGN
      {"ASSIGN X.OUT seven", "*|<Log|LOGS.CHO|1|2|1"}, // logical unit
      {"A=1", "*|<Model|C.CHO|one|2|1"},              // display column
      {"A=1", "*|<Model|C.CHO|1|2"},                  // the list's help number is required
      {"DATA.OUT 8", "*|?Data|1"},                    // a file row needs an ASSIGN line
      {"ASSIGN DATA.OUT", "*|?Data|1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Read(Lines({"*QORPAD", c.value, c.annotation, "END"}))) << c.annotation;
    EXPECT_EQ(error, std::string("****Input Error****\r") + c.value + "\r" + c.annotation +
                         "\nFile " + path + ", line 3");
  }
  // The first line of a deck has no value line.
  EXPECT_FALSE(Read(Lines({"*|Area|m2|ft2|0|1|0|10|1"})));
  EXPECT_EQ(error, "****Input Error****\r\r*|Area|m2|ft2|0|1|0|10|1\nFile " + path + ", line 1");
}

TEST_F(DeckReading, MissingFilesStopTheReading) {
  const std::pair<std::string, std::string> cases[] = {
      {"*|<PICTURE>NOPE.BMP", "Figure file " + dir.File("NOPE.BMP") + " was not found"},
      {"A=1\r\n*|<Model|NOPE.CHO|1|2|1", dir.File("NOPE.CHO") + " was not found"},
      {"A=1\r\n*|<|NOPE.CHO|0|2|1", dir.File("NOPE.CHO") + " was not found"},
      {"ASSIGN NOPE.DAT 9\r\n*|?Data|1", dir.File("NOPE.DAT") + " was not found"},
      // A choice file without its count would give an empty list.
      {"A=1\r\n*|<Model|NOCOUNT.CHO|1|2|1",
       "The choice file " + dir.File("NOCOUNT.CHO") + " does not begin with the number of its entries"},
  };
  dir.Write("NOCOUNT.CHO", Lines({"Flat plate,0.75,4.5", "Tubes,0.65,1.5"}));
  for (const auto& [lines, message] : cases) {
    // Nothing is read after it: the malformed annotation below would give its own message.
    EXPECT_FALSE(Read(lines + "\r\nB=1\r\n*|Area|m2|ft2|0|1|0|10\r\n")) << lines;
    EXPECT_EQ(error, message);
  }
  const TResult<TFormDeck> missing = ReadAnnotatedDeck(dir.File("MISSING.QPD"), installation.Path());
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Error(), "Cannot open file " + dir.File("MISSING.QPD") + ".");
  EXPECT_EQ(missing.Error(), CannotOpenDeckMessage(dir.File("MISSING.QPD")));
}

TEST(DeckPaths, FilesOfADeckAreTakenInItsDirectory) {
  EXPECT_EQ(DeckRelativePath("/runs/A.QPD", "C.CHO"), "/runs/C.CHO");
  EXPECT_EQ(DeckRelativePath("/runs/A.QPD", "sub\\C.CHO"), "/runs/sub/C.CHO");
  EXPECT_EQ(DeckRelativePath("/runs/A.QPD", "\\QORBOX\\Month1.dat"), "/QORBOX/Month1.dat");
  EXPECT_EQ(DeckRelativePath("A.QPD", "C.CHO"), "C.CHO");
}

// The installation's choice files are named from its top ("/QORBOX/...", in the old spelling
// "\QORBOX\..."), and taken in whichever directory the installation is; every other name
// as the deck's files are.
TEST(DeckPaths, ChoiceFilesOfTheInstallationAreTakenInIt) {
  const struct {
    const char *name, *qorsimDir, *path;
  } cases[] = {
      {"/QORBOX/Month1.dat", "/opt/qorsim", "/opt/qorsim/QORBOX/Month1.dat"},
      {"\\QORBOX\\Length.dat", "/opt/qorsim/", "/opt/qorsim/QORBOX/Length.dat"},
      {"/QORBOX/Month1.dat", "", "/QORBOX/Month1.dat"},
      {"/home/u/qorsim/QORBOX/Month1.dat", "/opt/qorsim", "/home/u/qorsim/QORBOX/Month1.dat"},
      {"QORBOX/Month1.dat", "/opt/qorsim", "/runs/QORBOX/Month1.dat"},
      {"/qorbox/Month1.dat", "/opt/qorsim", "/qorbox/Month1.dat"},
      {"C.CHO", "/opt/qorsim", "/runs/C.CHO"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoiceFilePath("/runs/A.QPD", c.name, c.qorsimDir), c.path) << c.name;
}

TEST(DeckPaths, ValueLines) {
  std::string name, value, file;
  std::int32_t unit = 0;
  EXPECT_TRUE(SplitNameValue("LONGERNAME12 =  3.5 ", name, value));
  EXPECT_EQ(name, "LONGERNAME12 ");
  EXPECT_EQ(value, "3.5");
  EXPECT_FALSE(SplitNameValue("NO VALUE", name, value));
  EXPECT_EQ(SplitAssign("Assign  a.dat   12 ", name, file, unit), TAssignParse::Assign);
  EXPECT_EQ(name, "Assign");
  EXPECT_EQ(file, "a.dat");
  EXPECT_EQ(unit, 12);
  EXPECT_EQ(SplitAssign("ASSIGNS", name, file, unit), TAssignParse::BadUnit);
  EXPECT_EQ(SplitAssign("A=1", name, file, unit), TAssignParse::NotAssign);
}

} // namespace
