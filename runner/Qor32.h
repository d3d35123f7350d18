#pragma once
// The online plot window: it runs the simulation step by step in the user-interface thread and
// draws the kernel's variables live against simulated time, page by page, with corner clicks,
// legend clicks, a Shift reading line and a zoom selection. Everything is drawn into a backing
// image; the screen is refreshed from it at most about every 16 ms while a run goes on, and less
// often while a refresh would copy much of it (RefreshIntervalMs).
#include "platform/text/EventPacer.h"
#include "runner/logic/Qor32Curves.h"
#include "runner/logic/Qor32Plot.h"
#include "runner/Qor32Paint.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QRegion>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QPainter;

namespace qor {

class TRunner;
class TRunnerAboutBox;
class TZoomWindow;
class TOnlineCanvas;

class TOnlineWindow : public QMainWindow {
  Q_OBJECT
public:
  // The drawing state, the menus, the zoom window and the about box; the window takes its place
  // at (0, 0) with a client area of the screen less 10 by 75 pixels. The window runs the
  // runner's kernel and shares its run state.
  explicit TOnlineWindow(TRunner& runner, QWidget* parent = nullptr);
  ~TOnlineWindow() override;  // FormDestroy: frees the kernel buffers and the curves

  // Sets up the plot from the kernel's initialise results (the runner's buffers).
  void InitQorsim();
  void DeleteQorsim();

  // The run loop: the first run and every Resume. Returns when the run stops, or when the user
  // keeps the window after the last step; ends the runner otherwise. Never re-enters.
  void Resume1Click();
  void Stop1Click();
  void Exit1Click();
  void ControlClick();  // the Calculations menu opens
  void About1Click();
  void Black1Click();
  void White1Click();
  void FormKeyDown(int key);
  // A key press or release that reached the plot window or its client area.
  void KeyEvent(const QKeyEvent& event);
  // True while the Shift key is down.
  bool ShiftPressed() const { return shiftDown_; }

  // Mouse handlers in client pixels (the plot area below the menu).
  void WMMouseMove(int x, int y, Qt::KeyboardModifiers keys, Qt::MouseButtons buttons);
  void WMLButtonDown(int x, int y);
  void WMLButtonUp(int x, int y);
  void WMRButtonDown(int x, int y);
  void Zoom();

  // The whole window drawn anew (background erased): plot area, axes, legends, time, curves.
  void RepaintAll();
  void DrawAxeX(QPainter& p);
  void DrawAxeY(QPainter& p, int axis);             // 1 left, 2 right
  void DrawTime(QPainter& p, std::int32_t point, double t);
  void DrawLabels(std::int32_t point, bool names, bool titles);

  bool Running() const { return running_; }
  const QImage& Image() const { return image_; }
  QWidget* Canvas() const;

  TLivePlot Plot;
  // Pending events are handled before a step once this much time has passed since they were
  // last handled (0: before every step); the screen is refreshed only then.
  std::int64_t PumpIntervalNs = 4000000;
  // Runs of a curve's segments inside one pixel column drawn as one span (the same pixels); off
  // only to show that sameness. Takes effect with the next repaint.
  bool MergeColumns = true;

  std::int32_t FLeftLabelWidth = 25, FRightLabelWidth = 25;
  std::int32_t FLabelPoint = 1;
  bool FNamesShown = false;
  bool FDragging = false;
  TRect FPlotRect;
  std::array<TRect, 4> FCornerRect{};
  int FActiveCorner = 0;
  std::int32_t FPlotWidth = 1, FPlotHeight = 1;
  const std::int32_t FMarginX = 85, FMarginTop = 100, FMarginBottom = 50;
  std::int32_t FDrawnWidth = 0;
  QPoint FDragStart, FDragEnd, FDragLast;
  bool FCursorShown = false;
  std::vector<std::int32_t> FPointX;  // indexed 1 .. PointCapacity

  QMenu* Control;
  QAction* Resume1;
  QAction* Stop1;
  QAction* Exit1;
  QMenu* Background;
  QAction* Black1;
  QAction* White1;
  QAction* About1;
  TZoomWindow* ZoomWindow;
  TRunnerAboutBox* AboutBox;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;  // keys that reach the window, not the canvas
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  friend class TOnlineCanvas;
  void FormResize();
  void UpdateMenuState();
  void StopLoop();
  void Finish();
  void EndRunner();
  void NewPage();
  // The point of the kernel's values after a step call.
  void StoreAndDrawPoint(const double* plotValues);
  // Point i of the page, at its column, into the curves' pieces: the run and a repaint of the
  // page both add their points through here, so both give the same pixels.
  void AddPointToCurves(std::int32_t i);
  // The simulated time goes on by the time step with every step call and is rounded to Real6
  // after each addition; the additions wait until the time is read, so that the run loop's
  // passes do nothing but count them.
  void AdvanceSimTime() { ++stepsSinceTime_; }
  double SimTimeNow();
  void MarkDirty(const QRect& r) { dirty_ += r; }
  // now: everything drawn and shown at once (before a question, a stop, the end); else the
  // curves' pieces so far drawn and the screen refreshed when its time has come.
  void RefreshScreen(bool now);
  void DrawReadyCurves();
  void DrawPendingTime();
  void EnsureImage();
  void ReadingLineAt(int x);

  TRunner& runner_;
  TOnlineCanvas* canvas_;
  QImage image_;
  // Apart, not as one bounding box: the time text and the newest columns lie far apart, and
  // copying the box between them to the screen would cost more than the run's drawing.
  QRegion dirty_;
  TTextImages texts_;  // the titles, legend and labels that every page draws again
  TCurveBatch curves_;
  TLineStamps stamps_;
  TTopmostRuns runs_;  // the merged pieces of the curves waiting to be written
  QElapsedTimer refreshClock_;
  std::int64_t stepsSinceTime_ = 0;
  bool timePending_ = false;  // the run's time text is drawn when the screen is refreshed
  bool running_ = false;
  // The Shift key, from its own press and release and from the keys that every mouse message
  // reports: under X the press of the Shift key does not carry Shift among the modifiers, and
  // asking the display for the keyboard's state costs a round trip on every pass of the run.
  bool shiftDown_ = false;
  std::int32_t valuesPoint_ = -1;  // the point whose values the legend shows, -1 none
};

// The start-up's live-plot run: the window is set up from the kernel's first results, shown,
// and runs the deck.
void RunLivePlot(TOnlineWindow& window);

} // namespace qor
