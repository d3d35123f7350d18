#include "platform/QtInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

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
                  lineBreaksAsLF(prompt.text), QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // file names and user text are never markup
  for (const ButtonMap& b : kButtons)
    if (prompt.buttons & b.button)
      box.addButton(b.qt);
  if (box.buttons().isEmpty())
    box.addButton(QMessageBox::Ok);
  box.exec();
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  for (const ButtonMap& b : kButtons)
    if (b.qt == clicked)
      return b.result;
  return mrCancel;
}

void QtInteraction::beep() { QApplication::beep(); }

FileDialogResult QtInteraction::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.caption);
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
  if (!request.fileName.isEmpty() && !isPattern(request.fileName))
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
