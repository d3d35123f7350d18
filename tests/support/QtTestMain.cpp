// The main of every test program: one application object for the whole run, the programs' own
// (offscreen in CTest), with the fonts pinned so text metrics are the same on every machine,
// and the scripted interaction's failures reported as failures of the running test.
#include "platform/Application.h"
#include "platform/ScriptedInteraction.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// A script that is still alive when its test ends (held beyond the test's scope) is checked
// here, before the result is printed: what the test did not ask for fails that test. Windows
// released during the test (deleted once control returns to an event loop, which a test may
// never run) are deleted here, so that each test leaves nothing behind.
class UnansweredStepsListener : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    qor::ScriptedInteraction::failUnansweredSteps();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

} // namespace

int main(int argc, char** argv) {
  qor::TApplication app(argc, argv);
  QApplication::setFont(QFont("DejaVu Sans", 9));
  ::testing::InitGoogleTest(&argc, argv);
  qor::ScriptedInteraction::setFailureReporter(
      [](const char* file, int line, const std::string& message) {
        ADD_FAILURE_AT(file, line) << message;
      });
  // Appended after the result printer, so that at a test's end it runs before the printer.
  ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredStepsListener);
  return RUN_ALL_TESTS();
}
