/*
 * Tests two dialog helpers against a scripted interaction that counts beeps and records messages.
 * MsgBox maps each kind from 0 to 6 to a message type and button set and returns the scripted
 * answer. Kinds outside that range return 0 with no message. CheckEditValue reads a line edit's
 * text into a number and checks it against a range chosen by kind. On a fault it beeps, zeroes the
 * value, and gives the edit the focus with its text selected.
 */
#include "workbench/Utilu.h"

#include "platform/ScriptedInteraction.h"
#include "platform/text/NumberReading.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

using namespace qor;

namespace {

// The value the standard conversion gives a text it accepts.
long double valueOf(const std::string& text) {
  // Starting at -1 means an accepted text that left x unset would not match the value that
  // CheckEditValue wrote.
  long double x = -1;
  EXPECT_EQ(StandardConversion(text, x), 0) << text;
  return x;
}

} // namespace

TEST(Utilu, MsgBoxKinds) {
  struct Case { int kind; qor::MsgType type; unsigned buttons; int answer; };
  // Each kind is paired with the type and buttons it must show and the answer the script gives;
  // for example, kind 2 shows a Warning with OK and Cancel, and the script answers Cancel.
  const Case cases[] = {
      {0, qor::MsgType::Error, qor::mbOK, qor::mrOk},
      {1, qor::MsgType::Information, qor::mbOK, qor::mrOk},
      {2, qor::MsgType::Warning, qor::mbOK | qor::mbCancel, qor::mrCancel},
      {3, qor::MsgType::Error, qor::mbYes | qor::mbNo, qor::mrNo},
      {4, qor::MsgType::Error, qor::mbOK, qor::mrOk},
      {5, qor::MsgType::Warning, qor::mbYes | qor::mbNo, qor::mrYes},
      {6, qor::MsgType::Warning, qor::mbYes | qor::mbNo, qor::mrNo},
  };
  for (const Case& c : cases) {
    // A fresh script for each case lets every kind be held to exactly one beep and one recorded
    // message.
    qor::ScriptedInteraction ui;
    ui.expectMessage(c.answer, QString::fromLatin1("Gr\xFC\xDF"));
    // The true argument asks for a beep, as the count of one shows; the text begins with the
    // expected message, followed by the kind.
    EXPECT_EQ(MsgBox("Gr\xFC\xDF" "e " + std::to_string(c.kind), c.kind, true), c.answer);
    EXPECT_EQ(ui.beeps, 1);
    ASSERT_EQ(ui.records.size(), 1u);
    EXPECT_EQ(ui.records[0].message.type, c.type) << c.kind;
    EXPECT_EQ(ui.records[0].message.buttons, c.buttons) << c.kind;
  }
  // A call with false still shows the message but must not beep.
  qor::ScriptedInteraction ui;
  ui.expectMessage(qor::mrOk);
  EXPECT_EQ(MsgBox("quiet", 1, false), qor::mrOk);
  EXPECT_EQ(ui.beeps, 0);
  // Kinds 7, -1 and 100 each still beep but return 0 and show nothing, so the records keep only
  // the one quiet message.
  for (const int kind : {7, -1, 100}) EXPECT_EQ(MsgBox("nothing", kind, true), 0);
  EXPECT_EQ(ui.beeps, 3);
  EXPECT_EQ(ui.records.size(), 1u);
}

class CheckEditValueTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    other = new QLineEdit(&window);
    edit = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(edit);
    window.show();
    window.activateWindow();
    // Events are processed so that the window is shown and active before any test moves the focus.
    QApplication::processEvents();
  }
  // Runs the check with the focus elsewhere, so that a fault shows by the focus moving.
  bool check(const QString& text, int kind, long double min = 0, long double max = 0) {
    edit->setText(text);
    // Deselecting first means that a selection seen after a fault was made by CheckEditValue.
    edit->deselect();
    other->setFocus();
    // The tests expect 0 after a fault and the parsed number after success, so -1 shows whether
    // CheckEditValue wrote the value.
    value = -1;
    bool ok = false;
    CheckEditValue(edit, value, ok, kind, min, max);
    return ok;
  }
  qor::ScriptedInteraction ui;
  QWidget window;
  QLineEdit* other = nullptr;
  QLineEdit* edit = nullptr;
  long double value = 0;
};

TEST_F(CheckEditValueTest, BadTextBeepsFocusesAndSelects) {
  EXPECT_FALSE(check("", 0));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(QApplication::focusWidget(), edit);

  EXPECT_FALSE(check("12x", 0));
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(edit->selectedText(), "12x");

  EXPECT_FALSE(check("5 ", 0));
  EXPECT_FALSE(check("1,5", 0));
  EXPECT_EQ(ui.beeps, 4);

  // The comment records the expectation: with a negative kind, an unreadable text beeps twice and
  // a readable one once, and neither shows a message.
  EXPECT_FALSE(check("x", -1));  // a negative kind on an unreadable text reports twice
  EXPECT_EQ(ui.beeps, 6);
  EXPECT_FALSE(check("3", -1));
  EXPECT_EQ(ui.beeps, 7);
  EXPECT_TRUE(ui.records.empty());  // no message, the caller keeps its dialog open
}

// The bounds depend on the kind. Kind 1 rejects min, kind 2 accepts it, kind 5 rejects both ends,
// and kind 65 accepts 0 but rejects 1. Kinds 7 and 64 accept -99 even with min 5.
TEST_F(CheckEditValueTest, RangesByKind) {
  struct Case { int kind; long double min, max; const char* text; bool ok; };
  const Case cases[] = {
      {0, 0, 0, "-1e30", true},   {1, 5, 0, "5", false},     {1, 5, 0, "5.0001", true},
      {2, 5, 0, "5", true},       {2, 5, 0, "4.9", false},   {3, 0, 1, "0", true},
      {3, 0, 1, "1", true},       {3, 0, 1, "1.01", false},  {4, 0, 1, "1", true},
      {4, 0, 1, "2", false},      {5, 0, 1, "0", false},     {5, 0, 1, "0.5", true},
      {5, 0, 1, "1", false},      {6, 0, 1, "1", true},      {6, 0, 1, "-0.1", false},
      {65, 0, 1, "0", true},      {65, 0, 1, "1", false},    {65, 0, 1, "0.999", true},
      {7, 5, 1, "-99", true},     {64, 5, 1, "-99", true},
  };
  int beeps = 0;
  for (const Case& c : cases) {
    const bool ok = check(c.text, c.kind, c.min, c.max);
    EXPECT_EQ(ok, c.ok) << c.kind << ' ' << c.text;
    // Only rejected texts beep, so the expected count grows by one per failing case.
    beeps += c.ok ? 0 : 1;
    EXPECT_EQ(ui.beeps, beeps) << c.kind << ' ' << c.text;
    if (c.ok) {
      EXPECT_EQ(value, valueOf(c.text));
      EXPECT_EQ(QApplication::focusWidget(), other);
    } else {
      EXPECT_EQ(value, 0);
      EXPECT_EQ(QApplication::focusWidget(), edit);
    }
  }
}

// The trailing x lies past the first 255 characters, so the text is accepted as the 255 ones
// alone.
TEST_F(CheckEditValueTest, ReadsAtMost255Characters) {
  EXPECT_TRUE(check(QString(255, '1') + "x", 0));
  EXPECT_EQ(value, valueOf(std::string(255, '1')));
}
