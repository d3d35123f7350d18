// The document commands of the main window, dispatched by window kind: File > New, Save,
// Save as, Print, Print Setup, the Edit menu, and the help files.
#include "qorhub/Qorhub.h"

#include "deck_editor/Makeqorp_Dlg.h"
#include "deck_editor/Qorpad.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "workbench/Diagramf.h"
#include "workbench/DocForm.h"
#include "workbench/EditorU.h"
#include "workbench/HelpFile.h"
#include "workbench/Printu.h"
#include "workbench/PrintuDlg.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/logic/SetupSettings.h"
#include "workbench/Utilu.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Table.h"
#include "plots_tables/logic/Table_File.h"

#include <QMdiArea>
#include <QStringList>

namespace qor {

namespace {

const char* const kSaveFilter =
    "QORSIM files|*.DCK|QORPAD files|*.QPD|PLANIX files|*.DEK|FORTRAN files|*.FOR|"
    "QORHUB Plot files|*.HPL|Diagram Bitmap files.|*.BMP|Diagram Meta files|*.WMF|"
    "QORPAD table files|*.TBL|All files|*.*";

bool isText(int kind) {
  return kind == TagDeckText || kind == TagQorpadText || kind == TagTextEditor;
}
bool isViewer(int kind) { return kind == TagListing || kind == TagOutput; }

TSaveOutcome outcomeOf(bool ok) { return ok ? TSaveOutcome::Written : TSaveOutcome::Failed; }

// The place (from 1) in kSaveFilter of the filter of files with this extension (".HPL").
int saveFilterOf(const QString& extension) {
  const QStringList parts = QString(kSaveFilter).split('|');
  for (qsizetype i = 1; i < parts.size(); i += 2)
    if (parts[i] == "*" + extension) return static_cast<int>(i / 2) + 1;
  return 1;
}

// A save dialog that proposes a file of one kind: the name (a pattern such as "*.HPL" when
// there is none) under the filter of that kind.
void propose(FileDialogRequest& request, const QString& fileName, const QString& extension) {
  request.fileName = fileName.isEmpty() ? "*" + extension : fileName;
  request.filterIndex = saveFilterOf(extension);
}

} // namespace

void TQORHUBFORM::New1Click() { AddDocWindow(new TEditForm); }

void TQORHUBFORM::Print1Click() {
  if (PrintDlg) PrintDlg->Execute();
}

void TQORHUBFORM::PrintSetup1Click() { ui().printerSetup(Printer(startPaths_.HomeDir)); }

bool TQORHUBFORM::SaveWindowAs(TDocForm* window) {
  return SaveUnnamed(window) == TSaveOutcome::Written;
}

TSaveOutcome TQORHUBFORM::SaveUnnamed(TDocForm* window) {
  auto* e = qobject_cast<TEditForm*>(window);
  auto* plot = qobject_cast<TPlotForm*>(window);
  if (!e && !plot) return TSaveOutcome::Failed;
  FileDialogRequest request;
  request.save = true;
  request.caption = "Saving window " + window->windowTitle();
  request.filter = kSaveFilter;
  propose(request, {}, plot ? ".HPL" : window->Tag == TagQorpadText ? ".QPD" : ".DCK");
  request.defaultExt = pathToQ(saveDefaultExt_);
  const FileDialogResult chosen = fileDialog(request);
  if (!chosen.accepted) return TSaveOutcome::Declined;
  if (plot) return outcomeOf(plot->SaveAs(pathFromQ(chosen.fileName)));
  e->FileName = pathFromQ(chosen.fileName);
  e->setWindowTitle(chosen.fileName);
  return e->WriteText();
}

void TQORHUBFORM::Save1Click() {
  for (TDocForm* doc : DocWindows()) {
    TSaveOutcome outcome = TSaveOutcome::Written;
    if (isText(doc->Tag)) {
      auto* e = qobject_cast<TEditForm*>(doc);
      // A window that shows its file cut is not written back while nothing was changed.
      if (e->CutLines() > 0 && !e->Modified()) continue;
      outcome = e->FileName.empty() ? SaveUnnamed(doc) : e->WriteText();
    } else if (auto* plot = qobject_cast<TPlotForm*>(doc)) {
      outcome =
          plot->FileName.empty() ? SaveUnnamed(doc) : outcomeOf(plot->Save(plot->FileName));
    } else if (auto* q = qobject_cast<TQORPADForm*>(doc)) {
      outcome = outcomeOf(q->WriteDeck(q->FileName));
    } else if (doc->Tag == TagTable) {
      outcome = outcomeOf(doc->Save());
    }
    // A failed write ends the command, so the windows after it are not written; a window the
    // user chose not to write is passed over, and the next one is written.
    if (outcome == TSaveOutcome::Failed) break;
  }
  UpdateMenu();
}

void TQORHUBFORM::Saveas1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (auto* e = qobject_cast<TEditForm*>(doc)) {
    const std::string ext = FileKindExtension(e->FileName);
    // As typed, without its ".".
    const std::string& typed = e->FileName;
    saveDefaultExt_ = ext.empty() ? std::string() : typed.substr(typed.rfind('.') + 1, 3);
  } else if (doc->Tag == TagQorpadForm) {
    saveDefaultExt_ = "QPD";
  } else if (doc->Tag == TagPlot) {
    saveDefaultExt_ = "HPL";
  } else if (doc->Tag == TagTable) {
    saveDefaultExt_ = "TBL";
  } else if (doc->Tag == TagDiagram) {
    saveDefaultExt_ = "BMP";
  }
  FileDialogRequest request;
  request.save = true;
  request.caption = "Save as";
  request.filter = kSaveFilter;
  request.fileName = pathToQ(FInputFileName);
  // A plot or a table is proposed under its own name and kind: the input deck would be one
  // Enter away from being overwritten with the window's binary file.
  if (auto* plot = qobject_cast<TPlotForm*>(doc)) {
    propose(request, pathToQ(plot->FileName), ".HPL");
  } else if (doc->Tag == TagTable && CurrentTable) {
    const std::string& own = CurrentTable->TableFileName();
    propose(request, pathToQ(own.empty() ? TableSaveName(CurrentTable->DeckFileName()) : own), ".TBL");
  }
  request.defaultExt = pathToQ(saveDefaultExt_);
  const FileDialogResult chosen = fileDialog(request);
  if (chosen.accepted && doc == ActiveChild.data()) {
    const std::string ext = FileKindExtension(pathFromQ(chosen.fileName));
    if (doc->Tag == TagTextEditor) {
      if (ext == ".QPD") doc->Tag = TagQorpadText;
      if (ext == ".DCK") doc->Tag = TagDeckText;
    }
    if (auto* e = qobject_cast<TEditForm*>(doc)) {
      e->FileName = pathFromQ(chosen.fileName);
      e->setWindowTitle(chosen.fileName);
      e->Save();
    } else if (auto* plot = qobject_cast<TPlotForm*>(doc)) {
      plot->SaveAs(pathFromQ(chosen.fileName));
    } else if (auto* q = qobject_cast<TQORPADForm*>(doc)) {
      // The caption names the file only once it holds the deck.
      if (q->WriteDeck(pathFromQ(chosen.fileName))) q->setWindowTitle(chosen.fileName);
    } else if (auto* d = qobject_cast<TDiagramForm*>(doc)) {
      d->SavePicture(chosen.fileName);
    } else if (doc->Tag == TagTable && CurrentTable) {
      CurrentTable->SaveTable(pathFromQ(chosen.fileName));
    }
  }
  UpdateMenu();
}

void TQORHUBFORM::Cut1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (isText(doc->Tag) || doc->Tag == TagQorpadForm || doc->Tag == TagTable) doc->Cut();
  UpdateMenu();
}

void TQORHUBFORM::Copy1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (isText(doc->Tag) || isViewer(doc->Tag) || doc->Tag == TagQorpadForm ||
      doc->Tag == TagTable)
    doc->Copy();
}

void TQORHUBFORM::Paste1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (isText(doc->Tag) || doc->Tag == TagQorpadForm || doc->Tag == TagTable) doc->Paste();
  UpdateMenu();
}

void TQORHUBFORM::Clear1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  // An annotated deck shown as text is not emptied by a slip of the menu.
  if (doc->Tag == TagDeckText || doc->Tag == TagTextEditor || doc->Tag == TagQorpadForm ||
      doc->Tag == TagTable)
    doc->Clear();
  UpdateMenu();
}

void TQORHUBFORM::Find1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (isText(doc->Tag) || isViewer(doc->Tag)) doc->ShowFindDialog();
  FFindActive = true;
  FReplaceActive = false;
  UpdateMenu();
}

void TQORHUBFORM::Replace1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc || !isText(doc->Tag)) return;
  doc->ShowReplaceDialog();
  FFindActive = false;
  FReplaceActive = true;
  UpdateMenu();
}

void TQORHUBFORM::SearchAgain1Click() {
  TDocForm* doc = ActiveChild.data();
  if (!doc) return;
  if (isText(doc->Tag))
    doc->SearchAgain(FFindActive, FReplaceActive);
  else if (isViewer(doc->Tag))
    doc->SearchAgain(true, false);
  UpdateMenu();
}

void TQORHUBFORM::MakeQORPADfile1Click() {
  TDocForm* doc = ActiveChild.data();
  if (doc && doc->Tag == TagDeckText) {
    // The type files and the header text are those of the installation that Calculate runs.
    Settings.UseHomeDirForMissingQorsimDir(startPaths_.HomeDir);
    // A new dialog for each command: it holds the units of this deck only.
    TMakeQORPADDlg dialog(Settings, this);
    if (dialog.MakeDeck(TextFileNameOf(doc))) dialog.Execute();
  }
  UpdateMenu();
}

void TQORHUBFORM::QORHUBIndex1Click() { OpenHelpFile(startPaths_.HomeDir, QorhubHelpFile); }
void TQORHUBFORM::TypesIndex1Click() { OpenHelpFile(startPaths_.HomeDir, "Types.Hlp"); }
void TQORHUBFORM::QORSIMIndex2Click() { OpenHelpFile(startPaths_.HomeDir, "Typeindx.Hlp"); }
void TQORHUBFORM::QORSIMErrorMessages1Click() { OpenHelpFile(startPaths_.HomeDir, "Error.Hlp"); }

} // namespace qor
