#pragma once
// The files of a run on disk. Files are told apart by what they are, not by how they
// are named: "./T.DCK", "../dir/T.DCK", a symbolic link and a hard link may all name
// the deck.
#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

namespace qork {

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

// The file that the path names now, links followed; none when there is no such file.
std::optional<FileId> fileIdOf(const std::string& path);

// The whole file; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& text);

// A text file that the run writes, lines ended by CR LF.
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut();
  // Opens the file for writing, creating it when it is missing, and leaves what it
  // holds: the caller compares id() with the run's other files before start().
  bool open(const std::string& path);
  const FileId& id() const { return id_; }
  // Empties the opened file for the run's lines.
  bool start();
  // Gives the file up without writing to it.
  void close();
  void line(const std::string& text);
  bool flush();  // false once anything failed
  const std::string& path() const { return path_; }
  bool isOpen() const { return f_ != nullptr; }

 private:
  int fd_ = -1;  // opened, not yet started
  std::FILE* f_ = nullptr;
  FileId id_;
  bool regular_ = false;
  std::string path_;
  bool failed_ = false;
};

}  // namespace qork
