#pragma once
// The main window's rules that need no window: the recent-file list, file kinds by extension,
// companion file names, the filter of the Open dialog, and the menu states by window kind.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct TSetupSettings;

// At most this many recent files are kept once a file has been opened.
constexpr std::size_t RecentFileLimit = 8;

// Records an opened file: an equal entry (letter case aside) is removed, then a name longer than
// 3 characters is appended as the newest; the oldest go while more than 8 are left.
void RecordRecentFile(std::vector<std::string>& list, const std::string& name);
// The File menu captions of the list, newest first: "1. " + newest, "2. " + ...
std::vector<std::string> RecentFileCaptions(const std::vector<std::string>& list);

// What is read of the list file QORHUB.FNL (oldest first): its newest RecentFileReadLimit lines,
// more than the list keeps, so that a longer list is shown whole until the next file is opened;
// a line longer than a path can be names no file and is left out. So no more than the file's
// last RecentFileReadLimit * (RecentFilePathMax + 2) bytes are read, whatever its length.
constexpr std::size_t RecentFileReadLimit = 64;
constexpr std::size_t RecentFilePathMax = 4095;  // a path of the system without its NUL
// The list's lines in the bytes at the end of the file (LF or CR LF ends, a last line may lack
// its end). When they do not begin at the file's start, byte 0 is the one before them and
// everything up to the first LF is the end of a line that lies partly outside.
std::vector<std::string> RecentFileLines(std::string_view bytes, bool fromFileStart);
// Reads the list file by those rules; none when it cannot be read.
std::optional<std::vector<std::string>> ReadRecentFileList(const std::string& path);

// The extension by which a file's kind is judged: from the last "." of the file name itself,
// upper-cased, at most 4 characters with the "."; empty when the name has no ".".
std::string FileKindExtension(const std::string& path);
// The path cut before the first "." of its file name (a dot in a directory name does not count);
// a file name without "." is kept whole.
std::string CompanionBase(const std::string& path);
// CompanionBase + extension (".LST", ".PLT", ".TBL", ".BMP", ".WMF").
std::string CompanionName(const std::string& path, const std::string& extension);
// True when the file name itself holds a ".".
bool FileNameHasDot(const std::string& path);

// The Open dialog's filter index (1-based) for a file name's extension: ".DCK" 1, ".QPD" 2,
// ".DEK" 3, ".IDX" 4, ".FOR" 5, ".HPL" 6, ".BMP" 7, ".WMF" 8, ".TBL" 9, any other 10.
int OpenFilterIndex(const std::string& extension);

// What UpdateMenu sets: item name -> enabled. Items not in the result keep their state.
// activeKind 0: no active document window. activeFileName: the file of an active text window.
std::map<std::string, bool> MenuChanges(int activeKind, const std::string& activeFileName,
                                        const std::string& plotFileName);

// How a file is opened, by the kind extension of its name (".QPD" also for a first line
// "*QORPAD").
enum class TOpenAs { DeckText, DekText, QorpadForm, Plot, Diagram, Table, Result, Listing, Text };
TOpenAs OpenAsFor(const std::string& extension);
// The kinds of window that opening a file this way frees.
std::vector<int> FreedKinds(TOpenAs how);
// The first line of an annotated deck, compared upper-cased.
bool IsQorpadFirstLine(const std::string& line);

struct TOpenDialogName {
  std::string fileName;
  int filterIndex;
};
// With a project index in the home directory: the Open dialog's file name and filter index
// from the name it was last used with.
TOpenDialogName IndexOpenDialogName(const std::string& lastFileName);

// A program in a directory: the directory, a "/" unless it is empty or ends in one already,
// and the program's file name.
std::string ProgramInDirectory(const std::string& dir, const std::string& program);
// The runner in the QORSIM directory.
std::string RunnerPathIn(const std::string& qorsimDir);
// The longest deck path that the runner takes: its kernel's buffer holds 79 characters and a zero.
constexpr std::size_t RunnerDeckPathMax = 79;
// How the runner is given a deck: its path, or, when the path is longer than the runner takes,
// the deck's file name with the deck's directory as the runner's working directory. The runner
// makes the deck's directory current anyway, and the kernel reads the deck from there, so a deck
// in a deep folder still runs.
struct TRunnerDeck {
  std::string Argument;
  std::string WorkingDir; // empty: the workbench's current directory
};
TRunnerDeck RunnerDeckArgument(const std::string& deck);
// The message of a program that could not be started and waited for (its code from
// StartFailureCode of platform/Process.h): "File " + name +
// " was not found." for ENOENT, else "Error " + code and its reason + " encountered while trying
// to call " + name; cut to 255 characters.
std::string RunFailureText(const std::string& program, int code);

// The outside tools of the Utilities menu.
struct TToolDef {
  const char* item;           // the menu item
  std::string* dir;           // its directory setting
  const char* program;        // the program started from that directory
  const char* name;           // the name in its failure message
};
// The tool of a menu item, its directory that of the settings, with VELTRIX in place of PLANIX
// in VeltrixMode.
TToolDef ToolOf(const std::string& item, TSetupSettings& settings);

} // namespace qor
