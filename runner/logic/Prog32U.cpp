/*
 * Binds the kernel library and makes each kernel call with the runner's buffers. It also derives a
 * run's step count and progress percentages from the initialise call's parameters. KernelInit
 * allocates the buffers that CallKernel passes, so it follows BindKernel and precedes any step
 * call. ExitRunner unloads the library and drops the instance lock before it ends the process or
 * records its code.
 */
#include "runner/logic/Prog32U.h"

#include "runner/logic/InstanceLock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qor {

BindResult TRunner::BindKernel(const QString& homeDir) {
  // Resolve symbols when the library loads, so a damaged kernel fails here, not mid-run.
  auto lib = std::make_unique<QLibrary>(homeDir + "/" + kKernelFileName);
  lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!lib->load()) return BindResult::NoLibrary;
  KernelLib = std::move(lib);
  // KernelLib is kept even when the entry is missing, so ExitRunner still unloads it.
  KernelProc = reinterpret_cast<QorsimEntry>(KernelLib->resolve("QORSIM"));
  return KernelProc ? BindResult::Bound : BindResult::NoEntry;
}

std::int32_t TRunner::CallKernel(std::int32_t request) {
  Info = request;
  KernelProc(&Info, RunParams.get(), PlotValues.get(), PlotLabels.get(), AxisTitles.get(),
             DeckName);
  return Info;
}

bool TRunner::SetDeckName(const std::string& path) {
  if (path.size() > static_cast<std::size_t>(kDeckNameMax)) return false;
  // Clearing first leaves a NUL after a path shorter than the name held before.
  std::memset(DeckName, 0, sizeof DeckName);
  std::memcpy(DeckName, path.data(), path.size());
  return true;
}

std::optional<std::int32_t> StepTotalOf(double startTime, double stopTime, double timeStep) {
  if (!(timeStep > 0.0)) return std::nullopt;  // also NaN
  const long double steps = (static_cast<long double>(stopTime) - startTime) / timeStep;
  if (!std::isfinite(steps)) return std::nullopt;
  // The loops count StepCount up to StepTotal + 1, so StepTotal must stay below the maximum.
  const std::int64_t rounded = Round(steps);  // saturates far outside the 32-bit range
  // With the bound, StepTotal is at most INT32_MAX - 1, so StepCount can reach StepTotal + 1. For
  // example, start 0, stop 10 and step 0.1 round to 100, giving StepTotal 101.
  if (rounded < std::int64_t{std::numeric_limits<std::int32_t>::min()} - 1 ||
      rounded > std::int64_t{std::numeric_limits<std::int32_t>::max()} - 2)
    return std::nullopt;
  return static_cast<std::int32_t>(rounded + 1);
}

bool OnlinePlotOf(double leftCount, double rightCount, double noPlot) {
  return leftCount + rightCount >= 1.0 && noPlot >= 0.0;
}

std::int32_t ProgressPercent(std::int32_t stepCount, std::int32_t stepTotal) {
  // Exact in integers, so that halves (3 of 200 steps: 1.5) round to even as they should.
  const std::int64_t n = std::int64_t{stepCount} * 100;
  // For 3 of 200: n is 300, q is 1 and twiceRest is 200, equal to stepTotal with q odd, so q
  // becomes 2 and the result is 1. For 5 of 200, q is 2 and even, so it stays.
  std::int64_t q = n / stepTotal;
  const std::int64_t twiceRest = 2 * (n % stepTotal);
  if (twiceRest > stepTotal || (twiceRest == stepTotal && q % 2 != 0)) ++q;
  return static_cast<std::int32_t>(q - 1);
}

std::int32_t NextPercentStep(std::int32_t stepCount, std::int32_t stepTotal, std::int32_t shown) {
  // The percentage never falls as the count grows: the first count above is found by halving.
  std::int32_t lo = stepCount, hi = stepTotal + 1;
  if (lo > hi || ProgressPercent(hi, stepTotal) <= shown) return stepTotal + 2;
  while (lo < hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (ProgressPercent(mid, stepTotal) > shown)
      hi = mid;
    else
      lo = mid + 1;
  }
  // For total 200, shown 0, from 1: percent(2) is 0 and percent(3) is 1, so 3 is returned.
  return lo;
}

void TRunner::KernelInit() {
  RunParams = std::make_unique<double[]>(kRunParamCount);
  PlotValues = std::make_unique<double[]>(kPlotValueCount);
  PlotLabels = std::make_unique<char[]>(kPlotLabelsSize);
  AxisTitles = std::make_unique<char[]>(kAxisTitlesSize);
  InitError = CallKernel(kInfoInitialise);
  RunParamsFault.clear();
  if (InitError != 0) return;

  const double* p = RunParams.get();
  const auto total = StepTotalOf(p[rpStartTime], p[rpStopTime], p[rpTimeStep]);
  const auto start = Real6::from(p[rpStartTime]);
  const auto step = Real6::from(p[rpTimeStep]);
  // A step that is not above 0 gets its own message, although StepTotalOf would reject it as well.
  if (!(p[rpTimeStep] > 0.0)) {
    RunParamsFault = "The time step of the deck must be greater than 0.";
  } else if (!total || !start || !step) {
    RunParamsFault = "The start, stop and step of the deck give no valid number of time steps.";
  } else {
    StepTotal = *total;
    SimTime = *start;
    TimeStep = *step;
  }
  RunFinished = false;
  OnlinePlot = OnlinePlotOf(p[rpLeftCount], p[rpRightCount], p[rpNoPlot]);
}

void TRunner::FreeKernelArrays() {
  RunParams.reset();
  PlotValues.reset();
  PlotLabels.reset();
  AxisTitles.reset();
}

void TRunner::ExitRunner(int code) {
  // Clearing the entry before the unload means no call goes through KernelProc into the freed
  // library.
  KernelProc = nullptr;
  if (KernelLib) {
    KernelLib->unload();
    KernelLib.reset();
  }
  ReleaseInstanceLock();
  if (exitMode_ == ExitMode::RecordCode) {
    if (!exitCode_) exitCode_ = code;
    return;
  }
  // std::_Exit runs no destructors and flushes no streams, so all C streams are flushed here
  // first.
  std::fflush(nullptr);
  std::_Exit(code);
}

} // namespace qor
