#pragma once
// Where the deck model's messages go. The model has no window: the program installs a sink that
// shows each message as an error box, a harness that runs without a user interface installs its
// own. Without a sink a message goes to the standard error stream, so that none is ever lost
// without a trace.
#include <functional>
#include <string>

namespace qor {

using TDeckMessageSink = std::function<void(const std::string& text)>;

// Installs a sink and returns the previous one; an empty sink restores the standard error stream.
TDeckMessageSink SetDeckMessageSink(TDeckMessageSink sink);
// Shows one message through the installed sink.
void DeckMessage(const std::string& text);

} // namespace qor
