// The window icon at every size the painter made.
#pragma once

#include <QIcon>

namespace porteno {

QIcon windowIcon();

}  // namespace porteno
