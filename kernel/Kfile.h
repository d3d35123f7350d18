#pragma once
// The files of a run on disk. Files are told apart by what they are, not by how they
// are named: "./T.DCK", "../dir/T.DCK", a symbolic link and a hard link may all name
// the deck. A run's lines reach its files in blocks, a write call each, rather than one
// call per step: a call costs more than a small deck's step, and more again in a process
// with threads, as the runner's is under a window system.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// A text file that the run writes, lines ended by CR LF. Lines are gathered in memory and
// reach the file in blocks: when a block is full, and whenever flush() is called (see
// BlockFlusher for who calls it when). A line is never written in part.
class TextOut {
 public:
  // Gathered bytes at which line() writes them out itself.
  static constexpr std::size_t kBlock = std::size_t(64) << 10;

  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut();  // writes what is gathered
  // Opens the file for writing, creating it when it is missing, and leaves what it
  // holds: the caller compares id() with the run's other files before start().
  bool open(const std::string& path);
  const FileId& id() const { return id_; }
  // Empties the opened file for the run's lines.
  bool start();
  // Gives the file up without writing to it.
  void close();
  void line(const std::string& text);
  bool flush();  // writes what is gathered; false once anything failed
  bool good() const { return !failed_; }
  const std::string& path() const { return path_; }
  bool isOpen() const { return started_; }

 private:
  int fd_ = -1;
  bool started_ = false;
  FileId id_;
  bool regular_ = false;
  std::string path_;
  std::string pending_;  // whole lines not yet written
  bool failed_ = false;
};

// Writes what the files of a run have gathered at least every kInterval, by a thread of its
// own: a run may pause between two step calls for as long as its user likes (the kernel is
// not told), and a process that is killed then must still leave every row made before on
// disk. Whoever adds lines to the files holds lock() meanwhile.
class BlockFlusher {
 public:
  static constexpr std::chrono::milliseconds kInterval{50};

  BlockFlusher() = default;
  BlockFlusher(const BlockFlusher&) = delete;
  BlockFlusher& operator=(const BlockFlusher&) = delete;
  ~BlockFlusher() { stop(); }
  // Starts the thread for these files, which outlive it.
  void start(std::vector<TextOut*> files);
  // Ends the thread, once it has written what is gathered.
  void stop();
  bool running() const { return thread_.joinable(); }
  // Held while lines are added; an empty lock while no thread runs.
  std::unique_lock<std::mutex> lock();

 private:
  void run();

  std::vector<TextOut*> files_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qork
