// The window-level services the game asks of the page, passed to its script.
#include "web/web_host.h"

#include <emscripten.h>

#include <cmath>

#include "game/form1.h"
#include "game/form2.h"

// The page's script hands these in as Module.host when it starts the module.
EM_JS(void, porteno_js_busy, (int busy), { Module.host.busy(busy != 0); });
EM_JS(void, porteno_js_beep, (), { Module.host.beep(); });
EM_JS(void, porteno_js_quit, (), { Module.host.quit(); });
EM_JS(void, porteno_js_show_dialog, (int left, int top), { Module.host.showDialog(left, top); });
EM_JS(int, porteno_js_screen_width, (), { return Module.host.screenWidth(); });
EM_JS(int, porteno_js_screen_height, (), { return Module.host.screenHeight(); });

namespace porteno::web {

namespace {

double twips(int pixels) { return pixels * forms::kTwipsPerPixel; }

// Converts twips to whole pixels for the page's script. NaN and infinities become 0, and the
// result is held to a million either way, because casting a double outside int's range is
// undefined; 2.5e6 pixels, say, comes out as 1000000.
int pixels(double twips) {
  if (!std::isfinite(twips)) return 0;
  const double px = std::round(twips / forms::kTwipsPerPixel);
  return px < -1.0e6 ? -1000000 : px > 1.0e6 ? 1000000 : static_cast<int>(px);
}

}  // namespace

forms::TwipsRect WebHost::windowRect() const {
  return {0, 0, twips(game::Form1::kClientWidth), twips(game::Form1::kClientHeight + kMenuBarHeight)};
}

double WebHost::screenWidth() const { return twips(porteno_js_screen_width()); }

double WebHost::screenHeight() const { return twips(porteno_js_screen_height()); }

void WebHost::setBusy(bool busy) { porteno_js_busy(busy ? 1 : 0); }

void WebHost::beep() { porteno_js_beep(); }

void WebHost::quit() { porteno_js_quit(); }

forms::TwipsRect WebHost::dialogRect() const {
  if (!dialog_) return {};
  // The frame counts on both sides: 2 * 3 = 6 pixels more in width, and 6 + 18 = 24 more in height
  // with the title bar.
  return {dialogLeft_, dialogTop_, twips(game::Form2::kClientWidth + 2 * kDialogFrame),
          twips(game::Form2::kClientHeight + 2 * kDialogFrame + kDialogTitleHeight)};
}

void WebHost::showDialogModal() {
  if (!dialog_) return;
  // Set before the script is called, so a dialogClosed() arriving during that call already returns
  // true.
  shown_ = true;
  porteno_js_show_dialog(pixels(dialogLeft_), pixels(dialogTop_));
}

bool WebHost::dialogClosed() {
  // Read before the flags are cleared: a repeated call returns false, and showing the dialog again
  // needs a new createDialog().
  const bool was = shown_;
  shown_ = false;
  dialog_ = false;
  return was;
}

}  // namespace porteno::web
