/*
 * Checks how a unit read from a deck is matched with its type-information file. TypeInfoTest
 * writes a deck and, where a test needs one, a type file into a temporary installation, and
 * ReadFirstUnit fills a TUnitInfo with a name, description and annotation for each parameter and
 * input. Every message the reading gives collects in told, so each test checks both the unit's
 * state and the exact texts; when a description is wrong, those texts name the type file and its
 * line. Further tests cover BuildAnnotation alone, PARMOD sections chosen by a parameter's value,
 * the form built for type 4, the set of skipped types, and a run over the demo installation's
 * decks.
 */
#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "deck_editor/logic/Makeqorp_Unit.h"

#include "DeckTestSupport.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// A type file in the layout the reader takes: a TYPE line, a title line that is skipped, then a
// name, a description and a unit line for each parameter, and an INPUTS line before the inputs.
// The description keeps only its first forty characters once its leading blanks are gone, so it
// ends in "description ". The unit line's trailing words are dropped from the annotation.
const char* const kLagType = "TYPE 31 FIRST-ORDER LAG\n"
                             "A title line that is not read\n"
                             "TAU\n"
                             "  Time constant of the lag, a description longer than forty\n"
                             "h h 0 1 0.001 1000 ignored words\n"
                             "gain\n"
                             "Gain\n"
                             "None -1000 1000\n"
                             "inputs\n"
                             "X\n"
                             "Driving value\n"
                             "none -1E6 1E6\n";

// One unit read from deck text against the type files of an installation; what its reading
// tells goes to told.
class TypeInfoTest : public ::testing::Test {
protected:
  // Writes the deck as T.DCK into the temporary installation and reads its first unit against the
  // type files under qorsimDir. A parameter value written as the name of one of the deck's
  // variables selects PARMOD sections as that variable's value does.
  TUnitInfo Read(const std::string& deckText, const std::string& qorsimDir) {
    TUnitInfo unit;
    ReadFirstUnit(unit, install.Write("T.DCK", deckText), qorsimDir, variables, told.Tell());
    return unit;
  }
  // Reads against the temporary installation, whose type files each test writes with
  // install.TypeFile before reading.
  TUnitInfo Read(const std::string& deckText) { return Read(deckText, install.Path()); }
  // Reads against the type files kept with the tests, such as those of types 4, 21, 22 and 23 used
  // below.
  TUnitInfo ReadFixture(const std::string& deckText) {
    return Read(deckText, FixturePath(""));
  }

  // A temporary directory laid out as an installation: type files go to its INFO directory as
  // TYPE<n>.INF, as the paths in the messages show.
  TTempInstallation install;
  // The deck's variables; empty unless a test adds some, as the PARMOD test does.
  TDeckItemList variables;
  // Collects the messages of every read made through this fixture, so a test that reads several
  // times sees them in order or clears them between cases.
  TMessageLog told;
};

// A readable type file. The display text is the UNIT line upper-cased, names are upper-cased as
// well (gain becomes GAIN), and a unit line of none gives empty unit names with 0 and 1 where a
// unit pair puts its two conversion numbers.
TEST_F(TypeInfoTest, DescriptionsAndAnnotationsOfEachParameterAndInput) {
  install.TypeFile(31, kLagType);
  const TUnitInfo unit = Read("UNIT 2 TYPE 31 Lag\nPARAMETERS 2\n0.25 K\nINPUTS 1\n0,0\n0\nEND\n");
  EXPECT_FALSE(unit.NoData);
  EXPECT_EQ(unit.DisplayText, "UNIT 2 TYPE 31 LAG");
  EXPECT_EQ(unit.SavedParamCount, 2);
  EXPECT_EQ(unit.SavedInputCount, 1);
  ASSERT_EQ(unit.ParamInfos.size(), 2u);
  EXPECT_EQ(unit.ParamInfos[0].GetName(), "TAU");
  EXPECT_EQ(unit.ParamInfos[0].GetDescription(), "Time constant of the lag, a description ");
  EXPECT_EQ(unit.ParamInfos[0].GetAnnotation(), "|h|h|0|1|0.001|1000|");
  EXPECT_EQ(unit.ParamInfos[1].GetName(), "GAIN");
  EXPECT_EQ(unit.ParamInfos[1].GetAnnotation(), "|||0|1|-1000|1000|");
  ASSERT_EQ(unit.InputInfos.size(), 1u);
  EXPECT_EQ(unit.InputInfos[0].GetName(), "X");
  EXPECT_EQ(unit.InputInfos[0].GetAnnotation(), "|||0|1|-1E6|1E6|");
  EXPECT_EQ(unit.InputInfos[0].Selected, 1);
  EXPECT_TRUE(told.Texts.empty());
}

// BuildAnnotation rewrites the line in place only when it returns true. The word none, written as
// none, None or NONE but not nONE, stands for no units and needs two more numbers; any other line
// needs two unit names and four numbers. Extra words are dropped, runs of blanks count as one, and
// a line that fails stays exactly as given, blanks included.
TEST_F(TypeInfoTest, BuildAnnotation) {
  struct Case {
    const char* line;
    bool ok;
    const char* result;
  };
  const Case cases[] = {
      {"none 0 100", true, "|||0|1|0|100|"},
      {"NONE 0 100 extra", true, "|||0|1|0|100|"},
      {"nONE 0 100", false, "nONE 0 100"},
      {"none 0", false, "none 0"},
      {"C F 32 1.8 0 100", true, "|C|F|32|1.8|0|100|"},
      {"  C   F 32 1.8 0 100 7", true, "|C|F|32|1.8|0|100|"},
      {"C F 32", false, "C F 32"},
      {"", false, ""},
      {"    ", false, "    "},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(BuildAnnotation(line), c.ok) << c.line;
    EXPECT_EQ(line, c.result) << c.line;
  }
}

// No type file. The message carries the system's error text and the full path ending in
// INFO/TYPE31.INF. The unit keeps its saved count and both values but gets no descriptions,
// ParamCount stays 0, and the display text falls back to the no-data form.
TEST_F(TypeInfoTest, FileThatDoesNotOpen) {
  const std::string failed = "Error 2 (No such file or directory) was encountered while trying to "
                             "open file ";
  const TUnitInfo unit = Read("UNIT 1 TYPE 31\nPARAMETERS 2\n1 2\nEND\n");
  EXPECT_TRUE(unit.NoData);
  EXPECT_EQ(told.Texts, (Strings{failed + install.Path() + "/INFO/TYPE31.INF"}));
  EXPECT_EQ(unit.SavedParamCount, 2);
  EXPECT_EQ(unit.ParamCount, 0);
  EXPECT_EQ(unit.ParamValues.size(), 2u);
  EXPECT_TRUE(unit.ParamInfos.empty());
  EXPECT_EQ(unit.DisplayText, "UNIT 1  - NO DATA AVAILABLE");
}

// A type file whose first line names another type (TYPE 310 for type 31) is refused. In the
// no-data text the unit number takes exactly two places: 3 is padded with a blank and 123 shows
// only 12. A lower-case UNIT line is upper-cased the same way.
TEST_F(TypeInfoTest, NoTypeLineAndTheNoDataTexts) {
  install.TypeFile(31, "TYPE 310 ANOTHER TYPE\nTYPES 3 AND 1\nX\nx\nnone 0 1\n");
  struct Case {
    const char* unitLine;
    const char* display;
  };
  const Case cases[] = {
      {"UNIT 3 TYPE 31", "UNIT 3  - NO DATA AVAILABLE"},
      {"unit 42 type 31", "UNIT 42 - NO DATA AVAILABLE"},
      {"UNIT 123 TYPE 31", "UNIT 12 - NO DATA AVAILABLE"},
  };
  for (const Case& c : cases) {
    const TUnitInfo unit = Read(std::string(c.unitLine) + "\nPARAMETERS 1\n1\n");
    EXPECT_TRUE(unit.NoData);
    EXPECT_EQ(unit.DisplayText, c.display);
  }
  // Each of the three reads gives its own message, and each message's second line names the file
  // it looked in.
  EXPECT_EQ(told.FirstLines(), Strings(std::size(cases), "Type 31 can not be found"));
  EXPECT_EQ(told.Texts[0], "Type 31 can not be found\nFile " + install.Path() + "/INFO/TYPE31.INF");
}

// Each case breaks its type file at one point. The message names the item that failed and the line
// of the type file where reading failed, or says "at its end" when the file runs out before the
// item is described. An INPUTS line missing from the file while the deck has inputs gives the "can
// not be found" wording instead.
TEST_F(TypeInfoTest, BadDescriptionsNameTheFileAndLine) {
  struct Case {
    const char* typeFile;
    const char* deck;
    const char* message;
    const char* place;
  };
  const Case cases[] = {
      {"TYPE 31\ntitle\nA\na\nnone 0 1\nFLOWINPUT\nb\nnone 0 1\n",
       "UNIT 1 TYPE 31\nPARAMETERS 2\n1 2\n",
       "Parameter 2 for type 31 isn't defined correctly", "line 6"},
      {"TYPE 31\ntitle\nA\na\nm ft 0\n", "UNIT 1 TYPE 31\nPARAMETERS 1\n1\n",
       "Parameter 1 for type 31 isn't defined correctly", "line 5"},
      {"TYPE 31\ntitle\nA\na\nnone 0 1\n", "UNIT 1 TYPE 31\nPARAMETERS 2\n1 2\n",
       "Parameter 2 for type 31 isn't defined correctly", "at its end"},
      {"TYPE 31\ntitle\nINPUTS\nX\nx\nnone\n", "UNIT 1 TYPE 31\nINPUTS 1\n0,0\n0\n",
       "Input 1 for type 31 isn't defined correctly", "line 6"},
      {"TYPE 31\ntitle\nA\na\nnone 0 1\n", "UNIT 1 TYPE 31\nPARAMETERS 1\n1\nINPUTS 1\n0,0\n0\n",
       "  Error in Type 31 ! INPUTS can not be found", "at its end"},
      {"TYPE 4\ntitle\nINPUTS\nX\nx\nnone 0\n", "UNIT 1 TYPE 4\nINPUTS 1\n0,0\n0\n",
       "Input 1 for Type 4 isn't defined correctly ", "line 6"},
  };
  for (const Case& c : cases) {
    // The type number is the deck's fourth word, so each case writes its type file under the
    // number the read looks for.
    const int type = WordAsInteger(c.deck, 4);
    install.TypeFile(type, c.typeFile);
    // Cleared for each case so that each case checks only its own single message.
    told.Texts.clear();
    const TUnitInfo unit = Read(c.deck);
    EXPECT_TRUE(unit.NoData) << c.message;
    EXPECT_TRUE(unit.ParamInfos.empty() && unit.InputInfos.empty());
    EXPECT_EQ(told.Texts, (Strings{std::string(c.message) + "\nFile " +
                                   TypeInfoFileName(install.Path(), type) + ", " + c.place}));
  }
}

// Fixture type 23, where by this test's name a repeat marker stands after the second parameter:
// the description at the marker serves every later position, so parameters 3 to 10 are all LAYER.
TEST_F(TypeInfoTest, RepeatMarkerDescribesAllRemainingPositions) {
  const TUnitInfo unit = ReadFixture("UNIT 1 TYPE 23\nPARAMETERS 10\n1 2 3 4 5 6 7 8 9 10\n"
                                     "INPUTS 3\n0,0 0,0 0,0\n1 2 3\n");
  EXPECT_FALSE(unit.NoData);
  ASSERT_EQ(unit.ParamInfos.size(), 10u);
  EXPECT_EQ(unit.ParamInfos[1].GetName(), "SECOND");
  for (std::size_t i = 2; i < 10; ++i)
    EXPECT_EQ(unit.ParamInfos[i].GetName(), "LAYER");
  ASSERT_EQ(unit.InputInfos.size(), 3u);
  EXPECT_EQ(unit.InputInfos[2].GetDescription(), "Inlet temperature");

  // A count that the deck never filled gets descriptions for the values it has.
  const TUnitInfo unfilled = ReadFixture("UNIT 1 TYPE 23\nPARAMETERS 2000000000\n1 2 3 4\n");
  // Four values give four descriptions even though the count asks for two thousand million, and
  // the read gives no message.
  EXPECT_EQ(unfilled.ParamInfos.size(), 4u);
  EXPECT_TRUE(told.Texts.empty());
}

// Type 21's file uses PARMOD: the value of a parameter picks the MODE section whose descriptions
// apply, as in the messages naming MODE 2-5. Parameter 2 selects the section, and a value that is
// not whole is truncated.
TEST_F(TypeInfoTest, ParmodSelectsTheSectionOfTheParameterValue) {
  // MSEL is given the value 2, so the last case selects as "7 2" does.
  variables.Add(TDeckItem("MSEL", "0", "0", "2", 0));
  variables.Add(TDeckItem("MTEXT", "0", "0", "TWO", 0));
  struct Case {
    const char* values;
    const char* description;
  };
  const Case cases[] = {
      {"1 3.7", "Thirty section"}, // truncated to 3: MODE 2-3 is found first in MODE 2-30
      {"1 30", "Thirty section"},
      {"1 -1", "Negative section"}, // MODE 2--1
      {"1 -1.9", "Negative section"},
      {"7 2", "Two-seven section"},  // the section for 2 selects again by parameter 1
      {"7 MSEL", "Two-seven section"}, // a name of the deck's variables
  };
  for (const Case& c : cases) {
    const TUnitInfo unit =
        ReadFixture(std::string("UNIT 1 TYPE 21\nPARAMETERS 2\n") + c.values + "\nEND\n");
    EXPECT_FALSE(unit.NoData) << c.values;
    ASSERT_EQ(unit.ParamInfos.size(), 2u) << c.values;
    EXPECT_EQ(unit.ParamInfos[0].GetDescription(), c.description) << c.values;
  }
  EXPECT_TRUE(told.Texts.empty());
}

// Type 22 tells only positive values from the rest. 2 takes the positive section, while 0, -3 and
// a name that is no deck variable take the other. 0.5 also takes the other, which fits a value
// truncated to 0 before the test.
TEST_F(TypeInfoTest, ParmodZeroChoosesPositiveOrNegative) {
  struct Case {
    const char* value;
    const char* description;
  };
  const Case cases[] = {
      {"2", "Positive section"},
      {"0", "Negative or zero section"},
      {"0.5", "Negative or zero section"},
      {"-3", "Negative or zero section"},
      {"NAME", "Negative or zero section"},
  };
  for (const Case& c : cases) {
    const TUnitInfo unit =
        ReadFixture(std::string("UNIT 1 TYPE 22\nPARAMETERS 1\n") + c.value + "\n");
    ASSERT_EQ(unit.ParamInfos.size(), 1u) << c.value;
    EXPECT_EQ(unit.ParamInfos[0].GetDescription(), c.description) << c.value;
  }
  EXPECT_TRUE(told.Texts.empty());
}

// PARMOD failures: no section for the value, a selecting parameter beyond the unit's count, a unit
// with no parameters at all, and a MODE line naming parameter -1. Each leaves the unit without
// data.
TEST_F(TypeInfoTest, ParmodErrors) {
  TUnitInfo unit = ReadFixture("UNIT 1 TYPE 21\nPARAMETERS 2\n1 5\n");
  EXPECT_TRUE(unit.NoData);
  EXPECT_EQ(unit.DisplayText, "UNIT 1  - NO DATA AVAILABLE");

  // A parameter number that the unit does not have.
  unit = ReadFixture("UNIT 1 TYPE 21\nPARAMETERS 1\n1\n");
  EXPECT_TRUE(unit.NoData);
  // The first read's message and this one are in told by now; this one names the type file's
  // second line.
  ASSERT_EQ(told.Texts.size(), 2u);
  EXPECT_TRUE(told.Texts[1].ends_with("TYPE21.INF, line 2")) << told.Texts[1];

  unit = ReadFixture("UNIT 1 TYPE 21\nINPUTS 1\n0,0\n0\n");
  EXPECT_TRUE(unit.NoData);

  install.TypeFile(31, "TYPE 31\nPARMOD\nMODE -1\n");
  unit = Read("UNIT 1 TYPE 31\nPARAMETERS 1\n1\n");
  EXPECT_TRUE(unit.NoData);

  EXPECT_EQ(told.FirstLines(), (Strings{"  Error in Type 21 ! MODE 2-5 can not be found",
                                        "  Error in Type 21 ! Parameter 2 can not be found",
                                        "  Error in Type 21 ! Parameter 2 can not be found",
                                        "  Error in Type 31 ! Parameter  can not be found"}));
}

// Type 4 gets its descriptions from a form built out of its parameter values and the derivative
// count, not from fixed positions, so the expected counts are written as sums of the parts the
// form adds.
TEST_F(TypeInfoTest, TypeFourForm) {
  struct Case {
    const char* values;
    const char* derivatives;
    std::size_t descriptions;
  };
  const Case cases[] = {
      {"3 0 0 0 -1 1", "DERIVATIVES 3\n20 20 20\n", 6 + 2 + 14 + 2 + 3},
      {"1 0 0 0 1 0", "", 20},
      {"3 0 0 0 -1 1", "DERIVATIVES 1\n20\n", 22}, // one derivative adds nothing
      {"3 0 0 0 P5 1 7 8", "DERIVATIVES 2\n1 2\n", 6 + 1 + 14 + 2},
  };
  for (const Case& c : cases) {
    // The PARAMETERS count is the number of words in values, so the count always matches the
    // values given.
    const TUnitInfo unit =
        ReadFixture(std::string("UNIT 1 TYPE 4 Form\nPARAMETERS ") +
                    std::to_string(SplitWords(c.values).size()) + "\n" + c.values + "\n" +
                    "INPUTS 2\n0,0 0,0\n20 100\n" + c.derivatives + "END\n");
    EXPECT_FALSE(unit.NoData) << c.values;
    EXPECT_EQ(unit.ParamInfos.size(), c.descriptions) << c.values;
    ASSERT_EQ(unit.InputInfos.size(), 2u);
    EXPECT_EQ(unit.InputInfos[1].GetName(), "FLOW");
  }
  // With three derivatives the names show the form: P6 at positions 6 and 8, Q1 at 9, then A, B
  // and C among the last five.
  const TUnitInfo full = ReadFixture(
      "UNIT 1 TYPE 4\nPARAMETERS 6\n3 0 0 0 -1 1\nDERIVATIVES 3\n1 2 3\n");
  ASSERT_EQ(full.ParamInfos.size(), 27u);
  EXPECT_EQ(full.ParamInfos[5].GetName(), "P6");
  EXPECT_EQ(full.ParamInfos[7].GetName(), "P6");
  EXPECT_EQ(full.ParamInfos[8].GetName(), "Q1");
  EXPECT_EQ(full.ParamInfos[22].GetName(), "A");
  EXPECT_EQ(full.ParamInfos[23].GetName(), "B");
  EXPECT_EQ(full.ParamInfos[26].GetName(), "C");
  EXPECT_TRUE(told.Texts.empty());
}

TEST_F(TypeInfoTest, TypeFourWithFewerValuesThanItsForm) {
  // Five values where the form needs a sixth give no data, and the message names the type file,
  // not the deck.
  TUnitInfo unit = ReadFixture("UNIT 5 TYPE 4\nPARAMETERS 5\n3 0 0 0 -1\n");
  EXPECT_TRUE(unit.NoData);
  // The type file and its line are named, as in the file's other errors, not the deck's line.
  EXPECT_EQ(told.Texts, (Strings{"  Error in Type 4 ! Parameter 6 can not be found\nFile " +
                                 TypeInfoFileName(FixturePath(""), 4) + ", line 2"}));
  // Three values fail in the same way.
  unit = ReadFixture("UNIT 5 TYPE 4\nPARAMETERS 3\n3 0 0\n");
  EXPECT_TRUE(unit.NoData);
  // Parameter counts of 0 read no parameter part at all.
  unit = ReadFixture("UNIT 5 TYPE 4\nINPUTS 1\n0,0\n1\n");
  EXPECT_FALSE(unit.NoData);
  EXPECT_EQ(unit.InputInfos.size(), 1u);
  // The installation's own type 4 file describes only P1, so a unit with six values fails at its
  // second parameter.
  install.TypeFile(4, "TYPE 4\ntitle\nP1\np\nnone 0 1\n");
  unit = Read("UNIT 5 TYPE 4\nPARAMETERS 6\n1 2 3 4 5 6\n");
  EXPECT_TRUE(unit.NoData);
  EXPECT_EQ(told.FirstLines(), (Strings{"  Error in Type 4 ! Parameter 6 can not be found",
                                        "  Error in Type 4 ! Parameter 5 can not be found",
                                        "Parameter 2 for type 4 isn't defined correctly"}));
}

// IsSkipType is true for exactly these sixteen numbers in -5 to 1000: the count over the whole
// range shows that no other number there is skipped. TypeInfoFileName joins the directory, INFO
// and TYPE<n>.INF.
TEST(SkipTypes, TheTypesCopiedUnchanged) {
  const int skipped[] = {9, 14, 15, 17, 19, 24, 25, 26, 27, 28, 29, 40, 41, 55, 56, 65};
  int count = 0;
  for (int n = -5; n <= 1000; ++n)
    count += IsSkipType(n) ? 1 : 0;
  EXPECT_EQ(count, 16);
  for (int n : skipped)
    EXPECT_TRUE(IsSkipType(n)) << n;
  EXPECT_FALSE(IsSkipType(4));
  EXPECT_FALSE(IsSkipType(31));
  EXPECT_EQ(TypeInfoFileName("/opt/qorsim", 4), "/opt/qorsim/INFO/TYPE4.INF");
}

} // namespace

namespace {

// Every unit of the demo installation's decks whose type has a type-information file reads it
// without a message (the kernel's error deck also uses a type that has none).
TEST(DemoInstallation, TypeFilesReadWithoutMessages) {
  const QDir demo(QOR_DEMO_DIR);
  // Skipped, not failed, where the demo installation has no INFO directory.
  if (!demo.exists("INFO"))
    GTEST_SKIP() << "the demo installation has no type-information files";
  int units = 0;
  for (const QString& name : demo.entryList({"*.DCK"}, QDir::Files)) {
    TInputFile deck;
    ASSERT_TRUE(deck.Open(demo.filePath(name).toStdString()));
    TDeckItemList variables;
    std::string line;
    bool have = deck.ReadLine(line);
    while (have) {
      TrimBlanks(line);
      // Only UNIT statements whose type, the fourth word, is not skipped are read; every other
      // line is passed over.
      if (UpperStr(line.substr(0, 3)) == "UNI" && !IsSkipType(WordAsInteger(line, 4))) {
        // Whether the type file can be read decides which outcome is expected for this unit.
        const bool described = FileReadable(TypeInfoFileName(QOR_DEMO_DIR, WordAsInteger(line, 4)));
        TMessageLog told;
        TUnitInfo unit;
        // Init reads the unit's statements from deck and may hand back the first line that no
        // longer belongs to the unit.
        TPendingLine pending = unit.Init(deck, line, QOR_DEMO_DIR, variables, told.Tell());
        // Without a type file, exactly one message saying the file did not open is expected.
        if (!described) {
          ASSERT_EQ(told.Texts.size(), 1u) << line;
          EXPECT_NE(told.Texts[0].find("was encountered while trying to open file"),
                    std::string::npos);
        } else {
          EXPECT_TRUE(told.Texts.empty()) << name.toStdString() << ": " << line;
          EXPECT_FALSE(unit.NoData) << name.toStdString() << ": " << line;
          // A described unit has one description per value read and one per input connection.
          EXPECT_EQ(unit.ParamInfos.size(), unit.ParamValues.size()) << line;
          EXPECT_EQ(unit.InputInfos.size(), unit.InputConnections.size()) << line;
          ++units;
        }
        // The handed-back line may itself be the next UNIT line, so it is examined without reading
        // a new one.
        if (pending.Handed) {
          line = std::move(pending.Line);
          continue;
        }
      }
      have = deck.ReadLine(line);
    }
  }
  // At least one described unit must have been checked, so finding no units at all cannot pass.
  EXPECT_GT(units, 0);
}

} // namespace
