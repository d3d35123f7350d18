// The workbench's side of the parametric tables: New Table on the active deck, the dialogs of
// the Parametrics menu, Save and Save as of a table, and table files opened by their kind.
#include "RunTestSupport.h"

#include "platform/MoveList.h"
#include "plots_tables/Alterval.h"
#include "plots_tables/Insertru.h"
#include "plots_tables/Newtable.h"
#include "plots_tables/Table_Grid.h"
#include "plots_tables/logic/Table_File.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

using namespace qor;

namespace {

class TablesTest : public RunTestBase {
protected:
  TEditForm* openDeck(const std::string& name, const std::string& text) {
    const std::string deck = home.path(name);
    qor::replaceFileAtomically(deck, text);
    form->ReadaFile(deck);
    for (TDocForm* d : form->DocWindows())
      if (d->Tag == TagDeckText) return addWindow(qobject_cast<TEditForm*>(d));
    return nullptr;
  }
  std::vector<TDocForm*> tables() const {
    std::vector<TDocForm*> out;
    for (TDocForm* d : form->DocWindows())
      if (d->Tag == TagTable) out.push_back(d);
    return out;
  }
  // The new-table dialog as the user fills it: every constant, the runs, OK.
  void expectNewTable(const QString& runs) {
    ui.expectModal(
        [runs](QDialog& d) {
          auto& dlg = static_cast<TNewTableDlg&>(d);
          EXPECT_FALSE(dlg.ModifyColumns);
          dlg.IncAllBtnClick();
          dlg.Runs->setText(runs);
          dlg.OKBtnClick();
          return dlg.result();
        },
        "NewTableDlg");
  }
  // A table file of one column A and two runs, run `run` holding v, that names its deck so; the
  // deck HOUSE.DCK is written beside it.
  void writeTable(const std::string& name, const std::string& deckName, int run, long double v) {
    TTableFileImage image;
    image.DeckFileName = deckName;
    image.ColCount = 2;
    image.RowCount = 3;
    image.Columns = NewTableColumns({"A"}, 2);
    image.Columns[0].Values[static_cast<std::size_t>(run)] = v;
    qor::replaceFileAtomically(home.path("HOUSE.DCK"), kDeck);
    qor::replaceFileAtomically(home.path(name), EncodeTableFile(image));
  }
  const std::string kDeck = "CONSTANTS 2\r\nA=1\r\nB=2\r\nEND\r\n";
};

// F1 as the user presses it: on the widget that has the focus in the window, made active.
void pressF1(QWidget& window) {
  window.activateWindow();
  QApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(focus ? focus : &window, &press);
}

TEST_F(TablesTest, NewTableOnADeckWithoutConstantsOnlyWarns) {
  start();
  openDeck("PLAIN.DCK", "SIMULATION 0 1 0.1\r\nEND\r\n");
  ui.expectMessage(mrOk, "File " + pathToQ(home.path("PLAIN.DCK")) +
                             " does not have any QORSIM Comment statements.");
  form->Item("NewTable1")->trigger();
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_TRUE(tables().empty());
}

TEST_F(TablesTest, NewTableMakesTheTableOfTheActiveDeckAndSaveWritesItBesideTheDeck) {
  start();
  openDeck("HOUSE.DCK", kDeck);
  expectNewTable("3");
  form->Item("NewTable1")->trigger();
  ASSERT_EQ(tables().size(), 1u);
  ASSERT_NE(form->CurrentTable, nullptr);
  EXPECT_EQ(form->CurrentTable.data(), tables()[0]);
  EXPECT_EQ(form->CurrentTable->DeckFileName(), home.path("HOUSE.DCK"));
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("HOUSE.TBL")));
  EXPECT_TRUE(form->Item("Table1")->isEnabled());
  EXPECT_EQ(form->CurrentTable->Grid->RowCount(), 4);
  EXPECT_EQ(form->CurrentTable->Grid->ColCount(), 3);

  // Save as under another name, then Save: the deck's companion name all the same.
  addWindow(form->CurrentTable.data());
  EXPECT_TRUE(form->Item("RunTable1")->isEnabled());
  EXPECT_FALSE(form->Item("NewTable1")->isEnabled());
  ui.expectFileDialog({true, pathToQ(home.path("OTHER.TBL")), 8});
  form->Item("Saveas1")->trigger();
  ASSERT_EQ(ui.records.back().kind, ScriptedInteraction::Kind::FileDialog);
  // Proposed as the table it is, not as the input deck HOUSE.DCK.
  EXPECT_EQ(ui.records.back().file.fileName, pathToQ(home.path("HOUSE.TBL")));
  EXPECT_EQ(ui.records.back().file.filterIndex, 8); // "QORPAD table files|*.TBL"
  EXPECT_EQ(ui.records.back().file.defaultExt, "TBL");
  EXPECT_TRUE(home.exists("OTHER.TBL"));
  EXPECT_EQ(form->CurrentTable->TableFileName(), home.path("OTHER.TBL"));
  EXPECT_EQ(form->CurrentTable->windowTitle(), pathToQ(home.path("HOUSE.TBL")));
  EXPECT_FALSE(home.exists("HOUSE.TBL"));
  // Saved under another name, the table is proposed under that name next time.
  ui.expectFileDialogCancel();
  form->Item("Saveas1")->trigger();
  EXPECT_EQ(ui.records.back().file.fileName, pathToQ(home.path("OTHER.TBL")));
  form->Item("Save1")->trigger();
  EXPECT_EQ(home.read("HOUSE.TBL").size(), static_cast<std::size_t>(TableFileSize(2, 4)));
  EXPECT_EQ(form->CurrentTable->TableFileName(), home.path("HOUSE.TBL"));
}

TEST_F(TablesTest, TheEditCommandsGoToTheTable) {
  start();
  openDeck("HOUSE.DCK", kDeck);
  expectNewTable("2");
  form->NewTable1Click();
  addWindow(form->CurrentTable.data());
  QApplication::clipboard()->setText("5\t6\n7\t8");
  form->CurrentTable->Grid->SetCurrentCell(1, 1);
  form->Item("Paste1")->trigger();
  EXPECT_EQ(form->CurrentTable->GetS(2, 2), "8.000");
  form->CurrentTable->Grid->SelectRange({2, 1, 2, 2});
  form->Item("Cut1")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "6.000\r\n8.000");
  EXPECT_EQ(form->CurrentTable->GetS(2, 1), "Enter value");
  form->CurrentTable->Grid->SelectRange({1, 1, 1, 1});
  form->Item("Copy1")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "5.000");
  form->Item("Clear1")->trigger();
  EXPECT_EQ(form->CurrentTable->GetS(1, 1), "Enter value");
}

TEST_F(TablesTest, TheParametricsDialogsAreShownForTheTable) {
  start();
  openDeck("HOUSE.DCK", kDeck);
  expectNewTable("2");
  form->NewTable1Click();
  addWindow(form->CurrentTable.data());
  ui.expectModal([](QDialog&) { return int(mrCancel); }, "AlterValuesDlg");
  form->Item("AlterTable1")->trigger();
  ui.expectModal([](QDialog&) { return int(mrCancel); }, "InsertRunsDlg");
  form->Item("InsertDeleteRuns1")->trigger();
  ui.expectModal(
      [](QDialog& d) {
        auto& dlg = static_cast<TNewTableDlg&>(d);
        EXPECT_TRUE(dlg.ModifyColumns);
        EXPECT_EQ(dlg.DstList->count(), 2);
        return int(mrCancel);
      },
      "NewTableDlg");
  form->Item("InsertDeleteVars1")->trigger();
  EXPECT_EQ(tables().size(), 1u);
}

TEST_F(TablesTest, TheTableDialogsKeepAFixedFrame) {
  start();
  for (QDialog* d : std::initializer_list<QDialog*>{form->NewTableDlg, form->InsertRunsDlg, form->AlterValuesDlg}) {
    SCOPED_TRACE(d->objectName().toStdString());
    d->show();
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(d->size(), d->minimumSize());
    EXPECT_FALSE(d->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    d->hide();
  }
}

// F1 in the new-table dialog, in the table it made, and in the dialogs of the table opens the
// program's help file, as in the workbench's other dialogs; here the file is missing, and its
// message says so.
TEST_F(TablesTest, F1InTheTableWindowAndItsDialogsOpensTheHelpFile) {
  start();
  openDeck("HOUSE.DCK", kDeck);
  const QString missing = pathToQ("The help file " + homeDir() + "/QORSIM.Hlp does not exist.");
  ui.expectModal(
      [](QDialog& d) {
        pressF1(d);
        auto& dlg = static_cast<TNewTableDlg&>(d);
        dlg.IncAllBtnClick();
        dlg.OKBtnClick();
        return dlg.result();
      },
      "NewTableDlg");
  ui.expectMessage(mrOk, missing);
  form->Item("NewTable1")->trigger();
  ASSERT_NE(form->CurrentTable, nullptr);
  addWindow(form->CurrentTable.data());
  // The table's key is its own: F1 in the deck's window beside it opens nothing.
  TEditForm* deckWindow = nullptr;
  for (TDocForm* d : form->DocWindows())
    if (d->Tag == TagDeckText) deckWindow = qobject_cast<TEditForm*>(d);
  ASSERT_NE(deckWindow, nullptr);
  form->mdiArea()->setActiveSubWindow(deckWindow);
  deckWindow->widget()->setFocus();
  pressF1(*form);
  EXPECT_EQ(ui.beeps, 1);
  form->mdiArea()->setActiveSubWindow(form->CurrentTable.data());
  form->CurrentTable->Grid->setFocus();
  ui.expectMessage(mrOk, missing);
  pressF1(*form);
  for (const char* item : {"AlterTable1", "InsertDeleteRuns1"}) {
    SCOPED_TRACE(item);
    ui.expectModal(
        [](QDialog& d) {
          pressF1(d);
          return int(mrCancel);
        },
        item == std::string("AlterTable1") ? "AlterValuesDlg" : "InsertRunsDlg");
    ui.expectMessage(mrOk, missing);
    form->Item(item)->trigger();
  }
  EXPECT_EQ(ui.beeps, 4);
}

TEST_F(TablesTest, ATableFileOpensInTheTableWindowAndADamagedOneInNone) {
  start();
  writeTable("HOUSE.TBL", home.path("HOUSE.DCK"), 2, 4);
  form->ReadaFile(home.path("HOUSE.TBL"));
  ASSERT_EQ(tables().size(), 1u);
  ASSERT_NE(form->CurrentTable, nullptr);
  EXPECT_EQ(form->CurrentTable->GetS(1, 2), "4.000");
  EXPECT_FALSE(form->CurrentTable->Modified());
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("HOUSE.TBL")));

  // A damaged file (cut short of its counts): its message, and the table open before stays
  // with its Windows item.
  const QPointer<TTableForm> before = form->CurrentTable;
  const std::string whole = home.read("HOUSE.TBL");
  qor::replaceFileAtomically(home.path("BAD.TBL"), whole.substr(0, whole.size() - 1));
  ui.expectMessage(mrOk, "The table file " + pathToQ(home.path("BAD.TBL")) + " cannot be read");
  form->ReadaFile(home.path("BAD.TBL"));
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(form->CurrentTable, before);
  EXPECT_EQ(form->CurrentTable->GetS(1, 2), "4.000");
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("HOUSE.TBL")));

  // The Windows item opens the input's table again.
  openDeck("HOUSE.DCK", kDeck);
  EXPECT_TRUE(tables().empty());
  form->Item("Table1")->trigger();
  EXPECT_EQ(tables().size(), 1u);
}

// File > Open of a table file whose extension is lower case: the file chosen opens; the table
// open before is asked its close question and goes only once the new file has been read, and
// the Windows item names the file read.
TEST_F(TablesTest, ATableFileWithALowerCaseExtensionOpensFromFileOpen) {
  start();
  writeTable("lower.tbl", "HOUSE.DCK", 1, 7);
  openDeck("HOUSE.DCK", kDeck);
  expectNewTable("2");
  form->NewTable1Click();
  const QPointer<TTableForm> old = form->CurrentTable;
  ASSERT_NE(old, nullptr);
  addWindow(old.data());

  // A file that is no table: the old table stays, unchanged, with its item.
  qor::replaceFileAtomically(home.path("bad.tbl"), "no table");
  ui.expectMessage(mrNo, "has been changed.  Save it?");
  ui.expectFileDialog({true, pathToQ(home.path("bad.tbl")), 9});
  ui.expectMessage(mrOk, "The table file " + pathToQ(home.path("bad.tbl")) + " cannot be read");
  form->Open1Click();
  EXPECT_EQ(form->CurrentTable, old);
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("HOUSE.TBL")));

  ui.expectMessage(mrNo, "has been changed.  Save it?");
  ui.expectFileDialog({true, pathToQ(home.path("lower.tbl")), 9});
  form->Open1Click();
  ASSERT_EQ(tables().size(), 1u);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  ASSERT_NE(form->CurrentTable, nullptr);
  EXPECT_EQ(form->CurrentTable->TableFileName(), home.path("lower.tbl"));
  EXPECT_EQ(form->CurrentTable->GetS(1, 1), "7.000");
  EXPECT_EQ(form->CurrentTable->DeckFileName(), home.path("HOUSE.DCK"));
  EXPECT_TRUE(form->Item("Table1")->isEnabled());
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("lower.tbl")));
}

// A table file opened while the changed table refuses to close (Cancel to its question): that
// table stays the table, with its values and its item, and the window made for the file read
// is freed without having joined.
TEST_F(TablesTest, ATableThatRefusesToCloseKeepsItsPlaceWhenAnotherTableFileIsRead) {
  start();
  writeTable("HOUSE.TBL", "HOUSE.DCK", 1, 7);
  writeTable("RUN2.TBL", "HOUSE.DCK", 2, 4);
  form->ReadaFile(home.path("HOUSE.TBL"));
  const QPointer<TTableForm> old = form->CurrentTable;
  ASSERT_NE(old, nullptr);
  old->GridSetEditText(1, 1, "9");
  ui.expectMessage(mrCancel, pathToQ(home.path("HOUSE.TBL")) + " has been changed.  Save it?");
  form->ReadaFile(home.path("RUN2.TBL"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(tables(), std::vector<TDocForm*>{old.data()});
  EXPECT_EQ(form->CurrentTable, old);
  EXPECT_EQ(old->GetS(1, 1), "9.000");
  EXPECT_EQ(form->Item("Table1")->text(), pathToQ("Table " + home.path("HOUSE.TBL")));
  for (QWidget* w : QApplication::allWidgets()) {
    if (auto* t = qobject_cast<TTableForm*>(w)) {
      EXPECT_EQ(t, old.data());
    }
  }
}

// File > Save writes a table beside its deck, under the deck's name, whatever file it was read
// from; a table file there that the window was neither read from nor last saved as is replaced
// only after a Yes. A No writes nothing, and Save goes on with the next window.
TEST_F(TablesTest, SaveAsksBeforeItReplacesAnotherTableBesideTheDeck) {
  start();
  writeTable("HOUSE.TBL", "HOUSE.DCK", 1, 7);
  const std::string other = home.read("HOUSE.TBL");
  writeTable("RUN2.TBL", "HOUSE.DCK", 2, 4);
  form->ReadaFile(home.path("RUN2.TBL"));
  TTableForm* table = form->CurrentTable.data();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->DeckFileName(), home.path("HOUSE.DCK"));
  table->GridSetEditText(1, 1, "9");
  // A window after the table: Save reaches it after the table's No.
  form->New1Click();
  const QString question = "Save writes the table " + pathToQ(home.path("RUN2.TBL")) +
                           " beside its deck, as " + pathToQ(home.path("HOUSE.TBL")) +
                           ", which already exists. Replace " + pathToQ(home.path("HOUSE.TBL")) +
                           " with this table?";
  ui.expectMessage(mrNo, question);
  ui.expectFileDialogCancel();
  form->Item("Save1")->trigger();
  EXPECT_EQ(ui.records[ui.records.size() - 2].message.buttons, unsigned(mbYes | mbNo));
  EXPECT_EQ(home.read("HOUSE.TBL"), other);
  EXPECT_EQ(table->TableFileName(), home.path("RUN2.TBL"));
  EXPECT_TRUE(table->Modified());

  ui.expectMessage(mrYes, question);
  ui.expectFileDialogCancel();
  form->Item("Save1")->trigger();
  const TResult<TTableFileImage> saved = DecodeTableFile(home.read("HOUSE.TBL"));
  ASSERT_TRUE(saved) << saved.Error();
  EXPECT_EQ(saved->Columns[0].Values[1], 9);
  EXPECT_EQ(table->TableFileName(), home.path("HOUSE.TBL"));
  EXPECT_EQ(table->windowTitle(), pathToQ(home.path("RUN2.TBL")));
  EXPECT_FALSE(table->Modified());
  // Last saved as the deck's table, it is written there again without a question.
  ui.expectFileDialogCancel();
  form->Item("Save1")->trigger();

  // A new table of the deck is neither: the table file beside the deck is another table.
  openDeck("HOUSE.DCK", kDeck);
  expectNewTable("2");
  form->NewTable1Click();
  ASSERT_NE(form->CurrentTable, nullptr);
  const std::string before = home.read("HOUSE.TBL");
  ui.expectFileDialogCancel();
  ui.expectMessage(mrNo, "Save writes this table beside its deck, as " +
                             pathToQ(home.path("HOUSE.TBL")) + ", which already exists.");
  form->Item("Save1")->trigger();
  EXPECT_EQ(home.read("HOUSE.TBL"), before);
}

// A Save as that writes no file leaves the table named after the file it has: the close
// question names that file, not the one that was never written.
TEST_F(TablesTest, ARefusedSaveAsLeavesTheTablesName) {
  start();
  writeTable("HOUSE.TBL", "HOUSE.DCK", 1, 7);
  form->ReadaFile(home.path("HOUSE.TBL"));
  QPointer<TTableForm> table = form->CurrentTable;
  ASSERT_NE(table, nullptr);
  addWindow(table.data());
  table->GridSetEditText(1, 1, "9");
  ui.expectFileDialog({true, pathToQ(home.path("missing/OTHER.TBL")), 8});
  ui.expectMessage(mrOk, "The table file " + pathToQ(home.path("missing/OTHER.TBL")) +
                             " cannot be written");
  form->Item("Saveas1")->trigger();
  EXPECT_EQ(table->TableFileName(), home.path("HOUSE.TBL"));
  EXPECT_TRUE(table->Modified());
  ui.expectMessage(mrNo, pathToQ(home.path("HOUSE.TBL")) + " has been changed.  Save it?");
  EXPECT_TRUE(table->close());
}

// New Table while a changed table is open asks that table's close question first: Cancel keeps
// it with its values, Yes saves it before the new table takes its place.
TEST_F(TablesTest, NewTableAsksTheChangedTableItReplaces) {
  start();
  TEditForm* deck = openDeck("HOUSE.DCK", kDeck);
  expectNewTable("2");
  form->NewTable1Click();
  const QPointer<TTableForm> old = form->CurrentTable;
  ASSERT_NE(old, nullptr);
  old->GridSetEditText(1, 1, "5");
  ASSERT_TRUE(old->Modified());

  addWindow(deck);
  expectNewTable("3");
  ui.expectMessage(mrCancel, pathToQ(home.path("HOUSE.TBL")) + " has been changed.  Save it?");
  form->NewTable1Click();
  ASSERT_FALSE(old.isNull());
  EXPECT_EQ(form->CurrentTable, old);
  EXPECT_EQ(old->TableColumns()[0].Values[1], 5);
  EXPECT_EQ(old->Runs(), 2);
  EXPECT_EQ(tables().size(), 1u);
  EXPECT_FALSE(home.exists("HOUSE.TBL"));

  addWindow(deck);
  expectNewTable("3");
  ui.expectMessage(mrYes, "has been changed.  Save it?");
  form->NewTable1Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull());
  ASSERT_NE(form->CurrentTable, nullptr);
  EXPECT_EQ(form->CurrentTable->Runs(), 3);
  EXPECT_EQ(tables().size(), 1u);
  // The old table was saved with its value.
  const TResult<TTableFileImage> saved = DecodeTableFile(home.read("HOUSE.TBL"));
  ASSERT_TRUE(saved) << saved.Error();
  EXPECT_EQ(saved->Columns[0].Values[1], 5);
}

} // namespace
