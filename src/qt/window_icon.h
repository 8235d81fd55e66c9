// The window icon at every size the painter made.
#pragma once

#include <QIcon>

namespace porteno {

// Its pixmaps share the program's own read-only pages.
QIcon windowIcon();

}  // namespace porteno
