/*
 * The text window for plain files and decks. It reads a file into a QPlainTextEdit, writes it back
 * after asking about anything the file would lose, prints it one line per text line, and runs its
 * own find and replace dialogs. Open counts the lines longer than kShortStringMax that the window
 * holds cut, and WriteText asks before a save would shorten that same file. The Insert key toggles
 * overwrite mode through an event filter. Closing with unsaved changes asks whether to save, and
 * may save or run Save as.
 */
#include "workbench/EditorU.h"

#include "platform/FindDialog.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"
#include "workbench/Utilu.h"
#include "workbench/logic/QorhubRules.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <cerrno>

namespace qor {

namespace {

// The fixed-pitch font used for display, and for the width of a tab stop.
QFont editorFont() {
  QFont font("DejaVu Sans Mono", 10);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// With withDirection false the backward flag is dropped, so Replace always searches forward.
QTextDocument::FindFlags findFlags(const TFindDialog* dialog, bool withDirection) {
  QTextDocument::FindFlags flags;
  if (withDirection && !dialog->Down()) flags |= QTextDocument::FindBackward;
  if (dialog->MatchCase()) flags |= QTextDocument::FindCaseSensitively;
  if (dialog->WholeWord()) flags |= QTextDocument::FindWholeWords;
  return flags;
}

} // namespace

// A file whose kind extension is .DCK opens as deck text and any other as a plain text window;
// Open sets Tag from this.
int TextWindowKind(const std::string& fileName) {
  return FileKindExtension(fileName) == ".DCK" ? TagDeckText : TagTextEditor;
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
  // A tab stop every eight space widths of the editor font.
  Editor->setTabStopDistance(8 * QFontMetricsF(editorFont()).horizontalAdvance(' '));
  // The selection stays visible while another window (a find dialog) has the focus.
  QPalette palette = Editor->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  palette.setColor(QPalette::Text, Qt::black);
  Editor->setPalette(palette);
  // The filter catches the Insert key before the editor sees it.
  Editor->installEventFilter(this);
  setWidget(Editor);

  // Both dialogs share one search text: each Find copies the text it used into both of them.
  FindDialog = new TFindDialog(TFindDialog::Mode::Find, this);
  ReplaceDialog = new TFindDialog(TFindDialog::Mode::Replace, this);
  connect(FindDialog, &TFindDialog::find, this, [this] { Find(FindDialog); });
  connect(ReplaceDialog, &TFindDialog::find, this, [this] { Find(ReplaceDialog); });
  connect(ReplaceDialog, &TFindDialog::replace, this, [this] { Replace(ReplaceDialog); });
}

bool TEditForm::Modified() const { return Editor->document()->isModified(); }

bool TEditForm::OverwriteMode() const { return Editor->overwriteMode(); }

void TEditForm::SetOverwriteMode(bool on) {
  Editor->setOverwriteMode(on);
  // In overwrite mode the cursor is one space wide, a block over the character about to be
  // replaced; otherwise it is a one-pixel bar.
  Editor->setCursorWidth(on ? Editor->fontMetrics().horizontalAdvance(' ') : 1);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a bare Insert on the editor toggles the mode, and the event is consumed; every other
  // event goes to the base filter.
  if (watched == Editor && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    SetOverwriteMode(!OverwriteMode());
    return true;
  }
  return TDocForm::eventFilter(watched, event);
}

// Resets the window's state, reads every line joined by newlines with none after the last, and
// counts the lines longer than kShortStringMax, keeping the number of the first one.
bool TEditForm::Open(const std::string& fileName) {
  Tag = TextWindowKind(fileName);
  Editor->hide();
  Editor->clear();
  cutLines_ = 0;
  // Records the file the cut count belongs to, so WriteText asks about cut lines only when writing
  // back to that file.
  cutFile_ = fileName;
  oneEmptyLine_ = false;
  TextReader reader;
  const bool read = reader.open(fileName);
  long firstCut = 0;
  QString text;
  long lines = 0;
  if (read) {
    std::string line;
    while (reader.readLine(line, true)) {
      if (lines++) text += '\n';
      text += lineToQ(line);
      // cutLines_++ == 0 holds only for the first long line, so firstCut keeps that line's number.
      if (reader.lastLineLength() > kShortStringMax && cutLines_++ == 0)
        firstCut = reader.lineNumber();
    }
  }
  // A file whose lines end with CR alone would show as one line, cut to 255 characters, which a
  // save would write over the file.
  const bool shown = read && !reader.crAloneEnds();
  if (shown) {
    setWindowTitle(pathToQ(fileName));
    FileName = fileName;
    // A file of one empty line reads as one line with empty text and looks just like an empty file
    // in the editor; the flag makes WriteText write that line back.
    oneEmptyLine_ = lines == 1 && text.isEmpty();
    Editor->setPlainText(text);
  } else {
    // An empty window that kept the name would overwrite the unread file on the next Save.
    setWindowTitle("Untitled.DCK");
    FileName.clear();
    cutLines_ = 0;
  }
  Editor->show();
  Editor->moveCursor(QTextCursor::Start);
  Editor->ensureCursorVisible();
  Editor->document()->setModified(false);
  // After a failed read the window is left empty and untitled, with unmodified text.
  if (!read) {
    tell(MsgType::Error, messageText("The file " + fileName + " cannot be read."));
    return false;
  }
  if (!shown) {
    tell(MsgType::Error, messageText(CRAloneMessage(fileName)));
    return false;
  }
  // Only a notice: the file is open, with its long lines cut.
  if (cutLines_ > 0)
    tell(MsgType::Information,
         messageText(fileName + " has " + IntToShortStr(cutLines_) +
                     (cutLines_ == 1 ? " line" : " lines") +
                     " longer than 255 characters (the first is line " +
                     IntToShortStr(firstCut) +
                     "); the window shows the first 255 characters of each. "
                     "File > Save leaves the file as it is while the text is unchanged, "
                     "and a save that would shorten it asks first."));
  return true;
}

namespace {

// Yes or No to a question about a save; no beep, as the window's other save question.
bool confirmSave(const std::string& text) {
  return ask(MsgType::Warning, messageText(text), mbYes | mbNo) == mrYes;
}

} // namespace

// True only when the file was written; a declined save and a failed one both count as not saved.
bool TEditForm::Save() { return WriteText() == TSaveOutcome::Written; }

TSaveOutcome TEditForm::WriteText() {
  const auto cannotWrite = [this](const std::string& why) {
    tell(MsgType::Error, messageText("The file " + FileName + " cannot be written: " + why + "."));
    return TSaveOutcome::Failed;
  };
  // A window without a name reports the system's missing-file reason.
  if (FileName.empty()) return cannotWrite(SystemErrorReason(ENOENT));
  // Lines go to the writer first, and commit is called only after every question has been
  // answered, so a declined save returns before commit.
  AtomicTextWriter writer(FileName);
  const QTextDocument* doc = Editor->document();
  int unwritable = 0;
  int tooLong = 0;
  // An empty text is a file without lines, unless the file was one empty line.
  if (!doc->isEmpty() || oneEmptyLine_) {
    // Each text block is one line. Longer blocks are counted and cut to kShortStringMax, and the
    // characters that cannot be written are summed through lost.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
      int lost = 0;
      const QString text = block.text();
      if (text.size() > qsizetype(kShortStringMax)) ++tooLong;
      writer.writeLine(lineFromQ(text.left(kShortStringMax), &lost));
      unwritable += lost;
    }
  }
  const auto lines = [](int n) { return IntToShortStr(n) + (n == 1 ? " line" : " lines"); };
  // The questions come in order: characters that cannot be written, then lines too long, then
  // lines cut at opening. The first No declines the save.
  if (unwritable > 0 &&
      !confirmSave(IntToShortStr(unwritable) +
                   (unwritable == 1 ? " character" : " characters") + " of the text for " +
                   FileName +
                   " cannot be written in the file's character set (Latin-1) and would be "
                   "written as \"?\". Save it all the same?"))
    return TSaveOutcome::Declined;
  if (tooLong > 0 &&
      !confirmSave(lines(tooLong) + " of the text for " + FileName +
                   (tooLong == 1 ? " is" : " are") +
                   " longer than 255 characters and would be written cut to 255. "
                   "Save it all the same?"))
    return TSaveOutcome::Declined;
  // Asked only when writing back to the file the cut lines came from; saving under another name
  // does not ask.
  if (cutLines_ > 0 && FileName == cutFile_ &&
      !confirmSave(FileName + " has " + lines(cutLines_) +
                   " longer than 255 characters, which the window holds cut. Saving writes "
                   "them cut and so shortens the file. Save it all the same?"))
    return TSaveOutcome::Declined;
  if (!writer.commit()) return cannotWrite(WriteFailureReason());
  // The file written holds what the window shows.
  cutLines_ = 0;
  Editor->document()->setModified(false);
  return TSaveOutcome::Written;
}

void TEditForm::Print(TPrintJob& job) {
  // Switches the job's font to the fixed-pitch family and prints one job line per text block.
  QFont font = job.Canvas->font();
  font.setFamily("DejaVu Sans Mono");
  job.Canvas->setFont(font);
  for (QTextBlock block = Editor->document()->begin(); block.isValid(); block = block.next()) {
    job.Text(job.Left, job.Y, PrintableLine(block.text()));
    job.NextLine(1);
  }
}

void TEditForm::Find(TFindDialog* sender) {
  // The search text is limited to 255 characters, and the text used is copied into both dialogs so
  // either of them can repeat it.
  const QString text = sender->FindText().left(255);
  // Searches from the cursor in the dialog's direction and selects the match; when there is no
  // match it beeps.
  if (!Editor->find(text, findFlags(sender, true))) SoundBeep();
  FindDialog->SetFindText(text);
  ReplaceDialog->SetFindText(text);
}

void TEditForm::Replace(TFindDialog* sender) {
  const QString text = sender->FindText().left(255);
  const QString replacement = sender->ReplaceText().left(255);
  const QTextDocument::FindFlags flags = findFlags(sender, false);
  QTextDocument* doc = Editor->document();
  // All replacements are made inside one edit block, so a single undo reverts them. Each search
  // continues after the replacement just inserted, so a replacement that contains the search text
  // is not matched again. An empty search text replaces nothing.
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
    // An empty search text counts as not found.
    QTextCursor found = text.isEmpty() ? QTextCursor() : doc->find(text, cursor.selectionStart(), flags);
    if (found.isNull()) {
      SoundBeep();
    } else {
      found.insertText(replacement);
      Editor->setTextCursor(found);
    }
  }
  // The menus are refreshed after the text may have changed.
  if (MainWindow()) MainWindow()->UpdateMenu();
}

bool TEditForm::FormCloseQuery() {
  if (!Modified()) return true;
  // An annotated deck may be open as text and as a form at once, under one title: the caption
  // says which of the two asks.
  switch (AskToSaveChanges(FileName.empty() ? QString("This file") : pathToQ(FileName),
                           "Text window")) {
  case mrNo:
    return true;
  case mrYes:
    // With a name, the window closes only if the file was written.
    if (!FileName.empty()) return Save();
    // Cancelling the Save-as dialog, or a failed write, keeps the window and its text.
    return MainWindow() && MainWindow()->SaveWindowAs(this) && !Modified();
  // Cancel, or any other answer, keeps the window open.
  default:
    return false;
  }
}

void TEditForm::Cut() { Editor->cut(); }
void TEditForm::Copy() { Editor->copy(); }
void TEditForm::Paste() { Editor->paste(); }

void TEditForm::Clear() {
  // The one-empty-line mark is dropped too, so an emptied text saves as a file without lines.
  oneEmptyLine_ = false;
  QTextCursor cursor(Editor->document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void TEditForm::ShowFindDialog() { FindDialog->Execute(); }
void TEditForm::ShowReplaceDialog() { ReplaceDialog->Execute(); }

// Repeats the find, the replacement, or both (find first) with the dialogs' current settings.
void TEditForm::SearchAgain(bool findActive, bool replaceActive) {
  if (findActive) Find(FindDialog);
  if (replaceActive) Replace(ReplaceDialog);
}

} // namespace qor
