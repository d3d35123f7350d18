/*
 * Implements the main window's window-free rules as stateless functions over strings. The
 * recent-file list is recorded, captioned and read back from the tail of its file:
 * ReadRecentFileList reads a bounded window and RecentFileLines splits it, dropping a partial
 * first line when the window does not start at byte 0. File names are split into kind extensions
 * and companion bases through the shared fileNameStart, so a dot in a directory name never counts.
 * Extensions then pick the Open dialog filter, the open mode and the freed window kinds, and
 * MenuChanges picks the menu states for each window kind.
 */
#include "workbench/logic/QorhubRules.h"

#include "platform/text/ShortText.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/logic/WindowKinds.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

// Matching ignores letter case and removes only the first equal entry, so the newest spelling
// wins. A name of 3 characters or fewer still removes its match but is not added, and the list is
// not trimmed then.
void RecordRecentFile(std::vector<std::string>& list, const std::string& name) {
  const std::string upper = UpperStr(name);
  const auto equal = std::find_if(list.begin(), list.end(),
                                  [&](const std::string& e) { return UpperStr(e) == upper; });
  if (equal != list.end()) list.erase(equal);
  if (name.size() > 3) {
    list.push_back(name);
    while (list.size() > RecentFileLimit) list.erase(list.begin());
  }
}

std::vector<std::string> RecentFileCaptions(const std::vector<std::string>& list) {
  std::vector<std::string> captions;
  for (std::size_t k = 0; k < list.size(); ++k)
    captions.push_back(std::to_string(k + 1) + ". " + list[list.size() - 1 - k]);
  return captions;
}

std::vector<std::string> RecentFileLines(std::string_view bytes, bool fromFileStart) {
  if (!fromFileStart) {
    const std::size_t lf = bytes.find('\n');
    // Without an LF everything is dropped and the result is empty.
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
  }
  // From the end backwards, so that only the lines that are kept are looked at.
  std::vector<std::string> lines;
  std::size_t end = bytes.size();
  while (end > 0 && lines.size() < RecentFileReadLimit) {
    // A trailing LF belongs to the line it ends. For "a\nb\n", end 4 gives stop 3 and start 2
    // ("b"), then end 2 gives stop 1 and start 0 ("a").
    const bool ended = bytes[end - 1] == '\n';
    const std::size_t stop = ended ? end - 1 : end;
    // The stop == 0 guard keeps stop - 1 from wrapping when an empty line sits at byte 0.
    const std::size_t lf = stop == 0 ? std::string_view::npos : bytes.rfind('\n', stop - 1);
    const std::size_t start = lf == std::string_view::npos ? 0 : lf + 1;
    std::string_view line = bytes.substr(start, stop - start);
    // A CR is stripped only before an LF; an unterminated last line keeps its trailing CR.
    if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A skipped over-long line does not count toward RecentFileReadLimit, so the scan goes on to
    // earlier lines. Empty lines are kept.
    if (line.size() <= RecentFilePathMax) lines.emplace_back(line);
    end = start;
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

std::optional<std::vector<std::string>> ReadRecentFileList(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::vector<std::string>> lines;
  if (::fstat(fd, &st) == 0) {
    // 64 lines of up to 4095 bytes plus CR LF: 262208 bytes.
    constexpr off_t window = RecentFileReadLimit * (RecentFilePathMax + 2);
    // One byte more than the window when the file is longer: the one that tells whether the
    // window begins with a whole line.
    const off_t from = std::max<off_t>(0, st.st_size - window - 1);
    std::string bytes(static_cast<std::size_t>(st.st_size - from), '\0');
    std::size_t got = 0;
    // Seeded positive so that the loop runs at least once.
    ssize_t n = 1;
    while (got < bytes.size() && n > 0) {
      n = ::pread(fd, bytes.data() + got, bytes.size() - got, from + off_t(got));
      // An interrupted read is retried; any other error leaves n negative and ends the loop, as
      // end of file does with n 0.
      if (n < 0 && errno == EINTR) n = 1;
      else if (n > 0) got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);  // shorter when the file shrank meanwhile
    // A read error or a failed fstat leaves the result empty (nullopt).
    if (n >= 0) lines = RecentFileLines(bytes, from == 0);
  }
  ::close(fd);
  return lines;
}

namespace {
std::size_t fileNameStart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
} // namespace

std::string FileKindExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  // A dot before the file name lies in a directory: "a.b/c" gives an empty extension.
  if (dot == std::string::npos || dot < fileNameStart(path)) return {};
  // At most the dot and three characters: "x.form" gives ".FOR".
  return UpperStr(path.substr(dot, 4));
}

std::string CompanionBase(const std::string& path) {
  // The first dot, unlike the last one used for the kind: "dir/a.b.dck" has base "dir/a" and
  // extension ".DCK".
  const auto dot = path.find('.', fileNameStart(path));
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string CompanionName(const std::string& path, const std::string& extension) {
  return CompanionBase(path) + extension;
}

bool FileNameHasDot(const std::string& path) {
  return path.find('.', fileNameStart(path)) != std::string::npos;
}

int OpenFilterIndex(const std::string& extension) {
  static const char* const kFilters[] = {".DCK", ".QPD", ".DEK", ".IDX", ".FOR",
                                         ".HPL", ".BMP", ".WMF", ".TBL"};
  // The comparison is case-sensitive and expects an upper-cased extension with its dot, as
  // FileKindExtension returns. An empty one gives 10.
  for (int i = 0; i < 9; ++i)
    if (extension == kFilters[i]) return i + 1;
  return 10;
}

std::map<std::string, bool> MenuChanges(int activeKind, const std::string& activeFileName,
                                        const std::string& plotFileName) {
  std::map<std::string, bool> m;
  // Set whatever the window kind, from whether a plot file name is known.
  m["NewPlot1"] = !plotFileName.empty();
  // With no active window a fixed set is disabled and the per-kind rules are skipped.
  if (activeKind == 0) {
    for (const char* name : {"Save1", "Saveas1", "Print1", "Edit1", "MakeQORPADfile1",
                             "Parametrics1", "OverlayPlot1", "ModifyPlot1", "RunTable1"})
      m[name] = false;
    return m;
  }
  for (const char* name : {"Save1", "Saveas1", "Print1", "Parametrics1", "QORSIM1", "Edit1",
                           "RebuildQORSIM1"})
    m[name] = true;
  // The plot and compile items start disabled; the switch below enables them only for their own
  // kinds.
  m["OverlayPlot1"] = m["ModifyPlot1"] = m["CompileModule1"] = false;

  auto set = [&m](std::initializer_list<const char*> names, bool on) {
    for (const char* n : names) m[n] = on;
  };
  const std::string ext = FileKindExtension(activeFileName);
  // Deck-only items depend on the active file's extension, not on the window kind.
  const bool deckFile = ext == ".DCK" || ext == ".QPD" || ext == ".DEK";
  switch (activeKind) {
  case TagDeckText:
  case TagQorpadText:
  case TagTextEditor:
    set({"Find1", "SearchAgain1", "Replace1", "Copy1", "Cut1", "Paste1", "Clear1"}, true);
    set({"MakeQORPADfile1", "NewTable1", "Calculate1"}, deckFile);
    set({"RunTable1", "AlterTable1", "InsertDeleteRuns1", "InsertDeleteVars1"}, false);
    // Compiling is offered only for a ".FOR" file in a text window.
    if (ext == ".FOR") m["CompileModule1"] = true;
    break;
  case TagQorpadForm:
    set({"Find1", "SearchAgain1", "Replace1", "MakeQORPADfile1", "RunTable1", "AlterTable1",
         "InsertDeleteRuns1", "InsertDeleteVars1"},
        false);
    set({"Copy1", "Cut1", "Paste1", "Clear1", "NewTable1", "Calculate1"}, true);
    break;
  case TagListing:
  case TagOutput:
    set({"Find1", "SearchAgain1", "Copy1"}, true);
    set({"Replace1", "Cut1", "Paste1", "Clear1", "MakeQORPADfile1", "NewTable1", "Calculate1",
         "RunTable1", "AlterTable1", "InsertDeleteRuns1", "InsertDeleteVars1"},
        false);
    break;
  case TagPlot:
    set({"Find1", "SearchAgain1", "Replace1", "Cut1", "Paste1", "Clear1", "NewTable1",
         "Calculate1", "RunTable1"},
        false);
    set({"Copy1", "OverlayPlot1", "ModifyPlot1"}, true);
    break;
  case TagTable:
    set({"Find1", "Replace1", "MakeQORPADfile1", "NewTable1", "Calculate1"}, false);
    set({"SearchAgain1", "Copy1", "Cut1", "Paste1", "Clear1", "RunTable1", "AlterTable1",
         "InsertDeleteRuns1", "InsertDeleteVars1"},
        true);
    break;
  default: // the diagram and any other kind leave the item states of the table alone
    break;
  }
  return m;
}

TOpenAs OpenAsFor(const std::string& extension) {
  if (extension == ".DCK") return TOpenAs::DeckText;
  if (extension == ".DEK") return TOpenAs::DekText;
  if (extension == ".QPD") return TOpenAs::QorpadForm;
  if (extension == ".HPL") return TOpenAs::Plot;
  // Both ".BMP" and ".DGM" open as a diagram. Any unlisted or empty extension opens as plain text.
  if (extension == ".BMP" || extension == ".DGM") return TOpenAs::Diagram;
  if (extension == ".TBL") return TOpenAs::Table;
  if (extension == ".PLT") return TOpenAs::Result;
  if (extension == ".LST") return TOpenAs::Listing;
  return TOpenAs::Text;
}

std::vector<int> FreedKinds(TOpenAs how) {
  const std::vector<int> companions = {TagDiagram, TagListing, TagOutput, TagTable, TagPlot};
  switch (how) {
  case TOpenAs::DeckText:
  // Either deck kind frees the deck text window, listed first, and then every companion kind.
  case TOpenAs::DekText: {
    auto kinds = companions;
    kinds.insert(kinds.begin(), TagDeckText);
    return kinds;
  }
  case TOpenAs::QorpadForm: {
    auto kinds = companions;
    kinds.insert(kinds.begin(), TagQorpadForm);
    return kinds;
  }
  case TOpenAs::Diagram: return {TagDiagram};
  case TOpenAs::Table: return {TagTable};
  case TOpenAs::Result: return {TagPlot};
  case TOpenAs::Listing: return {TagListing};
  case TOpenAs::Plot:
  case TOpenAs::Text: return {};
  }
  // Reached only for a value outside the enumerators.
  return {};
}

// The whole line must match: "*qorpad" does, "*QORPAD " does not.
bool IsQorpadFirstLine(const std::string& line) { return UpperStr(line) == "*QORPAD"; }

TOpenDialogName IndexOpenDialogName(const std::string& lastFileName) {
  // A name beginning with '*' selects the index filter, 4, the same value OpenFilterIndex gives
  // ".IDX".
  if (!lastFileName.empty() && lastFileName[0] == '*') return {"*.IDX", 4};
  const std::string ext = FileKindExtension(lastFileName);
  // A name without an extension gives "*" and filter 10.
  return {"*" + ext, OpenFilterIndex(ext)};
}

std::string ProgramInDirectory(const std::string& dir, const std::string& program) {
  // An empty directory gives the bare program name.
  if (dir.empty() || dir.back() == '/') return dir + program;
  return dir + "/" + program;
}

std::string RunnerPathIn(const std::string& qorsimDir) {
  return ProgramInDirectory(qorsimDir, "QORSIM32");
}

TRunnerDeck RunnerDeckArgument(const std::string& deck) {
  const std::size_t slash = deck.rfind('/');
  // A path that fits, or that has no '/' to split at, is passed unchanged.
  if (deck.size() <= RunnerDeckPathMax || slash == std::string::npos) return {deck, {}};
  // A deck directly under the root gets "/" as its working directory.
  return {deck.substr(slash + 1), slash == 0 ? std::string("/") : deck.substr(0, slash)};
}

std::string RunFailureText(const std::string& program, int code) {
  const std::string text =
      code == ENOENT ? "File " + program + " was not found."
                     : "Error " + SystemErrorNumber(code) + " encountered while trying to call " +
                           program;
  // The message is cut to its first 255 characters.
  return text.substr(0, 255);
}

TToolDef ToolOf(const std::string& item, TSetupSettings& settings) {
  // dir points into the caller's settings and stays valid only while they live.
  if (item == "MURAXO") return {"MURAXO", &settings.MuraxoDir, "MURAXO", "MURAXO"};
  if (item == "ZEV1") return {"ZEV1", &settings.ZevDir, "ZEVOLT", "ZEV"};
  if (item == "TIDEX1") return {"TIDEX1", &settings.TidexDir, "TIDEX", "TIDEX"};
  if (item == "DEBUG1") return {"DEBUG1", &settings.GridderDir, "Gridder", "QORGRID"};
  // Any item not matched above, not only "PLANIX1", yields the PLANIX1 tool.
  return settings.VeltrixMode ? TToolDef{"PLANIX1", &settings.PlanixDir, "Glint", "VELTRIX"}
                              : TToolDef{"PLANIX1", &settings.PlanixDir, "PLANIX", "PLANIX"};
}

} // namespace qor
