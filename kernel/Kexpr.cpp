#include "kernel/Kexpr.h"

#include <cmath>

#include "kernel/Knumber.h"

namespace qork {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct FnEntry {
  const char* name;
  Fn fn;
  int minArgs;
  int maxArgs;
};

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

class Parser {
 public:
  explicit Parser(std::string_view text) : t_(text) {}

  ParseResult run() {
    ParseResult r;
    skipBlanks();
    if (pos_ >= t_.size()) {
      r.error = "an expression is missing";
      return r;
    }
    r.expr = sum();
    skipBlanks();
    if (error_.empty() && pos_ < t_.size()) fail("unexpected \"" + std::string(t_.substr(pos_, 1)) + "\"");
    if (!error_.empty()) {
      r.expr.reset();
      r.error = error_ + " in \"" + std::string(t_) + "\"";
    }
    return r;
  }

 private:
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
  static ExprPtr binary(ExprNode::Kind k, ExprPtr a, ExprPtr b) {
    auto n = std::make_unique<ExprNode>();
    n->kind = k;
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  // Nesting is bounded so that no deck line can exhaust the stack.
  struct Depth {
    explicit Depth(Parser& p) : p_(p) {
      if (++p_.depth_ > 200) p_.fail("the expression is nested too deeply");
    }
    ~Depth() { --p_.depth_; }
    Parser& p_;
  };

  ExprPtr sum() {
    Depth guard(*this);
    if (!error_.empty()) return std::make_unique<ExprNode>();
    ExprPtr left = product();
    while (error_.empty()) {
      if (accept('+')) left = binary(ExprNode::Add, std::move(left), product());
      else if (accept('-')) left = binary(ExprNode::Sub, std::move(left), product());
      else break;
    }
    return left;
  }
  ExprPtr product() {
    ExprPtr left = unary();
    while (error_.empty()) {
      skipBlanks();
      if (pos_ + 1 < t_.size() && t_[pos_] == '*' && t_[pos_ + 1] == '*') break;  // power
      if (accept('*')) left = binary(ExprNode::Mul, std::move(left), unary());
      else if (accept('/')) left = binary(ExprNode::Div, std::move(left), unary());
      else break;
    }
    return left;
  }
  ExprPtr unary() {
    Depth guard(*this);
    if (!error_.empty()) return std::make_unique<ExprNode>();
    if (accept('-')) {
      auto n = std::make_unique<ExprNode>();
      n->kind = ExprNode::Neg;
      n->args.push_back(unary());
      return n;
    }
    if (accept('+')) return unary();
    return power();
  }
  ExprPtr power() {
    ExprPtr base = primary();
    skipBlanks();
    if (!error_.empty()) return base;
    if (accept('^')) return binary(ExprNode::Pow, std::move(base), unary());
    if (pos_ + 1 < t_.size() && t_[pos_] == '*' && t_[pos_ + 1] == '*') {
      pos_ += 2;
      return binary(ExprNode::Pow, std::move(base), unary());
    }
    return base;
  }
  ExprPtr primary() {
    skipBlanks();
    auto n = std::make_unique<ExprNode>();
    if (pos_ >= t_.size()) {
      fail("an operand is missing");
      return n;
    }
    const char c = t_[pos_];
    if (isDigit(c) || c == '.') return number();
    if (isLetter(c)) return nameOrCall();
    if (accept('(')) {
      n = sum();
      if (error_.empty() && !accept(')')) fail("\")\" is missing");
      return n;
    }
    if (accept('[')) return unitOutput();
    fail("unexpected \"" + std::string(1, c) + "\"");
    return n;
  }
  ExprPtr number() {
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
    auto n = std::make_unique<ExprNode>();
    const auto v = parseReal(t_.substr(start, pos_ - start));
    if (!v) fail("bad number \"" + std::string(t_.substr(start, pos_ - start)) + "\"");
    else n->number = *v;
    return n;
  }
  ExprPtr nameOrCall() {
    const std::size_t start = pos_;
    while (pos_ < t_.size() && (isLetter(t_[pos_]) || isDigit(t_[pos_]) || t_[pos_] == '_')) ++pos_;
    const std::string name = upper(t_.substr(start, pos_ - start));
    auto n = std::make_unique<ExprNode>();
    skipBlanks();
    if (pos_ < t_.size() && t_[pos_] == '(') {
      ++pos_;
      const FnEntry* entry = nullptr;
      for (const auto& f : kFunctions)
        if (name == f.name) entry = &f;
      if (!entry) {
        fail("unknown function " + name);
        return n;
      }
      n->kind = ExprNode::Call;
      n->fn = entry->fn;
      n->name = name;
      if (!accept(')')) {
        do n->args.push_back(sum());
        while (error_.empty() && accept(','));
        if (error_.empty() && !accept(')')) fail("\")\" is missing after the arguments of " + name);
      }
      const int count = static_cast<int>(n->args.size());
      if (error_.empty() && (count < entry->minArgs || count > entry->maxArgs))
        fail(name + " takes " + intText(entry->minArgs) +
             (entry->maxArgs > entry->minArgs ? " or more" : "") + " argument(s)");
      return n;
    }
    n->kind = ExprNode::Name;
    n->name = name;
    return n;
  }
  ExprPtr unitOutput() {
    auto n = std::make_unique<ExprNode>();
    n->kind = ExprNode::UnitOutput;
    auto readInt = [&](int& out) {
      skipBlanks();
      const std::size_t start = pos_;
      while (pos_ < t_.size() && isDigit(t_[pos_])) ++pos_;
      const auto v = parseInt(t_.substr(start, pos_ - start));
      if (!v) fail("a unit output is written [unit,output]");
      else out = *v;
    };
    readInt(n->unitNo);
    if (error_.empty() && !accept(',')) fail("a unit output is written [unit,output]");
    if (error_.empty()) readInt(n->outNo);
    if (error_.empty() && !accept(']')) fail("\"]\" is missing");
    return n;
  }

  std::string_view t_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

double truth(bool b) { return b ? 1.0 : 0.0; }

}  // namespace

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool isName(std::string_view text) {
  if (text.empty() || !isLetter(text[0])) return false;
  for (char c : text)
    if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  return true;
}

ParseResult parseExpression(std::string_view text) { return Parser(text).run(); }

double evaluate(const ExprNode& n, const ValueSource& v) {
  auto arg = [&](std::size_t i) { return evaluate(*n.args[i], v); };
  switch (n.kind) {
    case ExprNode::Number: return n.number;
    case ExprNode::Name: return v.variable(n.slot);
    case ExprNode::UnitOutput: return v.unitOutput(n.unitIndex, n.outNo);
    case ExprNode::Neg: return -arg(0);
    case ExprNode::Add: return arg(0) + arg(1);
    case ExprNode::Sub: return arg(0) - arg(1);
    case ExprNode::Mul: return arg(0) * arg(1);
    case ExprNode::Div: return arg(0) / arg(1);
    case ExprNode::Pow: return std::pow(arg(0), arg(1));
    case ExprNode::Call: break;
  }
  switch (n.fn) {
    case Fn::Sin: return std::sin(arg(0));
    case Fn::Cos: return std::cos(arg(0));
    case Fn::Tan: return std::tan(arg(0));
    case Fn::Asin: return std::asin(arg(0));
    case Fn::Acos: return std::acos(arg(0));
    case Fn::Atan: return std::atan(arg(0));
    case Fn::Exp: return std::exp(arg(0));
    case Fn::Log: return std::log(arg(0));
    case Fn::Log10: return std::log10(arg(0));
    case Fn::Sqrt: return std::sqrt(arg(0));
    case Fn::Abs: return std::abs(arg(0));
    case Fn::Int: return std::trunc(arg(0));
    case Fn::Min:
    case Fn::Max: {
      double r = arg(0);
      for (std::size_t i = 1; i < n.args.size(); ++i) {
        const double x = arg(i);
        r = n.fn == Fn::Min ? std::min(r, x) : std::max(r, x);
      }
      return r;
    }
    case Fn::Mod: return std::fmod(arg(0), arg(1));
    case Fn::Gt: return truth(arg(0) > arg(1));
    case Fn::Ge: return truth(arg(0) >= arg(1));
    case Fn::Lt: return truth(arg(0) < arg(1));
    case Fn::Le: return truth(arg(0) <= arg(1));
    case Fn::Eq: return truth(arg(0) == arg(1));
    case Fn::Ne: return truth(arg(0) != arg(1));
    case Fn::And: return truth(arg(0) != 0.0 && arg(1) != 0.0);
    case Fn::Or: return truth(arg(0) != 0.0 || arg(1) != 0.0);
    case Fn::Not: return truth(arg(0) == 0.0);
  }
  return 0.0;
}

void collectReferences(ExprNode& node, std::vector<ExprNode*>& out) {
  if (node.kind == ExprNode::Name || node.kind == ExprNode::UnitOutput) out.push_back(&node);
  for (auto& a : node.args) collectReferences(*a, out);
}

}  // namespace qork
