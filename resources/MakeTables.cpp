// Writes the parametric table of the demo deck HEATING.DCK into the demo installation:
// HEATING.TBL, four runs that vary the collector area and the tank volume, with the table file
// writer of the program itself. Argument: the installation's directory.
#include "plots_tables/logic/Newtable_Columns.h"
#include "plots_tables/logic/Table_File.h"
#include "platform/text/TextFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: MakeTables directory\n", stderr);
    return 2;
  }
  using namespace qor;
  const std::string dir = argv[1];
  constexpr int kRuns = 4;
  TTableFileImage image;
  // Named without its directory, so that a copied installation finds its own deck.
  image.DeckFileName = "HEATING.DCK";
  image.Columns = NewTableColumns({"AREA", "VOLUME"}, kRuns);
  const long double area[kRuns] = {2, 4, 6, 8};
  const long double volume[kRuns] = {0.2L, 0.3L, 0.4L, 0.5L};
  for (int r = 1; r <= kRuns; ++r) {
    image.Columns[0].Values[r] = area[r - 1];
    image.Columns[1].Values[r] = volume[r - 1];
  }
  image.ColCount = static_cast<std::int32_t>(image.Columns.size()) + 1;
  image.RowCount = kRuns + 1;
  image.ClientRight = 228;
  image.ClientBottom = 115;
  image.RunDeckNames.assign(kRuns + 1, std::string());
  const std::string path = dir + "/HEATING.TBL";
  if (!replaceFileAtomically(path, EncodeTableFile(image))) {
    std::fprintf(stderr, "MakeTables: %s cannot be written: %s\n", path.c_str(),
                 WriteFailureReason().c_str());
    return 1;
  }
  return 0;
}
