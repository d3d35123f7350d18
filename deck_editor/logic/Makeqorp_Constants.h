#pragma once
// The scanner that lists a deck's CONSTANTS statements in DeckConstants for the parametric
// tables: name, value, the description of the annotation line that follows a statement, and
// the unit under whose header comment it stands in a generated deck.
#include <string>

namespace qor {

// Rebuilds DeckConstants from the deck (plain or annotated); reports nothing. DeckConstants is
// none when the file does not open or holds no CONSTANTS line. Empties OtherLines.
void ScanDeckConstants(const std::string& fileName);

} // namespace qor
