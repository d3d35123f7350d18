#pragma once
// The runner's about box: the program's name and version with an OK button.
#include <QDialog>

namespace qor {

class TRunnerAboutBox : public QDialog {
public:
  explicit TRunnerAboutBox(QWidget* parent = nullptr);
};

} // namespace qor
