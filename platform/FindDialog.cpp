/*
 * Builds either the find or the replace dialog from one constructor. The mode decides whether the
 * replace field and its two buttons exist or the direction group does, and pointers to absent
 * widgets stay null, which the accessors check. The buttons only emit find() or replace(); the
 * replace buttons first record in replaceAll_ which of them was pressed. Cancel only hides the
 * dialog, so the texts and options survive until Execute shows it again.
 */
#include "platform/FindDialog.h"

#include "platform/FixedDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr int kMaxFindText = 255;  // the search texts are short strings
}

TFindDialog::TFindDialog(Mode mode, QWidget* parent) : QDialog(parent), mode_(mode) {
  const bool replacing = mode == Mode::Replace;
  setObjectName(replacing ? "ReplaceDialog" : "FindDialog");
  setWindowTitle(replacing ? "Replace" : "Find");
  // Modeless, so the owning window stays usable while the dialog is open.
  setModal(false);

  auto* fields = new QGridLayout;
  findEdit_ = new QLineEdit;
  findEdit_->setObjectName("FindEdit");
  findEdit_->setMaxLength(kMaxFindText);
  // A label shows its "&" as the mnemonic only with a buddy, which Alt+N then focuses.
  auto* findLabel = new QLabel("Fi&nd what:");
  findLabel->setObjectName("FindLabel");
  findLabel->setBuddy(findEdit_);
  fields->addWidget(findLabel, 0, 0);
  fields->addWidget(findEdit_, 0, 1);
  if (replacing) {
    replaceEdit_ = new QLineEdit;
    replaceEdit_->setObjectName("ReplaceEdit");
    replaceEdit_->setMaxLength(kMaxFindText);
    auto* replaceLabel = new QLabel("Re&place with:");
    replaceLabel->setObjectName("ReplaceLabel");
    replaceLabel->setBuddy(replaceEdit_);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replaceEdit_, 1, 1);
  }

  wholeWord_ = new QCheckBox("Match &whole word only");
  wholeWord_->setObjectName("WholeWordBox");
  matchCase_ = new QCheckBox("Match &case");
  matchCase_->setObjectName("MatchCaseBox");
  auto* options = new QVBoxLayout;
  options->addWidget(wholeWord_);
  options->addWidget(matchCase_);

  auto* lower = new QHBoxLayout;
  lower->addLayout(options);
  // Only the find dialog gets a direction; in replace mode up_ and down_ stay null.
  if (!replacing) {
    auto* direction = new QGroupBox("Direction");
    up_ = new QRadioButton("&Up");
    up_->setObjectName("UpBtn");
    down_ = new QRadioButton("&Down");
    down_->setObjectName("DownBtn");
    down_->setChecked(true);
    auto* dirLayout = new QHBoxLayout(direction);
    dirLayout->addWidget(up_);
    dirLayout->addWidget(down_);
    lower->addWidget(direction);
  }

  auto* buttons = new QVBoxLayout;
  auto* findNext = new QPushButton("&Find Next");
  findNext->setObjectName("FindNextBtn");
  // The default button, so Enter in either edit acts as Find Next.
  findNext->setDefault(true);
  buttons->addWidget(findNext);
  connect(findNext, &QPushButton::clicked, this, [this] { emit find(); });
  if (replacing) {
    auto* replaceBtn = new QPushButton("&Replace");
    replaceBtn->setObjectName("ReplaceBtn");
    auto* replaceAllBtn = new QPushButton("Replace &All");
    replaceAllBtn->setObjectName("ReplaceAllBtn");
    buttons->addWidget(replaceBtn);
    buttons->addWidget(replaceAllBtn);
    connect(replaceBtn, &QPushButton::clicked, this, [this] {
      // Set before the signal, so a handler that reads ReplaceAll() sees which button fired.
      replaceAll_ = false;
      emit replace();
    });
    connect(replaceAllBtn, &QPushButton::clicked, this, [this] {
      replaceAll_ = true;
      emit replace();
    });
  }
  auto* cancel = new QPushButton("Cancel");
  cancel->setObjectName("CancelBtn");
  connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
  buttons->addWidget(cancel);
  buttons->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(lower);
  left->addStretch();
  auto* top = new QHBoxLayout(this);
  top->addLayout(left);
  top->addLayout(buttons);
  // This comes after the top layout is set on the dialog, because it reads dialog.layout(); called
  // earlier, it would find none and leave the size free.
  SetFixedDialogFrame(*this);
}

QString TFindDialog::FindText() const { return findEdit_->text(); }
void TFindDialog::SetFindText(const QString& text) { findEdit_->setText(text); }
// The find dialog has no replace edit: it reports an empty text and ignores a set.
QString TFindDialog::ReplaceText() const { return replaceEdit_ ? replaceEdit_->text() : QString(); }
void TFindDialog::SetReplaceText(const QString& text) {
  if (replaceEdit_) replaceEdit_->setText(text);
}
// Without direction buttons, the search counts as down.
bool TFindDialog::Down() const { return !down_ || down_->isChecked(); }
void TFindDialog::SetDown(bool down) {
  if (!down_) return;
  (down ? down_ : up_)->setChecked(true);
}
bool TFindDialog::MatchCase() const { return matchCase_->isChecked(); }
void TFindDialog::SetMatchCase(bool on) { matchCase_->setChecked(on); }
bool TFindDialog::WholeWord() const { return wholeWord_->isChecked(); }
void TFindDialog::SetWholeWord(bool on) { wholeWord_->setChecked(on); }
void TFindDialog::HideWholeWord() {
  // Unchecked first, so the hidden option can no longer report true.
  wholeWord_->setChecked(false);
  wholeWord_->hide();
}

void TFindDialog::Execute() {
  show();
  raise();
  activateWindow();
  // Focus goes in with the text selected, so typing replaces the last search text.
  findEdit_->setFocus();
  findEdit_->selectAll();
}

} // namespace qor
