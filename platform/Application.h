#pragma once
// The application object of the programs: a failed allocation in any command ends that command
// with a message, never the program with every window the user has open.
#include <QApplication>

namespace qor {

class TApplication : public QApplication {
public:
  TApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  // Delivers the event; when its handling finds no memory, the handling stops there and the
  // user is told, and the program goes on with the next event.
  bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qor
