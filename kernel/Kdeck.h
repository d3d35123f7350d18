#pragma once
// The kernel's own reader of the input deck: statements by their first three
// letters, keywords and names in any letter case.
#include <string>
#include <vector>

#include "kernel/Kexpr.h"

namespace qork {

struct DeckError {
  int line = 0;  // 1-based line of the deck; 0 for errors of the deck as a whole
  std::string text;
};

// One value of a PARAMETERS, DERIVATIVES, INPUTS or SIMULATION statement: a number,
// a name or an expression written without blanks.
struct DeckValue {
  std::string text;
  ExprPtr expr;
  int line = 0;
};

struct DeckEquation {
  std::string name;  // upper-cased
  std::string text;
  ExprPtr expr;
  int line = 0;
  bool constant = false;  // from a CONSTANTS block
};

// A remark of the reader or the deck check that stops nothing; the listing shows it
// under its line.
using DeckNote = DeckError;

struct DeckInput {
  bool connected = false;  // "unit,output"; "unit,0" is an open input, like "0,0"
  int unitNo = 0;
  int outNo = 0;
  DeckValue source;        // the connection word; an expression when not connected
  DeckValue initial;
};

struct DeckUnit {
  int number = 0;
  int type = 0;
  int line = 0;
  std::string text;  // the UNIT line as written
  std::vector<DeckValue> params;
  std::vector<DeckInput> inputs;
  std::vector<DeckValue> derivs;
  bool trace = false;
  DeckValue traceOn, traceOff;
  std::vector<std::string> labels;
  int labelLine = 0;
};

struct DeckAssign {
  std::string file;  // as written, "\" turned into "/"
  int logicalUnit = 0;
  int line = 0;
};

struct Deck {
  std::vector<std::string> lines;  // the deck as read, line ends removed
  std::vector<DeckError> errors;
  std::vector<DeckNote> notes;
  // A name defined again in a later EQUATIONS or CONSTANTS block takes the later
  // definition, in the place of the earlier one (an annotated deck's simulation card
  // defines START, STOP and STEP before the deck's own blocks); within one block a
  // second definition is an error.
  std::vector<DeckEquation> equations;
  std::vector<DeckUnit> units;
  std::vector<DeckAssign> assigns;
  bool hasSimulation = false;
  DeckValue start, stop, step;
  int simulationLine = 0;
  int endLine = 0;
};

// Splits text into lines (LF or CR LF) and reads the statements.
Deck readDeckText(const std::string& text);

}  // namespace qork
