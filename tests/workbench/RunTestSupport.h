#pragma once
// What the run and tool tests share beyond the started workbench: copies of the recording
// program in place of the runner and the tools, and the calls it recorded.
#include "WorkbenchTestSupport.h"

#include "plots_tables/Table.h"
#include "plots_tables/logic/Newtable_Columns.h"
#include "workbench/EditorU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qor;

// A program's arguments.
using Args = std::vector<std::string>;

// The question of Exit while a run is waited for.
inline const char* const kLeaveQuestion =
    "QORSIM is still running. OK ends QORHUB and leaves the run";

struct RecordedCall {
  std::string prog; // file name of the program
  std::string cwd;
  std::vector<std::string> args;
};

class RunTestBase : public WorkbenchTest {
protected:
  void SetUp() override {
    record = home.path("record.txt");
    qputenv("QOR_RECORD_FILE", QFile::encodeName(qor::pathToQ(record)));
    for (const char* v : {"QOR_RECORD_HOLD", "QOR_RECORD_RESULTS", "QOR_RECORD_FORWARD"})
      qunsetenv(v);
  }
  void TearDown() override {
    WorkbenchTest::TearDown();
    for (const char* v : {"QOR_RECORD_FILE", "QOR_RECORD_HOLD", "QOR_RECORD_RESULTS",
                          "QOR_RECORD_FORWARD"})
      qunsetenv(v);
  }

  // A copy of the recording program at dir/name (the directory is made).
  static std::string install(const std::string& dir, const std::string& name) {
    QDir().mkpath(qor::pathToQ(dir));
    const std::string path = dir + "/" + name;
    QFile::remove(qor::pathToQ(path));
    EXPECT_TRUE(QFile::copy(RECORDER_PATH, qor::pathToQ(path))) << path;
    return path;
  }

  std::vector<RecordedCall> calls() const {
    std::vector<RecordedCall> out;
    const auto lines = qor::readTextLines(record, false);
    if (!lines) return out;
    RecordedCall c;
    for (const std::string& l : *lines) {
      if (l.rfind("prog=", 0) == 0) c = RecordedCall{l.substr(5), {}, {}};
      else if (l.rfind("cwd=", 0) == 0) c.cwd = l.substr(4);
      else if (l.rfind("arg=", 0) == 0) c.args.push_back(l.substr(4));
      else if (l == "end") out.push_back(c);
    }
    return out;
  }

  // For programs started without waiting: handles events until n calls are recorded.
  bool waitForCalls(std::size_t n) const {
    QElapsedTimer clock;
    clock.start();
    while (calls().size() < n && clock.elapsed() < 20000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return calls().size() >= n;
  }

  // Holds every recorded program until `action` has run (or, with releaseAfter false, until
  // release() is called); the action runs inside the wait for the program, once n calls are
  // recorded.
  void duringRun(std::size_t n, std::function<void()> action, bool releaseAfter = true) {
    const std::string hold = home.path("release");
    QFile::remove(qor::pathToQ(hold));
    qputenv("QOR_RECORD_HOLD", QFile::encodeName(qor::pathToQ(hold)));
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [this, timer, n, action, releaseAfter] {
      if (calls().size() < n) return;
      timer->stop();
      timer->deleteLater();
      action();
      if (releaseAfter) release();
    });
    timer->start();
  }
  // Lets the programs held by duringRun end.
  void release() { home.write("release", ""); }

  // Handles events until the file exists (a program that runs by itself writes it).
  bool waitForFile(const std::string& path) const {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(qor::pathToQ(path)) && clock.elapsed() < 20000) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return QFile::exists(qor::pathToQ(path));
  }

  // The table window on a deck: one column per name, values[r - 1] the values of run r.
  TTableForm* makeTable(const std::string& deck, const std::vector<std::string>& names,
                        const std::vector<std::vector<long double>>& values) {
    const int runs = static_cast<int>(values.size());
    auto* table = new TTableForm(runs, static_cast<int>(names.size()));
    TTableColumnList columns = NewTableColumns(names, runs);
    for (std::size_t r = 0; r < values.size(); ++r)
      for (std::size_t k = 0; k < names.size(); ++k)
        columns[k].Values[r + 1] = values[r][k];
    table->ChangeTable({.Columns = std::move(columns)});
    table->SetDeckFileName(deck);
    form->CurrentTable = table;
    return addWindow(table);
  }

  template <class T> T* addWindow(T* window) {
    if (!window->mdiArea()) form->AddDocument(window);
    window->show();
    form->mdiArea()->setActiveSubWindow(window);
    form->ActiveChild = window;
    form->UpdateMenu();
    return window;
  }

  std::string record;
};
