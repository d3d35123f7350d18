/*
 * Starts the workbench from the executable's absolute path, then runs the event loop.
 */
#include "platform/Application.h"
#include "qorhub/Qorhub.h"

int main(int argc, char** argv) {
  qor::TApplication app(argc, argv);
  int exitCode = 0;
  const auto form = qor::StartQORHUB(qor::TStartPaths(qor::AbsoluteExePath(argv[0])), exitCode);
  // Without a form the event loop never runs; exitCode, as StartQORHUB left it, is returned.
  if (!form) return exitCode;
  return app.exec();
}
