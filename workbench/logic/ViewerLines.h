#pragma once
// The read-only viewer's line index: a text file of any size seen as lines (ended by LF or
// CR LF; a last line may lack its end), read in small pieces as lines are shown, searched or
// printed. The index grows as it is needed: a line is found by reading the file only up to it,
// and IndexMore lets the rest grow piece by piece while the user reads. It keeps one line start
// in every kGroup lines (and the lines of a few groups around the last ones asked for), so that
// its memory stays small however large the file. Bytes are Latin-1. The file's size is taken
// when it is opened: bytes appended later are not shown.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

class TLineFile {
public:
  struct Pos {
    std::int64_t line = 0;
    std::int64_t col = 0;  // byte within the line
    bool operator==(const Pos&) const = default;
    auto operator<=>(const Pos&) const = default;
  };

  // Bytes read at once while indexing and searching.
  static constexpr std::int64_t kBlock = std::int64_t(4) << 20;
  // Lines from one kept line start to the next.
  static constexpr std::int64_t kGroup = 256;

  explicit TLineFile(std::int64_t block = kBlock, std::int64_t group = kGroup)
      : block_(block > 0 ? block : kBlock), group_(group > 0 ? group : kGroup) {}
  ~TLineFile() { Close(); }
  TLineFile(const TLineFile&) = delete;
  TLineFile& operator=(const TLineFile&) = delete;

  // Opens the file without reading it; false when it cannot be read.
  bool Open(const std::string& path);
  void Close();

  // The index read on by up to `bytes` bytes of the file; true once it holds every line.
  // A file that cannot be read any further ends where the reading failed.
  bool IndexMore(std::int64_t bytes) const;
  bool Complete() const { return complete_; }
  // The lines indexed so far.
  std::int64_t KnownLines() const { return known_; }
  // The count of all lines, exact once the index is complete, else reckoned from the length of
  // the lines so far; for scroll bars, which must not wait for the whole file.
  std::int64_t EstimatedLineCount() const;
  // Whether the file has the line; reads the file up to it when it is not indexed yet.
  bool HasLine(std::int64_t line) const;
  // The count of all lines: the whole file is indexed first.
  std::int64_t LineCount() const;
  // The longest line indexed so far, in bytes.
  std::int64_t MaxLineLength() const { return maxLength_; }

  // The line's bytes without its end; at most maxBytes of them.
  std::string Line(std::int64_t line, std::int64_t maxBytes = -1) const;
  // Where a line's bytes begin and end (before its CR LF or LF).
  struct Span {
    std::int64_t begin = 0, end = 0;
    bool operator==(const Span&) const = default;
  };
  // The file's last lines, up to count of them, first to last: found by reading back from the
  // file's end, so that the end can be shown before the index reaches it.
  std::vector<Span> LastLines(std::int64_t count) const;
  // A span's bytes; at most maxBytes of them.
  std::string Bytes(Span span, std::int64_t maxBytes = -1) const;
  std::int64_t LineLength(std::int64_t line) const;
  // The bytes from one position to another, lines joined by "\n".
  std::string Text(Pos from, Pos to) const;
  // The next match at or after from (forward), or the last that starts before from. Without
  // matchCase, letters match in either case (Latin-1 letters too).
  std::optional<Pos> Find(const std::string& pattern, Pos from, bool forward,
                          bool matchCase) const;

private:
  // The lines of one group: where each begins and where its bytes end (before CR LF or LF).
  struct Group {
    std::int64_t number = -1;
    std::vector<std::int64_t> begin, end;
    std::uint64_t used = 0;  // when last asked for
  };
  const Group& group(std::int64_t line) const;
  void decode(Group& g, std::int64_t number) const;
  void endLine(std::int64_t contentEnd, std::int64_t next) const;
  std::int64_t offsetOf(Pos p) const;
  Pos posOf(std::int64_t offset) const;
  std::string read(std::int64_t offset, std::int64_t length) const;

  std::int64_t block_;
  std::int64_t group_;
  int fd_ = -1;
  mutable std::int64_t size_ = 0;  // less when the file turns out shorter while indexed
  // The index, grown on demand by the const readers (it is what they have learned of the file
  // so far, which the file's content does not change).
  mutable std::vector<std::int64_t> groupStarts_{0};  // the start of line k x group_
  mutable std::int64_t known_ = 0;      // lines indexed
  mutable std::int64_t scanned_ = 0;    // bytes read so far
  mutable std::int64_t lineStart_ = 0;  // where the line after the known ones begins
  mutable char previous_ = 0;           // the byte before scanned_
  mutable bool complete_ = true;
  mutable std::int64_t maxLength_ = 0;
  mutable std::string buffer_;          // for indexing; freed once the index is complete
  mutable std::array<Group, 4> groups_;
  mutable std::uint64_t uses_ = 0;
};

// The upper case of a Latin-1 byte as the viewer's search folds it: a to z, and the accented
// small letters whose capitals are Latin-1 too.
char Latin1Upper(char c);

} // namespace qor
