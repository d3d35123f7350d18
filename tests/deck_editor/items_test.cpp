/*
 * Tests the text helpers and item classes of the QORPAD generator. FormatInts fills "%d"
 * placeholders from an array of ten integers. SplitWords and WordAsInteger break deck lines into
 * blank-separated words and read the number a word starts with. ReadStatementLine reads the next
 * statement of an open TInputFile. The item classes clean their texts when built, are found by
 * exact name, and write themselves to an AtomicTextWriter, whose committed bytes Written returns
 * for whole-output comparison, "\r\n" line ends included.
 */
#include "deck_editor/logic/Makeqorp_Items.h"

#include "DeckTestSupport.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

TEST(FormatInts, FillsPlaceholdersInOrder) {
  struct Case {
    std::string format;
    // Unlisted elements of the ten-integer array are zero, so {3, 14} fills only the first two
    // placeholders with non-zero values.
    std::array<std::int32_t, 10> values;
    std::string expected;
  };
  const Case cases[] = {
      {"Parameter %d for type %d isn't defined correctly", {3, 14},
       "Parameter 3 for type 14 isn't defined correctly"},
      {"no placeholder", {1, 2}, "no placeholder"},
      {"%d%d", {1, 2}, "12"},
      {"value %d", {-42}, "value -42"},
      {"%%d and %d", {5, 6}, "%5 and 6"},
      // More placeholders than integers: the ones past the tenth stay.
      {"%d%d%d%d%d%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "12345678910%d"},
  };
  // The "%%d" case shows that "%%" is no escape: the first "%" is followed by "%", not "d", and
  // stays, while the "%d" after it takes 5, giving "%5 and 6".
  for (const Case& c : cases)
    EXPECT_EQ(FormatInts(c.format, c.values), c.expected) << c.format;

  // The result is cut at 255 characters: 250 "x" plus "-1234567" would be 258, so only "-1234" of
  // the number fits and " tail" is lost.
  const std::string longFormat = std::string(250, 'x') + "%d tail";
  const std::string filled = FormatInts(longFormat, {-1234567});
  EXPECT_EQ(filled.size(), 255u);
  EXPECT_EQ(filled, std::string(250, 'x') + "-1234");
}

// Only spaces separate words, and runs of them count as one separator; empty or all-blank lines
// give no words.
TEST(SplitWords, WordsBetweenAnyNumberOfBlanks) {
  const TWordList words = SplitWords("   PARAMETERS    12   ");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].GetText(), "PARAMETERS");
  EXPECT_EQ(words[1].GetText(), "12");
  EXPECT_TRUE(SplitWords("").empty());
  EXPECT_TRUE(SplitWords("     ").empty());
  // A tab is an ordinary character.
  EXPECT_EQ(SplitWords("a\tb c").size(), 2u);
}

// The second argument is a 1-based word index, so word 4 of "UNIT 3 TYPE 14 ..." is "14". Other
// rules: a missing word gives 0, digits after a non-digit are ignored, and a lone sign gives 0.
// Values past the 32-bit range stop at its limits, 2147483647 and -2147483648.
TEST(WordAsInteger, LeadingDigitsOfTheWord) {
  struct Case {
    const char* line;
    int n;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"UNIT 3 TYPE 14 Pump with comment", 4, 14},
      {"UNIT 3", 4, 0},
      {"PARAMETERS 12abc", 2, 12},
      {"PARAMETERS abc12", 2, 0},
      {"PARAMETERS -7", 2, -7},
      {"PARAMETERS +7", 2, 7},
      {"PARAMETERS -", 2, 0},
      {"PARAMETERS 99999999999999999999", 2, 2147483647},
      {"PARAMETERS -99999999999999999999", 2, -2147483647 - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WordAsInteger(c.line, c.n), c.expected) << c.line;
}

// Skipped: empty lines, all-blank lines, "*" comments and "*|" annotations, even when these follow
// leading blanks. The statement comes back trimmed of leading blanks, with its case kept. At the
// end of the file the call returns false and leaves the line as it was, again on every later call.
TEST(ReadStatementLine, SkipsCommentsAndEmptyLinesAndKeepsTheLineAtTheEnd) {
  TTempInstallation dir;
  const std::string path =
      dir.Write("D.DCK", "\r\n   \r\n* comment\r\n   *| annotation\r\n   Unit 1 Type 3\r\n* tail\r\n");
  TInputFile file;
  ASSERT_TRUE(file.Open(path));
  std::string line = "before";
  ASSERT_TRUE(ReadStatementLine(file, line));
  EXPECT_EQ(line, "Unit 1 Type 3");
  EXPECT_FALSE(ReadStatementLine(file, line));
  EXPECT_EQ(line, "Unit 1 Type 3");
  EXPECT_FALSE(ReadStatementLine(file, line));
}

// The name is trimmed and upper-cased. The description is trimmed and cut to 40 characters (50 "d"
// give 40). The annotation loses its leading blanks, and Selected starts at 1.
TEST(InfoItems, InitCleansTheTexts) {
  const TInfoItem item("  flow rate", "  " + std::string(50, 'd'), "  |kg/h|");
  EXPECT_EQ(item.GetName(), "FLOW RATE");
  EXPECT_EQ(item.GetDescription(), std::string(40, 'd'));
  EXPECT_EQ(item.GetAnnotation(), "|kg/h|");
  EXPECT_EQ(item.Selected, 1);

  // The deck item's value keeps its leading blanks, and upper-casing touches only a to z, so the
  // byte \xE4 stays as it is; the fifth argument becomes Count.
  const TDeckItem deckItem("  t\xE4x", "d", "a", "  1.0000E+0000", 2);
  EXPECT_EQ(deckItem.GetName(), "T\xE4X"); // only a to z change
  EXPECT_EQ(deckItem.GetValue(), "  1.0000E+0000");
  EXPECT_EQ(deckItem.Count, 2);
}

// FindItem compares names exactly: case counts and blanks are not trimmed. It returns a pointer
// into the list to the first match, or nullptr.
TEST(InfoItems, FindItemIsExactAndFindsTheFirst) {
  TDeckItemList list;
  list.Add(TDeckItem("DAY", "first", "", "1", 0));
  list.Add(TDeckItem("DAY", "second", "", "2", 0));
  list.Add(TDeckItem("STEP", "", "", "3", 0));
  ASSERT_NE(FindItem("DAY", list), nullptr);
  EXPECT_EQ(FindItem("DAY", list)->GetDescription(), "first");
  EXPECT_EQ(FindItem("STEP", list), &list[2]);
  EXPECT_EQ(FindItem("day", list), nullptr);
  EXPECT_EQ(FindItem("DAY ", list), nullptr);
}

// Runs one write into a file of a fresh temporary directory and commits it. It returns the file's
// bytes, or "" when they cannot be read.
std::string Written(const std::function<void(qor::AtomicTextWriter&)>& write) {
  TTempInstallation dir;
  const std::string path = dir.Path() + "/out.QPD";
  qor::AtomicTextWriter out(path);
  write(out);
  EXPECT_TRUE(out.commit());
  return qor::readFileBytes(path).value_or("");
}

TEST(InfoItems, WriteOfDeckAndWordItems) {
  // Description padding: "*|" plus the 33-character description plus 10 blanks is 45 characters,
  // so the annotation starts in column 46.
  TDeckItem item("T1", std::string(33, 'd'), "|C|F|17.7778|1.8|-50|200|", "  2.0000E+0001", 0);
  EXPECT_EQ(Written([&](auto& out) { item.Write(out); }),
            "T1=  2.0000E+0001\r\n*|" + std::string(33, 'd') + std::string(10, ' ') +
                "|C|F|17.7778|1.8|-50|200|\r\n");
  // The annotation starts in column 46 however long the description is.
  const std::string full = Written([&](auto& out) {
    TDeckItem(std::string("X"), std::string(45, 'd'), "|a|", "1", 0).Write(out);
  });
  // The 45-character description is cut to 40 when the item is built: "*|" plus 40 "d" plus 3
  // blanks again puts "|a|" 45 characters into the second line.
  EXPECT_EQ(full.find("|a|"), std::string("X=1\r\n").size() + 45);

  // An unselected item writes only its value line, without the annotation line.
  item.Selected = 0;
  EXPECT_EQ(Written([&](auto& out) { item.Write(out); }), "T1=  2.0000E+0001\r\n");
  // A word item writes its text and one blank, with no line end.
  EXPECT_EQ(Written([](auto& out) {
              TWordItem("A").Write(out);
              TWordItem("B").Write(out);
            }),
            "A B ");
}

// AddLine stores an empty line as one blank, so writing it back gives " \r\n" rather than an empty
// line.
TEST(LineLists, EmptyLineIsKeptAsOneBlank) {
  TWordList lines;
  AddLine(lines, "");
  AddLine(lines, "REAL LINE");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].GetText(), " ");
  EXPECT_EQ(lines[1].GetText(), "REAL LINE");
  EXPECT_EQ(Written([&](auto& out) { out.writeLine(lines[0].GetText()); }), " \r\n");
}

// AddWords appends after what the list already holds: "0" stays first and the three words follow.
TEST(LineLists, AddWordsAppendsEveryWord) {
  TWordList list{TWordItem("0")};
  AddWords(list, "  1 2   3 ");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[3].GetText(), "3");
}

} // namespace
