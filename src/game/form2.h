// The congratulations dialog: a picture that closes at the first click.
#pragma once

#include <functional>
#include <utility>

#include "forms/controls.h"

namespace game {

class Form2 {
 public:
  // The client area in pixels; the picture is one pixel larger each way and
  // its last row and column fall outside.
  static constexpr int kClientWidth = 259;
  static constexpr int kClientHeight = 133;

  // `unload` closes and destroys the window that shows this form.
  explicit Form2(std::function<void()> unload) : unload_(std::move(unload)) {}

  forms::ImageBox picture{forms::Picture::Congratulations, 0, 0, 260, 134, false, true};

  // A click anywhere on the client area.
  void Form_Click() {
    if (unload_) unload_();
  }

 private:
  std::function<void()> unload_;
};

}  // namespace game
