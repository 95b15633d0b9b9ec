#pragma once
// The chart painter on QPainter: the empty chart frame (background, axes,
// grid, tick marks, tick labels, arrows, titles, outer frame) and the series
// painters (pillars, multi-bars, scatter, spline), drawn in world
// coordinates whose vertical coordinate grows upwards, from the validated
// chart parameter array (chart_params.h); and the automatic scale, which
// fills an axis's value range and tick step from the data. Values keep
// their decimals and sign: a negative value is drawn below the origin.
#include <QColor>
#include <QPainter>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peldll/graphs/chart_params.h"

namespace peldll {

// World coordinates on a painter: (0, 0) is the bottom left of the device,
// worldWidth by worldHeight the whole device.
class ChartCanvas {
 public:
  ChartCanvas(QPainter& painter, double worldWidth, double worldHeight);

  QPointF Map(double x, double y) const;
  void Line(double x1, double y1, double x2, double y2, const QColor& colour, int width = 1);
  void Rect(double x1, double y1, double x2, double y2, const std::optional<QColor>& fill, const QColor& line);
  void Polygon(const std::vector<QPointF>& world, const QColor& fill);
  // Text with its anchor: 0 bottom left, 1 middle left, 2 top left, 3 top
  // centre, 4 top right, 5 middle right, 6 bottom right, 7 bottom centre;
  // the box turns with angle (degrees, counter-clockwise as the kit turns).
  void Text(double x, double y, const QString& text, int anchor, const QSizeF& size, double angle,
            const QColor& colour);
  // The extent of a text in world units.
  double TextWidth(const QString& text, const QSizeF& size) const;
  double TextHeight(const QSizeF& size) const;
  void Markers(const std::vector<QPointF>& world, const QColor& fill, double radius);
  void Spline(const std::vector<QPointF>& world, const QColor& colour);

 private:
  QFont FontOf(const QSizeF& size) const;
  QPainter& p_;
  double sx_, sy_, height_;
};

// The frame; params is validated and completed in place first. xLabels
// gives the horizontal tick labels by tick number.
void PaintChartEmpty(ChartCanvas& canvas, double ox, double oy, runtime::Value& params,
                     const std::vector<std::string>& xLabels);

// A data row: its values by series and its own bar width when given; rows
// stand at their row numbers 1, 2, 3 ... on the horizontal axis.
struct ChartRow {
  std::vector<double> values;
  std::optional<double> width;
};

// Stacked columns, one per row. colours: one per series, extended with the
// fill colour when short.
void PaintChartPillar(ChartCanvas& canvas, double ox, double oy, const runtime::Value& params,
                      const std::vector<ChartRow>& rows, std::vector<QColor>& colours);
// Bars side by side in each row's group; gap from -1 to 1 narrows the pitch.
void PaintChartMultiBar(ChartCanvas& canvas, double ox, double oy, const runtime::Value& params,
                        const std::vector<ChartRow>& rows, std::vector<QColor>& colours, double gap);
// Points at (value, value).
void PaintChartScatter(ChartCanvas& canvas, double ox, double oy, const runtime::Value& params,
                       const std::vector<std::pair<double, double>>& points, const QColor& colour);
// A smooth curve through each row's first value.
void PaintChartSpline(ChartCanvas& canvas, double ox, double oy, const runtime::Value& params,
                      const std::vector<ChartRow>& rows, const QColor& colour, bool markers);

// Automatic scale. rows: x as the row's first value, the vertical value (or
// values for types 1, 2 and 4) after it. type 0 the values, 3 the values
// and 0, 1 and 4 each row's sum and 0, 2 every single value and 0. Axes
// with parts <= 0 are left alone.
struct ScaleRow {
  double x = 0;
  std::vector<double> values;
};
void SetAutoScale(runtime::Value& params, const std::vector<ScaleRow>& rows, int horizontalParts, int verticalParts,
                  int type);

}  // namespace peldll
