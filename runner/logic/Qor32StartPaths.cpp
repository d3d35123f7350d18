/*
 * Pure helpers for the runner's start-up paths and arguments, each computed from its inputs alone
 * with no window or shared state.
 */
#include "runner/logic/Qor32StartPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace qor {

QString RunnerPath(const char* argv0) {
  const QString path = QFile::decodeName(argv0);
  if (!path.contains('/')) return QCoreApplication::applicationFilePath();
  return QFileInfo(path).absoluteFilePath();
}

std::optional<QString> HomeDirOf(const QString& exePath) {
  static const QString name = "/QORSIM32";
  // Only the uppercased copy is compared, so "/opt/q/qorsim32" matches and yields "/opt/q" in its
  // original case.
  if (!exePath.toUpper().endsWith(name)) return std::nullopt;
  return exePath.left(exePath.size() - name.size());
}

bool IsUnattendedOption(const QString& argument) {
  return argument.contains("/N", Qt::CaseInsensitive);
}

QString DeckDirectoryOf(const QString& deckPath) {
  const qsizetype slash = deckPath.lastIndexOf('/');
  if (slash < 0) return {};
  // A deck such as "/RUN.DCK" has its slash at index 0, so "/" is returned rather than the empty
  // left part.
  if (slash == 0) return "/";
  return deckPath.left(slash);
}

} // namespace qor
