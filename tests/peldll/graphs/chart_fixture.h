#pragma once
// The chart tests' fixture: a small report grid over an in-memory table,
// each column with its caption and, where given, its group caption, rows
// selected as a user selects them, and a chart window set up on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "peldll/graphs/report_centre_graph.h"
#include "peldll/windows/bbrowser_color.h"
#include "platform/xbase/mem_table.h"
#include "tests/platform/grid/grid_fixture.h"

namespace chart_testing {

struct GridColumnSpec {
  std::string name;
  char type;
  std::string caption;
  std::string group;  // empty: no group
};

inline runtime::Array Rows(std::initializer_list<std::pair<const char*, runtime::Value>> rows) {
  runtime::Array out;
  for (const auto& [text, value] : rows) out.emplace_back(runtime::Array{runtime::Value(text), value});
  return out;
}

class ReportGrid {
 public:
  ReportGrid(const std::vector<GridColumnSpec>& columns, const std::vector<std::vector<runtime::Value>>& rows) {
    grid_testing::App();
    std::vector<xbase::FieldSpec> fields;
    for (const GridColumnSpec& c : columns)
      fields.push_back({c.name, c.type, c.type == 'N' ? 12 : 20, c.type == 'N' ? 2 : 0});
    table = std::make_unique<xbase::MemTable>(fields);
    for (const auto& r : rows) EXPECT_TRUE(table->appendRow(r));
    owner = std::make_unique<QWidget>();
    grid = new peldll::BBROWSERCOLOR(owner.get());
    grid->setSelectionMode(grid::SelectionMode::kMultiple);  // as the report centre's grid
    grid->use(table.get());
    for (const GridColumnSpec& c : columns) {
      grid::GridColumn* col = grid->getColumn(c.name);
      col->setCaption(QString::fromStdString(c.caption));
      if (!c.group.empty()) col->setGroup("G" + c.group, QString::fromStdString(c.group));
    }
    (void)table->goTo(1);
  }
  void Select(const std::vector<uint32_t>& recnos) {
    for (uint32_t r : recnos) grid->selectRecord(r, true);
  }

  std::unique_ptr<xbase::MemTable> table;
  std::unique_ptr<QWidget> owner;
  peldll::BBROWSERCOLOR* grid = nullptr;
};

// A chart window titled as a report, set up on the grid.
struct Chart {
  explicit Chart(const QString& caption = "Stock Usage")
      : window(std::make_unique<peldll::ReportCentreGraph>(nullptr, nullptr, runtime::Array{}, caption)) {}
  peldll::ReportCentreGraph* operator->() { return window.get(); }
  // Chooses the graph type as the user does, and the list entries of these
  // texts (every other entry unchosen).
  void Type(int type) { window->ComboGraph(type); }
  void Choose(const std::vector<std::string>& texts) {
    QListWidget* list = window->oListXColumns;
    for (int i = 0; i < list->count(); ++i) {
      const std::string t = list->item(i)->text().toStdString();
      list->item(i)->setSelected(std::find(texts.begin(), texts.end(), t) != texts.end());
    }
  }
  void Value(const std::string& text) {
    window->oComboXColumn->setCurrentIndex(window->oComboXColumn->findText(QString::fromStdString(text)));
  }
  void Label(const std::string& text) {
    window->oComboBox1->setCurrentIndex(window->oComboBox1->findText(QString::fromStdString(text)));
  }
  const peldll::ReportChartData& Draw() {
    window->GraphButton();
    return window->data();
  }
  std::unique_ptr<peldll::ReportCentreGraph> window;
};

inline std::vector<double> Values(const std::vector<peldll::ChartPair>& pairs) {
  std::vector<double> out;
  for (const auto& p : pairs) out.push_back(p.value);
  return out;
}
inline std::vector<std::vector<double>> Values(const std::vector<peldll::ChartStack>& stacks) {
  std::vector<std::vector<double>> out;
  for (const auto& s : stacks) {
    std::vector<double> row;
    for (const auto& v : s.values) row.push_back(v.value_or(-1));  // -1: empty
    out.push_back(row);
  }
  return out;
}

}  // namespace chart_testing
