#pragma once
// Text in the logic modules is std::string of Latin-1 bytes; windows use QString.
// Paths are bytes of the file system and convert with the file-name codec instead.
#include <QFile>
#include <QString>
#include <string>

namespace qor {

inline QString toQ(const std::string& latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
inline std::string fromQ(const QString& s) { return s.toLatin1().toStdString(); }
inline QString pathToQ(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string pathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace qor
