// Writes the default settings file QORHUB.DFT of an installation, at build time:
//   DftWriter HOMEDIR
// No directory of the build tree is stored: the QORSIM directory stays empty, so that the
// programs fall back to their own home directory wherever the installation is copied or moved,
// and a tool directory is stored only for a tool the installation has.
#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/Setup.h"
#include "workbench/Shared.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv) {
  using namespace qor;
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: DftWriter HOMEDIR\n");
    return 2;
  }
  const QString dir = QDir::cleanPath(QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath());
  HomeDir = pathFromQ(dir);
  UnitSystem = 1;
  IncludeHeader = 1;
  IncludeSimCard = 1;
  Use32Bit = 1;
  CompileCommand = "gfortran -c";
  RebuildCommand = "make -f BLDQOR.DAT UPDATE";
  UserCommand = "";
  QorsimDir.clear();
  const std::pair<std::string*, const char*> tools[] = {{&PlanixDir, "PLANIX"},
                                                        {&MuraxoDir, "MURAXO"},
                                                        {&ZevDir, "ZEV"},
                                                        {&TidexDir, "TIDEX"},
                                                        {&GridderDir, "GRIDDER"}};
  for (const auto& [setting, name] : tools) {
    const std::string dir = HomeDir + "/" + name;
    *setting = QFileInfo(pathToQ(dir)).isDir() ? dir : std::string();
  }
  const std::string path = HomeDir + "/QORHUB.DFT";
  if (!replaceFileAtomically(path, EncodeDFT())) {
    std::fprintf(stderr, "DftWriter: %s could not be written: %s\n", path.c_str(),
                 WriteFailureReason().c_str());
    return 1;
  }
  return 0;
}
