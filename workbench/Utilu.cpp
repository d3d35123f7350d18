/*
 * Message boxes, the beep, and the check of a number typed into an edit. MsgBox maps a small kind
 * code to a message type and a set of buttons and returns the answer from ask. CheckEditValue
 * reads an edit through StandardConversion and tests the value against a range chosen by kind. Any
 * failure is reported by a beep, focus and selection of the field.
 */
#include "workbench/Utilu.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/NumberReading.h"

#include <QLineEdit>

namespace qor {

namespace {

void reportBadValue(QLineEdit* edit, bool& ok) {
  SoundBeep();
  ok = false;
  edit->setFocus();
  edit->selectAll();
}

} // namespace

void SoundBeep() { ui().beep(); }

int MsgBox(const std::string& text, int kind, bool beep) {
  if (beep) SoundBeep();
  MsgType type;
  unsigned buttons;
  switch (kind) {
  case 0:
  // Kinds 0 and 4 show the same box; a kind outside 0 to 6 shows nothing and returns 0.
  case 4: type = MsgType::Error; buttons = mbOK; break;
  case 1: type = MsgType::Information; buttons = mbOK; break;
  case 2: type = MsgType::Warning; buttons = mbOK | mbCancel; break;
  case 3: type = MsgType::Error; buttons = mbYes | mbNo; break;
  case 5:
  case 6: type = MsgType::Warning; buttons = mbYes | mbNo; break;
  default: return 0;
  }
  return ask(type, messageText(text), buttons);
}

// Warnings get kind 2, with OK and Cancel; every other failure gets kind 0, an error with OK only.
int FailureMsgKind(TFailureKind kind) { return kind == TFailureKind::Warning ? 2 : 0; }

QString MemoText(const std::string& bytes) {
  QString text = messageText(bytes);
  // "\r\n" is replaced before a lone '\r', otherwise each CRLF would become two line breaks.
  text.replace("\r\n", "\n");
  text.replace(QChar('\r'), QChar('\n'));
  return text;
}

void CheckEditValue(QLineEdit* edit, long double& value, bool& ok, int kind, long double min,
                    long double max) {
  ok = true;
  // Only the first 255 characters of the edit are read.
  std::string text = fromQ(edit->text().left(255));
  // An empty field reads as one blank (push_back: assigning a literal trips GCC 12's -Wrestrict).
  if (text.empty()) text.push_back(' ');
  long double v = 0;
  const int code = StandardConversion(text, v);
  // A negative kind fails any text.
  if (kind < 0) reportBadValue(edit, ok);
  if (code != 0) reportBadValue(edit, ok);
  if (ok) {
    bool accepted = true;
    // With min 0 and max 10, kind 3 accepts 10 and refuses 10.5, kind 5 refuses both 0 and 10, and
    // kind 65 accepts 0 but refuses 10. Any other kind accepts every number that converts.
    switch (kind) {
    case 1: accepted = v > min; break;
    case 2: accepted = v >= min; break;
    case 3:
    case 6: accepted = min <= v && v <= max; break;
    case 4: accepted = v <= max; break;
    case 5: accepted = min < v && v < max; break;
    case 65: accepted = min <= v && v < max; break;
    default: break;
    }
    if (!accepted) reportBadValue(edit, ok);
  }
  // A refused value is returned as 0, never as the number typed.
  value = ok ? v : 0;
}

} // namespace qor
