#pragma once
// What the document-window tests share: a stand-in for the main window, and file helpers.
#include "workbench/DocForm.h"
#include "workbench/Shared.h"

#include <QMdiArea>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace qor;

// Installs itself as QORHUBFORM for the lifetime of a test.
class FakeMainWindow : public TMainWindowSeam {
public:
  FakeMainWindow() { QORHUBFORM = this; }
  ~FakeMainWindow() override { QORHUBFORM = nullptr; }
  void UpdateMenu() override { ++updates; }
  bool SaveWindowAs(TDocForm* window) override {
    ++saveAsCalls;
    return saveAs ? saveAs(window) : false;
  }
  QMdiArea* mdiArea() override { return &area; }
  bool ConvertDeckEditorUnits(int, int) override { return true; }
  bool OpenFile(const std::string& name) override {
    opened.push_back(name);
    return openAnswer;
  }

  QMdiArea area;
  int updates = 0;
  int saveAsCalls = 0;
  std::vector<std::string> opened; // what OpenFile was asked to open
  bool openAnswer = true;          // false: as if a close question was cancelled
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
