// The deck editor window: its rows and their layout, the field checks, the unit switch, the
// changed state, the write-back, the close question, printing and the field help key.
#include "FormWindowTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Compilin.h"
#include "workbench/Diagramf.h"
#include "workbench/Helpu.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/logic/WindowKinds.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/PdfText.h"
#include "tests/support/SparseFile.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Every kind of row. Line numbers on the right.
const std::string kForm = Lines({
    "*QORPAD",                                                           // 1
    "*|<PICTURE> PIC.BMP",                                               // 2
    "*|*Project|Demo|7",                                                 // 3
    "*|*          TANK",                                                 // 4
    "T0=4.19",                                                           // 5
    "*|Initial temperature |C|F|17.7778|1.8|-50|100|24",                 // 6
    "AREA=  4.0000E+0000",                                               // 7
    "*|Collector area      |m2|ft2|0|10.7639|0.1|1000.00|11",            // 8
    "ETA0=0.75",                                                         // 9
    "*|<Collector model    |C.CHO|1|2|12",                               // 10
    "A1=4.5",                                                            // 11
    "*|<|C.CHO|0|3|0",                                                   // 12
    "ASSIGN DATA.OUT 8",                                                 // 13
    "*|?Collector log      |52",                                         // 14
    "SIMULATION 0 1 1",                                                  // 15
    "END"});                                                             // 16

class FormTest : public TFormWindowTest {
protected:
  void SetUp() override {
    dir.Write("C.CHO", Lines({"3", "Unglazed,0.85,15", "Flat plate,0.75,4.5", "Tubes,0.65,1.5"}));
    dir.Write("DATA.OUT", "");
    dir.Write("OTHER.OUT", "");
    dir.Picture("PIC.BMP", 40, 30);
    area.resize(1000, 800);
  }
  TQORPADForm* Open(const std::string& text, const std::string& name = "F.QPD") {
    deck = dir.Write(name, text);
    auto* f = new TQORPADForm(settings, nullptr, &help);
    area.addSubWindow(f);
    form = f;
    f->ReadDeck(deck);
    return f;
  }
  // A deck that cannot become a form leaves its window hidden, and does not free it: that is
  // for its opener, whose window it is.
  static void ExpectLeftHiddenToItsOpener(const QPointer<TQORPADForm>& watch) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watch.isNull());
    EXPECT_FALSE(watch->Shown);
    EXPECT_FALSE(watch->isVisible());
    delete watch.data();
  }
  const TRowControls& Node(std::size_t i) const { return form->Controls(i); }
  const TLineNode& Row(std::size_t i) const { return form->Model().Row(i); }
  // A focus change to another control of the program.
  static void LeaveField(QWidget* w, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(w, &out);
  }
};

TEST_F(FormTest, EveryKindOfRowAndItsLayout) {
  TQORPADForm* f = Open(kForm);
  ASSERT_TRUE(f->Shown);
  EXPECT_EQ(f->windowTitle(), pathToQ(deck));
  EXPECT_EQ(f->Tag, TagQorpadForm);
  const int cw = f->CharWidth, lh = f->LineHeight;
  EXPECT_EQ(cw, QFontMetrics(QorpadFont()).horizontalAdvance('8'));
  EXPECT_EQ(lh, QFontMetrics(QorpadFont()).height() + 1);
  const std::vector<TLineNode>& rows = f->Model().Rows();
  ASSERT_EQ(rows.size(), 8u);
  const TRowKind kinds[] = {TRowKind::Picture, TRowKind::Heading, TRowKind::Heading,
                            TRowKind::Number,  TRowKind::Number,  TRowKind::List,
                            TRowKind::List,    TRowKind::File};
  const int indexes[] = {0, 1, 2, 3, 4, 5, 6, 6};
  const long lines[] = {0, 3, 4, 5, 7, 9, 11, 13};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Kind, kinds[i]) << i;
    EXPECT_EQ(rows[i].Index, indexes[i]) << i;
    EXPECT_EQ(rows[i].LineNo, lines[i]) << i;
  }

  // The picture is centred in 80 columns at the top, and the next row begins half a line below
  // it.
  EXPECT_EQ(Node(0).Picture->geometry(), QRect((80 * cw - 40) / 2, 10, 40, 30));
  EXPECT_EQ(Node(0).Caption, nullptr);
  EXPECT_EQ(rows[0].Height, 30);
  int y = 10 + 30 + lh / 2;

  // A heading: bold red caption, its field after it with the help topic of the heading line.
  const TRowControls& project = Node(1);
  EXPECT_EQ(project.Caption->pos(), QPoint(2 * cw, y));
  EXPECT_TRUE(project.Caption->font().bold());
  const QImage red = project.Caption->grab().toImage();
  bool sawRed = false;
  for (int px = 0; px < red.width() && !sawRed; ++px)
    for (int py = 0; py < red.height() && !sawRed; ++py) sawRed = red.pixelColor(px, py) == QColor(255, 0, 0);
  EXPECT_TRUE(sawRed);
  ASSERT_NE(project.Edit, nullptr);
  EXPECT_EQ(project.Edit->Tag, TagEditField);
  EXPECT_FALSE(project.Edit->Numeric);
  EXPECT_EQ(project.Edit->text(), "Demo");
  EXPECT_EQ(project.Edit->maxLength(), 8);
  EXPECT_EQ(project.Edit->HelpTopic, 7);
  EXPECT_EQ(project.Edit->geometry(), QRect((7 + 5) * cw, y - 1, 6 * cw, lh + 1));
  EXPECT_EQ(rows[1].Height, lh + 4);
  y += lh + lh / 2;
  EXPECT_EQ(Node(2).Edit, nullptr);
  EXPECT_EQ(Node(2).Caption->pos(), QPoint(2 * cw, y));
  y += lh + lh / 2;

  // Numbers: the field after the description, the unit label after the field.
  const TRowControls& area = Node(4);
  EXPECT_EQ(area.Caption->pos(), QPoint(2 * cw, y + lh + lh / 2));
  EXPECT_EQ(area.Edit->geometry(), QRect((20 + 1) * cw, y + lh + lh / 2 - 1, 10 * cw, lh + 2));
  EXPECT_EQ(area.UnitLabel->pos(), QPoint(area.Edit->geometry().right() + 1 + cw, y + lh + lh / 2));
  EXPECT_EQ(area.UnitLabel->text(), "m2");
  EXPECT_EQ(area.Edit->text(), "4.00");
  EXPECT_TRUE(area.Edit->Numeric);
  EXPECT_EQ(area.Edit->maxLength(), 25);
  EXPECT_EQ(area.Edit->Tag, TagEditField);
  EXPECT_EQ(area.Edit->HelpTopic, 11);
  EXPECT_EQ(Node(3).Edit->text(), "4"); // the format of the maximum "100": no decimals
  y += 2 * (lh + lh / 2);

  // A list: its items from the choice file, the deck's value chosen; the hidden list after it
  // takes no row and has no controls, so the file row stands where the hidden one would have.
  TFileInput* list = Node(5).ListBox;
  EXPECT_EQ(list->Tag, TagChoiceField);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentText(), "Flat plate");
  EXPECT_EQ(rows[5].RememberedIndex, 1);
  EXPECT_EQ(list->geometry(), QRect((19 + 2) * cw, y - 2, (10 + 3) * cw, lh + 2));
  EXPECT_FALSE(rows[6].Shown());
  EXPECT_EQ(Node(6).ListBox, nullptr);
  EXPECT_EQ(Node(6).Caption, nullptr);
  y += lh + lh / 2;
  const TRowControls& file = Node(7);
  EXPECT_EQ(file.Caption->pos(), QPoint(2 * cw, y));
  EXPECT_EQ(file.FileEdit->Tag, TagChoiceField);
  EXPECT_EQ(file.FileEdit->text(), "DATA.OUT");
  EXPECT_EQ(file.FileEdit->geometry(), QRect((19 + 2) * cw, y - 1, 9 * cw, lh + 2));
  EXPECT_EQ(file.FileEdit->HelpTopic, 52);
  EXPECT_FALSE(f->DCKChanged());
}

TEST_F(FormTest, NumberFieldsAreCheckedWhenTheyLoseTheFocus) {
  TQORPADForm* f = Open(kForm);
  TInput* area = Node(4).Edit;
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "The input field is empty"},
      {"4,5", "Illegal character in input"},
      {"0.05", "This parameter must be >= 0.10 and <= 1000.00"},
      {"1000.001", "This parameter must be >= 0.10 and <= 1000.00"},
      {"5.", nullptr},
      {"1000", nullptr},
  };
  for (const auto& c : cases) {
    area->setText(c.text);
    if (c.message) ui.expectMessage(mrOk, c.message);
    const int beeps = ui.beeps;
    const std::size_t prompts = ui.records.size();
    LeaveField(area);
    EXPECT_EQ(ui.records.size(), prompts + (c.message ? 1 : 0)) << c.text;
    if (!c.message) continue;
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
    EXPECT_EQ(area->selectedText(), area->text()); // selected for the user to mend
  }
  // Switching to another program checks nothing, and text fields are not checked.
  area->setText("x");
  LeaveField(area, Qt::ActiveWindowFocusReason);
  Node(1).Edit->setText("x");
  LeaveField(Node(1).Edit);
  EXPECT_TRUE(f->DCKChanged());
}

TEST_F(FormTest, EnglishUnitsAreCheckedAfterConversionAndShowTheirLimits) {
  settings.UnitSystem = 2;
  TQORPADForm* f = Open(kForm);
  const TRowControls& t = Node(3);
  EXPECT_EQ(t.UnitLabel->text(), "F");
  EXPECT_EQ(t.Edit->text(), "40"); // (4.19 + 17.7778) x 1.8
  t.Edit->setText("200");          // 93.3 C: within the limits of -50 to 100 C
  EXPECT_TRUE(t.Edit->Exit());
  t.Edit->setText("213");
  ui.expectMessage(mrOk, "This parameter must be >= -58 and <= 212");
  LeaveField(t.Edit);
  EXPECT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(f->Units(), EnglishUnits);
}

// Values the user did not change keep every digit, in any units and through any number of
// switches; the fields show what their formats allow.
TEST_F(FormTest, UnitSwitchesLoseNoPrecision) {
  TQORPADForm* f = Open(kForm);
  const TRowControls& t = Node(3);
  const TRowControls& area = Node(4);
  f->ConvertUnits(1, 2);
  EXPECT_EQ(t.UnitLabel->text(), "F");
  EXPECT_EQ(t.Edit->text(), "40");
  EXPECT_EQ(area.UnitLabel->text(), "ft2");
  EXPECT_EQ(area.Edit->text(), "43.06");
  // The labels are fitted to their new texts.
  for (const TRowControls* row : {&t, &area})
    EXPECT_GE(row->UnitLabel->width(),
              row->UnitLabel->fontMetrics().horizontalAdvance(row->UnitLabel->text()));
  f->ConvertUnits(2, 2); // equal systems: nothing
  EXPECT_EQ(area.Edit->text(), "43.06");
  f->ConvertUnits(2, 1);
  EXPECT_EQ(t.Edit->text(), "4");
  EXPECT_EQ(area.Edit->text(), "4.00");
  EXPECT_EQ(Row(3).Value, 4.19L);
  EXPECT_FALSE(f->DCKChanged());
  // The window knows its own units: a switch from a system it does not show, as a settings
  // file may hold any number, converts once and never twice.
  f->ConvertUnits(7, 2);
  EXPECT_EQ(area.Edit->text(), "43.06");
  f->ConvertUnits(1, 2);
  EXPECT_EQ(area.Edit->text(), "43.06");
  f->ConvertUnits(7, 1);
  EXPECT_EQ(area.Edit->text(), "4.00");
  f->ConvertUnits(1, 2);
  ASSERT_TRUE(f->WriteDeck(deck)); // written in English units: nothing changed
  EXPECT_EQ(dir.Read("F.QPD"), kForm);
  EXPECT_EQ(dir.Read("F.BAK"), kForm);
}

// A value typed in one unit system is taken in it and stays a change through later switches,
// so that the close question still asks for it.
// A field is wide enough for every text its format gives its value and its limits, in both
// units: the exponent form too.
TEST_F(FormTest, ANumberFieldShowsTheTextsOfItsFormatWhole) {
  const struct {
    const char* value;
    const char* annotation;
  } cases[] = {
      {"X=5", "*|Exponent|s|s|0|1|-1E+0|1.0E+1|1"},
      {"X=5", "*|Small|C|F|17.7778|1.8|-5000|100000.000|1"},
      {"X=5", "*|Plain|m|ft|0|3.28084|0|100|1"},
  };
  for (const auto& c : cases) {
    TQORPADForm* f = Open(Lines({c.value, c.annotation, "END"}));
    TInput* edit = Node(0).Edit;
    const TLineNode& row = Row(0);
    EXPECT_GE(edit->width(), 10 * f->CharWidth);
    for (const int units : {SIUnits, EnglishUnits})
      for (const long double value : {row.Value, row.Number.Minimum, row.Number.Maximum}) {
        const QString text = toQ(FieldText(row.Number, value, units));
        edit->setText(text);
        // Shown whole: with the cursor at its end the text has not scrolled (the field scrolls
        // as it paints).
        auto cursorLeft = [edit] {
          edit->grab();
          return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        };
        edit->setCursorPosition(0);
        const int start = cursorLeft();
        edit->end(false);
        EXPECT_EQ(cursorLeft(), start + edit->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
      }
  }
}

// Tab stops only at the fields, each of which shows its focus; the scroll box around them takes
// none, as it would show nothing.
TEST_F(FormTest, TabStopsOnlyAtTheFields) {
  TQORPADForm* f = Open(kForm);
  area.show();
  f->activateWindow();
  Node(1).Edit->setFocus();
  std::vector<QString> stops;
  for (int i = 0; i < 12; ++i) {
    QWidget* focused = f->window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    stops.push_back(focused->objectName());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &tab);
  }
  const QStringList fields = {"Edit2", "Edit4", "Edit5", "ListBox6", "FileEdit8"};
  for (const QString& stop : stops) EXPECT_TRUE(fields.contains(stop)) << stop.toStdString();
  for (const QString& field : fields)
    EXPECT_NE(std::find(stops.begin(), stops.end(), field), stops.end()) << field.toStdString();
}

TEST_F(FormTest, TypedValuesSurviveUnitSwitchesAsChanges) {
  TQORPADForm* f = Open(kForm);
  TInput* area = Node(4).Edit;
  area->setText("10.7639"); // m2
  f->ConvertUnits(1, 2);
  EXPECT_EQ(area->text(), "115.86");
  EXPECT_TRUE(f->DCKChanged());
  f->ConvertUnits(2, 1);
  EXPECT_EQ(area->text(), "10.76");
  EXPECT_TRUE(f->DCKChanged());
  f->ConvertUnits(1, 2);
  area->setText("10.7639"); // ft2: 1 m2
  f->ConvertUnits(2, 1);
  EXPECT_EQ(area->text(), "1.00");
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_NE(dir.Read("F.QPD").find("\r\nAREA=  1.0000E+0000\r\n"), std::string::npos);
  EXPECT_FALSE(f->DCKChanged());
}

// A value typed and not yet checked is checked before a unit switch takes it, with the
// field's message: while the field is refused nothing switches, the field keeps its text for
// the user to mend, and a save refuses it too. Unchanged fields are not checked again.
TEST_F(FormTest, AUnitSwitchChecksTheEditedFieldsFirst) {
  TQORPADForm* f = Open(kForm);
  TInput* area = Node(4).Edit;
  TInput* t = Node(3).Edit;
  const struct {
    const char* text;
    const char* message;
  } refused[] = {
      {"5000", "This parameter must be >= 0.10 and <= 1000.00"},
      {"1O", "Illegal character in input"},
      {"", "The input field is empty"},
  };
  for (const auto& c : refused) {
    area->setText(c.text);
    ui.expectMessage(mrOk, c.message);
    EXPECT_FALSE(f->ConvertUnits(1, 2)) << c.text;
    EXPECT_EQ(f->Units(), SIUnits);
    EXPECT_EQ(Node(4).UnitLabel->text(), "m2");
    EXPECT_EQ(t->text(), "4");
    EXPECT_EQ(Node(3).UnitLabel->text(), "C");
    EXPECT_EQ(area->text(), c.text);
    EXPECT_EQ(area->selectedText(), area->text());
    EXPECT_TRUE(f->DCKChanged());
  }
  area->setText("5000");
  ui.expectMessage(mrOk, "This parameter must be >= 0.10 and <= 1000.00");
  EXPECT_FALSE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.QPD"), kForm);

  // Mended, the value is taken in the units it was typed in, and stays a change.
  area->setText("1000");
  EXPECT_TRUE(f->ConvertUnits(1, 2));
  EXPECT_EQ(f->Units(), EnglishUnits);
  EXPECT_EQ(area->text(), "10763.90");
  EXPECT_TRUE(f->DCKChanged());
  // In English units the limits are the English ones.
  area->setText("10763.91");
  ui.expectMessage(mrOk, "This parameter must be >= 1.08 and <= 10763.90");
  EXPECT_FALSE(f->ConvertUnits(2, 1));
  EXPECT_EQ(f->Units(), EnglishUnits);
  area->setText("10763.90");
  EXPECT_TRUE(f->ConvertUnits(2, 1));
  EXPECT_EQ(area->text(), "1000.00");
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_NE(dir.Read("F.QPD").find("\r\nAREA=  1.0000E+0003\r\n"), std::string::npos);
}

// A value typed in English units at a limit the field shows is stored as that limit, never as
// an SI value beyond it that the rounding of the limit shown would give (0.264 gal, the minimum
// shown, is 0.001 m3, not 0.000999).
TEST_F(FormTest, AnEnglishValueAtTheLimitShownIsStoredAsTheLimit) {
  settings.UnitSystem = 2;
  TQORPADForm* f = Open(Lines({"VOLUME=  3.0000E-0001",
                               "*|Tank volume|m3|gal|0|264.172|0.001|100.000|21", "END"}));
  TInput* volume = Node(0).Edit;
  EXPECT_EQ(volume->text(), "79.252");
  volume->setText("0.263");
  ui.expectMessage(mrOk, "This parameter must be >= 0.264 and <= 26417.200");
  LeaveField(volume);
  for (const char* limit : {"0.264", "26417.200"}) {
    volume->setText(limit);
    EXPECT_TRUE(volume->Exit()) << limit;
    ASSERT_TRUE(f->WriteDeck(deck));
    const std::string saved = dir.Read("F.QPD");
    EXPECT_EQ(saved.substr(0, 21), std::string(limit[0] == '0' ? "VOLUME=  1.0000E-0003"
                                                                : "VOLUME=  1.0000E+0002"))
        << saved;
  }
  // Switched to SI units, the field holds the limit itself.
  volume->setText("0.264");
  EXPECT_TRUE(f->ConvertUnits(2, 1));
  EXPECT_EQ(volume->text(), "0.001");
  EXPECT_EQ(Row(0).Value, 0.001L);
  EXPECT_TRUE(volume->Exit());
}

TEST_F(FormTest, WriteBackChangesExactlyTheLinesThatChanged) {
  TQORPADForm* f = Open(kForm);
  Node(1).Edit->setText("Plant 2");      // heading field, help number kept
  Node(4).Edit->setText("12.345678");    // five significant digits are written
  Node(5).ListBox->setCurrentIndex(2);   // Tubes: the hidden list follows
  ui.expectFileDialog({true, pathToQ(dir.File("OTHER.OUT")), 1});
  Node(7).FileEdit->ShowOpenFileDlg();
  EXPECT_EQ(ui.records.back().file.filter, "Data Files|*.OUT|All Files|*.*");
  EXPECT_EQ(Node(7).FileEdit->text(), "OTHER.OUT"); // named in the deck's directory
  EXPECT_TRUE(f->DCKChanged());
  ASSERT_TRUE(f->WriteDeck(deck));
  std::string expected = kForm;
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  replace("*|*Project|Demo|7", "*|*Project|Plant 2|7");
  replace("AREA=  4.0000E+0000", "AREA=  1.2346E+0001");
  replace("ETA0=0.75", "ETA0= 0.65");
  replace("A1=4.5", "A1= 1.5");
  replace("ASSIGN DATA.OUT 8", "ASSIGN OTHER.OUT 8");
  EXPECT_EQ(dir.Read("F.QPD"), expected);
  EXPECT_EQ(dir.Read("F.BAK"), kForm);
  EXPECT_FALSE(f->DCKChanged());
  EXPECT_EQ(Row(4).Value, 12.346L);

  // Saving again with nothing changed rewrites nothing but keeps this version as the backup.
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.QPD"), expected);
  EXPECT_EQ(dir.Read("F.BAK"), expected);

  // Reopened, the form shows what was saved.
  TQORPADForm* again = Open(expected, "F.QPD");
  EXPECT_EQ(Node(1).Edit->text(), "Plant 2");
  EXPECT_EQ(Node(4).Edit->text(), "12.35");
  EXPECT_EQ(Node(5).ListBox->currentText(), "Tubes");
  EXPECT_EQ(Node(7).FileEdit->text(), "OTHER.OUT");
  EXPECT_FALSE(again->DCKChanged());
}

// The header's fields that the deck leaves empty (Client, Engineer, Date, Notes) are as wide
// as a typical entry: a date typed into one stays in sight from its first character, while a
// field with a text keeps the width of its text.
TEST_F(FormTest, AnEmptyHeadingFieldIsWideEnoughForWhatIsTypedIntoIt) {
  TQORPADForm* f = Open(Lines({"*QORPAD", "*|*Project|Demo", "*|*Client|", "*|*Engineer|",
                               "*|*Date|", "*|*Notes|", "SIMULATION 0 1 1", "END"}));
  area.show();
  const int cw = f->CharWidth;
  EXPECT_EQ(Node(0).Edit->width(), (4 + 2) * cw);
  for (std::size_t i = 1; i <= 4; ++i) {
    TInput* field = Node(i).Edit;
    ASSERT_NE(field, nullptr) << i;
    EXPECT_EQ(field->width(), (20 + 2) * cw) << i;
    field->setFocus();
    field->insert("17 December 2026");
    EXPECT_EQ(field->text(), "17 December 2026") << i;
    field->grab(); // the field scrolls its text as it paints
    const QPoint start(field->contentsRect().left() + 4, field->height() / 2);
    EXPECT_EQ(field->cursorPositionAt(start), 0) << i;
  }
}

// A heading field's text goes between the "|" of its annotation line as Latin-1 bytes: a "|"
// or a character Latin-1 cannot hold, typed or pasted, is refused with a beep instead of
// changing the annotation or being written as "?".
TEST_F(FormTest, AHeadingFieldRefusesWhatItsAnnotationLineCannotHold) {
  TQORPADForm* f = Open(kForm);
  TInput* heading = Node(1).Edit;
  heading->setFocus();
  heading->end(false);
  const int beepsBefore = ui.beeps;
  for (const QString& typed : {QString("|"), QString("2"), QString::fromUtf8("\u20ac")}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(heading, &press);
  }
  heading->insert("|x");                      // as a paste inserts it
  heading->insert(QString::fromUtf8("\u00e9")); // Latin-1 has it
  EXPECT_EQ(heading->text(), QString::fromUtf8("Demo2\u00e9"));
  EXPECT_EQ(ui.beeps - beepsBefore, 3);
  ASSERT_TRUE(f->WriteDeck(deck));
  TQORPADForm* again = Open(dir.Read("F.QPD"));
  EXPECT_EQ(Node(1).Edit->text(), QString::fromUtf8("Demo2\u00e9"));
  EXPECT_EQ(Node(1).Edit->HelpTopic, 7);
  EXPECT_EQ(again->Model().Rows().size(), 8u);
}

// The line rewritten is the value line that was read, even with an empty line before the
// annotation, under its whole name; a line longer than 255 characters stays whole.
TEST_F(FormTest, TheValueLineReadIsTheLineRewritten) {
  const std::string longLine = "* " + std::string(300, '-');
  const std::string text = Lines({longLine, "TEMPERATURE12=  2.0000E+0001", "",
                                  "*|Initial temperature|C|F|17.7778|1.8|-50|100.0|1", "END"});
  TQORPADForm* f = Open(text);
  Node(0).Edit->setText("21.5");
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.QPD"), Lines({longLine, "TEMPERATURE12=  2.1500E+0001", "",
                                      "*|Initial temperature|C|F|17.7778|1.8|-50|100.0|1", "END"}));
  EXPECT_EQ(dir.Read("F.BAK"), text);
}

TEST_F(FormTest, ListValueThatIsNoKey) {
  const std::string text = Lines({"ETA0=0.5", "*|<Model|C.CHO|1|2|1", "END"});
  TQORPADForm* f = Open(text);
  TFileInput* list = Node(0).ListBox;
  EXPECT_EQ(list->currentIndex(), 0);
  ASSERT_TRUE(f->WriteDeck(deck)); // not touched: the deck keeps its value
  EXPECT_EQ(dir.Read("F.QPD"), text);
  emit list->activated(0); // the user chooses the item shown
  EXPECT_TRUE(f->DCKChanged());
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.QPD"), Lines({"ETA0= 0.85", "*|<Model|C.CHO|1|2|1", "END"}));
  EXPECT_FALSE(f->DCKChanged());
}

TEST_F(FormTest, ASaveChecksEveryFieldFirst) {
  TQORPADForm* f = Open(kForm);
  Node(1).Edit->setText("changed");
  Node(4).Edit->setText("big");
  ui.expectMessage(mrOk, "Illegal character in input");
  EXPECT_FALSE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.QPD"), kForm);
  EXPECT_FALSE(dir.Exists("F.BAK"));
  EXPECT_EQ(Node(4).Edit->selectedText(), "big");

  // Yes at the close question keeps the window open when the deck could not be written.
  ui.expectMessage(mrYes, pathToQ(deck + " has been changed.  Save it?"));
  ui.expectMessage(mrOk, "Illegal character in input");
  EXPECT_FALSE(f->close());
  EXPECT_FALSE(form.isNull());
  EXPECT_EQ(ui.records[1].message.type, MsgType::Warning);
  EXPECT_EQ(ui.records[1].message.buttons, unsigned(mbYes | mbNo | mbCancel));

  Node(4).Edit->setText("5");
  ui.expectMessage(mrCancel, "Save it?");
  EXPECT_FALSE(f->close());
  ui.expectMessage(mrYes, "Save it?");
  EXPECT_TRUE(f->close());
  EXPECT_NE(dir.Read("F.QPD").find("AREA=  5.0000E+0000"), std::string::npos);
}

// Another program changes the deck while its form is open: a save, in place, under another
// name or at the close question, writes nothing and says so; the form keeps the values typed.
// Once the deck holds again what the form read, the save goes through.
TEST_F(FormTest, ADeckChangedByAnotherProgramIsNotWrittenOver) {
  TQORPADForm* f = Open(kForm);
  Node(4).Edit->setText("5");
  const std::string other = "* put in by another program\r\n" + kForm;
  dir.Write("F.QPD", other);
  const std::string changed = deck + " has been changed since the form read it.  ";
  const int beeps = ui.beeps;
  ui.expectMessage(mrOk, pathToQ(changed + deck + " was not saved."));
  EXPECT_FALSE(f->WriteDeck(deck));
  EXPECT_EQ(ui.beeps, beeps + 1);
  ui.expectMessage(mrOk, pathToQ(changed + dir.File("G.QPD") + " was not saved."));
  EXPECT_FALSE(f->WriteDeck(dir.File("G.QPD")));
  ui.expectMessage(mrYes, pathToQ(deck + " has been changed.  Save it?"));
  ui.expectMessage(mrOk, pathToQ(changed + deck + " was not saved."));
  EXPECT_FALSE(f->close());
  EXPECT_EQ(dir.Read("F.QPD"), other);
  EXPECT_FALSE(dir.Exists("F.BAK"));
  EXPECT_FALSE(dir.Exists("G.QPD"));
  EXPECT_EQ(f->FileName, deck);
  EXPECT_EQ(Node(4).Edit->text(), "5");
  EXPECT_TRUE(f->DCKChanged());

  dir.Write("F.QPD", kForm);
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.BAK"), kForm);
  std::string saved = kForm;
  saved.replace(saved.find("AREA=  4.0000E+0000"), 19, "AREA=  5.0000E+0000");
  EXPECT_EQ(dir.Read("F.QPD"), saved);
  // What the form wrote is what the next save expects to find.
  Node(4).Edit->setText("6");
  ASSERT_TRUE(f->WriteDeck(deck));
  EXPECT_EQ(dir.Read("F.BAK"), saved);
}

// The form keeps a copy of its deck: a deck far larger than memory, read while no allocation
// of 1 GiB or more succeeds, gives a message and no window, before its lines are read.
TEST_F(FormTest, ADeckFarLargerThanMemoryGivesAMessageAndNoWindow) {
  deck = dir.File("HUGE.QPD");
  ASSERT_TRUE(qortest::WriteSparseFile(deck, "*QORPAD\r\n", qortest::kHugeFileSize));
  auto* f = new TQORPADForm(settings);
  area.addSubWindow(f);
  const QPointer<TQORPADForm> watch = f;
  ui.expectMessage(mrOk, pathToQ("Insufficient memory available for opening " + deck + "."));
  {
    const qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
    EXPECT_FALSE(f->ReadDeck(deck));
  }
  ExpectLeftHiddenToItsOpener(watch);
}

TEST_F(FormTest, FileFieldsCountAsChangesAndRefuseBlanks) {
  TQORPADForm* f = Open(kForm);
  TOpenFile* file = Node(7).FileEdit;
  EXPECT_TRUE(file->isReadOnly());
  QDir(pathToQ(dir.Path())).mkpath("my data");
  dir.Write("my data/IN.OUT", "");
  ui.expectFileDialog({true, pathToQ(dir.File("my data/IN.OUT")), 1});
  ui.expectMessage(mrOk, "its name holds a blank");
  file->ShowOpenFileDlg();
  EXPECT_EQ(Row(7).FileName, "DATA.OUT");
  EXPECT_FALSE(f->DCKChanged());
  ui.expectFileDialog({true, "/tmp", 1});
  file->ShowOpenFileDlg();
  EXPECT_EQ(Row(7).FileName, "/tmp");
  EXPECT_TRUE(f->DCKChanged());
  ui.expectMessage(mrNo, "has been changed.  Save it?");
  EXPECT_TRUE(f->close());
  EXPECT_EQ(dir.Read("F.QPD"), kForm);
}

TEST_F(FormTest, AMalformedDeckGivesAMessageAndNoWindow) {
  const std::string text = Lines({"*QORPAD", "A=1", "*|Area|m2|ft2|0|1|0|10", "END"});
  deck = dir.Write("BAD.QPD", text);
  auto* f = new TQORPADForm(settings);
  area.addSubWindow(f);
  QPointer<TQORPADForm> watch = f;
  ui.expectMessage(mrOk, pathToQ("****Input Error****\rA=1\r*|Area|m2|ft2|0|1|0|10\nFile " + deck +
                                 ", line 3"));
  EXPECT_FALSE(f->ReadDeck(deck));
  ExpectLeftHiddenToItsOpener(watch);

  // A deck that does not open gives an empty window under its name.
  ui.expectMessage(mrOk, pathToQ("Cannot open file " + dir.File("NONE.QPD") + "."));
  TQORPADForm* empty = new TQORPADForm(settings);
  area.addSubWindow(empty);
  form = empty;
  EXPECT_TRUE(empty->ReadDeck(dir.File("NONE.QPD")));
  EXPECT_TRUE(empty->Shown);
  EXPECT_TRUE(empty->Model().Rows().empty());
  EXPECT_EQ(empty->windowTitle(), pathToQ(dir.File("NONE.QPD")));
}

// Every message of a deck that cannot become a form shows with the progress window hidden,
// which would cover its last line and its button; a picture's message names it once.
TEST_F(FormTest, TheMessagesOfADeckThatCannotBeReadShowWithTheProgressWindowHidden) {
  TCompiling progress;
  struct TWatchingUi : ScriptedInteraction {
    explicit TWatchingUi(const TCompiling* shown) : progress(shown) {}
    const TCompiling* progress;
    std::vector<bool> progressShown;
    int message(const MessagePrompt& prompt) override {
      progressShown.push_back(progress && progress->isVisible());
      return ScriptedInteraction::message(prompt);
    }
  };
  dir.Write("NOTAPIC.BMP", "text, not a bitmap");
  const std::string notBitmap = dir.File("NOTAPIC.BMP");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {Lines({"A=1", "*|Area|m2|ft2|0|1|0|10", "END"}), "****Input Error****"},
      {Lines({"*|<PICTURE> NONE.BMP", "END"}), "Figure file " + dir.File("NONE.BMP") + " was not found"},
      {Lines({"*|<PICTURE> NOTAPIC.BMP", "END"}),
       "The picture " + notBitmap + " cannot be shown: it is not a readable bitmap."},
      {Lines({"A=1", "*|<Model|NONE.CHO|1|2|1", "END"}), dir.File("NONE.CHO") + " was not found"},
  };
  for (const auto& c : cases) {
    TWatchingUi watching(&progress);
    watching.expectMessage(mrOk, pathToQ(c.message));
    deck = dir.Write("BAD.QPD", c.text);
    auto* f = new TQORPADForm(settings, &progress);
    area.addSubWindow(f);
    QPointer<TQORPADForm> watch = f;
    EXPECT_FALSE(f->ReadDeck(deck)) << c.message;
    EXPECT_EQ(watching.progressShown, std::vector<bool>{false}) << c.message;
    const std::string shown = fromQ(watching.records.back().message.text);
    EXPECT_EQ(shown.find("BMP"), shown.rfind("BMP")) << shown;
    ExpectLeftHiddenToItsOpener(watch);
  }
}

// Pending events are handled before the deck is read and with every update of the progress
// window; a window closed in them is left alone once the reading ends.
TEST_F(FormTest, AWindowClosedWhileItsDeckIsReadIsNotUsedAfterwards) {
  TCompiling progress;
  deck = dir.Write("F.QPD", kForm);
  // Closed before the first line, and at the first line (the deck is then read to its end).
  for (const char* closedAt : {"", "1"}) {
    progress.LineL->setText("");
    auto* f = new TQORPADForm(settings, &progress);
    area.addSubWindow(f);
    QPointer<TQORPADForm> watch = f;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&, at = QString(closedAt)] {
      if (watch && progress.LineL->text() == at) delete watch.data();
    });
    closer.start();
    EXPECT_FALSE(f->ReadDeck(deck));
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(progress.LineL->text().isEmpty(), *closedAt == 0) << closedAt;
  }
}

// While a long deck is read the progress window shows the line read and the other windows
// stay usable, with an update about every 50 ms: not one for every line, which took longer
// than reading the line.
TEST_F(FormTest, TheProgressOfALongDeckIsShownByTime) {
  TCompiling progress;
  std::string text;
  constexpr int kLines = 200000;
  for (int i = 0; i < kLines; ++i) text += "* a comment line of the deck\r\n";
  deck = dir.Write("LONG.QPD", text);
  auto* f = new TQORPADForm(settings, &progress);
  area.addSubWindow(f);
  form = f;
  // What the progress window shows each time the events are handled.
  std::vector<long> shown;
  QTimer watcher;
  watcher.setInterval(0);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (progress.isVisible()) shown.push_back(progress.LineL->text().toLong());
  });
  watcher.start();
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(f->ReadDeck(deck));
  const qint64 elapsedMs = clock.elapsed();
  watcher.stop();
  // 0 as the window opens, then the first line at once.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[1], 1);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_LT(shown.back(), kLines);
  // At least 50 ms between two updates after the first, however long the reading took here.
  EXPECT_LE(static_cast<qint64>(shown.size()), elapsedMs / 50 + 2) << elapsedMs << " ms";
  EXPECT_FALSE(progress.isVisible());
}

// F1 shows the section of the deck's help file for the focused field's topic, under the
// caption of the row with that topic; outside a field the topic stays what it was.
TEST_F(FormTest, FieldHelpAndEditCommands) {
  TQORPADForm* f = Open(kForm);
  area.setActiveSubWindow(f);
  main.lastQorpadForm = f;
  struct Shown {
    QString caption, text;
  };
  auto expectHelp = [&](Shown& shown) {
    ui.expectModal(
        [&shown](QDialog& d) {
          shown = {d.windowTitle(), d.findChild<QPlainTextEdit*>("Info1")->toPlainText()};
          return int(mrOk);
        },
        "HelpDlg");
  };

  // The window opens with its first field focused; with none focused F1 keeps the topic.
  EXPECT_EQ(f->focusWidget(), Node(1).Edit);
  f->focusWidget()->clearFocus();
  help.HelpTopic = 99;
  Shown missing;
  expectHelp(missing);
  f->FormKeyDown(Qt::Key_F1);
  EXPECT_EQ(help.HelpTopic, 99);
  EXPECT_EQ(help.FileName, dir.File("F.HLP"));
  EXPECT_EQ(missing.text, pathToQ("File " + dir.File("F.HLP") + " was not found."));

  dir.Write("F.HLP", Lines({".TOPIC=12", "Three collector models.", ".TOPIC=11",
                            "The area", "of the collector.", " Per panel.", ".TOPIC=7",
                            "The project's name.", ".TOPIC=24", "Start value."}));
  Node(5).ListBox->setFocus();
  Shown list;
  expectHelp(list);
  f->FormKeyDown(Qt::Key_F1);
  EXPECT_EQ(help.HelpTopic, 12);
  EXPECT_EQ(list.caption, "Collector model    ");
  EXPECT_EQ(list.text, "Three collector models.");
  f->Copy(); // a list: nothing

  Node(1).Edit->setFocus();
  Shown heading;
  expectHelp(heading);
  f->FormKeyDown(Qt::Key_F1);
  EXPECT_EQ(heading.caption, "Project");
  EXPECT_EQ(heading.text, "The project's name.");

  TInput* area = Node(4).Edit;
  area->setFocus();
  Shown number;
  expectHelp(number);
  f->FormKeyDown(Qt::Key_F1);
  EXPECT_EQ(number.caption, "Collector area      ");
  EXPECT_EQ(number.text, "The area of the collector.\n Per panel.");
  area->selectAll();
  f->Cut();
  EXPECT_EQ(area->text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "4.00");
  f->Paste();
  f->Paste();
  EXPECT_EQ(area->text(), "4.004.00");
  area->setSelection(0, 4);
  f->Clear();
  EXPECT_EQ(area->text(), "4.00");
  f->FormKeyDown(Qt::Key_F2); // only F1 acts
}


TEST_F(FormTest, PrintsItsRowsWithTheirValues) {
  TQORPADForm* f = Open(kForm);
  Node(4).Edit->setText("7.5");
  const QString pdf = pathToQ(dir.File("FORM.pdf"));
  QPdfWriter writer(pdf);
  writer.setResolution(600);
  ASSERT_TRUE(PrintWindows({f}, "1.80", writer));
  const QStringList lines = pdfText(pdf).split('\n');
  auto lineWith = [&](const QString& text) {
    for (const QString& l : lines)
      if (l.contains(text)) return l.simplified();
    return QString();
  };
  EXPECT_EQ(lineWith("Project"), "Project Demo");
  EXPECT_EQ(lineWith("TANK"), "TANK");
  EXPECT_EQ(lineWith("Initial temperature"), "Initial temperature 4 C");
  EXPECT_EQ(lineWith("Collector area"), "Collector area 7.5 m2");
  EXPECT_EQ(lineWith("Collector model"), "Collector model Flat plate");
  EXPECT_EQ(lineWith("Collector log"), "Collector log DATA.OUT");
}

} // namespace
