#pragma once
// The plot window: an MDI document window that shows one plot on a white axis box, lets the
// user move the box and change its size with the mouse, saves and opens plot files, and prints
// the plot at the page-fit scale.
#include "plots_tables/Plotf_Engine.h"
#include "plots_tables/logic/Plotf_Def.h"
#include "workbench/DocForm.h"
#include "workbench/Printu.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include <string>

namespace qor {

class TPlotForm;

// The client area: the plot drawn at the scroll position; mouse positions go to the window in
// the plot's own coordinates.
class TPlotCanvas : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TPlotCanvas(TPlotForm& form);
  // The plot's coordinates of the client area's top left.
  QPoint Origin() const;
  // The extent the scroll bars cover.
  void SetScrollRanges(int width, int height);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void updateBars();
  TPlotForm& form_;
  QSize range_;
};

class TPlotForm : public TDocForm, public TPrintBlock {
  Q_OBJECT
public:
  // FormCreate: 500 x 340 pixels, the axis box from (100, 20) to (400, 225), the plot a copy of
  // PlotTemplate, caption "PlotForm".
  explicit TPlotForm(QWidget* parent = nullptr);
  // FormDestroy: the points are freed, and what they took goes back to the system.
  ~TPlotForm() override;

  TPlotCanvas* Canvas;
  TPlotDef Plot;          // the plot, with the points of its lines
  TPlotDrawState Drawing; // the engine's state: axis box, drawn box, fonts
  TPlotRect GripRect;     // 20 x 20 around the axis box's bottom right corner
  TPlotRect RubberBand;   // the outline shown while the box is moved or resized
  bool Moving = false;
  bool Resizing = false;
  TPlotPt LastMouse;
  std::string FileName; // the plot file; empty until the plot is saved or opened

  // The caption as the plot file holds it: a title's Latin-1 bytes, or a path's bytes as the
  // file system has them; the window shows both kinds readable.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // Reads a plot file into this window; false (after a message) when it cannot be read or is
  // not a plot file, and the window is left as it was.
  bool Open(const std::string& fileName);
  // Writes the plot with the caption as its title, whole or not at all; on success FileName is
  // fileName. False (after a message) when it could not be written.
  bool Save(const std::string& fileName);
  // Save as: the caption becomes fileName, so that the file holds it as its title, and stays
  // so when the file was written.
  bool SaveAs(const std::string& fileName);

  // The screen display on a painter of the client area.
  void FormPaint(QPainter& painter);
  // The plot as the client area shows it.
  QImage Picture();

  int PrintHeight(const TPrintJob& job) override;
  // Draws the plot on the job's page at its Y, at the page-fit scale.
  void Print(TPrintJob& job) override;
  // The page-fit scale of this window on the job's page.
  long double PrintScale(const TPrintJob& job) const;

  // Mouse positions in the plot's coordinates.
  void FormMouseDown(int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  // A double click: the Modify Plot dialog on this window.
  void FormDblClick();

  // Always asks whether to save; Cancel, a cancelled Save-as dialog or a failed write keep the
  // window open.
  bool FormCloseQuery() override;

private:
  void updateCursor(int x, int y);
  // A screen display on a scratch image, so that a plot printed before it was ever shown
  // is placed on the page by a drawn box.
  void measure();
  // What the screen display draws from, as bytes: a picture drawn from another is stale.
  std::string drawnKey() const;
  QImage dragBackdrop_; // the client area as it was when the drag began
  QImage picture_;      // the plot as last drawn, in the plot's coordinates from (0, 0)
  std::string pictureKey_;
  std::string caption_;
};

} // namespace qor
