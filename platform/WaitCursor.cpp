/*
 * Pushes Qt's wait cursor on construction and pops it on destruction.
 */
#include "platform/WaitCursor.h"

#include <QApplication>

namespace qor {

TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace qor
