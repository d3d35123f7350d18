#pragma once
// The about box: program name, icon and version; its activation sets the version text that
// every printed page header carries.
#include <QDialog>

#include <string>

class QLabel;

namespace qor {

class TAboutBox : public QDialog {
  Q_OBJECT
public:
  // editorMode: the program runs as the deck editor.
  explicit TAboutBox(bool editorMode, QWidget* parent = nullptr);
  // Fills the labels and shows the box modally.
  void Execute();
  // Fills the labels for the program's mode and sets VersionText.
  void FormActivate();

  // The workbench's version, "1.80"; empty until the box is first shown.
  std::string VersionText;

private:
  bool editorMode_;
  QLabel* Sun;
  QLabel* ProgramName;
  QLabel* Purpose;
  QLabel* Version;
  QLabel* Bits;
};

// The name of the program's icon in its mode: "QORPAD" or "QORHUB".
const char* ProgramIconName(bool editorMode);

} // namespace qor
