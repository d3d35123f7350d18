/*
 * Answers every Interaction prompt from a queue of Steps that the expect calls fill. Each prompt
 * override first appends a Record, then take() pops the front step only when its kind matches, and
 * the override checks that step's text, button or dialog name. A failure goes through report(),
 * which calls the installed FailureReporter and lets the prompt return a cancel answer, or prints
 * and aborts when no reporter is set. The constructor installs the script with setInteraction and
 * the destructor reinstalls the interaction it replaced, so nested scripts must be destroyed in
 * reverse order of creation.
 */
#include "platform/ScriptedInteraction.h"

#include <QDialog>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qor {

namespace {

// A function-local static, so setFailureReporter works before any script exists; it stays empty
// until one is set.
ScriptedInteraction::FailureReporter& reporter() {
  static ScriptedInteraction::FailureReporter r;
  return r;
}

// The scripts that exist, oldest first.
std::vector<ScriptedInteraction*>& liveScripts() {
  // Raw pointers added by the constructor and erased by the destructor, so failUnansweredSteps
  // only visits scripts that are still alive.
  static std::vector<ScriptedInteraction*> scripts;
  return scripts;
}

void report(const ScriptedInteraction::Where& where, const std::string& message) {
  // With a reporter, control returns to the caller, which is why every failure path in the prompts
  // still returns a fallback answer; without one, the message is printed as file:line: message and
  // the process aborts.
  if (reporter()) {
    reporter()(where.file_name(), static_cast<int>(where.line()), message);
    return;
  }
  std::fprintf(stderr, "%s:%u: %s\n", where.file_name(), static_cast<unsigned>(where.line()),
               message.c_str());
  std::abort();
}

const char* kindName(ScriptedInteraction::Kind kind) {
  switch (kind) {
  case ScriptedInteraction::Kind::Message: return "message box";
  case ScriptedInteraction::Kind::FileDialog: return "file dialog";
  case ScriptedInteraction::Kind::Directory: return "select-directory dialog";
  case ScriptedInteraction::Kind::Input: return "input query";
  case ScriptedInteraction::Kind::PrinterSetup: return "printer setup";
  case ScriptedInteraction::Kind::Modal: return "modal dialog";
  }
  return "?";
}

// The button a modal result stands for; 0 for results that are no button.
unsigned buttonOf(int result) {
  // Maps an mr result to its mb button bit so message() can mask it against the prompt's buttons;
  // any other result maps to 0 and so matches no button.
  switch (result) {
  case mrOk: return mbOK;
  case mrCancel: return mbCancel;
  case mrAbort: return mbAbort;
  case mrRetry: return mbRetry;
  case mrIgnore: return mbIgnore;
  case mrYes: return mbYes;
  case mrNo: return mbNo;
  default: return 0;
  }
}

std::string quoted(const QString& s) { return "\"" + s.toStdString() + "\""; }

} // namespace

void ScriptedInteraction::setFailureReporter(FailureReporter r) { reporter() = std::move(r); }

// Each script's failUnanswered clears its steps, so a destructor that runs afterwards reports
// nothing a second time.
void ScriptedInteraction::failUnansweredSteps() {
  for (ScriptedInteraction* script : liveScripts()) script->failUnanswered();
}

ScriptedInteraction::ScriptedInteraction(Where where)
    : where_(where), previous_(setInteraction(this)) {
  liveScripts().push_back(this);
}

ScriptedInteraction::~ScriptedInteraction() {
  // Reported while the script is still registered and installed, before the previous interaction
  // comes back.
  failUnanswered();
  auto& live = liveScripts();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  setInteraction(previous_);
}

void ScriptedInteraction::fail(const std::string& message) const { report(where_, message); }

void ScriptedInteraction::failUnanswered() {
  for (const Step& s : steps_) {
    std::string what = kindName(s.kind);
    // Worked: an untaken expectMessage(mrYes, "Save") reports 'scripted message box "Save" was
    // never asked for' at the expect call's own location, not the constructor's.
    if (!s.text.isEmpty()) what += " " + quoted(s.text);
    if (!s.dialogName.isEmpty()) what += " " + quoted(s.dialogName);
    report(s.where, "scripted " + what + " was never asked for");
  }
  steps_.clear();
}

ScriptedInteraction::Step& ScriptedInteraction::add(Kind kind, Where where) {
  // Appending to a deque keeps references to existing elements valid, and the caller fills the
  // returned step right away.
  Step& s = steps_.emplace_back();
  s.kind = kind;
  s.where = where;
  return s;
}

void ScriptedInteraction::expectMessage(int answer, const QString& textPart, Where where) {
  Step& s = add(Kind::Message, where);
  s.answer = answer;
  // An empty textPart matches any message, since every text contains the empty string.
  s.text = textPart;
}

void ScriptedInteraction::expectFileDialog(const FileDialogResult& answer, Where where) {
  add(Kind::FileDialog, where).file = answer;
}

// Leaves file default-constructed, which is what fileDialog then returns.
void ScriptedInteraction::expectFileDialogCancel(Where where) { add(Kind::FileDialog, where); }

void ScriptedInteraction::addAnswer(Kind kind, const QString& answer, Where where) {
  Step& s = add(kind, where);
  // accepted marks a chosen text; the Cancel variants leave it false.
  s.accepted = true;
  s.text = answer;
}

void ScriptedInteraction::expectDirectory(const QString& choice, Where where) {
  addAnswer(Kind::Directory, choice, where);
}

void ScriptedInteraction::expectDirectoryCancel(Where where) { add(Kind::Directory, where); }

void ScriptedInteraction::expectInput(const QString& answer, Where where) {
  addAnswer(Kind::Input, answer, where);
}

void ScriptedInteraction::expectInputCancel(Where where) { add(Kind::Input, where); }

void ScriptedInteraction::expectPrinterSetup(bool accepted, Where where) {
  add(Kind::PrinterSetup, where).accepted = accepted;
}

void ScriptedInteraction::expectModal(std::function<int(QDialog&)> handler,
                                      const QString& dialogName, Where where) {
  Step& s = add(Kind::Modal, where);
  s.modal = std::move(handler);
  s.dialogName = dialogName;
}

// Takes the next step when it is of this kind. A step of another kind stays, so that one
// unexpected prompt gives one failure and the rest of the script still lines up.
bool ScriptedInteraction::take(Kind kind, Step& step, const QString& what) {
  const std::string shown =
      std::string(kindName(kind)) + (what.isEmpty() ? "" : " " + quoted(what));
  if (steps_.empty()) {
    fail("unexpected " + shown + " after the end of the script");
    return false;
  }
  if (steps_.front().kind != kind) {
    fail("unexpected " + shown + " where the script expects a " + kindName(steps_.front().kind));
    return false;
  }
  // Moved out before the pop, so the handler and strings survive in the caller's step.
  step = std::move(steps_.front());
  steps_.pop_front();
  return true;
}

int ScriptedInteraction::message(const MessagePrompt& prompt) {
  Record r;
  r.kind = Kind::Message;
  r.message = prompt;
  // Recorded before take, so records also lists the prompts that were off the script.
  records.push_back(r);
  Step s;
  if (!take(Kind::Message, s, prompt.text))
    return mrCancel;
  // For example, a scripted "Save" matches the prompt text "Save changes?".
  if (!prompt.text.contains(s.text)) {
    report(s.where, "message box " + quoted(prompt.text) + " does not contain " + quoted(s.text));
    return mrCancel;
  }
  // An answer with no matching button, such as mrYes on an OK-only box, is a failure even when the
  // text matched.
  if (!(buttonOf(s.answer) & prompt.buttons)) {
    report(s.where, "message box " + quoted(prompt.text) + " has no button for the answer " +
                        std::to_string(s.answer));
    return mrCancel;
  }
  return s.answer;
}

void ScriptedInteraction::beep() { ++beeps; }

FileDialogResult ScriptedInteraction::fileDialog(const FileDialogRequest& request) {
  Record r;
  r.kind = Kind::FileDialog;
  r.file = request;
  records.push_back(r);
  Step s;
  if (!take(Kind::FileDialog, s, request.caption))
    return {};
  return s.file;
}

bool ScriptedInteraction::answerText(Kind kind, const QString& caption, const QString& text,
                                     QString& value, const QString& shown) {
  Record r;
  r.kind = kind;
  r.caption = caption;
  r.text = text;
  // The start value is recorded before the scripted text may overwrite it.
  r.value = value;
  records.push_back(r);
  Step s;
  // A Cancel step or an off-script prompt returns false and leaves value at its start value.
  if (!take(kind, s, shown) || !s.accepted)
    return false;
  value = s.text;
  return true;
}

bool ScriptedInteraction::selectDirectory(const QString& caption, const QString& root,
                                          QString& dir) {
  // In failures, a directory prompt is named by its caption and an input query by its prompt text.
  return answerText(Kind::Directory, caption, root, dir, caption);
}

bool ScriptedInteraction::inputQuery(const QString& caption, const QString& prompt,
                                     QString& value) {
  return answerText(Kind::Input, caption, prompt, value, prompt);
}

bool ScriptedInteraction::printerSetup(QPrinter&) {
  Record r;
  r.kind = Kind::PrinterSetup;
  records.push_back(r);
  Step s;
  // The printer is never touched; only the scripted accepted flag decides the result.
  return take(Kind::PrinterSetup, s, {}) && s.accepted;
}

int ScriptedInteraction::showModal(QDialog& dialog) {
  Record r;
  r.kind = Kind::Modal;
  r.dialogName = dialog.objectName();
  records.push_back(r);
  Step s;
  if (!take(Kind::Modal, s, dialog.objectName()))
    return mrCancel;
  // A step scripted without a name accepts any dialog.
  if (!s.dialogName.isEmpty() && s.dialogName != dialog.objectName()) {
    report(s.where, "modal dialog " + quoted(dialog.objectName()) +
                        " where the script expects " + quoted(s.dialogName));
    return mrCancel;
  }
  // Shown as exec() would show it, so that show events run and visibility holds in the handler.
  dialog.show();
  // The handler's return value becomes the modal result, and hide() afterwards leaves the dialog
  // invisible, as it would be after exec().
  const int result = s.modal(dialog);
  dialog.hide();
  return result;
}

} // namespace qor
