#pragma once
// Expressions of the deck: numbers, names, unit outputs [unit,output], + - * / ^,
// parentheses and a few functions. Parsed once, evaluated every time step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qork {

enum class Fn { Sin, Cos, Tan, Asin, Acos, Atan, Exp, Log, Log10, Sqrt, Abs, Int, Min, Max, Mod,
                Gt, Ge, Lt, Le, Eq, Ne, And, Or, Not };

struct ExprNode {
  enum Kind { Number, Name, UnitOutput, Neg, Add, Sub, Mul, Div, Pow, Call };
  Kind kind = Number;
  double number = 0.0;
  std::string name;   // Name, upper-cased
  int slot = -1;      // Name, resolved by the deck check
  int unitNo = 0;     // UnitOutput as written
  int outNo = 0;
  int unitIndex = -1; // UnitOutput, resolved by the deck check
  Fn fn = Fn::Sin;
  std::vector<std::unique_ptr<ExprNode>> args;
};
using ExprPtr = std::unique_ptr<ExprNode>;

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

double evaluate(const ExprNode& node, const ValueSource& values);

// Every Name and UnitOutput node of the tree, for resolving them.
void collectReferences(ExprNode& node, std::vector<ExprNode*>& out);

// Names are letters, digits and "_", beginning with a letter.
bool isName(std::string_view text);
std::string upper(std::string_view text);

}  // namespace qork
