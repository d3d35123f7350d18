/*
 * Builds the fixed-size help dialog and fills it for one entry. SetupWindow loads HelpFile through
 * LoadHelpText and either hands the file to the help viewer, setting ShownByWinHelp, or puts a
 * text or a notice into the read-only memo. The Copy button follows the memo's selection through
 * HelpMemoSelectionChanged, which both the memo's selection signal and SetupWindow call.
 */
#include "workbench/Addhelp.h"

#include "platform/Latin1.h"
#include "platform/Named.h"
#include "workbench/HelpFile.h"
#include "workbench/Utilu.h"
#include "workbench/logic/Addhelp_Text.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {
// Shown until SetupWindow loads a text, and again after a help text that is too large.
const char* const kNoHelp = "Help is not available for this subject";
}

TAddHelpDlg::TAddHelpDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AddHelpDlg");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  HelpMemo = Named<QPlainTextEdit>("HelpMemo");
  HelpMemo->setReadOnly(true);
  HelpMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font("DejaVu Sans");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(15);
  HelpMemo->setFont(font);
  HelpMemo->setFixedSize(520, 340);
  HelpMemo->setPlainText(kNoHelp);
  OKBtn = Named<QPushButton>("OKBtn", "OK");
  OKBtn->setDefault(true);
  CopyB = Named<QPushButton>("CopyB", "Copy");
  // Nothing can be selected yet; HelpMemoSelectionChanged enables the button once a selection
  // exists.
  CopyB->setEnabled(false);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CopyB, &QPushButton::clicked, this, &TAddHelpDlg::CopyBClick);
  connect(HelpMemo, &QPlainTextEdit::selectionChanged, this,
          &TAddHelpDlg::HelpMemoSelectionChanged);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CopyB);
  buttons->addStretch();
  auto* top = new QVBoxLayout(this);
  top->addWidget(HelpMemo);
  top->addLayout(buttons);
  // A fixed size constraint makes the dialog take its layout's size and keeps it from being
  // resized, around the fixed-size memo.
  top->setSizeConstraint(QLayout::SetFixedSize);
}

void TAddHelpDlg::SetupWindow() {
  // Reset first, so a flag left true by an earlier entry that went to the viewer does not carry
  // over to this one.
  ShownByWinHelp = false;
  setWindowTitle(messageText("Help for " + Topic));
  const THelpText help = LoadHelpText(HelpFile);
  switch (help.Kind) {
  case THelpTextKind::Viewer:
    ShownByWinHelp = true;
    OpenHelpViewer(HelpFile);
    // Returns before the memo and the Copy button are touched, since the caller does not show the
    // dialog in this case.
    return;
  case THelpTextKind::TooLarge:
    MsgBox(HelpTextTooLargeMessage(help.Size), 1, true);
    // The previous entry's text must not stand under this entry's caption.
    HelpMemo->setPlainText(kNoHelp);
    break;
  case THelpTextKind::Unreadable:
    HelpMemo->setPlainText("Help information is not available for this subject.");
    break;
  case THelpTextKind::Text:
    HelpMemo->setPlainText(MemoText(help.Text));
    break;
  }
  // The memo's contents were just replaced, so Copy is set again from whatever selection is left.
  HelpMemoSelectionChanged();
}

void TAddHelpDlg::CopyBClick() { HelpMemo->copy(); }

void TAddHelpDlg::HelpMemoSelectionChanged() {
  CopyB->setEnabled(HelpMemo->textCursor().hasSelection());
}

} // namespace qor
