#pragma once
// The modeless find and replace dialogs a text window owns. They only collect the search
// text and options; the window's own handlers do the searching when find() or replace() fire.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {

class TFindDialog : public QDialog {
  Q_OBJECT
public:
  enum class Mode { Find, Replace };
  explicit TFindDialog(Mode mode, QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  bool Down() const;             // search direction; the replace dialog always searches down
  void SetDown(bool down);
  bool MatchCase() const;
  void SetMatchCase(bool on);
  bool WholeWord() const;
  void SetWholeWord(bool on);
  void HideWholeWord();
  // Whether the last replace() came from Replace All.
  bool ReplaceAll() const { return replaceAll_; }
  Mode DialogMode() const { return mode_; }

  // Shows the dialog (it stays open beside its window) and brings it to the front.
  void Execute();

signals:
  void find();
  void replace();

private:
  Mode mode_;
  bool replaceAll_ = false;
  QLineEdit* findEdit_;
  QLineEdit* replaceEdit_ = nullptr;
  QCheckBox* matchCase_;
  QCheckBox* wholeWord_;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
};

} // namespace qor
