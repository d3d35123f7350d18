#pragma once
// How the generator tells the user what it carries on past (a type file that is not there, a
// count that its values overrun): the caller hands it a function that shows one message, and the
// generator calls it the moment the message arises, so that the user meets each one while the
// reading goes on and before the next unit is read. The generator has no window: the dialog
// shows an error box, a test records the texts. What makes a step give up comes back as the
// step's TResult instead.
#include <functional>
#include <string>

namespace qor {

using TTellUser = std::function<void(const std::string& text)>;

} // namespace qor
