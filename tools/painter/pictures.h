// The five built-in pictures, drawn from scratch.
#pragma once

#include <QImage>

namespace painter {

// Each one is an indexed image whose palette is the sixteen display colours.
QImage titlePicture();
QImage overMark();
QImage underMark();
QImage congratulationsPicture();
QImage icon();

}  // namespace painter
