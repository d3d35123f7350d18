#pragma once
// The one seam through which every blocking user interaction passes: message boxes, the beep,
// file and directory dialogs, the input query, printer setup and the modal show of a dialog.
// The program installs QtInteraction; tests install a ScriptedInteraction.
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

namespace qor {

// Modal results, with the values the old platform used (callers compare against these).
enum ModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7
};

// Buttons of a message box, combinable.
enum MsgButton : unsigned {
  mbOK = 1u << 0, mbCancel = 1u << 1, mbYes = 1u << 2, mbNo = 1u << 3,
  mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6
};

// The look of a message box: the typed message dialog of the workbench and the plain boxes with
// an icon of the runner both map onto these.
enum class MsgType { Warning, Error, Information, Confirmation, Plain };

struct MessagePrompt {
  MsgType type = MsgType::Plain;
  QString caption;   // empty: the application title
  QString text;      // a lone CR is shown as a line break
  unsigned buttons = mbOK;
  // The box stays in front of windows that keep themselves on top, another program's too: for
  // a message that must be seen although such a window covers the screen's centre.
  bool onTop = false;
};

struct FileDialogRequest {
  bool save = false;
  QString caption;
  QString filter;        // old form: "Decks (*.DCK)|*.DCK|All files (*.*)|*.*"
  int filterIndex = 1;   // 1-based, as the old dialogs counted
  QString initialDir;
  QString fileName;
  QString defaultExt;    // without the dot
};

struct FileDialogResult {
  bool accepted = false;
  QString fileName;      // full path
  int filterIndex = 1;   // the filter chosen, 1-based
};

class Interaction {
public:
  virtual ~Interaction() = default;
  virtual int message(const MessagePrompt& prompt) = 0;            // a ModalResult
  virtual void beep() = 0;
  virtual FileDialogResult fileDialog(const FileDialogRequest& request) = 0;
  // Select-directory dialog; dir holds the start and, on true, the choice.
  virtual bool selectDirectory(const QString& caption, const QString& root, QString& dir) = 0;
  // One-line input query; value holds the default and, on true, the answer.
  virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  virtual bool printerSetup(QPrinter& printer) = 0;
  // Shows the dialog modally and returns its modal result (closing it counts as mrCancel).
  virtual int showModal(QDialog& dialog) = 0;
};

// The installed interaction (a QtInteraction unless a test installed its own).
Interaction& ui();
// Installs an interaction; returns the previous one. Null reinstalls the Qt one.
Interaction* setInteraction(Interaction* interaction);

// The program's two calls for a message box: tell shows a text with OK; ask shows a question
// with these buttons and returns the button pressed (a ModalResult). caption empty: the
// application title.
void tell(MsgType type, const QString& text, const QString& caption = {});
int ask(MsgType type, const QString& text, unsigned buttons, const QString& caption = {});
// fileDialog makes the chosen file's directory current, as the old common dialogs did (parts
// of the system rely on that).
FileDialogResult fileDialog(const FileDialogRequest& request);

} // namespace qor
