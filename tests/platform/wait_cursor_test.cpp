#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <stdexcept>

using qor::TWaitCursor;

namespace {

Qt::CursorShape shown() {
  const QCursor* c = QApplication::overrideCursor();
  return c ? c->shape() : Qt::ArrowCursor;
}

} // namespace

// Nested guards each put back what was shown before them, and an exception that leaves a scope
// takes its hourglass with it; a cursor set outside the guards stays.
TEST(WaitCursor, NestsAndRestoresWhateverWayTheScopeEnds) {
  QApplication::setOverrideCursor(Qt::IBeamCursor);
  {
    TWaitCursor outer;
    EXPECT_EQ(shown(), Qt::WaitCursor);
    {
      TWaitCursor inner;
      EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(shown(), Qt::WaitCursor);
    EXPECT_THROW(
        {
          TWaitCursor failing;
          throw std::runtime_error("the command failed");
        },
        std::runtime_error);
    EXPECT_EQ(shown(), Qt::WaitCursor);
  }
  EXPECT_EQ(shown(), Qt::IBeamCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
