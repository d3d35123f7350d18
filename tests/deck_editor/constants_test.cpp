#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Makeqorp_Items.h"

#include "DeckTestSupport.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

struct TExpected {
  const char* name;
  const char* value;
  const char* description;
  const char* group;
  std::int32_t count;
};

void ExpectConstants(const TResult<TDeckItemList>& constants,
                     const std::vector<TExpected>& expected) {
  ASSERT_TRUE(constants) << constants.Error();
  ASSERT_EQ(constants->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TDeckItem& item = (*constants)[i];
    EXPECT_EQ(item.GetName(), expected[i].name) << i;
    EXPECT_EQ(item.GetValue(), expected[i].value) << i;
    EXPECT_EQ(item.GetDescription(), expected[i].description) << i;
    EXPECT_EQ(item.GetAnnotation(), expected[i].group) << i;
    EXPECT_EQ(item.Count, expected[i].count) << i;
  }
}

const char* const kNone = "No description available";

// Before the first unit header the group is one blank, which the item stores without its
// leading blanks.
TEST(ScanDeckConstants, GeneratedDeckWithUnitGroups) {
  ExpectConstants(ScanDeckConstants(FixturePath("GENERATED.QPD")), {
      {"ALPHA", "0.5", kNone, "", 0},
      // The "*|*" that closes a copied block is no description.
      {"BETA", "2*ALPHA", kNone, "", 0},
      {"T1", "  2.0000E+0001", "Inlet temperature", "UNIT 3 Pump", 1},
      {"FLOW", "  1.0000E+0002", "Flow rate", "UNIT 3 Pump", 0},
      {"TAMB", "  1.0000E+0001", "Ambient temperature", "UNIT 3 Pump", 0},
      {"T11", "  5.0000E+0001", "Tank temperature", "UNIT 12 Storage tank,", 1},
      {"SETPOINT", "  5.5000E+0001", "Set point temperature", "UNIT 20 *****", 0},
  });
}

TEST(ScanDeckConstants, PlainBlocksNumberRepeatedNames) {
  ExpectConstants(ScanDeckConstants(FixturePath("PLAIN.DCK")), {
      {"DAY", "1", kNone, "", 3},
      // An indented comment inside a block is a comment, not a statement.
      {"LENGTH", "28", "Length of the run in days", "", 0},
      {"STEP", "0.25", kNone, "", 0},
      {"DAY1", "2", kNone, "", 1},
      {"DAY2", "3", kNone, "", 2},
      {"DAY3", "4", kNone, "", 3},
  });
}

TEST(ScanDeckConstants, NoneEmptyAndEdgeBlocks) {
  TTempInstallation dir;
  // A deck that does not open and one without a CONSTANTS line have no constants to offer,
  // and the New Table command warns of both alike.
  for (const std::string& deck : {dir.Path() + "/MISSING.DCK",
                                  dir.Write("A.DCK", "EQUATIONS 1\nX=1\nEND\n")}) {
    const TResult<TDeckItemList> none = ScanDeckConstants(deck);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Error(), "File " + deck + " does not have any QORSIM Comment statements.");
    EXPECT_EQ(none.FailureKind(), TFailureKind::Warning);
  }

  ExpectConstants(ScanDeckConstants(dir.Write("B.DCK", "CONSTANTS\nX=1\nEND\n")), {});

  // A block as the deck's last line, and a deck that ends inside a block.
  ExpectConstants(ScanDeckConstants(dir.Write("C.DCK", "CONSTANTS 0")), {});
  ExpectConstants(ScanDeckConstants(dir.Write("D.DCK", "CONSTANTS 5\r\nA=1\r\n*|First|x|\r\nB")),
                  {{"A", "1", "First", "", 0}, {"", "B", kNone, "", 0}});

  // A description without a closing "|" is the whole rest of the line.
  ExpectConstants(ScanDeckConstants(dir.Write("E.DCK", "CONSTANTS 1\nQ=1\n*|   Whole rest   \nEND\n")),
                  {{"Q", "1", "Whole rest", "", 0}});
}

} // namespace
