#include "deck_editor/logic/Makeqorp_Message.h"

#include <cstdio>

namespace qor {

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
  if (Sink()) {
    Sink()(text);
    return;
  }
  // Bytes as they are, one message per line; a CR inside the text is kept.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

} // namespace qor
