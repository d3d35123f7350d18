/*
 * Loads a deck's picture from disk, shows it and prints it. TPicture reads the whole file and then
 * goes by the extension: a .BMP is decoded into a QImage, and a .WMF is turned into SVG by libwmf
 * in MetafileToSvg and kept as an SVG renderer together with its original bytes. TImage sizes
 * itself to the picture and paints it. TDiagramForm puts the image in a scroll area, loads through
 * LoadPicture, saves the picture in its own format and prints it scaled from screen to printer
 * resolution.
 */
#include "workbench/Diagramf.h"

#include "platform/Interaction.h"
#include "platform/Latin1.h"
#include "platform/text/RealCodecs.h"
#include "platform/text/TextFile.h"
#include "workbench/Printu.h"
#include "workbench/Shared.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSvgRenderer>

#include <optional>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace qor {

namespace {

// The extension in upper case with its dot, taken from the last path part only, so a dot in a
// directory name is ignored: "dir.v2/pic.wmf" gives ".WMF". mid(dot, 4) keeps the dot and at most
// three characters, so "x.bmpx" gives ".BMP", and a name without a dot gives an empty text.
QString extensionOf(const QString& fileName) {
  const QString base = fileName.mid(fileName.lastIndexOf('/') + 1);
  const qsizetype dot = base.lastIndexOf('.');
  return dot < 0 ? QString() : base.mid(dot, 4).toUpper();
}

// Falls back to 96 when there is no screen, the same resolution MetafileToSvg asks libwmf to size
// metafiles for.
double screenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

// Drives libwmf's SVG device: it creates the API, opens the bytes from memory, scans for the
// bounding box and the display size at 96 dpi, and plays the records into a stream whose text
// becomes the result. After creation, every failure goes through fail, which sets error and
// empties svg, and the API is destroyed on every path.
QByteArray MetafileToSvg(std::string& wmf, QString& error) {
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR |
                              WMF_OPT_NO_DEBUG;
  wmfAPI* api = nullptr;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    // A failed creation may still leave an API object that has to be destroyed.
    if (api) wmf_api_destroy(api);
    error = "the metafile reader could not be started";
    return {};
  }
  QByteArray svg;
  auto fail = [&](const char* why) {
    error = why;
    svg.clear();
  };
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(wmf.data()), long(wmf.size())) !=
      wmf_E_None) {
    fail("it is not a metafile");
  } else {
    wmfD_Rect bbox{};
    unsigned int width = 0, height = 0;
    if (wmf_scan(api, 0, &bbox) != wmf_E_None ||
        wmf_display_size(api, &width, &height, 96, 96) != wmf_E_None || width == 0 ||
        height == 0) {
      fail("it is not a metafile or it is damaged");
    } else {
      wmf_svg_t* device = WMF_SVG_GetData(api);
      // The stream's collected text and length are read back when it is destroyed below.
      device->out = wmf_stream_create(api, nullptr);
      device->Description = const_cast<char*>("QORHUB diagram");
      device->bbox = bbox;
      device->width = width;
      device->height = height;
      device->flags |= WMF_SVG_INLINE_IMAGES;
      const wmf_error_t played = wmf_play(api, 0, &bbox);
      char* text = nullptr;
      unsigned long length = 0;
      // The stream is destroyed even when playing failed; a null text counts as a failure as well.
      wmf_stream_destroy(api, device->out, &text, &length);
      if (played != wmf_E_None || !text)
        fail("its drawing records are damaged");
      else
        svg = QByteArray(text, qsizetype(length));
    }
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return svg;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// A picture is null only when it holds neither a bitmap nor a metafile renderer.
bool TPicture::IsNull() const { return bitmap_.isNull() && !metafile_; }

QSize TPicture::Size() const { return metafile_ ? metafileSize_ : bitmap_.size(); }

void TPicture::Clear() {
  bitmap_ = QImage();
  metafile_.reset();
  metafileBytes_.clear();
}

bool TPicture::Load(const QString& fileName, QString& error) {
  // Cleared first, so any failed load leaves a null picture of size 0 x 0.
  Clear();
  const QString ext = extensionOf(fileName);
  // The room for the whole file is taken from its size before anything is read, so that a file
  // larger than memory is refused at once.
  bool noMemory = false;
  std::optional<std::string> bytes = readFileBytes(pathFromQ(fileName), &noMemory);
  if (!bytes) {
    error = noMemory ? "Insufficient memory available for the picture " + fileName + "."
                     : "The picture " + fileName + " cannot be read.";
    return false;
  }
  if (ext == ".WMF") {
    QString why;
    const QByteArray svg = MetafileToSvg(*bytes, why);
    // The renderer is built even from an empty SVG, so one test covers empty output, SVG that
    // cannot be rendered and a zero default size.
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (svg.isEmpty() || !renderer->isValid() || renderer->defaultSize().isEmpty()) {
      // why holds libwmf's reason; when the conversion succeeded but the SVG cannot be rendered, a
      // general reason is given instead.
      error = "The picture " + fileName + " cannot be shown: " +
              (why.isEmpty() ? QString("its drawing cannot be rendered") : why) + ".";
      return false;
    }
    metafileSize_ = renderer->defaultSize();
    metafile_ = std::move(renderer);
    // The original bytes are kept so that Save writes the metafile itself, not the SVG.
    metafileBytes_ = std::move(*bytes);
    return true;
  }
  if (ext == ".BMP") {
    // fromRawData wraps the bytes without copying them; they outlive this call, and the image
    // decodes into its own pixel data.
    if (bitmap_.loadFromData(QByteArray::fromRawData(bytes->data(), qsizetype(bytes->size())),
                             "BMP"))
      return true;
    error = "The picture " + fileName + " cannot be shown: it is not a readable bitmap.";
    return false;
  }
  // Any other extension, including none at all, is refused.
  error = "The picture " + fileName + " cannot be shown: only .BMP and .WMF pictures are known.";
  return false;
}

// Stretches the picture to fill target; a null picture draws nothing.
void TPicture::Draw(QPainter& painter, const QRect& target) const {
  if (metafile_)
    metafile_->render(&painter, QRectF(target));
  else if (!bitmap_.isNull())
    painter.drawImage(target, bitmap_);
}

// A metafile is written back byte for byte. A bitmap is first encoded to BMP in memory, so nothing
// is written when the picture is null or encoding fails.
bool TPicture::Save(const QString& fileName) const {
  if (metafile_) return replaceFileAtomically(pathFromQ(fileName), metafileBytes_);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (bitmap_.isNull() || !bitmap_.save(&buffer, "BMP")) return false;
  return replaceFileAtomically(pathFromQ(fileName), bytes.toStdString());
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::PictureChanged() {
  // A fixed size lets the scroll area scroll over the whole picture at its own size.
  setFixedSize(Picture.Size());
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Picture.Draw(painter, rect());
}

TDiagramForm::TDiagramForm(QWidget* parent) : TDocForm(TagDiagram, parent) {
  setObjectName("DiagramForm");
  setWindowTitle("Diagram");
  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName("ScrollBox1");
  // A picture smaller than the box sits at its top-left corner.
  ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image = new TImage;
  Image->setObjectName("Image");
  ScrollBox->setWidget(Image);
  setWidget(ScrollBox);
}

bool TDiagramForm::LoadPicture(const std::string& fileName) {
  QString error;
  const bool ok = Image->Picture.Load(pathToQ(fileName), error);
  // Runs after a failed load too; the picture was cleared, so no stale image stays on screen.
  Image->PictureChanged();
  if (!ok) tell(MsgType::Error, error);
  return ok;
}

bool TDiagramForm::SavePicture(const QString& fileName) {
  if (Image->Picture.Save(fileName)) return true;
  tell(MsgType::Error, "The file " + fileName + " cannot be written: " +
                           pathToQ(WriteFailureReason()) + ".");
  return false;
}

void TDiagramForm::FormActivate() {
  // The window kind is set again before the base activation reports this window to the main
  // window.
  Tag = TagDiagram;
  TDocForm::FormActivate();
}

void TDiagramForm::Print(TPrintJob& job) {
  // Printer pixels per screen pixel: at 600 printer pixels per inch and a 96 dpi screen, the scale
  // is 6.25, so a 200 x 100 picture prints as 1250 x 625.
  const long double scale = job.PixelsPerInch / static_cast<long double>(screenPixelsPerInch());
  const QSize size = Image->Picture.Size();
  const int width = int(Round(size.width() * scale));
  const int height = int(Round(size.height() * scale));
  Image->Picture.Draw(*job.Canvas, QRect(job.Left, job.Y, width, height));
  // Advances by the picture's height in whole lines, rounded down: 625 pixels at a line height of
  // 50 advance 12 lines. A zero line height advances none.
  job.NextLine(job.LineHeight > 0 ? height / job.LineHeight : 0);
}

} // namespace qor
