#pragma once
// The runner's about box: the program's name and version with an OK button.
#include <QDialog>

namespace qor {

class TAboutBox : public QDialog {
public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace qor
