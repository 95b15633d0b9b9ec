/*
 * Adds up a client's invoiced orders over a fiscal year and shows the result in three grids, from
 * which a report can be printed. ClientSalesAnalysisRun walks orders, their items and the items'
 * services, adding amounts to rows whose first entry is the total; it then rounds and sorts them.
 * CALCULATEBUTTON keeps that result in analysis_ and SETBROWSER copies it into memory tables for
 * the grids. PRINTBUTTON writes the same kept result to the work table, so a calculation has to
 * come first.
 */
#include "didodevo/clients/windows/client_sales_analysis.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <iterator>

#include "didodevo/data/column_number.h"
#include "didodevo/data/financial_year.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/clients/sale_kinds.h"
#include "didodevo/data/services/service.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/progress.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {

using namespace sale_kinds;

// Index 0 is July, matching kMonthNames and the months array of SalesRow. The names serve as
// columns of the grid tables and as fields of the work table, so the order of all three must stay
// the same.
const char* const kMonthFields[12] = {"VALJUL", "VALAUG", "VALSEP", "VALOCT", "VALNOV", "VALDEC",
                                      "VALJAN", "VALFEB", "VALMAR", "VALAPR", "VALMAY", "VALJUN"};
const char* const kMonthNames[12] = {"July",    "August",   "September", "October", "November", "December",
                                     "January", "February", "March",     "April",   "May",      "June"};

using didodevo::DateOf;

// month counts from July, 0 to 11, and is not checked here. The annual figure kept along the way
// is replaced by Finish.
void Add(SalesRow& row, int month, double value) {
  row.months[month] += value;
  row.annual += value;
}

// The row of rows labelled label, appended when there is none.
SalesRow& RowOf(std::vector<SalesRow>& rows, const std::string& label) {
  // The search starts at 1 because row 0 is the total; a product that happened to bear the total's
  // label would still get a row of its own. The returned reference holds only until the next
  // append to the vector, so callers use it at once.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].label == label) return rows[i];
  }
  rows.push_back(SalesRow{label});
  return rows.back();
}

// Months are rounded first and the annual figure is summed from the rounded months, so a printed
// line adds up. Two months of 10.004 in money become 10.00 each and give 20.00, where rounding the
// raw sum would give 20.01. months must not be 0.
void Finish(std::vector<SalesRow>& rows, int months, bool money) {
  const int places = money ? 2 : 4;
  for (SalesRow& r : rows) {
    double sum = 0;
    for (double& m : r.months) {
      m = runtime::Round(m, places);
      sum += m;
    }
    r.annual = runtime::Round(sum, places);
    r.average = r.annual != 0 ? runtime::Round(r.annual / months, places) : 0;
  }
}

// With fewer than three rows there is at most one below the total, and the test also keeps begin()
// + 1 valid for an empty list. Rows with equal annual figures stay in the order in which they were
// first met.
void SortBelowTotal(std::vector<SalesRow>& rows) {
  if (rows.size() < 3) return;
  std::stable_sort(rows.begin() + 1, rows.end(),
                   [](const SalesRow& a, const SalesRow& b) { return a.annual > b.annual; });
}

}  // namespace

// On 15 November 2024, year 2024 gives 12 because 30 June 2024 has passed, while year 2025 gives 4
// + 1 = 5, for July to November. The closing day itself already counts as a full year.
int AverageMonths(int year, runtime::Date today) {
  if (runtime::Date::FromYmd(year, 6, 30) <= today) return 12;
  return didodevo::MonthFromJuly(today.month()) + 1;
}

// One pass over the client's orders fills the three lists together. An amount is added to its own
// row and to the total row at the same moment, so the totals need no second pass. The rounding and
// sorting at the end also apply to a scan that was stopped.
SalesAnalysis ClientSalesAnalysisRun(double clientRef, int year, bool money, runtime::Date today,
                                     const std::function<bool()>& advance) {
  SalesAnalysis out;
  const std::string unit = money ? " $" : " Sq Metres";
  // The total row's label carries the unit.
  for (size_t k = 1; k < std::size(kSaleKindNames); ++k) out.totals.push_back(SalesRow{kSaleKindNames[k]});
  // The total goes in front, which moves the kinds to the positions that the SaleKind values use
  // as indexes into out.totals. For the same reason this list is not sorted later.
  out.totals.insert(out.totals.begin(), SalesRow{"Total Sales" + unit});
  out.stock.push_back(SalesRow{"Total Stock" + unit});
  out.services.push_back(SalesRow{"Total Services $"});

  // Year 2025 covers 1 July 2024 to 30 June 2025, both days included.
  const runtime::Date first = runtime::Date::FromYmd(year - 1, 7, 1);
  const runtime::Date last = runtime::Date::FromYmd(year, 6, 30);
  didodevo::INVOICE orders;
  didodevo::DELIVERYLIST items;
  didodevo::DELSERVLIST lines;
  didodevo::SERVICE services;
  if (!orders.isOpen() || !orders.setOrder("ICLIDATE") || !items.isOpen() || !items.setOrder("DORDER") ||
      !lines.isOpen() || !lines.setOrder("DELSERV") || !services.isOpen() || !services.setOrder("SERVREF")) {
    // If a table or its order is unavailable, the caller gets the heading rows with zero figures,
    // and aborted stays false.
    Finish(out.totals, 12, money);
    return out;
  }
  // The search key is the padded reference followed by the date as digits: client 42 in fiscal
  // year 2025 starts at "    42" + "20240701".
  const std::string base = runtime::Str(clientRef, 6);
  // A soft seek stands on the next key when the first day has no order.
  (void)orders.seek(runtime::Value(base + runtime::DTOS(first)), true);
  // Since the orders run by client and then by invoice date, the first other client or the first
  // date after the year ends the scan.
  for (bool at = !orders.eof(); at && !orders.eof(); at = orders.skip(1)) {
    if (Num(orders, "CLIENTREF") != clientRef) break;
    const runtime::Date invoiced = DateOf(orders, "PRINTEDI");
    if (invoiced > last) break;
    // The question is put before anything of this order is added, so an order is counted whole or
    // not at all.
    if (advance && !advance()) {
      out.aborted = true;
      break;
    }
    // Remake orders are not sales.
    if (Num(orders, "NCRREF") != 0) continue;
    // A blank date has no month to add to, so it must be dropped before the month index is worked
    // out.
    if (invoiced.isBlank() || invoiced < first) continue;
    const int month = didodevo::MonthFromJuly(invoiced.month());
    const double delivery = Num(orders, "DELIVCHG");
    Add(out.totals[kDelivery], month, delivery);
    Add(out.totals[kAllSales], month, delivery);

    const double order = Num(orders, "ORDER");
    for (bool item = items.seek(runtime::Value(order)); item && !items.eof(); item = items.skip(1)) {
      if (Num(items, "ORDER") != order) break;
      // Skipping the item here also skips its services, which are read further down in the same
      // pass.
      if (!items.ISMERCHCONTRACT()) continue;
      const int type = items.STOCKTYPE();
      SaleKind kind = kAnnealed;
      // The stock type is tested first, then toughening, then lamination, and the first match
      // wins. An item of type 4 with a nonzero TOUGHSTAT therefore counts as lengths, and its
      // services go to the ordinary services row.
      if (type == 3) {
        kind = kManufactured;
      } else if (type == 2) {
        kind = kUnits;
      } else if (type == 4) {
        kind = kLengths;
      } else if (Num(items, "TOUGHSTAT") != 0) {
        kind = kToughened;
      } else if (items.DETECTLAMI()) {
        kind = kLaminated;
      }
      const double value = Num(items, money ? "NETT" : "METRES");
      Add(out.totals[kind], month, value);
      Add(out.totals[kAllSales], month, value);
      Add(RowOf(out.stock, items.SHOWSTOCK()), month, value);
      Add(out.stock[0], month, value);

      const double delref = Num(items, "DELREF");
      // Services are linked through DELREF, so an item with 0 there has none to read.
      if (delref == 0) continue;
      const std::string key = runtime::Str(delref, 8);
      (void)lines.seek(runtime::Value(key), true);
      for (bool line = !lines.eof(); line && !lines.eof(); line = lines.skip(1)) {
        // The soft seek may land on the next higher key, so the first line is compared as well.
        // Both sides are padded to eight characters, 1234 becoming "    1234".
        if (runtime::Str(Num(lines, "DELREF"), 8) != key) break;
        std::string name;
        // When the service is not found or its type is not text, the name stays empty. Such
        // amounts gather in one row without a label, and the services total still matches the
        // rows.
        if (services.seek(runtime::Value(Num(lines, "SERVICEREF")))) {
          const runtime::Value t = services.fieldGet("TYPE");
          name = t.isText() ? runtime::Trim(t.text()) : std::string();
        }
        const double amount = Num(lines, money ? "COST" : "UNITS");
        Add(out.totals[kind == kToughened ? kToughServices : kServices], month, amount);
        Add(out.totals[kAllSales], month, amount);
        Add(RowOf(out.services, name), month, amount);
        Add(out.services[0], month, amount);
      }
    }
  }
  // Rounding comes before sorting, so the order follows the annual figures that are shown.
  const int months = AverageMonths(year, today);
  Finish(out.totals, months, money);
  Finish(out.stock, months, money);
  Finish(out.services, months, money);
  SortBelowTotal(out.stock);
  SortBelowTotal(out.services);
  return out;
}

// Appends one record per row and counts those committed. A refused row sets *refused and the loop
// goes on with the next; a stop through advance leaves the records already written in place.
int FillSalesWorkTable(peldll::TableObject& work, const SalesAnalysis& analysis, bool* refused,
                       const std::function<bool()>& advance) {
  int written = 0;
  if (refused) *refused = false;
  for (const std::vector<SalesRow>* rows : {&analysis.totals, &analysis.stock, &analysis.services}) {
    for (const SalesRow& r : *rows) {
      if (advance && !advance()) return written;
      pel2dll::RecordEdit edit(work, pel2dll::EditMode::kAppend);
      // The first field that is refused ends the chain, and a record with a missing field is not
      // committed.
      bool ok = edit && edit.put("PRODUCT", runtime::Value(r.label)) && edit.put("LOWJUL", runtime::Value(r.annual)) &&
                edit.put("SERVJUL", runtime::Value(r.average));
      for (int m = 0; ok && m < 12; ++m) ok = edit.put(kMonthFields[m], runtime::Value(r.months[m]));
      if (ok && edit.commit(0)) {
        ++written;
      } else if (refused) {
        *refused = true;
      }
    }
  }
  return written;
}

// --- the window

CLIENTSALESANALYSIS::CLIENTSALESANALYSIS(QObject* owner, didodevo::CLIENTPARENT& client)
    : PelDataWindow(owner, peldll::WindowRecord(), {}), client_(client) {
  setObjectName("CLIENTSALESANALYSIS");
  setWindowTitle("Sales Analysis");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Fiscal Year:", this), 0, 0);
  // Only the year of this date is shown and used, as the year in which the fiscal year ends. It
  // starts at the current calendar year, so in November 2024 the window offers the year that ended
  // in June 2024.
  YEARVAR = new QDateEdit(QDate::currentDate(), this);
  YEARVAR->setObjectName("YEARVAR");
  YEARVAR->setDisplayFormat("yyyy");
  grid->addWidget(YEARVAR, 0, 1);
  DOLLARBOX = new QComboBox(this);
  DOLLARBOX->setObjectName("DOLLARBOX");
  // The number stored with each entry, not its text or position, tells CALCULATEBUTTON the unit: 1
  // is money.
  DOLLARBOX->addItem("$ Value", 1);
  DOLLARBOX->addItem("Sq Metres", 2);
  DOLLARBOX->setCurrentIndex(0);
  grid->addWidget(DOLLARBOX, 0, 2);
  calculate = new QPushButton("Calculate", this);
  calculate->setObjectName("CALCULATEBUTTON");
  grid->addWidget(calculate, 0, 3);
  print = new QPushButton("Print", this);
  print->setObjectName("PRINTBUTTON");
  grid->addWidget(print, 0, 4);
  grid->addWidget(new QLabel("Note - Figures Are Ex GST", this), 0, 5);
  grid->setColumnStretch(5, 1);
  const auto makeGrid = [this](const char* name) {
    auto* g = new peldll::BBROWSERCOLOR(this);
    g->setObjectName(name);
    g->setSelectionMode(grid::SelectionMode::kMultiple);
    g->setCaptionClicks(false);
    return g;
  };
  BAGG = makeGrid("BAGG");
  BSTOCK = makeGrid("BSTOCK");
  BSERVICE = makeGrid("BSERVICE");
  grid->addWidget(BAGG, 1, 0, 1, 6);
  grid->addWidget(BSTOCK, 2, 0, 1, 6);
  grid->addWidget(BSERVICE, 3, 0, 1, 6);
  grid->setRowStretch(1, 3);
  grid->setRowStretch(2, 2);
  grid->setRowStretch(3, 2);
  connect(calculate, &QPushButton::clicked, this, [this] { CALCULATEBUTTON(); });
  connect(print, &QPushButton::clicked, this, [this] { PRINTBUTTON(); });
  setAMenu({4});
  PostInit();
}

// The memory tables are members and are destroyed before the base class deletes the child grids,
// so the grids must release them here.
CLIENTSALESANALYSIS::~CLIENTSALESANALYSIS() {
  BAGG->use(nullptr);
  BSTOCK->use(nullptr);
  BSERVICE->use(nullptr);
}

// Reads the criteria when pressed and replaces the former result. Without a current client the run
// is made for reference 0. A run stopped from the progress window still counts as calculated, and
// its partial figures are shown and can be printed.
void CLIENTSALESANALYSIS::CALCULATEBUTTON() {
  const runtime::Value ref = client_.isOpen() && !client_.eof() ? client_.fieldGet("CLIENTREF") : runtime::Value();
  const int year = YEARVAR->date().year();
  const bool money = DOLLARBOX->currentData().toInt() == 1;
  QWidget* owner = peldll::WindowOwner(this);
  peldll::Progress progress(owner, 1, 500, "Calculating.....");
  progress.Show();
  analysis_ = ClientSalesAnalysisRun(ref.isNumber() ? ref.number() : 0, year, money, runtime::Date::Today(),
                                     [&progress] { return progress.Advance(); });
  calculated_ = true;
  SETBROWSER(analysis_.totals, *BAGG, "Totals", totalsTable_);
  SETBROWSER(analysis_.stock, *BSTOCK, "Stock", stockTable_);
  SETBROWSER(analysis_.services, *BSERVICE, "Services", serviceTable_);
}

// Builds a complete new table before touching the grid, then sets captions and number formats on
// the columns the grid has made from it.
void CLIENTSALESANALYSIS::SETBROWSER(const std::vector<SalesRow>& rows, peldll::BBROWSERCOLOR& g,
                                     const std::string& title, std::unique_ptr<xbase::MemTable>& table) {
  std::vector<xbase::FieldSpec> fields = {{"LABEL", 'C', 50, 0}, {"ANNUAL", 'N', 10, 2}, {"AVERAGE", 'N', 10, 2}};
  for (int m = 0; m < 12; ++m) fields.push_back({kMonthFields[m], 'N', 10, 2});
  auto next = std::make_unique<xbase::MemTable>(fields);
  for (const SalesRow& r : rows) {
    std::vector<runtime::Value> values = {runtime::Value(r.label), runtime::Value(r.annual), runtime::Value(r.average)};
    for (double m : r.months) values.emplace_back(m);
    (void)next->appendRow(values);
  }
  (void)next->goTop();
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.name);
  g.use(next.get(), names);
  if (auto* c = g.getColumn("LABEL")) {
    c->setCaption(QString::fromStdString(title));
    c->setWidth(220);
  }
  const std::pair<const char*, const char*> captions[] = {{"ANNUAL", "Annual"}, {"AVERAGE", "Average"}};
  for (const auto& [field, caption] : captions) {
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  for (int m = 0; m < 12; ++m) {
    if (auto* c = g.getColumn(kMonthFields[m])) c->setCaption(kMonthNames[m]);
  }
  for (const std::string& name : names) {
    if (name == "LABEL") continue;
    if (auto* c = g.getColumn(name)) c->setPicture("9,999,999.99");
  }
  g.SetColorCondition({});
  g.SetWindow({}, {}, 2);
  g.refresh();
  // The former table is freed by this assignment, so it must come after the grid has moved to the
  // new one.
  table = std::move(next);
}

// Prints the result of the last calculation, not a new one, and returns false if nothing has been
// calculated yet.
bool CLIENTSALESANALYSIS::PRINTBUTTON(int mode) {
  if (!calculated_) {
    pel2dll::InfoMessage("No Data Found.");
    return false;
  }
  int written = 0;
  {
    // The work table is closed before the report reads it.
    didodevo::REPSSALE work;
    QWidget* owner = peldll::WindowOwner(this);
    peldll::Progress progress(owner, 1, 100, "Client Sales Analysys");
    progress.Show();
    if (work.isOpen())
      written = FillSalesWorkTable(work, analysis_, nullptr, [&progress] { return progress.Advance(); });
  }
  // Zero covers a work table that did not open, appends that were all refused and a stop before
  // the first row. After a later stop the rows already written are printed.
  if (written == 0) {
    pel2dll::InfoMessage("No Data Found.");
    return false;
  }
  const runtime::Value name = client_.isOpen() && !client_.eof() ? client_.fieldGet("SEARCHNAME") : runtime::Value();
  peldll::AEmailgoprint({runtime::Value(std::string("Client Sales Analysys"))}, 1, "repcanal.rpt", mode,
                        {runtime::Value(peldll::LicenceName()), runtime::Value(std::string("Client Sales Analysys")),
                         runtime::Value(std::to_string(YEARVAR->date().year())),
                         runtime::Value(name.isText() ? runtime::Trim(name.text()) : std::string())},
                        "Repcanal", 1, false);
  return true;
}

}  // namespace didodevo::clients
