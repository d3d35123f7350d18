/*
 * Defines the concrete unit models, a factory that builds one from its type number, and functions
 * that read a configured unit's parameters into settings records. Each model's configure checks
 * the counts of PARAMETERS, INPUTS and DERIVATIVES and their ranges, and returns either an error
 * text or an empty string. The computing models write their results into out, indexed by their
 * output descriptions; Lag and Tank also give derivatives of their state x. Printer and Plotter
 * are sinks with no outputs of their own. The settings functions index p without checking its
 * size, so they assume configure has already accepted the unit.
 */
#include "kernel/Ktypes.h"

#include <algorithm>
#include <cmath>

#include "kernel/Knumber.h"

namespace qork {

namespace {

// Example: countError("INPUTS", 4, 3) gives "needs 4 INPUTS, the deck gives 3".
std::string countError(const char* what, std::size_t want, std::size_t have) {
  return std::string("needs ") + intText(want) + " " + what + ", the deck gives " +
         intText(have);
}

// The magnitude must stay strictly below 2147483647, so a later static_cast<int> keeps the value.
// Example: 3.0 passes, while 3.5, infinity and NaN fail.
bool isWhole(double v) { return std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 2147483647.0; }

struct OutputDesc {
  const char* name;
  const char* unit;
};

class ModelUnit : public Unit {
 public:
  // out gets one zeroed slot per described output, so computeOutputs can write by index.
  ModelUnit(int type, std::vector<OutputDesc> outputs) : Unit(type), outputs_(std::move(outputs)) {
    out.assign(outputs_.size(), 0.0);
  }
  // Any index past the described outputs falls back to Unit's generic name.
  std::string outputName(std::size_t k) const override {
    return k < outputs_.size() ? outputs_[k].name : Unit::outputName(k);
  }
  std::string outputUnit(std::size_t k) const override {
    return k < outputs_.size() ? outputs_[k].unit : Unit::outputUnit(k);
  }

 protected:
  // The checks run in the order parameters, inputs, derivatives, and only the first mismatch is
  // reported. An empty result means every count matched, which is what lets callers index p
  // afterwards.
  std::string counts(std::size_t params, std::size_t inputs, std::size_t derivs, std::size_t haveInputs,
                     std::size_t haveDerivs) const {
    if (p.size() != params) return countError("PARAMETERS", params, p.size());
    if (haveInputs != inputs) return countError("INPUTS", inputs, haveInputs);
    if (haveDerivs != derivs) return countError("DERIVATIVES (initial values)", derivs, haveDerivs);
    return "";
  }

 private:
  std::vector<OutputDesc> outputs_;
};

// dY/dt = (GAIN * X - Y) / TAU
class Lag : public ModelUnit {
 public:
  Lag() : ModelUnit(kLag, {{"Y", "-"}, {"DYDT", "1/h"}}) {}
  const char* name() const override { return "first-order lag"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    auto e = counts(2, 1, 1, inputs, derivs);
    // The TAU check runs only after counts succeeds, because p[0] exists only then; the negated
    // form also rejects NaN.
    if (e.empty() && !(p[0] > 0.0)) e = "the time constant TAU (parameter 1) must be above 0";
    return e;
  }
  // p[0] is TAU, p[1] is GAIN and in[0] is X. Example: TAU 2, GAIN 1, X 10 and Y 4 give (10 - 4) /
  // 2 = 3.
  void derivatives(double, const double* y, double* dy) const override { dy[0] = (p[1] * in[0] - y[0]) / p[0]; }
  void computeOutputs(double) override {
    // DYDT is the derivative at the current state; the time argument plays no part.
    out[0] = x[0];
    derivatives(0.0, x.data(), &out[1]);
  }
};

// C dT/dt = m cp (Tin - T) + UA (Tamb - T) + Heater * control, C = 1000 kg/m3 * V * cp
class Tank : public ModelUnit {
 public:
  Tank()
      : ModelUnit(kTank, {{"TTANK", "C"}, {"TOUT", "C"}, {"FLOW", "kg/h"}, {"QLOSS", "kW"}, {"QHEAT", "kW"}}) {}
  const char* name() const override { return "storage tank"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    auto e = counts(3, 4, 1, inputs, derivs);
    if (!e.empty()) return e;
    if (!(p[0] > 0.0)) return "the volume (parameter 1) must be above 0";
    if (p[1] < 0.0) return "the loss coefficient UA (parameter 2) must not be negative";
    if (p[2] < 0.0) return "the heater power (parameter 3) must not be negative";
    return "";
  }
  // The control input in[3] is clamped to 0..1 before it scales the heater power p[2]. A negative
  // flow in[1] counts as no flow.
  double heat() const { return p[2] * std::clamp(in[3], 0.0, 1.0); }
  double flow() const { return std::max(in[1], 0.0); }
  void derivatives(double, const double* t, double* dt) const override {
    // The inputs are in[0] inlet temperature, in[1] flow, in[2] ambient temperature and in[3]
    // control.
    const double capacity = 1000.0 * p[0] * kWaterCp;
    dt[0] = (flow() * kWaterCp * (in[0] - t[0]) + p[1] * (in[2] - t[0]) + heat()) / capacity;
  }
  void computeOutputs(double) override {
    out[0] = x[0];
    out[1] = x[0];
    out[2] = flow();
    // QLOSS is positive while the tank is warmer than the ambient temperature in[2].
    out[3] = p[1] * (x[0] - in[2]);
    out[4] = heat();
  }
};

// Heating (mode 1): on below SETPOINT - BAND/2, off above SETPOINT + BAND/2.
// Cooling (mode 2) the other way round. In the band the last state holds.
class Thermostat : public ModelUnit {
 public:
  Thermostat() : ModelUnit(kThermostat, {{"CONTROL", "-"}}) {}
  const char* name() const override { return "on/off controller"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    auto e = counts(3, 1, 0, inputs, derivs);
    if (!e.empty()) return e;
    if (p[1] < 0.0) return "the dead band (parameter 2) must not be negative";
    if (p[2] != 1.0 && p[2] != 2.0) return "the mode (parameter 3) must be 1 (heating) or 2 (cooling)";
    return "";
  }
  // Example: setpoint 20 and band 2 give low 19 and high 21. In heating mode, 18.5 switches on,
  // 21.5 switches off, and 20 keeps the last state. That state starts off, so a first call inside
  // the band gives 0.
  void computeOutputs(double) override {
    const double low = p[0] - p[1] / 2.0, high = p[0] + p[1] / 2.0;
    const bool heating = p[2] == 1.0;
    if (in[0] < low) on_ = heating;
    else if (in[0] > high) on_ = !heating;
    out[0] = on_ ? 1.0 : 0.0;
  }

 private:
  bool on_ = false;
};

// Useful gain A (ETA0 G - A1 (Tin - Tamb)), never negative, only while fluid flows.
class Collector : public ModelUnit {
 public:
  Collector() : ModelUnit(kCollector, {{"TOUT", "C"}, {"FLOW", "kg/h"}, {"QUSE", "kW"}, {"EFF", "-"}}) {}
  const char* name() const override { return "flat-plate collector"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    auto e = counts(3, 4, 0, inputs, derivs);
    if (!e.empty()) return e;
    if (!(p[0] > 0.0)) return "the area (parameter 1) must be above 0";
    if (p[1] < 0.0 || p[1] > 1.0) return "the optical efficiency (parameter 2) must lie from 0 to 1";
    if (p[2] < 0.0) return "the loss coefficient (parameter 3) must not be negative";
    return "";
  }
  void computeOutputs(double) override {
    const double flow = std::max(in[1], 0.0), g = std::max(in[2], 0.0);
    double q = 0.0;
    // The gain in W is clamped at zero and divided by 1000. Example: area 2, ETA0 0.8, G 800, A1
    // 4, Tin 40 and Tamb 20 give 2 × (640 − 80) = 1120 W, so QUSE is 1.12.
    if (flow > 0.0) q = std::max(0.0, p[0] * (p[1] * g - p[2] * (in[0] - in[3]))) / 1000.0;
    // The outlet temperature is raised by q / (flow × cp). Without flow it stays at the inlet
    // temperature.
    out[0] = flow > 0.0 ? in[0] + q / (flow * kWaterCp) : in[0];
    out[1] = flow;
    out[2] = q;
    // EFF is the useful gain over the incident A × G, and it is 0 without radiation.
    out[3] = g > 0.0 ? q * 1000.0 / (p[0] * g) : 0.0;
  }
};

// PARAMETERS: period (0 for none), then pairs of time and value.
class Forcing : public ModelUnit {
 public:
  Forcing() : ModelUnit(kForcing, {{"VALUE", "-"}}) {}
  const char* name() const override { return "forcing function"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    // The size must be odd and at least 3: the period followed by n ≥ 1 pairs.
    if (p.size() < 3 || p.size() % 2 == 0)
      return "needs PARAMETERS 2n+1: the period (0 for none), then n pairs of time and value";
    if (inputs != 0 || derivs != 0) return "takes no INPUTS and no DERIVATIVES";
    if (p[0] < 0.0) return "the period (parameter 1) must not be negative";
    // The times sit at odd indexes 1, 3, 5, and so on; each is compared with the time before it.
    // Equal times are allowed.
    for (std::size_t i = 3; i < p.size(); i += 2)
      if (p[i] < p[i - 2]) return "the times must not decrease (parameter " + intText(i + 1) + ")";
    // The span from the first to the last time must fit in one period, so the folding below covers
    // every point.
    if (p[0] > 0.0 && p[p.size() - 2] - p[1] > p[0]) return "the times span more than one period";
    return "";
  }
  void computeOutputs(double t) override {
    const std::size_t n = (p.size() - 1) / 2;
    auto time = [&](std::size_t i) { return p[1 + 2 * i]; };
    auto value = [&](std::size_t i) { return p[2 + 2 * i]; };
    if (p[0] > 0.0) {
      // This folds t into [first time, first time + period). fmod keeps the sign of t − time(0),
      // hence the correction. Example: period 24, first time 0 and t −5 give −5 + 24 = 19.
      double shift = std::fmod(t - time(0), p[0]);
      if (shift < 0.0) shift += p[0];
      t = time(0) + shift;
    }
    // At or before the first point, the first value holds.
    if (t <= time(0)) {
      out[0] = value(0);
      return;
    }
    // This interpolates linearly inside the first segment whose end is at or after t. Duplicate
    // times give a zero span, and f = 1 then takes the later value.
    for (std::size_t i = 1; i < n; ++i) {
      if (t <= time(i)) {
        const double span = time(i) - time(i - 1);
        const double f = span > 0.0 ? (t - time(i - 1)) / span : 1.0;
        out[0] = value(i - 1) + f * (value(i) - value(i - 1));
        return;
      }
    }
    // Past the last point: a periodic function returns to its first value.
    if (p[0] > 0.0) {
      // The closing segment runs from the last point to the first point one period later. Example:
      // period 24, points (0, 0) and (12, 10) at t = 18 give span 12, f = 0.5 and a value of 5.
      const double span = time(0) + p[0] - time(n - 1);
      const double f = span > 0.0 ? (t - time(n - 1)) / span : 1.0;
      out[0] = value(n - 1) + f * (value(0) - value(n - 1));
    } else {
      out[0] = value(n - 1);
    }
  }
};

// PARAMETERS 1 to 3: error number, failing step call, milliseconds to sleep per step.
class TestUnit : public ModelUnit {
 public:
  TestUnit() : ModelUnit(kTestUnit, {{"STEP", "-"}}) {}
  const char* name() const override { return "test unit"; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    // The parameters are 1 to 3 whole numbers; parameters 2 and 3 may be omitted.
    if (p.empty() || p.size() > 3) return "needs PARAMETERS 1 to 3: error number, failing step, sleep (ms)";
    if (inputs != 0 || derivs != 0) return "takes no INPUTS and no DERIVATIVES";
    for (double v : p)
      if (!isWhole(v)) return "its parameters must be whole numbers";
    if (p.size() > 2 && (p[2] < 0.0 || p[2] > 60000.0)) return "the sleep (parameter 3) must lie from 0 to 60000 ms";
    return "";
  }
  // The kernel sets the output (the number of the step call) itself.
};

// PARAMETERS 2: print interval (h, 0 for every step), logical unit.
class Printer : public Unit {
 public:
  Printer() : Unit(kPrinter) {}
  const char* name() const override { return "printer"; }
  bool isSink() const override { return true; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    // The parameters are the print interval and the logical unit, in that order.
    if (p.size() != 2) return countError("PARAMETERS (interval, logical unit)", 2, p.size());
    if (inputs < 1 || inputs > 100) return "needs 1 to 100 INPUTS";
    if (derivs != 0) return "takes no DERIVATIVES";
    if (p[0] < 0.0) return "the print interval (parameter 1) must not be negative";
    if (!isWhole(p[1]) || p[1] < 1.0) return "the logical unit (parameter 2) must be a whole number above 0";
    return "";
  }
};

// PARAMETERS 10: left and right counts, left min and max, right min and max, pages
// (-1 automatic), time divisions, ask at page ends (0/1), mode (0 plot, 1 plot and
// result file, 2 result file only).
class Plotter : public Unit {
 public:
  Plotter() : Unit(kPlotter) {}
  const char* name() const override { return "online plotter"; }
  bool isSink() const override { return true; }
  std::string configure(std::size_t inputs, std::size_t derivs) override {
    if (p.size() != 10) return countError("PARAMETERS", 10, p.size());
    if (derivs != 0) return "takes no DERIVATIVES";
    // Each axis count must be a whole number from 0 to 10, and the INPUTS must equal their sum.
    for (int i : {0, 1})
      if (!isWhole(p[i]) || p[i] < 0.0 || p[i] > 10.0)
        return "the number of variables of an axis (parameter " + intText(i + 1) + ") must lie from 0 to 10";
    if (inputs != static_cast<std::size_t>(p[0] + p[1]))
      return "needs as many INPUTS as variables on both axes (" + formatReal(p[0] + p[1]) + ")";
    // An axis range is checked only when that axis carries variables.
    if (p[0] > 0.0 && !(p[2] < p[3])) return "the left axis minimum must lie below its maximum";
    if (p[1] > 0.0 && !(p[4] < p[5])) return "the right axis minimum must lie below its maximum";
    // The negated comparisons also reject NaN page and division values.
    if (!(p[6] == -1.0 || p[6] >= 1.0)) return "the number of pages (parameter 7) must be -1 or at least 1";
    if (!(p[7] >= 1.0)) return "the time divisions (parameter 8) must be at least 1";
    if (p[9] != 0.0 && p[9] != 1.0 && p[9] != 2.0) return "the mode (parameter 10) must be 0, 1 or 2";
    return "";
  }
};

}  // namespace

// The generic names are 1-based: index 0 gives "OUT1".
std::string Unit::outputName(std::size_t k) const { return "OUT" + intText(k + 1); }
std::string Unit::outputUnit(std::size_t) const { return "-"; }

// An unknown type number yields nullptr, which the caller has to handle.
std::unique_ptr<Unit> makeUnit(int type) {
  switch (type) {
    case kForcing: return std::make_unique<Forcing>();
    case kTestUnit: return std::make_unique<TestUnit>();
    case kPrinter: return std::make_unique<Printer>();
    case kLag: return std::make_unique<Lag>();
    case kTank: return std::make_unique<Tank>();
    case kThermostat: return std::make_unique<Thermostat>();
    case kCollector: return std::make_unique<Collector>();
    case kPlotter: return std::make_unique<Plotter>();
    default: return nullptr;
  }
}

// The failing step defaults to −1 and the sleep to 0 when they are omitted. configure has limited
// them to whole numbers within int range, so the casts keep their values.
TestUnitSettings testUnitSettings(const Unit& u) {
  TestUnitSettings s;
  s.errorNumber = static_cast<int>(u.p[0]);
  s.errorStep = u.p.size() > 1 ? static_cast<int>(u.p[1]) : -1;
  s.sleepMs = u.p.size() > 2 ? static_cast<int>(u.p[2]) : 0;
  return s;
}

PrinterSettings printerSettings(const Unit& u) { return {u.p[0], static_cast<int>(u.p[1])}; }

PlotterSettings plotterSettings(const Unit& u) {
  PlotterSettings s;
  s.left = static_cast<int>(u.p[0]);
  s.right = static_cast<int>(u.p[1]);
  s.leftMin = u.p[2];
  s.leftMax = u.p[3];
  s.rightMin = u.p[4];
  s.rightMax = u.p[5];
  s.pages = u.p[6];
  s.divisions = u.p[7];
  // configure does not restrict p[8]; any value of 1 or more counts as asking at page ends.
  s.ask = u.p[8] >= 1.0;
  s.mode = static_cast<int>(u.p[9]);
  return s;
}

}  // namespace qork
