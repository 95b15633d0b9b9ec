#pragma once
// PELGraphics: the chart window's painter, on Qt Charts. Each drawing
// starts with paintChartEmpty (the axes, their titles, the labels of the
// horizontal axis and the value scale from the chart parameters), then one
// or more paint calls add the series, and paintChartLegend shows the
// legend rows (no legend when it is not called).
//
// Value scale: element 27 and 28 of the parameters are the lower and upper
// end of the vertical axis; an empty lower end follows the data (0 for
// non-negative data).
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "peldll/graphs/report_chart_data.h"

class QChart;
class QChartView;
class QAbstractSeries;
class QBarCategoryAxis;
class QValueAxis;

namespace peldll {

class PELGraphics {
 public:
  // canvas: the view the chart is shown in (owned by the window).
  explicit PELGraphics(QChartView* canvas);

  QChart* chart() const;
  // The texts of the horizontal axis, one per point.
  void xLabelPut(const std::vector<std::string>& labels);
  const QStringList& xLabels() const { return labels_; }
  // The device (canvas) size in pixels.
  int getDeviceWidth() const;
  int getDeviceHeight() const;

  // A new empty chart: titles from elements 15 and 39, colours from
  // elements 12, 36 and 53, the value scale from elements 27 and 28.
  void paintChartEmpty(const runtime::Array& params);
  void paintChartBar(const std::vector<ChartPair>& series, const QString& name, const QColor& colour);
  void paintChartLine(const std::vector<ChartPair>& series, const QString& name, const QColor& colour, int marker);
  void paintChartScatter(const std::vector<ChartPair>& series, const QString& name, const QColor& colour, int marker);
  void paintChartSpline(const std::vector<ChartPair>& series, const QString& name, const QColor& colour);
  // Stacked bars, one block per series.
  void paintChartPillar(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                        const std::vector<QColor>& colours);
  // Stacked areas.
  void paintChartIntegral(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                          const std::vector<QColor>& colours);
  // Bars of the series side by side at each point.
  void paintChartMultiBar(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                          const std::vector<QColor>& colours);
  void paintChartLegend(const std::vector<LegendRow>& rows);

  // What the last drawing holds, for the window's checks.
  int seriesCount() const;
  double valueAxisMin() const;
  double valueAxisMax() const;

 private:
  void Attach(QAbstractSeries* series);
  void FitValueAxis(double low, double high);

  QChartView* canvas_;
  QStringList labels_;
  QBarCategoryAxis* xAxis_ = nullptr;
  QValueAxis* yAxis_ = nullptr;
  std::optional<double> low_, high_;
  double dataLow_ = 0, dataHigh_ = 0;
};

}  // namespace peldll
