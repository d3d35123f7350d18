#include "qorhub/Qorhub.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int exitCode = 0;
  const auto form = qor::StartQORHUB(qor::AbsoluteExePath(argv[0]), exitCode);
  if (!form) return exitCode;
  return app.exec();
}
