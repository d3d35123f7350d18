/*
 * Builds the texts of the deck lines a form changes and writes them back into the deck.
 * ReplaceLines puts the new texts in by line number and keeps every line end. WriteAnnotatedDeck
 * first checks that the file on disk still equals the copy the form read, keeps a backup when the
 * deck is rewritten in place, then writes through replaceFileAtomically. SameFile compares device
 * and inode, so two spellings of one path count as one file. Each step clears errno just before
 * its call, so a failure reports its own error number.
 */
#include "deck_editor/logic/Qorpad_WriteBack.h"

#include "platform/text/NumberText.h"
#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"
#include "workbench/logic/QorhubRules.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>

namespace qor {

namespace {

// A failing call may leave errno at 0; EIO is used then, so the message still carries a number.
int LastError() { return errno != 0 ? errno : EIO; }

} // namespace

std::string NumberLine(const std::string& name, long double value) {
  return name + "= " + StandardRealText(value);
}

std::string NameValueLine(const std::string& name, const std::string& value) {
  return name + "= " + value;
}

std::string AssignLine(const std::string& name, const std::string& file, std::int32_t logicalUnit) {
  return name + " " + file + " " + IntToShortStr(logicalUnit);
}

std::string HeadingLine(const std::string& oldLine, const std::string& caption,
                        const std::string& field) {
  std::string line = "*|*" + caption + "|" + field;
  // The first three characters are the "*|*" prefix. For "*|*Speed|12.5|7", text is
  // "Speed|12.5|7", first is 5 and second is 10, so "|7" (the help number) is appended after the
  // new caption and field.
  const std::string text = oldLine.size() > 3 ? oldLine.substr(3) : std::string();
  const std::size_t first = text.find('|');
  const std::size_t second = first == std::string::npos ? first : text.find('|', first + 1);
  if (second != std::string::npos) line += text.substr(second);
  return line;
}

std::string ReplaceLines(const std::string& bytes, const std::vector<TLineChange>& changes) {
  // Keyed by line number, so a later change of the same line overwrites the earlier pointer. The
  // pointers stay valid because changes outlives this call.
  std::map<long, const std::string*> byLine;
  for (const TLineChange& c : changes) byLine[c.LineNo] = &c.Text;
  std::string out;
  out.reserve(bytes.size());
  long lineNo = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    ++lineNo;
    const std::size_t newline = bytes.find('\n', start);
    const std::size_t next = newline == std::string::npos ? bytes.size() : newline + 1;
    const auto found = byLine.find(lineNo);
    if (found == byLine.end()) {
      out.append(bytes, start, next - start);
    } else {
      std::size_t end = newline == std::string::npos ? bytes.size() : newline;
      // A changed line's content stops before its "\n" and before a "\r" right ahead of it, so LF
      // or CR LF is copied back after the new text. A last line without a newline is replaced to
      // the end of the bytes.
      if (end > start && newline != std::string::npos && bytes[end - 1] == '\r') --end;
      out += *found->second;
      out.append(bytes, end, next - end);
    }
    start = next;
  }
  return out;
}

std::string BackupName(const std::string& fileName) { return CompanionName(fileName, ".BAK"); }

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  const bool ea = ::stat(a.c_str(), &sa) == 0;
  const bool eb = ::stat(b.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // If either stat fails, the names match only when neither file exists and they are spelled the
  // same.
  return !ea && !eb && a == b;
}

std::string DeckChangedMessage(const std::string& fileName, const std::string& newName) {
  return fileName + " has been changed since the form read it.  " + newName + " was not saved.";
}

TResult<std::string> WriteAnnotatedDeck(const std::string& fileName, const std::string& newName,
                                        const std::vector<TLineChange>& changes,
                                        const std::string& copy) {
  using TWritten = TResult<std::string>;
  struct stat st {};
  const bool exists = ::stat(fileName.c_str(), &st) == 0;
  // When the deck no longer exists, the changes are applied to the copy.
  std::string source = copy;
  if (exists) {
    errno = 0;
    auto bytes = readFileBytes(fileName);
    if (!bytes) return TWritten::Failure(ErrorNumberText(LastError()) + ".  Could not read " + fileName);
    // The changes are lines by their numbers in the deck as the form read it: written into
    // anything else they would land on other lines.
    if (*bytes != copy) return TWritten::Failure(DeckChangedMessage(fileName, newName));
    source = std::move(*bytes);
  }
  // A backup is made only when the new name resolves to the deck itself. It holds the deck as it
  // was, which at this point equals the copy.
  if (exists && SameFile(fileName, newName)) {
    const std::string backup = BackupName(fileName);
    errno = 0;
    // The backup is skipped when its name resolves to the deck itself, for example a deck already
    // named X.BAK.
    if (!SameFile(backup, fileName) && !replaceFileAtomically(backup, source))
      return TWritten::Failure(ErrorNumberText(LastError()) + ".  Could not copy " + fileName +
                               " to " + backup);
  }
  std::string written = ReplaceLines(source, changes);
  errno = 0;
  // The new deck is written only after any backup has succeeded. A failed backup leaves the deck
  // untouched.
  if (!replaceFileAtomically(newName, written))
    return TWritten::Failure(ErrorNumberText(LastError()) + ".  Could not write " + newName);
  return written;
}

} // namespace qor
