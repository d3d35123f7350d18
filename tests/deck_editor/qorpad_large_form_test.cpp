// The deck editor window on a deck of many more rows than its view holds: the rows scrolled
// into view get their controls as the user reaches them, by scrolling or by Tab, and what the
// user typed, the checks, the help, the unit switch, the changed state, the write-back and
// printing cover every row, built or not.
#include "FormWindowTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Helpu.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/logic/SetupSettings.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kUnits = 300;

// Per unit a heading, a temperature of the unit's number in degrees C and a list; then a
// heading with a field and a file row. Unit u's rows are 3 (u - 1) to 3 (u - 1) + 2.
std::string LargeDeck() {
  std::string text = "*QORPAD\r\n";
  for (int u = 1; u <= kUnits; ++u) {
    const std::string n = std::to_string(u);
    text += "*|*          UNIT " + n + "\r\n";
    text += "T" + n + "=" + n + "\r\n";
    text += "*|Temperature " + n + "|C|F|17.7778|1.8|-50|1000.0|" + std::to_string(100 + u);
    text += "\r\n";
    text += "M" + n + "=2\r\n";
    text += "*|<Mode " + n + "|M.CHO|2|1|3\r\n";
  }
  text += "*|*Project|Demo|7\r\n";
  text += "ASSIGN DATA.OUT 8\r\n*|?Log file|52\r\n";
  text += "END\r\n";
  return text;
}

constexpr std::size_t kRows = 3 * kUnits + 2;
constexpr std::size_t Temperature(int unit) { return 3 * std::size_t(unit - 1) + 1; }
constexpr std::size_t Mode(int unit) { return 3 * std::size_t(unit - 1) + 2; }
constexpr std::size_t kProjectRow = 3 * kUnits;
constexpr std::size_t kLogFile = 3 * kUnits + 1;

class LargeFormTest : public TFormWindowTest {
protected:
  void SetUp() override {
    dir.Write("M.CHO", Lines({"3", "1,Off", "2,Lag", "3,Lead"}));
    dir.Write("DATA.OUT", "");
    area.resize(1000, 800);
    area.show();
    deck = dir.Write("BIG.QPD", LargeDeck());
    form = new TQORPADForm(settings, nullptr, &help);
    area.addSubWindow(form);
    ASSERT_TRUE(form->ReadDeck(deck));
    ASSERT_EQ(form->Model().Rows().size(), kRows);
    form->activateWindow();
    QApplication::setActiveWindow(&area);
  }

  QScrollBar* Bar() const { return form->ScrollBox->verticalScrollBar(); }
  // Scrolls as the user does, and lets the window release what went out of view.
  void ScrollTo(int value) {
    Bar()->setValue(value);
    QCoreApplication::processEvents();
  }
  std::size_t RowsBuilt() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < kRows; ++i) n += form->Built(i) ? 1 : 0;
    return n;
  }
  // The row of the field that has the focus, or kRows.
  std::size_t FocusedRow() const {
    QWidget* focused = form->focusWidget();
    for (std::size_t i = 0; i < kRows; ++i) {
      if (!form->Built(i)) continue;
      const TRowControls& c = form->Controls(i);
      if (focused && (focused == c.Edit || focused == c.ListBox || focused == c.FileEdit)) return i;
    }
    return kRows;
  }
  static void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(w, &press);
  }
};

TEST_F(LargeFormTest, OnlyTheRowsInViewHaveControls) {
  // The first screen, with its first field focused as the window opened.
  EXPECT_TRUE(form->Built(0));
  EXPECT_EQ(FocusedRow(), Temperature(1));
  EXPECT_FALSE(form->Built(kLogFile));
  EXPECT_LT(RowsBuilt(), kRows / 4);
  // The scroll bars span every row.
  EXPECT_GT(form->ScrollBox->widget()->height(), int(kRows) * form->LineHeight);

  // The user moves the focus out of the first rows and scrolls to the end.
  form->Controls(kLogFile);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form->Built(kLogFile));
  EXPECT_TRUE(form->Built(kProjectRow));
  EXPECT_FALSE(form->Built(Temperature(2)));
  // The focused field stays, wherever the view is.
  EXPECT_TRUE(form->Built(Temperature(1)));
  EXPECT_LT(RowsBuilt(), kRows / 4);
  const TRowControls& log = form->Controls(kLogFile);
  EXPECT_EQ(log.FileEdit->text(), "DATA.OUT");
  EXPECT_EQ(log.FileEdit->objectName(), "FileEdit" + QString::number(kLogFile + 1));
  EXPECT_TRUE(form->ScrollBox->viewport()->rect().intersects(
      log.FileEdit->geometry().translated(form->ScrollBox->widget()->pos())));
}

// Tab and Shift+Tab go through every field of the deck in its order, built as they are reached,
// while the window holds controls for about a screen of rows only.
TEST_F(LargeFormTest, TabWalksEveryFieldInDeckOrder) {
  std::vector<std::size_t> fields;
  for (int u = 1; u <= kUnits; ++u) {
    fields.push_back(Temperature(u));
    fields.push_back(Mode(u));
  }
  fields.push_back(kProjectRow);
  fields.push_back(kLogFile);
  form->Controls(Temperature(1)).Edit->setFocus();
  std::size_t most = 0;
  for (const bool forward : {true, false}) {
    std::vector<std::size_t> stops;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      Press(form->focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
            forward ? Qt::NoModifier : Qt::ShiftModifier);
      QCoreApplication::processEvents();
      stops.push_back(FocusedRow());
      most = std::max(most, RowsBuilt());
    }
    std::vector<std::size_t> expected;
    for (std::size_t k = 1; k <= fields.size(); ++k)
      expected.push_back(fields[(forward ? k : fields.size() - k) % fields.size()]);
    EXPECT_EQ(stops, expected) << (forward ? "Tab" : "Shift+Tab");
  }
  EXPECT_EQ(ui.records.size(), 0u);
  EXPECT_LT(most, kRows / 4);
}

TEST_F(LargeFormTest, ATypedValueScrolledOutAndBackIsKeptAndWrittenBack) {
  const std::size_t row = Temperature(3);
  QPointer<TInput> edit = form->Controls(row).Edit;
  edit->setText("12.5");
  form->Controls(kProjectRow).Edit->setText("Plant");
  ScrollTo(Bar()->maximum());
  ASSERT_FALSE(form->Built(row));
  EXPECT_TRUE(edit.isNull());
  EXPECT_TRUE(form->DCKChanged());
  ScrollTo(0);
  EXPECT_EQ(form->Controls(row).Edit->text(), "12.5");
  EXPECT_TRUE(form->DCKChanged());

  // The close question asks for it; Yes writes it, whichever rows are built.
  ScrollTo(Bar()->maximum() / 2);
  ui.expectMessage(mrYes, pathToQ(deck + " has been changed.  Save it?"));
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_FALSE(form->DCKChanged());
  const std::string written = dir.Read("BIG.QPD");
  EXPECT_NE(written.find("\r\nT3=  1.2500E+0001\r\n*|Temperature 3|"), std::string::npos);
  EXPECT_NE(written.find("\r\n*|*Project|Plant|7\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nT4=4\r\n"), std::string::npos); // untouched rows stay as they were
  EXPECT_EQ(dir.Read("BIG.BAK"), LargeDeck());
}

TEST_F(LargeFormTest, AUnitSwitchReachesFieldsNeverShown) {
  form->Controls(Temperature(1)).Edit->setText("100");
  ASSERT_TRUE(form->ConvertUnits(1, 2));
  // (100 + 17.7778) x 1.8 and (300 + 17.7778) x 1.8, shown with one decimal.
  EXPECT_EQ(form->Controls(Temperature(1)).Edit->text(), "212.0");
  const TRowControls& last = form->Controls(Temperature(kUnits));
  EXPECT_EQ(last.Edit->text(), "572.0");
  EXPECT_EQ(last.UnitLabel->text(), "F");
  // A value typed in English units into a field built after the switch is stored in SI.
  last.Edit->setText("590");
  ASSERT_TRUE(form->ConvertUnits(2, 1));
  EXPECT_EQ(form->Controls(Temperature(kUnits - 1)).UnitLabel->text(), "C");
  EXPECT_EQ(form->Controls(Temperature(kUnits)).Edit->text(), "310.0");
  ASSERT_TRUE(form->WriteDeck(deck));
  const std::string written = dir.Read("BIG.QPD");
  EXPECT_NE(written.find("\r\nT1=  1.0000E+0002\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nT300=  3.1000E+0002\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nT2=2\r\n"), std::string::npos);
}

// A field built late checks its value and shows its own help like one of the first screen; a
// save finds a bad value in a field out of view and brings it back with the message.
TEST_F(LargeFormTest, ChecksAndHelpOfAFieldBuiltLate) {
  main.lastQorpadForm = form;
  dir.Write("BIG.HLP", Lines({".TOPIC=399", "The last temperature.", ".TOPIC=52", "The log."}));
  TInput* edit = form->Controls(Temperature(299)).Edit;
  EXPECT_EQ(edit->HelpTopic, 399);
  edit->setFocus();
  QString shown;
  ui.expectModal(
      [&shown](QDialog& d) {
        shown = d.findChild<QPlainTextEdit*>("Info1")->toPlainText();
        return int(mrOk);
      },
      "HelpDlg");
  form->FormKeyDown(Qt::Key_F1);
  EXPECT_EQ(help.HelpTopic, 399);
  EXPECT_EQ(shown, "The last temperature.");

  edit->setText("1000.1");
  ui.expectMessage(mrOk, "This parameter must be >= -50.0 and <= 1000.0");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &out);
  EXPECT_EQ(ui.records.size(), 2u);
  edit->setText("7");

  // Typed into, not checked, and scrolled away: the save checks it first.
  form->Controls(Temperature(5)).Edit->setFocus();
  form->Controls(Temperature(2)).Edit->setText("-51");
  ScrollTo(Bar()->maximum());
  ASSERT_FALSE(form->Built(Temperature(2)));
  ui.expectMessage(mrOk, "This parameter must be >= -50.0 and <= 1000.0");
  EXPECT_FALSE(form->WriteDeck(deck));
  ASSERT_TRUE(form->Built(Temperature(2)));
  TInput* bad = form->Controls(Temperature(2)).Edit;
  EXPECT_EQ(form->focusWidget(), bad);
  EXPECT_EQ(bad->selectedText(), "-51");
  EXPECT_EQ(dir.Read("BIG.QPD"), LargeDeck());
}


TEST_F(LargeFormTest, PrintsEveryRow) {
  form->Controls(Temperature(kUnits)).Edit->setText("9.5");
  form->Controls(Mode(kUnits)).ListBox->setCurrentIndex(2);
  ScrollTo(0);
  ASSERT_FALSE(form->Built(Temperature(kUnits)));
  const QString pdf = pathToQ(dir.File("BIG.pdf"));
  QPdfWriter writer(pdf);
  writer.setResolution(300);
  ASSERT_TRUE(PrintWindows({form.data()}, "1.80", writer));
  QStringList lines;
  for (const QString& line : pdfText(pdf).split('\n'))
    if (!line.trimmed().isEmpty()) lines << line.simplified();
  auto has = [&](const QString& text) { return lines.contains(text); };
  for (int u : {1, 150, kUnits - 1}) {
    EXPECT_TRUE(has("UNIT " + QString::number(u))) << u;
    EXPECT_TRUE(has(QString("Temperature %1 %1.0 C").arg(u))) << u;
    EXPECT_TRUE(has(QString("Mode %1 Lag").arg(u))) << u;
  }
  EXPECT_TRUE(has(QString("Temperature %1 9.5 C").arg(kUnits)));
  EXPECT_TRUE(has(QString("Mode %1 Lead").arg(kUnits)));
  EXPECT_TRUE(has("Project Demo"));
  EXPECT_TRUE(has("Log file DATA.OUT"));
}

} // namespace
