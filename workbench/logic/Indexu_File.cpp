#include "workbench/logic/Indexu_File.h"

#include "platform/text/ShortText.h"
#include "platform/text/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qor {

void DeleteLeadingBlanks(std::string& s) { s.erase(0, s.find_first_not_of(' ')); }

namespace {

// The text up to the first blank, taken off the front of s (all of it without a blank).
std::string takeWord(std::string& s) {
  const std::size_t blank = s.find(' ');
  std::string word = s.substr(0, blank);
  s.erase(0, blank == std::string::npos ? s.size() : blank);
  return word;
}

// A relative name made absolute against dir; an empty name stays empty.
std::string againstDirectory(const std::filesystem::path& dir, const std::string& name) {
  if (name.empty() || name.front() == '/') return name;
  return (dir / name).string();
}

} // namespace

myObject SplitFilesLine(std::string line) {
  myObject files;
  DeleteLeadingBlanks(line);
  std::replace(line.begin(), line.end(), ',', ' ');
  files.FileName = takeWord(line);
  DeleteLeadingBlanks(line);
  files.PictureFile = takeWord(line);
  TrimBlanks(line);
  files.HelpFile = line;
  return files;
}

TProjectIndex ParseProjectIndex(const std::vector<std::string>& lines) {
  // Past the end of the file a line reads as empty, as the old line reads did.
  std::size_t next = 0;
  auto read = [&] { return next < lines.size() ? lines[next++] : (++next, std::string()); };
  TProjectIndex index;
  index.Title = read();
  index.Line2 = read();
  index.Line3 = read();
  do {
    TIndexEntry entry;
    entry.Text = read();
    entry.Files = SplitFilesLine(read());
    index.Entries.push_back(std::move(entry));
  } while (next < lines.size());
  return index;
}

std::optional<TProjectIndex> ReadProjectIndex(const std::string& path) {
  const auto lines = readTextLines(path);
  if (!lines) return std::nullopt;
  return ParseProjectIndex(*lines);
}

void ResolveIndexEntries(TProjectIndex& index, const std::string& indexPath) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(indexPath, ec);
  if (ec) return;
  const std::filesystem::path dir = absolute.parent_path();
  for (TIndexEntry& e : index.Entries)
    for (std::string* name : {&e.Files.FileName, &e.Files.PictureFile, &e.Files.HelpFile})
      *name = againstDirectory(dir, *name);
}

} // namespace qor
