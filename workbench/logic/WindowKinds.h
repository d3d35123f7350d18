#pragma once
// The kinds of document window (the Tag of every one) and of the controls inside a deck editor
// window: plain numbers, so that the menu rules and the file rules can judge them without one.

namespace qor {

// Window kinds: the Tag of every document window.
enum : int {
  TagDeckText = 1000,   // a ".DCK" deck as text (TEditForm)
  TagQorpadForm = 2000, // deck editor window
  TagQorpadText = 2100, // an annotated deck as plain text (TEditForm)
  TagListing = 3000,    // viewer on a listing or result file
  TagPlot = 4000,
  TagTable = 5000,
  TagOutput = 6000,     // viewer on an output file
  TagTextEditor = 7000, // any other text (TEditForm)
  TagDiagram = 8000,
};
// Tags of the controls inside a deck editor window.
enum : int { TagEditField = 21, TagChoiceField = 22 };

} // namespace qor
