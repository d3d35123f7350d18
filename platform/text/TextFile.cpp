#include "platform/text/TextFile.h"

#include "platform/text/ShortText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

bool FileReadable(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  // Non-blocking, so that a named pipe does not hang the test; only regular files count.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

TextReader::~TextReader() { close(); }

bool TextReader::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

bool TextReader::readLine(std::string& line, bool cut255) {
  line.clear();
  if (!file_)
    return false;
  int c = std::getc(file_);
  if (c == EOF)
    return false;
  // A cut line keeps one byte past the cut, so that a CR there can still be told from a CR LF.
  const std::size_t keep = cut255 ? kShortStringMax + 1 : std::string::npos;
  std::size_t length = 0;
  int last = 0;
  while (c != EOF && c != '\n') {
    loneCR_ = loneCR_ || last == '\r';
    if (length < keep)
      line.push_back(static_cast<char>(c));
    ++length;
    last = c;
    c = std::getc(file_);
  }
  lf_ = lf_ || c == '\n';
  if (c == '\n' && last == '\r') {
    --length;
    if (line.size() > length)
      line.pop_back();
  } else if (last == '\r') {
    loneCR_ = true;
  }
  lastLength_ = length;
  if (cut255 && line.size() > kShortStringMax)
    line.resize(kShortStringMax);
  ++lineNumber_;
  return true;
}

bool TextReader::eof() {
  if (!file_)
    return true;
  const int c = std::getc(file_);
  if (c == EOF)
    return true;
  std::ungetc(c, file_);
  return false;
}

void TextReader::close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  lineNumber_ = 0;
  lastLength_ = 0;
  loneCR_ = false;
  lf_ = false;
}

std::string CRAloneMessage(const std::string& fileName) {
  return fileName + " is not opened: its lines end with CR alone, which is no line end here, so "
                    "that all of its text would be one line. The file is left as it is.";
}

std::optional<std::string> readFirstLine(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    return std::nullopt;
  // 255 characters and a CR LF: enough to see where a line of the allowed length ends.
  char buffer[kShortStringMax + 2];
  const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
  std::fclose(f);
  std::string line(buffer, n);
  if (const auto lf = line.find('\n'); lf != std::string::npos) {
    line.resize(lf);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
  }
  if (line.size() > kShortStringMax)
    line.resize(kShortStringMax);
  return line;
}

std::optional<std::vector<std::string>> readTextLines(const std::string& path, bool cut255) {
  TextReader reader;
  if (!reader.open(path))
    return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (reader.readLine(line, cut255))
    lines.push_back(line);
  return lines;
}

std::optional<std::string> readFileBytes(const std::string& path, bool* noMemory) {
  if (noMemory)
    *noMemory = false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    return std::nullopt;
  std::string bytes;
  bool failed = false;
  try {
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode))
      bytes.reserve(static_cast<std::size_t>(st.st_size));
    // To the end, also of a file that grew meanwhile or has no size (a pipe).
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.append(buffer, n);
    failed = std::ferror(f);
  } catch (const std::bad_alloc&) {
    failed = true;
    if (noMemory)
      *noMemory = true;
  }
  std::fclose(f);
  if (failed)
    return std::nullopt;
  return bytes;
}

bool ByteFile::open(const std::string& path) {
  close();
  // Without blocking, so that a named pipe is refused by its first read instead of hanging.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0)
    return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    close();
    return false;
  }
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool ByteFile::read(std::uint64_t offset, void* out, std::size_t n) const {
  auto* p = static_cast<char*>(out);
  while (n > 0) {
    const ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    p += got;
    offset += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

void ByteFile::close() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return replaceFileAtomically(path, bytes);
}

namespace {

bool writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A new file with a name nobody else holds. Unlike mkstemp it is created with mode 0666, so the
// umask decides its permissions as for any file the program writes. The target's name is
// shortened where its tail would make a name longer than the directory allows, so that every
// name the file system takes can be written.
int createUniqueBeside(const std::string& target, std::string& name) {
  static std::mt19937_64 random{std::random_device{}()};
  const std::size_t slash = target.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tail =
        ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
    const std::size_t keep = std::min(target.size() - nameStart, std::size_t{NAME_MAX} - tail.size());
    name = target.substr(0, nameStart + keep) + tail;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

// A folder that takes no new file, or that keeps its files from being renamed over (another
// user's file in a sticky folder), may still let a file of it be written.
bool folderRefuses(int error) { return error == EACCES || error == EPERM; }

// Writes the file itself with exactly these bytes, for a folder that takes no temporary file.
// The room that the new bytes need beyond the old end is taken before any byte is changed, so
// that a full disk leaves the file as it was.
bool writeInPlace(const std::string& target, const std::string& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  const auto size = static_cast<off_t>(bytes.size());
  if (ok && size > st.st_size) {
    const int error = ::posix_fallocate(fd, st.st_size, size - st.st_size);
    ok = error == 0;
    if (!ok) errno = error;
  }
  ok = ok && writeAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 && ok) return false;
  errno = error;
  return ok;
}

} // namespace

bool replaceFileAtomically(const std::string& path, const std::string& bytes) {
  // A link stays a link: its target is what gets replaced.
  std::string target = path;
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
      target = resolved;
  }
  const bool existed = ::stat(target.c_str(), &old) == 0;
  // Renaming would replace a file that may not be written, so it is refused as a write would be.
  if (existed && ::access(target.c_str(), W_OK) != 0)
    return false;

  std::string temp;
  const int fd = createUniqueBeside(target, temp);
  if (fd < 0)
    return existed && folderRefuses(errno) && S_ISREG(old.st_mode) && writeInPlace(target, bytes);
  bool ok = writeAll(fd, bytes);
  if (ok && existed)
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  bool renameRefused = false;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    renameRefused = existed && folderRefuses(errno) && S_ISREG(old.st_mode);
  }
  if (!ok) {
    // The caller may tell the user why; the clean-up does not change the reason.
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return renameRefused && writeInPlace(target, bytes);
  }
  // Makes the rename itself survive a crash; the data is already safe, so errors do not count.
  const std::string::size_type slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::string WriteFailureReason() { return SystemErrorReason(errno != 0 ? errno : EIO); }

} // namespace qor
