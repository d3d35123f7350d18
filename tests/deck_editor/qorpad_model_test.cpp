// The deck editor's form model without a window: the values taken for the write-back, the
// changed state, the unit switch and the layout of the rows.
#include "QorpadTestSupport.h"

#include "deck_editor/logic/Qorpad_Deck.h"
#include "deck_editor/logic/Qorpad_Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// One row of each kind that takes a value. Line numbers on the right.
const std::string kDeck = Lines({
    "*QORPAD",                                                 // 1
    "*|*Project|Demo|7",                                       // 2
    "*|*          TANK",                                       // 3
    "T0=4.19",                                                 // 4
    "*|Initial temperature |C|F|17.7778|1.8|-50|100|24",       // 5
    "AREA=  4.0000E+0000",                                     // 6
    "*|Collector area      |m2|ft2|0|10.7639|0.1|1000.00|11",  // 7
    "ETA0=0.75",                                               // 8
    "*|<Collector model    |C.CHO|1|2|12",                     // 9
    "A1=4.5",                                                  // 10
    "*|<|C.CHO|0|3|0",                                         // 11
    "ASSIGN DATA.OUT 8",                                       // 12
    "*|?Collector log      |52",                               // 13
    "END"});                                                   // 14

// The rows of kDeck by their position.
enum : std::size_t { kProject, kTank, kT0, kArea, kModel, kHidden, kLog };

class FormModel : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("C.CHO", Lines({"3", "Unglazed,0.85,15", "Flat plate,0.75,4.5", "Tubes,0.65,1.5"}));
    dir.Write("DATA.OUT", "");
  }
  TFormModel Read(const std::string& text, int units = SIUnits) {
    TResult<TFormDeck> deck = ReadAnnotatedDeck(dir.Write("F.QPD", text), dir.Path());
    EXPECT_TRUE(deck) << deck.Error();
    return deck ? TFormModel(std::move(deck->Rows), units) : TFormModel();
  }
  static std::map<long, std::string> ByLine(const std::vector<TLineChange>& changes) {
    std::map<long, std::string> lines;
    for (const TLineChange& c : changes) lines[c.LineNo] = c.Text;
    return lines;
  }
  TDeckDir dir;
};

TEST_F(FormModel, TheRowsShowTheDecksValuesAsUnedited) {
  const TFormModel form = Read(kDeck);
  ASSERT_EQ(form.Rows().size(), 7u);
  EXPECT_EQ(form.Row(kProject).Text, "Demo");
  EXPECT_EQ(form.Row(kT0).Text, "4"); // the format of the maximum "100": no decimals
  EXPECT_EQ(form.Row(kArea).Text, "4.00");
  EXPECT_EQ(form.UnitText(form.Row(kArea)), "m2");
  EXPECT_EQ(form.Row(kModel).Choice, 1);
  EXPECT_EQ(form.Row(kModel).RememberedIndex, 1);
  EXPECT_FALSE(form.DCKChanged());
  TFormModel untouched = form;
  EXPECT_TRUE(untouched.TakeValues().empty());

  const TFormModel english = Read(kDeck, EnglishUnits);
  EXPECT_EQ(english.Row(kT0).Text, "40"); // (4.19 + 17.7778) x 1.8
  EXPECT_EQ(english.Row(kArea).Text, "43.06");
  EXPECT_EQ(english.UnitText(english.Row(kT0)), "F");
  EXPECT_FALSE(english.DCKChanged());
}

// Each edit a user makes counts as a change until it is undone or written; a list counts by its
// choice, a file row by its file.
TEST_F(FormModel, EveryKindOfEditCountsAsAChange) {
  const struct {
    const char* what;
    std::function<void(TFormModel&)> edit;
    std::function<void(TFormModel&)> undo;
  } cases[] = {
      {"heading", [](TFormModel& f) { f.SetText(kProject, "Plant"); },
       [](TFormModel& f) { f.SetText(kProject, "Demo"); }},
      {"number", [](TFormModel& f) { f.SetText(kArea, "5"); },
       [](TFormModel& f) { f.SetText(kArea, "4.00"); }},
      {"list", [](TFormModel& f) { f.Choose(kModel, 2, true); },
       [](TFormModel& f) { f.Choose(kModel, 1, true); }},
      {"file", [](TFormModel& f) { f.SetFileName(kLog, "OTHER.OUT"); },
       [](TFormModel& f) { f.SetFileName(kLog, "DATA.OUT"); }},
  };
  for (const auto& c : cases) {
    TFormModel form = Read(kDeck);
    c.edit(form);
    EXPECT_TRUE(form.DCKChanged()) << c.what;
    c.undo(form);
    EXPECT_FALSE(form.DCKChanged()) << c.what;
    EXPECT_TRUE(form.TakeValues().empty()) << c.what;
    c.edit(form);
    form.ClearModify();
    EXPECT_FALSE(form.DCKChanged()) << c.what;
  }
  // A heading without a field has nothing to change.
  TFormModel form = Read(kDeck);
  form.SetText(kTank, "x");
  EXPECT_FALSE(form.DCKChanged());
}

TEST_F(FormModel, TakeValuesGivesExactlyTheLinesThatChanged) {
  TFormModel form = Read(kDeck);
  form.SetText(kProject, "Plant 2");
  form.SetText(kArea, "12.345678");
  form.Choose(kModel, 2, true); // Tubes: the hidden list of the same file follows
  form.SetFileName(kLog, "OTHER.OUT");
  const std::vector<TLineChange> changes = form.TakeValues();
  EXPECT_EQ(ByLine(changes), (std::map<long, std::string>{{2, "*|*Project|Plant 2|7"},
                                                          {6, "AREA=  1.2346E+0001"},
                                                          {8, "ETA0= 0.65"},
                                                          {10, "A1= 1.5"},
                                                          {12, "ASSIGN OTHER.OUT 8"}}));
  EXPECT_TRUE(form.DCKChanged());
  form.Written(changes);
  EXPECT_FALSE(form.DCKChanged());
  // The deck holds five significant digits, and the rows the lines written.
  EXPECT_EQ(form.Row(kArea).Value, 12.346L);
  EXPECT_EQ(form.Row(kArea).DeckLine, "AREA=  1.2346E+0001");
  EXPECT_EQ(form.Row(kProject).Annotation, "*|*Project|Plant 2|7");
  EXPECT_TRUE(form.TakeValues().empty());
}

// A text that fails its check is not taken: the write-back refuses it before (FirstRefusedEdit).
TEST_F(FormModel, ARefusedTextIsFoundAndNotTaken) {
  TFormModel form = Read(kDeck);
  EXPECT_FALSE(form.FirstRefusedEdit());
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"big", "Illegal character in input"},
      {"", "The input field is empty"},
      {"0.05", "This parameter must be >= 0.10 and <= 1000.00"},
  };
  for (const auto& c : cases) {
    form.SetText(kArea, c.text);
    const std::optional<TRefusedEdit> refused = form.FirstRefusedEdit();
    ASSERT_TRUE(refused) << c.text;
    EXPECT_EQ(refused->Row, std::size_t(kArea)) << c.text;
    EXPECT_EQ(refused->Message, c.message);
    EXPECT_TRUE(ByLine(form.TakeValues()).empty()) << c.text;
  }
  form.SetText(kArea, "1000.");
  EXPECT_FALSE(form.FirstRefusedEdit());
}

TEST_F(FormModel, TheUnitSwitchShowsTheValuesInTheNewUnits) {
  TFormModel form = Read(kDeck);
  ASSERT_TRUE(form.ConvertUnits(SIUnits, EnglishUnits));
  EXPECT_EQ(form.Units(), EnglishUnits);
  EXPECT_EQ(form.Row(kT0).Text, "40");
  EXPECT_EQ(form.Row(kArea).Text, "43.06");
  EXPECT_EQ(form.UnitText(form.Row(kArea)), "ft2");
  EXPECT_FALSE(form.DCKChanged());
  // Equal systems, and a system the form does not show, switch nothing and never twice.
  ASSERT_TRUE(form.ConvertUnits(EnglishUnits, EnglishUnits));
  ASSERT_TRUE(form.ConvertUnits(7, EnglishUnits));
  EXPECT_EQ(form.Row(kArea).Text, "43.06");
  ASSERT_TRUE(form.ConvertUnits(EnglishUnits, SIUnits));
  EXPECT_EQ(form.Row(kArea).Text, "4.00");
  EXPECT_EQ(form.Row(kT0).Value, 4.19L); // no precision lost on the way
  EXPECT_TRUE(form.TakeValues().empty());
}

// Switch, type, switch back, save: the value typed in English units is written in SI units and
// still counts as a change after the switches.
TEST_F(FormModel, AValueTypedBeforeASwitchIsWrittenInSIUnits) {
  TFormModel form = Read(kDeck);
  ASSERT_TRUE(form.ConvertUnits(SIUnits, EnglishUnits));
  form.SetText(kArea, "107.639"); // ft2
  ASSERT_TRUE(form.ConvertUnits(EnglishUnits, SIUnits));
  EXPECT_EQ(form.Row(kArea).Text, "10.00");
  EXPECT_TRUE(form.DCKChanged());
  EXPECT_EQ(ByLine(form.TakeValues()), (std::map<long, std::string>{{6, "AREA=  1.0000E+0001"}}));
}

// A switch with a typed text that its field refuses switches nothing: the text would otherwise
// be read in the wrong units.
TEST_F(FormModel, AUnitSwitchWithARefusedTextSwitchesNothing) {
  TFormModel form = Read(kDeck);
  form.SetText(kArea, "abc");
  EXPECT_FALSE(form.ConvertUnits(SIUnits, EnglishUnits));
  EXPECT_EQ(form.Units(), SIUnits);
  EXPECT_EQ(form.Row(kArea).Text, "abc");
  EXPECT_EQ(form.Row(kT0).Text, "4");
  EXPECT_TRUE(form.DCKChanged());
}

// A deck value that is no key of the choice file: the list shows the first item, and choosing
// that item counts as a change, since the deck's value then changes.
TEST_F(FormModel, ChoosingTheItemShownForAValueThatIsNoKeyIsAChange) {
  TFormModel form = Read(Lines({"ETA0=0.5", "*|<Model|C.CHO|1|2|1", "END"}));
  EXPECT_EQ(form.Row(0).Choice, 0);
  EXPECT_FALSE(form.Row(0).Matched);
  form.Choose(0, 0, false); // the list itself, as it fills
  EXPECT_FALSE(form.DCKChanged());
  form.Choose(0, 0, true);
  EXPECT_TRUE(form.DCKChanged());
  const std::vector<TLineChange> changes = form.TakeValues();
  EXPECT_EQ(ByLine(changes), (std::map<long, std::string>{{1, "ETA0= 0.85"}}));
  form.Written(changes);
  EXPECT_FALSE(form.DCKChanged());
}

// Rows stand half a line below the caption of the row before; a hidden list takes no row, and a
// picture's caption is its last line.
TEST_F(FormModel, TheLayoutOfTheRows) {
  TFormModel form = Read(kDeck);
  const int lh = 16;
  form.LayOut(lh);
  const std::int32_t tops[] = {10, 10 + 24, 10 + 48, 10 + 72, 10 + 96, 10 + 120, 10 + 120};
  for (std::size_t i = 0; i < form.Rows().size(); ++i) EXPECT_EQ(form.Row(i).Top, tops[i]) << i;
  EXPECT_EQ(form.Row(kProject).Height, lh + 4);
  EXPECT_EQ(form.Row(kArea).Height, lh);

  dir.Picture("PIC.BMP", 40, 30);
  TFormModel pictured = Read(Lines({"*|<PICTURE> PIC.BMP", "*|*After", "END"}));
  pictured.SetPictureHeight(0, 30);
  pictured.LayOut(lh);
  EXPECT_EQ(pictured.Row(0).Height, 30);
  EXPECT_EQ(pictured.Row(1).Top, 10 + 30 - lh + lh + lh / 2);
}

} // namespace
