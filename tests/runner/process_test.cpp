// The runner as a process of its own: what only a real process shows (the exit code, the lock
// that the system drops however the runner ends, the kernel's files written by the end).
#include "RunnerTestSupport.h"

#include "platform/ScriptedInteraction.h"
#include "runner/logic/Prog32U.h"
#include "runner/Qor32Start.h"

#include <QProcess>

using namespace qor;
using runnertest::Installation;

namespace {

class RunnerProcess : public ::testing::Test {
protected:
  RunnerProcess() {
    EXPECT_TRUE(QFile::link(RUNNER_EXE, inst.exe()));  // a link: the kernel beside it is used
  }
  void start(QProcess& p, const QString& script, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QOR_FAKE_KERNEL", "log=" + inst.logPath() + ";" + script);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(inst.root());
    p.start(inst.exe(), args);
    ASSERT_TRUE(p.waitForStarted(30000));
  }
  // The runner of this test process, as a second instance; its boxes are scripted.
  int runHere(const QString& deck) {
    runnertest::setKernelScript("t1=0");
    const QString dir = QDir::currentPath();
    TRunnerStart start(ExitMode::RecordCode);
    const int code = start.RunnerStart(inst.exe(), {deck, "/N"});
    QDir::setCurrent(dir);
    return code;
  }
  Installation inst;
};

TEST_F(RunnerProcess, UnattendedRunEndsWithZeroAndTheKernelsFilesComplete) {
  const QString deck = inst.deck();
  QProcess p;
  start(p, "t1=499", {deck, "/n"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  // The fake kernel writes its log only when it is unloaded: all of it is there.
  const QStringList log = inst.log();
  ASSERT_EQ(log.size(), 501);
  EXPECT_EQ(log.first(), "init " + inst.root() + " " + deck);
  EXPECT_EQ(log.last(), "step 500 " + inst.path("decks"));
}

TEST_F(RunnerProcess, SecondInstanceIsRefusedWhileOneRuns) {
  QProcess first;
  start(first, "t1=3;hold=1", {inst.deck(), "/N"});
  ASSERT_TRUE(first.waitForReadyRead(30000));  // the first step call is under way
  EXPECT_EQ(first.readAll(), "ready\n");
  {
    ScriptedInteraction ui;
    ui.expectMessage(mrOk, "Only one QORSIM application is allowed.");
    EXPECT_EQ(runHere(inst.deck("b/B.DCK")), 1);
  }
  first.write("go");
  ASSERT_TRUE(first.waitForFinished(60000));
  EXPECT_EQ(first.exitCode(), 0);
  ScriptedInteraction ui;
  EXPECT_EQ(runHere(inst.deck("b/B.DCK")), 0);
}

TEST_F(RunnerProcess, KilledRunnerLeavesNoLockBehind) {
  QProcess first;
  start(first, "t1=3;hold=1", {inst.deck(), "/N"});
  ASSERT_TRUE(first.waitForReadyRead(30000));
  first.kill();
  ASSERT_TRUE(first.waitForFinished(30000));
  ScriptedInteraction ui;
  EXPECT_EQ(runHere(inst.deck("b/B.DCK")), 0);
}

} // namespace
