#pragma once
// The look of one area of a grid (captions, a highlighted caption, the
// title, the footer, the data): colours, font and how strongly the
// background is blended over the plain one. An unset part keeps the
// grid's default.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <optional>

namespace grid {

struct ViewStyle {
  std::optional<QColor> foreground;
  std::optional<QBrush> background;
  std::optional<QFont> font;
  int blend = 0;  // percent of the background over the plain one; 0 means 100

  // Grid lines drawn in this area (the kit's style numbers: 0 none, any
  // other value solid lines).
  int gridLines = 1;

  // The background as painted over base, blended by blend percent.
  QColor backgroundOver(const QColor& base) const {
    if (!background) return base;
    const QColor c = background->color();
    const int b = blend <= 0 || blend > 100 ? 100 : blend;
    return QColor((c.red() * b + base.red() * (100 - b)) / 100, (c.green() * b + base.green() * (100 - b)) / 100,
                  (c.blue() * b + base.blue() * (100 - b)) / 100);
  }
};

}  // namespace grid
