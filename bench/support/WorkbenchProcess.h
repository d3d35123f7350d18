#pragma once
// The workbench measured as a process of its own on a virtual X display, as a user starts it.
// In the child: the workbench started on a home of its own with its about box answered, shown
// and painted, and what a child measures with (a paint awaited, the process's CPU time); it
// prints its figures as lines of a name and a number. In the benchmark: the display, and the
// child run to its end with its figures and its peak memory.
#include "bench/support/Processes.h"
#include "bench/support/VirtualDisplay.h"
#include "platform/ScriptedInteraction.h"
#include "qorhub/Qorhub.h"
#include "tests/workbench/HomeFixture.h"
#include "workbench/logic/StartPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <charconv>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace benchsupport {

// ---- In the child processes

// Handles events until the widget has been painted (and so shown on the screen) after now, for
// at most timeoutMs.
inline bool WaitForPaint(QWidget* widget, qint64 timeoutMs = 60000) {
  struct PaintSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) seen = true;
      return false;
    }
  } filter;
  widget->installEventFilter(&filter);
  QElapsedTimer deadline;
  deadline.start();
  while (!filter.seen && deadline.elapsed() < timeoutMs) QCoreApplication::processEvents();
  widget->removeEventFilter(&filter);
  return filter.seen;
}

// The CPU time of the process so far, all its threads, in milliseconds.
inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The workbench on a home of its own, started as the program starts, its about box answered,
// shown at 1000 by 800 and painted; Form is null when it did not come up.
struct Workbench {
  HomeFixture home;
  qor::ScriptedInteraction ui;
  std::unique_ptr<qor::TQORHUBFORM> Form;

  Workbench() {
    const qor::TStartPaths paths(home.exe("", "QORHUB"));
    WriteInstalledSettings(paths);
    ui.expectModal([](QDialog&) { return int(qor::mrOk); }, "AboutBox");
    int code = 0;
    auto form = qor::StartQORHUB(paths, code);
    if (!form) return;
    form->resize(1000, 800);
    form->show();
    if (WaitForPaint(form.get())) Form = std::move(form);
  }

  // Opens path as File > Open does and gives the document window of type T it made; null when
  // the file did not open as one.
  template <class T> T* Open(const char* path) const {
    if (!Form->OpenFile(path)) return nullptr;
    T* opened = nullptr;
    for (qor::TDocForm* d : Form->DocWindows())
      if (auto* t = qobject_cast<T*>(d)) opened = t;
    return opened;
  }
};

// ---- In the benchmark

// What a child printed, and its peak memory; ok when it ran and ended with exit code 0.
struct Figures {
  std::map<std::string, double> values;
  double peakMiB = 0;
  bool ok = false;
};

// The variables for the programs to run on the benchmark's own display; none when it cannot
// be started.
inline std::vector<std::string> DisplayEnv() {
  static const VirtualDisplay display;
  if (!display.ok()) return {};
  return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name(), "LC_ALL=C.UTF-8"};
}

// Runs args (the benchmark's own executable in a child's mode) in dir on the display.
inline Figures RunChild(const std::string& dir, const std::vector<std::string>& args) {
  Figures f;
  const std::vector<std::string> env = DisplayEnv();
  if (env.empty()) return f;
  std::string out;
  const auto t = Run(dir, args, env, &out);
  if (!t) return f;
  f.peakMiB = t->peakKiB / 1024.0;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t nl = out.find('\n', at);
    const std::string line = out.substr(at, nl - at);
    at = nl == std::string::npos ? out.size() : nl + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    double v = 0;
    std::from_chars(line.data() + space + 1, line.data() + line.size(), v);
    f.values[line.substr(0, space)] = v;
  }
  f.ok = true;
  return f;
}

}  // namespace benchsupport
