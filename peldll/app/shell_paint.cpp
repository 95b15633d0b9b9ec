#include "peldll/app/shell_paint.h"

#include <QBitmap>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

constexpr int kWorld = 300;

int FontPixels(int units, int clientSize, int base) { return units * clientSize / base; }

QColor Mix(const QColor& from, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(from.redF() * (1 - t), from.greenF() * (1 - t), from.blueF() * (1 - t));
}

QFont ScriptFont(int height, int width) {
  QFont font;
  font.setStyleHint(QFont::Cursive);
  font.setFamily("URW Chancery L");
  font.setBold(true);
  font.setPixelSize(std::max(1, height));
  if (width > 0) {
    QFontMetrics fm(font);
    int natural = std::max(1, fm.averageCharWidth());
    font.setStretch(std::clamp(100 * width / natural, 1, 4000));
  }
  return font;
}

}  // namespace

ShellPaintPlan PlanShellPaint(int w, int h, const ShellCaptions& c, bool shadow) {
  ShellPaintPlan plan;
  plan.fx = w / kWorld;
  plan.fy = h / kWorld;
  const int a = w / 21;
  const int lw = a * plan.fx;
  const int lh = 2 * a * plan.fy;
  plan.logo = QRect(w / 2 - lw / 2, h / 2 - lh / 2, lw, lh);

  const std::string app = runtime::AllTrim(c.application);
  const std::string office = runtime::AllTrim(c.office);
  const std::string user = runtime::AllTrim(c.user);
  const std::string message = runtime::AllTrim(c.message);
  int n = (!runtime::AllTrim(c.company).empty()) + !app.empty() + !office.empty() + !user.empty();
  const int L = message.empty() ? 0 : 15;
  auto line = [&](const std::string& text, int worldY, int height, int width, int depth) {
    plan.lines.push_back(ShellTextLine{text, worldY * plan.fy, FontPixels(height, h, 480), FontPixels(width, w, 640),
                                       shadow ? depth : 0});
  };
  if (n != 0) {
    const int O = (kWorld - L - 50) / n;
    if (!runtime::AllTrim(c.company).empty()) line(c.company, L + n-- * O, 36, 0, 12);
    if (!app.empty()) line(app, L + n-- * O, 48, 24, 12);
    if (!office.empty()) line(office, L + n-- * O, 36, 0, 12);
    if (!user.empty()) line(user, L + 15, 24, 0, 4);
  }
  if (!message.empty()) line(message, L, 10, 5, 4);
  return plan;
}

int CanvasStyle(int canvasIndex) {
  static constexpr int kStyles[8] = {1, 0, 3, 2, 5, 4, 7, 6};
  return kStyles[std::clamp(canvasIndex, 1, 8) - 1];
}

double CanvasReach(int strength) { return strength <= 10 ? 5 - 0.4 * strength : 1 - 0.09 * (strength - 10); }

void PaintSpotCanvas(QPainter& painter, const QRect& area, const QColor& background, int strength, int style) {
  const double reach = CanvasReach(strength);
  auto stops = [&](QGradient& g) {
    g.setColorAt(0, background);
    if (reach >= 1) {
      g.setColorAt(1, Mix(background, 1 / reach));
    } else {
      g.setColorAt(reach, Qt::black);
      g.setColorAt(1, Qt::black);
    }
  };
  QPointF from, to;
  switch (style) {
    case 0:
      from = QPointF(0, area.bottom());
      to = QPointF(0, area.top());
      break;
    case 1:
      from = QPointF(0, area.top());
      to = QPointF(0, area.bottom());
      break;
    case 2:
      from = QPointF(area.right(), 0);
      to = QPointF(area.left(), 0);
      break;
    case 3:
      from = QPointF(area.left(), 0);
      to = QPointF(area.right(), 0);
      break;
    default: {
      QPointF centre = style == 4   ? QPointF(area.center())
                       : style == 5 ? QPointF(area.topLeft())
                       : style == 6 ? QPointF(area.bottomRight())
                                    : QPointF(area.center().x(), area.bottom());
      double radius = std::hypot(area.width(), area.height()) / (style == 4 ? 2.0 : 1.0);
      QRadialGradient g(centre, radius);
      stops(g);
      painter.fillRect(area, g);
      return;
    }
  }
  QLinearGradient g(from, to);
  stops(g);
  painter.fillRect(area, g);
}

QPoint ShadowOffset(int direction, int k) {
  const int d = k / 2;
  switch (direction) {
    case 2:
    case 4:
      return QPoint(-d, -d);
    case 1:
    case 5:
      return QPoint(-d, d);
    case 3:
    case 6:
      return QPoint(d, d);
    default:
      return QPoint(d, -d);
  }
}

void PaintShellTexts(QPainter& painter, const ShellPaintPlan& plan, int centreX, const QColor& text,
                     const QColor& shadow, int direction) {
  for (const ShellTextLine& line : plan.lines) {
    QFont font = ScriptFont(line.height, line.width);
    painter.setFont(font);
    QFontMetrics fm(font);
    const QString s = QString::fromStdString(line.text);
    const QPoint at(centreX - fm.horizontalAdvance(s) / 2, line.bottom - fm.descent());
    painter.setPen(shadow);
    for (int k = line.shadowDepth; k >= 0; --k) painter.drawText(at + ShadowOffset(direction, k), s);
    painter.setPen(text);
    painter.drawText(at, s);
  }
}

void PaintLogo(QPainter& painter, const QRect& rect, const QImage& logo) {
  if (logo.isNull() || rect.width() <= 0 || rect.height() <= 0) return;
  QPixmap pixmap = QPixmap::fromImage(logo);
  pixmap.setMask(pixmap.createMaskFromColor(logo.pixelColor(0, 0), Qt::MaskInColor));
  painter.drawPixmap(rect, pixmap);
}

}  // namespace peldll
