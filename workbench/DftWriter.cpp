// Writes the default settings file QORHUB.DFT of an installation, at build time:
//   DftWriter HOMEDIR
// No directory of the build tree is stored: the QORSIM directory stays empty, so that the
// programs fall back to their own home directory wherever the installation is copied or moved,
// and a tool directory is stored only for a tool the installation has.
#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/logic/SetupSettings.h"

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
  const std::string homeDir = pathFromQ(dir);
  TSetupSettings settings;
  settings.UnitSystem = 1;
  settings.IncludeHeader = 1;
  settings.IncludeSimCard = 1;
  settings.Use32Bit = 1;
  settings.CompileCommand = "gfortran -c";
  settings.RebuildCommand = "make -f BLDQOR.DAT UPDATE";
  const std::pair<std::string*, const char*> tools[] = {{&settings.PlanixDir, "PLANIX"},
                                                        {&settings.MuraxoDir, "MURAXO"},
                                                        {&settings.ZevDir, "ZEV"},
                                                        {&settings.TidexDir, "TIDEX"},
                                                        {&settings.GridderDir, "GRIDDER"}};
  for (const auto& [setting, name] : tools) {
    const std::string tool = homeDir + "/" + name;
    *setting = QFileInfo(pathToQ(tool)).isDir() ? tool : std::string();
  }
  const std::string path = homeDir + "/QORHUB.DFT";
  if (!replaceFileAtomically(path, EncodeDFT(settings))) {
    std::fprintf(stderr, "DftWriter: %s could not be written: %s\n", path.c_str(),
                 WriteFailureReason().c_str());
    return 1;
  }
  return 0;
}
