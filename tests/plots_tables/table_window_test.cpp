// The table window: its grid, fitting, editing, Paste, Copy, Clear, the close question, the
// table file read and written through the window, Print and the run decks it writes.
#include "TableTestSupport.h"

#include "platform/Latin1.h"
#include "plots_tables/logic/Table_File.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"
#include "workbench/Printu.h"
#include "tests/support/PdfText.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QStyle>

namespace {

int scrollBar(const TTableForm& t) {
  return t.Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t.Grid);
}

void key(QWidget* target, QEvent::Type type, int k) {
  QKeyEvent event(type, k, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void press(QWidget* target, QPoint at) {
  QMouseEvent event(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Pixels of a colour inside a rectangle of an image.
int pixels(const QImage& image, const QRect& rect, std::function<bool(QColor)> test) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (test(image.pixelColor(x, y))) ++n;
  return n;
}

TEST_F(TableTest, ANewWindowSizesItsGridAndIsMarkedModified) {
  auto* before = new TDocForm(TagDeckText);
  before->setWidget(new QWidget);
  main.AddDocument(before);
  before->show();
  before->move(10, 20);
  main.activeChild = before;
  const int updates = main.updates;
  TTableForm* t = make(5, {"A", "B", "C"});
  EXPECT_EQ(t->Tag, TagTable);
  EXPECT_EQ(t->Grid->RowCount(), 6);
  EXPECT_EQ(t->Grid->ColCount(), 4);
  EXPECT_EQ(t->Grid->horizontalHeader()->height(), 31);
  EXPECT_EQ(t->Grid->verticalHeader()->width(), 46);
  EXPECT_EQ(t->Grid->horizontalHeader()->sectionSize(0), 91);
  EXPECT_EQ(t->Grid->verticalHeader()->sectionSize(0), 21);
  EXPECT_TRUE(t->Modified());
  EXPECT_TRUE(t->OnScreen());
  EXPECT_EQ(t->AlterFirstRun(), 1);
  EXPECT_EQ(t->AlterLastRun(), 5);
  EXPECT_GT(main.updates, updates);
  EXPECT_EQ(t->pos(), QPoint(34, 44));
  delete t;
  EXPECT_EQ(CurrentTable, nullptr);
  delete before;
}

// Three columns of ten runs: the whole grid is 46 + 3 x 91 by 31 + 10 x 21 pixels.
TEST_F(TableTest, TheWindowFitsToWholeCells) {
  TTableForm* t = make(10, {"A", "B", "C"});
  t->SetClientSize({600, 600});
  EXPECT_EQ(t->ClientSize(), QSize(319, 241));
  EXPECT_EQ(t->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t->Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Two columns and six rows fit (a column counts from 46 of its 91 pixels, a row from 5 of
  // its 21); then both scroll bars.
  t->SetClientSize({200, 150});
  const int bar = scrollBar(*t);
  EXPECT_EQ(t->ClientSize(), QSize(46 + 2 * 91 + bar, 31 + 6 * 21 + bar));
  EXPECT_EQ(t->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(t->Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // Fitting again changes nothing.
  const QSize fitted = t->ClientSize();
  t->FormResize();
  EXPECT_EQ(t->ClientSize(), fitted);
  // All columns but too few rows: only the vertical bar.
  t->SetClientSize({400, 100 + bar});
  EXPECT_EQ(t->Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(t->Grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(t->ClientSize(), QSize(319 + bar, 31 + 4 * 21));
}

TEST_F(TableTest, TheGridDrawsNumbersNamesAndCellTexts) {
  TTableForm* t = make(3, {"HEIGHT"}, {{25}});
  t->Grid->SetCounts(3, 4); // a second grid column without a column record
  t->SetClientSize({600, 600});
  t->Grid->clearSelection();
  const QImage image = t->Grid->grab().toImage();
  const QRect firstHeader(47, 0, 90, 30);
  const QRect secondHeader(47 + 91, 0, 90, 30);
  auto green = [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; };
  auto dark = [](QColor c) { return c.lightness() < 80; };
  EXPECT_GT(pixels(image, firstHeader.adjusted(0, 0, -60, -20), green), 0);
  EXPECT_GT(pixels(image, firstHeader.adjusted(10, 10, -10, 0), dark), 0);
  EXPECT_EQ(pixels(image, secondHeader.adjusted(2, 2, -2, -2), green), 0);
  EXPECT_EQ(pixels(image, secondHeader.adjusted(2, 2, -2, -2), dark), 0);
  // Run 1 holds 25.00, run 2 "Enter value" (a longer text), run 3 of the missing column
  // nothing; the run numbers stand in the fixed column.
  const int run1 = pixels(image, QRect(47, 31, 90, 20), dark);
  const int run2 = pixels(image, QRect(47, 52, 90, 20), dark);
  EXPECT_GT(run1, 0);
  EXPECT_GT(run2, run1);
  EXPECT_EQ(pixels(image, QRect(47 + 91 + 1, 52, 88, 19), dark), 0);
  EXPECT_GT(pixels(image, QRect(0, 31, 45, 20), dark), 0);
  EXPECT_EQ(t->GetS(1, 1), "25.00");
  EXPECT_EQ(t->GetS(0, 1), "");
}

TEST_F(TableTest, TypedTextsFollowTheEditingRules) {
  TTableForm* t = make(3, {"A"}, {{1}, {2}, {3}});
  t->SetModified(false);
  t->GridSetEditText(1, 1, " 1 "); // the same value
  EXPECT_FALSE(t->Modified());
  t->GridSetEditText(1, 1, "inf"); // not a number here
  EXPECT_EQ(t->TableColumns()[0].Values[1], 1);
  EXPECT_FALSE(t->Modified());
  t->GridSetEditText(1, 2, "");
  EXPECT_EQ(t->TableColumns()[0].Values[2], InfValue);
  EXPECT_EQ(t->GetS(1, 2), " ");
  EXPECT_TRUE(t->Modified());
  t->GridSetEditText(2, 1, "5"); // no such column
  EXPECT_EQ(t->GridGetEditText(1, 3), "3.000");

  // Through the in-place editor: Enter hands the text back and moves one row down.
  t->Grid->SetCurrentCell(1, 1);
  t->Grid->edit(t->Grid->currentIndex());
  auto* editor = t->Grid->findChild<QLineEdit*>("InplaceEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "1.0000");
  editor->setText("7.5");
  key(editor, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(t->TableColumns()[0].Values[1], 7.5L);
  EXPECT_EQ(t->Grid->Row(), 2);
  // Enter outside the editor moves down too, but not past the last run.
  key(t->Grid, QEvent::KeyPress, Qt::Key_Return);
  key(t->Grid, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(t->Grid->Row(), 3);
}

// A number that no run deck can give the kernel, which reads doubles, would stop every run of
// the table: typed or pasted, it is refused with the message that names its cell.
TEST_F(TableTest, NumbersBeyondTheKernelAreRefusedWithTheCellsMessage) {
  TTableForm* t = make(3, {"A", "B"}, {{1, 1}, {2, 2}, {3, 3}});
  t->SetModified(false);
  for (const char* text : {"-1E400", "1E400", "-1.79769E308"}) {
    ui.expectMessage(mrOk, "Bad number in row 2 column 2");
    t->GridSetEditText(2, 2, text);
    EXPECT_EQ(t->TableColumns()[1].Values[2], 2) << text;
  }
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_FALSE(t->Modified());
  // The largest that the run decks' five digits keep within the doubles is a value; so is one
  // above 1E20, which only the run decks refuse.
  t->GridSetEditText(2, 2, "-1.7976E308");
  EXPECT_EQ(t->TableColumns()[1].Values[2], -1.7976E308L);
  t->GridSetEditText(2, 3, "1E25");
  EXPECT_EQ(t->TableColumns()[1].Values[3], 1E25L);
  EXPECT_TRUE(t->Modified());

  QApplication::clipboard()->setText("5\t-1E400\n6\t7");
  t->Grid->SetCurrentCell(1, 1);
  ui.expectMessage(mrOk, "Bad number in row 1 column 2");
  t->Paste();
  EXPECT_EQ(t->TableColumns()[0].Values[1], 5);
  EXPECT_EQ(t->TableColumns()[1].Values[1], 1);
  EXPECT_EQ(t->TableColumns()[0].Values[2], 2);
  EXPECT_EQ(ui.beeps, 4);
}

TEST_F(TableTest, ShiftSwitchesEditingOffWhileItIsHeld) {
  TTableForm* t = make(2, {"A"});
  key(t->Grid, QEvent::KeyPress, Qt::Key_Shift);
  EXPECT_FALSE(t->Grid->EditingAllowed());
  EXPECT_EQ(t->Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  key(t->Grid, QEvent::KeyRelease, Qt::Key_Shift);
  EXPECT_TRUE(t->Grid->EditingAllowed());
  EXPECT_NE(t->Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// The header row, its top-left cell among them, beeps at a press; no fixed cell is chosen.
TEST_F(TableTest, TheFixedCellsCannotBeChosenAndTheHeaderRowBeeps) {
  TTableForm* t = make(3, {"A", "B"});
  t->Grid->SetCurrentCell(2, 2);
  struct Case {
    const char* where;
    QPoint at; // in the grid
    int beeps;
  };
  const Case cases[] = {
      {"a column name", {100, 10}, 1},
      {"a run number", {10, 40}, 0},
      {"the top-left cell", {5, 5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    QWidget* target = t->Grid->childAt(c.at);
    ASSERT_NE(target, nullptr);
    const int before = ui.beeps;
    press(target, target->mapFrom(t->Grid, c.at));
    EXPECT_EQ(ui.beeps - before, c.beeps);
    EXPECT_EQ(t->Grid->Col(), 2);
    EXPECT_EQ(t->Grid->Row(), 2);
    const TGridRect chosen = t->Grid->Selection();
    EXPECT_EQ(std::vector<int>({chosen.Left, chosen.Top, chosen.Right, chosen.Bottom}),
              std::vector<int>({2, 2, 2, 2}));
  }
}

// The run numbers are drawn in the canvas's current font, whatever font that is; on the grid
// it is the one that the header cells leave, the column names' font.
TEST_F(TableTest, RunNumbersAreDrawnInTheCanvasFont) {
  TTableForm* t = make(12, {"A"});
  QFont large("DejaVu Sans");
  large.setPixelSize(18);
  const QRect cell(0, 0, 45, 20);
  for (const QFont& font : {large, TTableForm::ColumnNameFont()}) {
    SCOPED_TRACE(font.toString().toStdString());
    QImage drawn(cell.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QImage expected = drawn;
    {
      QPainter p(&drawn);
      p.setFont(font);
      t->GridDrawCell(p, 0, 12, cell);
      QPainter q(&expected);
      q.setFont(font);
      q.setPen(Qt::black);
      q.drawText(cell.adjusted(10, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, "12");
    }
    EXPECT_EQ(drawn, expected);
  }
  EXPECT_EQ(t->Grid->verticalHeader()->font(), TTableForm::ColumnNameFont());
}

// Hidden, the window is parked 10000 pixels to the left, and it comes back when shown, by Hide
// and Show as by the platform's own hiding and showing; a parked window is not moved again.
TEST_F(TableTest, HideAndShowParkTheWindowOutOfSight) {
  TTableForm* t = make(2, {"A"});
  t->move(30, 40);
  struct Case {
    const char* step;
    std::function<void()> act;
    int x;
    bool onScreen;
    bool visible;
  };
  const Case cases[] = {
      {"Hide", [t] { t->Hide(); }, -9970, false, true},
      {"Hide again", [t] { t->Hide(); }, -9970, false, true},
      {"Show", [t] { t->Show(); }, 30, true, true},
      {"Show again", [t] { t->Show(); }, 30, true, true},
      {"hidden by the platform", [t] { t->hide(); }, -9970, false, false},
      {"shown by the platform", [t] { t->show(); }, 30, true, true},
      {"parked, then hidden", [t] { t->Hide(); t->hide(); }, -9970, false, false},
      {"shown, then Show", [t] { t->show(); t->Show(); }, 30, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    c.act();
    EXPECT_EQ(t->pos(), QPoint(c.x, 40));
    EXPECT_EQ(t->OnScreen(), c.onScreen);
    EXPECT_EQ(t->isVisible(), c.visible);
  }
}

TEST_F(TableTest, PasteCopyCutAndClearThroughTheClipboard) {
  TTableForm* t = make(4, {"A", "B", "C"});
  t->SetModified(false);
  QApplication::clipboard()->setText("1\t2\n3\t4");
  t->Grid->SetCurrentCell(1, 2);
  t->Paste();
  EXPECT_EQ(t->GetS(1, 2), "1.0000");
  EXPECT_EQ(t->GetS(2, 3), "4.000");
  EXPECT_EQ(t->GetS(3, 2), "Enter value");
  // Pasted values are changes to save.
  EXPECT_TRUE(t->Modified());

  t->Grid->SelectRange({1, 2, 2, 3});
  t->CopytoClip();
  EXPECT_EQ(QApplication::clipboard()->text(), "1.0000\t2.000\r\n3.000\t4.000");
  t->Grid->SelectRange({2, 2, 2, 3});
  t->SetModified(false);
  t->Cut();
  EXPECT_EQ(QApplication::clipboard()->text(), "2.000\r\n4.000");
  EXPECT_EQ(t->TableColumns()[1].Values[2], N);
  EXPECT_EQ(t->TableColumns()[1].Values[3], N);
  EXPECT_TRUE(t->Modified());
  t->Grid->SelectRange({1, 2, 1, 2});
  t->SetModified(false);
  t->Clear();
  EXPECT_EQ(t->TableColumns()[0].Values[2], N);
  EXPECT_EQ(t->TableColumns()[0].Values[3], 3);
  // Cleared values are changes to save as well.
  EXPECT_TRUE(t->Modified());

  // A bad number stops the paste with its place; what was pasted before stays.
  QApplication::clipboard()->setText("8\nx\n9");
  t->Grid->SetCurrentCell(3, 1);
  ui.expectMessage(mrOk, "Bad number in row 2 column 3");
  t->Paste();
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(t->TableColumns()[2].Values[1], 8);
  EXPECT_EQ(t->TableColumns()[2].Values[3], N);
}

TEST_F(TableTest, TheCloseQuestionOfANamedChangedTable) {
  TTableForm* t = make(2, {"A"}, {{1}, {2}});
  // Without a file name nothing is asked.
  EXPECT_TRUE(t->FormCloseQuery());
  t->SetTableFileName(path("T.TBL"));
  t->SetDeckFileName(path("T.DCK"));
  ui.expectMessage(mrCancel, QString::fromStdString(path("T.TBL")) + " has been changed.  Save it?");
  EXPECT_FALSE(t->close());
  ui.expectMessage(mrYes, "has been changed");
  EXPECT_TRUE(t->FormCloseQuery());
  EXPECT_TRUE(QFile::exists(pathToQ(path("T.TBL"))));
  EXPECT_FALSE(t->Modified());
  EXPECT_TRUE(t->FormCloseQuery());
  t->GridSetEditText(1, 1, "5");
  ui.expectMessage(mrNo, "has been changed");
  EXPECT_TRUE(t->close());
  QApplication::processEvents();
}

TEST_F(TableTest, AFailedSaveSaysWhy) {
  TTableForm* t = make(2, {"A"}, {{1}, {2}});
  t->SetDeckFileName(path("T.DCK"));
  t->SetModified(true);
  ui.expectMessage(mrOk, "The table file " + pathToQ(path("none/T.TBL")) +
                             " cannot be written: No such file or directory.");
  EXPECT_FALSE(t->SaveTable(path("none/T.TBL")));
  EXPECT_TRUE(t->Modified());
  delete t;
}

TEST_F(TableTest, ATableFileIsReadBackIntoANewWindow) {
  const std::string d = deck("HOUSE.DCK", "CONSTANTS 2\r\nA=1\r\nB=2\r\nEND\r\n");
  TTableForm* t = make(3, {"A", "B"}, {{1, N}, {InfValue, 2.5L}, {3, 4}});
  t->SetDeckFileName(d);
  t->SetRunDeckName(2, path("HOUSE1.TMP"));
  t->SetClientSize({200, 100});
  const QSize client = t->ClientSize();
  ASSERT_TRUE(t->SaveTable(path("HOUSE.TBL")));
  EXPECT_EQ(t->TableFileName(), path("HOUSE.TBL"));
  EXPECT_FALSE(t->Modified());
  const std::string bytes = *readFileBytes(path("HOUSE.TBL"));
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(TableFileSize(2, 4)));
  delete t;

  TTableForm* r = readTable(path("HOUSE.TBL"));
  r->show();
  EXPECT_EQ(r->windowTitle(), pathToQ(path("HOUSE.TBL")));
  EXPECT_EQ(r->DeckFileName(), d);
  EXPECT_EQ(r->Grid->RowCount(), 4);
  EXPECT_EQ(r->Grid->ColCount(), 3);
  EXPECT_EQ(r->ClientSize(), client);
  EXPECT_EQ(r->RunDeckNames()[2], path("HOUSE1.TMP"));
  EXPECT_EQ(r->GetS(2, 0), "B");
  EXPECT_EQ(r->GetS(1, 2), " ");
  EXPECT_EQ(r->GetS(2, 1), "Enter value");
  EXPECT_EQ(r->TableColumns()[1].Values[2], 2.5L);
  EXPECT_FALSE(r->Modified());
  // The alter range stays as the window's creation made it.
  EXPECT_EQ(r->AlterLastRun(), 5);
  // Saved again under the same name, the file is the same but for the window's place on the
  // screen, which is not restored.
  ASSERT_TRUE(r->SaveTable(path("HOUSE.TBL")));
  std::string again = *readFileBytes(path("HOUSE.TBL"));
  again.replace(264, 4, bytes.substr(264, 4));
  EXPECT_EQ(again, bytes);
}

TEST_F(TableTest, ADeckThatMovedIsFoundBesideTheTableOrReported) {
  writeOneRunTable(path("RUN.TBL"), "/nowhere/DECK.DCK");
  ui.expectMessage(mrOk, "File " + pathToQ(path("RUN.DCK")) +
                             " which is used by this table was not found.");
  TTableForm* t = readTable(path("RUN.TBL"));
  EXPECT_EQ(ui.beeps, 1);
  deck("RUN.DCK", "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  ASSERT_TRUE(t->ReadTable(path("RUN.TBL")));
  EXPECT_EQ(t->DeckFileName(), path("RUN.DCK"));
}

TEST_F(TableTest, AFileThatIsNoTableGetsAMessageAndLeavesTheWindowAsItWas) {
  ASSERT_TRUE(replaceFileAtomically(path("BAD.TBL"), std::string(400, '\0')));
  TTableForm t(5, 3);
  ui.expectMessage(mrOk, "The table file " + pathToQ(path("BAD.TBL")) +
                             " cannot be read: its counts of 0 rows and 0 columns");
  EXPECT_FALSE(t.ReadTable(path("BAD.TBL")));
  ui.expectMessage(mrOk, "cannot be read: it cannot be opened.");
  EXPECT_FALSE(t.ReadTable(path("NONE.TBL")));
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_TRUE(t.TableFileName().empty());
  EXPECT_TRUE(t.windowTitle().isEmpty());
  EXPECT_EQ(t.Grid->RowCount(), 6);
  EXPECT_EQ(t.Grid->ColCount(), 4);
}

// Table files far larger than memory, read while no allocation of 1 GiB or more succeeds: one
// whose head does not fit its size is refused having read its head, and one whose counts fit
// its size is refused for want of memory.
TEST_F(TableTest, ATableFileFarLargerThanMemoryIsRefusedWithAMessage) {
  using qortest::kHugeFileSize;
  ASSERT_TRUE(qortest::WriteSparseFile(path("ZEROS.TBL"), "", kHugeFileSize));
  TTableFileImage image;
  image.DeckFileName = "HOUSE.DCK";
  image.ColCount = 2;
  image.Columns = NewTableColumns({"A"}, 0);
  std::string head = EncodeTableFile(image).substr(0, 276);
  const std::int64_t columns = (std::int64_t(kHugeFileSize) - TableFileSize(0, 1)) / 70;
  for (int b = 0; b < 4; ++b) head[256 + b] = char(((columns + 1) >> (8 * b)) & 0xFF);
  ASSERT_TRUE(qortest::WriteSparseFile(path("HUGE.TBL"), head, TableFileSize(columns, 1)));

  TTableForm t(5, 3);
  qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
  ui.expectMessage(mrOk, "ZEROS.TBL cannot be read: its counts of 0 rows and 0 columns");
  EXPECT_FALSE(t.ReadTable(path("ZEROS.TBL")));
  ui.expectMessage(mrOk, "HUGE.TBL cannot be read: there is not enough memory available for it.");
  EXPECT_FALSE(t.ReadTable(path("HUGE.TBL")));
}

TEST_F(TableTest, WriteTableDeckFillsTheSlotsOrReportsWhyNot) {
  const std::string d = deck("HOUSE.DCK", "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  TTableForm* t = make(3, {"A"}, {{1}, {2}, {3}});
  t->SetDeckFileName(d);
  ASSERT_TRUE(t->WriteTableDeck());
  EXPECT_EQ(t->Grid->RowCount(), 4);
  EXPECT_EQ(t->RunDeckNames()[1], path("HOUSE.TMP"));
  EXPECT_EQ(t->RunDeckNames()[3], path("HOUSE2.TMP"));
  EXPECT_EQ(t->WrittenRunDecks(),
            (std::vector<std::string>{path("HOUSE.TMP"), path("HOUSE1.TMP"), path("HOUSE2.TMP")}));
  EXPECT_EQ(*readFileBytes(path("HOUSE1.TMP")), "CONSTANTS 1\r\nA=2.0000E+00\r\nEND\r\n");
  t->Grid->SelectRange({1, 2, 1, 2});
  t->Clear();
  ui.expectMessage(mrOk, "Parameter in the col #1, run #2 isn't defined");
  EXPECT_FALSE(t->WriteTableDeck());
  EXPECT_EQ(ui.beeps, 0);
  // What was written before the failure: run 1's deck alone.
  EXPECT_EQ(t->WrittenRunDecks(), std::vector<std::string>{path("HOUSE.TMP")});
}

// The window holds the run decks' whole names; the table file keeps what its slots hold.
TEST_F(TableTest, RunDeckNamesLongerThanTheSlotsAreKeptWholeAndCutInTheFile) {
  const std::string deep = path(std::string(100, 'd'));
  ASSERT_TRUE(QDir().mkpath(pathToQ(deep)));
  const std::string d = deep + "/HOUSE.DCK";
  ASSERT_TRUE(replaceFileAtomically(d, "CONSTANTS 1\r\nA=1\r\nEND\r\n"));
  TTableForm* t = make(2, {"A"}, {{1}, {2}});
  t->SetDeckFileName(d);
  ASSERT_TRUE(t->WriteTableDeck());
  EXPECT_EQ(t->RunDeckNames()[2], deep + "/HOUSE1.TMP");
  ASSERT_TRUE(t->SaveTable(path("HOUSE.TBL")));
  const TResult<TTableFileImage> image = DecodeTableFile(*readFileBytes(path("HOUSE.TBL")));
  ASSERT_TRUE(image) << image.Error();
  EXPECT_EQ(image->RunDeckNames[1], (deep + "/HOUSE1.TMP").substr(0, 96));
  EXPECT_EQ(image->DeckFileName, d);
}

// Leaving the in-place editor without typing hands back the rounded text it showed; the cell
// keeps its full value and the table stays unchanged. Typed texts still count.
TEST_F(TableTest, LeavingTheEditorUntypedKeepsTheFullValue) {
  TTableForm* t = make(2, {"A"}, {{1.23456L}, {2}});
  t->SetModified(false);
  t->Grid->SetCurrentCell(1, 1);
  t->Grid->edit(t->Grid->currentIndex());
  auto* editor = t->Grid->findChild<QLineEdit*>("InplaceEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "1.235");
  key(editor, QEvent::KeyPress, Qt::Key_Return);
  EXPECT_EQ(t->TableColumns()[0].Values[1], 1.23456L);
  EXPECT_FALSE(t->Modified());
  EXPECT_EQ(t->Grid->Row(), 2);
  // Leaving it by moving to another cell does the same.
  t->Grid->SetCurrentCell(1, 1);
  t->Grid->edit(t->Grid->currentIndex());
  editor = t->Grid->findChild<QLineEdit*>("InplaceEditor");
  ASSERT_NE(editor, nullptr);
  t->Grid->SetCurrentCell(1, 2);
  QApplication::processEvents();
  EXPECT_EQ(t->TableColumns()[0].Values[1], 1.23456L);
  EXPECT_FALSE(t->Modified());
  // The shown text typed on purpose is the same text, and changes nothing either; another one
  // is stored.
  t->GridSetEditText(1, 1, "1.235");
  EXPECT_EQ(t->TableColumns()[0].Values[1], 1.23456L);
  t->GridSetEditText(1, 1, "1.2350");
  EXPECT_EQ(t->TableColumns()[0].Values[1], 1.235L);
  EXPECT_TRUE(t->Modified());
}

// The deck name a table file keeps: as it was read while it names the deck, the bare name of
// a deck beside the table, else the whole path; one that does not fit its field is refused.
TEST_F(TableTest, SaveKeepsTheDeckNameSoThatACopiedTableFindsItsOwnDeck) {
  const std::string d = deck("HOUSE.DCK", "CONSTANTS 1\r\nA=1\r\nEND\r\n");
  writeOneRunTable(path("HOUSE.TBL"), "HOUSE.DCK");
  TTableForm* t = readTable(path("HOUSE.TBL"));
  EXPECT_EQ(t->DeckFileName(), d);
  auto storedName = [&](const std::string& file) {
    const TResult<TTableFileImage> image = DecodeTableFile(*readFileBytes(file));
    EXPECT_TRUE(image) << image.Error();
    return image ? image->DeckFileName : std::string();
  };
  ASSERT_TRUE(t->SaveTable(path("HOUSE.TBL")));
  EXPECT_EQ(storedName(path("HOUSE.TBL")), "HOUSE.DCK");
  // Saved elsewhere, the bare name would name another deck.
  QTemporaryDir other;
  const std::string elsewhere = other.path().toStdString() + "/HOUSE.TBL";
  ASSERT_TRUE(t->SaveTable(elsewhere));
  EXPECT_EQ(storedName(elsewhere), d);

  // A deck whose path does not fit the 255-byte field is refused, not cut.
  const std::string deep = path(std::string(200, 'd'));
  ASSERT_TRUE(QDir().mkpath(pathToQ(deep)));
  t->SetDeckFileName(deep + "/" + std::string(60, 'h') + ".DCK");
  ASSERT_GT(t->DeckFileName().size(), 255u);
  t->SetModified(true);
  const std::string before = *readFileBytes(elsewhere);
  ui.expectMessage(mrOk, "The table file " + pathToQ(elsewhere) +
                             " cannot be written: the name of its deck " +
                             pathToQ(t->DeckFileName()) + " is longer than 255 characters.");
  EXPECT_FALSE(t->SaveTable(elsewhere));
  EXPECT_EQ(readFileBytes(elsewhere), before);
  EXPECT_TRUE(t->Modified());
  // Beside the table its bare name fits.
  ASSERT_TRUE(t->SaveTable(deep + "/T.TBL"));
  EXPECT_EQ(storedName(deep + "/T.TBL"), std::string(60, 'h') + ".DCK");
}


TEST_F(TableTest, PrintShowsTheCaptionNamesAndValuesInBands) {
  TTableForm* t = make(2, {"AREA", "VOLUME"}, {{2, 0.2L}, {4, N}});
  t->setWindowTitle("HEATING.TBL");
  QPdfWriter writer(dir.path() + "/t.pdf");
  writer.setResolution(600);
  ASSERT_TRUE(PrintWindows({t}, "1.80", writer));
  const QString text = pdfText(dir.path() + "/t.pdf");
  EXPECT_LT(text.indexOf("HEATING.TBL"), text.indexOf("AREA"));
  EXPECT_LT(text.indexOf("AREA"), text.indexOf("2.000"));
  EXPECT_LT(text.indexOf("2.000"), text.indexOf("4.000"));
  EXPECT_NE(text.indexOf("Enter value"), -1);
  EXPECT_NE(text.indexOf("0.2000"), -1);
}

// A column whose texts alone are wider than the page still makes a band of its own, so that
// printing ends; the columns beside it come in bands of their own.
TEST_F(TableTest, PrintEndsWhenAColumnIsWiderThanThePage) {
  TTableForm* t = make(1, {"A", "WIDE", "C"}, {{1, 2, 3}});
  TTableColumnList columns = t->TableColumns();
  columns[1].Format = {1, 0, 200};
  t->ChangeTable({.Columns = std::move(columns)});
  QPdfWriter writer(dir.path() + "/wide.pdf");
  writer.setResolution(600);
  ASSERT_TRUE(PrintWindows({t}, "1.80", writer));
  const QString text = pdfText(dir.path() + "/wide.pdf");
  EXPECT_NE(text.indexOf("WIDE"), -1);
  EXPECT_LT(text.indexOf("A"), text.indexOf("WIDE"));
  EXPECT_LT(text.indexOf("WIDE"), text.lastIndexOf("C"));
}

} // namespace
