/*
 * Paints a logo into a transparent pixmap, with nearly all measures given as fractions of the
 * requested size so that the picture scales. BMCSLOGO is the same drawing at its fixed size.
 */
#include "didodevo/glassselection/windows/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace didodevo::glassselection {

QPixmap VitraselLogo(QSize size) {
  QPixmap picture(size);
  // A new QPixmap has undefined content; without this the corners outside the rounded tile could
  // show rubbish.
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const double w = size.width(), h = size.height();
  // The tile, in the dialog's text colour.
  QLinearGradient tile(0, 0, 0, h);
  tile.setColorAt(0, QColor(30, 40, 160));
  tile.setColorAt(1, QColor(0, 0, 96));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(0, 0, w, h), w * 0.12, h * 0.12);
  // Three panes, each a little further back and paler.
  const struct {
    // The fractions keep the panes on the tile: the last one ends at 0.40 + 0.44 = 0.84 of the
    // width and 0.34 + 0.54 = 0.88 of the height.
    double x, y;
    int alpha;
  } panes[] = {{0.16, 0.10, 90}, {0.28, 0.22, 130}, {0.40, 0.34, 180}};
  for (const auto& pane : panes) {
    const QRectF r(w * pane.x, h * pane.y, w * 0.44, h * 0.54);
    QLinearGradient glass(r.topLeft(), r.bottomRight());
    glass.setColorAt(0, QColor(210, 240, 255, pane.alpha));
    glass.setColorAt(1, QColor(120, 190, 230, pane.alpha));
    p.setBrush(glass);
    p.setPen(QPen(QColor(235, 250, 255, 220), w * 0.012));
    p.drawRect(r);
    // The light's streak across the pane.
    QPainterPath streak;
    // A slanted band, 0.20 of the pane wide at both ends.
    streak.moveTo(r.left() + r.width() * 0.55, r.top());
    streak.lineTo(r.left() + r.width() * 0.75, r.top());
    streak.lineTo(r.left() + r.width() * 0.25, r.bottom());
    streak.lineTo(r.left() + r.width() * 0.05, r.bottom());
    streak.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawPath(streak);
  }
  return picture;
}

BMCSLOGO::BMCSLOGO() : QPixmap(VitraselLogo(QSize(kWidth, kHeight))) {}

}  // namespace didodevo::glassselection
