#include "platform/LargeImage.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace qor {

namespace {

constexpr std::size_t kLargePage = std::size_t{1} << 21;

struct Mapping {
  void* start;
  std::size_t length;
};

void Unmap(void* info) {
  const auto* m = static_cast<Mapping*>(info);
  ::munmap(m->start, m->length);
  delete m;
}

} // namespace

QImage LargeImage(QSize size, QImage::Format format) {
  const int depth = int(QImage::toPixelFormat(format).bitsPerPixel());
  // Rows of whole 32-bit words, as QImage lays them out itself.
  const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
  const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
  if (size.isEmpty() || bytes < kLargePage) return QImage(size, format);
  // Mapped with a large page to spare, then cut to start and end on large-page boundaries, so
  // that every page of it can be a large one.
  const std::size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* raw = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return {};
  const auto begin = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (begin + kLargePage - 1) & ~(kLargePage - 1);
  if (aligned > begin) ::munmap(raw, aligned - begin);
  if (const std::size_t tail = begin + length + kLargePage - (aligned + length); tail > 0)
    ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* start = reinterpret_cast<void*>(aligned);
  ::madvise(start, length, MADV_HUGEPAGE);
  auto* mapping = new (std::nothrow) Mapping{start, length};
  if (!mapping) {
    ::munmap(start, length);
    return {};
  }
  QImage image(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format,
               &Unmap, mapping);
  if (image.isNull()) Unmap(mapping);
  return image;
}

} // namespace qor
