/*
 * Draws charts by handing Qt series to a chart that is rebuilt for each drawing. paintChartEmpty
 * makes the chart and both axes and swaps it into the view; the paint methods then build a series,
 * pass it to Attach and report their data range to FitValueAxis, which widens the shared value
 * axis. Since the axes and the collected range belong to the current chart, xLabelPut has to come
 * before paintChartEmpty, and the series and legend after it.
 */
#include "peldll/graphs/pel_graphics.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace peldll {

namespace {

QColor ColourOf(const runtime::Value& v, const QColor& fallback) {
  if (!v.isNumber()) return fallback;
  return QColor::fromRgb(static_cast<QRgb>(v.number()));
}

QString TextOf(const runtime::Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

// The value axis labels whole numbers, so its ticks stand on whole
// multiples of a round step (1, 2 or 5 times a power of ten, at least 1):
// ticks at fractions would show one label twice, or "-0".
double TickStep(double span) {
  const double raw = span / 8;
  if (!(raw > 1)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

// Marker numbers wrap round after four shapes: 5 draws the same circle as 1.
QScatterSeries::MarkerShape ShapeOf(int marker) {
  switch (marker % 4) {
    case 0:
      return QScatterSeries::MarkerShapeRectangle;
    case 1:
      return QScatterSeries::MarkerShapeCircle;
    case 2:
      return QScatterSeries::MarkerShapeRotatedRectangle;
    default:
      return QScatterSeries::MarkerShapeTriangle;
  }
}

}  // namespace

// The empty drawing creates both axes, so a paint call made straight after construction has
// something to attach to.
PELGraphics::PELGraphics(QChartView* canvas) : canvas_(canvas) {
  canvas_->setRenderHint(QPainter::Antialiasing);
  paintChartEmpty({});
}

QChart* PELGraphics::chart() const { return canvas_->chart(); }

void PELGraphics::xLabelPut(const std::vector<std::string>& labels) {
  labels_.clear();
  for (const std::string& l : labels) labels_ << QString::fromStdString(l);
}

int PELGraphics::getDeviceWidth() const { return canvas_->width(); }
int PELGraphics::getDeviceHeight() const { return canvas_->height(); }

void PELGraphics::paintChartEmpty(const runtime::Array& params) {
  // Takes the 1-based element numbers; one past the end reads as an unset value, so a short or
  // empty array simply yields the fallbacks below.
  auto param = [&](int n) { return n <= static_cast<int>(params.size()) ? params[n - 1] : runtime::Value(); };
  auto* chart = new QChart;
  chart->setBackgroundBrush(ColourOf(param(53), Qt::white));
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  xAxis_ = new QBarCategoryAxis;
  // The labels are unique per position: the axis keeps one category per text.
  QStringList shown;
  for (int i = 0; i < labels_.size(); ++i) {
    // A repeated text gets zero-width spaces until it differs, which looks the same on screen:
    // three times "Mon" becomes "Mon" with none, one and two of them. Otherwise the axis would
    // drop the repeats and later labels would slide to the wrong points.
    QString l = labels_[i];
    while (shown.contains(l)) l += QChar(0x200B);
    shown << l;
  }
  if (shown.isEmpty()) shown << QString();
  xAxis_->append(shown);
  xAxis_->setTitleText(TextOf(param(15)));
  const QColor text = ColourOf(param(12), Qt::black);
  xAxis_->setLabelsColor(text);
  xAxis_->setTitleBrush(ColourOf(param(18), text));
  yAxis_ = new QValueAxis;
  yAxis_->setTitleText(TextOf(param(39)));
  yAxis_->setLabelsColor(ColourOf(param(36), text));
  yAxis_->setTitleBrush(ColourOf(param(42), text));
  yAxis_->setLabelFormat("%.0f");
  chart->addAxis(xAxis_, Qt::AlignBottom);
  chart->addAxis(yAxis_, Qt::AlignLeft);
  // The fixed ends and the collected range of the previous drawing must not leak into this one.
  // The range restarts at 0, so without fixed ends zero stays on the axis, and the empty chart
  // shows 0 to 1.
  low_.reset();
  high_.reset();
  if (param(27).isNumber()) low_ = param(27).number();
  if (param(28).isNumber()) high_ = param(28).number();
  dataLow_ = dataHigh_ = 0;
  FitValueAxis(0, 0);
  // The view hands the old chart back when it gets a new one, so it is deleted here, together with
  // its series and axes. Pointers obtained earlier from chart() are invalid afterwards.
  QChart* old = canvas_->chart();
  canvas_->setChart(chart);
  delete old;
}

// The range only grows during a drawing, so several series fit together: bars up to 40 and then a
// line from -5 to 20 give -5 to 40 with step 10. A fixed end wins over the data.
void PELGraphics::FitValueAxis(double low, double high) {
  dataLow_ = std::min(dataLow_, low);
  dataHigh_ = std::max(dataHigh_, high);
  const double lo = low_ ? *low_ : dataLow_;
  double hi = high_ ? *high_ : dataHigh_;
  // Keeps the range from being empty or reversed, for all-zero data or a fixed lower end above the
  // data: lower end 50 with values up to 30 gives 50 to 51.
  if (!(hi > lo)) hi = lo + 1;
  yAxis_->setRange(lo, hi);
  yAxis_->setTickType(QValueAxis::TicksDynamic);
  // Ticks are counted from 0, not from the lower end, so they fall on multiples of the step even
  // when the axis starts at 3.
  yAxis_->setTickAnchor(0);
  yAxis_->setTickInterval(TickStep(hi - lo));
}

// The chart takes ownership of the series, and the series must be in the chart before an axis can
// be attached to it.
void PELGraphics::Attach(QAbstractSeries* series) {
  chart()->addSeries(series);
  series->attachAxis(xAxis_);
  series->attachAxis(yAxis_);
}

// The x of the pairs is not used: the values take the categories in their order in the list.
void PELGraphics::paintChartBar(const std::vector<ChartPair>& series, const QString& name, const QColor& colour) {
  auto* set = new QBarSet(name);
  set->setColor(colour);
  double low = 0, high = 0;
  for (const ChartPair& p : series) {
    *set << p.value;
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
  auto* bars = new QBarSeries;
  bars->append(set);
  Attach(bars);
  FitValueAxis(low, high);
}

void PELGraphics::paintChartLine(const std::vector<ChartPair>& series, const QString& name, const QColor& colour,
                                 int marker) {
  auto* line = new QLineSeries;
  line->setName(name);
  line->setColor(colour);
  line->setPointsVisible(true);
  line->setMarkerSize(5.14 + marker % 3);
  double low = 0, high = 0;
  for (const ChartPair& p : series) {
    // The pairs count x from 1, while the category axis has its first category at 0, so x = 1
    // lands on the first label.
    line->append(p.x - 1, p.value);
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
  Attach(line);
  FitValueAxis(low, high);
}

void PELGraphics::paintChartScatter(const std::vector<ChartPair>& series, const QString& name, const QColor& colour,
                                    int marker) {
  auto* dots = new QScatterSeries;
  dots->setName(name);
  dots->setColor(colour);
  dots->setMarkerShape(ShapeOf(marker));
  dots->setMarkerSize(8);
  double high = 0;
  for (const ChartPair& p : series) {
    dots->append(p.x - 1, p.value);
    high = std::max(high, p.value);
  }
  Attach(dots);
  FitValueAxis(0, high);
}

void PELGraphics::paintChartSpline(const std::vector<ChartPair>& series, const QString& name, const QColor& colour) {
  auto* spline = new QSplineSeries;
  spline->setName(name);
  spline->setColor(colour);
  spline->setPointsVisible(true);
  double high = 0;
  for (const ChartPair& p : series) {
    spline->append(p.x - 1, p.value);
    high = std::max(high, p.value);
  }
  Attach(spline);
  FitValueAxis(0, high);
}

namespace {
size_t SeriesOf(const std::vector<ChartStack>& points) {
  size_t n = 0;
  for (const ChartStack& s : points) n = std::max(n, s.values.size());
  return n;
}
}  // namespace

// Qt wants one set per series, while the data comes per point, so the loops turn it round: points
// {2, 3} and {4} become sets {2, 4} and {3, 0}. The 0 for an absent value keeps later values at
// their own point.
void PELGraphics::paintChartPillar(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                                   const std::vector<QColor>& colours) {
  auto* bars = new QStackedBarSeries;
  const size_t n = SeriesOf(points);
  double high = 0;
  for (size_t k = 0; k < n; ++k) {
    auto* set = new QBarSet(k < names.size() ? names[k] : QString());
    // Colours repeat when there are fewer than series; the check for an empty list also prevents a
    // remainder by zero.
    if (!colours.empty()) set->setColor(colours[k % colours.size()]);
    for (const ChartStack& s : points) *set << (k < s.values.size() ? s.values[k].value_or(0) : 0);
    bars->append(set);
  }
  // Blocks pile up, so the axis needs the tallest column total, not the largest single value: 5
  // for {2, 3} and {4}.
  for (const ChartStack& s : points) {
    double total = 0;
    for (const auto& v : s.values) total += v.value_or(0);
    high = std::max(high, total);
  }
  Attach(bars);
  FitValueAxis(0, high);
}

void PELGraphics::paintChartIntegral(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                                     const std::vector<QColor>& colours) {
  const size_t n = SeriesOf(points);
  // Running top of the stack at each point. With {2, 3} and {4} the first band goes from 0 to 2
  // and 0 to 4, the second from 2 to 5 and 4 to 4; each band's upper edge is the next one's lower
  // edge.
  std::vector<double> base(points.size(), 0.0);
  double high = 0;
  for (size_t k = 0; k < n; ++k) {
    auto* lower = new QLineSeries;
    auto* upper = new QLineSeries;
    for (size_t p = 0; p < points.size(); ++p) {
      const double v = k < points[p].values.size() ? points[p].values[k].value_or(0) : 0;
      lower->append(static_cast<double>(p), base[p]);
      base[p] += v;
      upper->append(static_cast<double>(p), base[p]);
      high = std::max(high, base[p]);
    }
    auto* area = new QAreaSeries(upper, lower);
    area->setName(k < names.size() ? names[k] : QString());
    if (!colours.empty()) area->setColor(colours[k % colours.size()]);
    Attach(area);
  }
  FitValueAxis(0, high);
}

// Built like the stacked bars, but the bars stand side by side, so the axis follows single values,
// negative ones included: {3, -2} and {5} need -2 to 5.
void PELGraphics::paintChartMultiBar(const std::vector<ChartStack>& points, const std::vector<QString>& names,
                                     const std::vector<QColor>& colours) {
  auto* bars = new QBarSeries;
  const size_t n = SeriesOf(points);
  double low = 0, high = 0;
  for (size_t k = 0; k < n; ++k) {
    auto* set = new QBarSet(k < names.size() ? names[k] : QString());
    if (!colours.empty()) set->setColor(colours[k % colours.size()]);
    for (const ChartStack& s : points) {
      const double v = k < s.values.size() ? s.values[k].value_or(0) : 0;
      *set << v;
      low = std::min(low, v);
      high = std::max(high, v);
    }
    bars->append(set);
  }
  Attach(bars);
  FitValueAxis(low, high);
}

// The rows only decide whether the legend appears; its entries come from the series in the chart
// and their names. paintChartEmpty hides it again for each new drawing.
void PELGraphics::paintChartLegend(const std::vector<LegendRow>& rows) {
  if (rows.empty()) return;
  QLegend* legend = chart()->legend();
  legend->setAlignment(Qt::AlignBottom);
  legend->show();
}

// Stacked and side-by-side bars count as one series however many sets they hold, while stacked
// areas count one per band.
int PELGraphics::seriesCount() const { return static_cast<int>(chart()->series().size()); }
double PELGraphics::valueAxisMin() const { return yAxis_ ? yAxis_->min() : 0; }
double PELGraphics::valueAxisMax() const { return yAxis_ ? yAxis_->max() : 0; }

}  // namespace peldll
