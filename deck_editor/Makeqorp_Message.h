#pragma once
// Where the deck model's messages go. In the program every message is an error box with an OK
// button (MsgBox kind 0, with its beep); a harness that runs without a user interface installs
// its own sink.
#include <functional>
#include <string>

using TDeckMessageSink = std::function<void(const std::string& text)>;

// Installs a sink and returns the previous one; an empty sink restores the error box.
TDeckMessageSink SetDeckMessageSink(TDeckMessageSink sink);
// Shows one message through the installed sink.
void DeckMessage(const std::string& text);
