#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qor;

namespace {
// What the recording program wrote: its working directory, then its arguments.
QStringList recorded(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QList<QByteArray> parts = f.readAll().split('\0');
  parts.removeLast();
  QStringList out;
  for (const QByteArray& p : parts)
    out << QString::fromLocal8Bit(p);
  return out;
}
} // namespace

TEST(Process, ArgumentsArriveUnchangedAndTheExitCodeComesBack) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  const QString odd = "a b;$(touch x)&|'q\".dck";
  const ProcessResult r =
      startAndWait(QOR_ARG_RECORDER, {out, "7", odd, "/N"}, dir.path());
  ASSERT_TRUE(r.started) << r.error.toStdString();
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_EQ(recorded(out), (QStringList{QDir(dir.path()).canonicalPath(), odd, "/N"}));
  EXPECT_FALSE(QFile::exists(dir.filePath("x"))) << "no shell ran";
}

TEST(Process, CommandLineIsSplitAndExtraArgumentsStayWhole) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  const QString deck = dir.filePath("my deck;rm.DCK");
  const ProcessResult r =
      startAndWait(QString("\"%1\" \"%2\" 0 -x \"two words\"").arg(QOR_ARG_RECORDER, out), {deck});
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  const QStringList args = recorded(out);
  ASSERT_EQ(args.size(), 4);
  EXPECT_EQ(args.mid(1), (QStringList{"-x", "two words", deck}));
}

TEST(Process, FailuresAreReportedNotHidden) {
  const ProcessResult missing = startAndWait("/no/such/program", {}, {});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.isEmpty());
  EXPECT_FALSE(startAndWait(QString("   ")).started);

  QTemporaryDir dir;
  const ProcessResult killed = startAndWait(QOR_ARG_RECORDER, {dir.filePath("o"), "kill"}, {});
  EXPECT_TRUE(killed.started);
  EXPECT_NE(killed.exitCode, 0);
  EXPECT_FALSE(startDetached("/no/such/program", {}, {}));
}

TEST(Process, EventsAreHandledWhileWaiting) {
  QTemporaryDir dir;
  const QString flag = dir.filePath("go");
  bool timerRan = false;
  // The child waits for a file that only a timer of this process creates: the wait can only end
  // if events are handled meanwhile.
  QTimer::singleShot(50, [&] {
    timerRan = true;
    QFile f(flag);
    f.open(QIODevice::WriteOnly);
  });
  const ProcessResult r = startAndWait(QOR_ARG_RECORDER, {dir.filePath("o"), "await:" + flag}, {});
  EXPECT_TRUE(timerRan);
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Process, DetachedStartDoesNotWait) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  ASSERT_TRUE(startDetached(QString("\"%1\" \"%2\" 0 hello").arg(QOR_ARG_RECORDER, out)));
  for (int i = 0; i < 500 && !QFile::exists(out); ++i)
    QThread::msleep(10);
  EXPECT_EQ(recorded(out).mid(1), QStringList{"hello"});
}
