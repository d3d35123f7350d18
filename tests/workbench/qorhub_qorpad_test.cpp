// The workbench with deck editor windows: opening annotated decks, a malformed one, the Input
// item, the unit switches of editor mode, Save and Save as.
#include "WorkbenchTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "workbench/EditorU.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace qor;

namespace {

class QorpadWorkbenchTest : public WorkbenchTest {
protected:
  std::string put(const std::string& name, const std::string& bytes) {
    const std::string path = home.path(name);
    qor::replaceFileAtomically(path, bytes);
    return path;
  }
  std::vector<TQORPADForm*> forms() {
    std::vector<TQORPADForm*> out;
    for (TDocForm* d : form->DocWindows())
      if (auto* q = qobject_cast<TQORPADForm*>(d)) out.push_back(q);
    return out;
  }
  TQORPADForm* open(const std::string& deck) {
    form->ReadaFile(deck);
    const auto f = forms();
    return f.size() == 1 ? f[0] : nullptr;
  }
};

} // namespace

TEST_F(QorpadWorkbenchTest, AnAnnotatedDeckOpensAsItsForm) {
  start();
  const std::string a = put("A.QPD", kOneFieldDeck);
  TQORPADForm* first = open(a);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(form->LastQorpadForm.data(), first);
  EXPECT_EQ(form->ActiveChild.data(), first);
  EXPECT_EQ(form->FInputFileName, a);
  EXPECT_EQ(form->Item("Input1")->text(), qor::pathToQ("Input " + a));
  EXPECT_TRUE(form->Item("Calculate1")->isEnabled());
  EXPECT_FALSE(form->Item("Find1")->isEnabled());

  // Another annotated deck takes the place of the first.
  const std::string b = put("B.QPD", kOneFieldDeck);
  QPointer<TQORPADForm> old = first;
  TQORPADForm* second = open(b);
  ASSERT_NE(second, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(form->LastQorpadForm.data(), second);
  delete second;
  EXPECT_TRUE(form->LastQorpadForm.isNull());
}

// A malformed annotation line names the file and line; the form is not opened, and the
// program goes on with every window it had.
TEST_F(QorpadWorkbenchTest, AMalformedAnnotationLeavesTheOtherWindowsAlone) {
  start();
  const std::string text = put("NOTES.TXT", "notes\r\n");
  form->ReadaFile(text);
  auto* notes = qobject_cast<TEditForm*>(form->DocWindows().back());
  notes->Editor->appendPlainText("unsaved");
  const std::string bad = put("BAD.QPD", "*QORPAD\r\nT0=20\r\n*|Initial|C|F|0|1|0|100\r\nEND\r\n");
  ui.expectMessage(qor::mrOk, qor::pathToQ("File " + bad + ", line 3"));
  form->ReadaFile(bad);
  // Released through the main window at once, not left in its area until the events are handled.
  EXPECT_TRUE(forms().empty());
  EXPECT_TRUE(form->LastQorpadForm.isNull());
  ASSERT_EQ(form->DocWindows().size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::allWidgets()) EXPECT_EQ(qobject_cast<TQORPADForm*>(w), nullptr);
  EXPECT_TRUE(notes->Modified());
  // The input stays, to be mended as text.
  EXPECT_EQ(form->FInputFileName, bad);
  form->Input1Click();
  ASSERT_EQ(form->DocWindows().size(), 2u);
  EXPECT_EQ(form->DocWindows().back()->Tag, TagQorpadText);
}

TEST_F(QorpadWorkbenchTest, InputBringsTheFormForward) {
  start();
  TQORPADForm* q = open(put("A.QPD", kOneFieldDeck));
  ASSERT_NE(q, nullptr);
  form->ReadaFile(put("NOTES.TXT", "notes\r\n"));
  form->mdiArea()->setActiveSubWindow(form->DocWindows().back());
  ASSERT_NE(form->ActiveChild.data(), q);
  form->Input1Click();
  EXPECT_EQ(form->DocWindows().size(), 2u);
  EXPECT_EQ(form->mdiArea()->activeSubWindow(), q);
  EXPECT_EQ(form->ActiveChild.data(), q);
}

// The switches convert from the other unit system, whatever number the settings file held.
TEST_F(QorpadWorkbenchTest, UnitSwitchesOfEditorMode) {
  start([](TSetupSettings& s) { s.UnitSystem = 7; }, true);
  EXPECT_EQ(form->Settings.UnitSystem, 7);
  TQORPADForm* q = open(put("A.QPD", kOneFieldDeck));
  ASSERT_NE(q, nullptr);
  TInput* t = q->Controls(0).Edit;
  EXPECT_EQ(t->text(), "68.0"); // not SI: English
  EXPECT_TRUE(form->FEnglishUnitsItem->isChecked());
  form->FSIUnitsItem->trigger();
  EXPECT_EQ(form->Settings.UnitSystem, 1);
  EXPECT_EQ(t->text(), "20.0");
  EXPECT_EQ(q->Controls(0).UnitLabel->text(), "C");
  EXPECT_TRUE(form->FSIUnitsItem->isChecked());
  form->FSIUnitsItem->trigger(); // already SI: nothing
  EXPECT_EQ(t->text(), "20.0");
  form->FEnglishUnitsItem->trigger();
  EXPECT_EQ(t->text(), "68.0");
  EXPECT_FALSE(q->DCKChanged());
}

// A value typed out of its limits and not yet checked stops every unit switch with the field's
// message, and nothing switches while the field is refused: the menu's switch keeps its check
// mark; the setup dialog applies its other settings and closes, keeping the units in effect;
// Calculate, asked to save the deck first, runs nothing. Mended, the value switches with the
// rest and is saved in SI units.
TEST_F(QorpadWorkbenchTest, AnUncheckedValueOutOfItsLimitsStopsEveryUnitSwitch) {
  start({}, true);
  qor::replaceFileAtomically(homeDir() + "/CFGSET.QOR", kCfgSet);
  const std::string a = put("A.QPD", kOneFieldDeck);
  TQORPADForm* q = open(a);
  ASSERT_NE(q, nullptr);
  TInput* t = q->Controls(0).Edit;
  const QString refused = "This parameter must be >= -50.0 and <= 200.0";
  auto unchanged = [&] {
    EXPECT_EQ(form->Settings.UnitSystem, 1);
    EXPECT_EQ(q->Units(), SIUnits);
    EXPECT_EQ(q->Controls(0).UnitLabel->text(), "C");
    EXPECT_EQ(t->text(), "250");
    EXPECT_EQ(t->selectedText(), "250");
    EXPECT_TRUE(q->DCKChanged());
    EXPECT_EQ(home.read("A.QPD"), kOneFieldDeck);
  };

  t->setText("250");
  ui.expectMessage(qor::mrOk, refused);
  form->FEnglishUnitsItem->trigger();
  unchanged();
  EXPECT_TRUE(form->FSIUnitsItem->isChecked());
  EXPECT_FALSE(form->FEnglishUnitsItem->isChecked());

  form->Settings.IncludeHeader = 0;
  ui.expectModal([&](QDialog& d) {
    d.findChild<QRadioButton*>("English")->setChecked(true);
    d.findChild<QCheckBox*>("Header")->setChecked(true);
    ui.expectMessage(qor::mrOk, refused);
    static_cast<TSetupDlg&>(d).OKBtnClick();
    EXPECT_FALSE(d.isVisible());
    return d.result();
  }, "SetupDlg");
  form->Setup1Click();
  unchanged();
  EXPECT_EQ(form->Settings.IncludeHeader, 1);

  ui.expectMessage(qor::mrOk, refused);
  form->FEnglishUnitsItem->trigger();
  ui.expectMessage(qor::mrYes,
                   qor::pathToQ("Do you wish to save file " + a + " before calling QORSIM?"));
  ui.expectMessage(qor::mrOk, refused);
  form->Item("Calculate1")->trigger();
  unchanged();

  t->setText("25");
  form->FEnglishUnitsItem->trigger();
  EXPECT_EQ(form->Settings.UnitSystem, 2);
  EXPECT_EQ(t->text(), "77.0");
  EXPECT_EQ(q->Controls(0).UnitLabel->text(), "F");
  EXPECT_TRUE(form->FEnglishUnitsItem->isChecked());
  form->Save1Click();
  EXPECT_NE(home.read("A.QPD").find("T0=  2.5000E+0001"), std::string::npos);
}

// Edit QORPAD file takes the deck as text in place of its form, after the form's close
// question.
TEST_F(QorpadWorkbenchTest, EditQorpadFileAsksTheFormFirst) {
  start();
  const std::string a = put("A.QPD", kOneFieldDeck);
  TQORPADForm* q = open(a);
  ASSERT_NE(q, nullptr);
  q->Controls(0).Edit->setText("25");
  ui.expectFileDialog({true, qor::pathToQ(a), 1});
  ui.expectMessage(qor::mrCancel, qor::pathToQ(a + " has been changed.  Save it?"));
  form->EditQORPADfile1Click();
  EXPECT_EQ(forms().size(), 1u);
  ui.expectFileDialog({true, qor::pathToQ(a), 1});
  ui.expectMessage(qor::mrYes, "Save it?");
  form->EditQORPADfile1Click();
  EXPECT_TRUE(forms().empty());
  const auto texts = windows<TEditForm>(TagQorpadText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0]->Editor->toPlainText().contains("T0=  2.5000E+0001"));
}

// The setup dialog's unit system goes to every deck editor window.
TEST_F(QorpadWorkbenchTest, SetupConvertsEveryDeckEditorWindow) {
  start();
  home.write("CFGSET.QOR", kCfgSet);
  TQORPADForm* q = open(put("A.QPD", kOneFieldDeck));
  ASSERT_NE(q, nullptr);
  ui.expectModal([](QDialog& d) {
    d.findChild<QRadioButton*>("English")->setChecked(true);
    static_cast<TSetupDlg&>(d).OKBtnClick();
    return int(qor::mrOk);
  }, "SetupDlg");
  form->Setup1Click();
  EXPECT_EQ(form->Settings.UnitSystem, 2);
  EXPECT_EQ(q->Controls(0).Edit->text(), "68.0");
  EXPECT_EQ(q->Controls(0).UnitLabel->text(), "F");
}

TEST_F(QorpadWorkbenchTest, SaveAndSaveAs) {
  start();
  const std::string a = put("A.QPD", kOneFieldDeck);
  TQORPADForm* q = open(a);
  ASSERT_NE(q, nullptr);
  q->Controls(0).Edit->setText("25");
  form->Save1Click();
  EXPECT_EQ(home.read("A.BAK"), kOneFieldDeck);
  std::string saved = kOneFieldDeck;
  saved.replace(saved.find("T0=  2.0000E+0001"), 17, "T0=  2.5000E+0001");
  EXPECT_EQ(home.read("A.QPD"), saved);

  // Another name of the same file: rewritten in place, with its backup.
  QDir().mkpath(home.dir.path() + "/sub");
  const std::string sameFile = home.home() + "/sub/../A.QPD";
  q->Controls(0).Edit->setText("30");
  ui.expectFileDialog({true, qor::pathToQ(sameFile), 2});
  form->Saveas1Click();
  EXPECT_EQ(ui.records.back().file.defaultExt, "QPD");
  EXPECT_EQ(ui.records.back().file.fileName, qor::pathToQ(a)); // the current input
  EXPECT_EQ(home.read("A.BAK"), saved);
  EXPECT_NE(home.read("A.QPD").find("T0=  3.0000E+0001"), std::string::npos);
  EXPECT_EQ(q->windowTitle(), qor::pathToQ(sameFile));

  // A new name: the deck is written there, the old file and its backup stay.
  const std::string before = home.read("A.QPD");
  q->Controls(0).Edit->setText("35");
  ui.expectFileDialog({true, qor::pathToQ(home.path("NEW.QPD")), 2});
  form->Saveas1Click();
  EXPECT_EQ(q->FileName, home.path("NEW.QPD"));
  EXPECT_EQ(q->windowTitle(), qor::pathToQ(home.path("NEW.QPD")));
  EXPECT_EQ(home.read("A.QPD"), before);
  EXPECT_NE(home.read("NEW.QPD").find("T0=  3.5000E+0001"), std::string::npos);
  EXPECT_FALSE(home.exists("NEW.BAK"));

  // A field that fails its check: nothing written, the caption unchanged.
  q->Controls(0).Edit->setText("hot");
  ui.expectFileDialog({true, qor::pathToQ(home.path("OTHER.QPD")), 2});
  ui.expectMessage(qor::mrOk, "Illegal character in input");
  form->Saveas1Click();
  EXPECT_FALSE(home.exists("OTHER.QPD"));
  EXPECT_EQ(q->windowTitle(), qor::pathToQ(home.path("NEW.QPD")));
}

// LAGS.QPD taken as text, a line put in under its first line and left unsaved, then opened as a
// form (No to the text window's question), 77 typed as the amplitude and File > Save: the text
// window writes the deck with the new line; the form, whose line numbers no longer fit it,
// writes nothing over it, makes no backup, says so and keeps its value.
TEST_F(QorpadWorkbenchTest, AFormSavedAfterItsDeckChangedAsTextWritesNothing) {
  start();
  const QDir demo(QOR_DEMO_DIR);
  for (const QString& f : demo.entryList({"LAGS*", "*.CHO"}, QDir::Files))
    ASSERT_TRUE(QFile::copy(demo.filePath(f), home.dir.filePath(f))) << f.toStdString();
  const std::string deck = home.path("LAGS.QPD");
  const std::string original = home.read("LAGS.QPD");
  ui.expectFileDialog({true, qor::pathToQ(deck), 1});
  form->EditQORPADfile1Click();
  const auto texts = windows<TEditForm>(TagQorpadText);
  ASSERT_EQ(texts.size(), 1u);
  QTextCursor cursor(texts[0]->Editor->document());
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText("\n* a note put in as text");

  ui.expectMessage(qor::mrNo, qor::pathToQ(deck + " has been changed.  Save it?"));
  ui.expectFileDialog({true, qor::pathToQ(deck), 2});
  form->Open1Click();
  const auto f = forms();
  ASSERT_EQ(f.size(), 1u);
  TQORPADForm* q = f[0];
  std::size_t amplitude = q->Model().Rows().size();
  for (std::size_t i = 0; i < q->Model().Rows().size(); ++i)
    if (q->Model().Row(i).Caption.rfind("Amplitude", 0) == 0) amplitude = i;
  ASSERT_LT(amplitude, q->Model().Rows().size());
  q->Controls(amplitude).Edit->setText("77");

  ui.expectMessage(qor::mrOk, qor::pathToQ(deck + " has been changed since the form read it.  " +
                                           deck + " was not saved."));
  form->Save1Click();
  std::string asText = original;
  asText.insert(asText.find("\r\n") + 2, "* a note put in as text\r\n");
  EXPECT_EQ(home.read("LAGS.QPD"), asText);
  EXPECT_FALSE(home.exists("LAGS.BAK"));
  EXPECT_EQ(q->Controls(amplitude).Edit->text(), "77");
  EXPECT_TRUE(q->DCKChanged());
}

// LAGS.QPD open as text and as a form, both changed: the two windows bear one title, so each
// close question says in its caption which of them asks.
TEST_F(QorpadWorkbenchTest, TheTextAndTheFormOfOneDeckSayWhichOfThemAsksToSave) {
  start();
  const std::string deck = put("LAGS.QPD", kOneFieldDeck);
  ui.expectFileDialog({true, qor::pathToQ(deck), 1});
  form->EditQORPADfile1Click();
  const auto texts = windows<TEditForm>(TagQorpadText);
  ASSERT_EQ(texts.size(), 1u);
  QTextCursor(texts[0]->Editor->document()).insertText("* a note\n");
  const QString question = qor::pathToQ(deck + " has been changed.  Save it?");
  ui.expectMessage(qor::mrNo, question);
  ui.expectFileDialog({true, qor::pathToQ(deck), 2});
  form->Open1Click();
  EXPECT_EQ(ui.records[ui.records.size() - 2].message.caption, "Text window");
  const auto f = forms();
  ASSERT_EQ(f.size(), 1u);
  f[0]->Controls(0).Edit->setText("25");
  ASSERT_EQ(texts[0]->windowTitle(), f[0]->windowTitle());

  const std::pair<TDocForm*, const char*> askers[] = {{texts[0], "Text window"},
                                                       {f[0], "Deck form"}};
  for (const auto& [window, caption] : askers) {
    ui.expectMessage(qor::mrCancel, question);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(ui.records.back().message.text, question);
    EXPECT_EQ(ui.records.back().message.caption, caption);
  }
}
