// The menus of the main window: their layout, the reduction of editor mode, the menu state,
// the recent-file entries and the handlers that only refresh or hand over.
#include "qorhub/Qorhub.h"

#include "deck_editor/Qorpad.h"
#include "platform/Latin1.h"
#include "workbench/DocForm.h"
#include "workbench/logic/QorhubRules.h"
#include "workbench/Setup.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace qor {

namespace {

// One menu entry: the name is the object name that Item() and Menu() look up later, and a caption
// of "-" makes a separator instead of a text item.
struct ItemDef {
  const char* name;
  const char* caption;
};

// Eleven entries, which is the normal-mode base count in FixFileNameList. Editor mode deletes
// New1, Setup1 and N7, which leaves eight.
const ItemDef kFile[] = {{"New1", "&New"},          {"Open1", "&Open"},
                         {"Save1", "&Save"},        {"Saveas1", "Save &as"},
                         {"N5", "-"},               {"Print1", "&Print"},
                         {"PrintSetup1", "Print Setup"}, {"N6", "-"},
                         {"Setup1", "Se&tup"},      {"N7", "-"},
                         {"Exit1", "E&xit"}};
const ItemDef kEdit[] = {{"Cut1", "Cut"},         {"Copy1", "&Copy"},
                         {"Paste1", "&Paste"},    {"Clear1", "Clear"},
                         {"N2", "-"},             {"Find1", "&Find"},
                         {"Replace1", "&Replace"}, {"SearchAgain1", "Search &Again"}};
const ItemDef kQorsim[] = {{"Calculate1", "&Calculate"},
                           {"RunTable1", "&Run Table"},
                           {"N3", "-"},
                           {"CompileModule1", "&Compile Module"},
                           {"RebuildQORSIM1", "&Rebuild QORSIM"},
                           {"N4", "-"},
                           {"ExecuteCommand1", "Execute User Command"}};
const ItemDef kQorpad[] = {{"MakeQORPADfile1", "Make QORPAD file"},
                           {"EditQORPADfile1", "&Edit QORPAD file"}};
const ItemDef kParametrics[] = {{"NewTable1", "&New Table"},
                                {"AlterTable1", "&Alter Table"},
                                {"InsertDeleteRuns1", "&Insert/Delete Runs"},
                                {"InsertDeleteVars1", "Insert/Delete Vars"}};
const ItemDef kUtilities[] = {{"PLANIX1", "PLANIX"}, {"MURAXO", "MURAXO"}, {"ZEV1", "ZEV"},
                              {"TIDEX1", "TIDEX"},   {"DEBUG1", "GRIDDER"}};
const ItemDef kPlot[] = {{"NewPlot1", "&New Plot"},
                         {"OverlayPlot1", "&Overlay Plot"},
                         {"ModifyPlot1", "&Modify Plot"}};
const ItemDef kHelp[] = {{"QORSIMIndex1", "QOR&HUB Index"},
                         {"TypesIndex1", "Ty&pes Index"},
                         {"QORSIMIndex2", "&QORSIM Index"},
                         {"QORSIMErrorMessges1", "QORSIM &Error Messages"},
                         {"N8", "-"},
                         {"AboutQORHUB1", "&About QORHUB"}};

// The action is parented to the given menu, so deleting that menu deletes the action too.
QAction* makeItem(QObject* owner, const char* name, const QString& caption) {
  auto* a = new QAction(owner);
  a->setObjectName(name);
  if (caption == "-")
    a->setSeparator(true);
  else
    a->setText(caption);
  return a;
}

// The menu's own action gets the menu's name as well. Item() can then reach a whole menu by name,
// so "Output1" enables or disables the Output submenu.
template <std::size_t N>
QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption, const ItemDef (&items)[N]) {
  auto* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  for (const auto& item : items) menu->addAction(makeItem(menu, item.name, item.caption));
  return menu;
}

} // namespace

// findChild searches the whole object tree under the window, so it finds actions owned by any
// menu. It returns null when the name is gone, for example after editor mode has deleted the item.
QAction* TQORHUBFORM::Item(const char* name) const { return findChild<QAction*>(name); }

// Finds the first QMenu with this object name anywhere under the window, or null when there is
// none.
QMenu* TQORHUBFORM::Menu(const char* name) const { return findChild<QMenu*>(name); }

// The Windows menu is built by hand because it holds the Output submenu between plain items.
void TQORHUBFORM::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  FileMenu = addMenu(bar, "File1", "&File", kFile);
  addMenu(bar, "Edit1", "&Edit", kEdit);
  addMenu(bar, "QORSIM1", "&QORSIM", kQorsim);
  addMenu(bar, "QORPAD1", "Q&ORPAD", kQorpad);
  addMenu(bar, "Parametrics1", "&Parametrics", kParametrics);
  QMenu* utilities = addMenu(bar, "Utilities1", "&Utilities", kUtilities);
  QMenu* plot = addMenu(bar, "Plot1", "&Plot", kPlot);

  WindowsMenu = bar->addMenu("&Windows");
  WindowsMenu->setObjectName("Windows1");
  WindowsMenu->menuAction()->setObjectName("Windows1");
  WindowsMenu->addAction(makeItem(WindowsMenu, "Input1", "Input"));
  QMenu* output = WindowsMenu->addMenu("Output");
  output->setObjectName("Output1");
  output->menuAction()->setObjectName("Output1");
  // A placeholder. GetOUTFile clears the submenu and fills it with one item per output file found.
  output->addAction(makeItem(output, "Nameout1", "Name.out"));
  for (const ItemDef& d : {ItemDef{"Listing1", "Listing"}, ItemDef{"Table1", "Table"},
                           ItemDef{"Diagram1", "Diagram"}, ItemDef{"N1", "-"},
                           ItemDef{"Tile1", "&Tile"}, ItemDef{"Cascade1", "&Cascade"}})
    WindowsMenu->addAction(makeItem(WindowsMenu, d.name, d.caption));
  // The companion entries stay disabled until SetItem gives them a file caption. "Output1" here is
  // the submenu's own action.
  for (const char* name : {"Input1", "Output1", "Listing1", "Table1", "Diagram1"})
    Item(name)->setEnabled(false);
  addMenu(bar, "Help1", "&Help", kHelp);

  Item("Calculate1")->setShortcut(Qt::Key_F8);

  // The named item must exist when this runs, so this wiring has to follow the menu construction
  // above.
  auto on = [this](const char* name, void (TQORHUBFORM::*handler)()) {
    connect(Item(name), &QAction::triggered, this, handler);
  };
  on("Setup1", &TQORHUBFORM::Setup1Click);
  on("New1", &TQORHUBFORM::New1Click);
  on("Open1", &TQORHUBFORM::Open1Click);
  on("Save1", &TQORHUBFORM::Save1Click);
  on("Saveas1", &TQORHUBFORM::Saveas1Click);
  on("Print1", &TQORHUBFORM::Print1Click);
  on("PrintSetup1", &TQORHUBFORM::PrintSetup1Click);
  on("Cut1", &TQORHUBFORM::Cut1Click);
  on("Copy1", &TQORHUBFORM::Copy1Click);
  on("Paste1", &TQORHUBFORM::Paste1Click);
  on("Clear1", &TQORHUBFORM::Clear1Click);
  on("Find1", &TQORHUBFORM::Find1Click);
  on("Replace1", &TQORHUBFORM::Replace1Click);
  on("SearchAgain1", &TQORHUBFORM::SearchAgain1Click);
  on("MakeQORPADfile1", &TQORHUBFORM::MakeQORPADfile1Click);
  on("EditQORPADfile1", &TQORHUBFORM::EditQORPADfile1Click);
  on("Input1", &TQORHUBFORM::Input1Click);
  on("Listing1", &TQORHUBFORM::Listing1Click);
  on("Table1", &TQORHUBFORM::Table1Click);
  on("Diagram1", &TQORHUBFORM::Diagram1Click);
  on("QORSIMIndex1", &TQORHUBFORM::QORHUBIndex1Click);
  on("TypesIndex1", &TQORHUBFORM::TypesIndex1Click);
  on("QORSIMIndex2", &TQORHUBFORM::QORSIMIndex2Click);
  on("QORSIMErrorMessges1", &TQORHUBFORM::QORSIMErrorMessages1Click);
  on("Calculate1", &TQORHUBFORM::Calculate1Click);
  on("RunTable1", &TQORHUBFORM::RunTable1Click);
  on("NewTable1", &TQORHUBFORM::NewTable1Click);
  on("AlterTable1", &TQORHUBFORM::AlterTable1Click);
  on("InsertDeleteRuns1", &TQORHUBFORM::InsertDeleteRuns1Click);
  on("InsertDeleteVars1", &TQORHUBFORM::InsertDeleteVars1Click);
  on("NewPlot1", &TQORHUBFORM::NewPlot1Click);
  on("OverlayPlot1", &TQORHUBFORM::OverlayPlot1Click);
  on("ModifyPlot1", &TQORHUBFORM::ModifyPlot1Click);
  on("CompileModule1", &TQORHUBFORM::CompileModule1Click);
  on("RebuildQORSIM1", &TQORHUBFORM::RebuildQORSIM1Click);
  on("ExecuteCommand1", &TQORHUBFORM::ExecuteCommand1Click);
  on("PLANIX1", &TQORHUBFORM::PLANIX1Click);
  on("MURAXO", &TQORHUBFORM::MURAXO1Click);
  on("ZEV1", &TQORHUBFORM::ZEV1Click);
  on("TIDEX1", &TQORHUBFORM::TIDEX1Click);
  on("DEBUG1", &TQORHUBFORM::GRIDDER1Click);
  on("Exit1", &TQORHUBFORM::Exit1Click);
  on("Tile1", &TQORHUBFORM::Tile1Click);
  on("Cascade1", &TQORHUBFORM::Cascade1Click);
  on("AboutQORHUB1", &TQORHUBFORM::AboutQORHUB1Click);
  // These refresh on aboutToShow, so the Plot states, the Utilities caption and the window list
  // are current each time the menu opens.
  connect(utilities, &QMenu::aboutToShow, this, &TQORHUBFORM::Utilities1Click);
  connect(plot, &QMenu::aboutToShow, this, &TQORHUBFORM::Plot1Click);
  connect(WindowsMenu, &QMenu::aboutToShow, this, &TQORHUBFORM::FillWindowList);
}

// Must run once, after BuildMenus. A second run finds no Help1 menu, because the first run deleted
// it.
void TQORHUBFORM::ReduceMenusForEditorMode() {
  // Help, Utilities, QORPAD and Edit go; the menus are deleted with their items.
  for (const char* name : {"Help1", "Utilities1", "QORPAD1", "Edit1"}) {
    QMenu* menu = Menu(name);
    menuBar()->removeAction(menu->menuAction());
    delete menu;
  }
  for (const char* name : {"New1", "Setup1", "N7", "CompileModule1", "RebuildQORSIM1",
                           "ExecuteCommand1", "N3"})
    delete Item(name);

  QMenu* qorsim = Menu("QORSIM1");
  // A position past the end appends, because insertAction with null adds at the end. Worked on the
  // reduced QORSIM menu (Calculate, Run Table, N4), the four inserts give: Calculate, Run Table,
  // SI Units, English Units, separator, User Command, N4.
  auto insertAt = [](QMenu* menu, int position, QAction* action) {
    const auto actions = menu->actions();
    menu->insertAction(position < actions.size() ? actions[position] : nullptr, action);
  };
  FSIUnitsItem = makeItem(qorsim, "SIUnits", "SI Units");
  FEnglishUnitsItem = makeItem(qorsim, "EnglishUnits", "English Units");
  FUserCommandItem = makeItem(qorsim, "UserCommand", "User Command");
  FSIUnitsItem->setCheckable(true);
  FEnglishUnitsItem->setCheckable(true);
  insertAt(qorsim, 2, FSIUnitsItem);
  insertAt(qorsim, 3, FEnglishUnitsItem);
  insertAt(qorsim, 4, makeItem(qorsim, "UnitsSeparator", "-"));
  insertAt(qorsim, 5, FUserCommandItem);
  ShowUnitChecks();
  connect(FSIUnitsItem, &QAction::triggered, this, &TQORHUBFORM::SIUnitsClick);
  connect(FEnglishUnitsItem, &QAction::triggered, this, &TQORHUBFORM::EngUnitsClick);
  connect(FUserCommandItem, &QAction::triggered, this, &TQORHUBFORM::ExecuteCommand1Click);

  // The Windows menu has eight fixed actions at this point (Input through Cascade), so positions 8
  // and 9 append. The window list that FillWindowList adds later comes after About QORPAD.
  insertAt(WindowsMenu, 8, makeItem(WindowsMenu, "AboutSeparator", "-"));
  FAboutItem = makeItem(WindowsMenu, "AboutQORPAD", "About QORPAD");
  insertAt(WindowsMenu, 9, FAboutItem);
  connect(FAboutItem, &QAction::triggered, this, &TQORHUBFORM::AboutQORHUB1Click);
}

// Menu states follow ActiveChild only while some subwindow exists. With none open, tag 0 and an
// empty file name are passed.
void TQORHUBFORM::UpdateMenu() {
  const bool anyWindow = !MdiArea->subWindowList().isEmpty();
  TDocForm* active = anyWindow ? ActiveChild.data() : nullptr;
  const std::string fileName = active ? TextFileNameOf(active) : std::string();
  // MenuChanges can name items that editor mode has deleted; the null check skips those names.
  for (const auto& [name, enabled] :
       MenuChanges(active ? active->Tag : 0, fileName, FPlotFileName))
    if (QAction* a = Item(name.c_str())) a->setEnabled(enabled);
}

// The base is the count of fixed File items: 11, or 8 once editor mode has removed three.
// Everything past base plus one (the recent-files separator) is deleted. The separator is added
// only when exactly the base remains.
void TQORHUBFORM::FixFileNameList() {
  const int base = startPaths_.EditorMode ? 8 : 11;
  while (FileMenu->actions().size() > base + 1) delete FileMenu->actions().last();
  if (FileMenu->actions().size() == base) {
    QAction* separator = makeItem(FileMenu, "RecentSeparator", "-");
    FileMenu->addAction(separator);
  }
  const auto captions = RecentFileCaptions(FRecentFiles);
  // The captions are listed newest first. With three recent files, the first caption opens index 2
  // and the last opens index 0. OpenFileItem checks the index against the list again when the item
  // is clicked.
  for (std::size_t k = 0; k < captions.size(); ++k) {
    const int tag = static_cast<int>(FRecentFiles.size() - 1 - k);
    QAction* a = makeItem(FileMenu, "RecentFile", menuText(captions[k]));
    connect(a, &QAction::triggered, this, [this, tag] { OpenFileItem(tag); });
    FileMenu->addAction(a);
  }
}

void TQORHUBFORM::FillWindowList() {
  // Deleting an action also removes it from the menu, so the previous list goes before the new one
  // is appended.
  for (QAction* a : windowListItems_) delete a;
  windowListItems_.clear();
  const auto windows = MdiArea->subWindowList();
  if (windows.isEmpty()) return;
  windowListItems_.push_back(WindowsMenu->addSeparator());
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    // Windows are numbered from 1 with an & accelerator, so the first window shows as "&1 title".
    QAction* a = WindowsMenu->addAction(QString("&%1 %2").arg(i + 1).arg(
        menuText(w->windowTitle())));
    a->setCheckable(true);
    a->setChecked(w == MdiArea->activeSubWindow());
    // The QPointer turns a click on the item of a window closed since the menu opened into a
    // no-op.
    connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (w) MdiArea->setActiveSubWindow(w);
    });
    windowListItems_.push_back(a);
  }
}

void TQORHUBFORM::Plot1Click() { UpdateMenu(); }

void TQORHUBFORM::Utilities1Click() {
  // Only the caption changes. The object name stays PLANIX1, so the handler and Item lookups are
  // unaffected.
  Item("PLANIX1")->setText(Settings.VeltrixMode ? "VELTRIX" : "PLANIX");
}

// SI is checked only for exactly 1. Any other stored value, including one that is neither 1 nor 2,
// shows English checked.
void TQORHUBFORM::ShowUnitChecks() {
  FSIUnitsItem->setChecked(Settings.UnitSystem == 1);
  FEnglishUnitsItem->setChecked(Settings.UnitSystem != 1);
}

// The check runs over all windows before any conversion. The first window that refuses is brought
// forward and nothing is converted. With no deck editor windows open, it returns true.
bool TQORHUBFORM::ConvertDeckEditorUnits(int oldSystem, int newSystem) {
  std::vector<TQORPADForm*> forms;
  for (TDocForm* doc : DocWindows())
    if (auto* form = qobject_cast<TQORPADForm*>(doc)) forms.push_back(form);
  // The windows share the setting: every one switches, or none does.
  for (TQORPADForm* form : forms) {
    if (!form->CheckUnitSwitch(oldSystem, newSystem)) {
      MdiArea->setActiveSubWindow(form);
      return false;
    }
  }
  for (TQORPADForm* form : forms) {
    form->ConvertUnits(oldSystem, newSystem);
    form->update();
  }
  return true;
}

// The switches convert from the other system whatever the setting held before: a settings
// file may hold a number that is neither. A refused switch leaves the setting as it was.
void TQORHUBFORM::SIUnitsClick() {
  // Clicking a checkable action toggles its check mark, so ShowUnitChecks always runs to show the
  // real setting. That includes a click on the system already in use, which converts nothing.
  if (Settings.UnitSystem != 1 && ConvertDeckEditorUnits(2, 1)) Settings.UnitSystem = 1;
  ShowUnitChecks();
}

void TQORHUBFORM::EngUnitsClick() {
  // The same as SIUnitsClick, with 2 for English: a value already 2 converts nothing, and a
  // refused conversion leaves the setting unchanged.
  if (Settings.UnitSystem != 2 && ConvertDeckEditorUnits(1, 2)) Settings.UnitSystem = 2;
  ShowUnitChecks();
}

} // namespace qor
