#pragma once
// The items of the deck model (words, named items with their descriptions, named deck values),
// the lists that own them, and the small text routines that read decks word by word. Texts are
// Latin-1 bytes of at most 255 characters.
#include "deck_editor/logic/Makeqorp_InputFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qor {

class AtomicTextWriter;

constexpr std::size_t kTextMax = 255;
// Width of the description part of an annotation line; descriptions keep this less 3.
constexpr std::size_t kDescriptionWidth = 43;
constexpr std::size_t kDescriptionMax = kDescriptionWidth - 3;
// Values written on one line of a PARAMETERS or DERIVATIVES statement.
constexpr int kValuesPerLine = 10;

// One word (or one whole line) of deck text. In the value lists of a unit the flag tells
// whether the user may turn the value into a form field.
class TWordItem {
public:
  explicit TWordItem(std::string text, bool selectable = false);
  virtual ~TWordItem() = default;
  TWordItem(const TWordItem&) = default;
  TWordItem(TWordItem&&) = default;
  TWordItem& operator=(const TWordItem&) = default;
  TWordItem& operator=(TWordItem&&) = default;

  const std::string& GetText() const { return Text_; }
  // The text and one blank, without a line end: the caller ends the line.
  virtual void Write(AtomicTextWriter& out) const;

  bool Selectable = false;

private:
  std::string Text_;
};

using TWordList = std::vector<TWordItem>;

// A named item with the texts that describe it.
class TInfoItem {
public:
  // Leading blanks of all three go; the name is upper-cased (a to z), the description keeps
  // its first 40 characters.
  TInfoItem(std::string name, std::string description, std::string annotation);
  virtual ~TInfoItem() = default;
  TInfoItem(const TInfoItem&) = default;
  TInfoItem(TInfoItem&&) = default;
  TInfoItem& operator=(const TInfoItem&) = default;
  TInfoItem& operator=(TInfoItem&&) = default;

  const std::string& GetName() const { return Name_; }
  const std::string& GetDescription() const { return Description_; }
  const std::string& GetAnnotation() const { return Annotation_; }

  std::uint8_t Selected = 1; // 1 chosen, 0 not

private:
  std::string Name_;
  std::string Annotation_;
  std::string Description_;
};

// A named value of a deck.
class TDeckItem : public TInfoItem {
public:
  // The value keeps its leading blanks.
  TDeckItem(std::string name, std::string description, std::string annotation, std::string value,
            std::int32_t count);

  const std::string& GetValue() const { return Value_; }
  // NAME=VALUE, and when selected the annotation line: "*|", the description padded with
  // blanks to 43 characters, the annotation.
  virtual void Write(AtomicTextWriter& out) const;

  // 0 for the first item of a name, which counts the numbered items made after it; a
  // numbered item holds its own number.
  std::int32_t Count = 0;

private:
  std::string Value_;
};

// An ordered list of named items that owns them and finds the first item of a name at once
// (decks of many thousand constants number their duplicates without a quadratic search).
// An item's name does not change once it is in the list.
template <class Item>
class TItemList {
public:
  void Add(Item item) {
    first_.try_emplace(item.GetName(), items_.size());
    items_.push_back(std::move(item));
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Item& operator[](std::size_t i) { return items_[i]; }
  const Item& operator[](std::size_t i) const { return items_[i]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void clear() {
    items_.clear();
    first_.clear();
  }

  // The first item, in list order, whose name equals the name exactly (case counts).
  template <class I>
  friend I* FindItem(const std::string& name, TItemList<I>& list);

private:
  std::vector<Item> items_;
  std::unordered_map<std::string, std::size_t> first_;
};

template <class I>
I* FindItem(const std::string& name, TItemList<I>& list) {
  auto found = list.first_.find(name);
  return found == list.first_.end() ? nullptr : &list.items_[found->second];
}

using TDeckItemList = TItemList<TDeckItem>;

// The format with its "%d" placeholders filled in order from the integers; the result is cut
// at 255 characters. Placeholders past the tenth stay as they are.
std::string FormatInts(const std::string& format, const std::array<std::int32_t, 10>& values);
void StripLeadingBlanks(std::string& text);
std::string WithoutLeadingBlanks(std::string text);
// The next line that is neither empty nor a comment ("*" after any leading blanks), without
// its leading blanks. False at the end of the file, and the line is then left as it was.
bool ReadStatementLine(TInputFile& file, std::string& line);
// The blank-separated words of the line in order; empty when it holds none.
TWordList SplitWords(const std::string& line);
// Word n (from 1) of the line read as an integer: an optional sign and the digits up to the
// first other character (0 without digits, or when the word is missing). Too large a value
// gives the nearest 32-bit integer.
std::int32_t WordAsInteger(const std::string& line, int n);
void AddWords(TWordList& list, const std::string& line);
// Appends one line to a list of whole lines (an empty line is kept as one blank).
void AddLine(TWordList& lines, const std::string& line);

} // namespace qor
