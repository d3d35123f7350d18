#include "workbench/EditorU.h"

#include "platform/FindDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/TextFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace qor {

namespace {

QFont editorFont() {
  QFont font("DejaVu Sans Mono", 10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

QTextDocument::FindFlags findFlags(const TFindDialog* dialog, bool withDirection) {
  QTextDocument::FindFlags flags;
  if (withDirection && !dialog->Down()) flags |= QTextDocument::FindBackward;
  if (dialog->MatchCase()) flags |= QTextDocument::FindCaseSensitively;
  if (dialog->WholeWord()) flags |= QTextDocument::FindWholeWords;
  return flags;
}

} // namespace

int TextWindowKind(const QString& fileName) {
  const QString base = fileName.mid(fileName.lastIndexOf('/') + 1);
  const qsizetype dot = base.lastIndexOf('.');
  if (dot < 0) return TagTextEditor;
  return base.mid(dot, 4).toUpper() == ".DCK" ? TagDeckText : TagTextEditor;
}

TEditForm::TEditForm(QWidget* parent) : TDocForm(TagTextEditor, parent) {
  setObjectName("EditForm");
  setWindowTitle("Untitled.DCK");

  Editor = new QPlainTextEdit;
  Editor->setObjectName("Editor");
  Editor->setFrameShape(QFrame::NoFrame);
  Editor->setFont(editorFont());
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  Editor->setTabChangesFocus(false);
  Editor->setTabStopDistance(8 * QFontMetricsF(editorFont()).horizontalAdvance(' '));
  // The selection stays visible while another window (a find dialog) has the focus.
  QPalette palette = Editor->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  palette.setColor(QPalette::Text, Qt::black);
  Editor->setPalette(palette);
  setWidget(Editor);

  FindDialog = new TFindDialog(TFindDialog::Mode::Find, this);
  ReplaceDialog = new TFindDialog(TFindDialog::Mode::Replace, this);
  connect(FindDialog, &TFindDialog::find, this, [this] { Find(FindDialog); });
  connect(ReplaceDialog, &TFindDialog::find, this, [this] { Find(ReplaceDialog); });
  connect(ReplaceDialog, &TFindDialog::replace, this, [this] { Replace(ReplaceDialog); });
}

bool TEditForm::Modified() const { return Editor->document()->isModified(); }

bool TEditForm::Open(const QString& fileName) {
  Tag = TextWindowKind(fileName);
  Editor->hide();
  Editor->clear();
  const auto lines = readTextLines(pathFromQ(fileName), true);
  if (lines) {
    setWindowTitle(fileName);
    FileName = fileName;
    QString text;
    for (std::size_t i = 0; i < lines->size(); ++i) {
      if (i) text += '\n';
      text += toQ((*lines)[i]);
    }
    Editor->setPlainText(text);
  } else {
    // An empty window that kept the name would overwrite the unread file on the next Save.
    setWindowTitle("Untitled.DCK");
    FileName.clear();
  }
  Editor->show();
  Editor->moveCursor(QTextCursor::Start);
  Editor->ensureCursorVisible();
  Editor->document()->setModified(false);
  if (!lines) {
    messageBox(MsgType::Error, "The file " + fileName + " cannot be read.", mbOK);
    return false;
  }
  return true;
}

bool TEditForm::Save() {
  AtomicTextWriter writer(pathFromQ(FileName));
  const QTextDocument* doc = Editor->document();
  // An empty text is a file without lines, not one empty line.
  if (!doc->isEmpty()) {
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
      writer.writeLine(fromQ(block.text().left(255)));
  }
  if (FileName.isEmpty() || !writer.commit()) {
    messageBox(MsgType::Error, "The file " + FileName + " cannot be written.", mbOK);
    return false;
  }
  Editor->document()->setModified(false);
  return true;
}

void TEditForm::Print() {
  QFont font = PrintCanvas->font();
  font.setFamily("DejaVu Sans Mono");
  PrintCanvas->setFont(font);
  for (QTextBlock block = Editor->document()->begin(); block.isValid(); block = block.next()) {
    PrintText(PrintLeft, PrintY, PrintableLine(block.text()));
    NextPrintLine(1);
  }
}

void TEditForm::Find(TFindDialog* sender) {
  const QString text = sender->FindText().left(255);
  if (!Editor->find(text, findFlags(sender, true))) SoundBeep();
  FindDialog->SetFindText(text);
  ReplaceDialog->SetFindText(text);
}

void TEditForm::Replace(TFindDialog* sender) {
  const QString text = sender->FindText().left(255);
  const QString replacement = sender->ReplaceText().left(255);
  const QTextDocument::FindFlags flags = findFlags(sender, false);
  QTextDocument* doc = Editor->document();
  if (sender->ReplaceAll()) {
    QTextCursor edit(doc);
    edit.beginEditBlock();
    QTextCursor found = doc->find(text, 0, flags);
    while (!text.isEmpty() && !found.isNull()) {
      found.insertText(replacement);
      found = doc->find(text, found, flags);
    }
    edit.endEditBlock();
  } else {
    // The next occurrence from the selection's start, so that a match just found is the one
    // replaced.
    const QTextCursor cursor = Editor->textCursor();
    QTextCursor found = text.isEmpty() ? QTextCursor() : doc->find(text, cursor.selectionStart(), flags);
    if (found.isNull()) {
      SoundBeep();
    } else {
      found.insertText(replacement);
      Editor->setTextCursor(found);
    }
  }
  if (QORHUBFORM) QORHUBFORM->UpdateMenu();
}

bool TEditForm::FormCloseQuery() {
  if (!Modified()) return true;
  switch (AskToSaveChanges(FileName.isEmpty() ? QString("This file") : FileName)) {
  case mrNo:
    return true;
  case mrYes:
    if (!FileName.isEmpty()) return Save();
    // Cancelling the Save-as dialog, or a failed write, keeps the window and its text.
    return QORHUBFORM && QORHUBFORM->SaveWindowAs(this) && !Modified();
  default:
    return false;
  }
}

void TEditForm::Cut() { Editor->cut(); }
void TEditForm::Copy() { Editor->copy(); }
void TEditForm::Paste() { Editor->paste(); }

void TEditForm::Clear() {
  QTextCursor cursor(Editor->document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void TEditForm::ShowFindDialog() { FindDialog->Execute(); }
void TEditForm::ShowReplaceDialog() { ReplaceDialog->Execute(); }

void TEditForm::SearchAgain(bool findActive, bool replaceActive) {
  if (findActive) Find(FindDialog);
  if (replaceActive) Replace(ReplaceDialog);
}

} // namespace qor
