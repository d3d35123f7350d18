#pragma once
// The plot file (".HPL"): the window's caption as a 256-byte short string, the 8220-byte image
// of the plot definition, then each line's 156-byte record again followed by its X and its Y
// values as Real6. Little-endian, no header, no version mark. A file is written without a byte
// after the last line's points; bytes found there when reading are passed over.
#include "platform/text/Result.h"
#include "plots_tables/logic/Plotf_Def.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

constexpr std::size_t kPlotCaptionSize = 256;
constexpr std::size_t kPlotDefSize = 8220;
constexpr std::size_t kPlotLineSize = 156;
constexpr std::size_t kPlotHeaderSize = kPlotCaptionSize + kPlotDefSize; // 8476

// The file's bytes; none when the definition is not one that a plot file holds (1 to 50
// lines, every coordinate a Real6 value). Texts longer than their fields are cut; reserved
// bytes and unused line slots are zero.
std::optional<std::string> EncodePlotFile(const std::string& caption, const TPlotDef& def);

// What a plot file holds.
struct TPlotFileImage {
  std::string Caption;
  TPlotDef Def;
};

// Reads a plot file's bytes; fileName only names the file in messages. The counts are checked
// against the size before anything is taken from the file, so a damaged file never leads to a
// large allocation or a read beyond its end. A file whose counts or size do not fit a plot
// file, or that cannot be read, is refused with an error naming it; a line without points, or
// no memory for them, with the warning "Insufficient memory available for opening the plot".
TResult<TPlotFileImage> DecodePlotFile(std::string_view bytes, const std::string& fileName);
// The same from the file at path, read piece by piece as the counts allow: a file far larger
// than memory is refused (or found too large for it) having read its head and line records.
TResult<TPlotFileImage> ReadPlotFile(const std::string& path);

} // namespace qor
