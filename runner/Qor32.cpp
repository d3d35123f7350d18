#include "runner/Qor32.h"

#include "platform/Interaction.h"
#include "runner/About.h"
#include "runner/logic/Prog32U.h"
#include "runner/Prog32UErrors.h"
#include "runner/Qor32Canvas.h"
#include "runner/Zoomu.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace qor {

TOnlineWindow::TOnlineWindow(TRunner& runner, QWidget* parent)
    : QMainWindow(parent), runner_(runner) {
  setObjectName("OnlineWindow");
  setWindowTitle("OnlineWindow");
  FPointX.assign(PointCapacity + 1, 0);

  canvas_ = new TOnlineCanvas(this);
  canvas_->setObjectName("PlotArea");
  setCentralWidget(canvas_);

  Control = menuBar()->addMenu("Calculations");
  Control->setObjectName("Control");
  connect(Control, &QMenu::aboutToShow, this, &TOnlineWindow::ControlClick);
  Resume1 = Control->addAction("&Resume QORSIM", this, &TOnlineWindow::Resume1Click);
  Resume1->setObjectName("Start1");
  Resume1->setShortcut(Qt::Key_F8);
  Stop1 = Control->addAction("&Stop", this, &TOnlineWindow::Stop1Click);
  Stop1->setObjectName("Stop1");
  Stop1->setShortcut(Qt::Key_F7);
  Control->addSeparator()->setObjectName("N1");
  Exit1 = Control->addAction("E&xit", this, &TOnlineWindow::Exit1Click);
  Exit1->setObjectName("Exit1");
  Exit1->setShortcut(Qt::CTRL | Qt::Key_X);

  Background = menuBar()->addMenu("Background");
  Background->setObjectName("Background");
  Black1 = Background->addAction("Black", this, &TOnlineWindow::Black1Click);
  Black1->setObjectName("Black1");
  Black1->setCheckable(true);
  Black1->setChecked(true);
  White1 = Background->addAction("White", this, &TOnlineWindow::White1Click);
  White1->setObjectName("White1");
  White1->setCheckable(true);

  About1 = menuBar()->addAction("About", this, &TOnlineWindow::About1Click);
  About1->setObjectName("About1");
  About1->setShortcut(Qt::Key_F1);

  // Both exist before the first run: F1 and a drag are handled inside it.
  ZoomWindow = new TZoomWindow(Plot, this);
  AboutBox = new TRunnerAboutBox(this);

  move(0, 0);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  canvas_->resize(screen.width() - 10, screen.height() - 75);
  resize(screen.width() - 10, screen.height() - 75 + menuBar()->sizeHint().height());
  UpdateMenuState();
}

TOnlineWindow::~TOnlineWindow() { DeleteQorsim(); }

QWidget* TOnlineWindow::Canvas() const { return canvas_; }

void TOnlineWindow::InitQorsim() {
  runner_.StepCount = 1;
  runner_.StopRequested = false;
  FDrawnWidth = 0;
  Plot.Init(runner_.StepTotal, runner_.RunParams.get(), runner_.PlotValues.get(),
            runner_.PlotLabels.get(), runner_.AxisTitles.get());
  UpdateMenuState();
}

void TOnlineWindow::DeleteQorsim() {
  runner_.FreeKernelArrays();
  for (TAxis& axis : Plot.Axes)
    for (auto& points : axis.Points) std::vector<Real6>().swap(points);
}

void TOnlineWindow::UpdateMenuState() {
  Stop1->setEnabled(running_);
  Resume1->setEnabled(!running_ && runner_.StopRequested && !runner_.RunFinished);
}

void TOnlineWindow::ControlClick() { UpdateMenuState(); }

void TOnlineWindow::Resume1Click() {
  // A local reference stays in a register; the member would be read from the window again after
  // every call that the loop makes.
  TRunner& runner = runner_;
  if (running_ || runner.Ended()) return;
  running_ = true;
  runner.StopRequested = false;
  UpdateMenuState();
  const std::int64_t total = runner.StepTotal;
  // Handling events costs more than a quick kernel step; between two passes that lie closer
  // together than PumpIntervalNs nothing the user does can have arrived that matters.
  TEventPacer pacer(PumpIntervalNs);
  const TStepCall step(runner);
  std::int64_t nextPoint = Plot.NextPointStep(Plot.NextStep - 1);
  for (std::int64_t i = Plot.NextStep - 1; i <= total; ++i) {
    // The run goes on after No at a page end.
    if (Plot.PageFull(runner.StepCount) && i != total) NewPage();
    if (pacer.Due()) {
      RefreshScreen(false);
      QCoreApplication::processEvents();
      // What the legend shows changes with the Shift key, which only events change, and with
      // each point stored.
      DrawLabels(Plot.PointIndex, false, false);
      // Only the handlers of events stop or end the run, so the loop looks after them alone.
      if (runner.StopRequested || runner.Ended()) return StopLoop();
    }
    runner.StepCount += 1;
    const std::int32_t code = step();
    if (code != 0) {
      RefreshScreen(true);
      CheckKernelError(runner, code);
      running_ = false;
      return;
    }
    AdvanceSimTime();
    Plot.NextStep += 1;
    if (i == nextPoint) {
      nextPoint += Plot.Paging.StepsPerPoint;
      StoreAndDrawPoint(step.PlotValues());
      DrawLabels(Plot.PointIndex, false, false);
    }
    if (Plot.PageFull(runner.StepCount) && i != total - 1 && i != total) {
      if (Plot.PauseAtPage && runner.Interactive) {
        RefreshScreen(true);
        const int answer =
            ask(MsgType::Confirmation, "Continue calculations?", mbYes | mbNo, "QORSIM");
        if (runner.Ended()) return StopLoop();
        if (answer != mrYes) {
          runner.StopRequested = true;
          return StopLoop();  // the full page stays on screen; Resume begins the next one
        }
      }
      NewPage();
    }
  }
  Finish();
}

void TOnlineWindow::StopLoop() {
  running_ = false;
  UpdateMenuState();
  RefreshScreen(true);
}

void TOnlineWindow::Finish() {
  runner_.RunFinished = true;
  runner_.StopRequested = true;
  StopLoop();
  if (runner_.Interactive &&
      ask(MsgType::Information, "Calculations completed!   Exit the program?", mbYes | mbNo,
          "QORSIM") != mrYes)
    return;
  EndRunner();
}

void TOnlineWindow::EndRunner() {
  hide();
  ZoomWindow->hide();
  runner_.ExitRunner(0);
}

void TOnlineWindow::Stop1Click() { runner_.StopRequested = true; }

void TOnlineWindow::Exit1Click() { EndRunner(); }

void TOnlineWindow::About1Click() {
  if (running_) {
    runner_.StopRequested = true;  // F1 during a run only pauses it
    return;
  }
  ui().showModal(*AboutBox);
}

void TOnlineWindow::FormKeyDown(int key) {
  if (key == Qt::Key_F7 && running_)
    Stop1Click();
  else if (key == Qt::Key_F8 && runner_.StopRequested)
    Resume1Click();
  else if (key == Qt::Key_Shift && !FCursorShown) {
    DrawLabels(FLabelPoint, true, false);
    RefreshScreen(true);  // while stopped no pass of the run loop would show it
  }
}

void TOnlineWindow::Black1Click() {
  Plot.BlackBackground = true;
  Black1->setChecked(true);
  White1->setChecked(false);
  RepaintAll();
  RefreshScreen(true);
  ZoomWindow->update();
}

void TOnlineWindow::White1Click() {
  Plot.BlackBackground = false;
  Black1->setChecked(false);
  White1->setChecked(true);
  RepaintAll();
  RefreshScreen(true);
  ZoomWindow->update();
}

void TOnlineWindow::FormResize() {
  RepaintAll();
  RefreshScreen(true);
}

void TOnlineWindow::closeEvent(QCloseEvent* event) {
  // The plot window is the program's main window: closing it ends the runner.
  event->accept();
  EndRunner();
}

void TOnlineWindow::KeyEvent(const QKeyEvent& event) {
  const bool press = event.type() == QEvent::KeyPress;
  if (event.key() == Qt::Key_Shift && (press || !event.isAutoRepeat())) shiftDown_ = press;
  if (press) FormKeyDown(event.key());
}

void TOnlineWindow::keyPressEvent(QKeyEvent* event) { KeyEvent(*event); }

void TOnlineWindow::keyReleaseEvent(QKeyEvent* event) { KeyEvent(*event); }

void TOnlineWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A release while another window had the keyboard never reached this one.
  if (event->type() == QEvent::ActivationChange)
    shiftDown_ = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TOnlineWindow::NewPage() {
  Plot.NewPage();
  runner_.StepCount = 1;
  RepaintAll();
}

double TOnlineWindow::SimTimeNow() {
  runner_.SimTime = AdvancedTime(runner_.SimTime, runner_.TimeStep, stepsSinceTime_);
  stepsSinceTime_ = 0;
  return runner_.SimTime.value();
}

void TOnlineWindow::RefreshScreen(bool now) {
  if (now) curves_.FinishAll();
  DrawReadyCurves();
  if (!now && refreshClock_.isValid()) {
    std::int64_t dirty = 0;
    for (const QRect& r : dirty_) dirty += std::int64_t{r.width()} * r.height();
    const std::int64_t canvas = std::int64_t{image_.width()} * image_.height();
    if (refreshClock_.elapsed() < RefreshIntervalMs(dirty, canvas)) return;
  }
  DrawPendingTime();
  if (dirty_.isEmpty()) return;
  if (now)
    canvas_->repaint(dirty_);
  else
    canvas_->update(dirty_);
  dirty_ = {};
  refreshClock_.start();
}

void RunLivePlot(TOnlineWindow& window) {
  window.InitQorsim();
  // The first show delivers the canvas's size, and the resize draws the empty page.
  window.show();
  window.Canvas()->setFocus();
  window.Resume1Click();
}

} // namespace qor
