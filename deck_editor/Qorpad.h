#pragma once
// The deck editor window: an annotated deck shown as a data-entry form of headings, number
// fields with units and limits, choice lists, file fields and pictures, one row per
// annotation line, whose values are checked as the user leaves a field, switch between SI
// and English units, and are written back into the deck.
#include "deck_editor/Qorpad_Controls.h"
#include "deck_editor/logic/Qorpad_Form.h"
#include "workbench/DocForm.h"
#include "workbench/Helpu.h"

#include <QPointer>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class QScrollArea;

namespace qor {
class TCompiling;
class TImage;
struct TSetupSettings;

// The controls that show one row of the form; null where the row has none (a hidden list has
// none at all), and for a row out of view.
struct TRowControls {
  TDescriptor* Caption = nullptr;
  TDescriptor* UnitLabel = nullptr;
  TInput* Edit = nullptr;
  TFileInput* ListBox = nullptr;
  TOpenFile* FileEdit = nullptr;
  TImage* Picture = nullptr;

  // The fields let go of the model's row, so that their going reaches it no more.
  void Unbind() const {
    for (TRowControl* control : {static_cast<TRowControl*>(Edit),
                                 static_cast<TRowControl*>(ListBox),
                                 static_cast<TRowControl*>(FileEdit)})
      if (control) control->Bind(nullptr, 0);
  }
};

class TQORPADForm : public TDocForm, public TFieldHelpLines {
  Q_OBJECT
public:
  // The workbench's settings, whose unit system and QORSIM directory a deck is read with; the
  // main window's progress window, shown while the deck is read, and its field help dialog,
  // which F1 shows; a form without them (outside the workbench) shows neither.
  explicit TQORPADForm(const TSetupSettings& settings, TCompiling* progress = nullptr,
                       THelpDlg* help = nullptr, QWidget* parent = nullptr);
  ~TQORPADForm() override;

  QScrollArea* ScrollBox;
  bool Shown = false;
  std::int32_t LineHeight = 0; // LH: height of "g" in the form's font, plus 1
  std::int32_t CharWidth = 0;  // CW: width of "8" in that font
  std::string FileName;
  std::string BeforeCommand;
  std::string AfterCommand;

  void FormCreate();
  void Hide();
  void Show();
  // Builds the form from the annotated deck while the window is hidden (in the MDI area, whose
  // room its rows take), and shows it. False when the deck could not be read into a form (a
  // missing file or a malformed line, after its message): the window then stays hidden, for its
  // opener to release. False too when the window was freed while pending events were handled. A
  // deck that does not open gives an empty form; one that there is no memory to keep a copy of
  // gives its message and no form.
  bool ReadDeck(const std::string& fileName);

  // Writes the values under newName (the previous version kept as ".BAK" when it is FileName
  // itself). Every field is checked first: a field that fails shows its message, takes the
  // focus, and nothing is written. A FileName changed since the form read it is not written
  // over: its message says so, and the form keeps its values. False when nothing was written.
  bool WriteDeck(const std::string& newName);
  // Switches the number fields between the unit systems (1 SI, 2 English), after
  // CheckUnitSwitch; false when that refused the switch and nothing switched.
  bool ConvertUnits(int oldSystem, int newSystem);
  // The check a switch makes first: the values typed and not yet checked are checked in the
  // units they were typed in (CheckEditedFields). True when the switch would change nothing.
  bool CheckUnitSwitch(int oldSystem, int newSystem);
  // The check of every number field typed into since it was shown: the first that fails
  // shows its message and takes the focus with its text selected. False after such a message.
  bool CheckEditedFields();
  // Some value differs from what the deck holds.
  bool DCKChanged() const;
  // The values shown count as written.
  void ClearModify();

  // The close question; Yes writes the deck, and the window stays when that failed.
  bool FormCloseQuery() override;
  // F1: the field help of the focused field.
  void FormKeyDown(int key);
  // The rows for the field help: a value row by its help topic, a heading by the help topic of
  // its field (so that F1 there finds the heading's caption), each with its caption.
  std::vector<THelpLine> HelpLines() const override;
  void Print(TPrintJob& job) override;
  // The Edit commands act on a focused edit field (Tag TagEditField) only.
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;

  // The rows, their values and the state of the edits, in file order.
  const TFormModel& Model() const { return model_; }
  // The controls of row i; a row out of view is scrolled into view for them. Only the rows in
  // view (and a field that holds the focus) have controls: a deck of thousands of fields would
  // take seconds to show and hundreds of megabytes with a control for each.
  const TRowControls& Controls(std::size_t i);
  // Row i has its controls.
  bool Built(std::size_t i) const { return built_.at(i); }
  // The units the number fields show.
  int Units() const { return model_.Units(); }

protected:
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const TSetupSettings& settings_;
  QPointer<TCompiling> progress_;
  QPointer<THelpDlg> help_;

  // The rows laid out, the pictures placed, the form sized to the rows and the controls of its
  // first screen built; false after the message of a picture that cannot be shown.
  bool BuildRows();
  bool LoadPictures();
  // Builds the controls of the rows between the heights top and bottom of the form, and has
  // those of the rows far from them released once the event at hand has been handled.
  void BuildRowsBetween(int top, int bottom);
  void BuildRowsInView();
  // The rows from first to last, as far as they reach between top and bottom.
  std::pair<std::size_t, std::size_t> RowsBetween(int top, int bottom) const;
  void ReleaseRowsOutOfView();
  void ReleaseRow(std::size_t i);
  // Scrolls row i into view and builds its controls.
  void ScrollToRow(std::size_t i);
  // The row of a field of this form, or Rows().size().
  std::size_t RowOfField(const QWidget* w) const;
  void BuildRow(std::size_t i);
  TDescriptor* BuildCaption(std::size_t i);
  void BuildHeading(std::size_t i);
  void BuildNumber(std::size_t i);
  void BuildList(std::size_t i);
  void BuildFile(std::size_t i);
  void PlacePicture(std::size_t i);
  // Shows the unit text of a number row in its label, fitted to it.
  void ShowUnit(std::size_t i);
  void SizeForm();
  void FitToForm();
  TInput* FocusedEdit() const;

  QWidget* content_;
  TFormModel model_;
  std::vector<TRowControls> controls_;
  std::vector<bool> built_;
  // The rows that have controls, in no order: a screenful or two.
  std::vector<std::size_t> builtRows_;
  bool releasePending_ = false;
  // The deck as read or last written: what the file must still hold for a write by the rows'
  // line numbers, and its source when the file itself is gone.
  std::string copy_;
};

} // namespace qor
