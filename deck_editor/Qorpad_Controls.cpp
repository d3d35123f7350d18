#include "deck_editor/Qorpad_Controls.h"

#include "deck_editor/logic/Qorpad_Deck.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "workbench/Utilu.h"
#include "workbench/logic/WindowKinds.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace qor {

namespace {

// Flat fields: a thin frame, no sunken edge.
const char* const kFlatField =
    "QLineEdit { border: 1px solid #808080; padding: 0px 2px; background: white; color: black; }"
    "QLineEdit:focus { border: 1px solid #000080; }";

QPalette blackText(QPalette palette) {
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::Text, Qt::black);
  return palette;
}

} // namespace

QFont QorpadFont() {
  QFont font("DejaVu Sans Mono", 10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

TDescriptor::TDescriptor(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setFont(QorpadFont());
  setPalette(blackText(palette()));
  setTextFormat(Qt::PlainText);
  adjustSize();
}

void TRowControl::Bind(TFormModel* form, std::size_t row) {
  form_ = form;
  row_ = row;
  if (form_) Refresh();
}

TInput::TInput(QWidget* parent) : QLineEdit(parent), Tag(TagEditField) {
  setFont(QorpadFont());
  setStyleSheet(kFlatField);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (form_) form_->SetText(row_, fromQ(text));
  });
}

void TInput::KeepToAnnotationText() { KeepToLatin1(this, "|"); }

void TInput::Refresh() {
  setText(toQ(form_->Row(row_).Text));
  setCursorPosition(0);
}

void TInput::ReportError(const std::string& message) {
  const TBusy busy(*this);
  MsgBox(message, 4, true);
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

bool TInput::Exit() {
  if (!Numeric || !form_) return true;
  const TResult<long double> checked = form_->Check(form_->Row(row_));
  if (checked) return true;
  ReportError(checked.Error());
  return false;
}

void TInput::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Only a move to another control of the program: switching to another program, a menu or a
  // popup leaves the field as it is, and a message box of the check itself does not check again.
  switch (event->reason()) {
  case Qt::MouseFocusReason:
  case Qt::TabFocusReason:
  case Qt::BacktabFocusReason:
  case Qt::ShortcutFocusReason:
  case Qt::OtherFocusReason:
    Exit();
    break;
  default:
    break;
  }
}

TOpenFile::TOpenFile(const std::string& deckFile, QWidget* parent)
    : QLineEdit(parent), Tag(TagChoiceField), deckFile_(deckFile) {
  setFont(QorpadFont());
  setStyleSheet(kFlatField);
  // Only the dialog changes the file: text typed here would not be written back.
  setReadOnly(true);
}

void TOpenFile::Refresh() {
  setText(pathToQ(form_->Row(row_).FileName));
  setCursorPosition(0);
}

void TOpenFile::ShowOpenFileDlg() {
  if (!form_) return;
  const TBusy busy(*this);
  const std::string shown = DeckRelativePath(deckFile_, form_->Row(row_).FileName);
  const QFileInfo current(pathToQ(shown));
  const std::string name = fromQ(current.fileName());
  const std::size_t dot = name.rfind('.');
  FileDialogRequest request;
  request.caption = "Open";
  request.filter = "Data Files|*" + toQ(dot == std::string::npos ? std::string() : name.substr(dot)) +
                   "|All Files|*.*";
  request.initialDir = current.absolutePath();
  const FileDialogResult chosen = fileDialog(request);
  if (!chosen.accepted) return;
  std::string path = pathFromQ(chosen.fileName);
  // A file in the deck's directory (or below) is named relative to it, as the kernel reads it.
  const std::string dir = pathFromQ(QFileInfo(pathToQ(deckFile_)).absolutePath()) + "/";
  if (path.rfind(dir, 0) == 0) path.erase(0, dir.size());
  if (path.find(' ') != std::string::npos) {
    MsgBox("The file " + path +
               " cannot be used: its name holds a blank, and an ASSIGN line takes no blank.",
           0, true);
    return;
  }
  form_->SetFileName(row_, path.substr(0, 255));
  Refresh();
}

void TOpenFile::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) ShowOpenFileDlg();
}

void TOpenFile::keyPressEvent(QKeyEvent* event) {
  // The keyboard's way to the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Space) {
    ShowOpenFileDlg();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TFileInput::TFileInput(QWidget* parent) : QComboBox(parent), Tag(TagChoiceField) {
  setFont(QorpadFont());
  setPalette(blackText(palette()));
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (form_) form_->Choose(row_, index, false);
  });
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (form_) form_->Choose(row_, index, true);
  });
}

void TFileInput::Refresh() {
  const TLineNode& row = form_->Row(row_);
  // The items are put in before the list hands on its choices.
  TFormModel* form = std::exchange(form_, nullptr);
  clear();
  for (const std::string& item : row.Items) addItem(toQ(item));
  setCurrentIndex(row.Choice);
  form_ = form;
}

} // namespace qor
