#include "platform/Interaction.h"
#include "platform/QtInteraction.h"
#include "platform/ScriptedInteraction.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qor;

TEST(ScriptedInteraction, AnswersInOrderAndRecordsEveryPrompt) {
  ScriptedInteraction script;
  EXPECT_EQ(&ui(), &script);
  script.expectMessage(mrYes, "changed");
  script.expectInput("gcc -c");
  script.expectDirectoryCancel();
  EXPECT_EQ(messageBox(MsgType::Warning, "Deck has been changed.  Save it?", mbYes | mbNo | mbCancel),
            mrYes);
  QString value = "old";
  EXPECT_TRUE(ui().inputQuery("Command", "Enter", value));
  EXPECT_EQ(value, "gcc -c");
  QString dir = "/start";
  EXPECT_FALSE(ui().selectDirectory("Where", "", dir));
  EXPECT_EQ(dir, "/start");
  ui().beep();
  EXPECT_TRUE(script.failures.empty());
  EXPECT_TRUE(script.scriptDone());
  EXPECT_EQ(script.beeps, 1);
  ASSERT_EQ(script.records.size(), 3u);
  EXPECT_EQ(script.records[0].message.type, MsgType::Warning);
  EXPECT_EQ(script.records[0].message.buttons, unsigned(mbYes | mbNo | mbCancel));
  EXPECT_EQ(script.records[1].value, "old");
}

TEST(ScriptedInteraction, UnexpectedOrMismatchedPromptsAreFailures) {
  ScriptedInteraction script;
  script.expectMessage(mrOk, "other text");
  EXPECT_EQ(messageBox(MsgType::Error, "Something else", mbOK), mrCancel);
  EXPECT_EQ(messageBox(MsgType::Error, "Nothing expected", mbOK), mrCancel);
  QString v;
  EXPECT_FALSE(ui().inputQuery("c", "p", v));
  EXPECT_EQ(script.failures.size(), 3u);
}

TEST(ScriptedInteraction, InstallsAndRestoresThePreviousInteraction) {
  Interaction* before = &ui();
  {
    ScriptedInteraction outer;
    {
      ScriptedInteraction inner;
      EXPECT_EQ(&ui(), &inner);
    }
    EXPECT_EQ(&ui(), &outer);
  }
  EXPECT_EQ(&ui(), before);
}

TEST(FileDialog, TheChosenFilesDirectoryBecomesCurrent) {
  QTemporaryDir dir;
  const QString keep = QDir::currentPath();
  ScriptedInteraction script;
  script.expectFileDialog({true, dir.filePath("deck.DCK"), 2});
  script.expectFileDialogCancel();
  FileDialogRequest request;
  request.filter = "QORSIM files|*.DCK|All files|*.*";
  const FileDialogResult chosen = fileDialog(request);
  EXPECT_TRUE(chosen.accepted);
  EXPECT_EQ(chosen.filterIndex, 2);
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
  QDir::setCurrent(keep);
  EXPECT_FALSE(fileDialog(request).accepted);
  EXPECT_EQ(QDir::currentPath(), keep);
  EXPECT_EQ(script.records[0].file.filter, request.filter);
}

TEST(ScriptedInteraction, ModalDialogsAreHandedToTheTest) {
  ScriptedInteraction script;
  QDialog dialog;
  dialog.setObjectName("SetupDlg");
  auto* edit = new QLineEdit(&dialog);
  script.expectModal([](QDialog& d) {
    d.findChild<QLineEdit*>()->setText("filled");
    return int(mrOk);
  }, "SetupDlg");
  EXPECT_EQ(ui().showModal(dialog), mrOk);
  EXPECT_EQ(edit->text(), "filled");
  EXPECT_TRUE(script.failures.empty());
}

TEST(QtInteraction, OldFiltersBecomeQtNameFilters) {
  EXPECT_EQ(qtNameFilters("QORSIM files|*.DCK|Pictures|*.BMP;*.WMF|All files|*.*"),
            (QStringList{"QORSIM files (*.DCK)", "Pictures (*.BMP *.WMF)", "All files (*)"}))
      << "*.* must also match names without a dot";
  EXPECT_TRUE(qtNameFilters("").isEmpty());
}

TEST(QtInteraction, ARejectedDialogCountsAsCancel) {
  QtInteraction qt;
  QDialog rejected;
  QTimer::singleShot(0, &rejected, &QDialog::reject);
  EXPECT_EQ(qt.showModal(rejected), mrCancel);
  QDialog done;
  QTimer::singleShot(0, &done, [&] { done.done(mrYes); });
  EXPECT_EQ(qt.showModal(done), mrYes);
}
