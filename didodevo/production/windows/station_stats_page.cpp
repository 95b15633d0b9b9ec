/*
 * Shows a station's load per product in a grid, and the items behind one product row in a second
 * window. A calculation keeps its dates, priorities and result in range_ and stats_, and Show
 * rebuilds the in-memory table from them. The later commands work from these stored values, so
 * they answer for the last calculation and not for what is typed now. Record n of the table stands
 * for stats_.rows[n - 1], so the two must be replaced together. The grids only borrow their tables
 * and are detached before the tables go.
 */
#include "didodevo/production/windows/station_stats_page.h"

#include <QVBoxLayout>
#include <utility>

#include "didodevo/business/app_getters.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/production/station_optimise.h"
#include "didodevo/production/windows/station_schedule_report.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// Listed in display order, as Show takes the field list from here. A width of 0 leaves the column
// at the width the grid gives it.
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

namespace {

// Missing bands leave a limit of 0, and bands after the fourth are ignored. Two bands with limits
// 6 and 10 give 6, 10, 0, 0.
std::array<double, 4> BandLimits() {
  std::array<double, 4> limits{};
  const std::vector<ServiceBand>& bands = GETSERVICETHICK();
  for (size_t i = 0; i < limits.size() && i < bands.size(); ++i) limits[i] = bands[i].limit;
  return limits;
}

// Field name and caption; the order of the pairs is also the order of the columns.
const std::pair<const char*, const char*> kItemCaptions[] = {{"Order", "Order"},
                                                             {"Quantity", "Quantity"},
                                                             {"Hours", "Hours"},
                                                             {"Scheduled", "Scheduled"},
                                                             {"Client", "Client"},
                                                             {"Size", "Size"},
                                                             {"Priority", "Priority"},
                                                             {"CurrStat", "Current Station"},
                                                             {"NextStat", "Next Monitored Station"},
                                                             {"CutSched", "Cut Sched"},
                                                             {"CutStat", "Cutting"},
                                                             {"ToughSched", "Tough Sched"},
                                                             {"ToughStat", "Tough"},
                                                             {"AssemSched", "Assem Sched"},
                                                             {"AssemStat", "Assembly"},
                                                             {"DesSched", "Disp Sched"},
                                                             {"DesStat", "Dispatch"},
                                                             {"Delref", "Ref."}};

}  // namespace

// Fills its table once, here, from the range it is given. A later calculation on the page
// therefore leaves an item window that is already open unchanged.
STATIONSTATSITEMS::STATIONSTATSITEMS(QObject* owner, double station, const std::string& kind, const StationRates& rates,
                                     const StatsRange& range, const StatsRow& product, const std::string& batchField)
    : BrowseData(owner, nullptr, {}),
      station_(station),
      serviceLines_(kind == "2" || kind == "6"),
      batchField_(batchField),
      table_(std::make_unique<xbase::MemTable>(StatsItemColumns())) {
  setObjectName("STATIONSTATSITEMS");
  setWindowTitle(QString::fromStdString("Statistics - " + product.product + " " + runtime::AllTrim(product.thick)));
  (void)FillStatsItems(*table_, StationStatsItems(station, kind, rates, BandLimits(), range, product.productRef));
  (void)table_->goTop();
  std::vector<std::string> fields;
  for (const auto& [f, c] : kItemCaptions) fields.push_back(f);
  oGrid->use(table_.get(), fields);
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  for (const auto& [f, c] : kItemCaptions) {
    if (auto* col = oGrid->getColumn(f)) col->setCaption(c);
  }
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 9);
}

// table_ is destroyed before the base class and its grid, so the grid has to let go of it first.
STATIONSTATSITEMS::~STATIONSTATSITEMS() { oGrid->use(nullptr); }

// Falls back to the current row when none is selected. With no current row either, the service is
// still called, with an empty list.
void STATIONSTATSITEMS::PRODUCTIONBATCHPRINT() {
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  if (rows.empty() && !table_->eof()) rows.push_back(table_->recNo());
  std::vector<uint32_t> records;
  // The grid shares this table's position, so it is remembered here and put back after the loop.
  const uint32_t at = table_->recNo();
  for (uint32_t r : rows) {
    // A selected number counts rows of this table, while the batch needs the number stored in the
    // Recno column: row 2 may hold record 5310.
    if (table_->goTo(r)) records.push_back(static_cast<uint32_t>(table_->fieldGet("Recno").number()));
  }
  (void)table_->goTo(at);
  (void)gui::Services::shell().call(kStationBatch, station_, batchField_, serviceLines_, records);
}

void STATIONSTATSITEMS::ViewForm() {
  if (table_->eof()) return;
  // The order window belongs to the orders, asked for by name.
  const double order = table_->fieldGet("Order").number();
  // An item with order number 0 has no order to open.
  if (order != 0) OpenOrderWindow(order);
}

STATIONSTATS::STATIONSTATS(QObject* owner, double station, const std::string& kind, const StationRates& rates)
    : PelDataWindow(owner, peldll::WindowRecord()), station_(station), kind_(kind), rates_(rates) {
  setObjectName("STATIONSTATS");
  auto* layout = new QVBoxLayout(this);
  grid_ = new peldll::BBROWSERCOLOR(this);
  grid_->setSelectionMode(grid::SelectionMode::kMultiple);
  layout->addWidget(grid_);
  connect(grid_, &grid::GlassGrid::cellDoubleClicked, this, [this](grid::GridColumn*) { SHOWITEMS(); });
  // Nothing is calculated yet; this gives the grid its columns and captions over the initial
  // result.
  Show();
  PostInit();
}

STATIONSTATS::~STATIONSTATS() { grid_->use(nullptr); }

// Builds a new table for every result instead of emptying the old one, which the grid is still
// reading.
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
  // Must come after the grid has taken the new table, because this assignment destroys the
  // previous one.
  table_ = std::move(table);
}

void STATIONSTATS::CALCULATEBUTTON(runtime::Date start, runtime::Date end, int low, int high) {
  std::array<double, 4> limits{};
  const std::vector<ServiceBand>& bands = GETSERVICETHICK();
  for (size_t i = 0; i < limits.size() && i < bands.size(); ++i) limits[i] = bands[i].limit;
  // Kept for SHOWITEMS, OPTIMISEORDER and REPSTATIONSCHEDULE, which must use the same range as the
  // figures on show.
  range_ = {start, end, low, high};
  stats_ = StationStatistics(station_, kind_, rates_, limits, range_);
  Show();
}

// Returns null when there is no current product row. Record numbers start at 1, so record 3 reads
// stats_.rows[2]; the checks keep 0 and numbers past the end away from that index.
STATIONSTATSITEMS* STATIONSTATS::SHOWITEMS() {
  if (!table_ || table_->eof() || table_->recNo() == 0 || table_->recNo() > stats_.rows.size()) return nullptr;
  auto* w = new STATIONSTATSITEMS(peldll::WindowOwner(this), station_, kind_, rates_, range_,
                                  stats_.rows[table_->recNo() - 1], stats_.batchField);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return w;
}

void STATIONSTATS::REPSTATIONSCHEDULE() {
  // An empty table means either no calculation yet or one that found nothing; both are refused.
  if (!table_ || table_->recCount() == 0) {
    pel2dll::WarningMessage("No Items To Print - Please Calculate First");
    return;
  }
  StationScheduleCriteria c;
  c.station = station_;
  c.kind = kind_;
  c.start = range_.start;
  c.end = range_.end;
  // The page's "High P:" is the lowest priority number, its "Low P:" the highest.
  c.lowest = range_.high;
  // With 99 as low and 0 as high, the report runs from priority 0 to 99.
  c.highest = range_.low;
  auto* w = new REPORTSTATIONSCHEDULE(peldll::WindowOwner(this), c);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void STATIONSTATS::PRODUCTIONBATCHPRINT() {
  // Rows of the in-memory table are numbered in the order filled.
  std::vector<size_t> rows;
  // Records 1 and 4 become row indexes 0 and 3.
  for (uint32_t recno : grid_->selectedRecnos()) rows.push_back(recno - 1);
  // The test for a record number above 0 matters because the subtraction is unsigned and would
  // wrap to a huge index.
  if (rows.empty() && table_ && !table_->eof() && table_->recNo() > 0) rows.push_back(table_->recNo() - 1);
  (void)gui::Services::shell().call(kStationBatch, station_, stats_.batchField, stats_.serviceLines,
                                    BatchRecords(stats_, rows));
}

// Works on the current row alone, whatever is selected, and passes on the dates but not the
// priorities.
void STATIONSTATS::OPTIMISEORDER() {
  if (!table_ || table_->eof() || table_->recNo() == 0 || table_->recNo() > stats_.rows.size()) return;
  (void)OptimiseProduct(station_, stats_.rows[table_->recNo() - 1].productRef, range_.start, range_.end);
}

// Takes selected items only; unlike the batch command it does not fall back to the current row.
void STATIONSTATSITEMS::OPTIMISEORDER() {
  std::vector<double> delrefs;
  const uint32_t at = table_->recNo();
  for (uint32_t recno : oGrid->selectedRecnos()) {
    if (table_->goTo(recno) && !table_->eof()) delrefs.push_back(table_->fieldGet("Delref").number());
  }
  (void)table_->goTo(at);
  (void)OptimiseItems(delrefs);
  oGrid->refresh();
}

}  // namespace didodevo::production
