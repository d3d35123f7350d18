// The window-free rules of the project index and the help texts: the index file's lines and
// files lines, the reflow of a help text within its size, and the sections of a deck help file.
#include "platform/text/TextFile.h"
#include "workbench/logic/Addhelp_Text.h"
#include "workbench/logic/Helpu_Topic.h"
#include "workbench/logic/Indexu_File.h"
#include "tests/support/CrlfLines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace qor;

namespace {

// A directory made by mkdtemp under the system temporary directory, removed with all its contents
// on destruction. write stores the bytes in binary mode, with no line-end translation, and returns
// the file's path.
class TempDir {
public:
  TempDir() {
    std::string name = (std::filesystem::temp_directory_path() / "helptexts-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so name must be a writable buffer.
    path = ::mkdtemp(name.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  std::string path;
};

} // namespace

// A files line splits at commas or runs of blanks into file, picture and help file. The third
// field keeps its inner blanks, and outer blanks are ignored. A leading comma leaves the file name
// empty, while two commas in the middle act as one separator.
TEST(ProjectIndex, FilesLinesSplitIntoFilePictureAndHelpText) {
  struct Case {
    const char* line;
    const char* file;
    const char* picture;
    const char* help;
  } cases[] = {
      {"deck.dck,pic.bmp,help.txt", "deck.dck", "pic.bmp", "help.txt"},
      {"deck.dck pic.bmp help.txt", "deck.dck", "pic.bmp", "help.txt"},
      {"  deck.dck   pic.bmp   my help text.txt  ", "deck.dck", "pic.bmp", "my help text.txt"},
      {",pic.bmp,help.txt", "", "pic.bmp", "help.txt"},
      {"a,,b", "a", "b", ""},
      {"deck.dck pic.bmp", "deck.dck", "pic.bmp", ""},
      {"deck.dck   ", "deck.dck", "", ""},
      {"deck.dck", "deck.dck", "", ""},
      {"    ", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const myObject files = SplitFilesLine(c.line);
    EXPECT_EQ(files.FileName, c.file) << c.line;
    EXPECT_EQ(files.PictureFile, c.picture) << c.line;
    EXPECT_EQ(files.HelpFile, c.help) << c.line;
  }
  std::string blanks = "   ";
  // Only leading blanks are removed; trailing ones stay.
  DeleteLeadingBlanks(blanks);
  EXPECT_EQ(blanks, "");
  std::string text = "  a b ";
  DeleteLeadingBlanks(text);
  EXPECT_EQ(text, "a b ");
}

// The first three lines are the title and two more lines, followed by pairs of entry text and
// files line. Each text line makes an entry, even without its files line. An index with no entry
// lines still yields one empty entry.
TEST(ProjectIndex, ThreeLinesThenPairsToTheEndAndAtLeastOneEntry) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> texts; // of the entries
  } cases[] = {
      {{}, {""}},
      {{"Title", "Two", "Three"}, {""}},
      {{"Title", "Two", "Three", "Solar"}, {"Solar"}},
      {{"Title", "Two", "Three", "Solar", "SOLAR.QPD"}, {"Solar"}},
      {{"Title", "Two", "Three", "Solar", "SOLAR.QPD", "Lags"}, {"Solar", "Lags"}},
      {{"Title", "Two", "Three", "Solar", "SOLAR.QPD", ""}, {"Solar", ""}},
  };
  for (const Case& c : cases) {
    const TProjectIndex index = ParseProjectIndex(c.lines);
    ASSERT_EQ(index.Entries.size(), c.texts.size()) << c.lines.size();
    for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(index.Entries[i].Text, c.texts[i]);
  }
  const TProjectIndex index =
      ParseProjectIndex({"Title", "Two", "Three", "Solar", "SOLAR.QPD SOLAR.BMP SOLAR.TXT"});
  EXPECT_EQ(index.Title, "Title");
  EXPECT_EQ(index.Line2, "Two");
  EXPECT_EQ(index.Line3, "Three");
  EXPECT_EQ(index.Entries[0].Files.HelpFile, "SOLAR.TXT");
  EXPECT_EQ(ParseProjectIndex({"T", "2", "3"}).Entries[0].Files.FileName, "");
}

// Lines longer than 255 characters are cut when the file is read, and a missing file gives no
// index.
TEST(ProjectIndex, TheFileIsReadByLinesCutAt255) {
  TempDir dir;
  const std::string title(300, 'T');
  const std::string path = dir.write("P.IDX", Lines({title, "Two", "Three", "Solar", "S.QPD"}));
  const auto index = ReadProjectIndex(path);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->Title, title.substr(0, 255));
  ASSERT_EQ(index->Entries.size(), 1u);
  EXPECT_EQ(index->Entries[0].Files.FileName, "S.QPD");
  EXPECT_FALSE(ReadProjectIndex(dir.path + "/NONE.IDX"));
}

// A relative entry names a file beside the index, whatever directory is current when it is
// opened.
TEST(ProjectIndex, RelativeEntriesBecomeAbsoluteBesideTheIndex) {
  // Relative names are joined to the index's directory, absolute names stay as they are, and empty
  // names stay empty. "help text.txt" keeps its blank.
  TProjectIndex index = ParseProjectIndex(
      {"T", "2", "3", "a", "SUB/A.QPD A.BMP help text.txt", "b", "/abs/B.QPD", "c", ""});
  ResolveIndexEntries(index, "/projects/P.IDX");
  EXPECT_EQ(index.Entries[0].Files.FileName, "/projects/SUB/A.QPD");
  EXPECT_EQ(index.Entries[0].Files.PictureFile, "/projects/A.BMP");
  EXPECT_EQ(index.Entries[0].Files.HelpFile, "/projects/help text.txt");
  EXPECT_EQ(index.Entries[1].Files.FileName, "/abs/B.QPD");
  EXPECT_EQ(index.Entries[1].Files.PictureFile, "");
  EXPECT_EQ(index.Entries[2].Files.FileName, "");

  TProjectIndex root = ParseProjectIndex({"T", "2", "3", "a", "A.QPD"});
  // An index at the root gives /A.QPD, with no doubled slash.
  ResolveIndexEntries(root, "/P.IDX");
  EXPECT_EQ(root.Entries[0].Files.FileName, "/A.QPD");

  // A bare index name lies in the current directory.
  TempDir dir;
  const auto before = std::filesystem::current_path();
  // The current directory is changed and then restored, so the bare index name resolves against
  // dir only during the call.
  std::filesystem::current_path(dir.path);
  TProjectIndex bare = ParseProjectIndex({"T", "2", "3", "a", "A.QPD"});
  ResolveIndexEntries(bare, "P.IDX");
  std::filesystem::current_path(before);
  EXPECT_EQ(bare.Entries[0].Files.FileName,
            std::filesystem::path(dir.path).string() + "/A.QPD");
}

TEST(HelpText, LinesJoinIntoParagraphs) {
  // Lines are joined with one blank, or two after a line ending in a point, and the result ends in
  // a blank. An empty line followed by an indented one gives three CR LF pairs before it. A line
  // already ending in a blank adds no second blank.
  EXPECT_EQ(ReflowHelpText({"A line without point", "ends with a point.", "", " indented"}),
            "A line without point ends with a point.  \r\n\r\n\r\n indented ");
  EXPECT_EQ(ReflowHelpText({"ends with a blank ", "next"}), "ends with a blank next ");
  EXPECT_EQ(ReflowHelpText({}), "");
}

TEST(HelpText, TheReflowedTextKeepsWithinItsBuffer) {
  // 300 lines of 251 characters are far more than HelpTextMax, so the text stops at HelpTextMax -
  // 1 characters. Its start shows the line, two blanks after its point, and the next line
  // beginning.
  std::vector<std::string> lines(300, std::string(250, 'x') + ".");
  const std::string text = ReflowHelpText(lines);
  ASSERT_EQ(text.size(), HelpTextMax - 1);
  EXPECT_EQ(text.substr(0, 254), std::string(250, 'x') + ".  x");
  std::string full = text;
  // Once the text is full, AddHelpText adds nothing.
  AddHelpText(full, "more");
  EXPECT_EQ(full, text);
}

TEST(HelpText, FilesAreShownUpToTheirSizeLimitOrGoToTheViewer) {
  TempDir dir;
  // 60000 bytes in lines of 98 characters and CR LF, the last one shorter.
  std::string exact;
  while (exact.size() + 100 <= HelpTextMax) exact += std::string(98, 'a') + "\r\n";
  // Lines of 98 characters plus CR LF take 100 bytes each, and the last line is filled with b up
  // to exactly HelpTextMax.
  exact += std::string(HelpTextMax - exact.size(), 'b');
  ASSERT_EQ(exact.size(), HelpTextMax);
  const THelpText shown = LoadHelpText(dir.write("EXACT.TXT", exact));
  EXPECT_EQ(shown.Kind, THelpTextKind::Text);
  // The CR LF between lines becomes one blank in the shown text.
  EXPECT_EQ(shown.Text.substr(0, 100), std::string(98, 'a') + " a");

  // One byte more makes the file TooLarge, and its size is kept for the message.
  const THelpText large = LoadHelpText(dir.write("LARGE.TXT", exact + "c"));
  EXPECT_EQ(large.Kind, THelpTextKind::TooLarge);
  EXPECT_EQ(large.Size, HelpTextMax + 1);
  EXPECT_EQ(HelpTextTooLargeMessage(large.Size),
            "This file contains 60001 characters.  The maximum is 60000 characters.  Sorry...");

  // A file starting with these bytes goes to the viewer. A one-byte file holding only the first of
  // them is still text, and a missing file is Unreadable.
  EXPECT_EQ(LoadHelpText(dir.write("VIEWER.HLP", "?_\x03\x00rest")).Kind, THelpTextKind::Viewer);
  EXPECT_EQ(LoadHelpText(dir.write("ONE.TXT", "?")).Kind, THelpTextKind::Text);
  EXPECT_EQ(LoadHelpText(dir.path + "/NONE.TXT").Kind, THelpTextKind::Unreadable);
  // Lines are read cut at 255 characters.
  const THelpText cut = LoadHelpText(dir.write("LONG.TXT", std::string(300, 'l') + "\r\nnext"));
  EXPECT_EQ(cut.Text, std::string(255, 'l') + " next ");
}

TEST(DeckHelp, TheHelpFileIsTheDecksNameWithHLP) {
  // The last extension is replaced by .HLP, or .HLP is added when there is none. Dots in directory
  // names are left alone.
  EXPECT_EQ(DeckHelpFileName("/runs/v1.2/SOLAR.QPD"), "/runs/v1.2/SOLAR.HLP");
  EXPECT_EQ(DeckHelpFileName("/runs/SOLAR.OLD.QPD"), "/runs/SOLAR.HLP");
  EXPECT_EQ(DeckHelpFileName("/runs/SOLAR"), "/runs/SOLAR.HLP");
}

// A heading starts with .TOPIC in any case, after optional leading blanks. The number follows the
// first "=", with optional blanks and an optional minus. Text after the number is ignored, a
// number too large gives TopicOutOfRange, and no digits give no topic.
TEST(DeckHelp, HeadingLinesAndTheirNumbers) {
  struct Case {
    const char* line;
    std::optional<std::int64_t> topic;
  } cases[] = {
      {".TOPIC=12", 12},          {".topic=3", 3},           {".Topic = 7 Tank volume", 7},
      {"  .TOPIC NUMBER=4", 4},   {".TOPIC=-2", -2},         {".TOPIC=05", 5},
      {".TOPIC", std::nullopt},   {".TOPIC=", std::nullopt}, {".TOPIC=x1", std::nullopt},
      {".TOPIC=-", std::nullopt}, {"AREA=1", std::nullopt},  {"=1 .TOPIC", std::nullopt},
      {".TOPIC=99999999999999999999", TopicOutOfRange},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpTopicOfLine(c.line), c.topic) << c.line;
}

// Only heading lines count, with exactly the topic's number: topic 1 is neither the heading of
// topic 12 nor an "=1" in the text.
TEST(DeckHelp, ATopicIsFoundOnlyOnItsOwnHeadingLine) {
  const std::string text = Lines({"Help of the deck. SETPOINT=1 is the default.", ".TOPIC=12",
                                 "Twelve.", "AREA=1 here", ".TOPIC=1", "One.", ".TOPIC=2",
                                 "Two."});
  // The section for 12 runs up to the next heading, and its lines are reflowed into one.
  EXPECT_EQ(GetHelpText(text, 12), "Twelve. AREA=1 here");
  EXPECT_EQ(GetHelpText(text, 1), "One.");
  EXPECT_EQ(GetHelpText(text, 2), "Two.");
  const std::string twelveOnly = Lines({".TOPIC=12", "Twelve.", "A=1"});
  // With no heading of that number, a fixed notice is returned instead of any text.
  EXPECT_EQ(GetHelpText(twelveOnly, 1), "Help is not available for this topic");
  EXPECT_EQ(GetHelpText(Lines({"No sections here.", "B=5"}), 5),
            "Help is not available for this topic");
  // The first heading of a number wins; a section may be empty.
  EXPECT_EQ(GetHelpText(Lines({".TOPIC=3", ".TOPIC=3", "Second."}), 3), "");
  // A heading whose number no topic has still ends the section before it.
  EXPECT_EQ(GetHelpText(Lines({".TOPIC=4", "Four.", ".TOPIC=99999999999", "Big."}), 4), "Four.");
  // So does a ".TOPIC" line without a number.
  EXPECT_EQ(GetHelpText(Lines({".TOPIC=4", "Four.", "  .topic", "Loose."}), 4), "Four.");
}

TEST(DeckHelp, SectionsReflowIntoLinesAndParagraphs) {
  const std::string text = ".TOPIC=5\r\nThe tank\r\nvolume.\r\n  m3 or gal\r\n\r\nNext\r\n";
  // FindHelpSection returns the raw lines after the heading up to the next heading or the end.
  // GetHelpText reflows them without the trailing blank.
  EXPECT_EQ(FindHelpSection(text, 5), "The tank\r\nvolume.\r\n  m3 or gal\r\n\r\nNext\r\n");
  EXPECT_EQ(GetHelpText(text, 5), "The tank volume.\r\n  m3 or gal\r\n Next");
  // Lines ended by LF alone are lines as well.
  EXPECT_EQ(GetHelpText(".topic=5\nThe tank\nvolume.\n.TOPIC=6\n", 5), "The tank volume.");
  // A heading with nothing after it gives an empty text.
  EXPECT_EQ(GetHelpText(".TOPIC=5", 5), "");
}
