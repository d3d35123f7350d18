// Opening files by their kind, and the companion files of the input (listing, output files,
// result file, table file, diagram) with their Windows-menu items.
#include "qorhub/Qorhub.h"

#include "deck_editor/Qorpad.h"
#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/WaitCursor.h"
#include "platform/text/TextFile.h"
#include "plots_tables/Plotf.h"
#include "plots_tables/Table.h"
#include "workbench/Diagramf.h"
#include "workbench/DocForm.h"
#include "workbench/EditorU.h"
#include "workbench/Indexu.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Utilu.h"
#include "workbench/Viewer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>

namespace qor {

namespace {

std::string fileNameOf(TDocForm* doc) {
  if (auto* e = qobject_cast<TEditForm*>(doc)) return e->FileName;
  return {};
}

// The file of the window that shows an input: a deck text window or a deck editor window.
std::string inputFileNameOf(TDocForm* doc) {
  if (auto* q = qobject_cast<TQORPADForm*>(doc)) return q->FileName;
  return fileNameOf(doc);
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string bareName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TDocForm* firstOfKind(const std::vector<TDocForm*>& windows, int kind) {
  for (TDocForm* doc : windows)
    if (doc->Tag == kind) return doc;
  return nullptr;
}

// Ends the running command's memory of the close questions it asked.
struct AnsweredScope {
  explicit AnsweredScope(std::vector<QPointer<TDocForm>>& answered) : answered_(answered) {}
  ~AnsweredScope() { answered_.clear(); }
  std::vector<QPointer<TDocForm>>& answered_;
};

} // namespace

std::string TextFileNameOf(TDocForm* window) { return fileNameOf(window); }

std::vector<TDocForm*> TQORHUBFORM::DocWindows() const {
  std::vector<TDocForm*> out;
  for (QMdiSubWindow* w : MdiArea->subWindowList())
    if (auto* doc = qobject_cast<TDocForm*>(w)) out.push_back(doc);
  return out;
}

void TQORHUBFORM::AddDocument(TDocForm* window) {
  window->SetMainWindow(*this);
  MdiArea->addSubWindow(window);
}

void TQORHUBFORM::AddDocWindow(TDocForm* window) {
  AddDocument(window);
  window->show();
}

template <class Window>
Window* TQORHUBFORM::OpenDocument(std::unique_ptr<Window> window,
                                  bool (Window::*read)(const std::string&),
                                  const std::string& fileName, int replaces) {
  if (!((*window).*read)(fileName)) return nullptr;
  if (replaces != 0) {
    DisposeQORSIMWindows(replaces);
    if (firstOfKind(DocWindows(), replaces)) return nullptr; // it refused to close
  }
  Window* joined = window.release();
  AddDocWindow(joined);
  return joined;
}

TEditForm* TQORHUBFORM::OpenTextWindow(const std::string& name) {
  return OpenDocument(std::make_unique<TEditForm>(), &TEditForm::Open, name);
}

void TQORHUBFORM::OpenViewer(int kind, const std::string& path, const std::string& caption) {
  auto viewer = std::make_unique<TViewForm>();
  viewer->Tag = kind;
  if (TViewForm* shown = OpenDocument(std::move(viewer), &TViewForm::Open, path))
    shown->setWindowTitle(pathToQ(caption));
}

void TQORHUBFORM::OpenQorpadForm(const std::string& name) {
  // The installation's choice files are those of the installation that Calculate runs.
  Settings.UseHomeDirForMissingQorsimDir(startPaths_.HomeDir);
  auto* q = new TQORPADForm(Settings, Compiling, HelpDlg);
  // Its rows take the room of the area as they are built, so it reads there, hidden, as the
  // deck editor opened last.
  AddDocument(q);
  LastQorpadForm = q;
  const QPointer<TQORPADForm> reading(q);
  // A command run while it read may have released it already.
  if (!q->ReadDeck(name) && reading && reading->mdiArea())
    ReleaseDocument(q, TRelease::WithoutQuestion);
}

bool TQORHUBFORM::AskCloseQuestions(const std::vector<int>& kinds) {
  for (TDocForm* doc : DocWindows()) {
    if (std::find(kinds.begin(), kinds.end(), doc->Tag) == kinds.end()) continue;
    if (std::find(answered_.begin(), answered_.end(), doc) != answered_.end()) continue;
    if (!doc->FormCloseQuery()) return false;
    answered_.emplace_back(doc);
  }
  return true;
}

bool TQORHUBFORM::ReleaseDocument(TDocForm* window, TRelease how) {
  const bool asked = std::find(answered_.begin(), answered_.end(), window) != answered_.end();
  if (how == TRelease::AfterCloseQuestion && !asked && !window->FormCloseQuery()) return false;
  // Out of the lists at once, so that the running command sees it gone; the references to it
  // go with it.
  if (ActiveChild == window) ActiveChild = nullptr;
  if (LastQorpadForm == window) LastQorpadForm = nullptr;
  if (CurrentTable == window) CurrentTable = nullptr;
  MdiArea->removeSubWindow(window);
  window->deleteLater();
  return true;
}

void TQORHUBFORM::ResetItem(const char* name, const char* caption) {
  QAction* item = Item(name);
  item->setText(caption);
  item->setEnabled(false);
}

void TQORHUBFORM::SetItem(const char* name, const std::string& caption) {
  QAction* item = Item(name);
  item->setText(menuText(caption));
  item->setEnabled(true);
}

void TQORHUBFORM::DisposeQORSIMWindows(int kind) {
  bool kept = false;
  for (TDocForm* doc : DocWindows())
    if (doc->Tag == kind && !ReleaseDocument(doc)) kept = true;
  switch (kind) {
  case TagDeckText:
  case TagQorpadForm:
    ResetItem("Input1", "Input");
    FInputFileName.clear();
    break;
  case TagListing:
    ResetItem("Listing1", "Listing");
    break;
  case TagTable:
    if (kept) break; // the table window refused to close and stays the table
    CurrentTable = nullptr;
    ResetItem("Table1", "Table");
    break;
  case TagOutput: {
    QMenu* output = Menu("Output1");
    output->clear();
    ResetItem("Output1", "Output");
    break;
  }
  case TagDiagram:
    ResetItem("Diagram1", "Diagram");
    break;
  default:
    break;
  }
}

void TQORHUBFORM::LookUpCompanions(const std::string& name) {
  // The order in which opening an input has asked the close questions of these kinds.
  GetDGMFile(name);
  GetLSTFile(name, false);
  GetOUTFile(name, false);
  GetTBLFile(name, false);
  GetPLTFile(name, false);
}

void TQORHUBFORM::GetLSTFile(const std::string& name, bool show) {
  ShowListing(CompanionName(name, ".LST"), show);
}

void TQORHUBFORM::ShowListing(const std::string& listing, bool show) {
  DisposeQORSIMWindows(TagListing);
  if (!FileReadable(listing)) return;
  if (show) OpenViewer(TagListing, listing, listing);
  SetItem("Listing1", "Listing " + listing);
}

void TQORHUBFORM::GetOUTFile(const std::string& name, bool show) {
  DisposeQORSIMWindows(TagOutput);
  QMenu* output = Menu("Output1");
  output->clear();
  Item("Output1")->setEnabled(true);
  const std::string base = CompanionBase(name);
  const QString dir = pathToQ(directoryOf(base));
  // The deck's own name is matched literally: "[", "?" and "*" in it are letters, not a
  // pattern that would list another deck's outputs.
  const QString prefix = pathToQ(bareName(base)) + ".O";
  QFileInfoList found;
  for (const QFileInfo& info : QDir(dir.isEmpty() ? QString(".") : dir)
                                   .entryInfoList(QDir::Files, QDir::Name))
    if (info.fileName().startsWith(prefix, Qt::CaseSensitive)) found.append(info);
  for (const QFileInfo& info : found) {
    // The item keeps the full path: a bare name would resolve in whatever directory is
    // current when it is clicked.
    QAction* item = output->addAction(menuText(info.fileName()));
    item->setData(info.filePath());
    connect(item, &QAction::triggered, this, [this, item] { OpenOutFile(item); });
    if (show) OpenViewer(TagOutput, pathFromQ(info.filePath()), pathFromQ(info.fileName()));
  }
  if (found.isEmpty()) ResetItem("Output1", "Output");
}

void TQORHUBFORM::GetPLTFile(const std::string& name, bool show) {
  ShowResultFile(CompanionName(name, ".PLT"), show);
}

void TQORHUBFORM::ShowResultFile(const std::string& result, bool show) {
  DisposeQORSIMWindows(TagPlot);
  if (!FileReadable(result)) {
    FPlotFileName.clear();
    return;
  }
  FPlotFileName = result;
  if (show) OpenViewer(TagListing, result, result);
}

void TQORHUBFORM::GetTBLFile(const std::string& name, bool show) {
  const std::string table = CompanionName(name, ".TBL");
  if (show && FileReadable(table)) {
    OpenTableFile(table);
    return;
  }
  DisposeQORSIMWindows(TagTable);
  if (FileReadable(table)) SetItem("Table1", "Table " + table);
}

void TQORHUBFORM::OpenTableFile(const std::string& path) {
  // The file read gives the grid its size.
  TTableForm* table = OpenDocument(std::make_unique<TTableForm>(5, 3), &TTableForm::ReadTable,
                                   path, TagTable);
  if (!table) return;
  CurrentTable = table;
  SetItem("Table1", "Table " + path);
}

namespace {

// The picture of an input: its companion bitmap, or else its companion metafile; empty when
// neither can be read.
std::string companionPicture(const std::string& name) {
  if (!FileNameHasDot(name)) return {};
  for (const char* ext : {".BMP", ".WMF"})
    if (const std::string picture = CompanionName(name, ext); FileReadable(picture)) return picture;
  return {};
}

} // namespace

void TQORHUBFORM::GetDGMFile(const std::string& name) {
  DisposeQORSIMWindows(TagDiagram);
  const std::string picture = companionPicture(name);
  if (!picture.empty()) OpenDiagramFile(picture);
}

void TQORHUBFORM::OpenDiagramFile(const std::string& picture) {
  TDiagramForm* d = OpenDocument(std::make_unique<TDiagramForm>(), &TDiagramForm::LoadPicture,
                                 picture, TagDiagram);
  if (!d) return;
  if (FileKindExtension(picture) == ".BMP") {
    // Fit the window to the picture where it stays inside the screen.
    const QSize pic = d->PictureSize();
    const QPoint origin = d->widget()->mapToGlobal(QPoint(0, 0));
    const QSize screen = QApplication::primaryScreen()->size();
    const QSize frame = d->size() - d->widget()->size();
    QSize client = d->widget()->size();
    if (origin.x() + pic.width() < screen.width()) client.setWidth(pic.width() + 2);
    if (origin.y() + pic.height() < screen.height()) client.setHeight(pic.height() + 2);
    d->resize(client + frame);
  }
  d->setWindowTitle(pathToQ(picture));
  SetItem("Diagram1", "Diagram " + picture);
}

void TQORHUBFORM::OpenOutFile(QAction* item) {
  const std::string path = pathFromQ(item->data().toString());
  if (path.empty()) return;
  const std::string name = bareName(path);
  if (!FileReadable(path)) {
    MsgBox(name + " no longer exists", 2, true);
    return;
  }
  if (!QDir::setCurrent(pathToQ(directoryOf(path)))) {
    MsgBox("The directory " + directoryOf(path) + " cannot be made current.", 0, true);
    UpdateMenu();
    return;
  }
  OpenViewer(TagOutput, path, name);
  UpdateMenu();
}

void TQORHUBFORM::Open1Click() {
  AnsweredScope scope(answered_);
  const bool go = AskCloseQuestions({TagDeckText, TagQorpadText, TagQorpadForm, TagTable});
  if (go) {
    for (TDocForm* doc : DocWindows())
      if (doc->Tag == TagOutput) ReleaseDocument(doc, TRelease::WithoutQuestion);
    if (FIndexFound) {
      openDefaultExt_ = "IDX";
      openFilterIndex_ = 4;
      const TOpenDialogName n = IndexOpenDialogName(openFileName_);
      openFileName_ = n.fileName;
      if (openFileName_ != "*.IDX") openFilterIndex_ = n.filterIndex;
    }
    if (startPaths_.EditorMode) {
      if (FIndexFound && FFirstOpen) {
        // The first Open of editor mode is the project index of the home directory, which is
        // still the current directory.
        IndexDlg->Execute(FIndexFileName);
        FFirstOpen = false;
        return;
      }
      if (FIndexFound) {
        openDefaultExt_ = "IDX";
        openFilter_ = "Index files|*.IDX|QORPAD files|*.QPD";
        openFilterIndex_ = 1;
        if (!openFileName_.empty() && openFileName_[0] == '*') openFileName_ = "*.IDX";
      } else {
        openDefaultExt_ = "QPD";
        openFilter_ = "QORPAD files|*.QPD";
        openFilterIndex_ = 1;
        if (!openFileName_.empty() && openFileName_[0] == '*') openFileName_ = "*.QPD";
      }
    }
    FileDialogRequest request;
    request.caption = "Open";
    request.filter = openFilter_;
    request.filterIndex = openFilterIndex_;
    request.fileName = pathToQ(openFileName_);
    request.defaultExt = pathToQ(openDefaultExt_);
    const FileDialogResult chosen = fileDialog(request);
    if (chosen.accepted) {
      openFileName_ = pathFromQ(chosen.fileName);
      openFilterIndex_ = chosen.filterIndex;
      if (FileKindExtension(openFileName_) == ".IDX") {
        // The index dialog opens what is chosen there.
        IndexDlg->Execute(openFileName_);
      } else {
        OpenFile(openFileName_);
      }
    }
  }
  UpdateMenu();
}

bool TQORHUBFORM::OpenFile(const std::string& name) {
  const bool outer = answered_.empty();
  // Only the first line decides, and only it is read: a listing may be hundreds of megabytes.
  const auto firstLine = readFirstLine(name);
  const std::string ext = firstLine && IsQorpadFirstLine(*firstLine) ? std::string(".QPD")
                                                                     : FileKindExtension(name);
  const bool go = AskCloseQuestions(FreedKinds(OpenAsFor(ext)));
  if (go) ReadaFile(name);
  if (outer) answered_.clear();
  return go;
}

void TQORHUBFORM::ReadaFile(const std::string& name) {
  std::string ext = FileKindExtension(name);
  RecordRecentFile(FRecentFiles, name);
  const auto firstLine = readFirstLine(name);
  if (!firstLine) {
    FixFileNameList();
    MsgBox("The file " + name + " cannot be read.", 0, true);
    return;
  }
  if (IsQorpadFirstLine(*firstLine)) ext = ".QPD";
  if (startPaths_.EditorMode && ext != ".QPD") MsgBox(name + " is not a QORPAD file.", 0, true);
  const TWaitCursor wait;
  switch (OpenAsFor(ext)) {
  case TOpenAs::DeckText:
  case TOpenAs::DekText:
    DisposeQORSIMWindows(TagDeckText);
    LookUpCompanions(name);
    OpenTextWindow(name);
    SetItem("Input1", "Input " + name);
    FInputFileName = name;
    break;
  case TOpenAs::QorpadForm:
    DisposeQORSIMWindows(TagQorpadForm);
    LookUpCompanions(name);
    // A deck that cannot be made into a form gets no window; the input stays, so that
    // Windows > Input opens it as text for the user to mend.
    OpenQorpadForm(name);
    SetItem("Input1", "Input " + name);
    FInputFileName = name;
    break;
  case TOpenAs::Plot:
    OpenDocument(std::make_unique<TPlotForm>(), &TPlotForm::Open, name);
    break;
  case TOpenAs::Diagram:
    // The bitmap chosen, whatever the letter case of its extension; a diagram name stands for
    // the picture beside it.
    if (ext != ".DGM") {
      OpenDiagramFile(name);
    } else if (const std::string picture = companionPicture(name); !picture.empty()) {
      OpenDiagramFile(picture);
    } else {
      MsgBox("The diagram " + name + " cannot be shown: neither " + CompanionName(name, ".BMP") +
                 " nor " + CompanionName(name, ".WMF") + " can be read.",
             0, true);
    }
    break;
  case TOpenAs::Table:
    // The file chosen, whatever the letter case of its extension.
    OpenTableFile(name);
    break;
  // The file chosen, whatever the letter case of its extension (its companion name would
  // be another file).
  case TOpenAs::Result:
    ShowResultFile(name, true);
    break;
  case TOpenAs::Listing:
    ShowListing(name, true);
    break;
  case TOpenAs::Text:
    OpenTextWindow(name);
    break;
  }
  FixFileNameList();
}

void TQORHUBFORM::OpenFileItem(int tag) {
  if (tag < 0 || tag >= static_cast<int>(FRecentFiles.size())) return;
  const std::string name = FRecentFiles[tag];
  if (!FileReadable(name)) {
    MsgBox(name + " no longer exists", 2, true);
    FRecentFiles.erase(FRecentFiles.begin() + tag);
    FixFileNameList();
    return;
  }
  QDir::setCurrent(pathToQ(directoryOf(name)));
  OpenFile(name);
  UpdateMenu();
}

void TQORHUBFORM::EditQORPADfile1Click() {
  AnsweredScope scope(answered_);
  FileDialogRequest request;
  request.caption = "Open";
  request.filter = "QORPAD Files|*.QPD|All files|*.*";
  request.fileName = "*.QPD";
  request.defaultExt = "QPD";
  const FileDialogResult chosen = fileDialog(request);
  if (chosen.accepted) {
    const std::string name = pathFromQ(chosen.fileName);
    const auto firstLine = readFirstLine(name);
    const bool annotated =
        FileKindExtension(name) == ".QPD" || (firstLine && IsQorpadFirstLine(*firstLine));
    if (annotated && AskCloseQuestions({TagQorpadForm, TagDeckText, TagDiagram, TagListing,
                                        TagOutput, TagTable, TagPlot})) {
      DisposeQORSIMWindows(TagQorpadForm);
      DisposeQORSIMWindows(TagDeckText);
      FInputFileName = name;
      if (TEditForm* e = OpenTextWindow(name)) e->Tag = TagQorpadText;
      LookUpCompanions(name);
    }
  }
  UpdateMenu();
}

void TQORHUBFORM::Input1Click() {
  for (TDocForm* doc : DocWindows()) {
    if ((doc->Tag == TagDeckText || doc->Tag == TagQorpadForm) &&
        inputFileNameOf(doc) == FInputFileName) {
      MdiArea->setActiveSubWindow(doc);
      doc->showNormal();
      UpdateMenu();
      return;
    }
  }
  if (!FInputFileName.empty()) {
    TEditForm* e = OpenTextWindow(FInputFileName);
    if (e && FileKindExtension(FInputFileName) == ".QPD") e->Tag = TagQorpadText;
  }
  UpdateMenu();
}

void TQORHUBFORM::BringForwardOrOpen(int kind, const std::function<void()>& openCompanion) {
  if (TDocForm* doc = firstOfKind(DocWindows(), kind))
    MdiArea->setActiveSubWindow(doc);
  else if (!FInputFileName.empty())
    openCompanion();
  UpdateMenu();
}

void TQORHUBFORM::Listing1Click() {
  BringForwardOrOpen(TagListing, [this] { GetLSTFile(FInputFileName, true); });
}

void TQORHUBFORM::Table1Click() {
  BringForwardOrOpen(TagTable, [this] { GetTBLFile(FInputFileName, true); });
}

void TQORHUBFORM::Diagram1Click() {
  BringForwardOrOpen(TagDiagram, [this] { GetDGMFile(FInputFileName); });
}

} // namespace qor
