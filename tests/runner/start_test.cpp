// The runner's start-up and runs inside the test process: the exit codes, the command line,
// the kernel calls, the error reports and the progress form, with every box scripted.
#include "RunnerTestSupport.h"

#include "platform/ProgramIcon.h"
#include "platform/ScriptedInteraction.h"
#include "runner/About.h"
#include "runner/Backdrop.h"
#include "runner/logic/InstanceLock.h"
#include "runner/logic/Prog32U.h"
#include "runner/Prog32UForm.h"
#include "runner/Prog32UGauge.h"
#include "runner/Qor32.h"
#include "runner/Qor32Start.h"
#include "runner/Zoomu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

using namespace qor;
using runnertest::Installation;
using runnertest::setKernelScript;

namespace {

const QString kListing = "\rCheck the listing file for more information!";

class RunnerRun : public ::testing::Test {
protected:
  void SetUp() override {
    startDir_ = QDir::currentPath();
    QDir::setCurrent(inst.root());
  }
  void TearDown() override {
    end();
    QDir::setCurrent(startDir_);
  }
  // Script for the fake kernel; its log goes to the installation.
  void kernel(const QString& script) { setKernelScript("log=" + inst.logPath() + ";" + script); }
  // Each run has a runner of its own, in start; the one before ends first.
  int run(const QStringList& args, const QString& exe = {}) {
    end();
    start.emplace(ExitMode::RecordCode);
    return start->RunnerStart(exe.isEmpty() ? inst.exe() : exe, args);
  }
  // A runner that still runs (one waiting for Continue) ends: its kernel is unloaded, so that
  // its log is written, and the single-instance lock is free again.
  void end() {
    if (start && !start->Runner.Ended()) start->Runner.ExitRunner(0);
    start.reset();
  }
  const ScriptedInteraction::Record& lastBox() const { return ui.records.back(); }
  int stepsLogged() const {
    int n = 0;
    for (const QString& line : inst.log()) n += line.startsWith("step ");
    return n;
  }

  Installation inst;
  ScriptedInteraction ui;
  std::optional<TRunnerStart> start;
  QString startDir_;
};

TEST_F(RunnerRun, UnattendedRunMakesEveryStepInTheDeckDirectoryAndEndsWithZero) {
  const QString deck = inst.deck();
  kernel("t0=0;t1=9;dt=1");
  EXPECT_EQ(run({deck, "/N"}), 0);
  EXPECT_TRUE(ui.records.empty());
  // Unloaded by the end, so the kernel's buffered log is on disk.
  EXPECT_FALSE(start->Runner.KernelLib);
  const QStringList log = inst.log();
  ASSERT_EQ(log.size(), 11);
  EXPECT_EQ(log[0], "init " + inst.root() + " " + deck);  // initialised in the start directory
  EXPECT_EQ(log[10], "step 10 " + inst.path("decks"));
  EXPECT_EQ(QDir::currentPath(), inst.path("decks"));
}

TEST_F(RunnerRun, OptionWordOnlyInTheSecondArgument) {
  const QString deck = inst.deck();
  struct Case { QStringList args; bool unattended; } cases[] = {
      {{deck, "/n"}, true}, {{deck, "x/Ny"}, true}, {{deck}, false}, {{deck, ""}, false},
      {{deck, "-x", "/N"}, false},
  };
  for (const Case& c : cases) {
    kernel("t1=2");
    const int code = run(c.args);
    EXPECT_EQ(start->Runner.Interactive, !c.unattended) << c.args.join(' ').toStdString();
    if (c.unattended) {
      EXPECT_EQ(code, 0);
    } else {
      EXPECT_EQ(code, kKeepRunning);  // waits for Continue
      ASSERT_TRUE(start->Prog32);
      EXPECT_EQ(start->Prog32->EndButton->text(), "Continue");
      start->Prog32->EndButton->click();
      EXPECT_EQ(start->Runner.ExitCode(), 0);
    }
    EXPECT_EQ(stepsLogged(), 3);
    QDir::setCurrent(inst.root());
  }
}

TEST_F(RunnerRun, DeckPathIsPassedAsGivenAndADeckWithoutDirectoryKeepsTheCurrentOne) {
  inst.write("lower.dck", "END\r\n");
  kernel("t1=0");
  EXPECT_EQ(run({"lower.dck", "/N"}), 0);
  const QStringList log = inst.log();
  ASSERT_EQ(log.size(), 2);
  EXPECT_EQ(log[0], "init " + inst.root() + " lower.dck");
  EXPECT_EQ(log[1], "step 1 " + inst.root());
}

TEST_F(RunnerRun, DeckDialogCancelledEndsWithZeroBeforeAnyKernelCall) {
  kernel("");
  ui.expectFileDialogCancel();
  EXPECT_EQ(run({}), 0);
  ASSERT_EQ(ui.records.size(), 1u);
  const FileDialogRequest& r = ui.records[0].file;
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.fileName, "*.DCK");
  EXPECT_EQ(r.filter, "Standard File (*.DCK)|*.DCK|QORPAD File (*.QPD)|*.QPD|"
                      "PLANIX File (*.DEK)|*.DEK|All files (*.*)|*.*");
  EXPECT_FALSE(QFile::exists(inst.logPath()));
}

TEST_F(RunnerRun, DeckFromTheDialogRunsInteractively) {
  const QString deck = inst.deck("other/Chosen.QPD");
  kernel("t1=1");
  ui.expectFileDialog(FileDialogResult{true, deck, 2});
  EXPECT_EQ(run({""}), kKeepRunning);  // an empty first argument asks as well
  EXPECT_TRUE(start->Runner.Interactive);
  ASSERT_TRUE(start->Prog32);
  start->Prog32->EndButton->click();
  EXPECT_EQ(start->Runner.ExitCode(), 0);
  // The dialog made the chosen deck's directory current, as the file dialogs do.
  EXPECT_EQ(inst.log().value(0), "init " + inst.path("other") + " " + deck);
}

TEST_F(RunnerRun, StartUpChecksEndWithOneAndTheirMessage) {
  struct Case { const char* name; QString kernelFile; QString exe; MsgType type; const char* caption; const char* text; };
  const Case cases[] = {
      {"another name", runnertest::fakeKernel(), "/QORSIM32X", MsgType::Plain, "Error", "Did not find default directory."},
      {"no kernel", "", "/QORSIM32", MsgType::Plain, "Error", "Did not find QORCORE32.so."},
      {"no entry", runnertest::fakeKernelNoEntry(), "/QORSIM32", MsgType::Plain, "Error", "Did not find QORSIM."},
  };
  for (const Case& c : cases) {
    Installation other(c.kernelFile);
    kernel("");
    ui.expectMessage(mrOk, c.text);
    EXPECT_EQ(run({inst.deck(), "/N"}, other.root() + c.exe), 1) << c.name;
    EXPECT_EQ(lastBox().message.type, c.type) << c.name;
    EXPECT_EQ(lastBox().message.caption, c.caption) << c.name;
    EXPECT_EQ(lastBox().message.text, c.text) << c.name;
    EXPECT_FALSE(QFile::exists(inst.logPath())) << c.name;
  }
}

TEST_F(RunnerRun, SecondInstanceIsRefused) {
  // Another holder of the lock file (a flock is per open file, so this counts as one).
  const TResult<std::string> lockDir = InstanceLockDirectory();
  ASSERT_TRUE(lockDir) << lockDir.Error();
  const std::string lockFile = *lockDir + "/" + kInstanceLockName;
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  kernel("");
  ui.expectMessage(mrOk, "Only one QORSIM application is allowed.");
  EXPECT_EQ(run({inst.deck(), "/N"}), 1);
  EXPECT_EQ(lastBox().message.type, MsgType::Error);
  EXPECT_EQ(lastBox().message.caption, "ERROR");
  // In front of the running runner's progress form, which stays on top.
  EXPECT_TRUE(lastBox().message.onTop);
  EXPECT_FALSE(QFile::exists(inst.logPath()));
  ::close(fd);

  kernel("t1=0");
  EXPECT_EQ(run({inst.deck(), "/N"}), 0);  // free again once the other holder is gone
}

TEST_F(RunnerRun, ALockThatCannotBeMadeStopsTheRunWithAMessage) {
  // No private runtime directory, and the private one in the temporary directory is a link that
  // someone else could have laid.
  const QString tmp = inst.path("tmp");
  QDir().mkpath(tmp + "/elsewhere");
  const QString fallback = tmp + "/qorsim32-" + QString::number(::geteuid());
  ASSERT_TRUE(QFile::link(tmp + "/elsewhere", fallback));
  runnertest::EnvVar runtime("XDG_RUNTIME_DIR", std::nullopt);
  runnertest::EnvVar tmpdir("TMPDIR", tmp.toStdString());
  kernel("");
  const QString text = "The lock that allows only one QORSIM application cannot be made: " +
                       fallback + " is a symbolic link.";
  ui.expectMessage(mrOk, text);
  EXPECT_EQ(run({inst.deck(), "/N"}), 1);
  EXPECT_EQ(lastBox().message.type, MsgType::Error);
  EXPECT_EQ(lastBox().message.caption, "ERROR");
  EXPECT_EQ(lastBox().message.text, text);
  EXPECT_FALSE(QFile::exists(inst.logPath()));  // the kernel was never loaded
}

TEST_F(RunnerRun, InitialiseErrorIsReportedAndTheDirectoryStays) {
  inst.write("err.txt", "{error12} Bad unit number\r\ndropped\r\n:error\r\n");
  inst.write("decks/err.txt", "{error12} Text beside the deck\r\n");
  struct Case { int code; const char* caption; QString text; } cases[] = {
      {1003, "QORSIM ERRORS", "3 errors were found in the deck."},
      {1001, "QORSIM ERRORS", "One error was found in the deck."},
      {12, "QORSIM ERROR # 12", "Bad unit number:error."},  // err.txt of the start directory
  };
  for (const Case& c : cases) {
    kernel("init=" + QString::number(c.code));
    ui.expectMessage(mrOk, c.text);
    EXPECT_EQ(run({inst.deck(), "/N"}), 1) << c.code;  // reported in an unattended run too
    EXPECT_EQ(lastBox().message.type, MsgType::Error);
    EXPECT_EQ(lastBox().message.caption, c.caption);
    EXPECT_EQ(lastBox().message.text, c.text + kListing);
    EXPECT_EQ(QDir::currentPath(), inst.root());
    EXPECT_EQ(stepsLogged(), 0);
  }
}

TEST_F(RunnerRun, StepErrorEndsTheRunAtThatStep) {
  inst.write("decks/err.txt", "{error7} Unit 3 diverged\r\n:error\r\n");
  kernel("t1=20;fail=3:7");
  ui.expectMessage(mrOk, "Unit 3 diverged");
  EXPECT_EQ(run({inst.deck(), "/N"}), 1);
  EXPECT_EQ(lastBox().message.caption, "QORSIM ERROR # 7");
  EXPECT_EQ(lastBox().message.text, "Unit 3 diverged." + kListing);  // the deck's err.txt
  EXPECT_EQ(stepsLogged(), 3);  // no further kernel call
}

TEST_F(RunnerRun, RunParametersThatGiveNoRunAreReported) {
  struct Case { const char* script; const char* text; } cases[] = {
      {"dt=0", "The time step of the deck must be greater than 0."},
      {"dt=-0.5", "The time step of the deck must be greater than 0."},
      {"dt=nan", "The time step of the deck must be greater than 0."},
      {"t1=1e12;dt=1", "The start, stop and step of the deck give no valid number of time steps."},
      {"t0=1e39;t1=1e39;dt=1", "The start, stop and step of the deck give no valid number of time steps."},
  };
  for (const Case& c : cases) {
    kernel(c.script);
    ui.expectMessage(mrOk, c.text);
    EXPECT_EQ(run({inst.deck(), "/N"}), 1) << c.script;
    EXPECT_EQ(lastBox().message.type, MsgType::Error);
    EXPECT_EQ(lastBox().message.caption, "QORSIM ERROR");
    EXPECT_EQ(stepsLogged(), 0) << c.script;
  }
}

TEST_F(RunnerRun, DeckPathLongerThan79CharactersIsNeverCut) {
  const QString longDeck = inst.deck(QString(80, 'd') + "/RUN.DCK");
  kernel("");
  ui.expectMessage(mrOk, "longer than 79 characters");
  EXPECT_EQ(run({longDeck, "/N"}), 1);
  EXPECT_EQ(lastBox().message.caption, "Error");
  EXPECT_TRUE(lastBox().message.text.contains(longDeck));
  EXPECT_FALSE(QFile::exists(inst.logPath()));  // the kernel was never given a cut path
}

TEST_F(RunnerRun, DeckPathOf79CharactersRuns) {
  const QString deck = "decks/" + QString(79 - 6, 'e');
  inst.write(deck, "END\r\n");
  kernel("t1=0");
  EXPECT_EQ(run({deck, "/N"}), 0);
  EXPECT_EQ(inst.log().value(0), "init " + inst.root() + " " + deck);
}

TEST_F(RunnerRun, DeckDirectoryThatCannotBeEnteredEndsWithOne) {
  kernel("t1=5");
  const QString gone = inst.path("vanished/RUN.DCK");  // the fake kernel reads no deck
  ui.expectMessage(mrOk, "Could not make the deck's directory " + inst.path("vanished"));
  EXPECT_EQ(run({gone, "/N"}), 1);
  EXPECT_EQ(lastBox().message.caption, "Error");
  EXPECT_EQ(QDir::currentPath(), inst.root());
  EXPECT_EQ(inst.log().size(), 1);  // the initialise call only
}

TEST_F(RunnerRun, UnattendedDeckThatAsksForTheLivePlotRunsEveryStep) {
  kernel("t1=4;left=2;right=1;noplot=0");
  EXPECT_EQ(run({inst.deck(), "/N"}), 0);
  EXPECT_TRUE(start->Runner.OnlinePlot);
  EXPECT_EQ(stepsLogged(), 5);
}

// ---- The program's icon ----

// The runner's own icon, its live plot in small, on every window and in the about box, where
// the style's stock computer icon stood before.
TEST(RunnerIcon, OwnIconOnEveryWindowAndInTheAboutBox) {
  const QIcon icon = ProgramIcon(kRunnerName);
  ASSERT_FALSE(icon.isNull());
  const auto image = [](const QIcon& i, int size) {
    return i.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  for (const int size : {16, 32, 64}) {
    SCOPED_TRACE(size);
    const QImage drawn = image(icon, size);
    ASSERT_EQ(drawn.size(), QSize(size, size));
    // The plot's black area, the window's grey, the red and the green curve.
    int black = 0, grey = 0, red = 0, green = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QColor c = drawn.pixelColor(x, y);
        if (c.alpha() < 255) continue;
        black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
        grey += std::abs(c.red() - 192) < 16 && std::abs(c.green() - 192) < 16 &&
                std::abs(c.blue() - 192) < 16;
        red += c.red() > 100 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
        green += c.green() > 100 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
      }
    EXPECT_GT(black, size * size / 8);
    EXPECT_GT(grey, size * size / 16);
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
  }
  EXPECT_NE(image(icon, 32),
            image(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon), 32));

  SetUpApplication();
  EXPECT_EQ(QApplication::applicationName(), "QORSIM32");
  const QImage expected = image(icon, 32);
  TRunner runner(ExitMode::RecordCode);
  TOnlineWindow window(runner);
  TProg32 form(runner);
  TBackdrop backdrop;
  for (QWidget* w : std::initializer_list<QWidget*>{&window, window.ZoomWindow, window.AboutBox,
                                                   &form, &backdrop})
    EXPECT_EQ(image(w->windowIcon(), 32), expected) << w->objectName().toStdString();
  const auto* shown = window.AboutBox->findChild<QLabel*>("ProgramIcon");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), expected);
}

// ---- The backdrop ----

// The backdrop vanishes as soon as the open dialog or a message box appears, also when it never
// had the focus to lose (under a window manager the dialog may be activated first).
TEST(Backdrop, HidesWhenAnotherWindowOfTheRunnerShows) {
  TBackdrop backdrop;
  EXPECT_EQ(backdrop.objectName(), "Form1");
  EXPECT_EQ(backdrop.windowTitle(), "QORSIM");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(backdrop.geometry(), QRect(0, 0, screen.width(), screen.height() - 40));
  for (const bool activates : {false, true}) {
    backdrop.show();
    ASSERT_TRUE(backdrop.isVisible());
    QWidget box(nullptr, Qt::Dialog);
    box.setAttribute(Qt::WA_ShowWithoutActivating, !activates);
    box.show();
    EXPECT_FALSE(backdrop.isVisible()) << activates;
  }
}

// ---- The progress form ----

TEST_F(RunnerRun, ProgressFormLooksAsDesigned) {
  kernel("t1=0");
  ASSERT_EQ(run({inst.deck()}), kKeepRunning);
  TProg32* form = start->Prog32.get();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->objectName(), "Prog32");
  EXPECT_EQ(form->windowTitle(), "QORSIM");
  EXPECT_EQ(form->size(), QSize(313, 146));
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
  struct Ctl { const char* name; QRect rect; } ctls[] = {
      {"Gauge1", {50, 70, 217, 23}}, {"Button1", {112, 100, 89, 33}},
  };
  for (const Ctl& c : ctls) {
    QWidget* w = form->findChild<QWidget*>(c.name);
    ASSERT_TRUE(w) << c.name;
    EXPECT_EQ(w->geometry(), c.rect) << c.name;
  }
  // The two text labels size themselves to their text and stay inside the form; the heading,
  // wider in the stand-in face than in the old one, stands in the middle.
  EXPECT_EQ(form->InProgressLabel->y(), 14);
  EXPECT_EQ(form->ElapsedLabel->pos(), QPoint(50, 44));
  for (QLabel* l : {form->InProgressLabel, form->ElapsedLabel}) {
    EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text().trimmed()));
    EXPECT_LE(l->geometry().right(), form->width());
  }
  // The seconds stand behind the label's text, at 160 or further right when the text is wider.
  EXPECT_EQ(form->Elapsed->size(), QSize(107, 19));
  EXPECT_EQ(form->Elapsed->y(), 44);
  EXPECT_GE(form->Elapsed->x(), 160);
  EXPECT_GT(form->Elapsed->x(), form->ElapsedLabel->geometry().right());
  EXPECT_EQ(form->InProgressLabel->text(), "Calculations in progress..");
  EXPECT_TRUE(form->InProgressLabel->font().bold());
  EXPECT_EQ(form->InProgressLabel->font().pixelSize(), 19);
  EXPECT_EQ(form->ElapsedLabel->text(), "Elapsed time = ");
  EXPECT_EQ(form->Elapsed->text(), "0 sec");  // a run within the first second keeps 0
  EXPECT_TRUE(form->EndButton->font().bold());
  // As drawn, the heading's ink keeps a margin to both edges of the form, the same on each side.
  const QImage drawn = form->grab().toImage();
  int inkLeft = drawn.width(), inkRight = -1;
  for (int y = 14; y < 14 + form->InProgressLabel->height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (qGray(drawn.pixel(x, y)) < 128) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkRight, 0);
  const int marginLeft = inkLeft, marginRight = drawn.width() - 1 - inkRight;
  EXPECT_GE(std::min(marginLeft, marginRight), 10) << marginLeft << " " << marginRight;
  EXPECT_LE(std::abs(marginLeft - marginRight), 2) << marginLeft << " " << marginRight;
  EXPECT_TRUE(start->Runner.RunFinished);
  EXPECT_TRUE(start->Runner.StopRequested);
  EXPECT_FALSE(form->close());  // its frame cannot close it
  EXPECT_FALSE(start->Runner.Ended());
  form->EndButton->click();
  EXPECT_EQ(start->Runner.ExitCode(), 0);
}

TEST_F(RunnerRun, GaugeMovesOnlyWithAWholePercent) {
  kernel("t1=199");  // StepTotal 200
  std::vector<std::pair<int, int>> changes;  // (steps made, gauge value) at every change
  QTimer attach;  // the form exists once the run has started
  attach.setSingleShot(true);
  QObject::connect(&attach, &QTimer::timeout, [&] {
    QObject::connect(start->Prog32->ProgressGauge, &TGauge::valueChanged,
                     [&](int v) { changes.emplace_back(start->Runner.StepCount - 1, v); });
  });
  attach.start(0);
  ASSERT_EQ(run({inst.deck()}), kKeepRunning);
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[0], std::make_pair(2, 1));  // step 1 gives 0; 1.5 rounds to 2: the first change
  EXPECT_EQ(changes[1], std::make_pair(5, 2));  // step 4: 2.5 still rounds to 2; step 5: 3
  EXPECT_EQ(changes.back(), std::make_pair(198, 99));
  EXPECT_EQ(changes.size(), 99u);               // once per whole percent
  const TProg32& form = *start->Prog32;
  EXPECT_EQ(form.ProgressGauge->value(), 99);  // 201 / 200: 100.5 rounds to 100, minus 1
  EXPECT_EQ(form.FPercent, 99);
  EXPECT_EQ(form.EndButton->text(), "Continue");
}

TEST_F(RunnerRun, SingleStepShowsAFullGauge) {
  kernel("t1=0");
  ASSERT_EQ(run({inst.deck()}), kKeepRunning);
  EXPECT_EQ(start->Runner.StepTotal, 1);
  const TProg32& form = *start->Prog32;
  EXPECT_EQ(form.FPercent, 199);
  EXPECT_EQ(form.ProgressGauge->value(), 100);
  EXPECT_EQ(form.EndButton->text(), "Continue");
}

TEST_F(RunnerRun, AbortEndsWithZeroAfterTheStepUnderWay) {
  for (const char* option : {"", "/N"}) {
    kernel("t1=100000");
    int stepsAtClick = -1;
    QTimer abort;
    abort.setInterval(0);
    QObject::connect(&abort, &QTimer::timeout, [&] {
      if (start->Prog32 && start->Runner.StepCount - 1 >= 5 && stepsAtClick < 0) {
        EXPECT_EQ(start->Prog32->EndButton->text(), "Abort");
        stepsAtClick = start->Runner.StepCount - 1;
        start->Prog32->EndButton->click();
      }
    });
    abort.start();
    EXPECT_EQ(run({inst.deck(), option}), 0) << option;
    EXPECT_GE(stepsAtClick, 5);
    EXPECT_EQ(stepsLogged(), stepsAtClick) << option;  // no step call after the click
    QDir::setCurrent(inst.root());
  }
}

} // namespace
