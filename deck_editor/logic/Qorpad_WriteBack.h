#pragma once
// Writing the values of a deck editor form back into its annotated deck: the texts of the
// lines that changed, and the write itself, which replaces exactly those lines and keeps every
// other byte, with the previous version kept as a backup when the deck is rewritten in place.
#include "platform/text/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The new text of line LineNo (from 1).
struct TLineChange {
  long LineNo = 0;
  std::string Text;
};

// Name + "= " + the value's standard text of 13 characters.
std::string NumberLine(const std::string& name, long double value);
// Name + "= " + value.
std::string NameValueLine(const std::string& name, const std::string& value);
// Name, the file and the logical unit, separated by one blank.
std::string AssignLine(const std::string& name, const std::string& file, std::int32_t logicalUnit);
// "*|*" + caption + "|" + field, followed by what came after the field in the heading line
// as it was (the "|" of its help number and all after it).
std::string HeadingLine(const std::string& oldLine, const std::string& caption,
                        const std::string& field);

// The bytes of a text with the changed lines put in; every other byte stays, and a changed
// line keeps its line end. Later changes of one line win; lines past the end change nothing.
std::string ReplaceLines(const std::string& bytes, const std::vector<TLineChange>& changes);

// The backup of a deck: its path cut before the first "." of its file name, and ".BAK".
std::string BackupName(const std::string& fileName);
// Whether two names stand for one file (the same file system object); names of files that do
// not exist are compared as they are written.
bool SameFile(const std::string& a, const std::string& b);

// fileName + " has been changed since the form read it.  " + newName + " was not saved."
std::string DeckChangedMessage(const std::string& fileName, const std::string& newName);

// Writes the deck fileName with the changes under newName, whole or not at all. copy is the
// deck as the form read it or last wrote it, whose line numbers the changes give: the source is
// fileName as it is on disk when it still holds exactly the copy, or the copy when the file no
// longer exists; a file that holds anything else is left alone, with no backup written, and
// the write fails with DeckChangedMessage. When newName is fileName itself, the deck as it was
// is first kept in its backup (byte for byte; a backup that is the deck itself is not written).
// Gives the bytes written, or fails with "Error #" and the error number with its reason, then
// what failed: ".  Could not read " the deck, ".  Could not copy " the deck " to " its backup,
// or ".  Could not write " the new deck.
TResult<std::string> WriteAnnotatedDeck(const std::string& fileName, const std::string& newName,
                                        const std::vector<TLineChange>& changes,
                                        const std::string& copy);

} // namespace qor
