#include "runner/logic/Prog32U.h"
#include "runner/Qor32Start.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qor::SetUpApplication();
  // The whole start-up and the first run happen here; an ended run has already left the process.
  qor::RunnerStart(qor::RunnerPath(argv[0]), QApplication::arguments().mid(1));
  QApplication::exec();
  qor::ExitRunner(0);
}
