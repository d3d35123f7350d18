/*
 * Runs a deck. initialise reads and checks it, reports in the listing, opens the output files and
 * computes the start time; each step call then advances one time step. Named values live in vars_:
 * TIME in slot 0, PI in slot 1, and equations from slot 2. Expressions reach these values and unit
 * outputs through the Kernel's ValueSource methods. checkDeck resolves names, orders equations by
 * dependency and marks which values change with time. compute evaluates the equations, runs and
 * integrates the non-sink units in deck order, then feeds the printers and plotter; while a
 * BlockFlusher runs, step writes under its lock.
 */
#include "kernel/Ksim.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <thread>

#include "kernel/Knumber.h"

namespace qork {

namespace {

constexpr int kSlotTime = 0;
constexpr int kSlotPi = 1;
constexpr int kFirstEquationSlot = 2;
constexpr int kSubSteps = 10;          // Runge-Kutta steps per time step
constexpr double kResultLimit = 1e38;  // largest magnitude the result file's readers hold

// Cuts or pads with blanks to exactly width characters.
std::string fixed(const std::string& text, std::size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// Keeps a label to one word of at most 20 characters, so space-separated headers stay aligned with
// their values. An empty label becomes COL1, COL2 and so on by position.
std::string plainLabel(const std::string& label, std::size_t k) {
  std::string s = label.substr(0, 20);
  for (char& c : s)
    if (c == ' ' || c == ',' || c == '\t') c = '_';
  return s.empty() ? "COL" + intText(k + 1) : s;
}

// Six digits after the point, right-aligned in 15 places like the printer headers.
std::string column(double v) { return padLeft(formatExp(v, 6), 15); }

}  // namespace

// Cuts at the first dot of the file name, never at a dot in the directories. "../dir/T.DCK" gives
// "../dir/T", "a.b/T" stays as it is, and "T.X.DCK" gives "T".
std::string companionBase(const std::string& deckPath) {
  const std::size_t slash = deckPath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = deckPath.find('.', nameStart);
  return dot == std::string::npos ? deckPath : deckPath.substr(0, dot);
}

// Worked: start 0, stop 1 and step 0.25 give 4 intervals and a total of 5 rows. The quotient is
// rounded to the nearest whole number, so a stop slightly off a step boundary still counts. The
// bound max-1 keeps the +1 within int32, and a NaN step fails the first test.
int32_t stepCount(double start, double stop, double step, int32_t& total) {
  total = 0;
  if (!(step > 0.0) || !std::isfinite(step)) return kErrTimeStep;
  if (!std::isfinite(start) || !std::isfinite(stop)) return kErrStepCount;
  const double n = std::nearbyint((stop - start) / step);
  if (!std::isfinite(n) || n > static_cast<double>(std::numeric_limits<int32_t>::max() - 1))
    return kErrStepCount;
  if (n < 0.0) return kErrStopBeforeStart;
  total = static_cast<int32_t>(n) + 1;
  return 0;
}

// ---- Kernel: values ----

double Kernel::variable(int slot) const {
  // An index out of range, including an unresolved slot of -1, gives NaN, which the finite checks
  // in compute then report.
  if (slot < 0 || static_cast<std::size_t>(slot) >= vars_.size()) return std::nan("");
  return vars_[slot];
}

double Kernel::unitOutput(int unitIndex, int outNo) const {
  if (unitIndex < 0 || static_cast<std::size_t>(unitIndex) >= units_.size()) return std::nan("");
  const auto& out = units_[unitIndex].model->out;
  // outNo is one-based, as written in the deck.
  if (outNo < 1 || static_cast<std::size_t>(outNo) > out.size()) return std::nan("");
  return out[outNo - 1];
}

void Kernel::error(int line, const std::string& text) { deck_.errors.push_back({line, text}); }

// ---- Kernel: initialise ----

int32_t Kernel::initialise(const std::string& deckPath, const KernelBuffers& b) {
  deckPath_ = deckPath;
  // Backslashes become slashes, so the companion name and the directory are both found by
  // searching for "/".
  for (char& c : deckPath_)
    if (c == '\\') c = '/';
  base_ = companionBase(deckPath_);
  const std::size_t slash = deckPath_.rfind('/');
  // Keeps the trailing slash so a relative file name can be appended directly; empty when the deck
  // path has no directory.
  deckDir_ = slash == std::string::npos ? std::string() : deckPath_.substr(0, slash + 1);
  // The buffer sizes follow fillPlot: 20 plot values, 20 labels of 8 characters and 2 axis titles
  // of 50.
  std::fill(b.runParams, b.runParams + 20, 0.0);
  std::fill(b.plotValues, b.plotValues + 20, 0.0);
  std::fill(b.plotLabels, b.plotLabels + 160, ' ');
  std::fill(b.axisTitles, b.axisTitles + 100, ' ');
  // These three defaults remain unless a plotter sets them below.
  b.runParams[14] = -1.0;
  b.runParams[15] = 10.0;
  b.runParams[18] = -1.0;

  if (deckPath_.empty()) return kErrDeckFile;
  std::string text;
  const bool readable = readWholeFile(deckPath_, text);
  // The deck's identity is taken even when the deck cannot be read, so no output file may replace
  // it. A deck that does not exist has no identity, and no comparison is made.
  if (const auto id = fileIdOf(deckPath_)) taken_.push_back({*id, "the deck", deckPath_});

  // A listing that is the deck itself would destroy it, and could not say so: the run
  // then writes nothing at all.
  if (!listing_.open(base_ + ".LST")) return kErrListing;
  if (!taken_.empty() && listing_.id() == taken_.front().id) {
    listing_.close();
    return kErrSameFile;
  }
  // Emptied only after the comparison, because open() leaves the content as it was.
  if (!listing_.start()) return kErrListing;
  taken_.push_back({listing_.id(), "the listing", listing_.path()});

  if (!readable) {
    listing_.line(" QORSIM kernel listing of " + deckPath_);
    listing_.line("");
    listing_.line(" *** Error " + intText(kErrDeckFile) + ": the deck cannot be read.");
    listing_.flush();
    return kErrDeckFile;
  }
  deck_ = readDeckText(text);
  checkDeck();

  auto byLine = [](const DeckError& a, const DeckError& c) {
    return (a.line == 0 ? std::numeric_limits<int>::max() : a.line) <
           (c.line == 0 ? std::numeric_limits<int>::max() : c.line);
  };
  std::stable_sort(deck_.errors.begin(), deck_.errors.end(), byLine);
  std::stable_sort(deck_.notes.begin(), deck_.notes.end(), byLine);
  writeEcho();
  if (!deck_.errors.empty()) {
    const std::size_t n = deck_.errors.size();
    listing_.line("");
    listing_.line(" " + intText(n) + (n == 1 ? " error was" : " errors were") +
                  " found in the deck; the run is not started.");
    if (!listing_.flush()) return kErrListing;
    // The code counts the errors, capped at a million.
    return kDeckErrorBase + static_cast<int32_t>(std::min<std::size_t>(n, 1000000));
  }

  int32_t code = stepCount(start_, stop_, step_, stepTotal_);
  if (code != 0) {
    listing_.line("");
    if (code == kErrTimeStep)
      listing_.line(" *** Error 101: the time step " + formatReal(step_) + " is zero or negative.");
    else if (code == kErrStopBeforeStart)
      listing_.line(" *** Error 103: the stop time " + formatReal(stop_) + " lies before the start time " +
                    formatReal(start_) + ".");
    else
      listing_.line(" *** Error 102: (stop - start) / step gives more time steps than a run can count.");
    listing_.flush();
    return code;
  }
  code = openFiles();
  if (code != 0) return code;

  // The start time is computed without integration, and its values form row 0.
  if (!compute(start_, false)) return valueError(start_);

  double* rp = b.runParams;
  rp[0] = start_;
  rp[1] = stop_;
  rp[2] = step_;
  if (plotter_ >= 0) {
    rp[5] = plot_.left;
    rp[6] = plot_.right;
    rp[7] = plot_.leftMin;
    rp[8] = plot_.leftMax;
    rp[9] = plot_.rightMin;
    rp[10] = plot_.rightMax;
    rp[14] = plot_.pages;
    rp[15] = plot_.divisions;
    rp[16] = plot_.ask ? 1.0 : 0.0;
    rp[18] = plot_.mode == 2 || plot_.left + plot_.right == 0 ? -1.0 : 1.0;
  }
  fillPlot(b, true);
  writeSummary();
  if (!listing_.flush()) return kErrListing;

  // A test unit whose error step is 0 stops the run here, after the summary has been written.
  for (const auto& ru : units_) {
    if (ru.model->type() != kTestUnit) continue;
    const auto s = testUnitSettings(*ru.model);
    if (s.errorNumber != 0 && s.errorStep == 0) {
      listing_.line(" *** Error " + intText(s.errorNumber) + " at the initialise call: " + unitTitle(ru) +
                    " stops the run as its deck asks.");
      listing_.flush();
      return s.errorNumber;
    }
  }
  writeRows(start_, 0);
  if (!flushFiles()) return kErrOutputFile;
  ready_ = true;
  // The flusher thread starts only when lines are written every step; otherwise step() takes an
  // empty lock.
  if (writesEveryStep()) {
    std::vector<TextOut*> files{&listing_};
    for (auto& f : files_) files.push_back(f.get());
    if (result_) files.push_back(result_.get());
    flusher_.start(std::move(files));
  }
  return 0;
}

bool Kernel::writesEveryStep() const {
  if (result_) return true;
  for (const auto& ru : units_)
    if (ru.file || ru.deck->trace) return true;
  return false;
}

void Kernel::checkDeck() {
  // Names: TIME and PI first, then the statements of CONSTANTS and EQUATIONS.
  vars_.assign(kFirstEquationSlot + deck_.equations.size(), 0.0);
  vars_[kSlotPi] = 3.14159265358979323846;
  dynamic_.assign(vars_.size(), false);
  // Only TIME is dynamic at first; each equation's flag is set as orderEquations places it.
  dynamic_[kSlotTime] = true;

  // Units first, so that equations can name their outputs.
  std::unordered_map<int, int> firstLine;
  for (auto& du : deck_.units) {
    RunUnit ru;
    ru.deck = &du;
    ru.model = makeUnit(du.type);
    // A repeated unit number is reported, yet the unit is still set up. References to that number
    // go to the first unit, because try_emplace below keeps the first index.
    if (const auto [it, fresh] = firstLine.try_emplace(du.number, du.line); !fresh)
      error(du.line, "unit number " + intText(du.number) + " is used twice (first in line " +
                         intText(it->second) + ")");
    // A unit of unknown type is left out of units_, so nothing can refer to it.
    if (!ru.model) {
      error(du.line, "unknown unit type " + intText(du.type));
      continue;
    }
    unitIndex_.try_emplace(du.number, static_cast<int>(units_.size()));
    units_.push_back(std::move(ru));
  }

  for (std::size_t i = 0; i < deck_.equations.size(); ++i) {
    const auto& e = deck_.equations[i];
    if (e.name == "TIME") error(e.line, "TIME is the simulation time and cannot be defined");
    // The first equation of a name owns the slot. An equation named TIME still gets a slot, but
    // resolve always sends TIME to slot 0.
    slotOfName_.try_emplace(e.name, kFirstEquationSlot + static_cast<int>(i));
  }
  for (auto& e : deck_.equations) {
    bool ok = true;
    // resolve records its own errors, so ok is not needed here.
    if (e.expr) resolve(e.expr.get(), e.line, ok);
  }
  orderEquations();

  // Constant values are known from here on.
  for (int idx : order_) {
    const auto& e = deck_.equations[idx];
    const int slot = kFirstEquationSlot + idx;
    // Evaluated in dependency order, so every equation it names already holds its value.
    if (e.expr && !dynamic_[slot]) vars_[slot] = evaluate(*e.expr, *this);
    if (e.constant && dynamic_[slot])
      error(e.line, "the constant " + e.name + " depends on TIME or on unit outputs; use EQUATIONS");
  }

  if (deck_.hasSimulation) {
    bool ok = true;
    // The three values are evaluated only if all their names resolve. Each later staticValue call
    // comes before its &&, so every bad value is reported, not just the first.
    for (DeckValue* v : {&deck_.start, &deck_.stop, &deck_.step})
      if (v->expr) resolve(v->expr.get(), v->line, ok);
    if (ok) {
      ok = staticValue(deck_.start, "the start time", start_);
      ok = staticValue(deck_.stop, "the stop time", stop_) && ok;
      ok = staticValue(deck_.step, "the time step", step_) && ok;
    }
  }
  setUpUnits();
}

void Kernel::resolve(Expr* expr, int line, bool& ok) {
  for (ExprOp* r : references(*expr)) {
    if (r->kind == ExprOp::Name) {
      const auto slot = slotOfName_.find(r->name);
      // TIME wins over any equation of that name. PI falls back to slot 1 only when no equation
      // defines PI, so a deck's own PI takes precedence.
      r->slot = r->name == "TIME" ? kSlotTime : slot != slotOfName_.end() ? slot->second : -1;
      if (r->slot < 0 && r->name == "PI") r->slot = kSlotPi;
      if (r->slot < 0) {
        error(line, "unknown name " + r->name);
        ok = false;
      }
    } else {
      const auto unit = unitIndex_.find(r->unitNo);
      r->unitIndex = unit == unitIndex_.end() ? -1 : unit->second;
      if (r->unitIndex < 0) {
        error(line, "[" + intText(r->unitNo) + "," + intText(r->outNo) + "] names no unit of the deck");
        ok = false;
      } else if (r->outNo < 1 || static_cast<std::size_t>(r->outNo) > units_[r->unitIndex].model->out.size()) {
        error(line, "unit " + intText(r->unitNo) + " has no output " + intText(r->outNo));
        ok = false;
      }
    }
  }
}

// An unresolved name (slot -1) counts as static; resolve has already recorded its error.
bool Kernel::isStatic(const Expr& expr) const {
  for (const ExprOp& op : expr.ops) {
    if (op.kind == ExprOp::UnitOutput) return false;
    // dynamic_ must already be set for every slot named. orderEquations ensures this by placing
    // dependencies first.
    if (op.kind == ExprOp::Name && op.slot >= 0 && dynamic_[op.slot]) return false;
  }
  return true;
}

bool Kernel::staticValue(const DeckValue& v, const char* what, double& out) {
  // A missing expression fails without adding a message.
  if (!v.expr) return false;
  if (!isStatic(*v.expr)) {
    error(v.line, std::string(what) + " \"" + v.text + "\" must not depend on TIME or on unit outputs");
    return false;
  }
  out = evaluate(*v.expr, *this);
  if (!std::isfinite(out)) {
    error(v.line, std::string(what) + " \"" + v.text + "\" gives no finite number");
    return false;
  }
  return true;
}

// Equations may use names defined further down; they are evaluated in the order of
// their dependencies, deck order where there is none.
void Kernel::orderEquations() {
  // Worked: with equations 0: A = B + 1 and 1: B = 2, waiting is {1, 0}, only equation 1 is ready,
  // and the order is [1, 0]. A name used twice counts twice in both waiting and users, so the
  // counts still reach zero.
  const std::size_t n = deck_.equations.size();
  std::vector<std::vector<int>> users(n);  // the equations that name equation i
  std::vector<std::size_t> waiting(n, 0);  // names of equation i not yet in the order
  for (std::size_t i = 0; i < n; ++i) {
    auto& e = deck_.equations[i];
    if (!e.expr) continue;
    for (const ExprOp* r : references(*e.expr))
      if (r->kind == ExprOp::Name && r->slot >= kFirstEquationSlot) {
        users[r->slot - kFirstEquationSlot].push_back(static_cast<int>(i));
        ++waiting[i];
      }
  }
  // The min-heap yields the lowest ready index each time, keeping deck order wherever dependencies
  // allow.
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  for (std::size_t i = 0; i < n; ++i)
    if (waiting[i] == 0) ready.push(static_cast<int>(i));
  order_.clear();
  while (!ready.empty()) {
    const int i = ready.top();
    ready.pop();
    order_.push_back(i);
    const auto& e = deck_.equations[i];
    // Every equation this one names is already ordered, so their dynamic_ flags are final.
    dynamic_[kFirstEquationSlot + i] = e.expr && !isStatic(*e.expr);
    for (int u : users[i])
      if (--waiting[u] == 0) ready.push(u);
  }
  // An equation still waiting lies on or behind a cycle, as A = A + 1 does. Its expression is
  // dropped and it is absent from order_, so it is never evaluated.
  for (std::size_t i = 0; i < n; ++i)
    if (waiting[i] != 0) {
      error(deck_.equations[i].line, deck_.equations[i].name + " depends on itself through the equations");
      deck_.equations[i].expr.reset();
    }
}

std::string Kernel::unitTitle(const RunUnit& ru) const {
  return "UNIT " + intText(ru.deck->number) + " TYPE " + intText(ru.deck->type) + " (" +
         ru.model->name() + ")";
}

// Only usable units take part. The first usable plotter becomes the online plotter and any later
// one is an error. Each logical unit may be written by one printer only.
void Kernel::setUpUnits() {
  for (auto& ru : units_) setUpUnit(ru);
  int plotters = 0;
  std::unordered_map<int, int> printerOf;  // logical unit -> unit number of its printer
  for (std::size_t i = 0; i < units_.size(); ++i) {
    auto& ru = units_[i];
    if (!ru.usable) continue;
    if (ru.model->type() == kPlotter && ++plotters == 1) {
      plotter_ = static_cast<int>(i);
      plot_ = plotterSettings(*ru.model);
    } else if (ru.model->type() == kPlotter) {
      error(ru.deck->line, "only one online plotter can run in a deck");
    }
    if (ru.model->type() == kPrinter) {
      const int lu = printerSettings(*ru.model).logicalUnit;
      if (const auto [it, fresh] = printerOf.try_emplace(lu, ru.deck->number); !fresh)
        error(ru.deck->line, "logical unit " + intText(lu) + " is already written by UNIT " + intText(it->second));
    }
  }
}

void Kernel::setUpUnit(RunUnit& ru) {
  DeckUnit& du = *ru.deck;
  Unit& m = *ru.model;
  bool ok = true;
  // Resolves v and evaluates it as a value that must be known before the run; any failure makes
  // the unit unusable.
  auto take = [&](DeckValue& v, const char* what, double& out) {
    if (!v.expr) {
      ok = false;
      return;
    }
    bool resolved = true;
    resolve(v.expr.get(), v.line, resolved);
    if (!resolved || !staticValue(v, what, out)) ok = false;
  };
  m.p.assign(du.params.size(), 0.0);
  for (std::size_t i = 0; i < du.params.size(); ++i) take(du.params[i], "the parameter", m.p[i]);
  m.x.assign(du.derivs.size(), 0.0);
  for (std::size_t i = 0; i < du.derivs.size(); ++i) take(du.derivs[i], "the initial value", m.x[i]);
  m.in.assign(du.inputs.size(), 0.0);
  ru.inputs.resize(du.inputs.size());
  for (std::size_t i = 0; i < du.inputs.size(); ++i) {
    DeckInput& di = du.inputs[i];
    Input& in = ru.inputs[i];
    // An input's initial value is evaluated only when the deck gives one; otherwise in.initial
    // keeps its default.
    if (di.initial.expr || !di.initial.text.empty()) take(di.initial, "the initial value of an input", in.initial);
    in.label = di.source.text;
    in.unit = "-";
    // A connection must name a unit of the deck and one of its outputs. The label and the unit of
    // measure are then taken from that output.
    if (di.connected) {
      in.kind = Input::Connection;
      const auto source = unitIndex_.find(di.unitNo);
      if (source != unitIndex_.end()) in.source = source->second;
      if (in.source < 0) {
        error(di.source.line, "input " + intText(i + 1) + " is connected to unit " +
                                  intText(di.unitNo) + ", which the deck does not have");
        ok = false;
        continue;
      }
      const Unit& src = *units_[in.source].model;
      if (di.outNo < 1 || static_cast<std::size_t>(di.outNo) > src.out.size()) {
        error(di.source.line, "input " + intText(i + 1) + ": unit " + intText(di.unitNo) +
                                  " has no output " + intText(di.outNo));
        ok = false;
        continue;
      }
      in.out = di.outNo;
      in.label = src.outputName(di.outNo - 1);
      in.unit = src.outputUnit(di.outNo - 1);
    } else if (di.source.expr) {
      bool resolved = true;
      resolve(di.source.expr.get(), di.source.line, resolved);
      if (!resolved) {
        ok = false;
        continue;
      }
      in.kind = Input::Expression;
      in.expr = di.source.expr.get();
    } else if (!di.source.text.empty() && di.source.text.find(',') == std::string::npos) {
      ok = false;  // the expression itself was wrong; reported by the reader
    } else {
      in.kind = Input::Constant;  // "0,0", "n,0": the initial value is the input
      in.label = di.initial.text;
    }
  }
  if (du.trace) {
    take(du.traceOn, "the trace start", ru.traceOn);
    take(du.traceOff, "the trace end", ru.traceOff);
  }
  ru.usable = ok;
  if (!ok) return;
  // configure receives the input and derivative counts and returns a message when the unit type
  // cannot take them; an empty message means it can.
  const std::string wrong = m.configure(du.inputs.size(), du.derivs.size());
  if (!wrong.empty()) {
    error(du.line, unitTitle(ru) + " " + wrong);
    ru.usable = false;
    return;
  }
  const bool sink = m.isSink();
  // A plotter takes two labels beyond its inputs, which fillPlot writes as the axis titles.
  const std::size_t maxLabels = du.inputs.size() + (m.type() == kPlotter ? 2 : 0);
  if (!du.labels.empty() && !sink) error(du.labelLine, "LABELS belong to printers and plotters");
  else if (du.labels.size() > maxLabels)
    error(du.labelLine, "LABELS " + intText(du.labels.size()) + ": the unit takes at most " +
                            intText(maxLabels));
  ru.labels.clear();
  // Each input's label is the deck's LABELS entry when one is given, else the label found for the
  // input; extra deck labels follow.
  for (std::size_t i = 0; i < ru.inputs.size(); ++i)
    ru.labels.push_back(i < du.labels.size() ? du.labels[i] : ru.inputs[i].label);
  for (std::size_t i = ru.inputs.size(); i < du.labels.size(); ++i) ru.labels.push_back(du.labels[i]);
  if (m.type() == kPrinter) {
    const double interval = m.p[0];
    ru.printEvery = 1;
    // Worked: an interval of 0.5 with a step of 0.1 gives printEvery 5, so rows 0, 5, 10 and so on
    // are printed. An interval not above the step prints every row.
    if (deck_.hasSimulation && step_ > 0.0 && interval > step_)
      ru.printEvery = static_cast<int32_t>(std::min(std::nearbyint(interval / step_), 2147483647.0));
  }
}

// ---- Kernel: files ----

// Opens a file of the run and starts it empty, unless it is a file that the run has
// taken already (the deck above all); what it held is then left as it was.
int32_t Kernel::claim(TextOut& file, const std::string& path, const std::string& what) {
  // Writes each failure to the listing and flushes it at once before returning the code.
  auto report = [&](int32_t code, const std::string& text) {
    listing_.line("");
    listing_.line(" *** Error " + intText(code) + ": " + text);
    listing_.flush();
    return code;
  };
  if (!file.open(path)) return report(kErrOutputFile, what + " " + path + " cannot be written.");
  // Compared before start(), so a file that turns out to be taken is closed with its content
  // untouched.
  for (const auto& t : taken_)
    if (t.id == file.id()) {
      file.close();
      return report(kErrSameFile, what + " " + path + " and " + t.what + " " + t.path +
                                      " are one and the same file; the run is not started.");
    }
  if (!file.start()) return report(kErrOutputFile, what + " " + path + " cannot be written.");
  taken_.push_back({file.id(), what, path});
  return 0;
}

int32_t Kernel::openFiles() {
  std::unordered_map<int, std::string> assigned;
  // Relative paths are taken from the deck's directory, and emplace keeps the first ASSIGN of each
  // logical unit.
  for (const auto& a : deck_.assigns)
    assigned.emplace(a.logicalUnit, a.file.empty() || a.file[0] == '/' ? a.file : deckDir_ + a.file);
  auto header = [](TextOut& f, const std::string& names, const std::string& units) {
    f.line(names);
    f.line(units);
    return f.flush();
  };
  for (auto& ru : units_) {
    if (ru.model->type() != kPrinter) continue;
    const int lu = printerSettings(*ru.model).logicalUnit;
    const auto a = assigned.find(lu);
    // Without an assignment, or with an empty one, logical unit 7 of deck T.DCK writes T.O7.
    const std::string path = a == assigned.end() || a->second.empty() ? base_ + ".O" + intText(lu) : a->second;
    auto f = std::make_unique<TextOut>();
    if (const int32_t code = claim(*f, path, "the output file of UNIT " + intText(ru.deck->number)); code != 0)
      return code;
    ru.file = f.get();
    files_.push_back(std::move(f));
    // The header columns are right-aligned in 15 places, like the values written by column().
    std::string names = padLeft("TIME", 15), unitsLine = padLeft("h", 15);
    for (std::size_t i = 0; i < ru.inputs.size(); ++i) {
      names += padLeft(plainLabel(ru.labels[i], i), 15);
      unitsLine += padLeft(ru.inputs[i].unit, 15);
    }
    if (!header(*ru.file, names, unitsLine)) return fileError(path);
  }
  if (plotter_ >= 0 && plot_.mode >= 1) {
    result_ = std::make_unique<TextOut>();
    const std::string path = base_ + ".PLT";
    if (const int32_t code = claim(*result_, path, "the result file"); code != 0) return code;
    const auto& ru = units_[plotter_];
    std::string names = "TIME", unitsLine = "h";
    for (std::size_t i = 0; i < ru.inputs.size(); ++i) {
      names += " " + plainLabel(ru.labels[i], i);
      std::string u = ru.inputs[i].unit;
      for (char& c : u)
        if (c == ' ' || c == ',' || c == '\t') c = '_';
      // Units of measure are made single words too, with "-" standing for none.
      unitsLine += " " + (u.empty() ? std::string("-") : u);
    }
    if (!header(*result_, names, unitsLine)) return fileError(path);
  }
  return 0;
}

int32_t Kernel::fileError(const std::string& path) {
  listing_.line("");
  listing_.line(" *** Error 106: the file " + path + " cannot be written.");
  listing_.flush();
  return kErrOutputFile;
}

void Kernel::writeEcho() {
  listing_.line(" QORSIM kernel listing of " + deckPath_);
  listing_.line("");
  // e and n walk the sorted errors and notes alongside the echo, and counter numbers the errors
  // across the whole listing.
  std::size_t e = 0, n = 0, counter = 0;
  for (std::size_t i = 0; i < deck_.lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    listing_.line(padLeft(intText(line), 6) + "  " + deck_.lines[i]);
    while (e < deck_.errors.size() && deck_.errors[e].line == line)
      listing_.line("        *** Deck error " + intText(++counter) + ": " + deck_.errors[e++].text);
    while (n < deck_.notes.size() && deck_.notes[n].line == line)
      listing_.line("        Note: " + deck_.notes[n++].text + ".");
  }
  for (; e < deck_.errors.size(); ++e)
    listing_.line(" *** Deck error " + intText(++counter) + ": " + deck_.errors[e].text);
}

void Kernel::writeSummary() {
  listing_.line("");
  listing_.line(" Run summary");
  listing_.line("   Deck errors        0");
  listing_.line("   Start time         " + formatReal(start_) + " h");
  listing_.line("   Stop time          " + formatReal(stop_) + " h");
  listing_.line("   Time step          " + formatReal(step_) + " h");
  listing_.line("   Time steps         " + intText(stepTotal_));
  listing_.line("   Names defined      " + intText(deck_.equations.size()));
  listing_.line("   Units              " + intText(units_.size()));
  for (const auto& ru : units_)
    listing_.line("     " + fixed(unitTitle(ru), 44) + intText(ru.inputs.size()) + " inputs, " +
                  intText(ru.model->x.size()) + " derivatives, " + intText(ru.model->out.size()) +
                  " outputs");
  // Uses the same rule as initialise does for rp[18].
  if (plotter_ >= 0 && plot_.mode != 2 && plot_.left + plot_.right > 0)
    listing_.line("   Online plot        " + intText(plot_.left) + " left, " + intText(plot_.right) +
                  " right variables");
  else
    listing_.line("   Online plot        none");
  for (const auto& ru : units_)
    if (ru.file)
      listing_.line("   Output file        " + ru.file->path() + " (UNIT " + intText(ru.deck->number) +
                    ", logical unit " + intText(printerSettings(*ru.model).logicalUnit) + ")");
  if (result_) listing_.line("   Result file        " + result_->path());
  listing_.line("");
}

// ---- Kernel: time steps ----

double Kernel::timeOfCall(int32_t call) const { return start_ + static_cast<double>(call) * step_; }

int32_t Kernel::step(const KernelBuffers& b) {
  // Only a successful initialise sets ready_, and every error returned from stepUnderLock clears
  // it.
  if (!ready_) return kErrNotReady;
  ++stepIndex_;
  // Each time is computed as start + index * step rather than summed step by step, so times do not
  // drift over a long run.
  const double t = timeOfCall(stepIndex_);
  // A test unit's sleep stands for a long step; what the run wrote before goes on reaching
  // its files meanwhile.
  for (auto& ru : units_)
    if (ru.model->type() == kTestUnit)
      if (const auto s = testUnitSettings(*ru.model); s.sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(s.sleepMs));
  // The sleep above runs without the lock, so the flusher keeps writing; from here on, lines are
  // added under the lock.
  std::unique_lock<std::mutex> hold = flusher_.lock();
  int32_t code = stepUnderLock(b, t);
  // The run ends with its last step call or with an error: whatever it wrote is written out
  // now, and the flusher is not needed any more.
  if (code != 0 || stepIndex_ >= stepTotal_) {
    if (!flushFiles() && code == 0) code = outputFailure();
    // Unlocked first because the flusher thread takes the mutex to write once more before it ends,
    // and stop() waits for that thread. The lock is empty when no flusher runs.
    if (hold.owns_lock()) hold.unlock();
    flusher_.stop();
  }
  return code;
}

int32_t Kernel::stepUnderLock(const KernelBuffers& b, double t) {
  for (auto& ru : units_) {
    if (ru.model->type() != kTestUnit) continue;
    const auto s = testUnitSettings(*ru.model);
    // A test unit stops the run at the step its settings name.
    if (s.errorNumber != 0 && s.errorStep == stepIndex_) {
      listing_.line(" *** Error " + intText(s.errorNumber) + " at time step " + intText(stepIndex_) +
                    " (time " + formatReal(t) + " h): " + unitTitle(ru) + " stops the run as its deck asks.");
      ready_ = false;
      return s.errorNumber;
    }
  }
  // The runner makes one call more than the run has rows after the start: that last
  // call lies past the stop time, so it writes no row, and a value that fails there
  // fails no time the deck asked for.
  const bool pastStop = stepIndex_ >= stepTotal_;
  if (compute(t, true)) {
    fillPlot(b, false);
    if (!pastStop) writeRows(t, stepIndex_);
  } else if (!pastStop) {
    ready_ = false;
    return valueError(t);
  } else {
    listing_.line(" Note: one step past the stop time, at " + formatReal(t) + " h, " + failure_ +
                  " is not a finite number; the plot keeps the values of the stop time.");
  }
  // The call with stepIndex_ equal to stepTotal_ is the one past the stop, so the last row's time
  // is that of call stepTotal_ - 1.
  if (stepIndex_ == stepTotal_)
    listing_.line(" Run completed: " + intText(stepTotal_) + " time steps, last time " +
                  formatReal(timeOfCall(stepTotal_ - 1)) + " h.");
  return filesGood() ? 0 : outputFailure();
}

int32_t Kernel::outputFailure() {
  listing_.line(" *** Error 106: an output file of the run could not be written at time step " +
                intText(stepIndex_) + ".");
  listing_.flush();
  ready_ = false;
  return kErrOutputFile;
}

bool Kernel::filesGood() const {
  bool good = listing_.good();
  for (const auto& f : files_) good = f->good() && good;
  if (result_) good = result_->good() && good;
  return good;
}

bool Kernel::flushFiles() {
  bool good = listing_.flush();
  // Each file is flushed even after an earlier one failed, because flush() is called before the
  // &&.
  for (auto& f : files_) good = f->flush() && good;
  if (result_) good = result_->flush() && good;
  return good;
}

int32_t Kernel::valueError(double t) {
  listing_.line(" *** Error 108 at time " + formatReal(t) + " h: " + failure_ + " is not a finite number.");
  listing_.flush();
  return kErrValue;
}

// Static equations keep the values checkDeck gave them, and equations on a cycle are not in
// order_, so both are skipped.
bool Kernel::evaluateEquations() {
  for (int idx : order_) {
    const int slot = kFirstEquationSlot + idx;
    if (!dynamic_[slot]) continue;
    const double v = evaluate(*deck_.equations[idx].expr, *this);
    if (!std::isfinite(v)) {
      failure_ = "the equation " + deck_.equations[idx].name;
      return false;
    }
    vars_[slot] = v;
  }
  return true;
}

bool Kernel::gatherInputs(RunUnit& ru) {
  for (std::size_t i = 0; i < ru.inputs.size(); ++i) {
    const Input& in = ru.inputs[i];
    double v = in.initial;
    // A connected input takes its source's latest output once the source has been computed, else
    // its initial value. So a unit fed by a later unit in deck order sees the initial value at the
    // start time and the previous step's output after that.
    if (in.kind == Input::Connection && units_[in.source].computed) v = units_[in.source].model->out[in.out - 1];
    else if (in.kind == Input::Expression) v = evaluate(*in.expr, *this);
    if (!std::isfinite(v)) {
      failure_ = "input " + intText(i + 1) + " of " + unitTitle(ru);
      return false;
    }
    ru.model->in[i] = v;
  }
  return true;
}

// Classical Runge-Kutta over the time step in sub-steps, the inputs held.
void Kernel::integrate(RunUnit& ru, double t0, double h) {
  Unit& m = *ru.model;
  const std::size_t n = m.x.size();
  std::vector<double> k1(n), k2(n), k3(n), k4(n), y(n);
  // With kSubSteps at 10, a step of 0.1 h is integrated in sub-steps of 0.01 h. The inputs in m.in
  // stay as gathered at the step's end time.
  const double dt = h / kSubSteps;
  for (int s = 0; s < kSubSteps; ++s) {
    const double t = t0 + s * dt;
    m.derivatives(t, m.x.data(), k1.data());
    for (std::size_t i = 0; i < n; ++i) y[i] = m.x[i] + 0.5 * dt * k1[i];
    m.derivatives(t + 0.5 * dt, y.data(), k2.data());
    for (std::size_t i = 0; i < n; ++i) y[i] = m.x[i] + 0.5 * dt * k2[i];
    m.derivatives(t + 0.5 * dt, y.data(), k3.data());
    for (std::size_t i = 0; i < n; ++i) y[i] = m.x[i] + dt * k3[i];
    m.derivatives(t + dt, y.data(), k4.data());
    for (std::size_t i = 0; i < n; ++i) m.x[i] += dt / 6.0 * (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]);
  }
}

// The values of every equation and unit at time t, the derivatives integrated over the
// step that ends there when asked.
bool Kernel::compute(double t, bool doIntegrate) {
  // Equations are evaluated before the units, using unit outputs as last computed, and again after
  // them, so that sinks and the next step see the new outputs.
  vars_[kSlotTime] = t;
  if (!evaluateEquations()) return false;
  for (auto& ru : units_) {
    if (ru.model->isSink()) continue;
    if (!gatherInputs(ru)) return false;
    // Derivatives are integrated over the step that ends at t, starting from t - step_.
    if (doIntegrate && !ru.model->x.empty()) integrate(ru, t - step_, step_);
    // A test unit's first output is the current step index.
    if (ru.model->type() == kTestUnit) ru.model->out[0] = stepIndex_;
    else ru.model->computeOutputs(t);
    ru.computed = true;
    for (std::size_t i = 0; i < ru.model->out.size(); ++i)
      if (!std::isfinite(ru.model->out[i])) {
        failure_ = "output " + intText(i + 1) + " of " + unitTitle(ru);
        return false;
      }
  }
  if (!evaluateEquations()) return false;
  // Sinks come last, so their inputs see this time's outputs.
  for (auto& ru : units_)
    if (ru.model->isSink() && !gatherInputs(ru)) return false;
  return true;
}

// The rows of time t, the row-th time after the start.
void Kernel::writeRows(double t, int32_t row) {
  for (auto& ru : units_) {
    // Trace lines are written for times within the closed interval [traceOn, traceOff].
    if (ru.deck->trace && t >= ru.traceOn && t <= ru.traceOff) {
      std::string s = " TRACE " + unitTitle(ru) + " time " + formatReal(t) + ": inputs";
      for (double v : ru.model->in) s += " " + formatReal(v);
      s += "; outputs";
      for (double v : ru.model->out) s += " " + formatReal(v);
      listing_.line(s);
    }
    // Row 0 is always printed, because 0 is a multiple of every printEvery.
    if (ru.file && row % ru.printEvery == 0) {
      std::string s = column(t);
      for (double v : ru.model->in) s += column(v);
      ru.file->line(s);
    }
  }
  if (result_) {
    std::string s = formatExp(t, 6);
    for (double v : units_[plotter_].model->in) {
      // Worked: 3E40 is written as 1E38 and -3E40 as -1E38. Only the first such value in the run
      // is noted.
      if (std::abs(v) > kResultLimit) {
        if (!clampNoted_)
          listing_.line(" Note: values beyond 1E38 are written as 1E38 in the result file (first at time " +
                        formatReal(t) + " h).");
        clampNoted_ = true;
        v = std::copysign(kResultLimit, v);
      }
      s += " " + formatExp(v, 6);
    }
    result_->line(s);
  }
}

void Kernel::fillPlot(const KernelBuffers& b, bool first) {
  if (plotter_ < 0) return;
  const auto& ru = units_[plotter_];
  // At most 20 inputs reach the plot buffers.
  const std::size_t n = std::min<std::size_t>(ru.inputs.size(), 20);
  for (std::size_t i = 0; i < n; ++i) b.plotValues[i] = ru.model->in[i];
  if (!first) return;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string l = fixed(ru.labels[i], 8);
    std::copy(l.begin(), l.end(), b.plotLabels + 8 * i);
  }
  // The two labels after the inputs, when given, become the axis titles; missing ones are blank.
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t at = ru.inputs.size() + k;
    const std::string title = fixed(at < ru.labels.size() ? ru.labels[at] : std::string(), 50);
    std::copy(title.begin(), title.end(), b.axisTitles + 50 * k);
  }
}

// Ends the run after an error found outside step. The message goes to the listing if it was
// started, everything gathered is flushed, and the flusher is stopped only after the lock is
// released, as in step().
void Kernel::noteFailure(int32_t code, const std::string& what) {
  ready_ = false;
  {
    const std::unique_lock<std::mutex> hold = flusher_.lock();
    if (listing_.isOpen()) listing_.line(" *** Error " + intText(code) + ": " + what);
    flushFiles();
  }
  flusher_.stop();
}

}  // namespace qork
