// The built-in pictures as the program shows them.
#pragma once

#include <QImage>

#include "forms/controls.h"

namespace porteno {

// The embedded picture; a null image only if the build lost its resources.
QImage picture(forms::Picture which);

}  // namespace porteno
