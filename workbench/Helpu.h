#pragma once
// The field help dialog: for the field of a deck editor window on which F1 was pressed, the
// section of the deck's help file that belongs to the field's help topic, under the caption of
// the row that has that topic.
#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace qor {
class TMainWindowSeam;

// A row of a deck editor window as the field help reads it.
struct THelpLine {
  std::int32_t HelpTopic = 0;
  QString Caption;
};

// The line list that a deck editor window shows to the field help dialog, in file order.
class TFieldHelpLines {
public:
  virtual ~TFieldHelpLines() = default;
  virtual std::vector<THelpLine> HelpLines() const = 0;
};

class THelpDlg : public QDialog {
  Q_OBJECT
public:
  // main: the main window whose LastQorpadForm gives the captions.
  explicit THelpDlg(TMainWindowSeam& main, QWidget* parent = nullptr);

  QPlainTextEdit* Info1;
  QPushButton* OKBtn;
  // Set by the deck editor before it shows the dialog: the topic of the focused field and the
  // annotated deck, whose name the help file's name is made from.
  std::int32_t HelpTopic = 0;
  std::string FileName;

  // FormActivate, then the modal show.
  void Execute();
  // The caption from the line list of the main window's LastQorpadForm, then the topic's help
  // text in Info1.
  void FormActivate();
  void GetHelpText(std::int32_t topic);

protected:
  // Enter in the text is OK, as everywhere else in the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TMainWindowSeam& main_;
  std::string text_; // the help file while the dialog is filled
};

} // namespace qor
