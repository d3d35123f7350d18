/*
 * Tests the prompt layer in its two forms. ScriptedInteraction installs itself while it lives,
 * answers each prompt from steps queued by its expect calls, records every prompt it sees, and
 * reports a failure at the line where the offending step or script was made. QtInteraction shows
 * real Qt dialogs, which the tests drive through onModal: a zero-interval timer that acts on the
 * modal window once that window's exec() loop is running. FailuresOf captures failures that a test
 * provokes on purpose, and the last scripted test reruns this same binary to see deliberately
 * failing tests fail.
 */
#include "platform/Interaction.h"
#include "platform/QtInteraction.h"
#include "platform/ScriptedInteraction.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

using namespace qor;
using Kind = ScriptedInteraction::Kind;
using ::testing::HasSubstr;

namespace {

// Restores the working directory that the file dialogs change.
class KeepCurrentDir {
public:
  // Puts back the directory saved when the guard was made, undoing the change an accepted file
  // dialog makes to the working directory.
  ~KeepCurrentDir() { QDir::setCurrent(saved_); }
private:
  // Read once, when the guard is constructed, so the guard must be created before the dialogs run.
  QString saved_ = QDir::currentPath();
};

// Acts on the next modal window (other than `over`, a window already open beneath it) as soon
// as the event loop of its exec() runs.
template <class W> void onModal(std::function<void(W&)> act, const QWidget* over = nullptr) {
  // Has no parent and deletes itself once it has found a window, so every onModal call must be
  // followed by a prompt, or the timer goes on firing.
  auto* timer = new QTimer;
  // The act is copied into the lambda, so captures that it takes by reference must outlive the
  // dialog's exec().
  QObject::connect(timer, &QTimer::timeout, [timer, act, over] {
    QWidget* w = QApplication::activeModalWidget();
    // Returns while no modal is up yet, or while the only one is the window beneath, so the check
    // is repeated on the next pass of the loop. `over` lets a nested onModal wait for a box opened
    // on top of a dialog.
    if (!w || w == over)
      return;
    // Stopped before acting, because the act may open a nested event loop in which the timer would
    // otherwise fire again and act twice.
    timer->stop();
    // Deleted later rather than here, since the timer is still emitting the timeout that runs this
    // lambda.
    timer->deleteLater();
    if (auto* typed = qobject_cast<W*>(w)) {
      act(*typed);
    } else {
      ADD_FAILURE() << "unexpected modal window " << w->metaObject()->className();
      // Closing the stray window ends its exec(), so the test fails instead of hanging.
      w->close();
    }
  });
  timer->start(0);
}

} // namespace

// Scripts nest as a stack: each one is installed on construction and puts back the previous one
// when destroyed.
TEST(ScriptedInteraction, InstallsItselfAndRestoresThePrevious) {
  Interaction* const before = &ui();
  {
    ScriptedInteraction outer;
    EXPECT_EQ(&ui(), &outer);
    {
      ScriptedInteraction inner;
      EXPECT_EQ(&ui(), &inner);
    }
    EXPECT_EQ(&ui(), &outer);
  }
  EXPECT_EQ(&ui(), before);
  // With no script alive, ui() is the Qt implementation.
  EXPECT_NE(dynamic_cast<QtInteraction*>(&ui()), nullptr);
}

TEST(ScriptedInteraction, AnswersEachKindFromTheScriptAndRecordsIt) {
  KeepCurrentDir keep;
  QTemporaryDir dir;
  ScriptedInteraction s;
  s.expectMessage(mrNo, "save");
  // The answer gives the accepted flag, the chosen file and the filter index, which the result
  // passes through unchanged.
  s.expectFileDialog({true, dir.path() + "/deck.DCK", 2});
  s.expectDirectory("/tmp");
  s.expectInput("42");
  s.expectPrinterSetup(true);
  // The callback runs while the dialog is shown, and the dialog's object name must match the name
  // given here; its return value becomes the result of showModal.
  s.expectModal([](QDialog& d) {
    EXPECT_TRUE(d.isVisible());
    return int(mrYes);
  }, "SetupDialog");

  EXPECT_EQ(ask(MsgType::Confirmation, "Do you want to save?", mbYes | mbNo | mbCancel, "Cap"),
            mrNo);
  FileDialogRequest request;
  request.caption = "Open";
  request.filter = "Decks|*.DCK";
  const FileDialogResult file = fileDialog(request);
  EXPECT_TRUE(file.accepted);
  EXPECT_EQ(file.filterIndex, 2);
  // An accepted file dialog moves the working directory to the chosen file's directory. Both paths
  // are canonical because the temporary directory may be reached through a symbolic link.
  EXPECT_EQ(QDir::currentPath(), QDir(dir.path()).canonicalPath());
  QString chosen = "start";
  EXPECT_TRUE(ui().selectDirectory("Where", "/", chosen));
  EXPECT_EQ(chosen, "/tmp");
  QString value = "1";
  EXPECT_TRUE(ui().inputQuery("Runs", "Number of runs:", value));
  EXPECT_EQ(value, "42");
  QPrinter printer;
  EXPECT_TRUE(ui().printerSetup(printer));
  QDialog dialog;
  dialog.setObjectName("SetupDialog");
  EXPECT_EQ(ui().showModal(dialog), mrYes);
  // The scripted dialog has been hidden again by the time showModal returns.
  EXPECT_FALSE(dialog.isVisible());
  ui().beep();
  ui().beep();

  EXPECT_TRUE(s.scriptDone());
  EXPECT_EQ(s.beeps, 2);
  // Six records for six prompts: beeps are counted in `beeps` and add no record.
  ASSERT_EQ(s.records.size(), 6u);
  EXPECT_EQ(s.records[0].kind, Kind::Message);
  EXPECT_EQ(s.records[0].message.type, MsgType::Confirmation);
  EXPECT_EQ(s.records[0].message.caption, "Cap");
  EXPECT_EQ(s.records[0].message.buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(s.records[1].file.filter, "Decks|*.DCK");
  EXPECT_EQ(s.records[2].caption, "Where");
  EXPECT_EQ(s.records[2].text, "/");
  // A record keeps the value passed in, before the script's answer replaced it.
  EXPECT_EQ(s.records[2].value, "start");
  EXPECT_EQ(s.records[3].text, "Number of runs:");
  EXPECT_EQ(s.records[3].value, "1");
  EXPECT_EQ(s.records[4].kind, Kind::PrinterSetup);
  EXPECT_EQ(s.records[5].dialogName, "SetupDialog");
}

// Each cancelled answer returns false and leaves the in/out strings and the working directory as
// they were.
TEST(ScriptedInteraction, CancelledAnswersChangeNothing) {
  KeepCurrentDir keep;
  const QString cwd = QDir::currentPath();
  ScriptedInteraction s;
  s.expectFileDialogCancel();
  s.expectDirectoryCancel();
  s.expectInputCancel();
  s.expectPrinterSetup(false);
  EXPECT_FALSE(fileDialog({}).accepted);
  EXPECT_EQ(QDir::currentPath(), cwd);
  QString dir = "keep", value = "keep";
  EXPECT_FALSE(ui().selectDirectory("", "", dir));
  EXPECT_FALSE(ui().inputQuery("", "", value));
  QPrinter printer;
  EXPECT_FALSE(ui().printerSetup(printer));
  EXPECT_EQ(dir, "keep");
  EXPECT_EQ(value, "keep");
}

namespace {

// The failures that the statements report, caught so that they do not fail this test.
struct Failure {
  std::string message;
  int line;
};
// Runs the statements with gtest's reporter replaced on this thread, so their failures are
// collected here and do not count against the calling test.
std::vector<Failure> FailuresOf(const std::function<void()>& statements) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter catcher(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // The reporter scope closes before the results are read, so the check on each failure below
    // reports normally.
    statements();
  }
  std::vector<Failure> out;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    // Each caught failure must be non-fatal, as from EXPECT or ADD_FAILURE, not from ASSERT or
    // FAIL.
    EXPECT_TRUE(r.nonfatally_failed()) << r.message();
    // The line number is kept so that callers can check where each failure points.
    out.push_back({r.message(), r.line_number()});
  }
  return out;
}

} // namespace

// An unscripted prompt is answered with mrCancel and reported at the script's construction line,
// which scriptLine captures as the line below it.
TEST(ScriptedInteraction, APromptOffTheScriptFailsAtOnceWhereTheScriptWasMade) {
  int scriptLine = 0;
  std::vector<Failure> failures = FailuresOf([&] {
    scriptLine = __LINE__ + 1;
    ScriptedInteraction s;
    EXPECT_EQ(ask(MsgType::Error, "Nobody expects this", mbYes | mbNo), mrCancel);
    // The off-script prompt is still added to the records.
    EXPECT_EQ(s.records.size(), 1u);  // recorded all the same
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0].message, HasSubstr("unexpected message box \"Nobody expects this\""));
  EXPECT_EQ(failures[0].line, scriptLine);

  // Another kind than the script's next step: one failure, and the step stays for the prompt
  // it was meant for.
  ScriptedInteraction s;
  s.expectMessage(mrOk);
  failures = FailuresOf([] {
    QString value;
    // An input query meeting a message step fails once and returns false; the message step is left
    // in place and answers the ask below it.
    EXPECT_FALSE(ui().inputQuery("Cap", "Name:", value));
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0].message, HasSubstr("where the script expects a message box"));
  EXPECT_EQ(ask(MsgType::Information, "Done.", mbOK), mrOk);
}

// A step that fits the prompt's kind but not its contents is used up and fails at its own expect
// line; the three steps sit at first, first + 2 and first + 4.
TEST(ScriptedInteraction, AStepThatDoesNotFitItsPromptFailsWhereItWasScripted) {
  ScriptedInteraction s;
  QDialog dialog;
  dialog.setObjectName("Other");
  int first = 0;
  const std::vector<Failure> failures = FailuresOf([&] {
    first = __LINE__ + 1;
    s.expectMessage(mrOk, "File saved");
    EXPECT_EQ(ask(MsgType::Information, "File not saved", mbOK), mrCancel);
    s.expectMessage(mrYes);
    // The scripted answer has no matching button in an OK-only box, so the prompt gets mrCancel
    // and the failure names the answer by its number.
    EXPECT_EQ(ask(MsgType::Information, "Done.", mbOK), mrCancel);  // no Yes button
    s.expectModal([](QDialog&) { return int(mrOk); }, "Wanted");
    // The modal step names "Wanted" but the dialog is "Other", so showModal returns mrCancel.
    EXPECT_EQ(ui().showModal(dialog), mrCancel);
  });
  ASSERT_EQ(failures.size(), 3u);
  EXPECT_THAT(failures[0].message, HasSubstr("does not contain \"File saved\""));
  EXPECT_THAT(failures[1].message, HasSubstr("has no button for the answer 6"));
  EXPECT_THAT(failures[2].message, HasSubstr("where the script expects \"Wanted\""));
  EXPECT_EQ(failures[0].line, first);
  EXPECT_EQ(failures[1].line, first + 2);
  EXPECT_EQ(failures[2].line, first + 4);
  // All three mismatched steps were consumed, unlike a step of the wrong kind.
  EXPECT_TRUE(s.scriptDone());
}

// Steps left over when the script is destroyed fail, each at the line of its own expect call, in
// the order they were scripted.
TEST(ScriptedInteraction, AnAnswerNeverAskedForFailsWhereItWasScripted) {
  int line = 0;
  std::vector<Failure> failures = FailuresOf([&] {
    ScriptedInteraction s;
    line = __LINE__ + 1;
    s.expectMessage(mrOk, "a question that never comes");
    s.expectModal([](QDialog&) { return int(mrOk); }, "SetupDlg");
  });
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_THAT(failures[0].message,
              HasSubstr("scripted message box \"a question that never comes\" was never asked"));
  EXPECT_EQ(failures[0].line, line);
  EXPECT_THAT(failures[1].message, HasSubstr("scripted modal dialog \"SetupDlg\""));
  EXPECT_EQ(failures[1].line, line + 1);

  // What the end of a test reports once is dropped, so the script's own end reports nothing.
  ScriptedInteraction kept;
  kept.expectInput("never asked");
  // failUnansweredSteps reports the leftover steps at once and drops them, so the later
  // destruction of kept finds nothing to report.
  failures = FailuresOf([] { ScriptedInteraction::failUnansweredSteps(); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0].message, HasSubstr("scripted input query \"never asked\""));
  EXPECT_TRUE(kept.scriptDone());
}

// Run only by the nested run below, which expects the first of each pair to fail.
TEST(DISABLED_ScriptedPrompts, AnAnswerNoPromptTakesFailsTheTest) {
  ScriptedInteraction s;
  s.expectMessage(mrOk, "a question that never comes");
}

TEST(DISABLED_ScriptedPrompts, APromptOffTheScriptFailsTheTest) {
  ScriptedInteraction s;
  ask(MsgType::Error, "Nobody expects this", mbOK);
}

TEST(DISABLED_ScriptedPrompts, AnAnsweredScriptPasses) {
  ScriptedInteraction s;
  s.expectMessage(mrOk, "expected");
  ask(MsgType::Information, "expected", mbOK);
}

// Keeps one script alive across the suite, so steps left at the end of one test must be failed and
// dropped at that test's end rather than at the script's destruction.
class DISABLED_SuiteScript : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kept = new ScriptedInteraction; }
  static void TearDownTestSuite() { delete kept; }
  static inline ScriptedInteraction* kept = nullptr;
};

// Fails when this test ends, even though the script itself lives on.
TEST_F(DISABLED_SuiteScript, AnswersLeftWhenTheTestEndsFailIt) { kept->expectInput("not asked"); }

// Passes, since the previous test's leftover step was dropped when that test ended.
TEST_F(DISABLED_SuiteScript, TheNextTestStartsWithoutThem) {}

TEST(ScriptedInteraction, DeliberatelyUnansweredScriptsFailTheirTestsInANestedRun) {
  // Output from both streams is merged, so failure messages appear in the text that is read.
  QProcess run;
  run.setProcessChannelMode(QProcess::MergedChannels);
  // Reruns this binary with only the disabled scripted tests, which gtest skips unless asked to
  // run disabled tests; colour is off so the output can be matched as plain text.
  run.start(QCoreApplication::applicationFilePath(),
            {"--gtest_filter=DISABLED_ScriptedPrompts.*:DISABLED_SuiteScript.*",
             "--gtest_also_run_disabled_tests", "--gtest_color=no"});
  ASSERT_TRUE(run.waitForFinished(60000));
  const std::string out = run.readAll().toStdString();
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  // gtest exits with 1 when any test fails; the output is printed to explain a mismatch.
  EXPECT_EQ(run.exitCode(), 1) << out;
  for (const char* failed : {"DISABLED_ScriptedPrompts.AnAnswerNoPromptTakesFailsTheTest",
                             "DISABLED_ScriptedPrompts.APromptOffTheScriptFailsTheTest",
                             "DISABLED_SuiteScript.AnswersLeftWhenTheTestEndsFailIt"})
    EXPECT_THAT(out, HasSubstr(std::string("[  FAILED  ] ") + failed + " (")) << out;
  for (const char* passed : {"DISABLED_ScriptedPrompts.AnAnsweredScriptPasses",
                             "DISABLED_SuiteScript.TheNextTestStartsWithoutThem"})
    EXPECT_THAT(out, HasSubstr(std::string("[       OK ] ") + passed + " (")) << out;
  EXPECT_THAT(out, HasSubstr("3 FAILED TESTS"));
  EXPECT_THAT(out, HasSubstr("\"a question that never comes\" was never asked for"));
  EXPECT_THAT(out, HasSubstr("unexpected message box \"Nobody expects this\""));
  EXPECT_THAT(out, HasSubstr("scripted input query \"not asked\" was never asked for"));
}

// Each "name|patterns" pair becomes "name (patterns)", with semicolons turned into spaces and *.*
// into *. A name already ending in its own patterns is not given them twice, while "(old)" is kept
// because it differs from the patterns. An empty filter gives no filters.
TEST(QtNameFilters, OldFiltersBecomeQtFilters) {
  const struct { const char* old; QStringList qt; } cases[] = {
    {"Name|*.EXT|Name2|*.A;*.B", {"Name (*.EXT)", "Name2 (*.A *.B)"}},
    {"Decks (*.DCK)|*.DCK|All files (*.*)|*.*", {"Decks (*.DCK)", "All files (*)"}},
    {"Decks (*.DCK)|*.DCK;*.QPD", {"Decks (*.DCK *.QPD)"}},
    {"Results (old)|*.PLT", {"Results (old) (*.PLT)"}},
    {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qtNameFilters(c.old), c.qt) << c.old;
}

TEST(QtInteraction, MessageBoxShowsTypeCaptionTextAndButtons) {
  QtInteraction qt;
  onModal<QMessageBox>([](QMessageBox& box) {
    EXPECT_EQ(box.icon(), QMessageBox::Warning);
    EXPECT_EQ(box.windowTitle(), QGuiApplication::applicationDisplayName());
    EXPECT_EQ(box.text(), "first\nsecond\nthird");
    EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::No)->click();
  });
  // An empty caption falls back to the application's display name, and both \r and \r\n become
  // line breaks.
  EXPECT_EQ(qt.message({MsgType::Warning, "", "first\rsecond\r\nthird", mbYes | mbNo | mbCancel}),
            mrNo);

  // Maps each message type to its icon and each pressed button to its result, over the mbAbort |
  // mbRetry | mbIgnore set as well.
  const struct { MsgType type; QMessageBox::Icon icon; unsigned buttons; QMessageBox::StandardButton press; int result; } cases[] = {
    {MsgType::Error, QMessageBox::Critical, mbOK, QMessageBox::Ok, mrOk},
    {MsgType::Information, QMessageBox::Information, mbOK | mbCancel, QMessageBox::Cancel, mrCancel},
    {MsgType::Confirmation, QMessageBox::Question, mbYes | mbNo, QMessageBox::Yes, mrYes},
    {MsgType::Plain, QMessageBox::NoIcon, mbAbort | mbRetry | mbIgnore, QMessageBox::Abort, mrAbort},
    {MsgType::Plain, QMessageBox::NoIcon, mbAbort | mbRetry | mbIgnore, QMessageBox::Retry, mrRetry},
    {MsgType::Plain, QMessageBox::NoIcon, mbAbort | mbRetry | mbIgnore, QMessageBox::Ignore, mrIgnore},
  };
  for (const auto& c : cases) {
    onModal<QMessageBox>([&c](QMessageBox& box) {
      EXPECT_EQ(box.icon(), c.icon);
      EXPECT_EQ(box.windowTitle(), "Caption");
      // Plain text format, so the markup in the text is shown as it stands instead of rendering
      // bold.
      EXPECT_EQ(box.textFormat(), Qt::PlainText);
      box.button(c.press)->click();
    });
    EXPECT_EQ(qt.message({c.type, "Caption", "<b>not bold</b>", c.buttons}), c.result);
  }
}

// A word wider than the box (an error text without blanks, a long path) wraps anywhere instead
// of being cut at the box's edge; nothing of the text is lost, and the rest wraps at blanks.
TEST(QtInteraction, MessageBoxWrapsAWordWiderThanTheBox) {
  QString word;
  // 240 letters without a blank, cycling A to Z, wider than any box.
  for (int i = 0; i < 240; ++i) word += QChar('A' + i % 26);
  const QString text = "Unit 12 names the file " + word + " which cannot be read.\nCheck it.";
  QtInteraction qt;
  onModal<QMessageBox>([&](QMessageBox& box) {
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    QString shown = label->text();
    EXPECT_TRUE(shown.startsWith("Unit 12 names the file A"));
    // The label carries zero-width spaces as break points inside the long word; with them removed
    // it must equal the original text exactly.
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown, text);
    const QRect room = label->contentsRect();
    // The text laid out with word wrap in the label's own rectangle must fit it in both width and
    // height, so nothing is cut off.
    const QRect laidOut = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
    EXPECT_LE(laidOut.width(), room.width());
    EXPECT_LE(laidOut.height(), room.height());
    EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
    box.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(qt.message({MsgType::Error, "QORSIM ERROR # 7", text, mbOK}), mrOk);
}

// A short text ("Error #2") makes a narrow box, whose title bar would cut its caption to "Q...":
// the box leaves room for the caption in a bold face, as title bars show it, with the title
// bar's icon and buttons beside it; a long caption is held to the screen.
TEST(QtInteraction, MessageBoxIsWideEnoughForItsWholeCaption) {
  QtInteraction qt;
  for (const QString& caption : {QString("QORHUB32"), QString("QORPAD"), QString(300, 'W')}) {
    onModal<QMessageBox>([&](QMessageBox& box) {
      QFont bold = box.font();
      bold.setBold(true);
      const QFontMetrics fm(bold);
      const int screen = box.screen()->availableGeometry().width();
      // The caption's width in bold plus ten line heights of room for the title bar's icon and
      // buttons; the box must reach that width unless it is capped at the screen width less 40.
      const int needed = fm.horizontalAdvance(caption) + 10 * fm.height();
      EXPECT_GE(box.width(), std::min(needed, screen - 40)) << caption.left(10).toStdString();
      EXPECT_LE(box.width(), screen);
      box.button(QMessageBox::Ok)->click();
    });
    // 300 W's exceed the screen, which tests the cap together with the upper bound above.
    EXPECT_EQ(qt.message({MsgType::Error, caption, "Error #2", mbOK}), mrOk);
  }
}

// A box asked to come in front of windows that stay on top stays on top itself; the others
// do not.
TEST(QtInteraction, AMessageBoxStaysOnTopWhenItIsAskedTo) {
  QtInteraction qt;
  for (const bool onTop : {true, false}) {
    onModal<QMessageBox>([&](QMessageBox& box) {
      // onTop maps straight onto the stays-on-top window hint.
      EXPECT_EQ(bool(box.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
      box.button(QMessageBox::Ok)->click();
    });
    MessagePrompt prompt{MsgType::Error, "ERROR", "Only one", mbOK};
    prompt.onTop = onTop;
    EXPECT_EQ(qt.message(prompt), mrOk);
  }
}

TEST(QtInteraction, OpenDialogIsNonNativeWithOldFiltersAndIndex) {
  KeepCurrentDir keep;
  QTemporaryDir dir;
  QFile(dir.path() + "/run.PLT").open(QIODevice::WriteOnly);
  QtInteraction qt;
  FileDialogRequest request;
  request.caption = "Open plot";
  request.filter = "Decks|*.DCK|Plots|*.PLT;*.PLO";
  // The filter index is one-based: 2 selects the second pair, Plots.
  request.filterIndex = 2;
  request.initialDir = dir.path();
  // Shown as typed in the file name edit, not looked up as a file.
  request.fileName = "*.DCK";  // a pattern, not a file
  onModal<QFileDialog>([&](QFileDialog& d) {
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(d.windowTitle(), "Open plot");
    EXPECT_EQ(d.nameFilters(), (QStringList{"Decks (*.DCK)", "Plots (*.PLT *.PLO)"}));
    EXPECT_EQ(d.selectedNameFilter(), "Plots (*.PLT *.PLO)");
    EXPECT_EQ(d.directory().canonicalPath(), QDir(dir.path()).canonicalPath());
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "*.DCK");
    d.selectFile("run.PLT");
    static_cast<QDialog&>(d).accept();  // as the Open button does
  });
  const FileDialogResult r = qt.fileDialog(request);
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(QFileInfo(r.fileName).canonicalFilePath(), QFileInfo(dir.path() + "/run.PLT").canonicalFilePath());
  // The filter chosen at the start comes back in the result because it was not changed.
  EXPECT_EQ(r.filterIndex, 2);

  // A rejected dialog gives a result that is not accepted.
  onModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
  EXPECT_FALSE(qt.fileDialog(request).accepted);
}

// The old open dialogs started with a pattern in the file name; entered there, a pattern
// filters the list instead of being looked for as a file ("File not found").
TEST(QtInteraction, PatternInTheFileNameFiltersTheList) {
  KeepCurrentDir keep;
  QTemporaryDir dir;
  QtInteraction qt;
  FileDialogRequest request;
  request.filter = "Standard File (*.DCK)|*.DCK|All files (*.*)|*.*";
  request.initialDir = dir.path();
  request.fileName = "*.DCK";
  QStringList asked;
  onModal<QFileDialog>([&](QFileDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "*.DCK");
    auto* files = d.findChild<QFileSystemModel*>("qt_filesystem_model");
    ASSERT_NE(files, nullptr);
    // Started before the accept, since a box that the accept opened would block in its own loop;
    // any box is recorded so the final check can show it.
    QTimer answer;  // a box that the Enter would open is recorded and closed
    QObject::connect(&answer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked << box->text();
        box->close();
      }
    });
    answer.start(0);
    edit->setText("*.QPD");
    static_cast<QDialog&>(d).accept();  // as the Enter key in the file name does
    answer.stop();
    // Accepting with a pattern leaves the dialog open, puts the pattern into the file model's name
    // filters and leaves the selected filter as it was.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(files->nameFilters(), QStringList{"*.QPD"});
    EXPECT_EQ(d.selectedNameFilter(), "Standard File (*.DCK)");
    d.reject();
  });
  EXPECT_FALSE(qt.fileDialog(request).accepted);
  EXPECT_TRUE(asked.isEmpty()) << asked.join(" | ").toStdString();
}

TEST(QtInteraction, SaveDialogAppendsTheDefaultExtension) {
  KeepCurrentDir keep;
  QTemporaryDir dir;
  QtInteraction qt;
  FileDialogRequest request;
  request.save = true;
  request.filter = "Decks|*.DCK";
  request.initialDir = dir.path();
  request.fileName = "first";
  request.defaultExt = "DCK";
  onModal<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    // The dialog keeps Qt's overwrite confirmation switched on.
    EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d.findChild<QLineEdit*>("fileNameEdit")->text(), "first");
    d.selectFile("new");
    static_cast<QDialog&>(d).accept();  // as the Open button does
  });
  const FileDialogResult r = qt.fileDialog(request);
  EXPECT_TRUE(r.accepted);
  // "new" becomes an absolute path in the dialog's directory, with the default extension appended.
  EXPECT_EQ(r.fileName, QDir(dir.path()).absoluteFilePath("new.DCK"));
  // With a single filter the index is 1.
  EXPECT_EQ(r.filterIndex, 1);
}

TEST(QtInteraction, SaveDialogAsksBeforeOverwriting) {
  KeepCurrentDir keep;
  QTemporaryDir dir;
  QFile(dir.path() + "/old.DCK").open(QIODevice::WriteOnly);
  QtInteraction qt;
  FileDialogRequest request;
  request.save = true;
  request.filter = "Decks|*.DCK";
  request.initialDir = dir.path();
  request.defaultExt = "DCK";
  for (const bool overwrite : {false, true}) {
    bool asked = false;
    onModal<QFileDialog>([&](QFileDialog& d) {
      d.selectFile("old");
      // Waits for the overwrite box above the file dialog; passing &d stops the already open file
      // dialog from being taken for it.
      onModal<QMessageBox>([&](QMessageBox& box) {
        asked = true;
        box.button(overwrite ? QMessageBox::Yes : QMessageBox::No)->click();
      }, &d);
      static_cast<QDialog&>(d).accept();
      if (d.isVisible())  // kept open after the No
        d.reject();
    });
    const FileDialogResult r = qt.fileDialog(request);
    EXPECT_TRUE(asked);
    // Only Yes accepts; after No the dialog stays open and is rejected, so the result is not
    // accepted.
    EXPECT_EQ(r.accepted, overwrite);
    if (overwrite) {
      EXPECT_EQ(r.fileName, QDir(dir.path()).absoluteFilePath("old.DCK"));
    }
  }
}

TEST(QtInteraction, DirectoryInputAndModalDialogs) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
  QtInteraction qt;
  onModal<QFileDialog>([&](QFileDialog& d) {
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    // The directory dialog lists directories only and starts in the given directory.
    EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(d.directory().canonicalPath(), QDir(dir.path()).canonicalPath());
    d.selectFile(dir.path() + "/sub");
    static_cast<QDialog&>(d).accept();  // as the Open button does
  });
  QString chosen;
  EXPECT_TRUE(qt.selectDirectory("Tool directory", dir.path(), chosen));
  EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(dir.path() + "/sub").canonicalPath());

  onModal<QInputDialog>([](QInputDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Runs");
    EXPECT_EQ(d.labelText(), "Number of runs:");
    EXPECT_EQ(d.textValue(), "5");
    d.setTextValue("12");
    static_cast<QDialog&>(d).accept();  // as the Open button does
  });
  QString value = "5";
  EXPECT_TRUE(qt.inputQuery("Runs", "Number of runs:", value));
  EXPECT_EQ(value, "12");
  onModal<QInputDialog>([](QInputDialog& d) { d.reject(); });
  EXPECT_FALSE(qt.inputQuery("Runs", "Number of runs:", value));
  // A rejected query returns false and keeps the previous value.
  EXPECT_EQ(value, "12");

  QPrinter printer;
  // The printer dialog is matched as a plain QDialog; rejecting it makes printerSetup return
  // false.
  onModal<QDialog>([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(qt.printerSetup(printer));

  QDialog dialog;
  // A code given to done() passes through unchanged, accept gives mrOk, and reject or close gives
  // mrCancel.
  const struct { std::function<void(QDialog&)> act; int result; } cases[] = {
    {[](QDialog& d) { d.done(mrYes); }, mrYes},
    {[](QDialog& d) { d.accept(); }, mrOk},
    {[](QDialog& d) { d.reject(); }, mrCancel},
    {[](QDialog& d) { d.close(); }, mrCancel},
  };
  for (const auto& c : cases) {
    onModal<QDialog>(c.act);
    EXPECT_EQ(qt.showModal(dialog), c.result);
  }
}
