#pragma once
// Text files as the system reads and writes them: bytes kept as they are (Latin-1), lines read
// with LF or CR LF ends (optionally cut at 255 characters), lines written with CR LF.
// Files are written to a temporary name in their directory and renamed over the old one, or in
// place where the directory takes no new file.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qor {

constexpr std::size_t kShortStringMax = 255;

// True when name is a regular file that can be opened for reading (a named pipe or a directory
// is not one; the test does not block).
bool FileReadable(const std::string& name);

// Reads a text file line by line.
// A CR that no LF follows is no line end: it stays in the line. A file whose lines end with CR
// alone is so read as one line, and crAloneEnds() tells its readers what it holds.
class TextReader {
public:
  TextReader() = default;
  explicit TextReader(const std::string& path) { open(path); }
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool open(const std::string& path);    // false when it cannot be opened for reading
  bool isOpen() const { return file_ != nullptr; }
  // Next line without its end; false at the end of the file. cut255 cuts longer lines.
  bool readLine(std::string& line, bool cut255 = true);
  // The length of the last line read before it was cut.
  std::size_t lastLineLength() const { return lastLength_; }
  // The lines read so far end with CR alone: they hold a CR that no LF follows, and no LF.
  bool crAloneEnds() const { return loneCR_ && !lf_; }
  bool eof();
  long lineNumber() const { return lineNumber_; }  // 1-based number of the last line read
  void close();

private:
  std::FILE* file_ = nullptr;
  long lineNumber_ = 0;
  std::size_t lastLength_ = 0;
  bool loneCR_ = false;
  bool lf_ = false;
};

// What a reader of lines tells of a file whose lines end with CR alone.
std::string CRAloneMessage(const std::string& fileName);

// The first line of a file, cut at 255 characters, as TextReader reads it; only the bytes up
// to its end or its 257th byte are read. None when the file cannot be opened.
std::optional<std::string> readFirstLine(const std::string& path);

// The whole file as lines; none when it cannot be opened.
std::optional<std::vector<std::string>> readTextLines(const std::string& path, bool cut255 = true);
// The whole file as bytes; none when it cannot be opened or read, or when there is no memory
// for it (*noMemory then tells so): the room for it is taken at once, from the file's size, so
// that a file larger than memory fails before it is read.
std::optional<std::string> readFileBytes(const std::string& path, bool* noMemory = nullptr);

// A file read by position. Readers of binary files take its size first and check what the
// file's head says against it, so that a damaged file is refused, and a huge one found too
// large, before anything large is allocated or read.
class ByteFile {
public:
  ByteFile() = default;
  explicit ByteFile(const std::string& path) { open(path); }
  ~ByteFile() { close(); }
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  bool open(const std::string& path); // false when it cannot be opened for reading
  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t size() const { return size_; } // as at the opening
  // Exactly n bytes from offset into out; false when the file holds fewer there or a read
  // fails.
  bool read(std::uint64_t offset, void* out, std::size_t n) const;
  void close();

private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Writes the lines, each ended by CR LF, replacing the file atomically.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines);
// Replaces path with exactly these bytes: a temporary file in the same directory, flushed,
// then renamed over the old one; a link is followed, the old permission bits are kept and a
// file we may not write is refused. Where the directory takes no temporary file (or refuses
// the rename) but the file itself may be written, the file is written in place, its owner,
// mode and other names kept. On failure false is returned and errno says why; the old file is
// untouched, but for a write in place that failed after the room for it was taken.
bool replaceFileAtomically(const std::string& path, const std::string& bytes);

// Why the last write failed, in the system's words ("Permission denied", "No space left on
// device"), for the message that tells the user: read from errno at once after the failure.
std::string WriteFailureReason();

// Collects output and commits it atomically on commit(); destroying it uncommitted leaves the
// target untouched.
class AtomicTextWriter {
public:
  explicit AtomicTextWriter(std::string path) : path_(std::move(path)) {}
  void writeLine(const std::string& line) { data_ += line; data_ += "\r\n"; }
  void write(const std::string& text) { data_ += text; }
  bool commit() { return replaceFileAtomically(path_, data_); }

private:
  std::string path_;
  std::string data_;
};

} // namespace qor
