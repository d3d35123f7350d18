/*
 * Catches std::bad_alloc from any event's handling, tells the user through the Interaction seam
 * and returns true, so Qt goes on to the next event.
 */
#include "platform/Application.h"

#include "platform/Interaction.h"

#include <new>

namespace qor {

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    tell(MsgType::Error, "Insufficient memory available: the command has been stopped.");
    return true;
  }
}

} // namespace qor
