#pragma once
// The scanner that lists a deck's CONSTANTS statements for the parametric tables: name, value,
// the description of the annotation line that follows a statement, and the unit under whose
// header comment it stands in a generated deck.
#include "deck_editor/logic/Makeqorp_Items.h"
#include "platform/text/Result.h"

#include <string>

namespace qor {

// The constants of the deck (plain or annotated), in deck order; a deck whose CONSTANTS lines
// hold none gives an empty list. The failure, a warning that the deck has no constants to
// offer, when the file does not open or holds no CONSTANTS line.
TResult<TDeckItemList> ScanDeckConstants(const std::string& fileName);

} // namespace qor
