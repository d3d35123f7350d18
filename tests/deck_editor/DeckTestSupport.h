#pragma once
// Decks and type-information files written into a temporary installation for one test, and
// the reading of one unit from a deck as the generator's deck reader does it. The deck model's
// messages come as the program's error boxes, so that the tests script and check them.
#include "deck_editor/Makeqorp_MessageBox.h"
#include "deck_editor/logic/Makeqorp_Unit.h"

#include "platform/text/ShortText.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace qor;

using Bools = std::vector<bool>;

// The installation of the fixtures: the type files of INFO and Header.txt.
inline const std::string kInstallation = QOR_FIXTURES_DIR "/deck_editor";

// Installed once for the whole test program, before any test runs.
inline const bool kDeckMessageBoxInstalled = (InstallDeckMessageBox(), true);

class TTempInstallation {
public:
  TTempInstallation() { QDir(dir_.path()).mkpath("INFO"); }
  std::string Path() const { return dir_.path().toStdString(); }
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::string path = Path() + "/" + relative;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string TypeFile(int typeNo, const std::string& text) const {
    return Write("INFO/TYPE" + std::to_string(typeNo) + ".INF", text);
  }

private:
  QTemporaryDir dir_;
};

inline std::string FixturePath(const std::string& name) {
  return std::string(QOR_FIXTURES_DIR) + "/deck_editor/" + name;
}

// The deck's first statement is a UNIT line; reads that unit with its type information.
inline void ReadFirstUnit(TUnitInfo& unit, const std::string& deckPath, const std::string& qorsimDir,
                          TDeckItemList& variables) {
  TInputFile deck;
  ASSERT_TRUE(deck.Open(deckPath));
  std::string line;
  ASSERT_TRUE(ReadStatementLine(deck, line));
  TrimBlanks(line);
  unit.Init(deck, line, qorsimDir, variables);
}
