#include "kernel/Kfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qork {

std::optional<FileId> fileIdOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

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

TextOut::~TextOut() {
  close();
  if (f_) std::fclose(f_);
}

bool TextOut::open(const std::string& path) {
  path_ = path;
  // No O_TRUNC: the file may turn out to be one the run must not change.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  struct stat st {};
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
    failed_ = true;
    return false;
  }
  f_ = ::fdopen(fd_, "wb");
  if (!f_) {
    close();
    failed_ = true;
    return false;
  }
  fd_ = -1;
  return true;
}

void TextOut::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TextOut::line(const std::string& text) {
  if (!f_) return;
  if (std::fwrite(text.data(), 1, text.size(), f_) != text.size() || std::fwrite("\r\n", 1, 2, f_) != 2)
    failed_ = true;
}

bool TextOut::flush() {
  if (f_ && std::fflush(f_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace qork
