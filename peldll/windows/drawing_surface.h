#pragma once
// DrawingSurface: the shapes a window draws on its own surface, behind its
// controls (lines, rectangles, ellipses and texts in the window's own
// coordinates). Each change repaints the window that owns the surface; the
// window paints the shapes in the order they were added.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace peldll {

class DrawingSurface {
 public:
  enum class Kind { kLine, kRectangle, kEllipse, kText };
  struct Shape {
    Kind kind;
    QRect box;  // a line runs from its top left to its bottom right
    QColor pen;
    std::optional<QColor> fill;
    int penWidth = 1;
    QString text;
    int textFlags = 0;
  };

  explicit DrawingSurface(QWidget* window) : window_(window) {}

  void AddLine(QPoint from, QPoint to, const QColor& pen, int width = 1);
  void AddRectangle(const QRect& box, const QColor& pen, std::optional<QColor> fill = {});
  void AddEllipse(const QRect& box, const QColor& pen, std::optional<QColor> fill = {});
  void AddText(const QRect& box, const QString& text, const QColor& pen, int flags = Qt::AlignCenter);
  void Clear();
  const std::vector<Shape>& Shapes() const { return shapes_; }

  void Paint(QPainter& p) const;

 private:
  void Add(Shape shape);

  QWidget* window_;
  std::vector<Shape> shapes_;
};

}  // namespace peldll
