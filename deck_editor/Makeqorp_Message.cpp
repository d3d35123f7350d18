/*
 * Keeps one sink for the whole process in a function-local static and sends each deck message
 * through it, falling back to an error box when that sink is empty.
 */
#include "deck_editor/Makeqorp_Message.h"

#include "workbench/Utilu.h"

namespace {

TDeckMessageSink& Sink() {
  static TDeckMessageSink sink;
  return sink;
}

} // namespace

TDeckMessageSink SetDeckMessageSink(TDeckMessageSink sink) {
  TDeckMessageSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

void DeckMessage(const std::string& text) {
  if (Sink())
    Sink()(text);
  else
    MsgBox(text, 0, true);
}
