#pragma once
// The annotated deck generator without its dialog: the deck reader that collects a plain deck's
// units of described types, the names its equation blocks define and the lines it copies; the
// rows that the dialog offers for a unit; and the writer of the annotated deck, whose "*|" lines
// describe the deck editor's form of the values the user chose.
#include "deck_editor/logic/Makeqorp_Items.h"
#include "deck_editor/logic/Makeqorp_Message.h"
#include "deck_editor/logic/Makeqorp_Unit.h"
#include "platform/text/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

class AtomicTextWriter;

// One row of the generator's parameter or input list: a blank and the description when the
// value may become a form field, "*" and the description when it may not.
struct TValueRow {
  std::string Text;
  bool Selectable = false;
};
// One row per position of the unit that has both a value (a connection) and a description.
std::vector<TValueRow> ParameterRows(const TUnitInfo& unit);
std::vector<TValueRow> InputRows(const TUnitInfo& unit);

class TDeckGenerator {
public:
  // Reads the plain deck: the units of described types into UnitList, each with the type
  // information of qorsimDir + "/INFO"; the names of its EQUATIONS, EQN and CONSTANTS
  // statements into DeckVariables; its ASSIGN lines and its simulation line; every other line
  // into OtherLines. Units of the types copied unchanged are other lines, line by line as they
  // stand. What gives a unit NoData is told as each unit is read, and the reading goes on. Fails
  // when the deck does not open or holds a line longer than 255 characters (it would be read
  // cut); nothing of it is then read, and nothing told.
  TResult<> MakeDeck(const std::string& deckFile, const std::string& qorsimDir,
                     const TTellUser& tell);

  // Makes the constants of the chosen values (the descriptions' Selected) and writes the
  // annotated deck: "*QORPAD", the ASSIGN lines, the header block of qorsimDir + "/Header.txt"
  // when asked, the simulation card or the deck's simulation line, the other lines, every unit
  // and "END". A header text that does not open is told, and the deck is written without its
  // block. Fails when the file cannot be written; it is then unchanged, and so are the units and
  // the variables, for another try.
  TResult<> WriteAnnotatedDeck(const std::string& fileName, bool header, bool simulationCard,
                               const std::string& qorsimDir, const TTellUser& tell);

  // Lets go of what the deck reader took from the deck.
  void Release();

  std::vector<TUnitInfo> UnitList;
  TDeckItemList DeckVariables;
  std::string SimulationLine; // the deck's, or empty when it has none
  TWordList OtherLines;       // copied unchanged into the annotated deck, in deck order
  TWordList AssignLines;

private:
  // Copies the block whose header line is in hand and registers its names; true when a line
  // follows the block, which is then in hand (the first one that is not a comment).
  bool CopyEquationBlock(TInputFile& deck, std::string& line);
  // Copies the lines of a unit of a type copied unchanged, whose UNIT line is in hand, as they
  // stand: its statements, the values and labels their counts take, and the comments among
  // them; none is taken for a simulation, ASSIGN or END line. True when a line follows the
  // unit, which is then in hand.
  bool CopyUnitLines(TInputFile& deck, std::string& line);
  // Registers a name that the deck defines, numbered when it is taken already.
  void AddVariable(std::string name, const std::string& value);
};

// The name of a constant or variable: the name itself when DeckVariables holds no item of it,
// else the name followed by the next count of its first item that names nothing yet. count
// gets that number (0 for the name itself).
std::string NumberedName(const std::string& name, TDeckItemList& deckVariables,
                         std::int32_t& count);

// "*|*", each line of the header text behind "*|*", and "*|*". Fails, and writes nothing, when
// the header text does not open.
TResult<> WriteHeaderBlock(AtomicTextWriter& out, const std::string& headerFile);
// The value lines of the simulation card (those without an annotation not selected); its two
// lists name their choice files in the installation's folder of them, whichever directory the
// installation is in when the deck is opened (kInstallationChoices).
std::vector<TDeckItem> SimulationCardItems();
// The 18 lines of the simulation card: its heading, its EQUATIONS block and
// "SIMULATION START STOP STEP".
void WriteSimulationCard(AtomicTextWriter& out);

// The name proposed for the annotated deck of a plain deck: its companion name with ".QPD".
std::string ProposedQpdName(const std::string& deckFile);

} // namespace qor
