#pragma once
// What the deck editor's tests share: a temporary directory for decks and the files they name,
// and a record of the deck model's messages.
#include "deck_editor/logic/Makeqorp_Message.h"
#include "tests/support/CrlfLines.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace qor;

class TDeckDir {
public:
  std::string Path() const { return dir_.path().toStdString(); }
  std::string File(const std::string& name) const { return Path() + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = File(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    if (!in) return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) const { return QFile::exists(QString::fromStdString(File(name))); }
  // A bitmap of the size, for the pictures of forms.
  std::string Picture(const std::string& name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(QString::fromStdString(File(name)), "BMP");
    return File(name);
  }

private:
  QTemporaryDir dir_;
};

// Records the deck model's messages while it lives, in place of the installed sink.
class TMessageLog {
public:
  TMessageLog() {
    previous_ = SetDeckMessageSink([this](const std::string& text) { Texts.push_back(text); });
  }
  ~TMessageLog() { SetDeckMessageSink(std::move(previous_)); }
  std::vector<std::string> Texts;

private:
  TDeckMessageSink previous_;
};
