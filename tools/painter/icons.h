// The application icon at the sizes desktops ask for, all from the one 32 x 32 picture.
#pragma once

#include <QByteArray>
#include <QImage>

namespace painter {

// Whole multiples repeat each pixel; smaller sizes drop rows and columns that repeat their
// neighbours on both sides, so every edge and bevel keeps its full pixels; sizes between
// multiples are the next multiple up, reduced so.
QImage iconAt(const QImage& icon, int size);
// The picture's pixels as rectangles, one per run of a colour along a row.
QByteArray iconSvg(const QImage& icon);

}  // namespace painter
