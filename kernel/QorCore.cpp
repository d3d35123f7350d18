// The one entry of the kernel library. The library keeps its run between calls;
// Info 0 starts a new one. No exception leaves the library: each becomes an error number.
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "kernel/Ksim.h"

namespace {

// The current run; it is null until a request 0 and after a bad_alloc while one is being built,
// and a step request then returns kErrNotReady.
std::unique_ptr<qork::Kernel> g_kernel;

}  // namespace

extern "C" __attribute__((visibility("default"))) void QORSIM(int32_t* Info, double* RunParams,
                                                               double* PlotValues, char* PlotLabels,
                                                               char* AxisTitles, char* DeckName) {
  // With no Info there is nowhere to return a result, so nothing is done.
  if (!Info) return;
  const int32_t request = *Info;
  try {
    if (!RunParams || !PlotValues || !PlotLabels || !AxisTitles || !DeckName) {
      *Info = qork::kErrInternal;
      return;
    }
    const qork::KernelBuffers buffers{RunParams, PlotValues, PlotLabels, AxisTitles};
    if (request == 0) {
      // Resetting first destroys the old run before the new one is constructed, so two runs never
      // live at once.
      g_kernel.reset();
      g_kernel = std::make_unique<qork::Kernel>();
      // The deck name must end with a NUL within its 80 bytes; otherwise it is refused rather than
      // read beyond the buffer.
      const void* nul = std::memchr(DeckName, '\0', 80);
      if (!nul) {
        *Info = qork::kErrDeckFile;
        return;
      }
      *Info = g_kernel->initialise(std::string(DeckName), buffers);
    } else if (request == 1) {
      *Info = g_kernel ? g_kernel->step(buffers) : qork::kErrNotReady;
    } else {
      *Info = qork::kErrRequest;
    }
  } catch (const std::bad_alloc&) {
    *Info = qork::kErrMemory;
    // This is noted only when a kernel exists: a bad_alloc inside make_unique leaves g_kernel
    // null.
    if (g_kernel) g_kernel->noteFailure(*Info, "the memory of the computer does not suffice.");
  } catch (const std::exception& e) {
    *Info = qork::kErrInternal;
    // Building the message or noting it may throw as well; the inner catch keeps that from leaving
    // the library.
    try {
      if (g_kernel) g_kernel->noteFailure(*Info, std::string("internal error: ") + e.what());
    } catch (...) {
    }
  } catch (...) {
    *Info = qork::kErrInternal;
  }
}
