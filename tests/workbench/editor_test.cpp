#include "DocTestSupport.h"

#include "platform/FindDialog.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/EditorU.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Replaces the text as typing would (setPlainText counts as loading and clears the mark).
void type(TEditForm& form, const QString& text) {
  form.Editor->selectAll();
  form.Editor->insertPlainText(text);
}

class EditorTest : public ::testing::Test {
protected:
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  QString qpath(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  qor::ScriptedInteraction ui;
};

} // namespace

TEST_F(EditorTest, LoadAndSaveKeepLatin1BytesAndWriteCrLf) {
  std::string every;  // every byte that may stand in a line
  for (int c = 1; c < 256; ++c)
    if (c != '\n' && c != '\r') every += char(c);
  writeBytes(path("a.txt"), "first\r\n" + every + "\nlast without end");
  TEditForm form;
  ASSERT_TRUE(form.Open(qpath("a.txt")));
  EXPECT_EQ(form.Editor->document()->blockCount(), 3);
  EXPECT_FALSE(form.Modified());
  EXPECT_EQ(form.windowTitle(), qpath("a.txt"));

  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(path("a.txt")), "first\r\n" + every + "\r\nlast without end\r\n");
  // The write went through a temporary file that is gone again.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST_F(EditorTest, LongLinesAreCutAt255AndAnEmptyTextSavesNoLines) {
  writeBytes(path("long.dck"), std::string(300, 'x') + "\r\nshort\r\n");
  TEditForm form;
  ASSERT_TRUE(form.Open(qpath("long.dck")));
  EXPECT_EQ(form.Editor->document()->firstBlock().text().size(), 255);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(path("long.dck")), std::string(255, 'x') + "\r\nshort\r\n");

  form.Clear();
  EXPECT_TRUE(form.Editor->toPlainText().isEmpty());
  EXPECT_TRUE(form.Modified());
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(readBytes(path("long.dck")), "");
}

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

TEST_F(EditorTest, OpenSetsTheKindAndAFailedOpenLeavesAnUntitledEmptyWindow) {
  writeBytes(path("HOUSE.DCK"), "SIMULATION 0 10 1\r\n");
  TEditForm form;
  EXPECT_EQ(form.Tag, TagTextEditor);
  EXPECT_EQ(form.windowTitle(), "Untitled.DCK");
  ASSERT_TRUE(form.Open(qpath("HOUSE.DCK")));
  EXPECT_EQ(form.Tag, TagDeckText);

  ui.expectMessage(qor::mrOk, "cannot be read");
  EXPECT_FALSE(form.Open(qpath("missing.txt")));
  EXPECT_EQ(form.Tag, TagTextEditor);
  EXPECT_TRUE(form.Editor->toPlainText().isEmpty());
  EXPECT_TRUE(form.FileName.isEmpty());  // a later Save cannot overwrite the unread file
}

TEST_F(EditorTest, AFailedSaveKeepsTheOldFileAndTheChangedMark) {
  TEditForm form;
  type(form, "text");
  form.FileName = dir.filePath("no-such-dir/x.txt");
  ui.expectMessage(qor::mrOk, "cannot be written");
  EXPECT_FALSE(form.Save());
  EXPECT_TRUE(form.Modified());
}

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
  find.SetWholeWord(true);
  form.Editor->setPlainText("alphabet alpha");
  form.Find(&find);
  EXPECT_EQ(selection(), std::pair(9, QString("alpha")));
}

TEST_F(EditorTest, ReplaceOneAtATimeSearchAgainAndReplaceAll) {
  FakeMainWindow main;
  TEditForm form;
  form.Editor->setPlainText("x=1 x=2\nx=3");
  qor::TFindDialog& replace = *form.ReplaceDialog;
  replace.SetFindText("x=");
  replace.SetReplaceText("y:=");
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
    main.saveAs = [&](TDocForm* w) {
      if (c.saveAsResult <= 0) return false;
      auto* edit = static_cast<TEditForm*>(w);
      edit->FileName = qpath("deck.dck");
      return edit->Save();
    };
    QPointer<TEditForm> form = new TEditForm;
    if (c.named) form->Open(qpath("deck.dck"));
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

TEST_F(EditorTest, UnchangedWindowClosesWithoutAQuestion) {
  QPointer<TEditForm> form = new TEditForm;
  EXPECT_TRUE(form->FormCloseQuery());
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(ui.records.empty());
  delete form.data();
}

TEST_F(EditorTest, UntitledYesWithoutAMainWindowKeepsTheWindow) {
  TEditForm form;
  type(form, "typed");
  ui.expectMessage(qor::mrYes, "This file has been changed.");
  EXPECT_FALSE(form.FormCloseQuery());
}
