/*
 * Checks ParseUnit alone, without type files. Parse writes the deck into a temporary directory,
 * takes its first statement line as the UNIT line, and lets ParseUnit read the PARAMETERS, INPUTS,
 * DERIVATIVES and TRACE statements after it. The parsed unit keeps each count, the word lists with
 * a Selectable mark per word, and the raw value lines. The first line that no longer belongs to
 * the unit comes back in TPendingLine. Messages go to the optional told log; any message that no
 * test asked for fails the test.
 */
#include "deck_editor/logic/Makeqorp_Unit.h"

#include "DeckTestSupport.h"
#include "platform/text/ShortText.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Reads the unit whose UNIT line is the deck's first statement with the parser alone. What the
// parser tells goes to told; without it, a message fails the test.
struct TParsed {
  TUnitInfo unit;
  // Handed is false when the deck ends inside the unit; otherwise Line holds the line to read
  // next.
  TPendingLine pending;
};

TParsed Parse(const std::string& deckText, TMessageLog* told = nullptr) {
  TTempInstallation dir;
  TInputFile deck;
  EXPECT_TRUE(deck.Open(dir.Write("T.DCK", deckText)));
  std::string line;
  EXPECT_TRUE(ReadStatementLine(deck, line));
  TrimBlanks(line);
  TMessageLog unexpected;
  TParsed parsed;
  // Without told the messages land in unexpected, which must stay empty.
  parsed.pending = parsed.unit.ParseUnit(deck, line, (told ? *told : unexpected).Tell());
  EXPECT_EQ(unexpected.Texts, Strings()) << deckText;
  return parsed;
}

std::vector<std::string> Texts(const TWordList& list) {
  std::vector<std::string> texts;
  for (const TWordItem& item : list)
    texts.push_back(item.GetText());
  return texts;
}

// Collects each word's Selectable mark; in these tests numbers are marked and words such as HEAT
// or X are not.
std::vector<bool> Marks(const TWordList& list) {
  std::vector<bool> marks;
  for (const TWordItem& item : list)
    marks.push_back(item.Selectable);
  return marks;
}

// The UNIT line is trimmed and upper-cased, and so are the values. Once three values are read, the
// next UNIT line is handed back unread.
TEST(ParseUnit, ParametersUpToTheCountAndTheNextUnitHandedBack) {
  const TParsed p = Parse("  unit 1 type 15 Heat source  \n"
                          "PARAMETERS 3\n"
                          "1 2.5E3 heat\n"
                          "UNIT 2 TYPE 31 Lag\n");
  EXPECT_EQ(p.unit.UnitLine, "UNIT 1 TYPE 15 HEAT SOURCE");
  EXPECT_EQ(p.unit.TypeNo, 15);
  EXPECT_EQ(p.unit.ParamCount, 3);
  EXPECT_EQ(Texts(p.unit.ParamValues), (Strings{"1", "2.5E3", "HEAT"}));
  EXPECT_EQ(Marks(p.unit.ParamValues), (Bools{true, true, false}));
  // Raw lines keep each value line as read, upper-cased.
  EXPECT_EQ(p.unit.RawParamLines, (Strings{"1 2.5E3 HEAT"}));
  EXPECT_TRUE(p.pending.Handed);
  EXPECT_EQ(p.pending.Line, "UNIT 2 TYPE 31 Lag");
  EXPECT_FALSE(p.unit.NoData);
}

// The line after the unit goes back as the deck writes it: a file name keeps its letter case.
TEST(ParseUnit, TheLineHandedBackKeepsItsLetterCase) {
  const TParsed p = Parse("UNIT 1 TYPE 31 Lag\nPARAMETERS 1\n2\n   Assign Tank.out 7\n");
  EXPECT_TRUE(p.pending.Handed);
  EXPECT_EQ(p.pending.Line, "Assign Tank.out 7");
}

// Statements are known by their first three letters (PARAM, Inp, deriv, trace). Comment lines
// starting with * and blank lines are passed over, and values run on over lines until the count is
// met: twelve parameters on two lines.
TEST(ParseUnit, StatementsByTheirFirstThreeLettersWithCommentsBetween) {
  const TParsed p = Parse("UNIT 4 TYPE 31\n"
                          "* comment\n"
                          "   \n"
                          "PARAM 12\n"
                          "1 2 3 4 5 6 7 8 9 10\n"
                          "*| annotation line\n"
                          "11 12\n"
                          "Inp 2\n"
                          "0,0 3,\n"
                          "   20 0\n"
                          "deriv 2\n"
                          "1.5\n"
                          "x\n"
                          "trace 0 24\n"
                          "SIMULATION 0 24 1\n");
  EXPECT_EQ(p.unit.ParamCount, 12);
  EXPECT_EQ(p.unit.ParamValues.size(), 12u);
  EXPECT_EQ(p.unit.RawParamLines, (Strings{"1 2 3 4 5 6 7 8 9 10", "11 12"}));
  EXPECT_EQ(p.unit.InputCount, 2);
  EXPECT_EQ(Texts(p.unit.InputConnections), (Strings{"0,0", "3,"}));
  // A comma at the end of a line is not joined with the next line.
  EXPECT_EQ(p.unit.RawInputLines, (Strings{"0,0 3,"}));
  EXPECT_EQ(Texts(p.unit.InitialValues), (Strings{"20", "0"}));
  EXPECT_EQ(p.unit.DerivativeCount, 2);
  // 1.5 is selectable, while x is upper-cased to X and is not.
  EXPECT_EQ(Texts(p.unit.Derivatives), (Strings{"1.5", "X"}));
  EXPECT_EQ(Marks(p.unit.Derivatives), (Bools{true, false}));
  ASSERT_TRUE(p.unit.TraceLine.has_value());
  EXPECT_EQ(*p.unit.TraceLine, "TRACE 0 24");
  EXPECT_TRUE(p.pending.Handed);
  EXPECT_EQ(p.pending.Line, "SIMULATION 0 24 1");
}

// A second PARAMETERS or INPUTS adds to the count and appends to the lists rather than replacing
// them.
TEST(ParseUnit, RepeatedParametersAndInputsAddTheirCounts) {
  const TParsed p = Parse("UNIT 1 TYPE 31\n"
                          "PARAMETERS 2\n1 2\n"
                          "PARAMETERS 1\n3\n"
                          "INPUTS 1\n0,0\n5\n"
                          "INPUTS 2\n1,1 0,0\n6 7\n"
                          "END\n");
  EXPECT_EQ(p.unit.ParamCount, 3);
  EXPECT_EQ(Texts(p.unit.ParamValues), (Strings{"1", "2", "3"}));
  EXPECT_EQ(p.unit.InputCount, 3);
  EXPECT_EQ(Texts(p.unit.InputConnections), (Strings{"0,0", "1,1", "0,0"}));
  EXPECT_EQ(Texts(p.unit.InitialValues), (Strings{"5", "6", "7"}));
  // 1,1 is not marked while both 0,0 are.
  EXPECT_EQ(Marks(p.unit.InputConnections), (Bools{true, false, true}));
  EXPECT_EQ(p.pending.Line, "END");
}

// The cases fix which connections the parser marks selectable, judging the connection together
// with its initial value. Where the values run short, the next statement's word stands in as a
// value.
TEST(ParseUnit, SelectableInputs) {
  struct Case {
    const char* block;
    Bools marks;
  };
  const Case cases[] = {
      {"INPUTS 3\n0,0 3,2 4,0\n20 0 TIN\n", {true, false, false}},
      {"INPUTS 1\n-1,0\n0\n", {false}},
      {"INPUTS 2\n10,0 3,20\n1E5 1\n", {true, false}},
      {"INPUTS 2\n5,0 6,0\n-.5\n", {true, false}}, // END taken as the second value
      {"INPUTS 2\n5, 0 6,0\n1 2\n", {true, true}}, // joined with the blank after the comma
      {"INPUTS 1\n5,0\n1.\n", {false}},            // not a whole number text
  };
  for (const Case& c : cases) {
    const TParsed p = Parse(std::string("UNIT 1 TYPE 31\n") + c.block + "END\n");
    EXPECT_EQ(Marks(p.unit.InputConnections), c.marks) << c.block;
  }
  // A blank after a comma joins the two halves into one connection, 3,2.
  const TParsed joined = Parse("UNIT 1 TYPE 31\nINPUTS 2\n3, 2 4,1\n0 0\n");
  EXPECT_EQ(Texts(joined.unit.InputConnections), (Strings{"3,2", "4,1"}));
  // The deck ends after the initial values, so nothing is handed back.
  EXPECT_FALSE(joined.pending.Handed);
}

// More values than the count: the surplus is dropped, the unit gets no data, and the message names
// the deck line that holds the surplus value.
TEST(ParseUnit, TooManyValuesGiveTheCountMessages) {
  TMessageLog told;
  TParsed p = Parse("UNIT 7 TYPE 14\nPARAMETERS 2\n1 2 3\nUNIT 8 TYPE 31\n", &told);
  EXPECT_TRUE(p.unit.NoData);
  EXPECT_EQ(Texts(p.unit.ParamValues), (Strings{"1", "2"}));
  EXPECT_EQ(p.pending.Line, "UNIT 8 TYPE 31");
  // The deck's line of the value too many is named.
  ASSERT_EQ(told.Texts.size(), 1u);
  EXPECT_TRUE(told.Texts[0].ends_with("/T.DCK, line 3")) << told.Texts[0];

  // told is shared, so the messages of all three parses collect in order.
  p = Parse("UNIT 7 TYPE 14\nINPUTS 1\n1,0 2,0\n0\nEND\n", &told);
  EXPECT_TRUE(p.unit.NoData);
  EXPECT_EQ(Texts(p.unit.InputConnections), (Strings{"1,0"}));

  p = Parse("UNIT 7 TYPE 14\nDERIVATIVES 1\n1 2\nEND\n", &told);
  EXPECT_TRUE(p.unit.NoData);
  EXPECT_EQ(Texts(p.unit.Derivatives), (Strings{"1"}));

  EXPECT_EQ(told.FirstLines(),
            (Strings{" The parameters number for unit 14 is not defined correctly",
                     " The inputs number for unit 14 is not defined correctly",
                     " The parameters number for unit 14 is not defined correctly"}));
}

// Too few values: the read runs on into the next statement, whose words INPUTS and 1 become
// values, and the line after, 0,0, is handed back.
TEST(ParseUnit, TooFewValuesTakeTheNextStatements) {
  const TParsed p = Parse("UNIT 1 TYPE 31\nPARAMETERS 3\n1\nINPUTS 1\n0,0\n0\n");
  EXPECT_EQ(Texts(p.unit.ParamValues), (Strings{"1", "INPUTS", "1"}));
  EXPECT_EQ(Marks(p.unit.ParamValues), (Bools{true, false, true}));
  // The INPUTS statement was taken as values, so no inputs are counted.
  EXPECT_EQ(p.unit.InputCount, 0);
  EXPECT_EQ(p.pending.Line, "0,0");
}

TEST(ParseUnit, DeckEndingInsideABlockKeepsWhatWasRead) {
  const TParsed p = Parse("UNIT 1 TYPE 31\nPARAMETERS 4\n1 2\n* trailing comment\n");
  // The count stays as declared, while only the two values found are kept.
  EXPECT_EQ(p.unit.ParamCount, 4);
  EXPECT_EQ(p.unit.ParamValues.size(), 2u);
  EXPECT_FALSE(p.pending.Handed);

  // A TYPE word with no number after it gives type 0.
  const TParsed alone = Parse("UNIT 1 TYPE\n");
  EXPECT_EQ(alone.unit.TypeNo, 0);
  EXPECT_FALSE(alone.pending.Handed);
}

TEST(ParseUnit, DerivativesWithoutParametersAndCountZeroStatements) {
  TParsed p = Parse("UNIT 1 TYPE 31\nDERIVATIVES 3\n1 2 3\nEND\n");
  EXPECT_EQ(p.unit.ParamCount, 0);
  EXPECT_EQ(Texts(p.unit.Derivatives), (Strings{"1", "2", "3"}));
  EXPECT_EQ(p.pending.Line, "END");

  // A statement of count 0 does not end the unit: what follows still belongs to it.
  p = Parse("UNIT 1 TYPE 31\nPARAMETERS 0\nINPUTS 1\n0,0\n1\nTRACE 1 2\nEND\n");
  EXPECT_EQ(p.unit.ParamCount, 0);
  EXPECT_EQ(p.unit.InputCount, 1);
  EXPECT_TRUE(p.unit.TraceLine.has_value());
  EXPECT_EQ(p.pending.Line, "END");
}

// A negative count is reported and leaves the count as it was: 0 at first, 1 after a valid
// PARAMETERS 1. An oversized INPUTS count is reported too and adds nothing.
TEST(ParseUnit, NegativeOrOversizedCountsAreReported) {
  TMessageLog told;
  TParsed p = Parse("UNIT 1 TYPE 31\nPARAMETERS -3\n1 2\nEND\n", &told);
  EXPECT_TRUE(p.unit.NoData);
  EXPECT_EQ(p.unit.ParamCount, 0);

  p = Parse("UNIT 1 TYPE 31\nPARAMETERS 1\n1\nPARAMETERS -1\nEND\n", &told);
  EXPECT_TRUE(p.unit.NoData);
  EXPECT_EQ(p.unit.ParamCount, 1);
  EXPECT_EQ(p.pending.Line, "END");
  ASSERT_EQ(told.Texts.size(), 2u);
  EXPECT_TRUE(told.Texts[1].ends_with("/T.DCK, line 4")) << told.Texts[1];

  p = Parse("UNIT 1 TYPE 31\nINPUTS 1\n0,0\n0\nINPUTS 70000\nEND\n", &told);
  EXPECT_EQ(p.unit.InputCount, 1);

  p = Parse("UNIT 1 TYPE 31\nDERIVATIVES -1\nEND\n", &told);
  EXPECT_EQ(p.unit.DerivativeCount, 0);
  EXPECT_EQ(p.pending.Line, "END");

  EXPECT_EQ(told.FirstLines(),
            (Strings{" The parameters number for unit 31 is not defined correctly",
                     " The parameters number for unit 31 is not defined correctly",
                     " The inputs number for unit 31 is not defined correctly",
                     " The parameters number for unit 31 is not defined correctly"}));
}

} // namespace
