// The congratulations dialog's window.
#pragma once

#include <QDialog>
#include <QImage>

#include "game/form2.h"
#include "qt/control_widgets.h"

namespace porteno {

// Fixed size, no minimize or maximize button, no controls: the picture from
// the client area's corner, closed by a click anywhere on it.
class CongratsDialog : public QDialog, ClickTracker {
 public:
  CongratsDialog(const QString& caption, QWidget* parent);
  game::Form2& form() { return form_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  game::Form2 form_;
  QImage picture_;
};

}  // namespace porteno
