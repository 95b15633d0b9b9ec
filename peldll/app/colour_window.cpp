#include "peldll/app/colour_window.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include "peldll/app/global_settings.h"
#include "peldll/app/palette.h"
#include "platform/gui/shell_frame.h"

namespace peldll {

namespace {
constexpr int kColumns = 21;
constexpr int kCell = 18;
constexpr int kRows = (kPaletteSize + kColumns - 1) / kColumns;
}  // namespace

ColourWindow::ColourWindow(QWidget* owner) : QWidget(nullptr), owner_(owner) {
  setFixedSize(kColumns * kCell, kRows * kCell);
  setWindowTitle(tr("Colour Pallet"));
}

void ColourWindow::Show() {
  if (auto* shell = qobject_cast<gui::ShellFrame*>(owner_)) {
    shell->addChildWindow(this);
    return;
  }
  setParent(owner_, Qt::Tool);
  show();
}

int ColourWindow::colourAt(const QPoint& at) const {
  if (at.x() < 0 || at.y() < 0) return 0;
  const int col = at.x() / kCell;
  const int row = at.y() / kCell;
  if (col >= kColumns) return 0;
  const int n = row * kColumns + col + 1;
  return n <= kPaletteSize ? n : 0;
}

void ColourWindow::Pick(int n) {
  if (n < 1 || n > kPaletteSize || n == current_) return;
  current_ = n;
  update();
  ColorChanged(n);
}

void ColourWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = p.font();
  f.setPixelSize(7);
  p.setFont(f);
  for (int n = 1; n <= kPaletteSize; ++n) {
    QRect cell(((n - 1) % kColumns) * kCell, ((n - 1) / kColumns) * kCell, kCell, kCell);
    p.fillRect(cell, G4ToColor(n));
    p.setPen(n == current_ ? Qt::white : G4ToButtonText(n));
    p.drawText(cell, Qt::AlignCenter, QString::number(n));
  }
}

void ColourWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Pick(colourAt(event->position().toPoint()));
}

PelColour::PelColour(QWidget* owner, GlobalSettings* settings) : ColourWindow(owner), settings_(settings) {
  setObjectName("PelColour");
}

void PelColour::ColorChanged(int n) {
  if (n != 0 && !settings_.isNull()) settings_->SetColourChanged(n);
}

void PelColour::closeEvent(QCloseEvent* event) {
  if (!settings_.isNull()) settings_->SetColourDestroy();
  ColourWindow::closeEvent(event);
}

PelGraphColour::PelGraphColour(QWidget* owner, QWidget* target) : ColourWindow(owner), target_(target) {
  setObjectName("PelGraphColour");
}

void PelGraphColour::ColorChanged(int n) {
  if (n != 0 && !target_.isNull()) {
    QPalette pal = target_->palette();
    pal.setBrush(target_->backgroundRole(), G4ToBrush(n));
    pal.setColor(target_->foregroundRole(), G4ToColor(n));
    target_->setAutoFillBackground(true);
    target_->setPalette(pal);
  }
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  (frame != nullptr ? frame : static_cast<QWidget*>(this))->close();
  deleteLater();
}

}  // namespace peldll
