/*
 * Builds the about box: the program's icon, name and version stacked in a vertical layout, each
 * centred horizontally, with a default OK button that accepts the dialog.
 */
#include "runner/About.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TRunnerAboutBox::TRunnerAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  auto* layout = new QVBoxLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName("ProgramIcon");
  // The program's own icon, which the start-up has already drawn for every window.
  icon->setPixmap(windowIcon().pixmap(32, 32));
  auto* name = new QLabel("QORSIM", this);
  name->setObjectName("ProductName");
  auto* version = new QLabel("Version 3.2 for Windows", this);
  version->setObjectName("Version");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  // Being the default button, OK is pressed by Enter as well as by a click.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  for (QWidget* w : {static_cast<QWidget*>(icon), static_cast<QWidget*>(name),
                     static_cast<QWidget*>(version), static_cast<QWidget*>(ok)})
    layout->addWidget(w, 0, Qt::AlignHCenter);
  // Fixes the dialog at the size its layout asks for, so it cannot be resized.
  setFixedSize(sizeHint());
}

} // namespace qor
