// The workbench's whole path from a result file to a picture, as a program of its own for the
// plot benchmarks: the plot setup dialog reads the file and proposes its limits, OK makes the
// plot with the dialog's defaults (TIME over the second column, a thin line, colour 0) and the
// symbol chosen in it (0 none, 1 the default circle), the plot window, sized to a drawing area of
// the given width and height, with its axis box where the user has dragged it (from LEFT, TOP to
// RIGHT, BOTTOM), draws its picture, and the picture is written as a PNG file. Nothing is shown
// (the offscreen platform).
// Usage: qorhub_plot_png RESULT_FILE PNG_FILE WIDTH HEIGHT LEFT TOP RIGHT BOTTOM SYMBOL; exit
// code 0 when the PNG was written.
#include "plots_tables/Plotf.h"
#include "plots_tables/Plotsetu.h"
#include "plots_tables/Plotsetu_Picker.h"
#include "workbench/Shared.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>

using namespace qor;

namespace {

// The main window as far as the plot setup needs one: it keeps the plot window it is given.
class TPlotOnlyMainWindow : public TMainWindowSeam {
public:
  TPlotForm* Plot = nullptr;
  const TStartPaths& StartPaths() const override { return paths_; }
  TDocForm* ActiveDocument() const override { return nullptr; }
  void DocumentActivated(TDocForm*) override {}
  TDocForm* LastDeckEditor() const override { return nullptr; }
  std::string VersionText() const override { return {}; }
  void UpdateMenu() override {}
  bool SaveWindowAs(TDocForm*) override { return false; }
  void AddDocument(TDocForm* window) override {
    if (auto* p = qobject_cast<TPlotForm*>(window)) Plot = p;
  }
  bool ReleaseDocument(TDocForm*, TRelease) override { return false; }
  std::vector<TDocForm*> DocWindows() const override { return {}; }
  bool ConvertDeckEditorUnits(int, int) override { return true; }
  void ModifyPlot(TDocForm*) override {}
  bool OpenFile(const std::string&) override { return false; }

private:
  TStartPaths paths_;
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 10) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QSize area(std::atoi(argv[3]), std::atoi(argv[4]));
  TPlotOnlyMainWindow main;
  TPlotSetup setup(main);
  setup.FileName = argv[1];
  if (!setup.FormActivate()) return 1;
  setup.SymbolPicker->SetValue(std::atoi(argv[9]));
  setup.OKBtnClick();
  TPlotForm* plot = main.Plot;
  if (!plot) return 1;
  plot->resize(plot->size() + area - plot->Canvas->viewport()->size());
  // The box as the mouse leaves it: moved by its inside, then sized by its grip.
  plot->Drawing.AxisBox = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]),
                           std::atoi(argv[8])};
  plot->Drawing.PlotRect = plot->Drawing.AxisBox;
  return plot->Picture().save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
