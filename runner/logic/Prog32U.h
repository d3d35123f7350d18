#pragma once
// The runner's binding of the kernel library, the six buffers every kernel call gets, and the
// state of a run that the progress form and the live plot share, all in one object; and the
// rules of a run that need none of it.
#include "platform/text/RealCodecs.h"

#include <QLibrary>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qor {

// The kernel's one entry, exported with C linkage under the name "QORSIM".
using QorsimEntry = void (*)(std::int32_t* info, double* runParams, double* plotValues,
                             char* plotLabels, char* axisTitles, char* deckName);

inline constexpr int kRunParamCount = 20;
inline constexpr int kPlotValueCount = 20;
inline constexpr int kPlotLabelLength = 8;    // 20 labels of 8 characters, no terminator
inline constexpr int kPlotLabelsSize = kPlotValueCount * kPlotLabelLength;
inline constexpr int kAxisTitleLength = 50;   // left title, then right title, blank-padded
inline constexpr int kAxisTitlesSize = 2 * kAxisTitleLength;
inline constexpr int kDeckNameSize = 80;      // NUL-terminated
inline constexpr int kDeckNameMax = kDeckNameSize - 1;

inline constexpr std::int32_t kInfoInitialise = 0;
inline constexpr std::int32_t kInfoStep = 1;

// Slots of RunParams that the runner reads (from 0), all filled by the initialise call.
enum RunParamSlot : int {
  rpStartTime = 0, rpStopTime = 1, rpTimeStep = 2,
  rpLeftCount = 5, rpRightCount = 6,
  rpLeftMin = 7, rpLeftMax = 8, rpRightMin = 9, rpRightMax = 10,
  rpPlotPages = 14, rpTimeDivisions = 15, rpAskAtPageEnd = 16, rpNoPlot = 18
};

enum class BindResult { Bound, NoLibrary, NoEntry };
inline constexpr const char* kKernelFileName = "QORCORE32.so";

// What ExitRunner does once the kernel is unloaded: the runner's own process ends at once; a
// runner inside a test process only records its code, and its run loops stop at their next check.
enum class ExitMode { EndProcess, RecordCode };

// One runner: the binding of the kernel library, the buffers that go with every kernel call,
// and the state of the run that the start-up, the progress form and the live plot share. The
// start-up makes it and hands it to each of them; the kernel keeps pointers into it between
// calls, so it is never copied or moved.
class TRunner {
public:
  explicit TRunner(ExitMode exitMode) : exitMode_(exitMode) {}
  TRunner(const TRunner&) = delete;
  TRunner& operator=(const TRunner&) = delete;

  // Loads homeDir + "/QORCORE32.so" and looks up "QORSIM". On NoEntry the library stays loaded.
  BindResult BindKernel(const QString& homeDir);
  // One kernel call with the given request; returns the result code.
  std::int32_t CallKernel(std::int32_t request);
  // Copies the deck path into DeckName; false (DeckName untouched) when the path is longer than
  // kDeckNameMax bytes, since a cut path would name another file.
  bool SetDeckName(const std::string& path);
  // Allocates the four buffers, makes the initialise call, stores InitError and, when it is 0,
  // the derived values (or RunParamsFault).
  void KernelInit();
  // Frees each of the four buffers that is allocated.
  void FreeKernelArrays();

  // Frees the kernel library and ends the process with the code at once: nothing that runs while
  // the process ends can use the library, and whatever the kernel wrote is flushed because its
  // library is unloaded first. Under ExitMode::RecordCode it returns after the unload, with the
  // first code recorded.
  void ExitRunner(int code);
  // The code ExitRunner recorded; none while the runner goes on.
  std::optional<int> ExitCode() const { return exitCode_; }
  bool Ended() const { return exitCode_.has_value(); }

  // ---- The kernel ----
  std::unique_ptr<QLibrary> KernelLib;   // loaded kernel library, null before binding
  QorsimEntry KernelProc = nullptr;      // its entry "QORSIM"
  char DeckName[kDeckNameSize] = {};     // argument 6 of every kernel call
  std::int32_t Info = 0;                 // argument 1: request in, result code out
  std::unique_ptr<double[]> RunParams;   // the other four buffers: KernelInit allocates
  std::unique_ptr<double[]> PlotValues;  // them, FreeKernelArrays frees them
  std::unique_ptr<char[]> PlotLabels;
  std::unique_ptr<char[]> AxisTitles;

  // ---- The run ----
  bool Interactive = true;     // false: an unattended run that asks nothing
  std::int32_t InitError = 0;  // result code of the initialise call
  // Set by KernelInit when InitError is 0.
  std::int32_t StepTotal = 0;
  Real6 SimTime{};
  Real6 TimeStep{};
  bool RunFinished = false;
  bool OnlinePlot = false;
  // Why the run parameters give no run (a zero time step, a step count beyond 32 bits); empty
  // when they are sound. Set by KernelInit when InitError is 0.
  std::string RunParamsFault;
  // Shared by the run loops: the number of step calls made so far plus 1, and the stop flag.
  std::int32_t StepCount = 1;
  bool StopRequested = false;

private:
  ExitMode exitMode_;
  std::optional<int> exitCode_;
};

// Step calls with the entry and the buffers fetched once, for a run loop whose passes should
// cost the kernel's step and nothing more: the call is made where the loop stands. Info and
// DeckName lie in the runner itself, at fixed places from the one address kept for both.
class TStepCall {
public:
  explicit TStepCall(TRunner& runner)
      : runner_(runner), entry_(runner.KernelProc), runParams_(runner.RunParams.get()),
        plotValues_(runner.PlotValues.get()), plotLabels_(runner.PlotLabels.get()),
        axisTitles_(runner.AxisTitles.get()) {}
  std::int32_t operator()() const {
    runner_.Info = kInfoStep;
    entry_(&runner_.Info, runParams_, plotValues_, plotLabels_, axisTitles_, runner_.DeckName);
    return runner_.Info;
  }
  // The kernel's values after the last call.
  const double* PlotValues() const { return plotValues_; }

private:
  TRunner& runner_;
  QorsimEntry entry_;
  double* runParams_;
  double* plotValues_;
  char* plotLabels_;
  char* axisTitles_;
};

// The step count of a run: (stop - start) / step rounded (halves to even), plus 1. None when
// the step is not above 0 or the count does not fit the 32-bit counters of the run loops.
std::optional<std::int32_t> StepTotalOf(double startTime, double stopTime, double timeStep);
// The live plot when there is something to plot and the plot is not switched off.
bool OnlinePlotOf(double leftCount, double rightCount, double noPlot);
// The percentage after a step: StepCount / StepTotal x 100 rounded (halves to even), minus 1.
// stepCount >= 0 and stepTotal > 0, as in the run loop.
std::int32_t ProgressPercent(std::int32_t stepCount, std::int32_t stepTotal);
// The first step count from stepCount on whose percentage is above shown, so that the run loop
// compares counts instead of dividing on every step; stepTotal + 2 (never reached) when there is
// none up to stepTotal + 1.
std::int32_t NextPercentStep(std::int32_t stepCount, std::int32_t stepTotal, std::int32_t shown);

} // namespace qor
