#pragma once
// The read-only viewer's line index: a text file of any size seen as lines (ended by LF or
// CR LF; a last line may lack its end), indexed in one pass and read in small pieces as lines
// are shown, searched or printed; nothing but the index is held in memory. Bytes are Latin-1.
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

  explicit TLineFile(std::int64_t block = kBlock) : block_(block > 0 ? block : kBlock) {}
  ~TLineFile() { Close(); }
  TLineFile(const TLineFile&) = delete;
  TLineFile& operator=(const TLineFile&) = delete;

  bool Open(const std::string& path);  // false when it cannot be read
  void Close();
  std::int64_t LineCount() const { return std::int64_t(starts_.size()) - 1; }
  std::int64_t MaxLineLength() const { return maxLength_; }
  // The line's bytes without its end; at most maxBytes of them.
  std::string Line(std::int64_t line, std::int64_t maxBytes = -1) const;
  std::int64_t LineLength(std::int64_t line) const;
  // The bytes from one position to another, lines joined by "\n".
  std::string Text(Pos from, Pos to) const;
  // The next match at or after from (forward), or the last that starts before from. Without
  // matchCase, letters match in either case (Latin-1 letters too).
  std::optional<Pos> Find(const std::string& pattern, Pos from, bool forward,
                          bool matchCase) const;

private:
  std::int64_t offsetOf(Pos p) const;
  Pos posOf(std::int64_t offset) const;
  std::string read(std::int64_t offset, std::int64_t length) const;

  std::int64_t block_;
  int fd_ = -1;
  std::int64_t size_ = 0;
  std::vector<std::int64_t> starts_{0};  // line starts, then the end of the last line's bytes
  std::vector<bool> crlf_;               // the line ends with CR LF
  bool endsWithNewline_ = true;          // the last line has its LF (or there are no lines)
  std::int64_t maxLength_ = 0;
};

// The upper case of a Latin-1 byte as the viewer's search folds it: a to z, and the accented
// small letters whose capitals are Latin-1 too.
char Latin1Upper(char c);

} // namespace qor
