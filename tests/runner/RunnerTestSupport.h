#pragma once
// A throw-away installation for one runner test: a directory with the fake kernel as
// QORCORE32.so, the runner's path in it, and helpers for decks, err.txt and the kernel's log.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace runnertest {

inline QString fakeKernel() { return FAKE_KERNEL; }
inline QString fakeKernelNoEntry() { return FAKE_KERNEL_NOENTRY; }

// The fake kernel's script for the next initialise call (see FakeKernel.cpp).
inline void setKernelScript(const QString& script) {
  qputenv("QOR_FAKE_KERNEL", script.toUtf8());
}

// Sets or unsets an environment variable for one test and restores it afterwards.
class EnvVar {
public:
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

class Installation {
public:
  explicit Installation(const QString& kernel = fakeKernel()) {
    if (!kernel.isEmpty()) QFile::copy(kernel, path("QORCORE32.so"));
  }
  QString root() const { return dir_.path(); }
  QString path(const QString& rel) const { return dir_.filePath(rel); }
  QString exe() const { return path("QORSIM32"); }
  // Writes a file (creating its directories) and returns its path.
  QString write(const QString& rel, const QByteArray& bytes) const {
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
  }
  QString deck(const QString& rel = "decks/RUN.DCK") const { return write(rel, "SIMULATION 0 10 1\r\nEND\r\n"); }
  QString logPath() const { return path("kernel.log"); }
  // The kernel's log lines; the kernel writes them only when it is unloaded.
  QStringList log() const {
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }

private:
  QTemporaryDir dir_;
};

} // namespace runnertest
