/*
 * Turns chosen table rows into chart data and paints them as grouped vertical bars with a legend.
 * CapacityGraphData copies names and numbers out of the table, so the window paints from its own
 * GraphData and never goes back to the records. The day index ties the two halves together: a
 * label and the values at the same index form one group. paintEvent works out the whole layout
 * from the current size and font at each paint, so no layout is stored.
 */
#include "didodevo/production/capacity_graph.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

GraphData CapacityGraphData(xbase::MemTable& rows, const std::vector<uint32_t>& recnos,
                            const std::vector<std::string>& headings) {
  GraphData data;
  data.labels = headings;
  // The loop moves the table's row pointer, so the caller's position is kept here and gone back to
  // at the end.
  const uint32_t at = rows.recNo();
  for (uint32_t rec : recnos) {
    if (!rows.goTo(rec) || rows.eof()) continue;
    GraphSeries s;
    s.name = runtime::Trim(rows.fieldGet("Station").text());
    for (size_t n = 1; n <= headings.size(); ++n) {
      const runtime::Value v = rows.fieldGet("Day" + std::to_string(n));
      // A value that is not a number still adds a 0, which keeps values[n - 1] under the heading
      // labels[n - 1].
      s.values.push_back(v.isNumber() ? v.number() : 0);
    }
    data.series.push_back(std::move(s));
  }
  (void)rows.goTo(at);
  return data;
}

CAPACITYGRAPH::CAPACITYGRAPH(QWidget* parent, const QString& caption, GraphData data)
    : QWidget(parent, Qt::Window), data_(std::move(data)) {
  setObjectName("CAPACITYGRAPH");
  setWindowTitle(caption);
  setAutoFillBackground(true);
  setPalette(QPalette(Qt::white));
  resize(960, 540);
}

void CAPACITYGRAPH::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetrics fm(font());
  const int legend = static_cast<int>(data_.series.size()) * (fm.height() + 4) + 8;
  // The bottom margin holds the day captions and one legend row per series: with a font height of
  // 16 and 3 series, legend is 3 * 20 + 8 = 68 and the margin 48 + 68 = 116.
  const QRect plot = rect().adjusted(70, 20 + fm.height(), -20, -(3 * fm.height() + legend));
  p.drawText(QRect(0, 4, width(), fm.height()), Qt::AlignHCenter, windowTitle());
  double top = 0;
  for (const GraphSeries& s : data_.series)
    for (double v : s.values) top = std::max(top, v);
  // Bar heights are divided by top, so with no value above zero the scale becomes 0 to 1.
  if (top <= 0) top = 1;
  // Axis and five grid lines headed "Quantity".
  p.setPen(QColor(200, 200, 200));
  for (int i = 0; i <= 5; ++i) {
    const int y = plot.bottom() - plot.height() * i / 5;
    p.drawLine(plot.left(), y, plot.right(), y);
    p.setPen(Qt::black);
    p.drawText(QRect(0, y - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight,
               QString::number(top * i / 5, 'f', 2));
    p.setPen(QColor(200, 200, 200));
  }
  p.setPen(Qt::black);
  p.drawText(QRect(4, plot.top() - fm.height() - 2, 120, fm.height()), Qt::AlignLeft, "Quantity");
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  const int days = static_cast<int>(data_.labels.size());
  const int sets = std::max<int>(1, static_cast<int>(data_.series.size()));
  if (days == 0) return;
  const double slot = static_cast<double>(plot.width()) / days;
  // The bars share 80% of the slot, leaving 10% free on each side: a slot of 100 with 4 series
  // gives bars of 20.
  const double bar = slot * 0.8 / sets;
  for (int d = 0; d < days; ++d) {
    const double x0 = plot.left() + d * slot + slot * 0.1;
    for (int s = 0; s < static_cast<int>(data_.series.size()); ++s) {
      const GraphSeries& series = data_.series[s];
      const double v = d < static_cast<int>(series.values.size()) ? series.values[d] : 0;
      const double h = plot.height() * v / top;
      p.fillRect(QRectF(x0 + s * bar, plot.bottom() - h, bar - 1, h), QColor::fromHsv((s * 67) % 360, 160, 220));
    }
    p.drawText(QRectF(plot.left() + d * slot, plot.bottom() + 2, slot, 2 * fm.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(data_.labels[d]));
  }
  int y = plot.bottom() + 3 * fm.height();
  for (int s = 0; s < static_cast<int>(data_.series.size()); ++s) {
    // The hue formula must stay the same as for the bars, or the legend names the wrong colour.
    p.fillRect(plot.left(), y + 2, fm.height(), fm.height() - 2, QColor::fromHsv((s * 67) % 360, 160, 220));
    p.drawText(plot.left() + fm.height() + 6, y + fm.ascent(), QString::fromStdString(data_.series[s].name));
    y += fm.height() + 4;
  }
}

}  // namespace didodevo::production
