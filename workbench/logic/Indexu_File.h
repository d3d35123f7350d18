#pragma once
// The project index file (".IDX"): a title, two lines of description, then pairs of lines to
// the end of the file, each an entry's text as listed and its files line (the file to open,
// its preview picture and its help text).
#include <optional>
#include <string>
#include <vector>

namespace qor {

// The files of one entry; a part the files line leaves out is empty.
struct myObject {
  std::string FileName;
  std::string PictureFile;
  std::string HelpFile;
};

struct TIndexEntry {
  std::string Text;
  myObject Files;
};

struct TProjectIndex {
  std::string Title; // line 1
  std::string Line2;
  std::string Line3;
  // At least one: an index without entries lists one with an empty text and no files.
  std::vector<TIndexEntry> Entries;
};

// Removes the leading blanks (32) of s.
void DeleteLeadingBlanks(std::string& s);
// Splits a files line: commas count as blanks; the first word is the file, the second the
// picture, the rest without its outer blanks the help text (which may hold blanks).
myObject SplitFilesLine(std::string line);
// The index from the lines of its file (as read, cut at 255 characters).
TProjectIndex ParseProjectIndex(const std::vector<std::string>& lines);
// Reads an index file; none when it cannot be opened.
std::optional<TProjectIndex> ReadProjectIndex(const std::string& path);

// The entry names of an index file stand for files beside it: each relative name is made
// absolute against the index's own directory (the index path itself made absolute against the
// current directory), so that it names the same file whatever directory is current later.
void ResolveIndexEntries(TProjectIndex& index, const std::string& indexPath);

} // namespace qor
