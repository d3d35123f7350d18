// The workbench with a project index: editor mode's first Open shows the index of the home
// directory, an index chosen in File > Open shows its list, and an entry opens through the main
// window with the close questions of the windows that its opening frees.
#include "WorkbenchTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "workbench/Indexu.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qor;

namespace {

class IndexWorkbenchTest : public WorkbenchTest {
protected:
  // The project SUB/SOLAR.QPD and its index P.IDX in dir (relative to the temporary home).
  void project(const std::string& dir) {
    QDir().mkpath(qor::pathToQ(home.path(dir + "/SUB")));
    home.write(dir + "/SUB/SOLAR.QPD", kOneFieldDeck);
    home.write(dir + "/P.IDX", "Projects\r\nTwo\r\nThree\r\nSolar\r\nSUB/SOLAR.QPD\r\n");
  }
  // The index dialog when it is shown: the first entry chosen and OK pressed; the modal result.
  void expectIndexChoice(const std::function<void()>& beforeOK = {}) {
    ui.expectModal(
        [beforeOK](QDialog& d) {
          auto& index = static_cast<TIndexDlg&>(d);
          EXPECT_EQ(index.Label1->text(), "Projects");
          index.theList->setCurrentRow(0);
          EXPECT_TRUE(index.OKBtn->isEnabled());
          if (beforeOK) beforeOK();
          index.OKBtn->click();
          return d.result();
        },
        "IndexDlg");
  }
  std::vector<TQORPADForm*> forms() const { return windows<TQORPADForm>(TagQorpadForm); }
};

} // namespace

TEST_F(IndexWorkbenchTest, EditorModeOpensFirstThroughTheIndexOfItsHome) {
  project("QORPAD.d");
  const TStartPaths exe(home.exe("QORPAD.d", "QORHUB"));
  const std::string deck = home.path("QORPAD.d/SUB/SOLAR.QPD");
  WriteInstalledSettings(exe);
  ui.expectModal([](QDialog&) { return int(qor::mrOk); }, "AboutBox");
  expectIndexChoice();
  int code = 0;
  form = StartQORHUB(exe, code);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->FIndexFound);
  EXPECT_FALSE(form->FFirstOpen);
  ASSERT_EQ(forms().size(), 1u);
  EXPECT_EQ(forms()[0]->FileName, deck);
  EXPECT_EQ(form->FInputFileName, deck);
  EXPECT_EQ(form->FRecentFiles.back(), deck);
  EXPECT_EQ(qor::pathFromQ(QDir::currentPath()), home.path("QORPAD.d/SUB"));

  // Later Opens show the Open dialog on index files and annotated decks; an index chosen there
  // shows its list again.
  ui.expectFileDialog({true, qor::pathToQ(home.path("QORPAD.d/P.IDX")), 1});
  ui.expectModal([](QDialog& d) { return d.findChild<QListWidget*>("theList")->count() == 1
                                             ? int(qor::mrCancel)
                                             : int(qor::mrOk); },
                 "IndexDlg");
  form->Open1Click();
  EXPECT_EQ(ui.records[ui.records.size() - 2].file.filter, "Index files|*.IDX|QORPAD files|*.QPD");
  EXPECT_EQ(forms().size(), 1u);
}

// An entry opened from the index asks the close question of the deck editor window that the
// opening frees; Cancel opens nothing and closes the list, No opens the entry.
TEST_F(IndexWorkbenchTest, AnEntryOpensAfterTheCloseQuestionsOfWhatItFrees) {
  start();
  project("projects");
  const std::string deck = home.path("projects/SUB/SOLAR.QPD");
  ui.expectFileDialog({true, qor::pathToQ(home.path("projects/P.IDX")), 4});
  expectIndexChoice();
  form->Open1Click();
  ASSERT_EQ(forms().size(), 1u);
  TQORPADForm* first = forms()[0];
  EXPECT_EQ(first->FileName, deck);

  first->Controls(0).Edit->setText("25");
  form->IndexDlg->IndexFile = home.path("projects/P.IDX");
  ASSERT_TRUE(form->IndexDlg->FormActivate());
  form->IndexDlg->theList->setCurrentRow(0);
  form->IndexDlg->setResult(QDialog::Rejected);
  ui.expectMessage(qor::mrCancel, qor::pathToQ(deck + " has been changed.  Save it?"));
  form->IndexDlg->OKBtnClick();
  EXPECT_EQ(form->IndexDlg->result(), QDialog::Accepted);
  ASSERT_EQ(forms().size(), 1u);
  EXPECT_EQ(forms()[0], first);

  QPointer<TQORPADForm> old = first;
  ASSERT_TRUE(form->IndexDlg->FormActivate());
  form->IndexDlg->theList->setCurrentRow(0);
  form->IndexDlg->setResult(QDialog::Rejected);
  ui.expectMessage(qor::mrNo, "Save it?");
  form->IndexDlg->OKBtnClick();
  EXPECT_EQ(form->IndexDlg->result(), QDialog::Accepted);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  ASSERT_EQ(forms().size(), 1u);
  EXPECT_EQ(forms()[0]->Controls(0).Edit->text().trimmed(), "20.0");
}
