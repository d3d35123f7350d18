#pragma once
// A scripted interaction for tests: every prompt is recorded; each one must have been
// expected, in order, and is answered from the script. A prompt off the script is a failure
// at once (answered with mrCancel / false), and so is a scripted answer that no prompt took by
// the time the script ends or the running test ends: no test has to check for either.
#include "platform/Interaction.h"

#include <deque>
#include <functional>
#include <source_location>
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

  using Where = std::source_location;

  // Where a failure is reported and what it says; the test main reports it as a failure of
  // the running test. Without a reporter a failure is written to the standard error stream
  // and the program aborts.
  using FailureReporter = std::function<void(const char* file, int line, const std::string&)>;
  static void setFailureReporter(FailureReporter reporter);
  // Fails every live script's scripted answers that no prompt has taken, and drops them; the
  // test main calls it when a test ends.
  static void failUnansweredSteps();

  // Installs itself; a prompt off the script is reported at `where`.
  explicit ScriptedInteraction(Where where = Where::current());
  ~ScriptedInteraction() override; // fails the unanswered steps, reinstalls the previous one

  // The script. A message step may require that the text contains `textPart`. A step that no
  // prompt takes is reported where it was scripted.
  void expectMessage(int answer, const QString& textPart = {}, Where where = Where::current());
  void expectFileDialog(const FileDialogResult& answer, Where where = Where::current());
  void expectFileDialogCancel(Where where = Where::current());
  void expectDirectory(const QString& choice, Where where = Where::current());  // chosen
  void expectDirectoryCancel(Where where = Where::current());
  void expectInput(const QString& answer, Where where = Where::current());
  void expectInputCancel(Where where = Where::current());
  void expectPrinterSetup(bool accepted, Where where = Where::current());
  // The test receives the dialog (fills fields, presses buttons) and returns the modal result.
  void expectModal(std::function<int(QDialog&)> handler, const QString& dialogName = {},
                   Where where = Where::current());

  // Every scripted prompt has come.
  bool scriptDone() const { return steps_.empty(); }
  std::vector<Record> records;     // every prompt shown, in order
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
    Where where;
    int answer = mrCancel;
    bool accepted = false;
    QString text;
    FileDialogResult file;
    QString dialogName;
    std::function<int(QDialog&)> modal;
  };
  Step& add(Kind kind, Where where);
  // A directory choice or an input query answered with a text.
  void addAnswer(Kind kind, const QString& answer, Where where);
  // Records a directory choice or an input query and answers it from the script: value holds
  // the start value and, when the script accepts, the scripted text. shown names the prompt in
  // a failure.
  bool answerText(Kind kind, const QString& caption, const QString& text, QString& value,
                  const QString& shown);
  bool take(Kind kind, Step& step, const QString& what);
  void fail(const std::string& message) const;
  void failUnanswered();

  Where where_;
  std::deque<Step> steps_;
  Interaction* previous_ = nullptr;
};

} // namespace qor
