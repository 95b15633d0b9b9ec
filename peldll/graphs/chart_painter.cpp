/*
 * Draws charts from a numbered parameter array and can compute that array's scaling entries from
 * the data. SetAutoScale writes offsets, range and step; PaintChartEmpty validates the array and
 * paints background, axes and frame; the pillar, bar, scatter and spline painters then plot over
 * it with the same origin. They take the array as const and do not validate it, and a background
 * painted later would cover them, so PaintChartEmpty goes first. Geom reads both axes from blocks
 * of the same layout, the horizontal at base 0 and the vertical at base 24. ChartCanvas turns
 * world coordinates into painter coordinates.
 */
#include "peldll/graphs/chart_painter.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace peldll {

using runtime::Array;
using runtime::Value;

// sx_ and sy_ are pixels per world unit: a viewport 800 wide for a world 400 wide gives 2. A world
// size below 1 is taken as 1, which also keeps the division from meeting zero.
ChartCanvas::ChartCanvas(QPainter& painter, double worldWidth, double worldHeight) : p_(painter) {
  const QRect r = painter.viewport();
  sx_ = r.width() / std::max(1.0, worldWidth);
  sy_ = r.height() / std::max(1.0, worldHeight);
  height_ = r.height();
  p_.setRenderHint(QPainter::Antialiasing, true);
}

// World y grows upwards and painter y downwards, hence the subtraction: with a height of 300 and 2
// pixels a unit, y = 10 maps to 280.
QPointF ChartCanvas::Map(double x, double y) const { return {x * sx_, height_ - y * sy_}; }

// The end points are in world units, but the width goes to the pen unscaled.
void ChartCanvas::Line(double x1, double y1, double x2, double y2, const QColor& colour, int width) {
  p_.setPen(QPen(colour, width));
  p_.drawLine(Map(x1, y1), Map(x2, y2));
}

void ChartCanvas::Rect(double x1, double y1, double x2, double y2, const std::optional<QColor>& fill,
                       const QColor& line) {
  p_.setPen(QPen(line, 1));
  p_.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
  // The corners may come in any order, and Map turns y over, so the rectangle is normalized before
  // it is drawn.
  p_.drawRect(QRectF(Map(x1, y1), Map(x2, y2)).normalized());
  // The brush is reset after each filled shape because Spline draws its path without setting one;
  // a brush left over would fill the area under the curve.
  p_.setBrush(Qt::NoBrush);
}

void ChartCanvas::Polygon(const std::vector<QPointF>& world, const QColor& fill) {
  QPolygonF poly;
  for (const QPointF& w : world) poly << Map(w.x(), w.y());
  p_.setPen(QPen(fill, 1));
  p_.setBrush(fill);
  p_.drawPolygon(poly);
  p_.setBrush(Qt::NoBrush);
}

// Uses the height alone and never goes below 6 pixels: a height of 12 gives 15.6, rounded to 16.
// The result does not depend on the canvas scale, so text keeps its pixel size when the world is
// stretched.
QFont ChartCanvas::FontOf(const QSizeF& size) const {
  QFont f("Sans Serif");
  // The kit's font size is in points at its standard screen: one unit, about 1.3 pixels.
  f.setPixelSize(std::max(6, static_cast<int>(std::lround(size.height() * 1.3))));
  return f;
}

// Measured in pixels and divided by the scale, so that PaintAxis can add the result to world
// distances.
double ChartCanvas::TextWidth(const QString& text, const QSizeF& size) const {
  return QFontMetricsF(FontOf(size)).horizontalAdvance(text) / sx_;
}
double ChartCanvas::TextHeight(const QSizeF& size) const { return QFontMetricsF(FontOf(size)).height() / sy_; }

// Anchor says which point of the text box lies at (x, y): 0 bottom left, 1 middle left, 2 top
// left, 3 top centre, 4 top right, 5 middle right, 6 bottom right, and any other value bottom
// centre. The offsets below are the box's upper left corner seen from that point.
void ChartCanvas::Text(double x, double y, const QString& text, int anchor, const QSizeF& size, double angle,
                       const QColor& colour) {
  const QFont f = FontOf(size);
  const QFontMetricsF m(f);
  const double w = m.horizontalAdvance(text);
  const double h = m.height();
  QPointF top;
  switch (anchor) {
    case 0:
      top = {0, -h};
      break;
    case 1:
      top = {0, -h / 2};
      break;
    case 2:
      top = {0, 0};
      break;
    case 3:
      top = {-w / 2, 0};
      break;
    case 4:
      top = {-w, 0};
      break;
    case 5:
      top = {-w, -h / 2};
      break;
    case 6:
      top = {-w, -h};
      break;
    default:
      top = {-w / 2, -h};
      break;
  }
  p_.save();
  // Moving the origin to the anchor before rotating makes the text turn about that point. The save
  // and restore around this keep the shift, font and pen from later drawing.
  p_.translate(Map(x, y));
  p_.rotate(-angle);
  p_.setFont(f);
  p_.setPen(colour);
  p_.drawText(QRectF(top, QSizeF(w + 1, h)), Qt::AlignLeft | Qt::AlignTop, text);
  p_.restore();
}

// The radius is not scaled, so markers stay round when sx_ and sy_ differ.
void ChartCanvas::Markers(const std::vector<QPointF>& world, const QColor& fill, double radius) {
  p_.setPen(QPen(Qt::black, 1));
  p_.setBrush(fill);
  for (const QPointF& w : world) p_.drawEllipse(Map(w.x(), w.y()), radius, radius);
  p_.setBrush(Qt::NoBrush);
}

void ChartCanvas::Spline(const std::vector<QPointF>& world, const QColor& colour) {
  // One point makes no curve, and d[0] below needs at least one.
  if (world.size() < 2) return;
  std::vector<QPointF> d;
  for (const QPointF& w : world) d.push_back(Map(w.x(), w.y()));
  // Catmull-Rom through every point.
  QPainterPath path(d[0]);
  for (size_t i = 0; i + 1 < d.size(); ++i) {
    // At both ends the missing neighbour is replaced by the end point itself. With just two points
    // the control points then lie on the line between them, and the curve is straight.
    const QPointF p0 = i == 0 ? d[i] : d[i - 1];
    const QPointF p3 = i + 2 < d.size() ? d[i + 2] : d[i + 1];
    path.cubicTo(d[i] + (d[i + 1] - p0) / 6, d[i + 1] - (p3 - d[i]) / 6, d[i + 1]);
  }
  p_.setPen(QPen(colour, 2));
  p_.drawPath(path);
}

namespace {

// The parameter is a pair, width then height.
QSizeF FontSize(const Value& params, int pos) {
  const Array& a = ChartParam(params, pos).array();
  return {a[0].number(), a[1].number()};
}

// The vertical label: thousands separators, decimals only where the value has them.
QString VerticalLabel(double v) {
  // Rounding to two decimals first decides whether the value counts as whole: 2.999 becomes "3",
  // while 1234.5 becomes "1,234.50". A tiny negative value can round to minus zero, which the test
  // below turns into "0".
  const double r = std::round(v * 100) / 100;
  QString text = QLocale(QLocale::English).toString(r, 'f', r == std::floor(r) ? 0 : 2);
  if (text == "-0") text = "0";
  return text;
}

// One axis as offsets from its origin: v0 lies at start and v1 at end, and a reversed axis mirrors
// both about the origin. With origin 100, offsets 0 to 200 and values 0 to 50, scale() is 4, so
// value 10 lies at 140, or at 60 when reversed.
struct AxisGeom {
  double start, end;  // ordered offsets
  bool reversed;
  double v0, v1, step;
  double origin;  // this axis's origin coordinate
  // World coordinate of an offset measured from the origin.
  double At(double offset) const { return reversed ? origin - offset : origin + offset; }
  // Reversal swaps which end is the smaller coordinate, so low and high are found by comparison.
  double low() const { return std::min(At(start), At(end)); }
  double high() const { return std::max(At(start), At(end)); }
  double scale() const { return (end - start) / (v1 - v0); }
  double Value(double v) const {
    return reversed ? origin - ((v - v0) * scale() + start) : origin + ((v - v0) * scale() + start);
  }
};

// The two offsets may be given in either order. Positions count from the block's base, so the
// value range starts at position 3 for the horizontal axis and at 27 for the vertical one.
AxisGeom Geom(const Value& params, int base, double origin) {
  const double a = ChartNumber(params, base + 1);
  const double b = ChartNumber(params, base + 2);
  return {std::min(a, b),
          std::max(a, b),
          ChartNumber(params, base + 21) == 1,
          ChartNumber(params, base + 3),
          ChartNumber(params, base + 4),
          ChartNumber(params, base + 5),
          origin};
}

// Paints one axis, g, where it crosses the other one's origin: grid, line, arrow, marks, labels,
// then title. The tick points are worked out first because grid, marks and labels share them, and
// the title comes last because its distance can depend on the labels measured before it. An axis
// that returns early adds no entry to tickLists.
void PaintAxis(ChartCanvas& c, const Value& params, int base, const AxisGeom& g, const AxisGeom& other, bool vertical,
               const std::vector<std::string>& xLabels, Array& tickLists) {
  auto num = [&](int n) { return ChartNumber(params, base + n); };
  if (num(20) == 1) return;
  const double L = g.end - g.start;
  if (L <= 0 || g.v1 == g.v0) return;  // nothing to scale: no ticks
  const double s = L / (g.v1 - g.v0);
  // World distance between two ticks; the sign of the step does not matter.
  const double d = std::fabs(g.step * s);
  std::vector<double> points, values;
  if (d > 0) {
    double b = 0;
    if (num(8) != 2) {
      // Shifts the ticks so that one falls on the origin if the axis reaches it. With start -100,
      // end 100 and d = 30, q is 3.33 and b is 10, so ticks lie at -90, -60, -30, 0 and so on.
      // Setting 2 counts from the start of the axis instead.
      const double q = -g.start / d;
      b = (q - std::trunc(q)) * d;
    }
    const long n = static_cast<long>(std::trunc(L / d));
    // The extra round is needed when b is negative. For start 10, end 210 and d = 30, b is -10: k
    // = 0 falls before the axis, and k = 7 gives the last tick at offset 200. The tolerance below
    // keeps an end tick that rounding pushed slightly out.
    for (long k = 0; k <= n + 1; ++k) {
      const double o = k * d + b;
      if (o > L + 0.000001 || o < -0.000001) continue;
      points.push_back(g.reversed ? g.origin - g.start - o : g.origin + g.start + o);
      values.push_back(o / s + g.v0);
    }
  }
  // Position 56 (the tick lists kept) is one for both axes.
  const double keep = ChartNumber(params, 56);
  if (keep == 1 || keep == 2) {
    Array list;
    // Setting 1 keeps the ticks' distances from the origin, setting 2 their axis values.
    for (size_t i = 0; i < points.size(); ++i) list.push_back(Value(keep == 1 ? points[i] - g.origin : values[i]));
    tickLists.push_back(Value(list));
  }
  const int grid = static_cast<int>(ChartNumber(params, 52));
  // Grid 1 draws lines from the horizontal axis's ticks, 2 from the vertical axis's, 3 from both.
  if (grid == 3 || grid == (vertical ? 2 : 1)) {
    const QColor gc = ChartColour(params, 57);
    for (double t : points) {
      // The other axis's line runs here. The vertical axis is painted second, so its grid line
      // would cover the horizontal axis already drawn.
      if (t == g.origin) continue;
      if (vertical) {
        c.Line(other.low(), t, other.high(), t, gc);
      } else {
        c.Line(t, other.low(), t, other.high(), gc);
      }
    }
  }
  const QColor lc = ChartColour(params, base + 22);
  const double axisAt = other.origin;
  if (vertical) {
    c.Line(axisAt, g.low(), axisAt, g.high(), lc);
  } else {
    c.Line(g.low(), axisAt, g.high(), axisAt, lc);
  }
  // The length of a tick mark. Arrow size and label distance derive from it too.
  const double p = num(7);
  int arrow = static_cast<int>(num(23));
  // Arrow 1 means the end towards which offsets grow: the high end normally, the low end when
  // reversed. With p = 4 the head is 6 units wide and 6 long.
  if (arrow == 1) arrow = g.reversed ? 3 : 2;
  if (arrow != 0) {
    const double endAt = arrow == 2 ? g.high() : g.low();
    const double dir = arrow == 2 ? 1 : -1;
    const QColor fill = ChartColour(params, base + 24);
    if (vertical) {
      c.Polygon({{axisAt - 0.75 * p, endAt}, {axisAt + 0.75 * p, endAt}, {axisAt, endAt + dir * 1.5 * p}}, fill);
    } else {
      c.Polygon({{endAt, axisAt - 0.75 * p}, {endAt, axisAt + 0.75 * p}, {endAt + dir * 1.5 * p, axisAt}}, fill);
    }
  }
  const int marks = static_cast<int>(num(6));
  if (marks != 0) {
    // Side 1: above the horizontal axis, left of the vertical one.
    const double toSide1 = (marks == 1 || marks == 3) ? p : 0;
    const double toSide2 = (marks == 2 || marks == 3) ? p : 0;
    for (double t : points) {
      // Setting 8 = 1 leaves out a mark less than one unit from the origin, where the axes cross.
      if (num(8) == 1 && std::fabs(t - g.origin) < 1.0) continue;
      if (vertical) {
        c.Line(axisAt - toSide1, t, axisAt + toSide2, t, lc);
      } else {
        c.Line(t, axisAt - toSide2, t, axisAt + toSide1, lc);
      }
    }
  }
  int labelSide = static_cast<int>(num(9));
  // With no marks or marks on both sides, side 3 resolves to left of the vertical axis or below
  // the horizontal one. With marks on one side the labels go to that side, whichever was asked
  // for; 0 still means no labels.
  if (marks == 0 || marks == 3) {
    if (labelSide == 3) labelSide = vertical ? 1 : 2;
  } else if (labelSide != 0) {
    labelSide = marks;
  }
  int titleSide = static_cast<int>(num(16));
  // Title side 4 follows the labels, or takes the same default side when there are none.
  if (titleSide == 4) titleSide = labelSide != 0 ? labelSide : (vertical ? 1 : 2);
  double cdist = marks != 0 ? p : 0;
  // Away from the labels' side, two-sided marks are what the title keeps a distance for. If title
  // and labels share a side, the value is replaced once the labels are drawn.
  if (titleSide != 0 && titleSide != labelSide) cdist = marks == 3 ? p : 0;
  if (labelSide != 0) {
    const QSizeF size = FontSize(params, base + 13);
    // Chooses text at a right angle to its axis instead of along it.
    const bool across = num(10) == 1;
    const double angle = vertical ? (across ? 0 : 270) : (across ? 270 : 0);
    const QColor colour = ChartColour(params, base + 12);
    const double gap = std::fabs(num(14));
    double extent = 0;
    for (size_t j = 0; j < points.size(); ++j) {
      const double t = points[j];
      // Skips labels closer to the origin than the given distance; 0 skips none. The index j still
      // counts the tick, so the remaining horizontal labels stay with their own ticks.
      if (gap > 0 && std::fabs(t - g.origin) < gap) continue;
      const QString text =
          vertical ? VerticalLabel(values[j]) : (j < xLabels.size() ? QString::fromStdString(xLabels[j]) : QString());
      int anchor;
      if (vertical) {
        // A label at angle 0 on the left uses anchor 5, the middle of its right edge, so its text
        // ends p units before the axis.
        anchor = labelSide == 1 ? (across ? 5 : 7) : (across ? 1 : 3);
        c.Text(labelSide == 1 ? axisAt - p : axisAt + p, t, text, anchor, size, angle, colour);
      } else {
        anchor = labelSide == 1 ? (across ? 1 : 7) : (across ? 5 : 3);
        c.Text(t, labelSide == 1 ? axisAt + p : axisAt - p, text, anchor, size, angle, colour);
      }
      extent = std::max(extent, across == vertical ? c.TextHeight(size) : c.TextWidth(text, size));
    }
    if (titleSide == labelSide) cdist = p + extent;
  }
  if (titleSide != 0) {
    const QString title = QString::fromStdString(ChartParam(params, base + 15).text());
    const QSizeF size = FontSize(params, base + 19);
    const double a = cdist + c.TextHeight(size) / 4;
    int place = static_cast<int>(num(17));
    // Place 1 is the top or left end, 2 the bottom or right end, and other values centre the
    // title. 4 picks the end towards which offsets grow: for a vertical axis the top, or the
    // bottom when reversed.
    if (place == 4) place = vertical ? (g.reversed ? 2 : 1) : (g.reversed ? 1 : 2);
    const QColor colour = ChartColour(params, base + 18);
    if (vertical) {
      const double x = titleSide == 1 ? axisAt - a : axisAt + a;
      const double y = place == 1 ? g.high() : place == 2 ? g.low() : (g.low() + g.high()) / 2;
      const int anchor = titleSide == 1 ? (place == 1 ? 6 : place == 2 ? 0 : 7) : (place == 1 ? 4 : place == 2 ? 2 : 3);
      c.Text(x, y, title, anchor, size, 270, colour);
    } else {
      const double y = titleSide == 1 ? axisAt + a : axisAt - a;
      const double x = place == 1 ? g.low() : place == 2 ? g.high() : (g.low() + g.high()) / 2;
      const int anchor = titleSide == 1 ? (place == 1 ? 0 : place == 2 ? 6 : 7) : (place == 1 ? 2 : place == 2 ? 4 : 3);
      c.Text(x, y, title, anchor, size, 0, colour);
    }
  }
}

// Completes the caller's own vector: missing entries and invalid colours take the fill, valid ones
// stay. The painters can then index it by value number without a check.
void PrepareColours(std::vector<QColor>& colours, size_t n, const QColor& fill) {
  if (colours.size() < n) colours.resize(n);
  for (QColor& c : colours)
    if (!c.isValid()) c = fill;
}

}  // namespace

void PaintChartEmpty(ChartCanvas& canvas, double ox, double oy, Value& params,
                     const std::vector<std::string>& xLabels) {
  ValidateChartParams(params);
  const AxisGeom h = Geom(params, 0, ox);
  const AxisGeom v = Geom(params, 24, oy);
  if (ChartNumber(params, 54) == 1) {
    const QColor bg = ChartColour(params, 53);
    // Painted first, since it would cover grid and axes; the outline has the background's own
    // colour.
    canvas.Rect(h.low(), v.low(), h.high(), v.high(), bg, bg);
  }
  Array ticks;
  PaintAxis(canvas, params, 0, h, v, false, xLabels, ticks);
  PaintAxis(canvas, params, 24, v, h, true, xLabels, ticks);
  // Index 54 is position 55, as positions count from 1. The lists are replaced at each paint, and
  // the entry becomes an empty array when none were asked for.
  params.array()[54] = Value(ticks);
  if (ChartNumber(params, 51) == 1)
    canvas.Rect(h.low(), v.low(), h.high(), v.high(), std::nullopt, ChartColour(params, 50));
}

void PaintChartPillar(ChartCanvas& canvas, double ox, double oy, const Value& params, const std::vector<ChartRow>& rows,
                      std::vector<QColor>& colours) {
  if (rows.empty()) return;
  const AxisGeom h = Geom(params, 0, ox);
  const AxisGeom v = Geom(params, 24, oy);
  size_t n = 0;
  for (const ChartRow& r : rows) n = std::max(n, r.values.size());
  PrepareColours(colours, n, ChartColour(params, 53));
  // Bar outlines share position 12 with the horizontal axis's labels, so changing that colour
  // changes both.
  const QColor line = ChartColour(params, 12);
  // The default bar fills 60% of its slot: 5 rows over 300 units give slots of 60 and bars of 36.
  const double w0 = (h.end - h.start) / static_cast<double>(rows.size()) * 0.6;
  const double sy = v.v1 != v.v0 ? v.scale() : 0;
  for (size_t j = 0; j < rows.size(); ++j) {
    // Rows sit at the axis values 1, 2, 3 and so on, so the horizontal range has to cover 1 to the
    // number of rows.
    const double x = h.Value(static_cast<double>(j + 1));
    // A row's own width is in world units; a negative or absent one gives the default, and 0 is
    // accepted.
    const double width = rows[j].width && *rows[j].width >= 0 ? *rows[j].width : w0;
    double base = oy;
    for (size_t k = 0; k < rows[j].values.size(); ++k) {
      // Each segment as tall as its own value, stacked on the one below.
      const double bracket = (rows[j].values[k] - v.v0) * sy + v.start;
      // With a scale of 2 and both v0 and start at 0, values 10 and 5 on a base of 50 end at 70
      // and 80.
      const double top = v.reversed ? base - bracket : base + bracket;
      canvas.Rect(x - width / 2, base, x + width / 2, top, colours[k], line);
      base = top;
    }
  }
}

void PaintChartMultiBar(ChartCanvas& canvas, double ox, double oy, const Value& params,
                        const std::vector<ChartRow>& rows, std::vector<QColor>& colours, double gap) {
  if (rows.empty()) return;
  const AxisGeom h = Geom(params, 0, ox);
  const AxisGeom v = Geom(params, 24, oy);
  // The distance between neighbouring bars in bar widths: gap 0 sets them side by side, 0.2
  // overlaps them by a fifth, and -1 leaves a full width between them. At gap 1, or outside -1 to
  // 1, a row's bars share one centre.
  const double g = (gap >= -1 && gap <= 1) ? 1 - gap : 0;
  size_t n = rows.front().values.size();
  for (const ChartRow& r : rows) n = std::max(n, r.values.size());
  PrepareColours(colours, n, ChartColour(params, 53));
  const QColor line = ChartColour(params, 12);
  const double group = (h.end - h.start) / static_cast<double>(rows.size());
  // A group of n bars spans (n - 1) * g + 1 widths, and another 1.33 widths stay free between
  // groups. With 3 bars, g = 1 and a group of 100 units, a bar is 100 / 4.33, about 23 units.
  const double w0 = group / ((static_cast<double>(n) - 1) * g + 1 + 1.33333333);
  for (size_t i = 0; i < rows.size(); ++i) {
    const double centre = h.Value(static_cast<double>(i + 1));
    const double width = rows[i].width && *rows[i].width >= 0 ? *rows[i].width : w0;
    const size_t m = rows[i].values.size();
    // Centres the row by its own number of bars, not by the largest: 3 bars of width 20 with g = 1
    // start at centre - 20.
    double x = centre - (static_cast<double>(m) - 1) * width * g / 2;
    for (size_t k = 0; k < m; ++k) {
      // Bars grow from the horizontal axis line, so a value that maps below it gives a bar hanging
      // down.
      canvas.Rect(x - width / 2, oy, x + width / 2, v.Value(rows[i].values[k]), colours[k], line);
      x += width * g;
    }
  }
}

void PaintChartScatter(ChartCanvas& canvas, double ox, double oy, const Value& params,
                       const std::vector<std::pair<double, double>>& points, const QColor& colour) {
  const AxisGeom h = Geom(params, 0, ox);
  const AxisGeom v = Geom(params, 24, oy);
  std::vector<QPointF> world;
  // Here x is a real axis value, not a row number. Points beyond the range are not dropped and
  // land outside the axes.
  for (const auto& [x, y] : points) world.emplace_back(h.Value(x), v.Value(y));
  canvas.Markers(world, colour, 4);
}

void PaintChartSpline(ChartCanvas& canvas, double ox, double oy, const Value& params, const std::vector<ChartRow>& rows,
                      const QColor& colour, bool markers) {
  const AxisGeom h = Geom(params, 0, ox);
  const AxisGeom v = Geom(params, 24, oy);
  std::vector<QPointF> world;
  // Plots each row's first value against its number; a row without values counts as 0.
  for (size_t j = 0; j < rows.size(); ++j)
    world.emplace_back(h.Value(static_cast<double>(j + 1)), v.Value(rows[j].values.empty() ? 0 : rows[j].values[0]));
  // On a reversed axis the points come out from right to left; turning them round makes the curve
  // run from left to right.
  if (world.size() > 1 && world.front().x() > world.back().x()) std::reverse(world.begin(), world.end());
  canvas.Spline(world, colour);
  // Drawn after the curve so that the fill, the chart's background colour or white, hides the line
  // inside each marker.
  if (markers) {
    canvas.Markers(world, ChartNumber(params, 54) == 1 ? ChartColour(params, 53) : QColor(255, 255, 255), 3);
  }
}

namespace {

double RoundTo(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}
// The power of ten, cut towards zero: 250 gives 2 and 0.05 gives -1. Zero has no logarithm and is
// given 0.
double Exponent(double v) { return v == 0 ? 0 : std::trunc(std::log10(std::fabs(v))); }

// Rounds a data range outwards and writes it with a step into one axis block. Indices are one
// below the positions Geom reads, so a[base + 2] is its base + 3. For 0 to 95 in 5 parts, hi
// becomes (9.5 + 0.1) * 10 = 96, a part is 19.2, and the step is rounded up to 20.
void ScaleAxis(Value& params, int base, double lo, double hi, int parts) {
  Array& a = params.array();
  // A single value is widened to a range: 10 becomes 5 to 20, and -10 becomes -20 to -5. Zero
  // stays zero here, and the margin added to hi below then makes the top 0.1.
  if (hi == lo) {
    if (lo > 0) {
      lo /= 2;
      hi *= 2;
    } else {
      lo *= 2;
      hi /= 2;
    }
  }
  const double eh = Exponent(hi);
  const double el = Exponent(lo);
  // A positive range that begins close to zero is made to begin at zero: with 5 parts, 10 to 95
  // has a ratio of 0.11, below 0.2.
  if (((lo > 0 && hi > 0) || (lo < 0 && hi < 0)) && lo / hi < 1.0 / parts) lo = 0;
  // A negative low end gets a margin and a positive one is cut to its leading digit: -23 becomes
  // -24, and 37 becomes 30.
  lo = lo < 0 ? RoundTo(lo / std::pow(10, el) - 0.1, 1) * std::pow(10, el)
              : std::trunc(lo / std::pow(10, el)) * std::pow(10, el);
  hi = hi < 0 ? std::trunc(hi / std::pow(10, eh)) * std::pow(10, eh)
              : RoundTo(hi / std::pow(10, eh) + 0.1, 1) * std::pow(10, eh);
  const double e = (hi - lo) / parts;
  const double ef = e > 0 ? std::trunc(std::log10(e)) : 0;
  const double step = std::round(e / std::pow(10, ef) + 0.5) * std::pow(10, ef);
  // Divides the axis length so that value 0 falls on the origin. With offsets -100 and 100, lo =
  // -50 and hi = 150, u is 200 * -50 / 200 = -50, and the axis then runs from -50 to 150. The
  // total length stays the same, and a range without negative values leaves the offsets alone.
  if (lo < 0) {
    const double first = a[static_cast<size_t>(base)].isNumber() ? a[static_cast<size_t>(base)].number() : -100;
    const double second =
        a[static_cast<size_t>(base + 1)].isNumber() ? a[static_cast<size_t>(base + 1)].number() : first + 200;
    const double n = second - first;
    const double u = n * lo / (std::max(hi, 0.0) - lo);
    a[static_cast<size_t>(base)] = Value(u);
    a[static_cast<size_t>(base + 1)] = Value(n - std::fabs(u));
  }
  a[static_cast<size_t>(base + 2)] = Value(lo);
  a[static_cast<size_t>(base + 3)] = Value(hi);
  a[static_cast<size_t>(base + 4)] = Value(step);
}

}  // namespace

// Scales each axis whose number of parts is above 0 and leaves the other's entries untouched.
// Without rows nothing changes, params included.
void SetAutoScale(Value& params, const std::vector<ScaleRow>& rows, int horizontalParts, int verticalParts, int type) {
  if (rows.empty()) return;
  if (!params.isArray()) params = Value(Array{});
  // ScaleAxis writes by index, so the array must have its full size first. Entries already present
  // are kept.
  if (params.array().size() < kChartParams) params.array().resize(kChartParams);
  auto first = [](const ScaleRow& r) { return r.values.empty() ? 0.0 : r.values.front(); };
  if (horizontalParts > 0) {
    double lo = rows.front().x, hi = lo;
    for (const ScaleRow& r : rows) {
      if (r.x > hi) {
        hi = r.x;
      } else if (r.x < lo) {
        lo = r.x;
      }
    }
    ScaleAxis(params, 0, lo, hi, horizontalParts);
  }
  if (verticalParts > 0) {
    double lo = first(rows.front()), hi = lo;
    auto take = [&](double v) {
      if (v > hi) {
        hi = v;
      } else if (v < lo) {
        lo = v;
      }
    };
    for (const ScaleRow& r : rows) {
      // Types 1 and 4 scale by each row's total, type 2 by its single values, and the others by
      // its first value.
      if (type == 1 || type == 4) {
        double sum = 0;
        for (double v : r.values) sum += v;
        take(sum);
      } else if (type == 2) {
        for (double v : r.values) take(v);
      } else {
        take(first(r));
      }
    }
    // For types other than 0 the range is stretched to include zero: 40 to 95 becomes 0 to 95, and
    // -30 to -5 becomes -30 to 0.
    if (type != 0) {
      if (lo > 0) {
        lo = 0;
      } else if (hi < 0) {
        hi = 0;
      }
    }
    ScaleAxis(params, 24, lo, hi, verticalParts);
  }
}

}  // namespace peldll
