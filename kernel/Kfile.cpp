/*
 * Reads and writes the run's files through POSIX calls. TextOut opens a file without emptying it,
 * so its FileId can be compared with other files before start() truncates it. It then gathers CR
 * LF lines in memory and writes them in blocks. BlockFlusher's thread flushes a set of TextOuts at
 * least every kInterval under its mutex, and callers adding lines hold that mutex through lock().
 */
#include "kernel/Kfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qork {

std::optional<FileId> fileIdOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// Reads in 64 KiB pieces until end of file. On a read error, text holds what came before and false
// is returned.
bool readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[65536];
  bool good = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      good = false;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return good;
}

namespace {

// Writes all of it; false on an error.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    // A write interrupted by a signal is retried. A zero-byte write counts as a failure, so the
    // loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TextOut::~TextOut() {
  flush();
  close();
}

bool TextOut::open(const std::string& path) {
  close();
  path_ = path;
  // No O_TRUNC: the file may turn out to be one the run must not change.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  struct stat st {};
  // The identity comes from the opened descriptor, so it belongs to the file actually opened. If
  // fstat fails, the file is given up and open() fails.
  if (fd_ >= 0 && ::fstat(fd_, &st) != 0) close();
  failed_ = fd_ < 0;
  if (failed_) return false;
  id_ = FileId{st.st_dev, st.st_ino};
  regular_ = S_ISREG(st.st_mode);
  return true;
}

bool TextOut::start() {
  // Only a regular file is emptied, so that a device such as /dev/null still serves.
  if (fd_ < 0 || (regular_ && ::ftruncate(fd_, 0) != 0)) {
    close();
    failed_ = true;
    return false;
  }
  started_ = true;
  return true;
}

// Gathered lines are dropped unwritten.
void TextOut::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  started_ = false;
  pending_.clear();
}

void TextOut::line(const std::string& text) {
  if (!started_) return;
  pending_.append(text);
  pending_.append("\r\n", 2);
  if (pending_.size() >= kBlock) flush();
}

bool TextOut::flush() {
  if (started_ && !pending_.empty()) {
    // Once a write has failed nothing more is written, but gathered lines are still discarded so
    // memory stays bounded.
    if (!failed_ && !writeAll(fd_, pending_.data(), pending_.size())) failed_ = true;
    pending_.clear();
  }
  return !failed_;
}

// ---- BlockFlusher ----

void BlockFlusher::start(std::vector<TextOut*> files) {
  stop();
  files_ = std::move(files);
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
}

void BlockFlusher::stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    // Set under the mutex, so the waiting thread's predicate cannot miss it between its check and
    // its wait.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::unique_lock<std::mutex> BlockFlusher::lock() {
  // With no thread there is nothing to exclude, and an empty lock costs nothing.
  return thread_.joinable() ? std::unique_lock<std::mutex>(mutex_) : std::unique_lock<std::mutex>();
}

void BlockFlusher::run() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    // wait_for releases the mutex while waiting and returns true once stopping_ is set. Every file
    // is flushed on each pass, so stopping still writes what was gathered before the thread ends.
    const bool stopping = wake_.wait_for(hold, kInterval, [this] { return stopping_; });
    for (TextOut* f : files_) f->flush();
    if (stopping) return;
  }
}

}  // namespace qork
