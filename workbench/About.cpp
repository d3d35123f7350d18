/*
 * Shows a fixed-size about box on a red background, with the program's icon, a name, a purpose
 * line and a version line. The constructor builds the empty labels and lays them out. FormActivate
 * fills in the icon and texts for the editor or environment mode. Execute calls FormActivate and
 * then shows the dialog modally through ui().
 */
#include "workbench/About.h"

#include "platform/FixedDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/ProgramIcon.h"
#include "workbench/HelpFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

// The same mode flag picks both this icon name and the name text that FormActivate sets.
const char* ProgramIconName(bool editorMode) { return editorMode ? "QORPAD" : "QORHUB"; }

namespace {

// Every label made here is bold Arial at a fixed pixel size. Its colour is set through the
// WindowText palette role, and italic is set as asked.
QLabel* makeLabel(QWidget* parent, const char* name, const QColor& color, int pixels,
                  bool italic) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  QFont f("Arial");
  f.setPixelSize(pixels);
  f.setBold(true);
  f.setItalic(italic);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  return l;
}

} // namespace

TAboutBox::TAboutBox(bool editorMode, QWidget* parent)
    : QDialog(parent), editorMode_(editorMode) {
  setObjectName("AboutBox");
  setWindowTitle("About QORHUB");
  // CustomizeWindowHint together with only WindowTitleHint gives a title bar without the usual
  // minimise, maximise and close buttons, so the OK button is the way out.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  // Without background filling, the red Window colour set in the palette would not be painted.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::red);
  setPalette(pal);

  // The picture is the program's icon, whose sun is the box's.
  Sun = new QLabel(this);
  Sun->setObjectName("Sun");
  ProgramName = makeLabel(this, "Label1", Qt::white, 48, false);
  Purpose = makeLabel(this, "Label2", QColor(192, 192, 192), 19, true);
  Version = makeLabel(this, "Version", Qt::white, 16, false);
  Bits = makeLabel(this, "L1632", Qt::white, 16, false);
  ProgramName->setAlignment(Qt::AlignCenter);
  Purpose->setAlignment(Qt::AlignCenter);
  Version->setAlignment(Qt::AlignCenter);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(Sun, 0, Qt::AlignLeft | Qt::AlignTop);
  top->addStretch();
  layout->addLayout(top);
  layout->addWidget(ProgramName);
  layout->addWidget(Purpose);
  auto* version = new QHBoxLayout;
  version->addStretch();
  version->addWidget(Version);
  version->addWidget(Bits);
  version->addStretch();
  layout->addLayout(version);
  layout->addSpacing(12);
  layout->addWidget(ok, 0, Qt::AlignCenter);
  AddHelpKey(*this);
  SetFixedDialogFrame(*this);
}

// The constructor leaves every text empty, so this must run before the box is shown; Execute calls
// it each time.
void TAboutBox::FormActivate() {
  Sun->setPixmap(ProgramIcon(ProgramIconName(editorMode_)).pixmap(64, 64));
  if (editorMode_) {
    ProgramName->setText("QORPAD");
    Purpose->setText("An Editor Program for QORSIM");
  } else {
    ProgramName->setText("QORHUB");
    Purpose->setText("An Environment Program for QORSIM");
  }
  Bits->setText("32-bit");
  VersionText = "1.80";
  // The substr caps the version at 14 characters; "1.80" is 4, so it passes whole, followed by a
  // fixed suffix.
  Version->setText(toQ("Version " + VersionText.substr(0, 14) + "    4/26/97"));
}

// FormActivate runs first so that the texts and icon are in place when the modal dialog appears.
void TAboutBox::Execute() {
  FormActivate();
  ui().showModal(*this);
}

} // namespace qor
