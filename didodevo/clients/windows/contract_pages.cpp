/*
 * Builds the list and statistics pages of the contract window and carries out their commands.
 * MakeContractPage opens a table for a list page and relates it to the window's contract, so the
 * page shows that contract's records; commands that change them move the contract to its own
 * record again and then reload the grid. The statistics page works from rows gathered in memory,
 * which Show paints and the edit and sort handlers change. Tables lent to a page by reference are
 * kept in the window's views, while the orders table is shared.
 */
#include "didodevo/clients/windows/contract_pages.h"
#include "didodevo/data/column_number.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/credit_check.h"
#include "didodevo/clients/windows/client_orders.h"
#include "didodevo/clients/windows/contract_details.h"
#include "didodevo/clients/windows/contract_import.h"
#include "didodevo/clients/windows/contract_items.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_files.h"
#include "didodevo/orders/windows/order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "peldll/app/decision.h"
#include "peldll/app/progress.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::clients {

namespace {}  // namespace

// A table that does not open, lacks its order or cannot be related gives nullptr, and its smart
// pointer frees it on the way out. The order is set before the relation because the related key is
// looked up in that order.
peldll::PelDataWindow* MakeContractPage(JOBDETAILS& w, int id,
                                        std::vector<std::unique_ptr<peldll::TableObject>>& views) {
  didodevo::JOB& j = w.jobs();
  switch (id) {
    case kContractOrders: {
      // The orders table is shared rather than put into views, because JOBORDERS hands it on to
      // the order windows it opens.
      auto orders = std::make_shared<didodevo::INVOICE>();
      if (!orders->isOpen() || !orders->setOrder("JOBREF") ||
          !j.table().setRelation(orders->table(), "jobref", true).ok())
        return nullptr;
      return new JOBORDERS(&w, orders, j, w.client());
    }
    case kContractOrderItems:
    case kContractPayments: {
      auto items = std::make_unique<didodevo::DELIVERYLISTPROD>();
      // Both pages read the same kind of table through the same relation; the order chosen here
      // decides whether the contract's items or its payment lines are found.
      const bool payments = id == kContractPayments;
      if (!items->isOpen() || !items->setOrder(payments ? "JOBPAY" : "JOBREF") ||
          !j.table().setRelation(items->table(), "jobref", true).ok())
        return nullptr;
      // The reference is taken before the pointer moves into views. The move leaves the table at
      // its address, so the page's reference holds, even when views grows later.
      auto& v = *items;
      views.push_back(std::move(items));
      return new JOBORDERITEM(&w, v, payments);
    }
    case kContractItems: {
      // This relation uses the contract number as text of six characters, right-aligned, so
      // contract 123 is sought as three spaces and 123. The other relations here pass the number
      // itself.
      auto items = std::make_unique<didodevo::JOBITEMLIST>();
      if (!items->isOpen() || !items->setOrder("DESCRIPT") ||
          !j.table().setRelation(items->table(), "Str(jobref,6)", true).ok())
        return nullptr;
      auto& v = *items;
      views.push_back(std::move(items));
      return new JOBPROD(&w, v, j, w.client());
    }
    case kContractStatistics:
      return new CONTRACTSTATS(w);
    case kContractFiles: {
      auto* page = new didodevo::orders::CLIENTSCAN(&w, j, &w.client());
      page->setObjectName("JOBSCAN");
      return page;
    }
    case kContractPurchases: {
      auto lines = std::make_unique<didodevo::PITEMSLIST>();
      if (!lines->isOpen() || !lines->setOrder("IPJOBREF") ||
          !j.table().setRelation(lines->table(), "jobref", true).ok())
        return nullptr;
      auto& v = *lines;
      views.push_back(std::move(lines));
      v.goTop();
      return new PURCHASEORDERITEMS(&w, v);
    }
    // An id without a case above yields no page, so the caller has to handle nullptr here as well
    // as after a failed open.
    default:
      return nullptr;
  }
}

// --- PURCHASEORDERITEMS

void PURCHASEORDERITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::PITEMSLIST& lines, bool shortLayout, bool container,
                              const std::vector<int>& contextGroups) {
  if (shortLayout) {
    g.use(&lines, {"QUANT", "PREFNUM", "ETA", "RECDATE", "LENGTH", "WIDTH", "ORDER", "METRES"});
  } else {
    g.use(&lines, {"QUANT", "NOTES", "LENGTH", "WIDTH", "UCOST", "CREDIT", "SERVICES", "GSTCR", "ITOTAL", "RECDATE",
                   "ORDER", "METRES", "ITEMCODE", "DELREFOE"});
  }
  // Adds a calculated column and opens it at a position counted from 1. Each call shifts the
  // columns behind it, so changing the order of the calls changes the layout.
  const auto computed = [&g](const char* name, char type, const char* caption, int length, int width,
                             grid::GridColumn::ValueFunction value, int at) {
    auto* col = g.addColumn(grid::GridColumn(name, type, std::move(value)));
    col->setCaption(caption);
    col->setLength(length);
    col->setWidth(width);
    g.openColumn(col, at);
  };
  if (!shortLayout) {
    // Positions among the columns open at that moment, in this order.
    computed(
        "SHOWUNITS", 'C', "Units", 10, 80, [&lines](xbase::DataServer&) { return runtime::Value(lines.SHOWUNITS()); },
        3);
    // Units went in at 3, behind QUANT and NOTES. Stock at 2 now pushes both along, which gives
    // QUANT, SHOWSTOCK, NOTES, SHOWUNITS.
    computed(
        "SHOWSTOCK", 'C', "Stock", 30, 150, [&lines](xbase::DataServer&) { return runtime::Value(lines.SHOWSTOCK()); },
        2);
    // No table of the system keeps a certificate for a line: the column
    // stands empty.
    computed(
        "SHOWCHART", 'C', "C Of A", 10, 80, [](xbase::DataServer&) { return runtime::Value(std::string()); }, 15);
    // ITOTAL stands at 11 by now, so the weight follows it and RECDATE moves to 13.
    computed(
        "SHOWWEIGHT", 'N', "Weight", 10, 70,
        [&lines](xbase::DataServer&) { return runtime::Value(lines.SHOWWEIGHT()); }, 12);
  }
  g.SetColorCondition({});
  if (container) {
    // Position 13 puts the container between weight and RECDATE in the full layout, so it must be
    // added after the weight. In the short layout 7 is the place behind WIDTH, where no other
    // calculated column was added.
    computed(
        "SHOWCONTAINER", 'C', "Container", 20, 120,
        [&lines](xbase::DataServer&) { return runtime::Value(lines.SHOWCONTAINER()); }, shortLayout ? 7 : 13);
  }
  // The lookups are guarded because the layouts differ: NOTES is in the full one alone, PREFNUM
  // and ETA in the short one alone.
  if (auto* col = g.getColumn("NOTES")) col->setWidth(140);
  const std::pair<const char*, const char*> captions[] = {
      {"ITOTAL", "Total"}, {"QUANT", "Quantity"},    {"GSTCR", "GST"},
      {"CREDIT", "Nett"},  {"SERVICES", "Services"}, {"PREFNUM", "Purchase Order"},
      {"ORDER", "Order"},  {"ETA", "E.T.A."},        {"RECDATE", "Received"}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  if (auto* col = g.getColumn("QUANT")) col->setWidth(60);
  if (auto* col = g.getColumn("PREFNUM")) col->propertyPut("CDCMethod", runtime::Value(std::string("SHOWPOITEMS")));
  if (auto* col = g.getColumn("ORDER")) col->propertyPut("CDCMethod", runtime::Value(std::string("SHOWORDER")));
  g.SetWindow({}, contextGroups, 0);
}

PURCHASEORDERITEMS::PURCHASEORDERITEMS(QObject* owner, didodevo::PITEMSLIST& lines)
    : BrowseData(owner, nullptr, {}), lines_(lines) {
  setObjectName("PURCHASEORDERITEMS");
  setWindowTitle("Purchase Order Items");
  PURCHASEORDERITEMBROWSER(*oGrid, lines_, false, true, {48});
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  lines_.goTop();
  oGrid->goTop();
}

// Unbinds the grid from the borrowed table before the base class is torn down.
PURCHASEORDERITEMS::~PURCHASEORDERITEMS() { oGrid->use(nullptr); }

// --- JOBORDERS

JOBORDERS::JOBORDERS(QObject* owner, std::shared_ptr<didodevo::INVOICE> orders, didodevo::JOB& contract,
                     didodevo::CLIENTPARENT& client)
    : BrowseData(owner), orders_(std::move(orders)), contract_(contract), client_(client) {
  setObjectName("JOBORDERS");
  setWindowTitle("Orders");
  ORDERBROWSER(*oGrid, *orders_, OrderGridKind{}, {});
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  // The direction is turned before going to the top, so that the top is the end of the order with
  // the newest order.
  orders_->table().setDescending(true);
  orders_->goTop();
  oGrid->goTop();
}

// The grid lets go of the table before this page gives up its share of it; an open order window
// may still hold another share.
JOBORDERS::~JOBORDERS() { oGrid->use(nullptr); }

// Needs a current contract and a current client. ADDORDER may return no window, and the contract
// number is given to the new order's window only when there is one.
void JOBORDERS::ADDRECORD() {
  if (contract_.eof() || client_.eof()) return;
  if (didodevo::orders::ORDERDETAILS* w =
          didodevo::orders::ADDORDER(peldll::WindowOwner(owner()), orders_, client_, oGrid))
    w->SETJOBREF(Num(contract_, "JOBREF"));
}

// An existing order's window is given the contract number too, just as a new one is.
void JOBORDERS::ViewForm() {
  if (orders_->eof()) return;
  if (didodevo::orders::ORDERDETAILS* w =
          didodevo::orders::OpenOrder(orders_, didodevo::orders::kDetailsPage, oGrid, owner()))
    w->SETJOBREF(Num(contract_, "JOBREF"));
}

// Asks first, then takes each order out in a change of its own, so one that is refused does not
// hold back the others. With three orders and the second refused, the loop still goes on to the
// third.
void JOBORDERS::DELETERECORD() {
  if (orders_->eof()) return;
  if (!pel2dll::CurrentMessageSink().AskDecision(
          "Delete Record(s)", "Confirm Remove Selected Order(s) From The Contract", "Delete", "Cancel"))
    return;
  // The record numbers are copied before anything is changed, since removing an order alters the
  // list being walked. With nothing highlighted the current order is taken.
  std::vector<uint32_t> recs = oGrid->selectedRecnos();
  if (recs.empty()) recs.push_back(orders_->recNo());
  // Separate tables do the work, so the position of the page's own orders table is not moved by
  // it.
  didodevo::INVOICE heads;
  didodevo::DELIVERY items;
  didodevo::JOBLOOKUP jobs;
  for (uint32_t r : recs) {
    // The commit is reached only when the removal succeeded; otherwise the change goes out of
    // scope uncommitted.
    pel2dll::ScopedChange change;
    if (RemoveOrderFromContract(change, heads, r, items, jobs, Num(contract_, "JOBREF"))) (void)change.commit();
  }
  // The highlighted orders may have left the list, so the selection is dropped before the reload.
  oGrid->selectNone();
  (void)contract_.goTo(contract_.recNo());  // the relation reads the contract's orders again
  orders_->goTop();
  oGrid->reload();
  oGrid->goTop();
}

// The dialog runs modally and its result is not looked at: the list is read again even after a
// cancel. The page itself is the parent when there is no main window.
void JOBORDERS::IMPORTORDER() {
  if (contract_.eof()) return;
  auto* shell = peldll::MainShell();
  CONTRACTORDERIMPORT dialog(shell ? static_cast<QWidget*>(shell) : this, contract_);
  (void)dialog.exec();
  (void)contract_.goTo(contract_.recNo());  // the relation reads the contract's orders again
  orders_->goTop();
  oGrid->reload();
  oGrid->goTop();
}

// --- JOBORDERITEM, JOBPAY

JOBORDERITEM::JOBORDERITEM(QObject* owner, didodevo::DELIVERYLISTPROD& items, bool payments)
    : BrowseData(owner), items_(items) {
  setObjectName(payments ? "JOBPAY" : "JOBORDERITEM");
  setWindowTitle(payments ? "Payments" : "Order Items");
  const bool prices = didodevo::USERORDERPRICE();
  if (payments) {
    oGrid->use(&items_, {"ORDER", "DELDATE", "CREDIT", "PAYREF"});
    const std::pair<const char*, const char*> captions[] = {
        {"ORDER", "Invoice"}, {"DELDATE", "Allocated"}, {"CREDIT", "Amount"}, {"PAYREF", "Payment"}};
    for (const auto& [field, caption] : captions)
      if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
  } else {
    std::vector<std::string> fields = {"ORDER", "DESCRIPT", "PIECES", "METRES", "DEBIT", "DELDATE", "DELREF"};
    // Without the right to see order prices the debit is taken out before the grid is bound, so
    // the column never exists. The caption loop below therefore checks each column it looks up.
    if (!prices) std::erase(fields, std::string("DEBIT"));
    oGrid->use(&items_, fields);
    const std::pair<const char*, const char*> captions[] = {
        {"ORDER", "Order"}, {"DESCRIPT", "Description"}, {"PIECES", "Quantity"}, {"METRES", "Metres"},
        {"DEBIT", "Debit"}, {"DELDATE", "Delivered"},    {"DELREF", "Ref."}};
    for (const auto& [field, caption] : captions)
      if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
    // The callback reads items_ and not the server it is handed, so it depends on this page and
    // its table; the destructor unbinds the grid.
    auto* stock = oGrid->addColumn(
        grid::GridColumn("STOCK", 'C', [this](xbase::DataServer&) { return runtime::Value(items_.SHOWSTOCK()); }));
    stock->setCaption("Stock");
    stock->setLength(50);
    stock->setWidth(200);
    // Position 3 puts the stock text between Description and Quantity.
    oGrid->openColumn(stock, 3);
  }
  items_.goTop();
  oGrid->goTop();
}

JOBORDERITEM::~JOBORDERITEM() { oGrid->use(nullptr); }

// --- CONTRACTSTATS

namespace {

struct StatColumn {
  const char* group;
  const char* caption;
};
// The index in this table is the column number used by Show, CAPTIONDOUBLECLICK and CELLEDIT,
// counted from 0. Moving an entry means changing those numbers as well, for example 4 and 6 for
// the two rates.
constexpr StatColumn kStatColumns[] = {
    {"Stock", "Thick"},
    {"Stock", "Stock"},
    {"Estimated", "Qty"},
    {"Estimated", "Metres"},
    {"Estimated", "Buy Rate $"},
    {"Estimated", "Cost $"},
    {"Estimated", "Sell Rate $"},
    {"Estimated", "Value $"},
    {"Estimated", "Est Profit $"},
    {"Estimated", "Act Profit $"},
    {"In Production", "Qty"},
    {"In Production", "Metres"},
    {"In Production", "Value $"},
    {"Delivered", "Qty"},
    {"Delivered", "Metres"},
    {"Delivered", "Value $"},
    {"Invoiced", "Qty"},
    {"Invoiced", "Metres"},
    {"Invoiced", "Value $"},
};

// 1234.5 becomes 1,234.50 with the padding trimmed off. CELLEDIT has to remove these commas before
// it can read a rate back.
QString Money(double v) { return QString::fromStdString(runtime::AllTrim(runtime::Transform(v, "999,999,999.99"))); }
QString Metres(double v) { return QString::number(v, 'f', 4); }

}  // namespace

CONTRACTSTATS::CONTRACTSTATS(JOBDETAILS& owner)
    : PelDataWindow(peldll::PageOf(&owner)), owner_(owner), contract_(owner.jobs()) {
  setObjectName("CONTRACTSTATS");
  setWindowTitle("Statistics");
  auto* box = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("STATSGRID");
  grid_->setColumnCount(static_cast<int>(std::size(kStatColumns)));
  QStringList captions;
  // The group goes on a line above the caption, which tells the four Qty columns apart; the two
  // stock columns show the caption alone.
  for (const StatColumn& c : kStatColumns)
    captions << (QString::fromLatin1(c.group) == "Stock" ? QString::fromLatin1(c.caption)
                                                         : QString("%1\n%2").arg(c.group, c.caption));
  grid_->setHorizontalHeaderLabels(captions);
  grid_->setColumnWidth(1, 200);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  grid_->verticalHeader()->hide();
  connect(grid_->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &CONTRACTSTATS::CAPTIONDOUBLECLICK);
  // cellChanged also fires when the program fills a cell, so CELLEDIT relies on showing_ to tell
  // typing from painting.
  connect(grid_, &QTableWidget::cellChanged, this, &CONTRACTSTATS::CELLEDIT);
  box->addWidget(grid_);
  setAMenu({4, 2, 1});
  PostInit();
}

// Gathers into stats_, paints it, stores the totals and lets the window reload. A cancelled run
// still paints what was returned, but skips the write.
void CONTRACTSTATS::CALCULATEBUTTON() {
  if (contract_.eof()) return;
  const double jobRef = Num(contract_, "JOBREF");
  // The record number is kept so that the totals are written to this contract and the table is
  // then put back on it, reading the new values.
  const uint32_t record = contract_.recNo();
  {
    // The inner block ends the progress display before the grid is painted. Each answer from
    // Advance goes back to the gathering.
    peldll::Progress progress(peldll::MainShell(), 1, 1000, "Calculating Statistics");
    progress.Show();
    stats_ = GatherContractStatistics(jobRef, [&progress] { return progress.Advance(); });
  }
  Show();
  // Only a whole calculation goes into the contract.
  if (!stats_.cancelled && WriteContractTotals(contract_, record, stats_.totals)) (void)contract_.goTo(record);
  owner_.GetData();
}

// Other captions do nothing. The totals are not among the sorted rows, so they stay at the bottom.
void CONTRACTSTATS::CAPTIONDOUBLECLICK(int column) {
  if (column != 0 && column != 1) return;
  SortContractRows(stats_.rows, column == 0);
  Show();
}

// Ignores changes made by Show, the totals row, whose index equals the number of rows, and columns
// other than the two rates.
void CONTRACTSTATS::CELLEDIT(int row, int column) {
  if (showing_ || row < 0 || row >= static_cast<int>(stats_.rows.size()) || (column != 4 && column != 6)) return;
  bool ok = false;
  const double rate = grid_->item(row, column)->text().remove(',').toDouble(&ok);
  // Text that is no number is replaced by painting the stored rate again.
  if (!ok) return Show();
  ContractStatRow& r = stats_.rows[row];
  if (column == 4) {
    EditBuyRate(r, rate);
  } else {
    EditSellRate(r, rate);
  }
  Show();
}

// Rebuilds the whole grid from stats_, with one row more than there are products for the totals.
// showing_ stays set until the last cell is in; otherwise each setItem would reach CELLEDIT as if
// typed.
void CONTRACTSTATS::Show() {
  showing_ = true;
  const bool prices = didodevo::USERORDERPRICE();
  const int rows = static_cast<int>(stats_.rows.size());
  grid_->clearContents();
  grid_->setRowCount(rows + 1);
  const auto put = [this, rows, prices](int row, int column, const QString& text, bool right = true) {
    // The grid takes ownership of the cell in setItem and deletes the old ones in clearContents.
    auto* cell = new QTableWidgetItem(text);
    if (right) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the two rates of a product row are typed over.
    const bool editable = prices && row < rows && (column == 4 || column == 6);
    if (!editable) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, column, cell);
  };
  // Without the price right amounts are left blank, while quantities and metres still show.
  const auto money = [prices](double v) { return prices ? Money(v) : QString(); };
  for (int r = 0; r < rows; ++r) {
    const ContractStatRow& s = stats_.rows[r];
    put(r, 0, QString::fromStdString(s.thick));
    put(r, 1, QString::fromStdString(s.stock), false);
    put(r, 2, QString::number(s.qtyE));
    put(r, 3, Metres(s.metreE));
    put(r, 4, money(s.purchase));
    put(r, 5, money(s.cost));
    put(r, 6, money(s.rate));
    put(r, 7, money(s.valE));
    put(r, 8, money(s.profitE));
    put(r, 9, money(s.profitA));
    put(r, 10, QString::number(s.qtyB));
    put(r, 11, Metres(s.metreB));
    put(r, 12, money(s.valB));
    put(r, 13, QString::number(s.qtyD));
    put(r, 14, Metres(s.metreD));
    put(r, 15, money(s.valD));
    put(r, 16, QString::number(s.qtyI));
    put(r, 17, Metres(s.metreI));
    put(r, 18, money(s.valI));
  }
  const ContractStatTotals& t = stats_.totals;
  // The totals row has no thickness, rates or cost; its other figures come from stats_.totals and
  // are not summed here.
  put(rows, 1, "Totals", false);
  put(rows, 2, QString::number(t.qtyE));
  put(rows, 3, Metres(t.metreE));
  put(rows, 7, money(t.valE));
  put(rows, 8, money(t.profitE));
  put(rows, 9, money(t.profitA));
  put(rows, 10, QString::number(t.qtyB));
  put(rows, 11, Metres(t.metreB));
  put(rows, 12, money(t.valB));
  put(rows, 13, QString::number(t.qtyD));
  put(rows, 14, Metres(t.metreD));
  put(rows, 15, money(t.valD));
  put(rows, 16, QString::number(t.qtyI));
  put(rows, 17, Metres(t.metreI));
  put(rows, 18, money(t.valI));
  showing_ = false;
}

}  // namespace didodevo::clients
