/*
 * Tests the start-up of the workbench form, its menus and about box, the editor mode taken from
 * the program path, the program icons, and the rules for the recent-file list. StartTest writes a
 * settings file and CFGSET.QOR into a HomeFixture, then start() queues the scripted answers before
 * calling StartQORHUB. The queue has to be filled first because the about box, and in editor mode
 * a file dialog, are modal and appear during start. The recent-file tests call RecordRecentFile,
 * RecentFileCaptions and ReadRecentFileList directly, and the exit test checks that the list is
 * written back to the home directory.
 */
#include "WorkbenchTestSupport.h"

#include "platform/ProgramIcon.h"
#include "workbench/About.h"
#include "workbench/EditorU.h"
#include "workbench/PrintuDlg.h"
#include "workbench/logic/QorhubRules.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Object names of the actions in order, so the menu bar structure can be compared without
// depending on captions.
QStringList names(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << a->objectName();
  return out;
}

// Captions with each separator written as "-", so a whole menu, separators included, compares as
// one list.
QStringList texts(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << (a->isSeparator() ? QString("-") : a->text());
  return out;
}

// A document window that refuses to close.
class StubbornForm : public TDocForm {
public:
  // Built as a text-editor document; returning false from FormCloseQuery vetoes the close, and
  // asked counts how often the form was asked.
  StubbornForm() : TDocForm(TagTextEditor) {}
  bool FormCloseQuery() override {
    ++asked;
    return false;
  }
  int asked = 0;
};

class StartTest : public ::testing::Test {
protected:
  // UnitSystem 2 and QorsimDir "/q" are read back by the tests through form->Settings.
  void install(const TStartPaths& paths) {
    WriteInstalledSettings(paths, [](TSetupSettings& s) {
      s.UnitSystem = 2;
      s.QorsimDir = "/q";
    });
    qor::replaceFileAtomically(paths.HomeDir + "/CFGSET.QOR", kCfgSet);
  }
  // Starts the program; the about box is answered and its labels recorded.
  std::unique_ptr<TQORHUBFORM> start(const TStartPaths& exe, int& code,
                                     bool editorOpen = false) {
    // Answers the modal about box with mrOk, recording its title and the four labels in the order
    // Label1, Label2, Version, L1632.
    ui.expectModal(
        [this](QDialog& box) {
          aboutCaption = box.windowTitle();
          for (const char* n : {"Label1", "Label2", "Version", "L1632"})
            about << box.findChild<QLabel*>(n)->text();
          return int(qor::mrOk);
        },
        "AboutBox");
    // The about box comes first, so the file dialog is the second record that the editor test
    // inspects.
    if (editorOpen) ui.expectFileDialogCancel(); // File > Open follows at once
    return StartQORHUB(exe, code);
  }
  HomeFixture home;
  qor::ScriptedInteraction ui;
  QString aboutCaption;
  QStringList about;
};

} // namespace

// No settings are installed, so start-up shows the QORHUB.DFT message, returns null and sets the
// exit code to 1; code starts at 0 so that the 1 is known to come from the call.
TEST_F(StartTest, WithoutSettingsFileTheProgramEndsWithExitCodeOne) {
  const TStartPaths exe(home.exe());
  ui.expectMessage(qor::mrOk, qor::pathToQ("Please copy the QORHUB.DFT file into the " +
                                           home.home() + " directory."));
  int code = 0;
  EXPECT_EQ(StartQORHUB(exe, code), nullptr);
  EXPECT_EQ(code, 1);
}

TEST_F(StartTest, WorkbenchStartsWithMenusListAboutBoxAndDialogsInOrder) {
  const TStartPaths exe(home.exe());
  install(exe);
  // Written oldest first (deck1 to deck12); the menu lists them newest first, so deck12 becomes
  // entry "1.".
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("/runs/deck" + std::to_string(i) + ".DCK");
  qor::writeTextLines(home.path("QORHUB.FNL"), twelve);
  // B.IDX is written before A.IDX, and the check at the end shows that B.IDX is taken, not the
  // alphabetically first name.
  home.write("B.IDX", "");
  home.write("A.IDX", "");
  int code = -1;
  auto form = start(exe, code);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(form->windowTitle(), "QORHUB 32");
  EXPECT_EQ(QApplication::applicationName(), "QORHUB32");
  EXPECT_EQ(aboutCaption, "About QORHUB");
  EXPECT_EQ(about, QStringList({"QORHUB", "An Environment Program for QORSIM",
                                "Version 1.80    4/26/97", "32-bit"}));
  EXPECT_EQ(form->VersionText(), "1.80");
  EXPECT_EQ(form->Settings.UnitSystem, 2);
  EXPECT_EQ(form->Settings.QorsimDir, "/q");
  EXPECT_TRUE(form->FFirstOpen);

  // Only dialogs owned directly by the form, in the order they were created.
  QStringList dialogs;
  for (QDialog* d : form->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    dialogs << d->objectName();
  EXPECT_EQ(dialogs, QStringList({"SetupDlg", "AlterValuesDlg", "PlotSetup", "ModPlot",
                                  "InsertRunsDlg", "NewTableDlg", "AboutBox", "PrintDlg",
                                  "HelpDlg", "AddHelpDlg", "IndexDlg"}));

  EXPECT_EQ(names(form->menuBar()->actions()),
            QStringList({"File1", "Edit1", "QORSIM1", "QORPAD1", "Parametrics1", "Utilities1",
                         "Plot1", "Windows1", "Help1"}));
  // All twelve lines of the list, the newest first, below a separator.
  const QStringList file = texts(form->Menu("File1")->actions());
  // 11 fixed items from "&New" to "E&xit", one separator, then the 12 recent entries.
  ASSERT_EQ(file.size(), 11 + 1 + 12);
  EXPECT_EQ(file.mid(0, 12),
            QStringList({"&New", "&Open", "&Save", "Save &as", "-", "&Print", "Print Setup", "-",
                         "Se&tup", "-", "E&xit", "-"}));
  EXPECT_EQ(file[12], "1. /runs/deck12.DCK");
  // The last entry sits at index 12 + 11 = 23.
  EXPECT_EQ(file[23], "12. /runs/deck1.DCK");
  EXPECT_EQ(form->Item("Calculate1")->shortcut(), QKeySequence(Qt::Key_F8));

  // No document window: Calculate keeps its form state, the window commands are off.
  EXPECT_TRUE(form->Item("Calculate1")->isEnabled());
  // Streaming the name makes a failing check report which item was still enabled.
  for (const char* off : {"Save1", "Saveas1", "Print1", "Edit1", "Parametrics1", "RunTable1",
                          "MakeQORPADfile1", "NewPlot1", "Input1", "Output1", "Listing1",
                          "Table1", "Diagram1"})
    EXPECT_FALSE(form->Item(off)->isEnabled()) << off;

  EXPECT_TRUE(form->FIndexFound);
  EXPECT_EQ(form->FIndexFileName, "B.IDX");
  // After start the current directory is the program's home directory.
  EXPECT_EQ(QDir::currentPath(), home.dir.path());
}

TEST_F(StartTest, EditorModeReducesMenusAndNamesItself) {
  // The program file is still named QORHUB; the directory component QorPad is what turns on editor
  // mode.
  const TStartPaths exe(home.exe("tools/QorPad", "QORHUB"));
  install(exe);
  int code = -1;
  auto form = start(exe, code, true);
  // Two records, the about box and then the cancelled file dialog, which offers only .QPD files.
  ASSERT_EQ(ui.records.size(), 2u);
  EXPECT_EQ(ui.records[1].file.filter, "QORPAD files|*.QPD");
  EXPECT_EQ(ui.records[1].file.fileName, "*.QPD");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->StartPaths().EditorMode);
  EXPECT_EQ(form->windowTitle(), "QORPAD");
  EXPECT_EQ(QApplication::applicationName(), "QORPAD");
  EXPECT_EQ(about, QStringList({"QORPAD", "An Editor Program for QORSIM",
                                "Version 1.80    4/26/97", "32-bit"}));
  // The caption stays "About QORHUB" even though the labels name QORPAD.
  EXPECT_EQ(aboutCaption, "About QORHUB");
  EXPECT_EQ(names(form->menuBar()->actions()),
            QStringList({"File1", "QORSIM1", "Parametrics1", "Plot1", "Windows1"}));
  EXPECT_EQ(texts(form->Menu("File1")->actions()),
            QStringList({"&Open", "&Save", "Save &as", "-", "&Print", "Print Setup", "-",
                         "E&xit"}));
  EXPECT_EQ(texts(form->Menu("QORSIM1")->actions()),
            QStringList({"&Calculate", "&Run Table", "SI Units", "English Units", "-",
                         "User Command", "-"}));
  EXPECT_EQ(texts(form->Menu("Windows1")->actions()),
            QStringList({"Input", "Output", "Listing", "Table", "Diagram", "-", "&Tile",
                         "&Cascade", "-", "About QORPAD"}));
  // English from the settings file.
  EXPECT_FALSE(form->FSIUnitsItem->isChecked());
  EXPECT_TRUE(form->FEnglishUnitsItem->isChecked());
  // SI sets UnitSystem to 1 and unchecks English, so the two items act as an exclusive pair.
  form->FSIUnitsItem->trigger();
  EXPECT_EQ(form->Settings.UnitSystem, 1);
  EXPECT_TRUE(form->FSIUnitsItem->isChecked());
  EXPECT_FALSE(form->FEnglishUnitsItem->isChecked());
  form->FSIUnitsItem->trigger(); // already SI: stays checked
  EXPECT_TRUE(form->FSIUnitsItem->isChecked());
  EXPECT_EQ(form->Settings.UnitSystem, 1);

  // About QORPAD shows the box again.
  ui.expectModal([](QDialog&) { return int(qor::mrOk); }, "AboutBox");
  // The queued expectation answers the about box opened by this trigger.
  form->FAboutItem->trigger();
}

// Each mode's own icon, the sun of the about box on its red, on every window of the program and
// as the about box's picture, where the toolkit's own icon stood before.
TEST_F(StartTest, EachModeShowsItsOwnIconOnItsWindowsAndInTheAboutBox) {
  // Converts to ARGB32 so that pixel reads and QImage equality do not depend on the pixmap's
  // native format.
  const auto image = [](const QIcon& icon, int size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  std::vector<QImage> icons;
  for (const char* name : {"QORHUB", "QORPAD"}) {
    SCOPED_TRACE(name);
    const QIcon icon = ProgramIcon(name);
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 64}) {
      const QImage drawn = image(icon, size);
      int red = 0, yellow = 0, white = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          const QColor c = drawn.pixelColor(x, y);
          // Only fully opaque pixels are counted, so antialiased edges do not count as any colour.
          if (c.alpha() < 255) continue;
          red += c.red() > 180 && c.green() < 60 && c.blue() < 60;
          yellow += c.red() > 200 && c.green() > 180 && c.blue() < 80;
          white += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
      // Integer thresholds: at 16 px, red must exceed 256/6 = 42 pixels, yellow 256/80 = 3 and
      // white 256/30 = 8.
      EXPECT_GT(red, size * size / 6) << size;
      EXPECT_GT(yellow, size * size / 80) << size;
      EXPECT_GT(white, size * size / 30) << size;
    }
    icons.push_back(image(icon, 32));
  }
  // The two mode icons differ from each other and from the QORSIM32 icon.
  EXPECT_NE(icons[0], icons[1]);
  EXPECT_NE(icons[0], image(ProgramIcon("QORSIM32"), 32));

  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    // For the editor, the program sits in a QORPAD.d directory and is still named QORHUB.
    const TStartPaths exe(editor ? home.exe("QORPAD.d", "QORHUB") : home.exe());
    install(exe);
    QImage shownInBox;
    ui.expectModal(
        [&](QDialog& box) {
          // The "Sun" label's picture is compared later with the 64 px icon, not the 32 px one.
          shownInBox = box.findChild<QLabel*>("Sun")->pixmap().toImage().convertToFormat(
              QImage::Format_ARGB32);
          return int(qor::mrOk);
        },
        "AboutBox");
    if (editor) ui.expectFileDialogCancel();
    int code = -1;
    auto form = StartQORHUB(exe, code);
    ASSERT_NE(form, nullptr);
    const QImage expected = icons[editor ? 1 : 0];
    // The main form and three of its dialogs must all carry the mode's icon.
    for (QWidget* w : std::initializer_list<QWidget*>{form.get(), form->SetupDlg, form->AboutBox,
                                                     form->PrintDlg})
      EXPECT_EQ(image(w->windowIcon(), 32), expected) << w->objectName().toStdString();
    // A document added after start-up also receives the icon through AddDocument.
    auto* text = new TEditForm;
    form->AddDocument(text);
    EXPECT_EQ(image(text->windowIcon(), 32), expected);
    EXPECT_EQ(shownInBox, image(ProgramIcon(editor ? "QORPAD" : "QORHUB"), 64));
  }
}

TEST(StartPaths, EditorModeAndHomeDirectoryFromTheProgramPath) {
  // A file name QORPAD in any letter case, or a directory such as QorPad.d, gives editor mode;
  // "QOR PAD" with a space does not. A program at the root gives an empty home, and ExeName is
  // kept exactly as given.
  struct Case {
    const char* exe;
    bool editor;
    const char* home;
  } cases[] = {
      {"/opt/qorsim/QORHUB", false, "/opt/qorsim"},
      {"/opt/qorsim/QORPAD", true, "/opt/qorsim"},
      {"/opt/qorsim/qorpad", true, "/opt/qorsim"},
      {"/home/Ann/QorPad.d/bin/QORHUB", true, "/home/Ann/QorPad.d/bin"},
      {"/opt/QOR PAD/QORHUB", false, "/opt/QOR PAD"},
      {"/QORHUB", false, ""},
  };
  for (const auto& c : cases) {
    const TStartPaths paths(c.exe);
    EXPECT_EQ(paths.EditorMode, c.editor) << c.exe;
    EXPECT_EQ(paths.HomeDir, c.home) << c.exe;
    EXPECT_EQ(paths.ExeName, c.exe);
  }
}

TEST(StartPaths, ALinkKeepsTheNameItWasStartedBy) {
  HomeFixture home;
  home.write("QORHUB", "");
  // QORPAD is a link to QORHUB; AbsoluteExePath keeps the link's own name rather than its target,
  // so the editor-mode check still sees QORPAD.
  ASSERT_TRUE(QFile::link(qor::pathToQ(home.path("QORHUB")), qor::pathToQ(home.path("QORPAD"))));
  QDir::setCurrent(home.dir.path());
  // A relative path is made absolute against the current directory set on the line before.
  EXPECT_EQ(AbsoluteExePath("./QORPAD"), home.path("QORPAD"));
  EXPECT_EQ(AbsoluteExePath(home.path("QORPAD").c_str()), home.path("QORPAD"));
}

TEST_F(StartTest, ExitWritesTheListAlsoWhenAWindowRefusesToClose) {
  const TStartPaths exe(home.exe());
  install(exe);
  qor::writeTextLines(home.path("QORHUB.FNL"), {"/a/one.DCK", "/a/two.DCK"});
  int code = -1;
  auto form = start(exe, code);
  ASSERT_NE(form, nullptr);
  // Owned by the test, which deletes it at the end.
  auto* stubborn = new StubbornForm;
  form->AddDocument(stubborn);
  stubborn->show();
  // Appends the newest entry at the back of the stored list, and the file keeps that order.
  RecordRecentFile(form->FRecentFiles, "/a/three.DCK");
  // Moving away from the home directory shows that Exit writes the list into home and leaves home
  // as the current directory.
  QDir::setCurrent(QDir::tempPath());

  // The close is vetoed once and the form stays visible, yet the list is still written with CRLF
  // line ends.
  form->Exit1Click();
  EXPECT_EQ(stubborn->asked, 1);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(home.read("QORHUB.FNL"), "/a/one.DCK\r\n/a/two.DCK\r\n/a/three.DCK\r\n");
  EXPECT_EQ(QDir::currentPath(), home.dir.path());

  // A list that cannot be written says why.
  ASSERT_TRUE(QFile::remove(qor::pathToQ(home.path("QORHUB.FNL"))));
  // A directory in place of the list file makes the write fail; the message carries the path and
  // the system's error text.
  ASSERT_TRUE(QDir().mkdir(qor::pathToQ(home.path("QORHUB.FNL"))));
  ui.expectMessage(qor::mrOk, qor::pathToQ("The recent-file list " + home.path("QORHUB.FNL") +
                                           " could not be written: Is a directory."));
  form->Exit1Click();
  // The second exit asks the stubborn window again, bringing the count to 2.
  EXPECT_EQ(stubborn->asked, 2);
  delete stubborn;
}

TEST(RecentFiles, RecordingRulesOfOpenedFiles) {
  std::vector<std::string> list;
  for (int i = 1; i <= 12; ++i) list.push_back("/r/f" + std::to_string(i) + ".DCK");
  // A longer list stays whole until the next file is opened, which trims it to 8.
  RecordRecentFile(list, "/r/new.DCK");
  // Twelve entries plus the new one keep only the newest eight, f6 to f12 plus new.
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.front(), "/r/f6.DCK");
  EXPECT_EQ(list.back(), "/r/new.DCK");
  // The same path in another letter case: one entry, the new spelling, moved to the top.
  RecordRecentFile(list, "/R/F7.dck");
  EXPECT_EQ(list.size(), 8u);
  EXPECT_EQ(list.back(), "/R/F7.dck");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/r/f7.DCK"), 0);
  // Three characters: an equal entry goes, nothing is added.
  list = {"/a/b.DCK", "a.b"};
  RecordRecentFile(list, "A.B");
  EXPECT_EQ(list, std::vector<std::string>{"/a/b.DCK"});
  // Captions reverse the stored order and number from 1.
  EXPECT_EQ(RecentFileCaptions({"/old", "/new"}),
            (std::vector<std::string>{"1. /new", "2. /old"}));
}

TEST(RecentFiles, TheListFileIsReadOnlyAsFarAsTheListCanUseIt) {
  HomeFixture home;
  const std::string list = home.path("QORHUB.FNL");
  // A line of exactly RecentFilePathMax characters is kept, while one character more drops that
  // line.
  const std::string longest(RecentFilePathMax, 'p');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"line ends as in every text file, empty lines kept", "/a.DCK\r\n\n/b\rc.DCK\n/d.DCK",
       {"/a.DCK", "", "/b\rc.DCK", "/d.DCK"}},
      {"a line longer than a path names no file",
       "/a.DCK\r\n" + longest + "\r\n" + longest + "q\r\n/b.DCK\r\n", {"/a.DCK", longest, "/b.DCK"}},
      {"a last line without its end", "/a.DCK\r\n" + longest + "q", {"/a.DCK"}},
  };
  // A lone CR inside a line, as in "/b\rc.DCK", is kept as part of the line; a final line without
  // an end is dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home.write("QORHUB.FNL", c.bytes);
    EXPECT_EQ(ReadRecentFileList(list), c.lines);
  }
  // A missing file gives nullopt, which is distinct from an empty list.
  EXPECT_EQ(ReadRecentFileList(home.path("missing.FNL")), std::nullopt);

  // Of a hundred thousand lines the newest are read.
  std::string many;
  for (int i = 1; i <= 100000; ++i) many += "/r/f" + std::to_string(i) + ".DCK\r\n";
  home.write("QORHUB.FNL", many);
  const auto newest = ReadRecentFileList(list);
  ASSERT_TRUE(newest);
  ASSERT_EQ(newest->size(), RecentFileReadLimit);
  // Only the last RecentFileReadLimit lines are kept: f99937 to f100000 is 64 lines.
  EXPECT_EQ(newest->front(), "/r/f99937.DCK");
  EXPECT_EQ(newest->back(), "/r/f100000.DCK");

  // A file of a gigabyte whose end holds three paths (a hole, so it takes no disk): only its
  // end is read, and the rest, which is no path, is not in the list.
  {
    QFile file(pathToQ(list));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Resizing to 1 GiB leaves a zero-filled hole; writing at its end appends the tail after it.
    ASSERT_TRUE(file.resize(qint64(1) << 30));
    ASSERT_TRUE(file.seek(qint64(1) << 30));
    // The leading CRLF ends the long run of zeros, so that run is not read as a path.
    file.write("\r\n/a.DCK\r\n/b.DCK\r\n/c.DCK\r\n");
  }
  EXPECT_EQ(ReadRecentFileList(list), (std::vector<std::string>{"/a.DCK", "/b.DCK", "/c.DCK"}));
}

TEST_F(StartTest, ALongListFileShowsItsNewestEntries) {
  const TStartPaths exe(home.exe());
  install(exe);
  std::string many;
  for (int i = 1; i <= 100000; ++i) many += "/r/f" + std::to_string(i) + ".DCK\r\n";
  home.write("QORHUB.FNL", many);
  int code = -1;
  auto form = start(exe, code);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->FRecentFiles.size(), RecentFileReadLimit);
  const QStringList file = texts(form->Menu("File1")->actions());
  // 11 fixed items, a separator and the 64 entries read from the file.
  ASSERT_EQ(file.size(), 11 + 1 + qsizetype(RecentFileReadLimit));
  EXPECT_EQ(file[12], "1. /r/f100000.DCK");
  // Newest first, so the oldest kept line, f99937, is entry 64.
  EXPECT_EQ(file.back(), "64. /r/f99937.DCK");
  // The next opened file trims the list to the eight that it keeps.
  RecordRecentFile(form->FRecentFiles, "/r/new.DCK");
  // The next RecordRecentFile trims the list to RecentFileLimit, the eight seen in the
  // RecordingRules test.
  EXPECT_EQ(form->FRecentFiles.size(), RecentFileLimit);
}
