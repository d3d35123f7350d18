#include "platform/Application.h"
#include "platform/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <new>

using namespace qor;

namespace {

// A field whose handling of a key runs out of memory, as any command may.
class HungryField : public QLineEdit {
protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F5) throw std::bad_alloc();
    QLineEdit::keyPressEvent(event);
  }
};

} // namespace

// The test programs run on the programs' own application object: a command that finds no
// memory, whether a key's handling or a call queued for the event loop, ends with the message,
// and the program goes on with the events after it.
TEST(Application, AFailedAllocationEndsTheCommandWithAMessageNotTheProgram) {
  ASSERT_NE(dynamic_cast<TApplication*>(QCoreApplication::instance()), nullptr);
  ScriptedInteraction ui;
  HungryField field;
  ui.expectMessage(mrOk, "Insufficient memory available: the command has been stopped.");
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QCoreApplication::sendEvent(&field, &f5);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QCoreApplication::sendEvent(&field, &a);
  EXPECT_EQ(field.text(), "a");

  ui.expectMessage(mrOk, "Insufficient memory available");
  bool after = false;
  QTimer::singleShot(0, &field, [] { throw std::bad_alloc(); });
  QTimer::singleShot(0, &field, [&after] { after = true; });
  while (!after) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  EXPECT_EQ(ui.records.size(), 2u);
  EXPECT_EQ(ui.records.back().message.type, MsgType::Error);
}
