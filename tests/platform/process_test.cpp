/*
 * Runs a recorder program through startAndWait and startDetached and checks what reached it. The
 * tests expect it to write its working directory and then its arguments, each ended by a NUL, to
 * the file named by its first argument, and to act on its second: an exit code, kill or await.
 * ProcessTest gives each test its own temporary directory for that file. The tests cover argument
 * lists, command lines split by splitCommandLine without a shell, failing starts, a killed child
 * and events handled while waiting.
 */
#include "platform/Process.h"
#include "platform/text/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <thread>

using namespace qor;

namespace {

const QString kRecorder = QStringLiteral(QOR_ARG_RECORDER);

class ProcessTest : public ::testing::Test {
protected:
  QString out() const { return dir.path() + "/args.bin"; }
  // The recorded working directory followed by the recorded arguments.
  QStringList recorded() const {
    // Missing output gives a list no test expects, so the failure shows why. Each item ends in a
    // NUL, so "dir\0a\0" splits into dir, a and an empty tail, which is dropped; an empty argument
    // in the middle stays as an empty item.
    const auto bytes = readFileBytes(out().toStdString());
    if (!bytes)
      return {"<nothing recorded>"};
    QStringList items = QString::fromUtf8(bytes->data(), qsizetype(bytes->size())).split(QChar(0));
    items.removeLast();  // after the last NUL
    return items;
  }
  QTemporaryDir dir;
};

// Blanks, an empty string, quotes, a backslash and shell signs: any shell or quoting step on the
// way would change one of them.
const QStringList kAwkwardArgs = {"a b;$(x)&.dck", "", "*", "'q'", "\"dq\"", "x\\y", "$HOME", "|&<>"};

} // namespace

TEST_F(ProcessTest, ArgumentsArriveUnchangedAndTheExitCodeComesBack) {
  const ProcessResult r = startAndWait(kRecorder, QStringList{out(), "7"} + kAwkwardArgs, {});
  EXPECT_TRUE(r.started) << r.error.toStdString();
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(recorded(), QStringList{QDir::currentPath()} + kAwkwardArgs);
}

TEST_F(ProcessTest, RunsInTheWorkingDirectory) {
  const QString work = dir.path() + "/work dir";
  ASSERT_TRUE(QDir().mkdir(work));
  const ProcessResult r = startAndWait(kRecorder, {out(), "0"}, work);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  // The expected entry is the canonical path of the directory, whose name holds a blank.
  EXPECT_EQ(recorded(), QStringList{QFileInfo(work).canonicalFilePath()});
}

TEST_F(ProcessTest, ACommandLineIsSplitWithoutAShellAndExtraArgumentsStayWhole) {
  // The quoted program, the quoted output path and the quoted one two each make one argument, and
  // $(four) stays as plain text; the extra list is appended after splitting and is not split
  // itself.
  const QString line = "\"" + kRecorder + "\" \"" + out() + "\" 3 \"one two\" three $(four)";
  const ProcessResult r = startAndWait(line, {"a b;$(x)&.dck", "c d"});
  EXPECT_TRUE(r.started) << r.error.toStdString();
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(recorded(), (QStringList{QDir::currentPath(), "one two", "three", "$(four)",
                                     "a b;$(x)&.dck", "c d"}));
}

TEST(SplitCommandLine, BlanksSeparateDoubleQuotesGroupNothingElseIsSpecial) {
  const struct { const char* line; QStringList args; } cases[] = {
    {"prog  a\tb ", {"prog", "a", "b"}},
    {"\"/opt/my tools/ed\" -x", {"/opt/my tools/ed", "-x"}},
    {"ed 'a b'", {"ed", "'a", "b'"}},
    {"ed a\\b $(x);y&", {"ed", "a\\b", "$(x);y&"}},
    {"ed \"say \"\"\"hi\"\"\"\"", {"ed", "say \"hi\""}},
    {"", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
}

TEST_F(ProcessTest, FailuresToStartAndCrashes) {
  const ProcessResult missing = startAndWait(dir.path() + "/no such program", {}, {});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.isEmpty());

  const ProcessResult empty = startAndWait("   ");
  EXPECT_FALSE(empty.started);
  EXPECT_FALSE(empty.error.isEmpty());

  // With kill the child ends abnormally, which startAndWait reports as started with exit code -1.
  const ProcessResult killed = startAndWait(kRecorder, {out(), "kill"}, {});
  EXPECT_TRUE(killed.started);
  EXPECT_EQ(killed.exitCode, -1);

  EXPECT_FALSE(startDetached(dir.path() + "/no such program", {}, {}));
  EXPECT_FALSE(startDetached(""));
}

TEST_F(ProcessTest, EventsAreHandledWhileWaiting) {
  // The child ends only after a timer of ours has run, which needs our event loop.
  const QString release = dir.path() + "/release";
  QTimer::singleShot(0, [&] { QFile(release).open(QIODevice::WriteOnly); });
  const ProcessResult r = startAndWait(kRecorder, {out(), "await:" + release}, {});
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ProcessTest, StartsDetached) {
  const QString line = "\"" + kRecorder + "\" \"" + out() + "\" 0";
  ASSERT_TRUE(startDetached(line, {"a b;$(x)&.dck"}));
  QElapsedTimer clock;  // nothing to wait on but the file it writes
  clock.start();
  // Polls every 2 ms for up to 20 seconds for the output file.
  while (!QFileInfo::exists(out()) && clock.elapsed() < 20000)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(recorded(), (QStringList{QDir::currentPath(), "a b;$(x)&.dck"}));
}
