#pragma once
// What the document-window tests share: a stand-in for the main window, and file helpers.
#include "workbench/DocForm.h"
#include "workbench/Shared.h"

#include <QMdiArea>
#include <QPointer>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace qor;

// A stand-in for the main window: it owns the document windows given to it, as the main
// window does, in an MDI area of its own.
class FakeMainWindow : public TMainWindowSeam {
public:
  const TStartPaths& StartPaths() const override { return startPaths; }
  TDocForm* ActiveDocument() const override { return activeChild.data(); }
  void DocumentActivated(TDocForm* window) override { activeChild = window; }
  TDocForm* LastDeckEditor() const override { return lastQorpadForm.data(); }
  std::string VersionText() const override { return versionText; }
  void UpdateMenu() override { ++updates; }
  bool SaveWindowAs(TDocForm* window) override {
    ++saveAsCalls;
    return saveAs ? saveAs(window) : false;
  }
  void AddDocument(TDocForm* window) override {
    window->SetMainWindow(*this);
    area.addSubWindow(window);
  }
  bool ReleaseDocument(TDocForm* window, TRelease how) override {
    if (how == TRelease::AfterCloseQuestion && !window->FormCloseQuery()) return false;
    ++releases;
    area.removeSubWindow(window);
    window->deleteLater();
    return true;
  }
  std::vector<TDocForm*> DocWindows() const override {
    std::vector<TDocForm*> out;
    for (QMdiSubWindow* w : area.subWindowList())
      if (auto* doc = qobject_cast<TDocForm*>(w)) out.push_back(doc);
    return out;
  }
  bool ConvertDeckEditorUnits(int, int) override { return true; }
  void ModifyPlot(TDocForm* plot) override { modifiedPlots.push_back(plot); }
  bool OpenFile(const std::string& name) override {
    opened.push_back(name);
    if (whileOpening) whileOpening();
    return openAnswer;
  }

  QMdiArea area;
  TStartPaths startPaths;
  QPointer<TDocForm> activeChild;    // the main window's ActiveChild
  QPointer<TDocForm> lastQorpadForm; // and its LastQorpadForm
  std::string versionText;
  int updates = 0;
  int saveAsCalls = 0;
  int releases = 0;
  std::vector<TDocForm*> modifiedPlots; // what ModifyPlot was asked to show
  std::vector<std::string> opened; // what OpenFile was asked to open
  bool openAnswer = true;          // false: as if a close question was cancelled
  std::function<void()> whileOpening; // what happens while OpenFile opens (its questions)
  std::function<bool(TDocForm*)> saveAs;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
