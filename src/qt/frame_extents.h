// What frame the window manager will put round a window, asked before it maps.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace porteno {

// The frame's margins in logical pixels, as the window manager estimates
// them for `window` (which gets its native window for the question). Nothing
// off X11, without a window manager that answers, or after `timeoutMs`.
std::optional<QMargins> requestFrameExtents(QWidget* window, int timeoutMs = 500);

}  // namespace porteno
