#pragma once
// A scripted interaction for tests: every prompt is recorded; each one must have been
// expected, in order, and is answered from the script. An unexpected prompt is recorded in
// `failures` (tests check that it is empty) and answered with mrCancel / false.
#include "platform/Interaction.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qor {

class ScriptedInteraction : public Interaction {
public:
  enum class Kind { Message, FileDialog, Directory, Input, PrinterSetup, Modal };

  struct Record {                 // one prompt as it was shown
    Kind kind;
    MessagePrompt message;        // Kind::Message
    FileDialogRequest file;       // Kind::FileDialog
    QString caption, text, value; // Directory, Input (text: prompt; value: the start value)
    QString dialogName;           // Kind::Modal: the dialog's objectName
  };

  ScriptedInteraction();          // installs itself
  ~ScriptedInteraction() override; // reinstalls the previous interaction

  // The script. A message step may require that the text contains `textPart`.
  void expectMessage(int answer, const QString& textPart = {});
  void expectFileDialog(const FileDialogResult& answer);
  void expectFileDialogCancel();
  void expectDirectory(const QString& choice);       // chosen
  void expectDirectoryCancel();
  void expectInput(const QString& answer);
  void expectInputCancel();
  void expectPrinterSetup(bool accepted);
  // The test receives the dialog (fills fields, presses buttons) and returns the modal result.
  void expectModal(std::function<int(QDialog&)> handler, const QString& dialogName = {});

  bool scriptDone() const { return steps_.empty(); }
  std::vector<Record> records;     // every prompt shown, in order
  std::vector<std::string> failures; // unexpected or mismatched prompts
  int beeps = 0;

  int message(const MessagePrompt& prompt) override;
  void beep() override;
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  bool selectDirectory(const QString& caption, const QString& root, QString& dir) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
  bool printerSetup(QPrinter& printer) override;
  int showModal(QDialog& dialog) override;

private:
  struct Step {
    Kind kind;
    int answer = mrCancel;
    bool accepted = false;
    QString text;
    FileDialogResult file;
    QString dialogName;
    std::function<int(QDialog&)> modal;
  };
  bool take(Kind kind, Step& step, const QString& what);
  std::deque<Step> steps_;
  Interaction* previous_ = nullptr;
};

} // namespace qor
