/*
 * Parses deck expression text into a flat postfix program and runs that program against a
 * ValueSource. Parser reads the text by recursive descent and emits an ExprOp as each operand and
 * operator is recognised. It also tracks the greatest stack depth, so evaluate can size its value
 * stack before running. The first error ends parsing and is reported together with the whole text.
 * After parsing, references hands the Name and UnitOutput instructions to the caller, which fills
 * in slot and unitIndex; evaluate then passes those indices to the ValueSource.
 */
#include "kernel/Kexpr.h"

#include <cmath>

#include "kernel/Knumber.h"

namespace qork {

namespace {

// ASCII only, so bytes outside A-Z and a-z never start or continue a name.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// minArgs and maxArgs bound the argument count that nameOrCall accepts for the name.
struct FnEntry {
  const char* name;
  Fn fn;
  int minArgs;
  int maxArgs;
};

// Entries are compared with the upper-cased name as read, so calls are case-insensitive. LN and
// LOG both give the natural logarithm, and MIN and MAX take two to twenty arguments.
constexpr FnEntry kFunctions[] = {
    {"SIN", Fn::Sin, 1, 1},     {"COS", Fn::Cos, 1, 1},   {"TAN", Fn::Tan, 1, 1},
    {"ASIN", Fn::Asin, 1, 1},   {"ACOS", Fn::Acos, 1, 1}, {"ATAN", Fn::Atan, 1, 1},
    {"EXP", Fn::Exp, 1, 1},     {"LOG", Fn::Log, 1, 1},   {"LN", Fn::Log, 1, 1},
    {"LOG10", Fn::Log10, 1, 1}, {"SQRT", Fn::Sqrt, 1, 1}, {"ABS", Fn::Abs, 1, 1},
    {"INT", Fn::Int, 1, 1},     {"MIN", Fn::Min, 2, 20},  {"MAX", Fn::Max, 2, 20},
    {"MOD", Fn::Mod, 2, 2},     {"GT", Fn::Gt, 2, 2},     {"GE", Fn::Ge, 2, 2},
    {"LT", Fn::Lt, 2, 2},       {"LE", Fn::Le, 2, 2},     {"EQ", Fn::Eq, 2, 2},
    {"NE", Fn::Ne, 2, 2},       {"AND", Fn::And, 2, 2},   {"OR", Fn::Or, 2, 2},
    {"NOT", Fn::Not, 1, 1},
};

// Recursive descent that writes the program as it reads: a chain of terms is read in a
// loop, and only parentheses, signs and powers nest, within a fixed bound.
class Parser {
 public:
  explicit Parser(std::string_view text) : t_(text) {}

  // Blank or empty text is reported as a missing expression before any parsing. After sum() the
  // whole text must be used up; anything left over, such as the "E" of "2E", becomes an
  // unexpected-character error.
  ParseResult run() {
    ParseResult r;
    skipBlanks();
    if (pos_ >= t_.size()) {
      r.error = "an expression is missing";
      return r;
    }
    sum();
    skipBlanks();
    if (error_.empty() && pos_ < t_.size()) fail("unexpected \"" + std::string(t_.substr(pos_, 1)) + "\"");
    if (!error_.empty()) {
      r.error = error_ + " in \"" + std::string(t_) + "\"";
      return r;
    }
    // Only a complete parse without errors hands over the program; r.expr stays null otherwise.
    r.expr = std::make_unique<Expr>(std::move(e_));
    return r;
  }

 private:
  // Keeps only the first failure, so steps that run on after an error cannot replace the message
  // that names the real cause.
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }
  void skipBlanks() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t')) ++pos_;
  }
  bool accept(char c) {
    skipBlanks();
    if (pos_ < t_.size() && t_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Checked after blanks, like accept, so "2 ** 3" and "2**3" read the same.
  bool atPower() {
    skipBlanks();
    return pos_ + 1 < t_.size() && t_[pos_] == '*' && t_[pos_ + 1] == '*';
  }

  // Appends an instruction that takes `pops` values and leaves one.
  ExprOp& emit(ExprOp::Kind kind, std::size_t pops) {
    // Worked: "1+2*3" emits three Numbers (depth 1, 2, 3), then Mul (2), then Add (1), so
    // stackDepth is 3. A Call pops its argument count; pops never exceeds depth_ because every
    // operand was emitted first.
    depth_ = depth_ + 1 - pops;
    if (depth_ > e_.stackDepth) e_.stackDepth = depth_;
    e_.ops.emplace_back();
    e_.ops.back().kind = kind;
    return e_.ops.back();
  }

  // Counts nesting through sum and unary, the calls that recurse. Past 200 levels fail() is called
  // and the guarded function returns at once, which bounds the native stack for text such as a
  // long run of opening parentheses or signs. The destructor undoes the count on every return
  // path.
  struct Nesting {
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.nesting_ > 200) p_.fail("the expression is nested too deeply");
    }
    ~Nesting() { --p_.nesting_; }
    Parser& p_;
  };

  void sum() {
    Nesting guard(*this);
    if (!error_.empty()) return;
    product();
    while (error_.empty()) {
      if (accept('+')) {
        product();
        emit(ExprOp::Add, 2);
      } else if (accept('-')) {
        product();
        emit(ExprOp::Sub, 2);
      } else {
        break;
      }
    }
  }
  void product() {
    unary();
    // The loop stops at "**" rather than reading its first "*" as a multiplication.
    while (error_.empty() && !atPower()) {
      if (accept('*')) {
        unary();
        emit(ExprOp::Mul, 2);
      } else if (accept('/')) {
        unary();
        emit(ExprOp::Div, 2);
      } else {
        break;
      }
    }
  }
  // A sign binds looser than a power: "-2^2" reads 2^2 first and then applies Neg, giving -4. A
  // "+" only passes through.
  void unary() {
    Nesting guard(*this);
    if (!error_.empty()) return;
    if (accept('-')) {
      unary();
      emit(ExprOp::Neg, 1);
    } else if (accept('+')) {
      unary();
    } else {
      power();
    }
  }
  void power() {
    primary();
    if (!error_.empty()) return;
    // Both "**" and "^" mean a power. The exponent is read by unary(), so it may carry a sign, and
    // powers group to the right: "2^3^2" is 2^(3^2) = 512.
    if (atPower()) pos_ += 2;
    else if (!accept('^')) return;
    unary();
    emit(ExprOp::Pow, 2);
  }
  void primary() {
    skipBlanks();
    if (pos_ >= t_.size()) {
      fail("an operand is missing");
      return;
    }
    const char c = t_[pos_];
    // A leading point starts a number, so ".5" is read.
    if (isDigit(c) || c == '.') return number();
    if (isLetter(c)) return nameOrCall();
    if (accept('(')) {
      sum();
      if (error_.empty() && !accept(')')) fail("\")\" is missing");
      return;
    }
    if (accept('[')) return unitOutput();
    fail("unexpected \"" + std::string(1, c) + "\"");
  }
  // Digits and points are consumed together and parseReal judges the whole word, so "1.2.3" is a
  // bad number. An exponent letter is taken only when digits follow it, optionally after a sign.
  void number() {
    const std::size_t start = pos_;
    while (pos_ < t_.size() && (isDigit(t_[pos_]) || t_[pos_] == '.')) ++pos_;
    if (pos_ < t_.size() && (t_[pos_] == 'E' || t_[pos_] == 'e')) {
      std::size_t p = pos_ + 1;
      if (p < t_.size() && (t_[p] == '+' || t_[p] == '-')) ++p;
      if (p < t_.size() && isDigit(t_[p])) {
        while (p < t_.size() && isDigit(t_[p])) ++p;
        pos_ = p;
      }
    }
    const auto v = parseReal(t_.substr(start, pos_ - start));
    if (!v) fail("bad number \"" + std::string(t_.substr(start, pos_ - start)) + "\"");
    else emit(ExprOp::Number, 0).number = *v;
  }
  void nameOrCall() {
    const std::size_t start = pos_;
    while (pos_ < t_.size() && (isLetter(t_[pos_]) || isDigit(t_[pos_]) || t_[pos_] == '_')) ++pos_;
    std::string name = upper(t_.substr(start, pos_ - start));
    skipBlanks();
    // A name is a call only when "(" follows, with blanks allowed between. Otherwise it is a Name
    // operand, resolved later.
    if (pos_ >= t_.size() || t_[pos_] != '(') {
      emit(ExprOp::Name, 0).name = std::move(name);
      return;
    }
    ++pos_;
    const FnEntry* entry = nullptr;
    for (const auto& f : kFunctions)
      if (name == f.name) entry = &f;
    if (!entry) {
      fail("unknown function " + name);
      return;
    }
    // Arguments are read until no comma follows, or until one more than maxArgs has been read; the
    // count check below then reports too many or too few. "()" gives zero arguments, which every
    // entry rejects because each minArgs is at least one.
    int count = 0;
    if (!accept(')')) {
      do {
        sum();
        ++count;
      } while (error_.empty() && count <= entry->maxArgs && accept(','));
      if (error_.empty() && count <= entry->maxArgs && !accept(')'))
        fail("\")\" is missing after the arguments of " + name);
    }
    if (error_.empty() && (count < entry->minArgs || count > entry->maxArgs))
      fail(name + " takes " + intText(entry->minArgs) + (entry->maxArgs > entry->minArgs ? " or more" : "") +
           " argument(s)");
    if (!error_.empty()) return;
    // Pops count values and pushes one result, matching what evaluate does for a Call.
    ExprOp& op = emit(ExprOp::Call, static_cast<std::size_t>(count));
    op.fn = entry->fn;
    op.argc = static_cast<std::uint16_t>(count);
    op.name = std::move(name);
  }
  // Reads "[unit,output]" after the "[", with blanks allowed before each part. Only digits are
  // collected, so a sign or an empty part fails parseInt and gives the format message. A number
  // too large for int32 fails the same way.
  void unitOutput() {
    int unitNo = 0, outNo = 0;
    auto readInt = [&](int& out) {
      skipBlanks();
      const std::size_t start = pos_;
      while (pos_ < t_.size() && isDigit(t_[pos_])) ++pos_;
      const auto v = parseInt(t_.substr(start, pos_ - start));
      if (!v) fail("a unit output is written [unit,output]");
      else out = *v;
    };
    readInt(unitNo);
    if (error_.empty() && !accept(',')) fail("a unit output is written [unit,output]");
    if (error_.empty()) readInt(outNo);
    if (error_.empty() && !accept(']')) fail("\"]\" is missing");
    if (!error_.empty()) return;
    ExprOp& op = emit(ExprOp::UnitOutput, 0);
    op.unitNo = unitNo;
    op.outNo = outNo;
  }

  std::string_view t_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
  std::size_t depth_ = 0;
  Expr e_;
  std::string error_;
};

// Comparisons and logic yield 1.0 for true and 0.0 for false.
double truth(bool b) { return b ? 1.0 : 0.0; }

// a points at the arguments in written order and n is their count, already checked against
// kFunctions by the parser.
double call(Fn fn, const double* a, std::size_t n) {
  switch (fn) {
    case Fn::Sin: return std::sin(a[0]);
    case Fn::Cos: return std::cos(a[0]);
    case Fn::Tan: return std::tan(a[0]);
    case Fn::Asin: return std::asin(a[0]);
    case Fn::Acos: return std::acos(a[0]);
    case Fn::Atan: return std::atan(a[0]);
    case Fn::Exp: return std::exp(a[0]);
    case Fn::Log: return std::log(a[0]);
    case Fn::Log10: return std::log10(a[0]);
    case Fn::Sqrt: return std::sqrt(a[0]);
    case Fn::Abs: return std::abs(a[0]);
    // Truncates toward zero: INT(-2.7) is -2.
    case Fn::Int: return std::trunc(a[0]);
    case Fn::Min:
    case Fn::Max: {
      double r = a[0];
      for (std::size_t i = 1; i < n; ++i) r = fn == Fn::Min ? std::min(r, a[i]) : std::max(r, a[i]);
      return r;
    }
    case Fn::Mod: return std::fmod(a[0], a[1]);
    case Fn::Gt: return truth(a[0] > a[1]);
    case Fn::Ge: return truth(a[0] >= a[1]);
    case Fn::Lt: return truth(a[0] < a[1]);
    case Fn::Le: return truth(a[0] <= a[1]);
    case Fn::Eq: return truth(a[0] == a[1]);
    case Fn::Ne: return truth(a[0] != a[1]);
    // Any nonzero value counts as true.
    case Fn::And: return truth(a[0] != 0.0 && a[1] != 0.0);
    case Fn::Or: return truth(a[0] != 0.0 || a[1] != 0.0);
    case Fn::Not: return truth(a[0] == 0.0);
  }
  // Reached only for a value outside the enumerators.
  return 0.0;
}

}  // namespace

// Upper-cases ASCII letters only; other bytes pass unchanged.
std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Empty text, and text starting with a digit or "_", are not names.
bool isName(std::string_view text) {
  if (text.empty() || !isLetter(text[0])) return false;
  for (char c : text)
    if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  return true;
}

ParseResult parseExpression(std::string_view text) { return Parser(text).run(); }

double evaluate(const Expr& e, const ValueSource& v) {
  // Nearly every expression of a deck needs a handful of places; only a deeply nested
  // one pays for an allocation in each evaluation.
  constexpr std::size_t kSmall = 32;
  double small[kSmall];
  std::vector<double> large;
  // s points at the stack buffer unless the program needs more than kSmall places.
  double* s = small;
  if (e.stackDepth > kSmall) {
    large.resize(e.stackDepth);
    s = large.data();
  }
  std::size_t n = 0;
  // Each Name and UnitOutput is read through v at its resolved slot or unitIndex; the ValueSource
  // decides what an unresolved index gives.
  for (const ExprOp& op : e.ops) {
    switch (op.kind) {
      case ExprOp::Number: s[n++] = op.number; break;
      case ExprOp::Name: s[n++] = v.variable(op.slot); break;
      case ExprOp::UnitOutput: s[n++] = v.unitOutput(op.unitIndex, op.outNo); break;
      case ExprOp::Neg: s[n - 1] = -s[n - 1]; break;
      case ExprOp::Add: --n; s[n - 1] += s[n]; break;
      case ExprOp::Sub: --n; s[n - 1] -= s[n]; break;
      case ExprOp::Mul: --n; s[n - 1] *= s[n]; break;
      case ExprOp::Div: --n; s[n - 1] /= s[n]; break;
      case ExprOp::Pow: --n; s[n - 1] = std::pow(s[n - 1], s[n]); break;
      case ExprOp::Call:
        n -= op.argc;
        // The arguments lie at s[n] to s[n+argc-1] in written order, and the result replaces the
        // first of them.
        s[n] = call(op.fn, s + n, op.argc);
        ++n;
        break;
    }
  }
  // A well-formed program leaves exactly one value; an empty program leaves none and gives NaN.
  return n == 1 ? s[0] : std::nan("");
}

// The pointers point into e.ops and stay valid only while that vector keeps its size.
std::vector<ExprOp*> references(Expr& e) {
  std::vector<ExprOp*> out;
  for (ExprOp& op : e.ops)
    if (op.kind == ExprOp::Name || op.kind == ExprOp::UnitOutput) out.push_back(&op);
  return out;
}

}  // namespace qork
