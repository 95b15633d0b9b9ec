#pragma once
// CAPACITYGRAPH: the chart of the station capacity report: one bar per
// selected grid row (its station) in each day's group, the days headed as
// the grid heads them, the quantity up the side.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/xbase/mem_table.h"

namespace didodevo::production {

struct GraphSeries {
  std::string name;
  std::vector<double> values;
};
struct GraphData {
  std::vector<std::string> labels;  // the day headings, in day order
  std::vector<GraphSeries> series;  // the rows, in selection order
};
// The day columns (named "Day1", "Day2" ...) of the rows by record number;
// headings: their captions in day order.
GraphData CapacityGraphData(xbase::MemTable& rows, const std::vector<uint32_t>& recnos,
                            const std::vector<std::string>& headings);

class CAPACITYGRAPH : public QWidget {
  Q_OBJECT

 public:
  CAPACITYGRAPH(QWidget* parent, const QString& caption, GraphData data);
  const GraphData& data() const { return data_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GraphData data_;
};

}  // namespace didodevo::production
