// Plain models of the controls the game drives; the front end mirrors them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace forms {

// Every model calls `changed` after a setter really changed something, so a
// front end can refresh just that widget.
class ControlModel {
 public:
  std::function<void()> changed;

 protected:
  void notify() const {
    if (changed) changed();
  }
  // Sets a field and tells the front end, unless nothing changed.
  template <typename T>
  void assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    notify();
  }
};

// A text label. Captions are UTF-8; colours are display colour numbers, the
// background an RGB value since the status label's light yellow is not one.
class Label : public ControlModel {
 public:
  Label(int left, int top, int width, int height, std::string caption, std::uint32_t backgroundRgb,
        int textColour)
      : left_(left),
        top_(top),
        width_(width),
        height_(height),
        caption_(std::move(caption)),
        backgroundRgb_(backgroundRgb),
        textColour_(textColour) {}

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t backgroundRgb() const { return backgroundRgb_; }

  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption) { assign(caption_, caption); }
  int textColour() const { return textColour_; }
  void setTextColour(int colour) { assign(textColour_, colour); }

 private:
  int left_, top_, width_, height_;
  std::string caption_;
  std::uint32_t backgroundRgb_;
  int textColour_;
};

// The built-in pictures a picture control can show.
enum class Picture : std::uint8_t { Title, Over, Under, Congratulations, Icon };

// A picture control; with a border the picture sits one pixel inside it.
class ImageBox : public ControlModel {
 public:
  ImageBox(Picture picture, int left, int top, int width, int height, bool border, bool visible)
      : picture_(picture),
        left_(left),
        top_(top),
        width_(width),
        height_(height),
        border_(border),
        visible_(visible) {}

  Picture picture() const { return picture_; }
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool border() const { return border_; }
  bool visible() const { return visible_; }

  void setLeft(int left) { assign(left_, left); }
  void setTop(int top) { assign(top_, top); }
  void setVisible(bool visible) { assign(visible_, visible); }

 private:
  Picture picture_;
  int left_, top_, width_, height_;
  bool border_;
  bool visible_;
};

// A filled rectangle in a display colour.
class Shape : public ControlModel {
 public:
  Shape(int fillColour, int left, int top, int width, int height)
      : fillColour_(fillColour), left_(left), top_(top), width_(width), height_(height) {}

  int fillColour() const { return fillColour_; }
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool visible() const { return visible_; }

  void setLeft(int left) { assign(left_, left); }
  void setWidth(int width) { assign(width_, width); }
  void setVisible(bool visible) { assign(visible_, visible); }

 private:
  int fillColour_;
  int left_, top_, width_, height_;
  bool visible_ = true;
};

// A menu item; the caption is a key into the text table.
class MenuItem : public ControlModel {
 public:
  MenuItem(std::string textKey, bool checkable, bool checked)
      : textKey_(std::move(textKey)), checkable_(checkable), checked_(checked) {}

  const std::string& textKey() const { return textKey_; }
  bool checkable() const { return checkable_; }
  bool checked() const { return checked_; }
  bool enabled() const { return enabled_; }

  void setChecked(bool checked) { assign(checked_, checked); }

 private:
  std::string textKey_;
  bool checkable_;
  bool checked_;
  bool enabled_ = true;
};

}  // namespace forms
