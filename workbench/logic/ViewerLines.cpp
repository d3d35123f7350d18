#include "workbench/logic/ViewerLines.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qor {

char Latin1Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
    return static_cast<char>(u - 0x20);
  return c;
}

namespace {

// Bytes read at a time when a line or a position asks for more of the index.
constexpr std::int64_t kOnDemand = std::int64_t(256) << 10;
// Bytes read into the index's buffer at once: a piece that stays in the processor's cache
// between its copy from the system and its scan, and whose pages are touched once.
constexpr std::int64_t kScanPiece = std::int64_t(256) << 10;

// A bit for each LF among the 64 bytes from p, the first byte's the lowest.
std::uint64_t lineFeeds(const char* p) {
  std::uint64_t bits = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    bits |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * i);
  }
#else
  for (int i = 0; i < 64; ++i) bits |= std::uint64_t(p[i] == '\n') << i;
#endif
  return bits;
}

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
  size_ = std::int64_t(st.st_size);
  complete_ = size_ == 0;
  return true;
}

void TLineFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  groupStarts_.assign(1, 0);
  known_ = scanned_ = lineStart_ = maxLength_ = 0;
  previous_ = 0;
  complete_ = true;
  std::string().swap(buffer_);
  groups_ = {};
  uses_ = 0;
}

void TLineFile::endLine(std::int64_t contentEnd, std::int64_t next) const {
  maxLength_ = std::max(maxLength_, contentEnd - lineStart_);
  lineStart_ = next;
  if (++known_ == std::int64_t(groupStarts_.size()) * group_) groupStarts_.push_back(next);
}

bool TLineFile::IndexMore(std::int64_t bytes) const {
  while (!complete_ && bytes > 0) {
    const std::int64_t want = std::min({bytes, block_, kScanPiece, size_ - scanned_});
    if (std::int64_t(buffer_.size()) < want) buffer_.resize(std::size_t(want));
    const std::int64_t got = readAt(fd_, buffer_.data(), want, scanned_);
    if (got <= 0) {
      size_ = scanned_;  // shorter than it was, or unreadable from here on
    } else {
      const char* const data = buffer_.data();
      const auto lineFeedAt = [&](std::int64_t i) {
        const std::int64_t lf = scanned_ + i;
        const bool cr = i > 0 ? data[i - 1] == '\r' : previous_ == '\r';
        endLine(cr ? lf - 1 : lf, lf + 1);
      };
      // The LFs of 64 bytes are found at once: a line costs a few instructions.
      std::int64_t i = 0;
      for (; i + 64 <= got; i += 64)
        for (std::uint64_t lf = lineFeeds(data + i); lf != 0; lf &= lf - 1)
          lineFeedAt(i + std::countr_zero(lf));
      for (; i < got; ++i)
        if (data[i] == '\n') lineFeedAt(i);
      previous_ = data[got - 1];
      scanned_ += got;
      bytes -= got;
    }
    if (scanned_ >= size_) {
      complete_ = true;
      if (lineStart_ < size_) endLine(size_, size_);  // a last line without its end
      std::string().swap(buffer_);
    }
  }
  return complete_;
}

std::int64_t TLineFile::EstimatedLineCount() const {
  if (complete_) return known_;
  if (known_ == 0) return 1;
  // Reckoned on the whole lines so far; the one begun is among those that follow.
  const double perByte = double(known_) / double(lineStart_);
  return known_ + std::max<std::int64_t>(1, std::llround(perByte * double(size_ - lineStart_)));
}

bool TLineFile::HasLine(std::int64_t line) const {
  if (line < 0) return false;
  while (line >= known_ && !complete_) IndexMore(kOnDemand);
  return line < known_;
}

std::int64_t TLineFile::LineCount() const {
  while (!complete_) IndexMore(block_);
  return known_;
}

const TLineFile::Group& TLineFile::group(std::int64_t line) const {
  const std::int64_t number = line / group_;
  Group* oldest = &groups_[0];
  for (Group& g : groups_) {
    if (g.number == number) {
      g.used = ++uses_;
      return g;
    }
    if (g.used < oldest->used) oldest = &g;
  }
  decode(*oldest, number);
  oldest->used = ++uses_;
  return *oldest;
}

void TLineFile::decode(Group& g, std::int64_t number) const {
  g.number = number;
  g.begin.clear();
  g.end.clear();
  const std::size_t count = std::size_t(std::min(group_, known_ - number * group_));
  std::int64_t pos = groupStarts_[std::size_t(number)];
  std::int64_t lineBegin = pos;
  char previous = 0;  // a group begins after an LF
  std::string piece(std::size_t(std::min<std::int64_t>(block_, 64 << 10)), '\0');
  while (g.begin.size() < count) {
    const std::int64_t got =
        readAt(fd_, piece.data(), std::min(std::int64_t(piece.size()), size_ - pos), pos);
    if (got <= 0) break;
    const char* data = piece.data();
    const char* p = data;
    const char* end = data + got;
    while (g.begin.size() < count) {
      const void* hit = std::memchr(p, '\n', std::size_t(end - p));
      if (!hit) break;
      const char* q = static_cast<const char*>(hit);
      const std::int64_t lf = pos + (q - data);
      const bool cr = q > data ? q[-1] == '\r' : previous == '\r';
      g.begin.push_back(lineBegin);
      g.end.push_back(cr ? lf - 1 : lf);
      lineBegin = lf + 1;
      p = q + 1;
    }
    previous = end[-1];
    pos += got;
  }
  // The last line of a file without its end (or lines of a file that has shrunk since).
  while (g.begin.size() < count) {
    g.begin.push_back(std::min(lineBegin, size_));
    g.end.push_back(size_);
    lineBegin = size_;
  }
}

std::int64_t TLineFile::LineLength(std::int64_t line) const {
  if (!HasLine(line)) return 0;
  const Group& g = group(line);
  const std::size_t i = std::size_t(line - g.number * group_);
  return g.end[i] - g.begin[i];
}

std::string TLineFile::read(std::int64_t offset, std::int64_t length) const {
  if (length <= 0 || fd_ < 0) return {};
  std::string bytes(std::size_t(length), '\0');
  const std::int64_t got = readAt(fd_, bytes.data(), length, offset);
  bytes.resize(std::size_t(std::max<std::int64_t>(got, 0)));
  return bytes;
}

std::string TLineFile::Bytes(Span span, std::int64_t maxBytes) const {
  std::int64_t length = span.end - span.begin;
  if (maxBytes >= 0) length = std::min(length, maxBytes);
  return read(span.begin, length);
}

std::string TLineFile::Line(std::int64_t line, std::int64_t maxBytes) const {
  if (!HasLine(line)) return {};
  const Group& g = group(line);
  const std::size_t i = std::size_t(line - g.number * group_);
  return Bytes({g.begin[i], g.end[i]}, maxBytes);
}

std::vector<TLineFile::Span> TLineFile::LastLines(std::int64_t count) const {
  std::vector<Span> lines;  // the last one first while they are found
  if (count <= 0 || size_ == 0 || fd_ < 0) return lines;
  // The bytes read last: [windowBegin, windowBegin + window.size()).
  const std::int64_t piece = std::min<std::int64_t>(block_, 64 << 10);
  std::string window;
  std::int64_t windowBegin = size_;
  // The window made to hold the byte before `before`; false when it cannot be read.
  const auto reach = [&](std::int64_t before) {
    if (windowBegin < before && before <= windowBegin + std::int64_t(window.size())) return true;
    windowBegin = std::max<std::int64_t>(0, before - piece);
    window = read(windowBegin, before - windowBegin);
    return std::int64_t(window.size()) == before - windowBegin;
  };
  const auto byteAt = [&](std::int64_t offset) { return window[std::size_t(offset - windowBegin)]; };
  if (!reach(size_)) return lines;
  // Where the line being found ends: at its LF, or at the end of a file whose last line has
  // none. A file's last LF ends its last line and begins none.
  std::int64_t end = byteAt(size_ - 1) == '\n' ? size_ - 1 : size_;
  while (std::int64_t(lines.size()) < count) {
    std::int64_t begin = 0;  // after the LF before end, if there is one
    for (std::int64_t at = end; at > 0;) {
      if (!reach(at)) return {};
      const char* from = window.data();
      if (const void* lf = ::memrchr(from, '\n', std::size_t(at - windowBegin))) {
        begin = windowBegin + (static_cast<const char*>(lf) - from) + 1;
        break;
      }
      at = windowBegin;
    }
    std::int64_t contentEnd = end;
    if (end < size_ && end > begin) {
      if (!reach(end)) return {};
      if (byteAt(end - 1) == '\r') --contentEnd;
    }
    lines.push_back({begin, contentEnd});
    if (begin == 0) break;
    end = begin - 1;
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

std::int64_t TLineFile::offsetOf(Pos p) const {
  const std::int64_t line = std::max<std::int64_t>(p.line, 0);
  if (!HasLine(line)) return size_;
  const Group& g = group(line);
  const std::size_t i = std::size_t(line - g.number * group_);
  return g.begin[i] + std::clamp<std::int64_t>(p.col, 0, g.end[i] - g.begin[i]);
}

TLineFile::Pos TLineFile::posOf(std::int64_t offset) const {
  // The line that holds the offset is known once a line begins after it.
  while (!complete_ && lineStart_ <= offset) IndexMore(kOnDemand);
  if (known_ == 0) return {0, offset};
  const auto it = std::upper_bound(groupStarts_.begin(), groupStarts_.end(), offset);
  const std::int64_t number =
      std::clamp<std::int64_t>((it - groupStarts_.begin()) - 1, 0, (known_ - 1) / group_);
  const Group& g = group(number * group_);
  const auto in = std::upper_bound(g.begin.begin(), g.begin.end(), offset);
  const std::int64_t i = std::max<std::int64_t>(0, (in - g.begin.begin()) - 1);
  return {number * group_ + i, offset - g.begin[std::size_t(i)]};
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
