#include "WorkbenchTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/FindDialog.h"
#include "workbench/About.h"
#include "workbench/Diagramf.h"
#include "workbench/EditorU.h"
#include "workbench/PrintuDlg.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Viewer.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_File.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/SparseFile.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace qor;

TEST(FileRules, KindExtensionAndCompanionNames) {
  struct Case {
    const char* path;
    const char* ext;
    const char* base;
  } cases[] = {
      {"/runs/HOUSE.DCK", ".DCK", "/runs/HOUSE"},
      {"/runs/v1.2/HOUSE.DCK", ".DCK", "/runs/v1.2/HOUSE"}, // a dot in a directory
      {"/runs/HOUSE.DCK.BAK", ".BAK", "/runs/HOUSE"},
      {"/runs/house.dck", ".DCK", "/runs/house"},
      {"/runs/HOUSE.QPDX", ".QPD", "/runs/HOUSE"},
      {"/runs.d/HOUSE", "", "/runs.d/HOUSE"},
      {"HOUSE.FOR", ".FOR", "HOUSE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileKindExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(CompanionBase(c.path), c.base) << c.path;
  }
  EXPECT_EQ(CompanionName("/runs/v1.2/HOUSE.DCK", ".LST"), "/runs/v1.2/HOUSE.LST");
  EXPECT_FALSE(FileNameHasDot("/runs.d/HOUSE"));
  EXPECT_TRUE(FileNameHasDot("/runs/HOUSE.DCK"));
}

TEST(FileRules, HowAFileOpensByItsExtension) {
  const std::pair<const char*, TOpenAs> cases[] = {
      {".DCK", TOpenAs::DeckText}, {".DEK", TOpenAs::DekText},  {".QPD", TOpenAs::QorpadForm},
      {".HPL", TOpenAs::Plot},     {".BMP", TOpenAs::Diagram},  {".DGM", TOpenAs::Diagram},
      {".TBL", TOpenAs::Table},    {".PLT", TOpenAs::Result},   {".LST", TOpenAs::Listing},
      {".WMF", TOpenAs::Text},     {".FOR", TOpenAs::Text},     {"", TOpenAs::Text},
  };
  for (const auto& [ext, how] : cases) EXPECT_EQ(OpenAsFor(ext), how) << ext;
  EXPECT_TRUE(IsQorpadFirstLine("*qorpad"));
  EXPECT_FALSE(IsQorpadFirstLine("*QORPAD "));
  const auto freed = FreedKinds(TOpenAs::DeckText);
  for (int kind : {TagDeckText, TagDiagram, TagListing, TagOutput, TagTable, TagPlot})
    EXPECT_NE(std::find(freed.begin(), freed.end(), kind), freed.end()) << kind;
  EXPECT_TRUE(FreedKinds(TOpenAs::Text).empty());
}

TEST(FileRules, OpenDialogWithAProjectIndex) {
  struct Case {
    const char* last;
    const char* name;
    int index;
  } cases[] = {
      {"*.DCK", "*.IDX", 4},        {"/r/HOUSE.DCK", "*.DCK", 1}, {"/r/h.qpd", "*.QPD", 2},
      {"/r/h.DEK", "*.DEK", 3},     {"/r/P.IDX", "*.IDX", 4},     {"/r/h.FOR", "*.FOR", 5},
      {"/r/h.HPL", "*.HPL", 6},     {"/r/h.BMP", "*.BMP", 7},     {"/r/h.WMF", "*.WMF", 8},
      {"/r/h.TBL", "*.TBL", 9},     {"/r/h.TXT", "*.TXT", 10},    {"/r/noext", "*", 10},
  };
  for (const auto& c : cases) {
    const TOpenDialogName n = IndexOpenDialogName(c.last);
    EXPECT_EQ(n.fileName, c.name) << c.last;
    EXPECT_EQ(n.filterIndex, c.index) << c.last;
  }
}

TEST(MenuRules, SequencesOfActivations) {
  // Form states: everything enabled but the Windows items.
  std::map<std::string, bool> s;
  for (const char* n : {"Save1", "Calculate1", "Find1", "AlterTable1", "CompileModule1",
                        "MakeQORPADfile1", "NewTable1", "Replace1", "OverlayPlot1", "Edit1",
                        "Copy1", "Cut1"})
    s[n] = true;
  auto activate = [&s](int kind, const std::string& file, const std::string& plot = "") {
    for (const auto& [name, on] : MenuChanges(kind, file, plot)) s[name] = on;
  };
  activate(0, "");
  EXPECT_TRUE(s["Calculate1"]);
  EXPECT_FALSE(s["Save1"]);
  EXPECT_FALSE(s["Edit1"]);
  EXPECT_FALSE(s["NewPlot1"]);

  activate(TagTextEditor, ""); // untitled
  EXPECT_FALSE(s["Calculate1"]);
  EXPECT_FALSE(s["NewTable1"]);
  EXPECT_FALSE(s["MakeQORPADfile1"]);
  EXPECT_FALSE(s["CompileModule1"]);
  activate(TagTextEditor, "/r/HOUSE.FOR");
  EXPECT_TRUE(s["CompileModule1"]);
  activate(TagTextEditor, "/r/HOUSE.DEK");
  EXPECT_TRUE(s["Calculate1"]);
  EXPECT_TRUE(s["MakeQORPADfile1"]);
  EXPECT_FALSE(s["CompileModule1"]);

  activate(TagTable, "");
  EXPECT_TRUE(s["AlterTable1"]);
  EXPECT_FALSE(s["Find1"]);
  EXPECT_TRUE(s["SearchAgain1"]);
  activate(TagPlot, "", "/r/HOUSE.PLT");
  EXPECT_TRUE(s["AlterTable1"]); // the plot kind leaves it alone
  EXPECT_TRUE(s["OverlayPlot1"]);
  EXPECT_TRUE(s["NewPlot1"]);

  activate(TagListing, "");
  EXPECT_TRUE(s["Find1"]);
  EXPECT_FALSE(s["Replace1"]);
  EXPECT_FALSE(s["OverlayPlot1"]);
  const auto before = s;
  activate(TagDiagram, "");
  for (const char* n : {"Find1", "Replace1", "Copy1", "Cut1", "Calculate1"})
    EXPECT_EQ(s[n], before.at(n)) << n;
  EXPECT_TRUE(s["Edit1"]);
}

namespace {

class FilesTest : public WorkbenchTest {
protected:
  // The runs directory: a dot in its name, a deck and its companions.
  std::string runs() {
    const std::string dir = home.home() + "/runs/v1.2";
    QDir().mkpath(qor::pathToQ(dir));
    return dir;
  }
  static void put(const std::string& path, const std::string& bytes) {
    qor::replaceFileAtomically(path, bytes);
  }
  static std::string get(const std::string& path) {
    return qor::readFileBytes(path).value_or("<missing>");
  }
  TEditForm* modifiedText(const std::string& path) {
    form->ReadaFile(path);
    auto* e = qobject_cast<TEditForm*>(form->DocWindows().back());
    e->Editor->appendPlainText("changed");
    return e;
  }
};

} // namespace

TEST_F(FilesTest, OpeningADeckLooksUpItsCompanionsBesideIt) {
  start();
  const std::string dir = runs();
  const std::string deck = dir + "/HOUSE.DCK";
  put(deck, "SIMULATION 0 1 0.1\r\nEND\r\n");
  put(dir + "/HOUSE.LST", "listing\r\n");
  put(dir + "/HOUSE.PLT", "t x\r\n");
  put(dir + "/HOUSE.OUT", "out\r\n");
  put(dir + "/HOUSE.O1", "o1\r\n");
  put(dir + "/HOUSE.TBL", "");
  // Every file named as the deck's base with ".O" and more is listed as an output, whatever
  // wrote it; the output of another deck beside it is not.
  put(dir + "/HOUSE.ORG.txt", "named as an output of this deck\r\n");
  put(dir + "/HOUSEB.O1", "an output of another deck\r\n");
  QImage(20, 10, QImage::Format_RGB32).save(qor::pathToQ(dir + "/HOUSE.BMP"));

  form->ReadaFile(deck);
  form->UpdateMenu();
  EXPECT_EQ(form->FInputFileName, deck);
  EXPECT_EQ(form->Item("Input1")->text(), qor::pathToQ("Input " + deck));
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + dir + "/HOUSE.LST"));
  EXPECT_EQ(form->Item("Table1")->text(), qor::pathToQ("Table " + dir + "/HOUSE.TBL"));
  EXPECT_EQ(form->Item("Diagram1")->text(), qor::pathToQ("Diagram " + dir + "/HOUSE.BMP"));
  EXPECT_EQ(form->FPlotFileName, dir + "/HOUSE.PLT");
  EXPECT_TRUE(form->Item("NewPlot1")->isEnabled());
  ASSERT_EQ(windows(TagDeckText).size(), 1u);
  ASSERT_EQ(windows(TagDiagram).size(), 1u);
  EXPECT_TRUE(windows(TagListing).empty());
  const auto outputs = form->Menu("Output1")->actions();
  ASSERT_EQ(outputs.size(), 3);
  EXPECT_EQ(outputs[0]->text(), "HOUSE.O1");
  EXPECT_EQ(outputs[1]->text(), "HOUSE.ORG.txt");
  EXPECT_EQ(outputs[2]->text(), "HOUSE.OUT");
  EXPECT_EQ(outputs[0]->data().toString(), qor::pathToQ(dir + "/HOUSE.O1"));
  EXPECT_EQ(form->FRecentFiles.back(), deck);

  // An output item opens its file wherever the current directory has gone.
  QDir::setCurrent(home.dir.path());
  outputs[0]->trigger();
  const auto views = windows<TViewForm>(TagOutput);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->windowTitle(), "HOUSE.O1");
  EXPECT_EQ(views[0]->Viewer->File().LineCount(), 1);

  // A second deck frees the first deck's text window and its companions.
  const std::string other = dir + "/BARN.DCK";
  put(other, "END\r\n");
  form->ReadaFile(other);
  ASSERT_EQ(windows<TEditForm>(TagDeckText).size(), 1u);
  EXPECT_EQ(windows<TEditForm>(TagDeckText)[0]->FileName, other);
  EXPECT_TRUE(windows(TagDiagram).empty());
  EXPECT_TRUE(windows(TagOutput).empty());
  EXPECT_FALSE(form->Item("Listing1")->isEnabled());
  EXPECT_EQ(form->Item("Output1")->text(), "Output");
  EXPECT_FALSE(form->Item("Output1")->isEnabled());
}

// The Windows items of the input's companions: the first window of the kind comes to the front,
// and without one the companion file opens in one.
TEST_F(FilesTest, CompanionItemsBringTheirWindowForwardOrOpenTheCompanion) {
  start();
  const std::string dir = runs();
  const std::string deck = dir + "/HOUSE.DCK";
  put(deck, "CONSTANTS 1\r\nA=1\r\nSIMULATION 0 1 0.1\r\nEND\r\n");
  put(dir + "/HOUSE.LST", "listing\r\n");
  TTableFileImage table;
  table.DeckFileName = deck;
  table.ColCount = 2;
  table.RowCount = 3;
  table.Columns = NewTableColumns({"A"}, 2);
  put(dir + "/HOUSE.TBL", EncodeTableFile(table));
  QImage(20, 10, QImage::Format_RGB32).save(qor::pathToQ(dir + "/HOUSE.BMP"));
  form->ReadaFile(deck);
  // The diagram shows at once: closed, its item has it to open again.
  for (TDocForm* d : windows(TagDiagram)) form->ReleaseDocument(d, TRelease::WithoutQuestion);
  ASSERT_EQ(windows(TagDeckText).size(), 1u);
  TDocForm* text = windows(TagDeckText)[0];

  const struct {
    const char* item;
    int kind;
  } cases[] = {{"Listing1", TagListing}, {"Table1", TagTable}, {"Diagram1", TagDiagram}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(windows(c.kind).empty());
    form->Item(c.item)->trigger();
    ASSERT_EQ(windows(c.kind).size(), 1u);
    TDocForm* opened = windows(c.kind)[0];
    form->mdiArea()->setActiveSubWindow(text);
    form->Item(c.item)->trigger();
    EXPECT_EQ(windows(c.kind), std::vector<TDocForm*>{opened});
    EXPECT_EQ(form->mdiArea()->activeSubWindow(), opened);
  }
}

TEST_F(FilesTest, KindsOfOpenedFiles) {
  start();
  const std::string dir = runs();
  put(dir + "/notes.TXT", "*qorpad\r\nline\r\n");
  put(dir + "/trail.TXT", "*QORPAD \r\n");
  put(dir + "/HOUSE.DCK.BAK", "x\r\n");
  put(dir + "/HOUSE.DEK", "x\r\n");
  form->ReadaFile(dir + "/notes.TXT");
  EXPECT_EQ(windows(TagQorpadForm).size(), 1u);
  EXPECT_EQ(form->FInputFileName, dir + "/notes.TXT");
  form->ReadaFile(dir + "/trail.TXT");
  form->ReadaFile(dir + "/HOUSE.DCK.BAK");
  EXPECT_EQ(windows(TagTextEditor).size(), 2u);
  form->ReadaFile(dir + "/HOUSE.DEK");
  EXPECT_EQ(windows(TagTextEditor).size(), 3u);
  EXPECT_EQ(form->FInputFileName, dir + "/HOUSE.DEK");
}

// A listing or result file chosen by a name whose extension is in lower case is the file shown
// and entered in the menus, not the companion name with the upper-case extension beside it.
TEST_F(FilesTest, ListingsAndResultFilesOpenByTheNameChosen) {
  start();
  const std::string dir = runs();
  put(dir + "/house.lst", "lower listing\r\n");
  put(dir + "/house.plt", "T X\r\ns -\r\n0 1\r\n");
  form->ReadaFile(dir + "/house.lst");
  ASSERT_EQ(windows(TagListing).size(), 1u);
  EXPECT_EQ(form->Item("Listing1")->text(), qor::pathToQ("Listing " + dir + "/house.lst"));
  form->ReadaFile(dir + "/house.plt");
  EXPECT_EQ(windows(TagListing).size(), 2u);
  EXPECT_EQ(form->FPlotFileName, dir + "/house.plt");
  EXPECT_TRUE(form->Item("NewPlot1")->isEnabled());
}

// File > Open of a picture shows the file chosen, whatever the letter case of its extension;
// a picture that cannot be shown, and a diagram name with no picture beside it, say why, and
// the diagram open before stays as it was.
TEST_F(FilesTest, ADiagramOpensByTheNameChosenAndOneThatCannotBeShownChangesNoWindow) {
  start();
  const std::string dir = runs();
  const std::string deck = dir + "/HOUSE.DCK";
  put(deck, "SIMULATION 0 1 0.1\r\nEND\r\n");
  QImage(20, 10, QImage::Format_RGB32).save(qor::pathToQ(dir + "/HOUSE.BMP"));
  QImage(30, 25, QImage::Format_RGB32).save(qor::pathToQ(dir + "/lower.bmp"));
  put(dir + "/bad.bmp", "BM not a bitmap");
  ASSERT_TRUE(qortest::WriteSparseFile(dir + "/huge.bmp", "BM", qortest::kHugeFileSize));
  form->ReadaFile(deck);
  ASSERT_EQ(windows(TagDiagram).size(), 1u);
  const QPointer<TDocForm> shown = windows(TagDiagram)[0];
  const QString item = qor::pathToQ("Diagram " + dir + "/HOUSE.BMP");

  const std::pair<const char*, std::string> refused[] = {
      {"bad.bmp", "The picture " + dir + "/bad.bmp cannot be shown: it is not a readable bitmap."},
      {"huge.bmp", "Insufficient memory available for the picture " + dir + "/huge.bmp."},
      {"none.dgm", "The diagram " + dir + "/none.dgm cannot be shown: neither " + dir +
                       "/none.BMP nor " + dir + "/none.WMF can be read."},
  };
  for (const auto& [name, message] : refused) {
    SCOPED_TRACE(name);
    put(dir + "/none.dgm", "");
    ui.expectMessage(qor::mrOk, qor::pathToQ(message));
    {
      const qortest::FailAllocationsFrom fail(std::size_t{1} << 30);
      form->ReadaFile(dir + "/" + name);
    }
    ASSERT_EQ(windows(TagDiagram).size(), 1u);
    EXPECT_EQ(windows(TagDiagram)[0], shown.data());
    EXPECT_EQ(qobject_cast<TDiagramForm*>(shown.data())->PictureSize(), QSize(20, 10));
    EXPECT_EQ(form->Item("Diagram1")->text(), item);
    EXPECT_TRUE(form->Item("Diagram1")->isEnabled());
  }

  form->ReadaFile(dir + "/lower.bmp");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
  const auto diagrams = windows<TDiagramForm>(TagDiagram);
  ASSERT_EQ(diagrams.size(), 1u);
  EXPECT_EQ(diagrams[0]->PictureSize(), QSize(30, 25));
  EXPECT_EQ(diagrams[0]->windowTitle(), qor::pathToQ(dir + "/lower.bmp"));
  EXPECT_EQ(form->Item("Diagram1")->text(), qor::pathToQ("Diagram " + dir + "/lower.bmp"));
}

// A picture far larger than memory beside a deck, or in an annotated deck, is refused with its
// message; the deck opens all the same, and the program goes on.
TEST_F(FilesTest, APictureFarLargerThanMemoryIsRefusedWhereverItIsFound) {
  start();
  const std::string dir = runs();
  const std::string deck = dir + "/HUGE.DCK";
  put(deck, "SIMULATION 0 1 0.1\r\nEND\r\n");
  ASSERT_TRUE(qortest::WriteSparseFile(dir + "/HUGE.BMP", "BM", qortest::kHugeFileSize));
  const std::string annotated = dir + "/PICTURED.QPD";
  put(annotated, "*QORPAD\r\n*|<PICTURE> HUGE.BMP\r\nSIMULATION 0 1 0.1\r\nEND\r\n");
  const QString message =
      qor::pathToQ("Insufficient memory available for the picture " + dir + "/HUGE.BMP.");
  const qortest::FailAllocationsFrom fail(std::size_t{1} << 30);

  ui.expectMessage(qor::mrOk, message);
  form->ReadaFile(deck);
  EXPECT_TRUE(windows(TagDiagram).empty());
  EXPECT_FALSE(form->Item("Diagram1")->isEnabled());
  EXPECT_EQ(windows(TagDeckText).size(), 1u);

  ui.expectMessage(qor::mrOk, message);
  form->ReadaFile(annotated);
  EXPECT_EQ(form->FInputFileName, annotated);
}

TEST_F(FilesTest, EditorModeWarnsAboutOtherFilesAndOpensThemAnyway) {
  start({}, true);
  const std::string deck = runs() + "/HOUSE.DCK";
  put(deck, "END\r\n");
  ui.expectMessage(qor::mrOk, qor::pathToQ(deck + " is not a QORPAD file."));
  form->ReadaFile(deck);
  EXPECT_EQ(windows(TagDeckText).size(), 1u);
}

TEST_F(FilesTest, RecentEntryAsksTheCloseQuestionsOfWindowsItWouldFree) {
  start();
  const std::string dir = runs();
  put(dir + "/A.DCK", "a\r\n");
  put(dir + "/B.DCK", "b\r\n");
  modifiedText(dir + "/A.DCK");
  // Freeing a changed window asks its question even where no command asked before.
  ui.expectMessage(qor::mrNo, "has been changed.  Save it?");
  form->ReadaFile(dir + "/B.DCK");
  EXPECT_EQ(windows(TagDeckText).size(), 1u);
  TEditForm* a = modifiedText(dir + "/A.DCK");
  // FRecentFiles: B, A; the entry of B has the tag 0.
  ui.expectMessage(qor::mrCancel, "has been changed.  Save it?");
  form->OpenFileItem(0);
  ASSERT_EQ(windows(TagDeckText).size(), 1u);
  EXPECT_EQ(windows(TagDeckText)[0], a);
  EXPECT_TRUE(a->Modified());

  ui.expectMessage(qor::mrYes, "has been changed.  Save it?");
  form->OpenFileItem(0);
  EXPECT_EQ(get(dir + "/A.DCK"), "a\r\nchanged\r\n");
  ASSERT_EQ(windows<TEditForm>(TagDeckText).size(), 1u);
  EXPECT_EQ(windows<TEditForm>(TagDeckText)[0]->FileName, dir + "/B.DCK");
}

TEST_F(FilesTest, OpenAsksEachWindowOnceAndCancelStops) {
  start();
  const std::string dir = runs();
  put(dir + "/A.DCK", "a\r\n");
  put(dir + "/B.DCK", "b\r\n");
  modifiedText(dir + "/A.DCK");
  ui.expectMessage(qor::mrCancel, "has been changed.  Save it?");
  form->Open1Click();
  EXPECT_EQ(windows(TagDeckText).size(), 1u);

  ui.expectMessage(qor::mrNo, "has been changed.  Save it?");
  ui.expectFileDialog({true, qor::pathToQ(dir + "/B.DCK"), 1});
  form->Open1Click();
  ASSERT_EQ(windows<TEditForm>(TagDeckText).size(), 1u);
  EXPECT_EQ(windows<TEditForm>(TagDeckText)[0]->FileName, dir + "/B.DCK");
  EXPECT_EQ(get(dir + "/A.DCK"), "a\r\n");
}

TEST_F(FilesTest, UntitledWindowStaysOpenWhenSaveAsIsCancelled) {
  start();
  form->New1Click();
  auto* e = qobject_cast<TEditForm*>(form->DocWindows().back());
  e->Editor->insertPlainText("precious");
  ui.expectMessage(qor::mrYes, "has been changed.  Save it?");
  ui.expectFileDialogCancel();
  QPointer<TEditForm> alive(e);
  e->close();
  ASSERT_FALSE(alive.isNull());
  EXPECT_EQ(e->Editor->toPlainText(), "precious");
  ASSERT_GE(ui.records.size(), 3u);
  EXPECT_EQ(ui.records.back().file.caption, "Saving window Untitled.DCK");
  EXPECT_EQ(ui.records.back().file.fileName, "*.DCK");
}

TEST_F(FilesTest, SaveWritesEveryWindowAndAsksANameForUntitledOnes) {
  start();
  const std::string dir = runs();
  put(dir + "/A.DCK", "a\r\n");
  modifiedText(dir + "/A.DCK");
  form->New1Click();
  auto* untitled = qobject_cast<TEditForm*>(form->DocWindows().back());
  untitled->Editor->insertPlainText("new text");
  ui.expectFileDialog({true, qor::pathToQ(dir + "/NEW.QPD"), 1});
  form->Save1Click();
  EXPECT_EQ(get(dir + "/A.DCK"), "a\r\nchanged\r\n");
  EXPECT_EQ(get(dir + "/NEW.QPD"), "new text\r\n");
  EXPECT_EQ(untitled->windowTitle(), qor::pathToQ(dir + "/NEW.QPD"));
  EXPECT_EQ(untitled->Tag, TagTextEditor); // Save keeps the kind
  EXPECT_EQ(ui.records.back().file.caption, "Saving window Untitled.DCK");
}

// File > Save of a first window that is not written, then a changed deck: a No to the first
// window's question, or its name dialog cancelled, passes over that window only, and the
// deck is written; a failed write ends the command.
TEST_F(FilesTest, SavePassesOverAWindowTheUserChoseNotToWriteAndStopsAtAFailedWrite) {
  start();
  const std::string dir = runs();
  // A text window, which opening the deck does not free.
  const std::string first = dir + "/FIRST.TXT";
  const std::string deck = dir + "/DECK.DCK";
  const struct Case {
    const char* name;
    bool untitled;
    bool folderGone;    // the first window's folder removed since it was opened
    QString added;      // to the first window's text
    const char* asked;  // the first window's question answered No, or its error box
    bool deckWritten;
  } cases[] = {
      {"long line", false, false, QString(300, 'w'), "longer than 255 characters", true},
      {"not Latin-1", false, false, QString(QChar(0x20AC)), "(Latin-1)", true},
      {"untitled, no name", true, false, "new", nullptr, true},
      {"untitled, named, not Latin-1", true, false, QString(QChar(0x20AC)), "(Latin-1)", true},
      {"folder gone", false, true, "x", "cannot be written", false},
  };
  for (const Case& c : cases) {
    for (TDocForm* w : form->DocWindows()) form->ReleaseDocument(w, TRelease::WithoutQuestion);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    put(first, "first\r\n");
    put(deck, "deck\r\n");
    TEditForm* e = nullptr;
    if (c.untitled) {
      form->New1Click();
      e = qobject_cast<TEditForm*>(form->DocWindows().back());
    } else {
      form->ReadaFile(first);
      e = qobject_cast<TEditForm*>(form->DocWindows().back());
      if (c.folderGone) e->FileName = dir + "/gone/FIRST.TXT";
    }
    e->Editor->appendPlainText(c.added);
    modifiedText(deck);
    if (c.untitled && !c.asked) ui.expectFileDialogCancel();
    if (c.untitled && c.asked) ui.expectFileDialog({true, qor::pathToQ(dir + "/NEW.DCK"), 1});
    if (c.asked) ui.expectMessage(c.deckWritten ? qor::mrNo : qor::mrOk, c.asked);
    form->Save1Click();
    EXPECT_EQ(get(first), "first\r\n") << c.name;
    EXPECT_FALSE(QFile::exists(qor::pathToQ(dir + "/NEW.DCK"))) << c.name;
    EXPECT_TRUE(e->Modified()) << c.name;
    EXPECT_EQ(get(deck), c.deckWritten ? "deck\r\nchanged\r\n" : "deck\r\n") << c.name;
  }
}

TEST_F(FilesTest, SaveAsProposesTheInputAndSetsTheKindByExtension) {
  start();
  const std::string dir = runs();
  put(dir + "/HOUSE.DCK", "h\r\n");
  form->ReadaFile(dir + "/HOUSE.DCK");
  form->New1Click();
  auto* e = qobject_cast<TEditForm*>(form->DocWindows().back());
  e->FormActivate();
  ui.expectFileDialog({true, qor::pathToQ(dir + "/COPY.QPD"), 1});
  form->Saveas1Click();
  EXPECT_EQ(ui.records.back().file.fileName, qor::pathToQ(dir + "/HOUSE.DCK"));
  EXPECT_EQ(e->Tag, TagQorpadText);
  EXPECT_EQ(e->FileName, dir + "/COPY.QPD");
  EXPECT_TRUE(form->Item("Calculate1")->isEnabled());
}

TEST_F(FilesTest, MenuStateFollowsTheActiveWindowInBothModes) {
  for (bool editor : {false, true}) {
    form.reset();
    start({}, editor);
    form->New1Click();
    form->DocWindows().back()->FormActivate();
    EXPECT_FALSE(form->Item("Calculate1")->isEnabled());
    EXPECT_TRUE(form->Item("Save1")->isEnabled());
    EXPECT_EQ(form->Item("Cut1") != nullptr, !editor);
    const std::string dir = runs();
    put(dir + "/HOUSE.LST", "l\r\n");
    if (editor) ui.expectMessage(qor::mrOk, "is not a QORPAD file.");
    form->ReadaFile(dir + "/HOUSE.LST");
    windows(TagListing)[0]->FormActivate();
    EXPECT_FALSE(form->Item("Calculate1")->isEnabled());
    EXPECT_FALSE(form->Item("RunTable1")->isEnabled());
    if (!editor) {
      EXPECT_TRUE(form->Item("Find1")->isEnabled());
      EXPECT_FALSE(form->Item("Replace1")->isEnabled());
    }
    for (TDocForm* d : form->DocWindows()) delete d;
    form->UpdateMenu();
    EXPECT_FALSE(form->Item("Save1")->isEnabled());
  }
}

TEST_F(FilesTest, MissingHelpFileGetsAClearMessage) {
  start();
  ui.expectMessage(qor::mrOk, qor::pathToQ("The help file " + homeDir() + "/Error.Hlp"));
  form->Item("QORSIMErrorMessges1")->trigger();
}

TEST_F(FilesTest, DialogsKeepAFixedFrameAndTheirHelpOpensTheHelpFile) {
  start();
  form->New1Click();
  auto* text = qobject_cast<TEditForm*>(form->DocWindows().back());
  for (QDialog* d : std::initializer_list<QDialog*>{form->SetupDlg, form->AboutBox, form->PrintDlg,
                                                     text->FindDialog, text->ReplaceDialog}) {
    SCOPED_TRACE(d->objectName().toStdString());
    d->show();
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(d->size(), d->minimumSize());
    d->hide();
  }
  // The Help button, and F1 in the dialogs that have a help context, open the help file of
  // Help > QORHUB Index, with its message when it is missing.
  const QString missing =
      qor::pathToQ("The help file " + homeDir() + "/QORSIM.Hlp does not exist.");
  ui.expectMessage(qor::mrOk, missing);
  form->PrintDlg->HelpBtn->click();
  for (QDialog* d : std::initializer_list<QDialog*>{form->SetupDlg, form->AboutBox, form->PrintDlg}) {
    SCOPED_TRACE(d->objectName().toStdString());
    auto* key = d->findChild<QShortcut*>("HelpKey");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    ui.expectMessage(qor::mrOk, missing);
    emit key->activated();
  }
}

// Every dialog the main window holds is either one with a help context, where F1 opens the help
// file, or one of the few without; a dialog added to neither list fails here.
TEST_F(FilesTest, F1OpensTheHelpFileInEveryDialogWithAHelpContext) {
  start();
  const std::set<QString> withHelp = {"SetupDlg",      "AboutBox",    "PrintDlg",
                                      "PlotSetup",     "ModPlot",     "NewTableDlg",
                                      "InsertRunsDlg", "AlterValuesDlg"};
  // The progress window and the project help dialogs have no help context.
  const std::set<QString> withoutHelp = {"Compiling", "HelpDlg", "AddHelpDlg", "IndexDlg"};
  const QString missing =
      qor::pathToQ("The help file " + homeDir() + "/QORSIM.Hlp does not exist.");
  std::set<QString> seen;
  for (QDialog* d : form->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    const QString name = d->objectName();
    SCOPED_TRACE(name.toStdString());
    seen.insert(name);
    auto* key = d->findChild<QShortcut*>("HelpKey");
    if (withoutHelp.count(name)) {
      EXPECT_EQ(key, nullptr);
      continue;
    }
    ASSERT_TRUE(withHelp.count(name)) << "a dialog in neither list";
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    ui.expectMessage(qor::mrOk, missing);
    emit key->activated();
  }
  for (const QString& name : withHelp) EXPECT_TRUE(seen.count(name)) << name.toStdString();
}

TEST_F(FilesTest, RecentEntryOfADeletedFileIsDropped) {
  start();
  form->FRecentFiles = {"/nowhere/gone.DCK"};
  ui.expectMessage(qor::mrCancel, "/nowhere/gone.DCK no longer exists");
  form->OpenFileItem(0);
  EXPECT_TRUE(form->FRecentFiles.empty());
}

TEST_F(FilesTest, NewWindowsOpenAtAReadableSize) {
  start();
  form->New1Click();
  const std::string dir = runs();
  put(dir + "/HOUSE.LST", "listing\r\n");
  form->ReadaFile(dir + "/HOUSE.LST");
  for (TDocForm* window : form->DocWindows()) {
    SCOPED_TRACE(window->windowTitle().toStdString());
    const QSize room = form->mdiArea()->viewport()->size();
    EXPECT_EQ(window->size(), QSize(680, 440).boundedTo(room));
    EXPECT_GE(window->size().width(), std::min(room.width(), 600));
  }
}

TEST_F(FilesTest, OutputsAreListedByTheDecksNameTakenLiterally) {
  start();
  const std::string dir = runs();
  put(dir + "/RUN[1].DCK", "END\r\n");
  put(dir + "/RUN[1].O1", "its own output\r\n");
  put(dir + "/RUN1.O1", "another deck's output, which RUN[1] as a pattern matches\r\n");
  put(dir + "/RUN*.O2", "another deck's output, which RUN* as a pattern matches\r\n");
  form->ReadaFile(dir + "/RUN[1].DCK");
  const auto outputs = form->Menu("Output1")->actions();
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_EQ(outputs[0]->data().toString(), qor::pathToQ(dir + "/RUN[1].O1"));
}

namespace {
// The bytes this process has read through read calls so far.
long long bytesRead() {
  const auto lines = qor::readTextLines("/proc/self/io", false);
  for (const std::string& l : lines.value_or(std::vector<std::string>{}))
    if (l.rfind("rchar: ", 0) == 0) return std::stoll(l.substr(7));
  return -1;
}
} // namespace

TEST_F(FilesTest, OpenReadsOnlyTheFirstLineToTellAFilesKind) {
  start();
  const std::string dir = runs();
  // A diagram name opens its companion picture, so the file itself is read only to tell its
  // kind; one long first line, as a binary file may have.
  const std::string big = dir + "/BIG.DGM";
  put(big, std::string(32 << 20, 'x') + "\r\n");
  const long long before = bytesRead();
  ASSERT_GE(before, 0);
  ui.expectFileDialog({true, qor::pathToQ(big), 8});
  ui.expectMessage(qor::mrOk, "cannot be shown: neither");
  form->Open1Click();
  EXPECT_LT(bytesRead() - before, 1 << 20);
  EXPECT_EQ(form->FRecentFiles.back(), big);
}

TEST_F(FilesTest, SaveLeavesAFileShownCutAsItIsWhileItsTextIsUnchanged) {
  start();
  const std::string dir = runs();
  // A text of 10 026 bytes with a long line, and a binary file opened as text.
  const std::string text = "head\r\n" + std::string(10004, 'w') + "\r\ntail line\r\n" + "x\r\n";
  std::string binary;
  // Every byte value, CR and NUL among them, in two lines of 1000 and 1999 bytes.
  for (int i = 0; i < 3000; ++i) {
    const char c = char((i * 7919) % 256);
    binary += i == 1000 ? '\n' : c == '\n' ? 'n' : c;
  }
  put(dir + "/NOTES.TXT", text);
  put(dir + "/DATA.BIN", binary);
  ui.expectMessage(qor::mrOk, "NOTES.TXT has 1 line longer than 255 characters (the first is line 2)");
  form->ReadaFile(dir + "/NOTES.TXT");
  ui.expectMessage(qor::mrOk, "DATA.BIN has ");
  form->ReadaFile(dir + "/DATA.BIN");
  ASSERT_EQ(text.size(), 10026u);

  form->Save1Click();
  EXPECT_EQ(get(dir + "/NOTES.TXT"), text);
  EXPECT_EQ(get(dir + "/DATA.BIN"), binary);

  // Changed, the window asks before it shortens its file; No keeps the file.
  auto* notes = windows<TEditForm>(TagTextEditor)[0];
  notes->Editor->appendPlainText("more");
  ui.expectMessage(qor::mrNo, "shortens the file");
  form->Save1Click();
  EXPECT_EQ(get(dir + "/NOTES.TXT"), text);
  EXPECT_EQ(get(dir + "/DATA.BIN"), binary);
  EXPECT_TRUE(notes->Modified());
}

// Decks of a system that ends lines with CR alone: the text window and the form say what the
// file holds rather than show it as one line, open no window, and File > Save leaves both files
// as they are.
TEST_F(FilesTest, DecksWhoseLinesEndWithCRAloneAreToldAndLeftAsTheyAre) {
  start();
  const std::string dir = runs();
  std::string deck = "CONSTANTS 30\r";
  for (int i = 0; i < 30; ++i) deck += "K" + std::to_string(i) + "=2\r";
  deck += "SIMULATION 0 10 1\rEND\r";
  const std::string annotated = "*QORPAD\rA=1\r*|Area|m2|ft2|0|1|0|10|1\rEND\r";
  put(dir + "/OLD.DCK", deck);
  put(dir + "/OLD.QPD", annotated);
  for (const char* name : {"/OLD.DCK", "/OLD.QPD"}) {
    ui.expectMessage(qor::mrOk, qor::pathToQ(dir + name) +
                                    " is not opened: its lines end with CR alone, which is no "
                                    "line end here, so that all of its text would be one line. "
                                    "The file is left as it is.");
    form->ReadaFile(dir + name);
  }
  EXPECT_TRUE(form->DocWindows().empty());
  EXPECT_TRUE(form->LastQorpadForm.isNull());
  form->Save1Click();
  EXPECT_EQ(get(dir + "/OLD.DCK"), deck);
  EXPECT_EQ(get(dir + "/OLD.QPD"), annotated);
}

// Open and Windows > Input put back only the hourglass they showed themselves: a cursor set
// around them stays, also when the Open dialog is cancelled or the input is opened as text.
TEST_F(FilesTest, OpenAndInputLeaveTheCursorShownAroundThemAlone) {
  start();
  const std::string deck = runs() + "/HOUSE.DCK";
  put(deck, "SIMULATION 0 1 1\r\nEND\r\n");
  QApplication::setOverrideCursor(Qt::IBeamCursor);
  ui.expectFileDialogCancel();
  form->Open1Click();
  ui.expectFileDialog({true, qor::pathToQ(deck), 1});
  form->Open1Click();
  form->ReleaseDocument(form->DocWindows().back());
  form->Input1Click();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window activated last is ActiveChild, and none once it is freed, however it goes.
TEST_F(FilesTest, ActiveChildBecomesNoneWhenTheWindowIsFreed) {
  start();
  form->New1Click();
  TDocForm* window = form->DocWindows().back();
  form->mdiArea()->setActiveSubWindow(window);
  EXPECT_EQ(form->ActiveChild.data(), window);
  EXPECT_EQ(form->ActiveDocument(), window);
  delete window;
  EXPECT_TRUE(form->ActiveChild.isNull());
  EXPECT_EQ(form->ActiveDocument(), nullptr);
}

// The main window owns its document windows: AddDocument takes a window in, and a release,
// asked for or by the user's close, asks the close question first. Cancel keeps the window
// with its changes; Yes (after saving) and No take it out of the window list at once, and the
// window is gone once control returns to the event loop.
TEST_F(FilesTest, ReleasingADocumentAsksItsCloseQuestionFirst) {
  start();
  const std::string deck = runs() + "/A.DCK";
  struct Case {
    int answer;
    bool byClose; // the user's close of the window instead of a release by the program
    bool released;
    const char* file;
  };
  for (const Case c : {Case{qor::mrCancel, false, false, "a\r\n"},
                       Case{qor::mrCancel, true, false, "a\r\n"},
                       Case{qor::mrNo, false, true, "a\r\n"},
                       Case{qor::mrNo, true, true, "a\r\n"},
                       Case{qor::mrYes, false, true, "a\r\nchanged\r\n"},
                       Case{qor::mrYes, true, true, "a\r\nchanged\r\n"}}) {
    SCOPED_TRACE(std::to_string(c.answer) + (c.byClose ? " by close" : " by release"));
    put(deck, "a\r\n");
    auto* e = new TEditForm;
    form->AddDocument(e);
    EXPECT_EQ(e->MainWindow(), form.get());
    e->show();
    e->Open(deck);
    e->Editor->appendPlainText("changed");
    form->ActiveChild = e;
    QPointer<TEditForm> window(e);
    ui.expectMessage(c.answer, qor::pathToQ(deck + " has been changed.  Save it?"));
    if (c.byClose)
      e->close();
    else
      EXPECT_EQ(form->ReleaseDocument(e), c.released);
    const auto listed = form->DocWindows();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), e) == 1, !c.released);
    EXPECT_EQ(form->ActiveChild.isNull(), c.released);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.isNull(), c.released);
    EXPECT_EQ(get(deck), c.file);
    if (window) {
      form->ReleaseDocument(window, TRelease::WithoutQuestion);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}
