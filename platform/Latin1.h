#pragma once
// How bytes become window text and back. Two rules, one for each kind of text:
// - File texts (lines of decks, listings, messages of the deck model) are std::string of Latin-1
//   bytes: each byte is the character of its value, so no byte is ever changed on a round trip.
//   A text window holds one paragraph per line of its file; a CR inside a line, which the
//   editor would take for a paragraph end, stands there as kLineCR and is written back as a CR.
// - Names of files, directories and commands are the file system's bytes wherever they are
//   stored or started, and are decoded only to be shown or handed to Qt (UTF-8, as Qt 6 takes
//   them); what the user types or picks is encoded back. A setting shown and left as it was
//   keeps its bytes, also when they are not UTF-8.
#include <QFile>
#include <QString>
#include <string>

class QLineEdit;

namespace qor {

inline QString toQ(const std::string& latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}
inline std::string fromQ(const QString& s) { return s.toLatin1().toStdString(); }
inline QString pathToQ(const std::string& path) { return QFile::decodeName(path.c_str()); }
inline std::string pathFromQ(const QString& path) { return QFile::encodeName(path).toStdString(); }
// A caption or path as the text of a menu item, where "&" would become an accelerator.
inline QString menuText(QString text) { return text.replace("&", "&&"); }
inline QString menuText(const std::string& path) { return menuText(pathToQ(path)); }

// The stand-in of a CR inside a line of a text window (DOWNWARDS ARROW WITH CORNER LEFTWARDS:
// the fixed-pitch font has it, and Latin-1 has no character of its own there).
inline constexpr char16_t kLineCR = u'\u21B5';
// A line of a file as the paragraph of a text window.
QString lineToQ(const std::string& bytes);
// A paragraph as the bytes of its line; a character that Latin-1 cannot hold is written as "?"
// and counted in *unwritable.
std::string lineFromQ(const QString& text, int* unwritable = nullptr);

// Keeps a field whose text is stored as Latin-1 bytes to what Latin-1 holds: a character
// beyond it, or one of `refused`, typed or pasted, is refused with a beep instead of being
// written as "?" (or, for `refused`, changing the record the text goes into).
void KeepToLatin1(QLineEdit* edit, const QString& refused = {});

// A message that may hold names and file texts alike: UTF-8 sequences show as their
// characters, every other byte as its Latin-1 character.
QString messageText(const std::string& bytes);

} // namespace qor
