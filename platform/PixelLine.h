#pragma once
// One-pixel lines in the manner of the old drawing calls: a line from its start towards its
// end, the end pixel left out, so that a chain of lines draws every joint once.
class QPainter;

namespace qor {

// A line from (x0, y0) towards (x1, y1) without its end pixel, in the painter's solid pen,
// whose cap it sets as the direction needs; a line of no length draws nothing.
void LineTo(QPainter& p, int x0, int y0, int x1, int y1);

} // namespace qor
