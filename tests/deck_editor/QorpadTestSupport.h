#pragma once
// What the deck editor's tests share: a temporary directory for decks and the files they name.
#include "tests/support/CrlfLines.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <string>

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
