#pragma once
// A temporary home directory of the workbench with the files the program looks for there.
#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/Shared.h"
#include "workbench/logic/SetupSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

using namespace qor;

struct HomeFixture {
  // The workbench makes its home current: removed while current, it would leave the tests that
  // follow in no directory at all.
  ~HomeFixture() {
    const QString current = QDir::currentPath();
    if (current == dir.path() || current.startsWith(dir.path() + "/"))
      QDir::setCurrent(QDir::tempPath());
  }
  // Not named after the application: a name holding QORPAD would mean editor mode.
  QTemporaryDir dir{QDir::tempPath() + "/wbtest-XXXXXX"};
  // The executable's path inside the temporary directory (sub may name a subdirectory).
  std::string exe(const std::string& sub = "", const std::string& name = "QORHUB") const {
    std::string d = qor::pathFromQ(dir.path());
    if (!sub.empty()) {
      d += "/" + sub;
      QDir().mkpath(qor::pathToQ(d));
    }
    return d + "/" + name;
  }
  std::string home() const { return qor::pathFromQ(dir.path()); }
  std::string path(const std::string& name) const { return home() + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    QFile f(qor::pathToQ(path(name)));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string read(const std::string& name) const {
    QFile f(qor::pathToQ(path(name)));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
  bool exists(const std::string& name) const { return QFile::exists(qor::pathToQ(path(name))); }
};

// What a test changes in the settings of a fresh installation before the workbench starts.
using SettingsChange = std::function<void(qor::TSetupSettings&)>;

// The settings of a fresh installation in the home directory of the program started by paths,
// its QORSIM directory the home directory, changed by `change`, written to the QORHUB.DFT there.
inline void WriteInstalledSettings(const qor::TStartPaths& paths,
                                   const SettingsChange& change = {}) {
  qor::TSetupSettings settings;
  settings.QorsimDir = paths.HomeDir;
  if (change) change(settings);
  qor::replaceFileAtomically(paths.HomeDir + "/QORHUB.DFT", qor::EncodeDFT(settings));
}

inline const char* kCfgSet =
    "QORSIM kernel options\r\n"
    "Y  Display simulation status\r\n"
    "y  Write QORSIM header\r\n"
    "N  Write printer labels\r\n"
    "Y  Write output units\r\n"
    "n  Check for unlinked subroutines\r\n"
    "Y  Check input-output connections\r\n"
    "N  Print warning messages\r\n";
