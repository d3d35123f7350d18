/*
 * Reads the text of an input deck into a Deck: the text is split into lines once, then each
 * statement is chosen by the upper-cased first three letters of its line. Reader keeps a single
 * cursor, next_, over the lines. Every read method moves it past the lines it consumes, and peek
 * skips empty lines, "*" comment lines and "!" remarks. Problems are added to errors or notes with
 * their line and reading continues, so one pass reports them all; END stops reading. Equation
 * names and logical units are tracked across the whole deck, so redefinitions and repeated units
 * can be handled.
 */
#include "kernel/Kdeck.h"

#include <unordered_map>
#include <unordered_set>

#include "kernel/Knumber.h"

namespace qork {

namespace {

// Strips only blanks and tabs, not other whitespace.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Runs of blanks and tabs separate the words, so no word is ever empty.
std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.emplace_back(s.substr(start, i - start));
  }
  return words;
}

bool isAlphaWord(const std::string& w) {
  for (char c : w)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // An empty word does not count as alphabetic.
  return !w.empty();
}

// A value block ends early at a line that starts with a keyword written out in full,
// so that a missing value is reported at its statement instead of eating the next one.
bool isKeywordLine(const std::string& text) {
  static const char* const kKeywords[] = {"UNIT", "PARAMETERS", "INPUTS", "DERIVATIVES", "TRACE",
                                          "LABELS", "EQUATIONS", "EQN", "CONSTANTS", "SIMULATION",
                                          "ASSIGN", "END"};
  const auto words = splitWords(text);
  if (words.empty()) return false;
  // Only the full keyword matches here, although statements are recognised by three letters.
  // "EQUATIONS 2" ends a block; "EQU 2" or "PARAM 1" does not.
  const std::string first = upper(words[0]);
  for (const char* k : kKeywords)
    if (first == k) return true;
  return false;
}

class Reader {
 public:
  explicit Reader(const std::string& text) { splitLines(text); }

  Deck run() {
    std::size_t idx;
    std::string text;
    while (peek(idx, text)) {
      // The cursor moves past the statement before dispatch, so each read method begins at the
      // line that follows.
      next_ = idx + 1;
      const int line = static_cast<int>(idx) + 1;
      const auto words = splitWords(text);
      // peek only gives non-empty trimmed text, so words[0] always exists. A shorter line gives
      // its whole text as the key.
      const std::string key = upper(text.substr(0, 3));
      if (key == "CON" || key == "EQU" || key == "EQN") {
        readEquations(words, line, key == "CON");
      } else if (key == "SIM") {
        readSimulation(words, line);
      } else if (key == "ASS") {
        readAssign(words, line);
      } else if (key == "UNI") {
        readUnit(words, line);
      } else if (key == "END") {
        d_.endLine = line;
        break;
      } else if (key == "PAR" || key == "INP" || key == "DER" || key == "TRA" || key == "LAB") {
        error(line, upper(words[0]) + " stands outside of a UNIT");
      } else {
        error(line, "unknown statement \"" + words[0] + "\"");
      }
    }
    if (d_.simulationLine == 0) error(0, "the SIMULATION statement (start stop step) is missing");
    return std::move(d_);
  }

 private:
  void splitLines(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::size_t stop = end;
      if (stop > start && text[stop - 1] == '\r') --stop;
      d_.lines.emplace_back(text.substr(start, stop - start));
      // A trailing "\n" adds no empty last line. Text without a final newline still gives its last
      // line.
      start = end + 1;
    }
  }

  // The next line that carries a statement: not empty, not a comment; the text after
  // a "!" is a remark.
  bool peek(std::size_t& idx, std::string& text) const {
    for (std::size_t i = next_; i < d_.lines.size(); ++i) {
      std::string s = d_.lines[i];
      // The remark is cut off before trimming, so a line holding only a "!" remark is skipped. A
      // "*" counts only as the first character after leading blanks.
      const std::size_t bang = s.find('!');
      if (bang != std::string::npos) s.resize(bang);
      s = trim(s);
      if (s.empty() || s[0] == '*') continue;
      idx = i;
      text = s;
      return true;
    }
    return false;
  }

  void error(int line, std::string text) { d_.errors.push_back({line, std::move(text)}); }
  void note(int line, std::string text) { d_.notes.push_back({line, std::move(text)}); }

  DeckValue value(const std::string& word, int line) {
    DeckValue v;
    v.text = word;
    v.line = line;
    // The value keeps its text and line even when the expression fails to parse; the error is
    // recorded against that line.
    auto r = parseExpression(word);
    if (!r.error.empty()) error(line, r.error);
    v.expr = std::move(r.expr);
    return v;
  }

  bool count(const std::vector<std::string>& words, int line, int& n) {
    // The count is the second word. A missing or negative count reads nothing from the block.
    const auto c = words.size() > 1 ? parseInt(words[1]) : std::nullopt;
    if (!c || *c < 0) {
      error(line, upper(words[0]) + " needs a count (a whole number, 0 or more)");
      return false;
    }
    n = *c;
    return true;
  }

  void readEquations(const std::vector<std::string>& words, int line, bool constant) {
    int n = 0;
    if (!count(words, line, n)) return;
    for (int k = 0; k < n; ++k) {
      std::size_t idx;
      std::string text;
      // A line without "=" that begins with a full keyword ends the block early. The shortfall is
      // reported at the block's own statement line, and the keyword line is left for run.
      if (!peek(idx, text) || (text.find('=') == std::string::npos && isKeywordLine(text))) {
        error(line, upper(words[0]) + " " + intText(n) + ": only " + intText(k) +
                        " statements NAME=expression follow");
        return;
      }
      next_ = idx + 1;
      const int at = static_cast<int>(idx) + 1;
      const std::size_t eq = text.find('=');
      if (eq == std::string::npos) {
        error(at, "a statement NAME=expression was expected");
        // A malformed line still counts as one of the n statements.
        continue;
      }
      DeckEquation e;
      // Names are upper-cased, so "a" and "A" define the same name.
      e.name = upper(trim(text.substr(0, eq)));
      e.text = trim(text.substr(eq + 1));
      e.line = at;
      e.constant = constant;
      if (!isName(e.name)) {
        error(at, "\"" + trim(text.substr(0, eq)) + "\" is not a name");
        continue;
      }
      auto r = parseExpression(e.text);
      if (!r.error.empty()) {
        error(at, r.error);
        continue;
      }
      e.expr = std::move(r.expr);
      define(std::move(e), line);
    }
  }

  void define(DeckEquation e, int block) {
    const auto [it, fresh] = defined_.try_emplace(e.name, Definition{d_.equations.size(), block});
    if (fresh) {
      d_.equations.push_back(std::move(e));
      return;
    }
    DeckEquation& earlier = d_.equations[it->second.index];
    if (it->second.block == block) {
      error(e.line, e.name + " is defined twice (first in line " + intText(earlier.line) + ")");
      return;
    }
    note(e.line, e.name + " is defined again; this definition replaces the one in line " + intText(earlier.line));
    // The block is updated, so a third definition inside the line-20 block is reported as a
    // duplicate.
    it->second.block = block;
    earlier = std::move(e);
  }

  void readSimulation(const std::vector<std::string>& words, int line) {
    if (d_.simulationLine != 0) {
      error(line, "a second SIMULATION statement");
      return;
    }
    // The line is recorded even when the values are missing, so the "missing" error at the end is
    // not added as well. hasSimulation stays false in that case.
    d_.simulationLine = line;
    if (words.size() < 4) {
      error(line, "SIMULATION needs start, stop and step");
      return;
    }
    d_.hasSimulation = true;
    d_.start = value(words[1], line);
    d_.stop = value(words[2], line);
    d_.step = value(words[3], line);
  }

  void readAssign(const std::vector<std::string>& words, int line) {
    const auto lu = words.size() > 2 ? parseInt(words[2]) : std::nullopt;
    if (words.size() < 3 || !lu || *lu <= 0) {
      error(line, "ASSIGN needs a file name and a logical unit (a whole number above 0)");
      return;
    }
    // The first ASSIGN of a logical unit is kept; later ones are errors.
    if (!assignedUnits_.insert(*lu).second) {
      error(line, "logical unit " + intText(*lu) + " is assigned twice");
      return;
    }
    DeckAssign a;
    a.file = words[1];
    for (char& c : a.file)
      if (c == '\\') c = '/';
    a.logicalUnit = *lu;
    a.line = line;
    d_.assigns.push_back(std::move(a));
  }

  void readUnit(const std::vector<std::string>& words, int line) {
    DeckUnit u;
    u.line = line;
    // Deck lines are 1-based, while the lines vector is 0-based.
    u.text = d_.lines[line - 1];
    const auto no = words.size() > 1 ? parseInt(words[1]) : std::nullopt;
    const auto type = words.size() > 3 ? parseInt(words[3]) : std::nullopt;
    bool good = true;
    // A UNIT with a bad header still consumes its body lines, so they do not show up as stray
    // statements, but the unit is dropped at the end.
    if (!no || *no <= 0) {
      error(line, "UNIT needs a unit number above 0: UNIT n TYPE m");
      good = false;
    } else if (words.size() < 3 || upper(words[2]) != "TYPE" || !type) {
      error(line, "UNIT needs a type number: UNIT n TYPE m");
      good = false;
    } else {
      u.number = *no;
      u.type = *type;
    }
    std::size_t idx;
    std::string text;
    while (peek(idx, text)) {
      const auto w = splitWords(text);
      const std::string key = upper(text.substr(0, 3));
      // The body continues only while a line's first word is all letters and starts with one of
      // the five keys. Any other line ends the unit without being consumed, so run reads it next.
      if (!isAlphaWord(w[0]) ||
          (key != "PAR" && key != "INP" && key != "DER" && key != "TRA" && key != "LAB"))
        break;
      next_ = idx + 1;
      const int at = static_cast<int>(idx) + 1;
      int n = 0;
      if (key == "PAR") {
        if (count(w, at, n)) readValues(n, u.params, w[0], at);
      } else if (key == "DER") {
        if (count(w, at, n)) readValues(n, u.derivs, w[0], at);
      } else if (key == "INP") {
        if (count(w, at, n)) readInputs(n, u, w[0], at);
      } else if (key == "TRA") {
        u.trace = true;
        // When TRACE omits its bounds, -1E30 and 1E30 are used.
        u.traceOn = value(w.size() > 1 ? w[1] : "-1E30", at);
        u.traceOff = value(w.size() > 2 ? w[2] : "1E30", at);
      } else if (count(w, at, n)) {  // LABELS n, then n lines of one label each
        u.labelLine = at;
        for (int k = 0; k < n; ++k) {
          std::size_t li;
          std::string label;
          // Missing labels produce only a note, not an error.
          if (!peek(li, label) || isKeywordLine(label)) {
            note(at, "LABELS " + intText(n) + ": only " + intText(k) +
                         " labels follow; the others keep their default names");
            break;
          }
          next_ = li + 1;
          u.labels.push_back(label);
        }
      }
    }
    if (good) d_.units.push_back(std::move(u));
  }

  // Values of a counted statement over as many lines as needed.
  void readValues(int n, std::vector<DeckValue>& out, const std::string& keyword, int line) {
    // The target counts from the current size, so a second PARAMETERS statement in one unit
    // appends n more values.
    const std::size_t target = out.size() + static_cast<std::size_t>(n);
    readWords(target, keyword, n, line, [&](const std::string& w, int at) { out.push_back(value(w, at)); },
              [&] { return out.size(); });
  }

  void readInputs(int n, DeckUnit& u, const std::string& keyword, int line) {
    const std::size_t first = u.inputs.size();
    const std::size_t target = first + static_cast<std::size_t>(n);
    std::size_t idx;
    std::string text;
    while (u.inputs.size() < target) {
      if (!peek(idx, text) || isKeywordLine(text)) {
        error(line, upper(keyword) + " " + intText(n) + ": only " +
                        intText(u.inputs.size() - first) + " connections follow");
        return;
      }
      next_ = idx + 1;
      const int at = static_cast<int>(idx) + 1;
      auto w = splitWords(text);
      for (std::size_t i = 0; i < w.size(); ++i) {
        std::string word = w[i];
        const std::size_t comma = word.find(',');
        // A connection split after its comma is joined back: "3," followed by "2" becomes "3,2".
        if (comma != std::string::npos && comma + 1 == word.size() && i + 1 < w.size()) word += w[++i];
        // Extra connections are reported, and the rest of that line is dropped.
        if (u.inputs.size() == target) {
          error(at, "more connections than the count " + intText(n));
          break;
        }
        u.inputs.push_back(connection(word, at));
      }
    }
    // Initial values follow the connections and fill inputs[first..target) in order. This point is
    // reached only when all n connections were read.
    std::size_t filled = first;
    readWords(target, keyword, n, line,
              [&](const std::string& w, int at) { u.inputs[filled++].initial = value(w, at); },
              [&] { return filled; });
  }

  template <class Add, class Size>
  void readWords(std::size_t target, const std::string& keyword, int n, int line, Add add, Size size) {
    const std::size_t first = size();
    std::size_t idx;
    std::string text;
    // Values may span several lines. For "PARAMETERS 3" followed by "1 2" and "3 4", the values 1,
    // 2 and 3 are taken, and 4 is reported at the second line.
    while (size() < target) {
      if (!peek(idx, text) || isKeywordLine(text)) {
        error(line, upper(keyword) + " " + intText(n) + ": only " + intText(size() - first) +
                        " values follow");
        return;
      }
      next_ = idx + 1;
      const int at = static_cast<int>(idx) + 1;
      for (const auto& w : splitWords(text)) {
        if (size() == target) {
          error(at, "more values than the count " + intText(n) + " of " + upper(keyword));
          break;
        }
        add(w, at);
      }
    }
  }

  DeckInput connection(const std::string& word, int line) {
    DeckInput in;
    const std::size_t comma = word.find(',');
    if (comma != std::string::npos) {
      const auto unit = parseInt(word.substr(0, comma));
      const auto out = parseInt(trim(word.substr(comma + 1)));
      if (unit && out) {
        // "5,0" and "0,0" parse but stay open inputs. A word whose two parts are not both whole
        // numbers is read as an expression instead.
        in.connected = *unit > 0 && *out != 0;
        in.unitNo = *unit;
        in.outNo = *out;
        in.source.text = word;
        in.source.line = line;
        return in;
      }
    }
    in.source = value(word, line);
    return in;
  }

  struct Definition {
    std::size_t index;  // in d_.equations
    int block;          // line of its EQUATIONS or CONSTANTS statement
  };

  Deck d_;
  std::size_t next_ = 0;
  // Maps each upper-cased name to its slot in d_.equations and to the block that last defined it.
  std::unordered_map<std::string, Definition> defined_;
  std::unordered_set<int> assignedUnits_;
};

}  // namespace

// A fresh Reader is used for each call, so no state carries over between decks.
Deck readDeckText(const std::string& text) { return Reader(text).run(); }

}  // namespace qork
