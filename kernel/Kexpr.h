#pragma once
// Expressions of the deck: numbers, names, unit outputs [unit,output], + - * / ^,
// parentheses and a few functions. Parsed once into a flat program, run every time step.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qork {

enum class Fn : std::uint8_t { Sin, Cos, Tan, Asin, Acos, Atan, Exp, Log, Log10, Sqrt, Abs, Int, Min, Max, Mod,
                               Gt, Ge, Lt, Le, Eq, Ne, And, Or, Not };

// One instruction in postfix order: an operand pushes its value, an operator replaces the
// values it takes from the top of the stack by its result.
struct ExprOp {
  enum Kind : std::uint8_t { Number, Name, UnitOutput, Neg, Add, Sub, Mul, Div, Pow, Call };
  Kind kind = Number;
  Fn fn = Fn::Sin;        // Call
  std::uint16_t argc = 0; // Call
  double number = 0.0;
  std::string name;       // Name, upper-cased; Call, the function as written
  int slot = -1;          // Name, resolved by the deck check
  int unitNo = 0;         // UnitOutput as written
  int outNo = 0;
  int unitIndex = -1;     // UnitOutput, resolved by the deck check
};

// A program rather than a tree, so that running, checking and freeing an expression
// take no stack however many terms a deck line strings together.
struct Expr {
  std::vector<ExprOp> ops;
  std::size_t stackDepth = 0;  // the most values on the stack while the program runs
};
using ExprPtr = std::unique_ptr<Expr>;

class ValueSource {
 public:
  virtual ~ValueSource() = default;
  virtual double variable(int slot) const = 0;
  virtual double unitOutput(int unitIndex, int outNo) const = 0;
};

struct ParseResult {
  ExprPtr expr;
  std::string error;  // empty when the text is a whole expression
};

ParseResult parseExpression(std::string_view text);

double evaluate(const Expr& expr, const ValueSource& values);

// Every Name and UnitOutput operand of the expression, for resolving them.
std::vector<ExprOp*> references(Expr& expr);

// Names are letters, digits and "_", beginning with a letter.
bool isName(std::string_view text);
std::string upper(std::string_view text);

}  // namespace qork
