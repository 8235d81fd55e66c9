// The congratulations dialog's window.
#include "qt/congrats_dialog.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/pictures.h"
#include "qt/play_aids.h"

namespace porteno {

// The form gets accept() as its callback, which ties the game's side to closing this window. form_
// must stay declared before picture_, whose initial value is read from it.
CongratsDialog::CongratsDialog(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      form_([this] { accept(); }),
      picture_(picture(form_.picture.picture())) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(caption);
  setModal(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(game::Form2::kClientWidth, game::Form2::kClientHeight);
  setSizeGripEnabled(false);
  installDialogAids(this);
}

void CongratsDialog::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QPoint(0, 0), picture_);
}

void CongratsDialog::mousePressEvent(QMouseEvent* event) { press(*event); }

void CongratsDialog::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged outside the dialog before its release does not count, and neither do
  // the other buttons.
  if (release(*event, rect())) form_.Form_Click();
}

}  // namespace porteno
