#include "workbench/logic/ViewerLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

char Latin1Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
    return static_cast<char>(u - 0x20);
  return c;
}

namespace {

void foldCase(std::string& bytes) {
  for (char& c : bytes) c = Latin1Upper(c);
}

// Reads up to length bytes at offset; fewer at the end of the file, -1 on an error.
std::int64_t readAt(int fd, char* into, std::int64_t length, std::int64_t offset) {
  std::int64_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, into + got, std::size_t(length - got), off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += n;
  }
  return got;
}

} // namespace

bool TLineFile::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    return false;
  }
  std::string buffer(std::size_t(block_), '\0');
  std::int64_t offset = 0, lineStart = 0;
  char previous = 0;
  for (;;) {
    const std::int64_t got = readAt(fd_, buffer.data(), block_, offset);
    if (got < 0) {
      Close();
      return false;
    }
    if (got == 0) break;
    const char* data = buffer.data();
    const char* p = data;
    const char* end = data + got;
    while (const void* hit = std::memchr(p, '\n', std::size_t(end - p))) {
      const char* q = static_cast<const char*>(hit);
      const std::int64_t lf = offset + (q - data);
      const bool cr = q > data ? q[-1] == '\r' : previous == '\r';
      maxLength_ = std::max(maxLength_, lf - lineStart - (cr ? 1 : 0));
      crlf_.push_back(cr);
      starts_.push_back(lf + 1);
      lineStart = lf + 1;
      p = q + 1;
    }
    previous = end[-1];
    offset += got;
  }
  size_ = offset;
  endsWithNewline_ = starts_.back() == size_;
  if (!endsWithNewline_) {
    maxLength_ = std::max(maxLength_, size_ - lineStart);
    crlf_.push_back(false);
    starts_.push_back(size_);
  }
  return true;
}

void TLineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  starts_.assign(1, 0);
  crlf_.clear();
  maxLength_ = 0;
  endsWithNewline_ = true;
}

std::int64_t TLineFile::LineLength(std::int64_t line) const {
  if (line < 0 || line >= LineCount()) return 0;
  std::int64_t end = starts_[line + 1];
  if (line + 1 < LineCount() || endsWithNewline_) --end;
  if (crlf_[line]) --end;
  return end - starts_[line];
}

std::string TLineFile::read(std::int64_t offset, std::int64_t length) const {
  if (length <= 0 || fd_ < 0) return {};
  std::string bytes(std::size_t(length), '\0');
  const std::int64_t got = readAt(fd_, bytes.data(), length, offset);
  bytes.resize(std::size_t(std::max<std::int64_t>(got, 0)));
  return bytes;
}

std::string TLineFile::Line(std::int64_t line, std::int64_t maxBytes) const {
  if (line < 0 || line >= LineCount()) return {};
  std::int64_t length = LineLength(line);
  if (maxBytes >= 0) length = std::min(length, maxBytes);
  return read(starts_[line], length);
}

std::int64_t TLineFile::offsetOf(Pos p) const {
  if (LineCount() == 0) return 0;
  if (p.line >= LineCount()) return size_;
  const std::int64_t line = std::max<std::int64_t>(p.line, 0);
  return starts_[line] + std::clamp<std::int64_t>(p.col, 0, LineLength(line));
}

TLineFile::Pos TLineFile::posOf(std::int64_t offset) const {
  const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const std::int64_t line = std::max<std::int64_t>(0, (it - starts_.begin()) - 1);
  return {line, offset - starts_[line]};
}

std::string TLineFile::Text(Pos from, Pos to) const {
  if (to < from) std::swap(from, to);
  const std::string bytes = read(offsetOf(from), offsetOf(to) - offsetOf(from));
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
  return text;
}

std::optional<TLineFile::Pos> TLineFile::Find(const std::string& pattern, Pos from, bool forward,
                                              bool matchCase) const {
  const std::int64_t m = std::int64_t(pattern.size());
  if (m == 0 || m > size_) return std::nullopt;
  std::string needle = pattern;
  if (!matchCase) foldCase(needle);
  const std::int64_t start = offsetOf(from);
  // A piece holds at least the pattern, so that the search moves on however small the blocks.
  const std::int64_t piece = std::max(block_, m);
  if (forward) {
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    for (std::int64_t pos = start; pos + m <= size_;) {
      std::string chunk = read(pos, std::min(piece, size_ - pos));
      if (std::int64_t(chunk.size()) < m) break;
      if (!matchCase) foldCase(chunk);
      const auto hit = std::search(chunk.begin(), chunk.end(), searcher);
      if (hit != chunk.end()) return posOf(pos + (hit - chunk.begin()));
      pos += std::int64_t(chunk.size()) - (m - 1);
    }
  } else {
    // Matches that start before `start`, the last one first.
    for (std::int64_t end = std::min(size_, start - 1 + m); end >= m;) {
      const std::int64_t begin = std::max<std::int64_t>(0, end - piece);
      std::string chunk = read(begin, end - begin);
      if (std::int64_t(chunk.size()) < m) break;
      if (!matchCase) foldCase(chunk);
      const auto hit = std::find_end(chunk.begin(), chunk.end(), needle.begin(), needle.end());
      if (hit != chunk.end()) return posOf(begin + (hit - chunk.begin()));
      if (begin == 0) break;
      end = begin + m - 1;
    }
  }
  return std::nullopt;
}

} // namespace qor
