#pragma once
// Images that a window draws into for as long as it lives, as large as the screen: their pixels
// lie in pages of 2 MB where the system gives them, because drawing down a column touches a new
// 4 KB page at every row of such an image, and the address translations of so many pages cost
// more than the pixels written.
#include <QImage>
#include <QSize>

namespace qor {

// An image of the size and format whose pixels are not yet set, as QImage(size, format) gives
// it; a null image when there is no memory for it.
QImage LargeImage(QSize size, QImage::Format format);

} // namespace qor
