/*
 * Builds the field help dialog and fills it. Execute runs FormActivate and then shows the dialog
 * modally. FormActivate takes the caption from the first row of the last deck editor whose topic
 * matches HelpTopic, and turns FileName into the help file's name. It then reads that whole file
 * into text_, puts the topic's section into Info1 and empties text_ again. Return or Enter typed
 * in the text presses OK.
 */
#include "workbench/Helpu.h"

#include "platform/Interaction.h"
#include "platform/Named.h"
#include "platform/text/TextFile.h"
#include "workbench/DocForm.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"
#include "workbench/logic/Helpu_Topic.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

THelpDlg::THelpDlg(TMainWindowSeam& main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName("HelpDlg");
  setWindowTitle("Help");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Info1 = Named<QPlainTextEdit>("Info1");
  Info1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Info1->setFixedSize(440, 260);
  Info1->installEventFilter(this);
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addStretch();
  auto* top = new QVBoxLayout(this);
  top->addWidget(Info1);
  top->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool THelpDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Info1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter count.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OKBtn->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void THelpDlg::Execute() {
  FormActivate();
  ui().showModal(*this);
}

void THelpDlg::FormActivate() {
  // When the last deck editor gives no line list, or no row has the topic, the caption keeps its
  // earlier value.
  if (auto* lines = dynamic_cast<const TFieldHelpLines*>(main_.LastDeckEditor())) {
    for (const THelpLine& line : lines->HelpLines()) {
      if (line.HelpTopic == HelpTopic) {
        setWindowTitle(line.Caption);
        break;
      }
    }
  }
  Info1->clear();
  // FileName is overwritten here with the help file's name, so it must be set again before each
  // Execute.
  FileName = DeckHelpFileName(FileName);
  if (!FileReadable(FileName)) {
    Info1->setPlainText(MemoText("File " + FileName + " was not found."));
    return;
  }
  bool noMemory = false;
  auto bytes = readFileBytes(FileName, &noMemory);
  if (!bytes) {
    Info1->setPlainText(MemoText(noMemory ? "Insufficient memory available for the help file " +
                                                FileName + "."
                                          : "The file " + FileName + " cannot be read."));
    return;
  }
  text_ = std::move(*bytes);
  // Topic 0 marks an entry without help.
  if (HelpTopic == 0)
    Info1->setPlainText("Help is not available for this entry.");
  else
    GetHelpText(HelpTopic);
  // The file is held only while Info1 is filled.
  text_.clear();
}

void THelpDlg::GetHelpText(std::int32_t topic) {
  Info1->setPlainText(MemoText(qor::GetHelpText(text_, topic)));
}

} // namespace qor
