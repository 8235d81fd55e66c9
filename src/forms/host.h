// What the game asks of the windowing system, beyond its drawing surface.
#pragma once

namespace forms {

enum class WindowState { Normal, Minimized, Maximized };

// Screen geometry in twips (15 to the pixel at 96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;

struct TwipsRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// Window-level services. The Qt front end implements it for real; tests use
// a recording fake.
class Host {
 public:
  virtual ~Host() = default;

  virtual WindowState windowState() const = 0;
  // The main window's outer frame on the screen.
  virtual TwipsRect windowRect() const = 0;
  virtual void moveWindow(double left, double top) = 0;
  virtual double screenWidth() const = 0;
  virtual double screenHeight() const = 0;

  // The hourglass over the whole screen while true.
  virtual void setBusy(bool busy) = 0;
  virtual void beep() = 0;
  // Ends the program at once.
  virtual void quit() = 0;

  // The congratulations dialog: created on first use, destroyed when it
  // closes. showDialogModal returns only after the player closed it, and
  // delivers whatever the main window is notified of meanwhile; a host that
  // cannot wait (a page) returns at once and delivers the closing's
  // notifications when it comes. The game calls it last, so both are the same.
  virtual void createDialog() = 0;
  virtual bool dialogExists() const = 0;
  virtual TwipsRect dialogRect() const = 0;
  virtual void setDialogLeft(double left) = 0;
  virtual void setDialogTop(double top) = 0;
  virtual void showDialogModal() = 0;
};

}  // namespace forms
