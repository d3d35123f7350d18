#include "platform/ScriptedInteraction.h"

#include <QDialog>

namespace qor {

namespace {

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

ScriptedInteraction::ScriptedInteraction() : previous_(setInteraction(this)) {}

ScriptedInteraction::~ScriptedInteraction() { setInteraction(previous_); }

void ScriptedInteraction::expectMessage(int answer, const QString& textPart) {
  Step s;
  s.kind = Kind::Message;
  s.answer = answer;
  s.text = textPart;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectFileDialog(const FileDialogResult& answer) {
  Step s;
  s.kind = Kind::FileDialog;
  s.file = answer;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectFileDialogCancel() {
  Step s;
  s.kind = Kind::FileDialog;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectDirectory(const QString& choice) {
  Step s;
  s.kind = Kind::Directory;
  s.accepted = true;
  s.text = choice;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectDirectoryCancel() {
  Step s;
  s.kind = Kind::Directory;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectInput(const QString& answer) {
  Step s;
  s.kind = Kind::Input;
  s.accepted = true;
  s.text = answer;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectInputCancel() {
  Step s;
  s.kind = Kind::Input;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectPrinterSetup(bool accepted) {
  Step s;
  s.kind = Kind::PrinterSetup;
  s.accepted = accepted;
  steps_.push_back(std::move(s));
}

void ScriptedInteraction::expectModal(std::function<int(QDialog&)> handler,
                                      const QString& dialogName) {
  Step s;
  s.kind = Kind::Modal;
  s.modal = std::move(handler);
  s.dialogName = dialogName;
  steps_.push_back(std::move(s));
}

// Takes the next step when it is of this kind. A step of another kind stays, so that one
// unexpected prompt gives one failure and the rest of the script still lines up.
bool ScriptedInteraction::take(Kind kind, Step& step, const QString& what) {
  const std::string shown = std::string(kindName(kind)) + (what.isEmpty() ? "" : " " + quoted(what));
  if (steps_.empty()) {
    failures.push_back("unexpected " + shown + " after the end of the script");
    return false;
  }
  if (steps_.front().kind != kind) {
    failures.push_back("unexpected " + shown + " where the script expects a " +
                       kindName(steps_.front().kind));
    return false;
  }
  step = std::move(steps_.front());
  steps_.pop_front();
  return true;
}

int ScriptedInteraction::message(const MessagePrompt& prompt) {
  Record r;
  r.kind = Kind::Message;
  r.message = prompt;
  records.push_back(r);
  Step s;
  if (!take(Kind::Message, s, prompt.text))
    return mrCancel;
  if (!prompt.text.contains(s.text)) {
    failures.push_back("message box " + quoted(prompt.text) + " does not contain " +
                       quoted(s.text));
    return mrCancel;
  }
  if (!(buttonOf(s.answer) & prompt.buttons)) {
    failures.push_back("message box " + quoted(prompt.text) + " has no button for the answer " +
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

bool ScriptedInteraction::selectDirectory(const QString& caption, const QString& root,
                                          QString& dir) {
  Record r;
  r.kind = Kind::Directory;
  r.caption = caption;
  r.text = root;
  r.value = dir;
  records.push_back(r);
  Step s;
  if (!take(Kind::Directory, s, caption) || !s.accepted)
    return false;
  dir = s.text;
  return true;
}

bool ScriptedInteraction::inputQuery(const QString& caption, const QString& prompt,
                                     QString& value) {
  Record r;
  r.kind = Kind::Input;
  r.caption = caption;
  r.text = prompt;
  r.value = value;
  records.push_back(r);
  Step s;
  if (!take(Kind::Input, s, prompt) || !s.accepted)
    return false;
  value = s.text;
  return true;
}

bool ScriptedInteraction::printerSetup(QPrinter&) {
  Record r;
  r.kind = Kind::PrinterSetup;
  records.push_back(r);
  Step s;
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
  if (!s.dialogName.isEmpty() && s.dialogName != dialog.objectName()) {
    failures.push_back("modal dialog " + quoted(dialog.objectName()) + " where the script expects " +
                       quoted(s.dialogName));
    return mrCancel;
  }
  // Shown as exec() would show it, so that show events run and visibility holds in the handler.
  dialog.show();
  const int result = s.modal(dialog);
  dialog.hide();
  return result;
}

} // namespace qor
