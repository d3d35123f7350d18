/*
 * Tests the text editor window. It covers how files are read and written (Latin-1 bytes, CR LF
 * line ends, lines cut at 255 characters, characters Latin-1 cannot hold) and the questions asked
 * before a save would lose text. It also covers the window kind chosen from the file name, Insert
 * and overwrite mode, Find and Replace, and the close question. Text is changed through type or
 * key events so that the window marks it modified. Expected messages are scripted on ui, or on a
 * local script inside loops, before the call that shows them.
 */
#include "DocTestSupport.h"

#include "platform/FindDialog.h"
#include "platform/Latin1.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/EditorU.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// A key pressed in the editor, with the text it types.
void press(QWidget* target, Qt::Key key, const QString& text = {}) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
  // sendEvent delivers the event synchronously, so the editor has handled the key by the time
  // press returns.
  QApplication::sendEvent(target, &event);
}

// Replaces the text as typing would (setPlainText counts as loading and clears the mark).
void type(TEditForm& form, const QString& text) {
  // Selecting everything first makes the insert replace the whole text through the editing path.
  form.Editor->selectAll();
  form.Editor->insertPlainText(text);
}

class EditorTest : public ::testing::Test {
protected:
  // path gives std::string paths for the form's calls. qpath gives QString paths for comparing
  // with message texts and window titles.
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  QString qpath(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  qor::ScriptedInteraction ui;
};

} // namespace

TEST_F(EditorTest, LoadAndSaveKeepLatin1BytesAndWriteCrLf) {
  // Holds bytes 0 to 255 except LF, so the second line contains every other byte, CR and NUL
  // included. Any byte lost or translated would show in the saved file.
  std::string every;  // every byte that may stand in a line
  for (int c = 0; c < 256; ++c)
    if (c != '\n') every += char(c);
  // The three lines end with CR LF, a bare LF, and nothing. A block count of 3 shows that LF alone
  // ends a line, while the CR inside the second line does not.
  writeBytes(path("a.txt"), "first\r\n" + every + "\nlast without end");
  TEditForm form;
  ASSERT_TRUE(form.Open(path("a.txt")));
  EXPECT_EQ(form.Editor->document()->blockCount(), 3);
  EXPECT_FALSE(form.Modified());
  EXPECT_EQ(form.windowTitle(), qpath("a.txt"));

  ASSERT_TRUE(form.Save());
  // Every line is written ending in CR LF, the last one included.
  EXPECT_EQ(readBytes(path("a.txt")), "first\r\n" + every + "\r\nlast without end\r\n");
  // The write went through a temporary file that is gone again.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

// One line read is one line written, whatever bytes it holds: a file saved unchanged keeps its
// bytes (line ends become CR LF).
TEST_F(EditorTest, OpenThenSaveWritesEveryLineAsItWasRead) {
  // paragraphs is the block count after Open. An empty file still has one empty block, and a file
  // ending in CR LF gets no extra empty block.
  struct Case { const char* what; std::string bytes; int paragraphs; };
  const Case cases[] = {
      {"a lone CR inside a line", std::string("ab\rcd\r\n"), 1},
      {"a CR before the CR LF", std::string("ab\r\r\n"), 1},
      {"a line of a CR alone", std::string("x\r\n\r\r\n"), 2},
      {"one empty line", std::string("\r\n"), 1},
      {"two empty lines", std::string("\r\n\r\n"), 2},
      {"no lines", std::string(), 1},
      {"NUL bytes", std::string("a\0b\r\n\0\r\n", 8), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(path("t.txt"), c.bytes);
    TEditForm form;
    ASSERT_TRUE(form.Open(path("t.txt")));
    EXPECT_EQ(form.Editor->document()->blockCount(), c.paragraphs);
    ASSERT_TRUE(form.Save());
    // The round trip can reproduce the bytes exactly because every case already ends each line
    // with CR LF.
    EXPECT_EQ(readBytes(path("t.txt")), c.bytes);
  }
  // The CR stays visible in its line.
  writeBytes(path("t.txt"), "ab\rcd\r\n");
  TEditForm form;
  ASSERT_TRUE(form.Open(path("t.txt")));
  // A CR that is not followed by LF is held in the text as the character kLineCR, and Save writes
  // it back as CR.
  EXPECT_EQ(form.Editor->toPlainText(), QString("ab") + QChar(qor::kLineCR) + "cd");
}

TEST_F(EditorTest, AFileWithLongLinesSaysSoOnceAndAsksBeforeASaveShortensIt) {
  const std::string file = std::string(300, 'x') + "\r\nshort\r\n" + std::string(256, 'y') + "\n";
  writeBytes(path("long.dck"), file);
  TEditForm form;
  ui.expectMessage(qor::mrOk, path("long.dck").c_str() + QString(" has 2 lines longer than 255 "
                                                                  "characters (the first is line 1)"));
  ASSERT_TRUE(form.Open(path("long.dck")));
  // The notice on Open is informational.
  EXPECT_EQ(ui.records.back().message.type, qor::MsgType::Information);
  EXPECT_EQ(form.CutLines(), 2);
  // The window holds the long lines already cut to 255 characters.
  EXPECT_EQ(form.Editor->document()->firstBlock().text().size(), 255);

  // Answering No makes Save return false and leaves the file untouched. The following Yes writes
  // the cut lines, with the bare LF turned into CR LF.
  ui.expectMessage(qor::mrNo, "Saving writes them cut and so shortens the file.");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(readBytes(path("long.dck")), file);

  ui.expectMessage(qor::mrYes, "shortens the file");
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(path("long.dck")),
            std::string(255, 'x') + "\r\nshort\r\n" + std::string(255, 'y') + "\r\n");
  // The file now holds what the window shows.
  EXPECT_EQ(form.CutLines(), 0);
  // With CutLines back at 0, this Save asks nothing, and no message is scripted for it.
  ASSERT_TRUE(form.Save());

  // Saved under another name, the file read is not shortened, and nothing is asked.
  writeBytes(path("long.dck"), file);
  TEditForm other;
  ui.expectMessage(qor::mrOk, "longer than 255 characters");
  ASSERT_TRUE(other.Open(path("long.dck")));
  // The shortening question applies only to the file that was read. Saving under another name asks
  // nothing and leaves long.dck with its 300-character line.
  other.FileName = path("copy.dck");
  ASSERT_TRUE(other.Save());
  EXPECT_EQ(readBytes(path("long.dck")), file);
}

TEST_F(EditorTest, AnEmptyTextSavesNoLinesAndATypedLongLineAsksFirst) {
  writeBytes(path("a.dck"), "one\r\n");
  TEditForm form;
  ASSERT_TRUE(form.Open(path("a.dck")));
  // Clear leaves an empty text that is marked modified. It saves as a zero-byte file, not as a
  // lone CR LF.
  form.Clear();
  EXPECT_TRUE(form.Editor->toPlainText().isEmpty());
  EXPECT_TRUE(form.Modified());
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(path("a.dck")), "");

  // A typed 256-character line is one over the limit. The question gives the count and the file,
  // and No leaves the file empty and the text still modified.
  type(form, QString(256, 'z'));
  ui.expectMessage(qor::mrNo, "1 line of the text for " + qpath("a.dck") +
                                  " is longer than 255 characters");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(readBytes(path("a.dck")), "");
  EXPECT_TRUE(form.Modified());

  // Two such lines are counted in the plural.
  type(form, QString(256, 'z') + "\n" + QString(300, 'w'));
  ui.expectMessage(qor::mrNo, "2 lines of the text for " + qpath("a.dck") +
                                  " are longer than 255 characters");
  EXPECT_FALSE(form.Save());
}

TEST_F(EditorTest, CharactersLatin1CannotHoldAreNotWrittenAsQuestionMarksWithoutAsking) {
  writeBytes(path("a.txt"), "old\r\n");
  TEditForm form;
  ASSERT_TRUE(form.Open(path("a.txt")));
  // The euro sign and the emoji cannot be written in Latin-1, while é can, so 2 characters are
  // counted. The emoji counts as one character although it takes two UTF-16 units.
  type(form, QString::fromUtf8("price 5 \u20ac, caf\u00e9 \U0001F600"));
  ui.expectMessage(qor::mrNo, "2 characters of the text for " + qpath("a.txt") +
                                  " cannot be written in the file's character set (Latin-1)");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(readBytes(path("a.txt")), "old\r\n");
  EXPECT_TRUE(form.Modified());

  ui.expectMessage(qor::mrYes, "would be written as \"?\"");
  ASSERT_TRUE(form.Save());
  // With Yes, each unwritable character becomes a single "?" and é is written as one byte.
  EXPECT_EQ(readBytes(path("a.txt")), "price 5 ?, caf\xe9 ?\r\n");
}

// The first Insert turns on overwrite mode with a wider caret, and typed letters then replace the
// letters after the cursor. The second Insert restores the line caret and insertion.
TEST_F(EditorTest, InsertSwitchesOverwriteModeWithABlockCaret) {
  TEditForm form;
  form.Editor->setPlainText("abcd");
  form.Editor->moveCursor(QTextCursor::Start);
  EXPECT_FALSE(form.OverwriteMode());
  const int lineCaret = form.Editor->cursorWidth();
  press(form.Editor, Qt::Key_Insert);
  EXPECT_TRUE(form.OverwriteMode());
  EXPECT_GT(form.Editor->cursorWidth(), lineCaret);
  press(form.Editor, Qt::Key_X, "X");
  press(form.Editor, Qt::Key_Y, "Y");
  EXPECT_EQ(form.Editor->toPlainText(), "XYcd");
  press(form.Editor, Qt::Key_Insert);
  EXPECT_FALSE(form.OverwriteMode());
  EXPECT_EQ(form.Editor->cursorWidth(), lineCaret);
  press(form.Editor, Qt::Key_Z, "Z");
  EXPECT_EQ(form.Editor->toPlainText(), "XYZcd");
}

// Only the extension of the last path part counts, with case ignored. .dck and .dckx make a deck
// text, while .DEK, no extension, a .DCK directory or a trailing .BAK do not. A name that is only
// .DCK still counts.
TEST(EditorKind, ByExtensionOfTheFileName) {
  struct Case { const char* name; int kind; };
  const Case cases[] = {
      {"/runs/HOUSE.DCK", TagDeckText},  {"/runs/house.dck", TagDeckText},
      {"/runs/house.dckx", TagDeckText}, {"/runs/HOUSE.DEK", TagTextEditor},
      {"/runs/HOUSE", TagTextEditor},    {"/runs/v1.DCK/HOUSE", TagTextEditor},
      {"HOUSE.DCK.BAK", TagTextEditor},  {"/runs/.DCK", TagDeckText},
  };
  for (const Case& c : cases) EXPECT_EQ(TextWindowKind(c.name), c.kind) << c.name;
}

// A new window is a plain text editor titled Untitled.DCK, and opening a .DCK file makes it a deck
// text. A failed Open resets the kind, the text and FileName.
TEST_F(EditorTest, OpenSetsTheKindAndAFailedOpenLeavesAnUntitledEmptyWindow) {
  writeBytes(path("HOUSE.DCK"), "SIMULATION 0 10 1\r\n");
  TEditForm form;
  EXPECT_EQ(form.Tag, TagTextEditor);
  EXPECT_EQ(form.windowTitle(), "Untitled.DCK");
  ASSERT_TRUE(form.Open(path("HOUSE.DCK")));
  EXPECT_EQ(form.Tag, TagDeckText);

  ui.expectMessage(qor::mrOk, "cannot be read");
  EXPECT_FALSE(form.Open(path("missing.txt")));
  EXPECT_EQ(form.Tag, TagTextEditor);
  EXPECT_TRUE(form.Editor->toPlainText().isEmpty());
  EXPECT_TRUE(form.FileName.empty());  // a later Save cannot overwrite the unread file
}

// A missing directory makes the write fail with the system's reason. Save returns false and the
// modified mark stays, so the text can still be saved elsewhere.
TEST_F(EditorTest, AFailedSaveKeepsTheOldFileAndTheChangedMark) {
  TEditForm form;
  type(form, "text");
  form.FileName = path("no-such-dir/x.txt");
  ui.expectMessage(qor::mrOk, pathToQ("The file " + form.FileName +
                                      " cannot be written: No such file or directory."));
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.Modified());
}

// On a full disk Save says why it failed and leaves the file and the changed mark; once the
// text fits, the next Save writes it.
TEST_F(EditorTest, SaveOnAFullDiskSaysWhyAndLosesNothing) {
  const qortest::SmallDisk disk(path("disk"));
  // SmallDisk mounts a small file system under dir. Where none can be mounted, the test is
  // skipped.
  if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
  const std::string deck = disk.path() + "/HOUSE.DCK";
  writeBytes(deck, "SIMULATION 0 1 0.1\r\nEND\r\n");
  TEditForm form;
  ASSERT_TRUE(form.Open(deck));
  // About 400 lines of 200 characters, some 80 KB, are more than the small disk can take.
  for (int i = 0; i < 400; ++i) form.Editor->appendPlainText(QString(200, 'x'));
  ui.expectMessage(qor::mrOk, pathToQ("The file " + deck +
                                      " cannot be written: No space left on device."));
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.Modified());
  // The failed write left the old bytes of the deck in place.
  EXPECT_EQ(readBytes(deck), "SIMULATION 0 1 0.1\r\nEND\r\n");

  form.Editor->setPlainText("SIMULATION 0 2 0.1\nEND");
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(deck), "SIMULATION 0 2 0.1\r\nEND\r\n");
}

// Find selects the next match from the cursor. Without Match case, "Alpha" at 11 matches; with it,
// the search goes on to 23. A search past the last match beeps, and with Down false the search
// goes back to 0.
TEST_F(EditorTest, FindForwardBackwardAndMatchCase) {
  TEditForm form;
  form.Editor->setPlainText("alpha beta\nAlpha gamma alpha");
  qor::TFindDialog& find = *form.FindDialog;
  find.SetFindText("alpha");
  auto selection = [&] {
    const QTextCursor c = form.Editor->textCursor();
    return std::pair(c.selectionStart(), c.selectedText());
  };
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(0, QString("alpha")));
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(11, QString("Alpha")));
  find.SetMatchCase(true);
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(23, QString("alpha")));
  EXPECT_EQ(ui.beeps, 0);
  form.Find(&find);  // nothing after the last one
  EXPECT_EQ(ui.beeps, 1);
  find.SetDown(false);
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(0, QString("alpha")));
  // Both dialogs show the text searched for.
  EXPECT_EQ(form.ReplaceDialog->FindText(), "alpha");

  find.SetDown(true);
  find.SetMatchCase(false);
  // Whole word skips the "alpha" inside "alphabet" and selects the one at 9.
  find.SetWholeWord(true);
  form.Editor->setPlainText("alphabet alpha");
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(9, QString("alpha")));
}

TEST_F(EditorTest, ReplaceOneAtATimeSearchAgainAndReplaceAll) {
  FakeMainWindow main;
  TEditForm form;
  form.SetMainWindow(main);
  form.Editor->setPlainText("x=1 x=2\nx=3");
  qor::TFindDialog& replace = *form.ReplaceDialog;
  replace.SetFindText("x=");
  replace.SetReplaceText("y:=");
  // The buttons are found by their object names and clicked through the meta-object system, as a
  // user click would be. A single Replace notifies the main window once.
  QMetaObject::invokeMethod(replace.findChild<QObject*>("ReplaceBtn"), "click");
  EXPECT_EQ(form.Editor->toPlainText(), "y:=1 x=2\nx=3");
  EXPECT_EQ(main.updates, 1);
  form.SearchAgain(false, true);  // Search Again after Replace repeats the replacement
  EXPECT_EQ(form.Editor->toPlainText(), "y:=1 y:=2\nx=3");
  QMetaObject::invokeMethod(replace.findChild<QObject*>("ReplaceAllBtn"), "click");
  EXPECT_EQ(form.Editor->toPlainText(), "y:=1 y:=2\ny:=3");
  EXPECT_EQ(ui.beeps, 0);

  // Nothing left to replace: the single replace beeps, Replace All does not.
  replace.SetFindText("zzz");
  QMetaObject::invokeMethod(replace.findChild<QObject*>("ReplaceAllBtn"), "click");
  EXPECT_EQ(ui.beeps, 0);
  QMetaObject::invokeMethod(replace.findChild<QObject*>("ReplaceBtn"), "click");
  EXPECT_EQ(ui.beeps, 1);

  // A replacement that contains the searched text is not replaced again.
  form.Editor->setPlainText("a a");
  replace.SetFindText("a");
  replace.SetReplaceText("aa");
  // Replacing resumes after each inserted text, so "a a" becomes "aa aa" and the "a" inside each
  // "aa" is not replaced again.
  QMetaObject::invokeMethod(replace.findChild<QObject*>("ReplaceAllBtn"), "click");
  EXPECT_EQ(form.Editor->toPlainText(), "aa aa");
}

// The close question for each answer, for a named and an untitled window.
TEST_F(EditorTest, CloseQuestion) {
  struct Case {
    const char* what;
    bool named;
    int answer;           // 0: no question expected
    int saveAsResult;     // -1: Save as must not be called; 0 cancelled; 1 chosen
    bool closes;
    const char* fileAfter;  // content of the named file afterwards
  };
  const Case cases[] = {
      {"named, Yes", true, qor::mrYes, -1, true, "changed\r\n"},
      {"named, No", true, qor::mrNo, -1, true, "old\r\n"},
      {"named, Cancel", true, qor::mrCancel, -1, false, "old\r\n"},
      {"untitled, Yes and a name", false, qor::mrYes, 1, true, "changed\r\n"},
      {"untitled, Yes then Cancel in Save as", false, qor::mrYes, 0, false, "old\r\n"},
      {"untitled, No", false, qor::mrNo, -1, true, "old\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qor::ScriptedInteraction script;
    FakeMainWindow main;
    writeBytes(path("deck.dck"), "old\r\n");
    // Stands in for the main window's Save as. When cancelled it returns false; when chosen it
    // names deck.dck and saves the window there.
    main.saveAs = [&](TDocForm* w) {
      if (c.saveAsResult <= 0) return false;
      auto* edit = static_cast<TEditForm*>(w);
      edit->FileName = path("deck.dck");
      return edit->Save();
    };
    // The QPointer becomes null if closing deletes the window, which lets the test check whether
    // the window is still there. Deleting a null pointer afterwards does nothing.
    QPointer<TEditForm> form = new TEditForm;
    main.AddDocument(form);
    // Only the named cases open the file. In the untitled cases, deck.dck is changed only if Save
    // as writes it.
    if (c.named) form->Open(path("deck.dck"));
    type(*form, "changed");
    script.expectMessage(c.answer, c.named ? qpath("deck.dck") + " has been changed.  Save it?"
                                           : QString("This file has been changed.  Save it?"));
    EXPECT_EQ(form->close(), c.closes);
    EXPECT_EQ(main.saveAsCalls, c.saveAsResult < 0 ? 0 : 1);
    EXPECT_EQ(readBytes(path("deck.dck")), c.fileAfter);
    ASSERT_EQ(script.records.size(), 1u);
    EXPECT_EQ(script.records[0].message.type, qor::MsgType::Warning);
    EXPECT_EQ(script.records[0].message.buttons, unsigned(qor::mbYes | qor::mbNo | qor::mbCancel));
    EXPECT_EQ(script.beeps, 0);
    if (!c.closes) {
      ASSERT_FALSE(form.isNull());
      EXPECT_EQ(form->Editor->toPlainText(), "changed");  // nothing the user wrote is lost
    }
    delete form.data();
  }
}

// An unchanged window passes the close query and closes without showing any message.
TEST_F(EditorTest, UnchangedWindowClosesWithoutAQuestion) {
  QPointer<TEditForm> form = new TEditForm;
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(ui.records.empty());
  delete form.data();
}

// Without a main window there is no Save as to name the file, so Yes cannot save and the close is
// refused.
TEST_F(EditorTest, UntitledYesWithoutAMainWindowKeepsTheWindow) {
  TEditForm form;
  type(form, "typed");
  ui.expectMessage(qor::mrYes, "This file has been changed.");
  EXPECT_FALSE(form.FormCloseQuery());
}
