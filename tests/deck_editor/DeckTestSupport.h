#pragma once
// Decks and type-information files written into a temporary installation for one test, the
// reading of one unit from a deck as the generator's deck reader does it, and a record of what
// the generator tells the user.
#include "deck_editor/logic/Makeqorp_Message.h"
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
using Strings = std::vector<std::string>;

// The installation of the fixtures: the type files of INFO and Header.txt.
inline const std::string kInstallation = QOR_FIXTURES_DIR "/deck_editor";

// What the generator told through Tell(), in order.
class TMessageLog {
public:
  TTellUser Tell() {
    return [this](const std::string& text) { Texts.push_back(text); };
  }
  // The first line of each message: the text without the place that WithPlace adds.
  std::vector<std::string> FirstLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : Texts)
      lines.push_back(text.substr(0, text.find('\n')));
    return lines;
  }
  std::vector<std::string> Texts;
};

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
                          TDeckItemList& variables, const TTellUser& tell) {
  TInputFile deck;
  ASSERT_TRUE(deck.Open(deckPath));
  std::string line;
  ASSERT_TRUE(ReadStatementLine(deck, line));
  TrimBlanks(line);
  unit.Init(deck, line, qorsimDir, variables, tell);
}
