#pragma once
// One UNIT block of a plain deck: its statements (PARAMETERS, INPUTS, DERIVATIVES, TRACE) as
// the unit parser reads them, which values the user may turn into form fields, and the type
// information of its parameters and inputs.
#include "deck_editor/logic/Makeqorp_InputFile.h"
#include "deck_editor/logic/Makeqorp_Items.h"
#include "deck_editor/logic/Makeqorp_Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// The first line after a unit, handed back by the unit parser to the deck reader as the deck
// writes it (without its leading blanks).
struct TPendingLine {
  bool Handed = false; // false: the deck reader reads on with the next line of the deck
  std::string Line;
};

// True when the whole text is a real number (sign, digits, point, exponent).
bool IsRealNumber(const std::string& text);

class AtomicTextWriter;

class TUnitInfo {
public:
  TUnitInfo() = default;
  virtual ~TUnitInfo() = default;
  TUnitInfo(const TUnitInfo&) = default;
  TUnitInfo(TUnitInfo&&) = default;
  TUnitInfo& operator=(const TUnitInfo&) = default;
  TUnitInfo& operator=(TUnitInfo&&) = default;

  // Builds the record from the deck, which stands after the UNIT line; the UNIT line comes
  // trimmed at both ends. Reads the unit's statements, then the type-information file of its
  // type under qorsimDir + "/INFO"; a PARMOD value that is a name is looked up in
  // deckVariables. On return the deck stands after the unit and the record has its type
  // information or NoData; the line read past the unit is given back. Whatever gives the unit
  // NoData is told, as it is found, and the reading goes on.
  TPendingLine Init(TInputFile& deck, const std::string& unitLine, const std::string& qorsimDir,
                    TDeckItemList& deckVariables, const TTellUser& tell);
  // The unit's statements alone (the first step of Init).
  TPendingLine ParseUnit(TInputFile& deck, const std::string& unitLine, const TTellUser& tell);

  // Every chosen value (a selectable one whose description is Selected) becomes a constant
  // appended to deckVariables under its description's name, numbered when that name is taken,
  // and the unit's statement names it in the value's place. Nothing for a unit with NoData.
  virtual void MakeConstants(TDeckItemList& deckVariables);
  // The unit's block of the annotated deck: its heading, its constants (in deckVariables) with
  // their annotations, and its statements; a unit with NoData as it was read.
  virtual void Write(AtomicTextWriter& out, const TDeckItemList& deckVariables) const;

  std::string UnitLine;    // upper-cased
  std::string DisplayText; // the row of the generator's unit list
  bool NoData = false;     // no usable type information, or values that do not match counts
  std::int32_t ParamCount = 0;
  std::int32_t InputCount = 0;
  std::int32_t TypeNo = 0;
  std::int32_t SavedParamCount = 0; // what is written back (ParamCount before NoData clears it)
  std::int32_t SavedInputCount = 0;
  // Positions in the generator's variables (first, one past the last) of the constants made
  // from the unit's parameters and inputs.
  std::int32_t ParamConstFirst = 0, ParamConstEnd = 0;
  std::int32_t InputConstFirst = 0, InputConstEnd = 0;
  TWordList ParamValues;      // Selectable: a number
  TWordList InputConnections; // Selectable: "<unit>,0" with a number as initial value
  TWordList Derivatives;
  std::optional<std::string> TraceLine; // upper-cased
  std::uint16_t DerivativeCount = 0;
  std::vector<std::string> RawParamLines; // value lines as read, upper-cased
  std::vector<std::string> RawInputLines;
  std::vector<std::string> RawInitLines;
  TWordList InitialValues;
  std::vector<TInfoItem> InputInfos;
  std::vector<TInfoItem> ParamInfos;

private:
  void ReadParameterValues(TWordList& list, const std::string& line, std::int64_t bound,
                           const TInputFile& deck, const TTellUser& tell);
  void ReadInputConnections(const std::string& line, const TInputFile& deck,
                            const TTellUser& tell);
  void MarkInputs();
  // A count of a statement, or nullopt (with a message and NoData) when it is not one.
  std::optional<std::int32_t> StatementCount(const std::string& line, std::int64_t max,
                                             bool inputs, const TInputFile& deck,
                                             const TTellUser& tell);
  void CountMessage(bool inputs, const TInputFile& deck, const TTellUser& tell);

  // Type information (the steps of Init after the parser).
  void FindTypeSection(TInputFile& info, TDeckItemList& deckVariables, const TTellUser& tell);
  void ReadTypeInfo(TInputFile& info, const TTellUser& tell);
  void ReadType4Info(TInputFile& info, const TTellUser& tell);
  bool SkipToInputPart(TInputFile& info, const TTellUser& tell);
  void TypeMessage(const std::string& what, const TInputFile& info, const TTellUser& tell);
  void DescriptionError(const char* format, int i, const TInputFile& info,
                        const TTellUser& tell);
  bool ParamValueNumber(std::size_t k, long double& x) const;
  void SetNoDataState();
};

} // namespace qor
