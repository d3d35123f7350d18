#pragma once
// The unit types of the kernel. Model types (numbered 31 to 34) carry type-information
// files in the installation; the utility types (14, 19, 25, 65) are numbered among the
// types that the annotated-deck generator copies unchanged, so they need none.
#include <memory>
#include <string>
#include <vector>

namespace qork {

enum TypeNo : int {
  kForcing = 14,     // piecewise-linear forcing function of time
  kTestUnit = 19,    // fails with a chosen error number at a chosen step, or sleeps per step
  kPrinter = 25,     // writes its inputs to an output file
  kLag = 31,         // first-order lag
  kTank = 32,        // fully mixed storage tank with heater and losses
  kThermostat = 33,  // on/off controller with a dead band
  kCollector = 34,   // flat-plate collector, steady state
  kPlotter = 65,     // online plotter and result file
};

// Specific heat of water, kWh per kg and kelvin: flows are in kg/h, powers in kW.
constexpr double kWaterCp = 4.19 / 3600.0;

class Unit {
 public:
  explicit Unit(int type) : type_(type) {}
  virtual ~Unit() = default;
  int type() const { return type_; }
  virtual const char* name() const = 0;

  // Checks the counts and values of the deck; returns what is wrong, or "".
  // Called with the parameter values and the numbers of inputs and derivatives.
  virtual std::string configure(std::size_t inputs, std::size_t derivs) = 0;

  // Right-hand side of the unit's differential equations, inputs held.
  virtual void derivatives(double /*t*/, const double* /*x*/, double* /*dx*/) const {}
  // Outputs from the state and the inputs at time t.
  virtual void computeOutputs(double /*t*/) {}
  // Units that only take values (printer, plotter) are evaluated after all others.
  virtual bool isSink() const { return false; }

  virtual std::string outputName(std::size_t k) const;  // 0-based
  virtual std::string outputUnit(std::size_t k) const;

  std::vector<double> p;    // parameters
  std::vector<double> in;   // inputs of the current step
  std::vector<double> x;    // state of the differential equations
  std::vector<double> out;  // outputs

 private:
  int type_;
};

// A unit of the type, or nullptr for a type this kernel does not know.
std::unique_ptr<Unit> makeUnit(int type);

// The utility units that the kernel drives itself.
struct TestUnitSettings {
  int errorNumber = 0;  // 0: never fails
  int errorStep = -1;   // step call that fails; 0 fails the initialise call
  int sleepMs = 0;
};
TestUnitSettings testUnitSettings(const Unit& u);

struct PrinterSettings {
  double interval = 0.0;
  int logicalUnit = 0;
};
PrinterSettings printerSettings(const Unit& u);

struct PlotterSettings {
  int left = 0, right = 0;
  double leftMin = 0, leftMax = 1, rightMin = 0, rightMax = 1;
  double pages = -1, divisions = 10;
  bool ask = false;
  int mode = 1;  // 0 live plot only, 1 live plot and result file, 2 result file only
};
PlotterSettings plotterSettings(const Unit& u);

}  // namespace qork
