// The dialogs of the table: the new-table dialog with its two lists and its modify mode, the
// insert-or-delete-runs dialog and the alter-values dialog.
#include "TableTestSupport.h"

#include "deck_editor/logic/Makeqorp_Constants.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "platform/Latin1.h"
#include "platform/MoveList.h"
#include "plots_tables/Alterval.h"
#include "plots_tables/Insertru.h"
#include "plots_tables/Newtable.h"
#include "tests/support/ListTexts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

void select(QListWidget* list, const QStringList& entries) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (entries.contains(list->item(i)->text())) list->item(i)->setSelected(true);
}

class NewTableTest : public TableTest {
protected:
  // A deck whose constants come in the order C, A, B; A has a description and a unit group.
  void scan() {
    deckName = deck("HOUSE.DCK", "*|*     ***** UNIT 3 TYPE 15 Pump *****\r\nCONSTANTS 3\r\nC=3\r\n"
                                 "A=1\r\n*|Flow of the pump|\r\nB=2\r\nEND\r\n");
    dlg.DeckFileName = deckName;
    dlg.DeckConstants = *ScanDeckConstants(deckName);
    dlg.ModifyColumns = false;
    dlg.FormActivate(CurrentTable);
  }
  TNewTableDlg dlg{main};
  std::string deckName;
};

TEST_F(NewTableTest, TheConstantsAreOfferedSortedAndMovedByTheButtons) {
  scan();
  EXPECT_EQ(dlg.windowTitle(), "New Parametric Table");
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"A", "B", "C"}));
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.ExcludeBtn->isEnabled());
  dlg.IncAllBtnClick();
  EXPECT_EQ(texts(dlg.DstList), QStringList({"A", "B", "C"}));
  EXPECT_TRUE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.IncludeBtn->isEnabled());
  dlg.ExcAllBtnClick();
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"A", "B", "C"}));
  // Several at once arrive last first.
  select(dlg.SrcList, {"A", "B", "C"});
  dlg.IncludeBtnClick();
  EXPECT_EQ(texts(dlg.DstList), QStringList({"C", "B", "A"}));
  // "<" sorts them back in; the last of three moved selects the first of the two left, the
  // middle one too.
  select(dlg.DstList, {"A"});
  dlg.ExcludeBtnClick();
  EXPECT_EQ(texts(dlg.DstList), QStringList({"C", "B"}));
  EXPECT_EQ(selected(dlg.DstList), QStringList({"C"}));
  dlg.IncAllBtnClick();
  EXPECT_EQ(texts(dlg.DstList), QStringList({"C", "B", "A"}));
  select(dlg.DstList, {"B"});
  dlg.ExcludeBtnClick();
  EXPECT_EQ(selected(dlg.DstList), QStringList({"C"}));
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"B"}));
  // With one entry left it is selected; with none selected the first is.
  dlg.SrcList->clearSelection();
  dlg.IncludeBtnClick();
  EXPECT_EQ(selected(dlg.SrcList), QStringList({"B"}));
  select(dlg.DstList, {"C"});
  dlg.ExcludeBtnClick();
  EXPECT_EQ(selected(dlg.DstList), QStringList({"A"}));
  // A drop moves the selected entries of the other list.
  select(dlg.SrcList, {"C"});
  dlg.DstListDragDrop();
  EXPECT_EQ(texts(dlg.DstList), QStringList({"A", "C"}));
  select(dlg.DstList, {"A"});
  dlg.SrcListDragDrop();
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"A", "B"}));
}

TEST_F(NewTableTest, APressedEntryShowsItsUnitGroupAndDescription) {
  scan();
  dlg.ListMouseDown(dlg.SrcList->item(0));
  EXPECT_EQ(dlg.Label1->text(), "UNIT 3 Pump");
  EXPECT_EQ(dlg.Label2->text(), "Flow of the pump");
  dlg.ListMouseDown(dlg.SrcList->item(1));
  EXPECT_EQ(dlg.Label2->text(), "No description available");
  dlg.ListMouseDown(nullptr);
  EXPECT_EQ(dlg.Label2->text(), "No description available");
}

// The panel shows the constant last pressed in the lists as they are: a deck scanned anew, or
// a table's columns filled in, leave nothing of the constant of the lists before.
TEST_F(NewTableTest, ThePanelShowsOnlyAConstantOfTheListsShown) {
  scan();
  dlg.ListMouseDown(dlg.SrcList->item(0));
  EXPECT_EQ(dlg.Label2->text(), "Flow of the pump");
  const std::string other = deck("OTHER.DCK", "*|*     ***** UNIT 1 TYPE 2 Tank *****\r\n"
                                              "CONSTANTS 1\r\nP=1\r\n*|Tank pressure|\r\nEND\r\n");
  dlg.DeckFileName = other;
  dlg.DeckConstants = *ScanDeckConstants(other);
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"P"}));
  EXPECT_EQ(dlg.Label1->text(), "");
  EXPECT_EQ(dlg.Label2->text(), "");
  dlg.ListMouseDown(dlg.SrcList->item(0));
  EXPECT_EQ(dlg.Label1->text(), "UNIT 1 Tank");
  EXPECT_EQ(dlg.Label2->text(), "Tank pressure");
  // Insert/Delete Vars on a table of HOUSE.DCK that the lists do not show.
  TTableForm* t = make(2, {"A"});
  t->SetDeckFileName(deckName);
  dlg.ModifyColumns = true;
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(texts(dlg.DstList), QStringList({"A"}));
  EXPECT_EQ(dlg.Label2->text(), "");
}

TEST_F(NewTableTest, OkMakesTheTableNamedAfterItsDeck) {
  // A modified table that is there is asked its close question, and goes after No.
  TTableForm* old = make(2, {"X"});
  old->SetTableFileName(path("OLD.TBL"));
  QPointer<TTableForm> oldTable = old;
  scan();
  select(dlg.SrcList, {"B"});
  dlg.IncludeBtnClick();
  select(dlg.SrcList, {"A"});
  dlg.IncludeBtnClick();
  dlg.Runs->setText("4");
  ui.expectMessage(mrNo, pathToQ(path("OLD.TBL")) + " has been changed.  Save it?");
  dlg.OKBtnClick();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  ASSERT_NE(CurrentTable, nullptr);
  TTableForm* t = CurrentTable.data();
  EXPECT_EQ(t->DeckFileName(), deckName);
  EXPECT_EQ(t->TableFileName(), path("HOUSE.TBL"));
  EXPECT_EQ(t->windowTitle(), pathToQ(path("HOUSE.TBL")));
  EXPECT_EQ(t->Grid->RowCount(), 5);
  EXPECT_EQ(t->Grid->ColCount(), 3);
  EXPECT_EQ(t->AlterFirstRun(), 1);
  EXPECT_EQ(t->AlterLastRun(), 4);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(oldTable.isNull());
  ASSERT_EQ(t->TableColumns().size(), 2u);
  EXPECT_EQ(t->TableColumns()[0].Name, "B");
  EXPECT_EQ(t->TableColumns()[1].Name, "A");
  EXPECT_EQ(t->TableColumns()[1].Number, 2);
  EXPECT_EQ(runsOf(t->TableColumns()[1]), (std::vector<long double>{N, N, N, N}));
  EXPECT_EQ(t->mdiArea(), &main.area);
  // Named and modified: closing it asks.
  EXPECT_TRUE(t->Modified());
}

// A refused count says what is wrong and leaves the field selected for typing again.
TEST_F(NewTableTest, ARunCountOutsideOneTo99IsRefusedBeforeTheOldTableGoes) {
  // Named and modified, it is asked only once the count is taken.
  TTableForm* old = make(2, {"X"});
  old->SetTableFileName(path("OLD.TBL"));
  scan();
  dlg.IncAllBtnClick();
  struct Case {
    const char *runs, *message;
  };
  const Case cases[] = {
      {"0", "A table holds 1 to 99 runs, not 0."},
      {"100", "A table holds 1 to 99 runs, not 100."},
      {"1000", "A table holds 1 to 99 runs, not 1000."},
      {"-3", "A table holds 1 to 99 runs, not -3."},
      {"abc", "A table holds 1 to 99 runs: \"abc\" is not a whole number."},
      {"5 ", "A table holds 1 to 99 runs: \"5 \" is not a whole number."},
      {"", "A table holds 1 to 99 runs: No. of Runs is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs);
    dlg.setResult(0);
    dlg.Runs->setText(c.runs);
    ui.expectMessage(mrOk, c.message);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(CurrentTable.data(), old);
    EXPECT_EQ(dlg.Runs->selectedText(), QString(c.runs));
    ASSERT_FALSE(ui.records.empty());
    EXPECT_EQ(ui.records.back().message.text, QString(c.message));
  }
  EXPECT_EQ(ui.beeps, static_cast<int>(std::size(cases)));
  dlg.Runs->setText("99");
  ui.expectMessage(mrNo, "has been changed.  Save it?");
  dlg.OKBtnClick();
  EXPECT_EQ(CurrentTable->Grid->RowCount(), 100);
}

TEST_F(NewTableTest, ModifyKeepsTheValuesOfTheColumnsThatStay) {
  deckName = deck("HOUSE.DCK", "CONSTANTS 3\r\nA=1\r\nB=2\r\nD=4\r\nEND\r\n");
  dlg.DeckFileName = deckName;
  dlg.DeckConstants = *ScanDeckConstants(deckName);
  dlg.FormActivate(CurrentTable);
  select(dlg.SrcList, {"B"});
  dlg.IncludeBtnClick();
  select(dlg.SrcList, {"A"});
  dlg.IncludeBtnClick();
  dlg.Runs->setText("2");
  dlg.OKBtnClick();
  TTableForm* t = CurrentTable.data();
  ASSERT_NE(t, nullptr);
  t->GridSetEditText(2, 1, "1"); // A
  t->GridSetEditText(2, 2, "2");
  t->SetModified(false);
  t->SetRunDeckName(1, "kept");

  // Insert/Delete Vars: the lists as they were left; A goes, D comes.
  dlg.ModifyColumns = true;
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(texts(dlg.DstList), QStringList({"B", "A"}));
  select(dlg.DstList, {"A"});
  dlg.ExcludeBtnClick();
  select(dlg.SrcList, {"D"});
  dlg.IncludeBtnClick();
  dlg.OKBtnClick();
  EXPECT_EQ(CurrentTable.data(), t);
  ASSERT_EQ(t->TableColumns().size(), 2u);
  EXPECT_EQ(t->TableColumns()[0].Name, "B");
  EXPECT_EQ(t->TableColumns()[1].Name, "D");
  EXPECT_EQ(runsOf(t->TableColumns()[1]), (std::vector<long double>{N, N}));
  EXPECT_EQ(t->Grid->ColCount(), 3);
  EXPECT_EQ(t->TableFileName(), path("HOUSE.TBL"));
  EXPECT_EQ(t->RunDeckNames()[1], "kept");
  EXPECT_TRUE(t->Modified());

  // Back again: B keeps its values, A comes as a new column.
  t->GridSetEditText(1, 1, "7");
  t->GridSetEditText(1, 2, "8");
  dlg.FormActivate(CurrentTable);
  dlg.ExcAllBtnClick();
  select(dlg.SrcList, {"A", "B"});
  dlg.IncludeBtnClick();
  dlg.OKBtnClick();
  EXPECT_EQ(t->TableColumns()[0].Name, "B");
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{7, 8}));
  EXPECT_EQ(runsOf(t->TableColumns()[1]), (std::vector<long double>{N, N}));
}

// A table read from a file, with the lists left from another deck: they show the table's
// columns and the rest of its deck's constants.
TEST_F(NewTableTest, ModifyOnATableOfAnotherDeckShowsThatTable) {
  scan(); // the lists hold HOUSE.DCK's constants
  const std::string other = deck("OTHER.DCK", "CONSTANTS 3\r\nP=1\r\nQ=2\r\nR=3\r\nEND\r\n");
  TTableForm* t = make(2, {"Q", "GONE"}, {{1, 2}, {3, 4}});
  t->SetDeckFileName(other);
  dlg.ModifyColumns = true;
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(texts(dlg.DstList), QStringList({"Q", "GONE"}));
  EXPECT_EQ(texts(dlg.SrcList), QStringList({"P", "R"}));
  dlg.ListMouseDown(dlg.DstList->item(1));
  EXPECT_EQ(dlg.Label2->text(), "No description available");
  select(dlg.SrcList, {"R"});
  dlg.IncludeBtnClick();
  dlg.OKBtnClick();
  ASSERT_EQ(t->TableColumns().size(), 3u);
  EXPECT_EQ(runsOf(t->TableColumns()[1]), (std::vector<long double>{2, 4}));
  EXPECT_EQ(t->TableColumns()[2].Name, "R");
}

// Changed columns: the window is fitted to them, and the alter dialog's range stays.
TEST_F(NewTableTest, ModifyFitsTheWindowToTheColumnsAndKeepsTheAlterRange) {
  deckName = deck("HOUSE.DCK", "CONSTANTS 3\r\nA=1\r\nB=2\r\nD=4\r\nEND\r\n");
  TTableForm* t = make(4, {"A", "B"});
  t->SetDeckFileName(deckName);
  ASSERT_EQ(t->ClientSize(), QSize(46 + 2 * 91, 31 + 4 * 21));
  t->ChangeTable({.AlterFirstRun = 2, .AlterLastRun = 3});
  dlg.ModifyColumns = true;
  dlg.FormActivate(CurrentTable);
  // A third column: the window keeps the two it shows and scrolls to the third.
  dlg.IncAllBtnClick();
  dlg.OKBtnClick();
  EXPECT_EQ(t->Grid->ColCount(), 4);
  EXPECT_EQ(t->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(t->ClientSize().width(), 46 + 2 * 91);
  // One column left: the window shrinks to it.
  dlg.FormActivate(CurrentTable);
  select(dlg.DstList, {"A", "B"});
  dlg.ExcludeBtnClick();
  dlg.OKBtnClick();
  EXPECT_EQ(t->Grid->ColCount(), 2);
  EXPECT_EQ(t->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t->ClientSize(), QSize(46 + 91, 31 + 4 * 21));
  EXPECT_EQ(t->AlterFirstRun(), 2);
  EXPECT_EQ(t->AlterLastRun(), 3);
}

class InsertRunsTest : public TableTest {
protected:
  TTableForm* table() { return make(5, {"A", "B"}, {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}}); }
  // Chooses the mode and position, types the count (and the run), presses OK.
  bool ok(bool insert, QRadioButton* where, const QString& rows, const QString& after = "2") {
    dlg.FormActivate(CurrentTable);
    (insert ? dlg.InsertButton : dlg.DeleteButton)->click();
    where->click();
    dlg.RowsEdit->setText(rows);
    dlg.AfterRowEdit->setText(after);
    dlg.setResult(0);
    dlg.OKBtnClick();
    return dlg.result() == QDialog::Accepted;
  }
  TInsertRunsDlg dlg;
};

TEST_F(InsertRunsTest, OpeningProposesTenRowsAfterRowTwo) {
  table();
  dlg.RowsEdit->setText("3");
  dlg.AfterRow->click();
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(dlg.RowsEdit->text(), "10");
  EXPECT_EQ(dlg.AfterRowEdit->text(), "2");
  EXPECT_TRUE(dlg.AfterRow->isChecked());
  EXPECT_TRUE(dlg.AfterRowEdit->isEnabled());
  dlg.Atbottom->click();
  EXPECT_EQ(dlg.Where, TRunsWhere::AtBottom);
  EXPECT_FALSE(dlg.AfterRowEdit->isEnabled());
  dlg.DeleteButton->click();
  EXPECT_FALSE(dlg.InsertRows);
}

TEST_F(InsertRunsTest, InsertAndDeleteReshapeTheTable) {
  TTableForm* t = table();
  t->SetModified(false);
  ASSERT_TRUE(ok(true, dlg.Attop, "2"));
  EXPECT_EQ(t->Grid->RowCount(), 8);
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{N, N, 1, 2, 3, 4, 5}));
  EXPECT_EQ(runsOf(t->TableColumns()[1]), (std::vector<long double>{N, N, 11, 12, 13, 14, 15}));
  EXPECT_EQ(t->AlterLastRun(), 7);
  EXPECT_TRUE(t->Modified());
  ASSERT_TRUE(ok(false, dlg.Attop, "2"));
  ASSERT_TRUE(ok(true, dlg.AfterRow, "2", "3"));
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{1, 2, 3, N, N, 4, 5}));
  ASSERT_TRUE(ok(false, dlg.AfterRow, "2", "3"));
  ASSERT_TRUE(ok(false, dlg.Atbottom, "2"));
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{1, 2, 3}));
  ASSERT_TRUE(ok(true, dlg.Atbottom, "1"));
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{1, 2, 3, N}));
  EXPECT_EQ(t->Grid->RowCount(), 5);
}

// The window is fitted to the new runs, and the alter dialog proposes the runs up to the new
// last one; no rows at all are no change to save.
TEST_F(InsertRunsTest, TheWindowAndTheAlterRangeFollowTheRuns) {
  TTableForm* t = table();
  ASSERT_EQ(t->ClientSize(), QSize(46 + 2 * 91, 31 + 5 * 21));
  t->ChangeTable({.AlterFirstRun = 2, .AlterLastRun = 3});
  t->SetModified(false);
  ASSERT_TRUE(ok(true, dlg.Atbottom, "0"));
  EXPECT_FALSE(t->Modified());
  EXPECT_EQ(t->AlterFirstRun(), 2);
  EXPECT_EQ(t->AlterLastRun(), 5);
  // More runs than the window shows: it keeps its five and scrolls.
  ASSERT_TRUE(ok(true, dlg.Atbottom, "3"));
  EXPECT_EQ(t->AlterLastRun(), 8);
  EXPECT_EQ(t->Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(t->ClientSize().height(), 31 + 5 * 21);
  // Fewer: it shrinks to them.
  ASSERT_TRUE(ok(false, dlg.Attop, "6"));
  EXPECT_EQ(t->AlterFirstRun(), 2);
  EXPECT_EQ(t->AlterLastRun(), 2);
  EXPECT_EQ(t->Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t->ClientSize(), QSize(46 + 2 * 91, 31 + 2 * 21));
}

// Texts that are no whole numbers are only selected; numbers outside the table are selected
// after a message that says what the table takes.
TEST_F(InsertRunsTest, CountsAndRunsOutsideTheTableAreRefused) {
  TTableForm* t = table();
  struct Case {
    bool insert;
    QRadioButton* where;
    const char *rows, *after;
    QLineEdit* field;
    const char* message; // none when empty
  };
  const Case cases[] = {
      {true, dlg.Attop, "x", "2", dlg.RowsEdit, ""},
      {true, dlg.Attop, "", "2", dlg.RowsEdit, ""},
      {true, dlg.Attop, "-1", "2", dlg.RowsEdit, "No. of Rows must be 0 or more, not -1."},
      {false, dlg.Attop, "-1", "2", dlg.RowsEdit, "No. of Rows must be 0 or more, not -1."},
      {true, dlg.Attop, "95", "2", dlg.RowsEdit,
       "A table holds at most 99 runs and this one has 5: at most 94 rows can be inserted, "
       "not 95."},
      {true, dlg.Atbottom, "1000", "2", dlg.RowsEdit,
       "A table holds at most 99 runs and this one has 5: at most 94 rows can be inserted, "
       "not 1000."},
      {true, dlg.AfterRow, "1", "6", dlg.AfterRowEdit,
       "After row must be a run of this table, from 0 to 5, not 6."},
      {true, dlg.AfterRow, "1", "-1", dlg.AfterRowEdit,
       "After row must be a run of this table, from 0 to 5, not -1."},
      {false, dlg.AfterRow, "1", "two", dlg.AfterRowEdit, ""},
  };
  int messages = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rows) + " " + c.after);
    if (*c.message) {
      ui.expectMessage(mrOk, c.message);
      ++messages;
    }
    EXPECT_FALSE(ok(c.insert, c.where, c.rows, c.after));
    EXPECT_EQ(c.field->selectedText(), c.field->text());
    EXPECT_EQ(t->Grid->RowCount(), 6);
    EXPECT_EQ(ui.beeps, messages);
  }
  // 94 more make the largest table, which takes no more.
  EXPECT_TRUE(ok(true, dlg.Atbottom, "94"));
  EXPECT_EQ(t->Grid->RowCount(), 100);
  ui.expectMessage(mrOk,
                   "A table holds at most 99 runs and this one has 99: no rows can be inserted.");
  EXPECT_FALSE(ok(true, dlg.Atbottom, "1"));
  EXPECT_TRUE(ok(true, dlg.Atbottom, "0"));
  EXPECT_EQ(t->Grid->RowCount(), 100);
}

// An annotated deck that the deck editor could not read earlier in the run leaves nothing
// behind that the table's dialog looks at.
TEST_F(InsertRunsTest, AnEarlierErrorOfTheDeckEditorDoesNotBlockIt) {
  TTableForm* t = table();
  EXPECT_FALSE(ReadAnnotatedDeck(deck("BAD.QPD", "A=1\r\n*|Area|m2|ft2|0|1|0|10\r\n"), path("")));
  EXPECT_TRUE(ok(true, dlg.Attop, "1"));
  EXPECT_EQ(t->Grid->RowCount(), 7);
}

TEST_F(InsertRunsTest, DeletingEveryRunClosesTheTable) {
  TTableForm* t = table();
  t->SetTableFileName(path("T.TBL"));
  ui.expectMessage(mrCancel, "has been changed.  Save it?");
  EXPECT_TRUE(ok(false, dlg.Attop, "5"));
  EXPECT_EQ(CurrentTable.data(), t);
  EXPECT_EQ(t->Grid->RowCount(), 6);
  ui.expectMessage(mrNo, "has been changed.  Save it?");
  EXPECT_TRUE(ok(false, dlg.Atbottom, "7"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CurrentTable, nullptr);
}

class AlterValuesTest : public TableTest {
protected:
  TTableForm* table(int runs = 5) {
    std::vector<std::vector<long double>> values;
    for (int r = 1; r <= runs; ++r) values.push_back({static_cast<long double>(r), 0});
    return make(runs, {"A", "B"}, values);
  }
  // Fills the fields and applies them; true when applying succeeded.
  bool apply(const QString& first, const QString& last, const QString& value,
             const QString& step, int column = 0) {
    dlg.FirstRunV->setText(first);
    dlg.LastRunV->setText(last);
    dlg.FirstValue->setText(value);
    dlg.IncorLast->setText(step);
    dlg.ListBox->setCurrentRow(column);
    return dlg.FillTable();
  }
  TAlterValuesDlg dlg;
};

TEST_F(AlterValuesTest, OpeningListsTheColumnsAndProposesTheLastRange) {
  TTableForm* t = table();
  t->ChangeTable({.AlterFirstRun = 2, .AlterLastRun = 4});
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(texts(dlg.ListBox), QStringList({"A", "B"}));
  EXPECT_EQ(selected(dlg.ListBox), QStringList({"A"}));
  EXPECT_EQ(dlg.FirstRunV->text(), "2");
  EXPECT_EQ(dlg.LastRunV->text(), "4");
  EXPECT_EQ(dlg.LastIncBox->text(), "Increment");
  EXPECT_EQ(dlg.FillMode, fmIncrement);
  EXPECT_TRUE(dlg.SetValues->isChecked());
  dlg.ClearValues->click();
  EXPECT_TRUE(dlg.FirstValue->isHidden());
  EXPECT_TRUE(dlg.LastIncBox->isHidden());
  dlg.SetValues->click();
  EXPECT_FALSE(dlg.IncorLast->isHidden());
}

// The popup opens at the dialog's origin, its frame included, plus the panel's place in it.
TEST_F(AlterValuesTest, ThePopupMenuChoosesTheFillMode) {
  table();
  dlg.show();
  dlg.move(120, 90);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dlg.LastIncBox, &press);
  EXPECT_TRUE(dlg.PopupMenu->isVisible());
  EXPECT_EQ(dlg.PopupMenu->pos(), dlg.frameGeometry().topLeft() + dlg.LastIncBox->pos());
  dlg.PopupMenu->hide();
  dlg.Multiplier1->trigger();
  EXPECT_EQ(dlg.FillMode, fmMultiplier);
  EXPECT_EQ(dlg.LastIncBox->text(), "Multiplier");
  dlg.LastValue1->trigger();
  EXPECT_EQ(dlg.FillMode, fmLastValue);
  EXPECT_EQ(dlg.LastIncBox->text(), "Last Value");
  dlg.hide();
}

TEST_F(AlterValuesTest, SeriesOfEveryModeAndTheRangeRules) {
  TTableForm* t = table(10);
  dlg.FormActivate(CurrentTable);
  t->SetModified(false);
  ASSERT_TRUE(apply("1", "5", "10", "2"));
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{10, 12, 14, 16, 18, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(t->Modified());
  dlg.LastValue1->trigger();
  ASSERT_TRUE(apply("1", "5", "10", "20", 1));
  EXPECT_EQ(runsOf(t->TableColumns()[1]),
            (std::vector<long double>{10, 12.5L, 15, 17.5L, 20, 0, 0, 0, 0, 0}));
  dlg.Multiplier1->trigger();
  ASSERT_TRUE(apply("2", "4", "1", "3"));
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{10, 1, 3, 9, 18, 6, 7, 8, 9, 10}));
  // Past the last run: filled to run 10, which is proposed next time; run 0 counts as 1.
  dlg.Increment1->trigger();
  ASSERT_TRUE(apply("0", "9999", "INF", "0"));
  EXPECT_EQ(t->AlterFirstRun(), 1);
  EXPECT_EQ(t->AlterLastRun(), 10);
  EXPECT_EQ(t->TableColumns()[0].Values[10], InfValue);
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(dlg.LastRunV->text(), "10");
  // A last run below the first fills the first only.
  ASSERT_TRUE(apply("3", "2", "7", "1"));
  EXPECT_EQ(t->TableColumns()[0].Values[2], InfValue);
  EXPECT_EQ(t->TableColumns()[0].Values[3], 7);
  EXPECT_EQ(t->TableColumns()[0].Values[4], InfValue);
  // Last Value on one run sets it to the first value.
  dlg.LastValue1->trigger();
  ASSERT_TRUE(apply("6", "6", "4", "20"));
  EXPECT_EQ(t->TableColumns()[0].Values[6], 4);
  // Clear Values reads no value fields.
  dlg.ClearValues->click();
  ASSERT_TRUE(apply("3", "4", "not read", "not read"));
  EXPECT_EQ(t->GetS(1, 3), "Enter value");
  EXPECT_EQ(t->GetS(1, 4), "Enter value");
  EXPECT_EQ(t->TableColumns()[0].Values[5], InfValue);
  EXPECT_EQ(ui.beeps, 0);
}

TEST_F(AlterValuesTest, FieldsThatDoNotConvertAreSelectedWithABeep) {
  TTableForm* t = table();
  dlg.FormActivate(CurrentTable);
  struct Case {
    const char *first, *last, *value, *step;
    QLineEdit* field;
  };
  const Case cases[] = {
      {"x", "5", "1", "1", dlg.FirstRunV},
      {"1", "", "1", "1", dlg.LastRunV},
      {"1", "5", "1,5", "1", dlg.FirstValue},
      {"1", "5", "1", "one", dlg.IncorLast},
      {"6", "9", "1", "1", dlg.FirstRunV}, // past the table's runs
  };
  int beeps = 0;
  for (const Case& c : cases) {
    dlg.setResult(0);
    dlg.FirstRunV->setText(c.first);
    dlg.LastRunV->setText(c.last);
    dlg.FirstValue->setText(c.value);
    dlg.IncorLast->setText(c.step);
    dlg.OKBtnClick();
    EXPECT_EQ(dlg.result(), 0) << c.first << c.last << c.value << c.step;
    EXPECT_EQ(ui.beeps, ++beeps);
    EXPECT_EQ(c.field->selectedText(), c.field->text());
  }
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{1, 2, 3, 4, 5}));
  // No column chosen: a beep.
  dlg.ListBox->clearSelection();
  EXPECT_FALSE(apply("1", "2", "1", "1", -1));
  EXPECT_EQ(ui.beeps, beeps + 1);
}

// The runs typed are proposed at the next opening even when a value is refused; the values
// stay as they were.
TEST_F(AlterValuesTest, ARefusedValueKeepsTheRunsTyped) {
  TTableForm* t = table();
  dlg.FormActivate(CurrentTable);
  t->SetModified(false);
  EXPECT_FALSE(apply("2", "3", "x", "1"));
  EXPECT_EQ(ui.beeps, 1);
  dlg.FormActivate(CurrentTable);
  EXPECT_EQ(dlg.FirstRunV->text(), "2");
  EXPECT_EQ(dlg.LastRunV->text(), "3");
  EXPECT_EQ(runsOf(t->TableColumns()[0]), (std::vector<long double>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(t->Modified());
}

TEST_F(AlterValuesTest, OkClosesApplyStaysAndCancelLeavesWhatWasApplied) {
  TTableForm* t = table();
  dlg.FormActivate(CurrentTable);
  dlg.FirstRunV->setText("1");
  dlg.LastRunV->setText("2");
  dlg.FirstValue->setText("5");
  dlg.IncorLast->setText("1");
  dlg.setResult(0);
  dlg.ApplyBtn->click();
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_EQ(t->TableColumns()[0].Values[2], 6);
  EXPECT_EQ(dlg.ApplyBtn->objectName(), "Button1");
  dlg.Cancel->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(t->TableColumns()[0].Values[2], 6);
  dlg.FirstValue->setText("8");
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(t->TableColumns()[0].Values[1], 8);
}

} // namespace
