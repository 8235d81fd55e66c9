// The window icon at every size the painter made.
#pragma once

#include <QIcon>

namespace porteno {

// Its pixmaps share the program's own read-only pages.
QIcon windowIcon();
// Drops those pages from memory once the icon has gone to the window system;
// they are read again if it is needed later. A no-op where this cannot be done.
void releaseWindowIconPages();

}  // namespace porteno
