/*
 * Shows a station's load figures in a grid and hands the chosen rows on as a production batch.
 * CALCULATEBUTTON fills stats_, Show copies its rows into a new in-memory table for the grid, and
 * PRODUCTIONBATCHPRINT turns grid records back into indexes of stats_.rows. That works because the
 * table and stats_ are replaced together, in the same order.
 */
#include "didodevo/production/station_stats_page.h"

#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"

namespace didodevo::production {

namespace {

// Built at the first call, so the hook exists however early it is set; until then it is empty and
// a batch request does nothing.
StationBatchHook& Hook() {
  static StationBatchHook hook;
  return hook;
}

// A width of 0 leaves the column at the grid's own width.
const struct {
  const char* field;
  const char* caption;
  int width;
} kColumns[] = {{"Thick", "Thick", 0},
                {"Stock", "Product", 0},
                {"productref", "Ref.", 0},
                {"qavail", "Pieces Available", 80},
                {"tavail", "Hours Available", 80},
                {"mavail", "Units Available", 80},
                {"Qpend", "Pieces Pending", 80},
                {"mpend", "Units Pending", 80},
                {"tpend", "Hours Pending", 80}};

}  // namespace

void SetStationBatchHook(StationBatchHook hook) { Hook() = std::move(hook); }

STATIONSTATS::STATIONSTATS(QObject* owner, double station, const std::string& kind, const StationRates& rates)
    : PelDataWindow(owner, nullptr), station_(station), kind_(kind), rates_(rates) {
  setObjectName("STATIONSTATS");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  layout->addWidget(grid_);
  Show();
  PostInit();
}

// The grid lets go of table_ first, as the members are destroyed before the base class deletes its
// child widgets.
STATIONSTATS::~STATIONSTATS() { grid_->use(nullptr); }

void STATIONSTATS::Show() {
  auto table = std::make_unique<xbase::MemTable>(StatsColumns());
  (void)FillStats(*table, stats_.rows);
  (void)table->goTop();
  std::vector<std::string> fields;
  for (const auto& c : kColumns) fields.push_back(c.field);
  grid_->use(table.get(), fields);
  for (const auto& c : kColumns) {
    if (auto* col = grid_->getColumn(c.field)) {
      col->setCaption(c.caption);
      if (c.width > 0) col->setWidth(c.width);
    }
  }
  // Comes after use(): the assignment frees the old table, which the grid must no longer read.
  table_ = std::move(table);
}

void STATIONSTATS::CALCULATEBUTTON(runtime::Date start, runtime::Date end, int low, int high) {
  std::array<double, 4> limits{};
  const std::vector<ServiceBand>& bands = GETSERVICETHICK();
  // With fewer than four bands the remaining limits stay 0.
  for (size_t i = 0; i < limits.size() && i < bands.size(); ++i) limits[i] = bands[i].limit;
  stats_ = StationStatistics(station_, kind_, rates_, limits, {start, end, low, high});
  Show();
}

void STATIONSTATS::PRODUCTIONBATCHPRINT() {
  // Rows of the in-memory table are numbered in the order filled.
  std::vector<size_t> rows;
  // Record 1 is stats_.rows[0], hence the 1 taken off.
  for (uint32_t recno : grid_->selectedRecnos()) rows.push_back(recno - 1);
  if (rows.empty() && table_ && !table_->eof() && table_->recNo() > 0) rows.push_back(table_->recNo() - 1);
  if (Hook()) Hook()(station_, stats_.batchField, stats_.serviceLines, BatchRecords(stats_, rows));
}

}  // namespace didodevo::production
