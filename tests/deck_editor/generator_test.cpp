// The annotated deck generator without its dialog: whole generated decks compared with the
// expected files, what the deck reader keeps for the dialog, and the failures it reports.
#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_Generator.h"
#include "deck_editor/logic/Makeqorp_TypeInfo.h"

#include "DeckTestSupport.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qor;

namespace {

std::string Fixture(const std::string& name) { return FixturePath("generator/" + name); }

// The chosen positions (from 0) of the parameters and inputs of one unit.
struct TChoice {
  std::size_t unit;
  std::vector<std::size_t> params;
  std::vector<std::size_t> inputs;
};

// The descriptions' choices as the dialog leaves them: the chosen rows and nothing else.
void Choose(TDeckGenerator& generator, const std::vector<TChoice>& choices) {
  for (TUnitInfo& unit : generator.UnitList) {
    for (TInfoItem& info : unit.ParamInfos)
      info.Selected = 0;
    for (TInfoItem& info : unit.InputInfos)
      info.Selected = 0;
  }
  for (const TChoice& choice : choices) {
    TUnitInfo& unit = generator.UnitList.at(choice.unit);
    for (std::size_t i : choice.params)
      unit.ParamInfos.at(i).Selected = 1;
    for (std::size_t i : choice.inputs)
      unit.InputInfos.at(i).Selected = 1;
  }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct TCase {
  const char* deck;
  bool header;
  bool card;
  std::vector<TChoice> choices;
  const char* expected;
  int openErrors; // type files that do not open
};

class GeneratorFiles : public ::testing::TestWithParam<TCase> {};

// The written deck, with the installation's directory shown as <QORSIM>.
TEST_P(GeneratorFiles, WriteTheExpectedAnnotatedDeck) {
  const TCase& c = GetParam();
  TMessageLog told;
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(Fixture(c.deck), kInstallation, told.Tell()));
  ASSERT_EQ(told.Texts.size(), static_cast<std::size_t>(c.openErrors));
  for (const std::string& text : told.Texts)
    EXPECT_NE(text.find("was encountered while trying to open file"), std::string::npos) << text;
  Choose(generator, c.choices);
  TTempInstallation out;
  const std::string written = out.Path() + "/OUT.QPD";
  ASSERT_TRUE(
      generator.WriteAnnotatedDeck(written, c.header, c.card, kInstallation, told.Tell()));
  EXPECT_EQ(told.Texts.size(), static_cast<std::size_t>(c.openErrors));
  const std::string text = Replaced(readFileBytes(written).value_or(""), kInstallation, "<QORSIM>");
  EXPECT_EQ(text, readFileBytes(Fixture(c.expected)).value_or("<missing>")) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Decks, GeneratorFiles,
    ::testing::Values(
        // A comment or a label that mentions a simulation, an assignment or an end stays where
        // it is; the ASSIGN line after a unit keeps its letter case.
        TCase{"BASIC.DCK", false, false, {{0, {0, 2}, {0}}}, "BASIC-PLAIN.QPD", 0},
        TCase{"BASIC.DCK", true, true, {{0, {0, 2}, {0}}}, "BASIC-FULL.QPD", 0},
        // 25 and 20 values; 12 inputs and exactly 10 (a second statement of none); an input
        // "-1,0" cannot be chosen.
        TCase{"INPUTS.DCK", false, false, {{0, {0, 24}, {0, 10, 11}}, {1, {19}, {}}},
              "INPUTS.QPD", 0},
        TCase{"TYPE4.DCK", false, false, {{0, {0, 6, 7, 22, 26}, {1}}}, "TYPE4.QPD", 0},
        // Units without a type file as they were read; a unit of a type copied unchanged
        // among the other lines, behind a line of two blanks.
        TCase{"NODATA.DCK", false, false, {{2, {0}, {}}}, "NODATA.QPD", 2},
        // Names of the deck's blocks, however they are written, and of earlier constants are
        // numbered on, past the numbered names the deck defines itself.
        TCase{"NAMES.DCK", false, false, {{0, {0, 1}, {}}, {1, {0, 1}, {}}}, "NAMES.QPD", 0}));

TEST(Generator, MakeDeckKeepsWhatTheDialogShows) {
  TMessageLog told;
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(Fixture("BASIC.DCK"), kInstallation, told.Tell()));
  EXPECT_TRUE(told.Texts.empty());
  ASSERT_EQ(generator.UnitList.size(), 1u); // the printer's type is copied unchanged
  const TUnitInfo& unit = generator.UnitList[0];
  EXPECT_EQ(unit.DisplayText, "UNIT 1 TYPE 23 LAYERS");
  EXPECT_EQ(generator.SimulationLine, "SIMULATION 0 24 STEP");
  ASSERT_EQ(generator.AssignLines.size(), 1u);
  EXPECT_EQ(generator.AssignLines[0].GetText(), "Assign Tank.out 7");
  std::vector<std::string> names;
  for (const TDeckItem& item : generator.DeckVariables)
    names.push_back(item.GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"AREA", "STEP"}));

  const std::vector<TValueRow> params = ParameterRows(unit);
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].Text, " First parameter");
  EXPECT_EQ(params[1].Text, "*Second parameter"); // AREA is a name
  EXPECT_EQ(params[2].Text, " Layer temperature");
  const std::vector<TValueRow> inputs = InputRows(unit);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_TRUE(inputs[0].Selectable);
  EXPECT_EQ(inputs[1].Text, "*Inlet temperature"); // 3,1 is connected
}

// What a generator read stays its own until it writes: a scan of a deck's constants for a
// table, or another generator reading another deck, in between change nothing of its deck.
TEST(Generator, AReadDeckIsWrittenWholeWhateverRunsInBetween) {
  TMessageLog told;
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(Fixture("BASIC.DCK"), kInstallation, told.Tell()));
  Choose(generator, {{0, {0, 2}, {0}}});
  ASSERT_TRUE(ScanDeckConstants(FixturePath("GENERATED.QPD")));
  TDeckGenerator other;
  ASSERT_TRUE(other.MakeDeck(Fixture("NAMES.DCK"), kInstallation, told.Tell()));
  TTempInstallation out;
  const std::string written = out.Path() + "/OUT.QPD";
  ASSERT_TRUE(generator.WriteAnnotatedDeck(written, false, false, kInstallation, told.Tell()));
  EXPECT_TRUE(told.Texts.empty());
  const std::string text = Replaced(readFileBytes(written).value_or(""), kInstallation, "<QORSIM>");
  EXPECT_EQ(text, readFileBytes(Fixture("BASIC-PLAIN.QPD")).value_or("<missing>")) << text;
}

// Each unit without data is told in deck order, and the reading goes on to the next unit.
TEST(Generator, UnitsWithoutDataShowTheFirstSevenCharacters) {
  TMessageLog told;
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(Fixture("NODATA.DCK"), kInstallation, told.Tell()));
  const std::string failed = "Error 2 (No such file or directory) was encountered while trying to "
                             "open file " + TypeInfoFileName(kInstallation, 99);
  EXPECT_EQ(told.Texts, (std::vector<std::string>{failed, failed}));
  ASSERT_EQ(generator.UnitList.size(), 3u);
  EXPECT_EQ(generator.UnitList[0].DisplayText, "UNIT 1  - NO DATA AVAILABLE");
  EXPECT_EQ(generator.UnitList[1].DisplayText, "UNIT 12 - NO DATA AVAILABLE"); // unit 123
  EXPECT_TRUE(ParameterRows(generator.UnitList[0]).empty());
}

// A parameter named like a value of the simulation card would take its place in the run: with
// the card, such a constant is numbered.
TEST(Generator, TheSimulationCardsNamesAreTakenToo) {
  TMessageLog told;
  TTempInstallation dir;
  dir.TypeFile(33, "TYPE 33 CARD NAMES\nTitle\nSTEP\nStep of the unit\nh h 0 1 0 1\n"
                   "LENGTH\nLength of the pipe\nm ft 0 3.28084 0 100\n");
  const std::string deck = dir.Write("PIPE.DCK", "SIMULATION 0 1 1\nUNIT 1 TYPE 33 Pipe\n"
                                                 "PARAMETERS 2\n0.5 20\nEND\n");
  for (bool card : {false, true}) {
    TDeckGenerator generator;
    ASSERT_TRUE(generator.MakeDeck(deck, dir.Path(), told.Tell()));
    const std::string out = dir.Path() + "/PIPE.QPD";
    ASSERT_TRUE(generator.WriteAnnotatedDeck(out, false, card, dir.Path(), told.Tell()));
    const std::string text = readFileBytes(out).value_or("");
    const std::string statement = card ? "PARAMETERS  2\r\nSTEP1 LENGTH1 \r\n"
                                       : "PARAMETERS  2\r\nSTEP LENGTH \r\n";
    EXPECT_NE(text.find(statement), std::string::npos) << text;
    EXPECT_NE(text.find(card ? "\r\nLENGTH1=20\r\n" : "\r\nLENGTH=20\r\n"), std::string::npos);
  }
  EXPECT_TRUE(told.Texts.empty());
}

// The lines of a unit of a type copied unchanged go to the other lines as they stand, in their
// order: its labels (as many lines as their count says) and values are no simulation, ASSIGN or
// END lines, whatever their first letters. A count that falls short ends at a line that begins
// with a keyword written out, which is a statement of the deck, as the kernel reads it.
TEST(Generator, TheLinesOfACopiedUnitAreCopiedAsTheyStand) {
  TMessageLog told;
  TTempInstallation dir;
  const std::vector<std::string> plotter = {
      "UNIT 20 TYPE 65 Online plotter", "PARAMETERS 3", "  10 2", "* the scale",
      "-10", "INPUTS 2", "SQUARE 2, 1", "0 0", "LABELS 4", "Simulated sine", "",
      "Assumed scale", "* a comment among the labels", "Ending slope", "  Sim, ass and end"};
  const std::vector<std::string> printer = {"UNIT 21 TYPE 25 Printer", "PARAMETERS 1", "7",
                                            "LABELS 3", "Assumed heat", "Simulated cold"};
  std::string text = "SIMULATION 0 10 1\nASSIGN OUT.TXT 7\n";
  for (const std::string& line : plotter) text += line + "\n";
  for (const std::string& line : printer) text += line + "\n";
  text += "END\n";
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(dir.Write("PLOT.DCK", text), dir.Path(), told.Tell()));
  EXPECT_TRUE(told.Texts.empty());
  std::vector<std::string> other;
  for (const TWordItem& line : generator.OtherLines) other.push_back(line.GetText());
  std::vector<std::string> expected = {"  "};
  for (const std::string& line : plotter) expected.push_back(line.empty() ? " " : line);
  expected.push_back("  ");
  expected.insert(expected.end(), printer.begin(), printer.end());
  EXPECT_EQ(other, expected);
  EXPECT_EQ(generator.SimulationLine, "SIMULATION 0 10 1");
  ASSERT_EQ(generator.AssignLines.size(), 1u);
  EXPECT_EQ(generator.AssignLines[0].GetText(), "ASSIGN OUT.TXT 7");
  EXPECT_TRUE(generator.UnitList.empty());
}

// A deck that does not open and a file that cannot be written end their step with its failure;
// a header text that does not open is told, and the deck is written without its block.
TEST(Generator, FailuresAreReportedAndWriteNothing) {
  TMessageLog told;
  TTempInstallation dir;
  TDeckGenerator generator;
  const std::string missing = dir.Path() + "/MISSING.DCK";
  const TResult<> unread = generator.MakeDeck(missing, kInstallation, told.Tell());
  EXPECT_FALSE(unread);
  EXPECT_EQ(unread.Error(), "Error 2 (No such file or directory) while reading file " + missing);
  EXPECT_TRUE(told.Texts.empty());

  ASSERT_TRUE(generator.MakeDeck(Fixture("NAMES.DCK"), kInstallation, told.Tell()));
  const std::string out = dir.Path() + "/NAMES.QPD";
  ASSERT_TRUE(generator.WriteAnnotatedDeck(out, true, false, dir.Path(), told.Tell()));
  EXPECT_EQ(told.Texts, (std::vector<std::string>{
                            "Error 2 (No such file or directory) while reading file " +
                            dir.Path() + "/Header.txt"}));
  EXPECT_EQ(readFileBytes(out).value_or("").substr(0, 31), "*QORPAD\r\nSIMULATION 0 10 1\r\n* N");

  // A file that cannot be written is left as it was.
  told.Texts.clear();
  ASSERT_TRUE(generator.MakeDeck(Fixture("NAMES.DCK"), kInstallation, told.Tell()));
  const std::string nowhere = dir.Path() + "/no such directory/NAMES.QPD";
  const TResult<> unwritten =
      generator.WriteAnnotatedDeck(nowhere, false, false, kInstallation, told.Tell());
  EXPECT_FALSE(unwritten);
  EXPECT_EQ(unwritten.Error(), "The annotated deck " + nowhere +
                                   " cannot be written: No such file or directory. It is "
                                   "unchanged.");
  EXPECT_TRUE(told.Texts.empty());
}

// A line longer than a deck line holds would be read cut, and the annotated deck would compute
// another result than the deck: the deck is refused before anything of it is taken, with a
// message naming the file, the line and its length. A line of exactly 255 characters is taken.
TEST(Generator, ADeckWithALineLongerThanADeckLineHoldsIsRefused) {
  TMessageLog told;
  TTempInstallation dir;
  dir.TypeFile(33, "TYPE 33 ONE\nTitle\nGAIN\nGain\nnone 0 10\n");
  auto deckWith = [](const std::string& equation) {
    return "EQUATIONS 1\r\n" + equation + "\r\nSIMULATION 0 1 1\r\nUNIT 1 TYPE 33 Gain\r\n"
           "PARAMETERS 1\r\n2\r\nEND\r\n";
  };
  std::string fits = "X = 0";
  while (fits.size() + 4 <= 255) fits += " + 1";
  fits.resize(255, ' ');
  const std::string longer = fits + " + 1";
  // An equation cut at 255 characters would sum one term less; a comment is refused as well.
  for (const std::string& line : {longer, std::string(300, '*')}) {
    const std::string deck = dir.Write("LONG.DCK", deckWith(line));
    TDeckGenerator generator;
    const TResult<> made = generator.MakeDeck(deck, dir.Path(), told.Tell());
    EXPECT_FALSE(made);
    EXPECT_EQ(made.Error(), "The line holds " + std::to_string(line.size()) +
                                " characters, and a deck line holds at most 255: the annotated "
                                "deck would compute with the line cut. Split the line, then make "
                                "the QORPAD file again.\nFile " +
                                deck + ", line 2");
    EXPECT_TRUE(generator.UnitList.empty());
  }
  TDeckGenerator generator;
  ASSERT_TRUE(generator.MakeDeck(dir.Write("FITS.DCK", deckWith(fits)), dir.Path(), told.Tell()));
  EXPECT_EQ(generator.UnitList.size(), 1u);
  EXPECT_TRUE(told.Texts.empty());
}

TEST(Generator, TheProposedNameIsTheDecksCompanion) {
  EXPECT_EQ(ProposedQpdName("/runs/v1.2/HOUSE.DCK"), "/runs/v1.2/HOUSE.QPD");
  EXPECT_EQ(ProposedQpdName("/runs/HOUSE.V2.DCK"), "/runs/HOUSE.QPD");
  EXPECT_EQ(ProposedQpdName("/runs/HOUSE"), "/runs/HOUSE.QPD");
}

} // namespace
