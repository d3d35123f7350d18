#pragma once
// A deck or type-information file read line by line (lines cut at 255 characters), which knows
// its name and the number of the line read last, so that a message can say where it is.
#include "platform/text/TextFile.h"

#include <string>

namespace qor {

class TInputFile {
public:
  TInputFile() = default;
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // False when the file does not open; OpenError() then holds the system's error number.
  bool Open(const std::string& path);
  bool IsOpen() const { return reader_.isOpen(); }
  void Close() { reader_.close(); }
  int OpenError() const { return openError_; }

  // The next line, or false at the end of the file (the line is left as it was).
  bool ReadLine(std::string& line);
  // The next line, or an empty line once the file has ended.
  std::string ReadLineOrEmpty();
  // The length of the line read last as the file holds it, before it was cut.
  std::size_t LastLineLength() const { return reader_.lastLineLength(); }
  // The lines read so far end with CR alone (TextReader::crAloneEnds).
  bool CRAloneEnds() const { return reader_.crAloneEnds(); }

  const std::string& Name() const { return name_; }
  long LineNumber() const { return reader_.lineNumber(); }
  // "File <name>, line <n>", or "File <name>, at its end" after a read past the end.
  std::string Where() const;

private:
  TextReader reader_;
  std::string name_;
  int openError_ = 0;
  bool pastEnd_ = false;
};

// The text with a second line telling where in which file it arose.
std::string WithPlace(const std::string& text, const TInputFile& file);
// The same naming the file only (an error that concerns the file as a whole).
std::string WithFile(const std::string& text, const TInputFile& file);

} // namespace qor
