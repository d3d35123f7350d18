/*
 * Wraps a line reader so that failures can name their file and place. Open records the path,
 * resets the end flag and keeps an error number when the open fails. ReadLine stops for good once
 * the reader runs out, until the next Open. Where, WithPlace and WithFile build the message tails
 * from the name, the end flag and LineNumber.
 */
#include "deck_editor/logic/Makeqorp_InputFile.h"

#include "platform/text/ShortText.h"

#include <cerrno>

namespace qor {

bool TInputFile::Open(const std::string& path) {
  name_ = path;
  pastEnd_ = false;
  // Cleared so that an errno left by an earlier call is not reported as this open's cause.
  errno = 0;
  if (reader_.open(path)) {
    openError_ = 0;
    return true;
  }
  // An unknown cause still has to show a number: "file not found" is the usual one.
  openError_ = errno != 0 ? errno : ENOENT;
  return false;
}

bool TInputFile::ReadLine(std::string& line) {
  if (!reader_.isOpen() || pastEnd_)
    return false;
  std::string next;
  if (!reader_.readLine(next, true)) {
    // Once set, later calls return false without reading, and the caller's line keeps its last
    // value.
    pastEnd_ = true;
    return false;
  }
  line = std::move(next);
  return true;
}

std::string TInputFile::ReadLineOrEmpty() {
  std::string line;
  if (!ReadLine(line))
    line.clear();
  return line;
}

std::string TInputFile::Where() const {
  // After the end there is no line to name, so the place reads "at its end".
  if (pastEnd_)
    return "File " + name_ + ", at its end";
  return "File " + name_ + ", line " + IntToShortStr(LineNumber());
}

std::string WithPlace(const std::string& text, const TInputFile& file) {
  return text + "\n" + file.Where();
}

std::string WithFile(const std::string& text, const TInputFile& file) {
  return text + "\nFile " + file.Name();
}

} // namespace qor
