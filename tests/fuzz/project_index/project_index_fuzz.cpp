// Arbitrary bytes as a project index file: the reader keeps the file's own lines as title,
// description and entry texts, lists at least one entry, splits every files line into a file
// and a picture without blanks or commas and a help text without commas or outer blanks, and the
// names made absolute are the same names under the index's own directory.
#include "platform/text/TextFile.h"
#include "workbench/logic/Indexu_File.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace qor;

namespace {

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = qorfuzz::WriteFile(qorfuzz::ScratchDir() + "/P.IDX", bytes);

  const auto read = ReadProjectIndex(path);
  QOR_FUZZ_CHECK(read.has_value());
  const TProjectIndex& index = *read;
  const std::vector<std::string> lines = *readTextLines(path);
  const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  QOR_FUZZ_CHECK(index.Title == line(0) && index.Line2 == line(1) && index.Line3 == line(2));
  const std::size_t pairs = lines.size() > 3 ? (lines.size() - 3 + 1) / 2 : 1;
  QOR_FUZZ_CHECK(index.Entries.size() == pairs);

  for (std::size_t i = 0; i < index.Entries.size(); ++i) {
    const TIndexEntry& e = index.Entries[i];
    QOR_FUZZ_CHECK(e.Text == line(3 + 2 * i));
    const myObject& f = e.Files;
    for (const std::string* word : {&f.FileName, &f.PictureFile})
      QOR_FUZZ_CHECK(word->find_first_of(" ,") == std::string::npos);
    QOR_FUZZ_CHECK(f.HelpFile.find(',') == std::string::npos);
    QOR_FUZZ_CHECK(f.HelpFile.empty() || (f.HelpFile.front() != ' ' && f.HelpFile.back() != ' '));
    // No picture without a file, no help text without a picture.
    QOR_FUZZ_CHECK(f.PictureFile.empty() || !f.FileName.empty() || line(4 + 2 * i).find(',') !=
                                                                         std::string::npos);
    QOR_FUZZ_CHECK(f.HelpFile.empty() || !f.PictureFile.empty());
    // What is split once splits the same again.
    if (!f.FileName.empty() && !f.PictureFile.empty()) {
      const myObject again = SplitFilesLine(f.FileName + "," + f.PictureFile + " " + f.HelpFile);
      QOR_FUZZ_CHECK(again.FileName == f.FileName && again.PictureFile == f.PictureFile &&
                     again.HelpFile == f.HelpFile);
    }
  }

  TProjectIndex resolved = index;
  ResolveIndexEntries(resolved, path);
  for (std::size_t i = 0; i < index.Entries.size(); ++i) {
    const myObject& before = index.Entries[i].Files;
    const myObject& after = resolved.Entries[i].Files;
    const std::string* names[][2] = {{&before.FileName, &after.FileName},
                                     {&before.PictureFile, &after.PictureFile},
                                     {&before.HelpFile, &after.HelpFile}};
    for (const auto& [b, a] : names) {
      QOR_FUZZ_CHECK(b->empty() == a->empty());
      if (b->empty()) continue;
      QOR_FUZZ_CHECK(a->front() == '/');
      QOR_FUZZ_CHECK(b->front() == '/' ? *a == *b
                                        : *a == qorfuzz::ScratchDir() + "/" + *b && endsWith(*a, *b));
    }
  }
  return 0;
}
