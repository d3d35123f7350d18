#pragma once
// The diagram window: the picture that belongs to a deck, a bitmap (".BMP") or a metafile
// (".WMF"), shown at its own size in a scrolling box.
#include "workbench/DocForm.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QScrollArea;
class QSvgRenderer;

namespace qor {

// A picture loaded by the extension of its file: a bitmap, or a metafile drawn as vectors.
class TPicture {
public:
  TPicture();
  ~TPicture();
  // False with a message for the user in error when the file cannot be shown.
  bool Load(const QString& fileName, QString& error);
  // No picture.
  void Clear();
  bool IsNull() const;
  QSize Size() const;  // screen pixels
  void Draw(QPainter& painter, const QRect& target) const;
  // Writes the picture to fileName in its own format; false when that failed.
  bool Save(const QString& fileName) const;

private:
  QImage bitmap_;
  std::unique_ptr<QSvgRenderer> metafile_;
  std::string metafileBytes_;
  QSize metafileSize_;
};

// A metafile rendered as SVG text; empty (with a reason in error) when it cannot be read. The
// reader takes the bytes as a writable buffer (without a copy of them); it reads them only.
QByteArray MetafileToSvg(std::string& wmf, QString& error);

// The image control: as large as its picture.
class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget* parent = nullptr);
  TPicture Picture;
  void PictureChanged();

protected:
  void paintEvent(QPaintEvent* event) override;
};

class TDiagramForm : public TDocForm {
  Q_OBJECT
public:
  explicit TDiagramForm(QWidget* parent = nullptr);

  QScrollArea* ScrollBox;
  TImage* Image;

  // Loads the picture by its extension; false (after a message) when it cannot be shown.
  bool LoadPicture(const std::string& fileName);
  QSize PictureSize() const { return Image->Picture.Size(); }
  // Save as of the diagram: the picture in its own format.
  bool SavePicture(const QString& fileName);

  void FormActivate() override;
  // The picture stretched by printer pixels per screen pixel, advancing the job's Y by its height.
  void Print(TPrintJob& job) override;
};

} // namespace qor
