#include "deck_editor/Qorpad_Controls.h"

#include "deck_editor/logic/Makeqorp_Message.h"
#include "deck_editor/logic/Qorpad_Deck.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "workbench/Utilu.h"
#include "workbench/logic/WindowKinds.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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

TInput::TInput(QWidget* parent) : QLineEdit(parent), Tag(TagEditField) {
  setFont(QorpadFont());
  setStyleSheet(kFlatField);
}

void TInput::KeepToAnnotationText() { KeepToLatin1(this, "|"); }

void TInput::ShowValue(int units) {
  Units = units;
  ShowText(toQ(FieldText(Field, Value, units)));
}

void TInput::ShowText(const QString& text) {
  setText(text);
  shown_ = text;
  setCursorPosition(0);
}

std::string TInput::Check(long double& si) const {
  return CheckFieldText(Field, fromQ(text().left(255)), Units, si);
}

void TInput::ReportError(const std::string& message) {
  ErrorCode = 100;
  MsgBox(message, 4, true);
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

void TInput::Exit() {
  if (!Numeric) return;
  ErrorCode = 0;
  long double si = 0;
  const std::string message = Check(si);
  if (!message.empty()) ReportError(message);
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

void TOpenFile::ShowOpenFileDlg() {
  const std::string shown = DeckRelativePath(deckFile_, FileName);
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
  FileName = path.substr(0, 255);
  setText(pathToQ(FileName));
  setCursorPosition(0);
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
  connect(this, &QComboBox::activated, this, [this] {
    if (!Matched) ChosenUnmatched = true;
  });
}

bool TFileInput::Changed() const {
  return Shown && currentIndex() >= 0 && (currentIndex() != RememberedIndex || ChosenUnmatched);
}

} // namespace qor
