#include "platform/QtInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace qor {

namespace {

struct ButtonMap {
  MsgButton button;
  QMessageBox::StandardButton qt;
  ModalResult result;
};

constexpr ButtonMap kButtons[] = {
  {mbOK, QMessageBox::Ok, mrOk},           {mbCancel, QMessageBox::Cancel, mrCancel},
  {mbAbort, QMessageBox::Abort, mrAbort},  {mbRetry, QMessageBox::Retry, mrRetry},
  {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbYes, QMessageBox::Yes, mrYes},
  {mbNo, QMessageBox::No, mrNo},
};

QMessageBox::Icon iconOf(MsgType type) {
  switch (type) {
  case MsgType::Warning: return QMessageBox::Warning;
  case MsgType::Error: return QMessageBox::Critical;
  case MsgType::Information: return QMessageBox::Information;
  case MsgType::Confirmation: return QMessageBox::Question;
  case MsgType::Plain: break;
  }
  return QMessageBox::NoIcon;
}

// The old boxes broke lines at CR, LF or CR LF; QMessageBox only at LF.
QString lineBreaksAsLF(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

bool isPattern(const QString& fileName) {
  return fileName.contains(QLatin1Char('*')) || fileName.contains(QLatin1Char('?'));
}

// A message box wraps its text at blanks only, so a word wider than the box (a long path, a
// long error text) would be cut at its edge. Such a word gets a break opportunity, a zero-width
// space, after each of its characters: it wraps anywhere, the rest of the text at its blanks.
// The box keeps its text at least half the screen wide, less its icon and margins.
QString breakLongWords(const QString& text, const QMessageBox& box) {
  const QLabel* label = box.findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QFontMetrics fm(label ? label->font() : box.font());
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 640;
  const int widest = std::max(std::min(screenWidth / 2, 500) - 100, 100);
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && !text[end].isSpace()) ++end;
    const QString word = text.mid(start, end - start);
    if (fm.horizontalAdvance(word) <= widest) {
      out += word;
    } else {
      for (qsizetype i = 0; i < word.size(); ++i) {
        out += word[i];
        if (i + 1 < word.size() && !word[i].isHighSurrogate()) out += QChar(0x200B);
      }
    }
    while (end < text.size() && text[end].isSpace()) out += text[end++];
    start = end;
  }
  return out;
}

// The room a title bar needs for the caption of a box: the caption in a bold face, as window
// managers show titles, and beside it the title bar's icon and buttons.
int captionRoom(const QMessageBox& box) {
  QFont title = box.font();
  title.setBold(true);
  const QFontMetrics fm(title);
  return fm.horizontalAdvance(box.windowTitle()) + 10 * fm.height();
}

// A box only as wide as a short text ("Error #2") would show its caption cut to "Q...": the box
// is made at least as wide as its caption needs, within the screen.
void keepCaptionWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen ? screen->availableGeometry().width() : 640;
  const QMargins margins = grid->contentsMargins();
  const int wanted =
      std::min(captionRoom(box), screenWidth - 40) - margins.left() - margins.right();
  if (wanted <= 0) return;
  grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// A file name that is a pattern, such as the "*.DCK" an open dialog starts with, filters the
// list when it is entered, as in the old dialogs, instead of being looked for as a file. The
// choice of file types stays as it is; choosing another type filters by that type again.
class PatternFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;

protected:
  void accept() override {
    const QLineEdit* edit = findChild<const QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    QFileSystemModel* files = findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (files && isPattern(typed) && !typed.contains(QLatin1Char('/'))) {
      files->setNameFilters(typed.split(QLatin1Char(';'), Qt::SkipEmptyParts));
      return;
    }
    QFileDialog::accept();
  }
};

} // namespace

QStringList qtNameFilters(const QString& oldFilter) {
  // Names often carry their patterns already, "Decks (*.DCK)"; that group is replaced by the
  // patterns that really apply, so it is neither shown twice nor out of date.
  static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*[*?][^()]*\\)\\s*$"));
  const QStringList parts = oldFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*"))
        p = QStringLiteral("*");  // here "*.*" would miss the many files without a dot
    }
    QString name = parts[i];
    name.remove(shownPatterns);
    filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

int QtInteraction::message(const MessagePrompt& prompt) {
  QMessageBox box(iconOf(prompt.type),
                  prompt.caption.isEmpty() ? QGuiApplication::applicationDisplayName()
                                           : prompt.caption,
                  {}, QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // file names and user text are never markup
  box.setText(breakLongWords(lineBreaksAsLF(prompt.text), box));
  for (const ButtonMap& b : kButtons)
    if (prompt.buttons & b.button)
      box.addButton(b.qt);
  if (box.buttons().isEmpty())
    box.addButton(QMessageBox::Ok);
  keepCaptionWhole(box);
  if (prompt.onTop) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const ButtonMap& b : kButtons)
    if (b.qt == clicked)
      return b.result;
  return mrCancel;
}

void QtInteraction::beep() { QApplication::beep(); }

FileDialogResult QtInteraction::fileDialog(const FileDialogRequest& request) {
  PatternFileDialog dialog(QApplication::activeWindow(), request.caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = qtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
  }
  if (!request.initialDir.isEmpty())
    dialog.setDirectory(request.initialDir);
  if (!request.fileName.isEmpty())
    dialog.selectFile(request.fileName);
  dialog.setDefaultSuffix(request.defaultExt);  // the save dialog confirms overwriting itself

  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return result;
  result.accepted = true;
  result.fileName = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
  result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (result.filterIndex < 1)
    result.filterIndex = 1;
  return result;
}

bool QtInteraction::selectDirectory(const QString& caption, const QString& root, QString& dir) {
  const QString chosen = QFileDialog::getExistingDirectory(
      QApplication::activeWindow(), caption, dir.isEmpty() ? root : dir,
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (chosen.isEmpty())
    return false;
  dir = chosen;
  return true;
}

bool QtInteraction::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                               QLineEdit::Normal, value, &ok);
  if (ok)
    value = answer;
  return ok;
}

bool QtInteraction::printerSetup(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted;
}

int QtInteraction::showModal(QDialog& dialog) {
  const int result = dialog.exec();
  return result == QDialog::Rejected ? int(mrCancel) : result;
}

} // namespace qor
