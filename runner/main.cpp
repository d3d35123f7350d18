#include "runner/Qor32Start.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qor::SetUpApplication();
  qor::TRunnerStart start(qor::ExitMode::EndProcess);
  // The whole start-up and the first run happen here; an ended run has already left the process.
  start.RunnerStart(qor::RunnerPath(argv[0]), QApplication::arguments().mid(1));
  QApplication::exec();
  start.Runner.ExitRunner(0);
}
