/*
 * Keeps a list of shapes and replays it whenever the owning window paints; adding or clearing only
 * changes the list and asks the window for an update.
 */
#include "peldll/windows/drawing_surface.h"

#include <QPainter>
#include <QWidget>

namespace peldll {

void DrawingSurface::Add(Shape shape) {
  shapes_.push_back(std::move(shape));
  if (window_) window_->update();
}

void DrawingSurface::AddLine(QPoint from, QPoint to, const QColor& pen, int width) {
  // QRect keeps both corners as given, so a line from (50,10) to (10,40) survives with a negative
  // width. Normalising the box would change its direction.
  Add({Kind::kLine, QRect(from, to), pen, std::nullopt, width, {}, 0});
}

void DrawingSurface::AddRectangle(const QRect& box, const QColor& pen, std::optional<QColor> fill) {
  Add({Kind::kRectangle, box, pen, fill, 1, {}, 0});
}

void DrawingSurface::AddEllipse(const QRect& box, const QColor& pen, std::optional<QColor> fill) {
  Add({Kind::kEllipse, box, pen, fill, 1, {}, 0});
}

void DrawingSurface::AddText(const QRect& box, const QString& text, const QColor& pen, int flags) {
  Add({Kind::kText, box, pen, std::nullopt, 1, text, flags});
}

void DrawingSurface::Clear() {
  if (shapes_.empty()) return;
  shapes_.clear();
  if (window_) window_->update();
}

void DrawingSurface::Paint(QPainter& p) const {
  // Saved and restored so that the caller can go on drawing with its own pen and brush.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Shape& s : shapes_) {
    p.setPen(QPen(s.pen, s.penWidth));
    // Set for each shape, or an unfilled one would inherit the fill before it.
    p.setBrush(s.fill ? QBrush(*s.fill) : QBrush(Qt::NoBrush));
    switch (s.kind) {
      case Kind::kLine:
        p.drawLine(s.box.topLeft(), s.box.bottomRight());
        break;
      case Kind::kRectangle:
        p.drawRect(s.box);
        break;
      case Kind::kEllipse:
        p.drawEllipse(s.box);
        break;
      case Kind::kText:
        p.drawText(s.box, s.textFlags, s.text);
        break;
    }
  }
  p.restore();
}

}  // namespace peldll
