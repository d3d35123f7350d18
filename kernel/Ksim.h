#pragma once
// One simulation run of the kernel: the initialise call reads and checks the deck,
// opens the run's files and fills the run parameters with the values at the start
// time; step call i advances the run to start + i x step. The files get one row per
// time from start to stop: the last step call lies one step past the stop time. The files
// are written in blocks (kernel/Kfile.h): all of it is on disk when the run ends (its last
// step call or an error), when the kernel is unloaded or a new run begins, and otherwise
// at most a BlockFlusher interval after it was made, also while the runner pauses.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/Kdeck.h"
#include "kernel/Kfile.h"
#include "kernel/Ktypes.h"

namespace qork {

// Error numbers of the kernel; their texts are in err.txt of the installation.
enum ErrorNo : int32_t {
  kErrTimeStep = 101,      // time step zero or negative
  kErrStepCount = 102,     // step count outside 32-bit range
  kErrStopBeforeStart = 103,
  kErrDeckFile = 104,      // deck name missing or deck not readable
  kErrListing = 105,       // listing cannot be written
  kErrOutputFile = 106,    // output or result file cannot be written
  kErrNotReady = 107,      // step call without a successful initialise call
  kErrValue = 108,         // a value of the run is not a finite number
  kErrMemory = 109,
  kErrInternal = 110,
  kErrRequest = 111,       // Info neither 0 nor 1
  kErrSameFile = 112,      // two of the deck, listing, output and result files are one file
  kDeckErrorBase = 1000,   // 1000 + number of deck errors
};

struct KernelBuffers {
  double* runParams;   // 20
  double* plotValues;  // 20
  char* plotLabels;    // 20 x 8
  char* axisTitles;    // 2 x 50
};

// The deck's path cut at the first "." of its file name (a dot in a directory
// does not count); the whole path when the file name has none.
std::string companionBase(const std::string& deckPath);

// round-half-even((stop - start) / step) + 1, or an error number.
int32_t stepCount(double start, double stop, double step, int32_t& total);

class Kernel : public ValueSource {
 public:
  int32_t initialise(const std::string& deckPath, const KernelBuffers& b);
  int32_t step(const KernelBuffers& b);
  bool ready() const { return ready_; }
  // Records an error that ended a call (an exception caught at the entry).
  void noteFailure(int32_t code, const std::string& what);

  double variable(int slot) const override;
  double unitOutput(int unitIndex, int outNo) const override;

 private:
  struct Input {
    enum Kind { Connection, Expression, Constant } kind = Constant;
    int source = -1;  // unit index of a connection
    int out = 0;      // 1-based output of the source
    const Expr* expr = nullptr;
    double initial = 0.0;
    std::string label, unit;
  };
  struct RunUnit {
    DeckUnit* deck = nullptr;
    std::unique_ptr<Unit> model;
    std::vector<Input> inputs;
    bool computed = false;
    bool usable = true;  // its values could all be resolved
    double traceOn = 0.0, traceOff = 0.0;
    TextOut* file = nullptr;
    int32_t printEvery = 1;
    std::vector<std::string> labels;
  };

  void error(int line, const std::string& text);
  void checkDeck();
  void resolve(Expr* expr, int line, bool& ok);
  bool isStatic(const Expr& expr) const;
  bool staticValue(const DeckValue& v, const char* what, double& out);
  void orderEquations();
  void setUpUnits();
  void setUpUnit(RunUnit& ru);
  void writeEcho();
  void writeSummary();
  int32_t claim(TextOut& file, const std::string& path, const std::string& what);
  int32_t fileError(const std::string& path);
  int32_t openFiles();
  bool compute(double t, bool integrate);
  bool evaluateEquations();
  bool gatherInputs(RunUnit& ru);
  void integrate(RunUnit& ru, double t0, double h);
  void writeRows(double t, int32_t row);
  bool writesEveryStep() const;
  int32_t stepUnderLock(const KernelBuffers& b, double t);
  bool flushFiles();
  bool filesGood() const;
  int32_t outputFailure();
  void fillPlot(const KernelBuffers& b, bool first);
  int32_t valueError(double t);
  std::string unitTitle(const RunUnit& ru) const;
  double timeOfCall(int32_t call) const;

  // A file of the run, known by what it is on disk.
  struct TakenFile {
    FileId id;
    std::string what;  // "the deck", "the listing", ...
    std::string path;
  };

  std::string deckPath_, base_, deckDir_;
  Deck deck_;
  std::vector<double> vars_;     // 0 TIME, 1 PI, then the equations in deck order
  std::vector<bool> dynamic_;    // per slot: depends on TIME or unit outputs
  std::vector<int> order_;       // equations in evaluation order
  std::vector<RunUnit> units_;
  std::unordered_map<int, int> unitIndex_;  // unit number -> index in units_ (the first)
  std::unordered_map<std::string, int> slotOfName_;
  std::vector<TakenFile> taken_;
  std::string failure_;          // what compute() found not to be a finite number
  TextOut listing_;
  std::vector<std::unique_ptr<TextOut>> files_;
  std::unique_ptr<TextOut> result_;
  int plotter_ = -1;
  PlotterSettings plot_;
  double start_ = 0.0, stop_ = 0.0, step_ = 0.0;
  int32_t stepTotal_ = 0;
  int32_t stepIndex_ = 0;
  bool ready_ = false;
  bool clampNoted_ = false;
  // Last, so that it ends before the files it writes are closed.
  BlockFlusher flusher_;
};

}  // namespace qork
