// The generator dialog: its lists and their rows, All and None on the list entered last, the
// inputs that cannot be chosen, the check boxes, OK with its save dialog, and Cancel.
#include "deck_editor/Makeqorp_Dlg.h"

#include "DeckTestSupport.h"
#include "deck_editor/logic/Makeqorp_TypeInfo.h"
#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "tests/support/ListTexts.h"
#include "workbench/logic/SetupSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Selection state of each row, in row order.
std::vector<bool> Chosen(const QListWidget* list) {
  std::vector<bool> out;
  for (int i = 0; i < list->count(); ++i)
    out.push_back(list->item(i)->isSelected());
  return out;
}

// Delivers a FocusIn event straight to the list. This is the event through which the dialog
// records the list entered last (ActiveBox).
void Enter(QListWidget* list) {
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(list, &in);
}

// A left-button press and release at the centre of the row, sent to the viewport as a user's click
// reaches it. Unlike setSelected, this runs the dialog's own handling of a click, including its
// refusal of rows that cannot be chosen.
void Press(QListWidget* list, int row) {
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &release);
}

class MakeDlgTest : public ::testing::Test {
protected:
  // The deck holds three units. Unit 1 (type 23) has three parameters and three inputs. Unit 7
  // (type 99) has no type file in the installation, so reading the deck reports one message. Unit
  // 2 (type 22) has one parameter. Header and simulation card start off; the tests that need them
  // turn them on.
  void SetUp() override {
    settings.QorsimDir = kInstallation;
    settings.IncludeHeader = 0;
    settings.IncludeSimCard = 0;
    deck = dir.Write("TANK.DCK", "SIMULATION 0 10 1\r\n"
                                 "UNIT 1 TYPE 23 Layers\r\nPARAMETERS 3\r\n1.5 AREA 2\r\n"
                                 "INPUTS 3\r\n0,0 3,1 0,0\r\n20 10 x\r\n"
                                 "UNIT 7 TYPE 99 Unknown\r\nPARAMETERS 1\r\n1\r\n"
                                 "UNIT 2 TYPE 22 Sign\r\nPARAMETERS 1\r\n-1\r\nEND\r\n");
    // The expected message is queued before MakeDeck, because it is raised while the deck is read,
    // before the dialog is shown.
    ui.expectMessage(mrOk, "TYPE99.INF");
    ASSERT_TRUE(dlg.MakeDeck(deck));
    dlg.show();
  }

  TTempInstallation dir;
  std::string deck;
  ScriptedInteraction ui;
  TSetupSettings settings;
  // Declared after settings, so the settings exist when the dialog is built from them.
  TMakeQORPADDlg dlg{settings};
};

} // namespace

// What the generator tells while it reads the deck is an error box with an OK button, after a
// beep, shown before the dialog.
TEST_F(MakeDlgTest, TheGeneratorsMessagesAreErrorBoxesWithABeep) {
  // The only record so far is the message about the missing type 99 file raised in SetUp; its beep
  // is the one counted.
  ASSERT_EQ(ui.records.size(), 1u);
  EXPECT_EQ(ui.records[0].message.type, MsgType::Error);
  EXPECT_EQ(ui.records[0].message.buttons, unsigned(mbOK));
  EXPECT_EQ(ui.records[0].message.text.toStdString(),
            "Error 2 (No such file or directory) was encountered while trying to open file " +
                TypeInfoFileName(kInstallation, 99));
  EXPECT_EQ(ui.beeps, 1);
}

// A deck that does not open gets its error box, and no dialog.
TEST_F(MakeDlgTest, ADeckThatDoesNotOpenIsReported) {
  // A second dialog sharing the same settings and interaction. The beep count of 2 is the one from
  // SetUp plus this failure, and its unit list stays empty.
  TMakeQORPADDlg other{settings};
  const std::string missing = dir.Path() + "/MISSING.DCK";
  ui.expectMessage(mrOk, QString::fromStdString(
                             "Error 2 (No such file or directory) while reading file " + missing));
  EXPECT_FALSE(other.MakeDeck(missing));
  EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(other.UnitBox->count(), 0);
}

// Unit rows are upper-cased, and the unit without type data shows "NO DATA AVAILABLE". In the
// parameter and input lists, a leading "*" marks a row that All does not select and that a click
// does not keep as an input; a leading blank marks one that can be chosen.
TEST_F(MakeDlgTest, TheListsShowTheUnitsAndTheRowsOfTheUnitChosen) {
  EXPECT_EQ(dlg.windowTitle(), "Make QORPAD File");
  EXPECT_EQ(texts(dlg.UnitBox), (QStringList{"UNIT 1 TYPE 23 LAYERS", "UNIT 7  - NO DATA AVAILABLE",
                                            "UNIT 2 TYPE 22 SIGN"}));
  EXPECT_EQ(dlg.UnitBox->currentRow(), 0);
  EXPECT_EQ(texts(dlg.ParBox),
            (QStringList{" First parameter", "*Second parameter", " Layer temperature"}));
  EXPECT_EQ(texts(dlg.InpBox),
            (QStringList{" Inlet temperature", "*Inlet temperature", "*Inlet temperature"}));
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{false, false, false}));

  // Choosing the unit without type data empties both lists.
  dlg.UnitBox->setCurrentRow(1);
  EXPECT_TRUE(texts(dlg.ParBox).isEmpty());
  EXPECT_TRUE(texts(dlg.InpBox).isEmpty());
  dlg.UnitBox->setCurrentRow(2);
  EXPECT_EQ(texts(dlg.ParBox), (QStringList{" Negative or zero section"}));
}

// All selects only the rows with a leading blank: parameters 0 and 2, input 0. After the unit list
// is entered, None acts on the parameters again.
TEST_F(MakeDlgTest, AllAndNoneActOnTheListEnteredLast) {
  // No list entered yet: the parameters.
  dlg.AllClick();
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{true, false, true}));
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{false, false, false}));
  Enter(dlg.InpBox);
  EXPECT_EQ(dlg.ActiveBox, dlg.InpBox);
  dlg.All->click();
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{true, false, false}));
  dlg.None->click();
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{false, false, false}));
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{true, false, true}));
  Enter(dlg.UnitBox);
  dlg.None->click();
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{false, false, false}));
}

// The beep count starts at 1 from the SetUp message. Clicking the "*" input leaves it deselected
// and adds one beep, while input 0 stays chosen.
TEST_F(MakeDlgTest, AnInputThatCannotBeChosenIsDeselectedWithABeep) {
  Press(dlg.InpBox, 0);
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{true, false, false}));
  EXPECT_EQ(ui.beeps, 1); // the message of the missing type file
  Press(dlg.InpBox, 1);
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{true, false, false}));
  EXPECT_EQ(ui.beeps, 2);
  // A "*" parameter can be highlighted, without a beep; it never becomes a constant.
  Press(dlg.ParBox, 1);
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{false, true, false}));
  EXPECT_EQ(ui.beeps, 2);
}

// Selections are kept per unit: switching to unit 2 and back restores unit 1's parameter and input
// choices, and unit 2 keeps its own.
TEST_F(MakeDlgTest, EachUnitKeepsItsChoices) {
  dlg.ParBox->item(2)->setSelected(true);
  dlg.InpBox->item(0)->setSelected(true);
  dlg.UnitBox->setCurrentRow(2);
  dlg.ParBox->item(0)->setSelected(true);
  dlg.UnitBox->setCurrentRow(0);
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{false, false, true}));
  EXPECT_EQ(Chosen(dlg.InpBox), (Bools{true, false, false}));
  dlg.UnitBox->setCurrentRow(2);
  EXPECT_EQ(Chosen(dlg.ParBox), (Bools{true}));
}

// OK writes the values chosen in every unit, with the header and the card as the boxes say
// when OK is pressed.
TEST_F(MakeDlgTest, OKAsksForTheFileAndWritesTheChosenValues) {
  // Set before Execute, so the check boxes show these values when the dialog opens. The scripted
  // session then unchecks the card, selects the first parameter of units 1 and 2, and presses OK.
  settings.IncludeHeader = 1;
  settings.IncludeSimCard = 1;
  ui.expectModal(
      [this](QDialog& d) {
        EXPECT_EQ(&d, &dlg);
        EXPECT_TRUE(dlg.Header->isChecked());
        EXPECT_TRUE(dlg.Simulationcard->isChecked());
        dlg.Simulationcard->setChecked(false);
        dlg.ParBox->item(0)->setSelected(true);
        dlg.UnitBox->setCurrentRow(2);
        dlg.ParBox->item(0)->setSelected(true);
        dlg.OKBtn->click();
        return d.result();
      },
      "MakeQORPADDlg");
  const std::string qpd = dir.Path() + "/TANK.QPD";
  // The save dialog is accepted with TANK.QPD in the deck's directory.
  ui.expectFileDialog({true, QString::fromStdString(qpd), 1});
  EXPECT_EQ(dlg.Execute(), int(mrOk));
  // The last record is the save dialog: it is asked as a save, offers the deck's name with the QPD
  // extension, and filters on "*.QPD".
  const auto& request = ui.records.back().file;
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName.toStdString(), qpd);
  EXPECT_EQ(request.filter, "QORPAD File|*.QPD");
  EXPECT_EQ(request.defaultExt, "QPD");
  const std::string text = readFileBytes(qpd).value_or("");
  // The file starts with the header text of the installation, since the header box stayed checked.
  EXPECT_EQ(text.substr(0, 46), "*QORPAD\r\n*|*\r\n*|*              *****  Test Pro");
  EXPECT_NE(text.find("\r\n*|*Engineer|\r\n*|*\r\nSIMULATION 0 10 1\r\n"), std::string::npos) << text;
  // A chosen parameter is written as NAME=value with its description as an annotation line. The
  // deck's parameter line then shows the name in place of the value, each word followed by a
  // blank: "FIRST AREA 2 ". The unchosen third parameter gets no LAYER= line.
  EXPECT_NE(text.find("\r\nFIRST=1.5\r\n*|First parameter"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFIRST AREA 2 \r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nX=-1\r\n*|Negative or zero section"), std::string::npos) << text;
  EXPECT_EQ(text.find("LAYER="), std::string::npos) << text;
  // The generator's unit list is emptied once the file is written.
  EXPECT_TRUE(dlg.Generator.UnitList.empty());
}

// A file that cannot be written is asked for again, with the name chosen, and the choices are
// kept: the deck finally written is the one a first good choice writes.
TEST_F(MakeDlgTest, AFileThatCannotBeWrittenIsAskedForAgain) {
  ui.expectModal(
      [this](QDialog& d) {
        dlg.ParBox->item(0)->setSelected(true);
        dlg.OKBtn->click();
        return d.result();
      },
      "MakeQORPADDlg");
  // Three answers to the save dialog in turn: a path whose directory does not exist, a directory,
  // and then a writable file. Each failure is reported and the dialog is shown again.
  const std::string missing = dir.Path() + "/none/TANK.QPD";
  const std::string folder = dir.Path() + "/FOLDER.QPD";
  QDir().mkpath(QString::fromStdString(folder));
  const std::string qpd = dir.Path() + "/TANK.QPD";
  ui.expectFileDialog({true, QString::fromStdString(missing), 1});
  ui.expectMessage(mrOk, QString::fromStdString("The annotated deck " + missing +
                                                " cannot be written: No such file or directory. "
                                                "It is unchanged."));
  ui.expectFileDialog({true, QString::fromStdString(folder), 1});
  ui.expectMessage(mrOk, QString::fromStdString("The annotated deck " + folder +
                                                " cannot be written: Is a directory. It is unchanged."));
  ui.expectFileDialog({true, QString::fromStdString(qpd), 1});
  EXPECT_EQ(dlg.Execute(), int(mrOk));
  // Records 2, 4 and 6 are the save dialogs. Each later one opens with the name chosen in the one
  // before, so records 4 and 6 hold the two failed names.
  ASSERT_EQ(ui.records.size(), 7u); // the type message, the dialog, three file dialogs, two messages
  EXPECT_EQ(ui.records[4].file.fileName.toStdString(), missing);
  EXPECT_EQ(ui.records[6].file.fileName.toStdString(), folder);
  const std::string text = readFileBytes(qpd).value_or("");
  EXPECT_NE(text.find("\r\nFIRST=1.5\r\n*|First parameter"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nFIRST AREA 2 \r\n"), std::string::npos) << text;
  // The failed attempts leave no trace in the file written last: it reads as one write of the kept
  // choices.
  EXPECT_EQ(text.find("FIRST1"), std::string::npos) << text;
  EXPECT_TRUE(dlg.Generator.UnitList.empty());
}

// Without a header text the user is told so while the deck is written, before being told that
// it cannot be written, each time a file is tried.
TEST_F(MakeDlgTest, AMissingHeaderIsToldBeforeTheFailedWrite) {
  // The temporary directory has no Header.txt, so the header cannot be read.
  settings.QorsimDir = dir.Path(); // no Header.txt
  settings.IncludeHeader = 1;
  ui.expectModal(
      [this](QDialog& d) {
        dlg.OKBtn->click();
        return d.result();
      },
      "MakeQORPADDlg");
  const std::string header = "Error 2 (No such file or directory) while reading file " +
                             dir.Path() + "/Header.txt";
  const std::string missing = dir.Path() + "/none/TANK.QPD";
  // Expected order: the save dialog, the header's error, the write failure, then a cancelled
  // second save dialog.
  ui.expectFileDialog({true, QString::fromStdString(missing), 1});
  ui.expectMessage(mrOk, QString::fromStdString(header));
  ui.expectMessage(mrOk, QString::fromStdString("The annotated deck " + missing +
                                                " cannot be written: No such file or directory. "
                                                "It is unchanged."));
  ui.expectFileDialogCancel();
  EXPECT_EQ(dlg.Execute(), int(mrOk));
  // Six records: the type message, the modal dialog, the first save dialog, the two error messages
  // and the cancelled save dialog. The three beeps are one for each error message.
  ASSERT_EQ(ui.records.size(), 6u); // the type message, the dialog, then as expected
  EXPECT_EQ(ui.records[3].message.text.toStdString(), header);
  EXPECT_EQ(ui.records[3].message.type, MsgType::Error);
  EXPECT_EQ(ui.records[4].message.type, MsgType::Error);
  EXPECT_EQ(ui.beeps, 3);
}

// Cancelling the save dialog still ends Execute with mrOk. Nothing is written at the offered name,
// and the generator's unit list and deck variables are emptied.
TEST_F(MakeDlgTest, CancelInTheSaveDialogWritesNothingAndClosesTheDialog) {
  ui.expectModal(
      [this](QDialog& d) {
        dlg.OKBtn->click();
        return d.result();
      },
      "MakeQORPADDlg");
  ui.expectFileDialogCancel();
  EXPECT_EQ(dlg.Execute(), int(mrOk));
  EXPECT_EQ(ui.records.back().file.fileName.toStdString(), dir.Path() + "/TANK.QPD");
  EXPECT_FALSE(FileReadable(dir.Path() + "/TANK.QPD"));
  EXPECT_TRUE(dlg.Generator.UnitList.empty());
  EXPECT_TRUE(dlg.Generator.DeckVariables.empty());
}

// Cancel rejects the dialog directly: no message is expected, and no file is written.
TEST_F(MakeDlgTest, CancelClosesTheDialogWithoutAQuestion) {
  ui.expectModal(
      [this](QDialog& d) {
        dlg.CancelBtn->click();
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        return int(mrCancel);
      },
      "MakeQORPADDlg");
  dlg.Execute();
  EXPECT_FALSE(FileReadable(dir.Path() + "/TANK.QPD"));
}
