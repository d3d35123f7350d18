#pragma once
// The about box: program name, icon and version; its activation sets the version text that
// every printed page header carries.
#include <QDialog>

class QLabel;

namespace qor {

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit TAboutBox(QWidget* parent = nullptr);
  // Fills the labels and shows the box modally.
  void Execute();
  // Fills the labels for the program's mode.
  void FormActivate();

private:
  QLabel* Sun;
  QLabel* ProgramName;
  QLabel* Purpose;
  QLabel* Version;
  QLabel* Bits;
};

// The name of the program's icon in its mode: "QORPAD" or "QORHUB".
const char* ProgramIconName();

} // namespace qor
