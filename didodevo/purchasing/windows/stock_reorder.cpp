/*
 * Builds a re-order proposal for one stock type, lets it be printed, and turns chosen rows into
 * purchase order lines. ProcessButton runs RunReorder, whose rows follow ReorderShape and fill the
 * grid's table; quantities edited there are what printing and transfer read later. PrintReport
 * goes through ReorderLines and WriteReorderSheet to a work table that the layout prints.
 * CREATEBUTTON asks for an order, reads the chosen rows back with ReorderRows, and passes them to
 * TransferReorderRows, which writes order, counters, lines and on-order quantities through one
 * ScopedChange and reports success after its commit.
 */
#include "didodevo/purchasing/windows/stock_reorder.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/reports/repsoh.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_details.h"
#include "didodevo/stock/stock_pages.h"
#include "didodevo/orders/common_openers.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/palette.h"
#include "peldll/app/progress.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/column_formats.h"
#include "peldll/windows/window_services.h"
#include "platform/grid/color_condition.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

using runtime::Value;

// Positions of the cells in a report row. They must stay in step with the column order in
// ReorderShape, because rows are filled by these indexes and read back from the grid's table by
// column name.
enum Column {
  kStock,
  kThick,
  kSize,
  kQuantity,
  kMetres,
  kOnHand,
  kOnOrder,
  kMinimum,
  kMaximum,
  kReorder,
  kItemCode,
  kProductRef,
  kLength,
  kWidth
};

// The proposal and the levels of an item or a size.
void Levels(peldll::ReportRow& row, xbase::DataServer& s) {
  // The proposal is the maximum less what is held and what is already coming. With a maximum of
  // 100, 30 in stock and 20 on order it is 50; with 80 on order the sum is -10 and 0 is proposed.
  // With -5 in stock and 20 on order it is 85, since the unclamped quantity is used.
  const double quantity = stock::Number(s, "QUANTITY"), onOrder = stock::Number(s, "ONORDER"),
               maximum = stock::Number(s, "MAXQTY");
  // A negative stock raises the proposal though on hand shows 0.
  row[kQuantity] = Value(SETZEROMINIMUM(maximum - (quantity + onOrder)));
  row[kOnHand] = Value(SETZEROMINIMUM(quantity));
  row[kOnOrder] = Value(SETZEROMINIMUM(onOrder));
  row[kMinimum] = Value(stock::Number(s, "MINQTY"));
  row[kMaximum] = Value(maximum);
  row[kReorder] = Value(stock::Number(s, "REORDER"));
}

}  // namespace

QColor COLORWIP() { return peldll::G4ToColor(152); }

double SETZEROMINIMUM(double n) { return n < 0 ? 0 : n; }

// A choice without stock records of its own falls back to 1, so 3 and 5 both read type 1. The
// original choice still matters elsewhere: ReorderLines drops the size for 3, and CREATEBUTTON
// asks for the toughened text for 5.
int ReorderStockType(int chosen) { return chosen == 4 || chosen == 2 ? chosen : 1; }

const peldll::ReportStructure& ReorderShape() {
  using peldll::ReportColumn;
  // Built on the first call and shared afterwards. Inserting or moving a column here means
  // changing the Column enum too, and the names are the ones ReorderLines and ReorderRows read by.
  static const peldll::ReportStructure shape = {
      ReportColumn("STOCK", 'C', 180, 0, "Stock").Width(300).DrillDown("CDCSTOCK"),
      ReportColumn("THICK", 'C', 8, 0, "Thick").DrillDown("CDCSTOCK"),
      ReportColumn("SIZE", 'C', 11, 0, "Size").DrillDown("CDCSTOCK"),
      ReportColumn("QUANTITY", 'N', 6, 0, "Quantity").Spec(peldll::Numeric6).Width(100).Total(1).Editable(true),
      ReportColumn("METRES", 'N', 12, 4, "Metres").Spec(peldll::Percent12).Width(100).Total(1),
      ReportColumn("ONHAND", 'N', 6, 0, "On Hand").Spec(peldll::Numeric6).Width(100).Total(1),
      ReportColumn("ONORDER", 'N', 6, 0, "On Order").Spec(peldll::Numeric6).Width(100).Total(1),
      ReportColumn("MINIMUM", 'N', 6, 0, "Minimum").Spec(peldll::Numeric6).Width(100).Total(1),
      ReportColumn("MAXIMUM", 'N', 6, 0, "Maximum").Spec(peldll::Numeric6).Width(100).Total(1),
      ReportColumn("REORDER", 'N', 6, 0, "Re Order").Spec(peldll::Numeric6).Width(100).Total(1),
      ReportColumn("ITEMCODE", 'N', 6, 0, "Item Code").Spec(peldll::Numeric6).Width(100).Total(0),
      ReportColumn("PRODUCTREF", 'N', 4, 0, "Ref").Spec(peldll::Numeric4).Width(100).Closed().Total(0),
      ReportColumn("LENGTH", 'N', 4, 0, "Length").Spec(peldll::Numeric4).Width(100).Closed().Total(0),
      ReportColumn("WIDTH", 'N', 4, 0, "Widthf").Spec(peldll::Numeric4).Width(100).Closed().Total(0),
  };
  return shape;
}

peldll::ReportRows RunReorder(int chosenType, bool all, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  const int type = ReorderStockType(chosenType);
  didodevo::ISTOCKS stock(type);
  // A stock table that does not open gives an empty result that is not marked aborted.
  if (!stock.isOpen()) return out;
  const unsigned count = stock.keyCount();
  unsigned position = 0;
  for (bool more = !stock.eof(); more && !stock.eof(); more = stock.skip(1)) {
    // Progress counts stock items, not the rows produced, so an item with many sizes moves it one
    // step. When it returns false the rows gathered so far are kept and the result is marked
    // aborted.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    const std::string name = runtime::AllTrim(stock.STOCKDISPLAY(false, false, true, false));
    // Type 2 is kept per stock item and gives at most one row from the item's own levels. The
    // other types give a row per size, so the levels come from the size records instead.
    if (type == 2) {
      // The test looks at the stock quantity alone and includes equality: with a re-order level of
      // 10, a quantity of 10 is listed and 11 is not. Stock on order does not hide a row, but it
      // can bring its proposal down to 0.
      if (!all && didodevo::stock::Number(stock, "QUANTITY") > didodevo::stock::Number(stock, "REORDER")) continue;
      peldll::ReportRow row = stock::BlankRow(ReorderShape());
      row[kStock] = Value(name);
      Levels(row, stock);
      // Type 2 has no area to multiply by, so the metres column carries the proposed quantity
      // itself. This needs Levels to have run first.
      row[kMetres] = row[kQuantity];
      row[kProductRef] = Value(ref);
      out.rows.push_back(std::move(row));
      continue;
    }
    // The sizes are opened afresh for the product of the current stock item. An item without sizes
    // adds no row, even when all stock is asked for.
    didodevo::ISTOCKSIZE sizes(ref);
    if (!sizes.isOpen()) continue;
    const std::string thick = didodevo::stock::ThickText(didodevo::stock::Number(stock, "THICK"));
    for (bool on = !sizes.eof(); on && !sizes.eof(); on = sizes.skip(1)) {
      if (!all && stock::Number(sizes, "QUANTITY") > stock::Number(sizes, "REORDER")) continue;
      peldll::ReportRow row = stock::BlankRow(ReorderShape());
      row[kStock] = Value(name);
      row[kThick] = Value(thick);
      // Cut to 11 characters, the width ReorderShape gives the SIZE column.
      row[kSize] = Value(runtime::Left(runtime::AllTrim(sizes.SIZESTRING()), 11));
      Levels(row, sizes);
      // The item code is what later leads TransferReorderRows back to this size record; the type 2
      // branch sets none.
      row[kItemCode] = Value(stock::Number(sizes, "ITEMCODE"));
      // The size record's HEIGHT goes into the LENGTH column, and on into the purchase line's
      // LENGTH.
      row[kLength] = Value(stock::Number(sizes, "HEIGHT"));
      row[kWidth] = Value(stock::Number(sizes, "WIDTH"));
      // Proposed quantity times the area of one piece, to the column's 4 decimals: 10 pieces of
      // 1.23456 give 12.3456. It must follow Levels, which sets the quantity.
      row[kMetres] = Value(runtime::Round(row[kQuantity].number() * sizes.GETAREA(), 4));
      row[kProductRef] = Value(ref);
      out.rows.push_back(std::move(row));
    }
  }
  return out;
}

std::vector<ReorderLine> ReorderLines(xbase::MemTable& rows, int chosenType) {
  std::vector<ReorderLine> lines;
  // The walk moves the grid's own table, so the current record is noted here and gone back to at
  // the end; otherwise printing would move the user's row.
  const uint32_t back = rows.recNo();
  // Tested on the choice as made, not on ReorderStockType: type 3 rows are read from type 1 stock
  // and do have a size, which is left off the print here.
  const bool noSize = chosenType == 2 || chosenType == 3;
  for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1)) {
    const double order = stock::Number(rows, "QUANTITY");
    // The quantity is read from the table at printing time, so a row the user has edited to 0
    // drops out.
    if (order <= 0) continue;
    ReorderLine l;
    l.stock = runtime::Trim(rows.fieldGet("STOCK").text());
    if (!noSize) l.size = runtime::Trim(rows.fieldGet("SIZE").text());
    l.order = order;
    l.onHand = stock::Number(rows, "ONHAND");
    l.onOrder = stock::Number(rows, "ONORDER");
    l.minimum = stock::Number(rows, "MINIMUM");
    l.maximum = stock::Number(rows, "MAXIMUM");
    l.reorder = stock::Number(rows, "REORDER");
    lines.push_back(std::move(l));
  }
  (void)rows.goTo(back);
  return lines;
}

int WriteReorderSheet(const std::vector<ReorderLine>& lines) {
  didodevo::REPSOH sheet;
  // Kept apart from 0, which means the sheet opened but took no line; PrintReport treats both as
  // nothing to print.
  if (!sheet.isOpen()) return -1;
  int rows = 0;
  for (const ReorderLine& l : lines) {
    // A refused append ends the writing, and the count returned covers the lines appended until
    // then.
    if (!sheet.table().append()) break;
    (void)sheet.fieldPut("STOCKNAME", Value(runtime::Left(l.stock, 50)));
    (void)sheet.fieldPut("SIZE", Value(runtime::Left(l.size, 15)));
    (void)sheet.fieldPut("MAXQTY", Value(l.maximum));
    (void)sheet.fieldPut("MINQTY", Value(l.minimum));
    (void)sheet.fieldPut("PIECES", Value(l.order));
    (void)sheet.fieldPut("QUANTITY", Value(l.onHand));
    (void)sheet.fieldPut("ONORDER", Value(l.onOrder));
    (void)sheet.fieldPut("REORDER", Value(l.reorder));
    ++rows;
  }
  // Closed before returning, so that the work table is no longer held here when PrintReport starts
  // the layout that reads it.
  sheet.close();
  return rows;
}

// Reads the rows afresh from the table so that edited quantities count, and puts the table back on
// its record afterwards. A record number that can't be reached is skipped, so the result may be
// shorter than recnos.
std::vector<ReorderRow> ReorderRows(xbase::MemTable& rows, const std::vector<uint32_t>& recnos) {
  std::vector<ReorderRow> out;
  const uint32_t back = rows.recNo();
  for (uint32_t rec : recnos) {
    if (!rows.goTo(rec) || rows.eof()) continue;
    out.push_back({stock::Number(rows, "QUANTITY"), stock::Number(rows, "METRES"), stock::Number(rows, "ITEMCODE"),
                   stock::Number(rows, "PRODUCTREF"), stock::Number(rows, "LENGTH"), stock::Number(rows, "WIDTH")});
  }
  (void)rows.goTo(back);
  return out;
}

// A choice of 0 means none was made, a negative one asks for a new order, and a positive one is
// the number of an existing order. Every return before the commit gives 0, which CREATEBUTTON
// takes as nothing transferred.
double TransferReorderRows(const std::vector<ReorderRow>& chosen, int choice, double supplier, bool toughened) {
  using pel3dll::Rank;
  if (choice == 0 || chosen.empty()) return 0;
  // Only what is to be ordered: a quantity edited to 0 or below would
  // order nothing (or take stock off order) under a purchase line.
  std::vector<ReorderRow> rows;
  // This filter has to come before the counters: the number of rows left decides how many DELREF
  // numbers are drawn.
  for (const ReorderRow& r : chosen)
    if (r.quantity > 0) rows.push_back(r);
  if (rows.empty()) {
    pel2dll::InfoMessage("No Stock Detected.");
    return 0;
  }
  const auto told = [](double n) { return runtime::NTrim(n); };
  didodevo::PURCHASEORDER po;
  (void)po.setOrder("PPREFNUM");
  didodevo::GLASS glass;
  didodevo::GCP gcp;
  pel2dll::ScopedChange change;
  // For a new order this holds the negative choice until the counter supplies the real number; the
  // header and the lines must be written after that.
  double number = choice;
  double poSupplier = supplier;
  if (choice < 0) {
    if (supplier == 0) {
      pel2dll::WarningMessage("Purchase Order: -1 Not Found.");
      return 0;
    }
    // The PREFNUM counter is kept on the first record of GLASS, so the table has to stand there
    // before it is locked and drawn from.
    if (!glass.goTop() || glass.eof()) {
      pel2dll::WarningMessage("Unable to Update Counter PREFNUM - File : GLASS");
      return 0;
    }
    (void)change.lock(glass, Rank::kDetail);
    // The header record is added before a number is drawn, so a refused append does not use one
    // up.
    const uint32_t head = change.append(po, Rank::kHeader);
    if (!change) return 0;
    std::string refusal;
    number = static_cast<double>(pel3dll::GetNextReference(glass, "PREFNUM", &refusal));
    if (number <= 0) {
      change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter PREFNUM - File : GLASS" : refusal));
      return 0;
    }
    // The counter helper changes GLASS itself, so the change has to be told of that write to take
    // it into the same commit.
    if (!change.wrote(true, glass)) return 0;
    change.put(po, head, "PREFNUM", Value(number));
    change.put(po, head, "SREFNUM", Value(supplier));
    change.put(po, head, "DATEENT", Value(runtime::Date::Today()));
    change.put(po, head, "PAY_NO", Value(static_cast<double>(pel3dll::SetPayno())));
  } else {
    if (!po.seek(Value(number)) || po.eof()) {
      pel2dll::WarningMessage("Purchase Order: " + told(number) + " Not Found.");
      return 0;
    }
    // An existing order keeps its own supplier; the one chosen in the dialog is used for a new
    // order alone.
    poSupplier = stock::Number(po, "SREFNUM");
  }
  if (!gcp.goTop() || gcp.eof()) {
    change.fail(xbase::Status::Error("Unable to Update Counter DELREF - File : GCP"));
    return 0;
  }
  (void)change.lock(gcp, Rank::kDetail);
  if (!change) return 0;
  std::string refusal;
  // Draws one number per row in a single step and is used as the first of the block: with 501
  // returned for three rows, the lines get 501, 502 and 503 through next++ below.
  int64_t next = pel3dll::WebGetNextBulkReference(gcp, "DELREF", static_cast<int64_t>(rows.size()), &refusal);
  if (next <= 0) {
    change.fail(xbase::Status::Error(refusal.empty() ? "Unable to Update Counter DELREF - File : GCP" : refusal));
    return 0;
  }
  if (!change.wrote(true, gcp)) return 0;
  didodevo::STOCKLOOKUP stock;
  didodevo::STOCKLOOKUP display;
  didodevo::STOCKSIZE sizes;
  (void)sizes.setOrder("ITEMCODE");
  didodevo::PITEMS items;
  const double taxRate = didodevo::GSTRATE();
  for (const ReorderRow& r : rows) {
    const uint32_t item = change.append(items, Rank::kItem);
    if (!change) return 0;
    auto put = [&](std::string_view column, const Value& v) { return change.put(items, item, column, v); };
    put("PREFNUM", Value(number));
    put("DELREF", Value(static_cast<double>(next++)));
    // Stays 0 when the product is not found, and is then written to both PRODTYPE and NTYPE.
    double type = 0;
    if (stock.seek(Value(r.productRef)) && !stock.eof()) type = didodevo::stock::Number(stock, "TYPE");
    // A row without an item code has no size record, so its quantity goes on order at the stock
    // item, which the seek above has positioned. A row with one adds to its size record instead.
    if (r.itemCode == 0) {
      if (!stock.eof()) {
        const uint32_t s = change.lock(stock, Rank::kHeader);
        if (!change) return 0;
        change.put(stock, s, "ONORDER", Value(didodevo::stock::Number(stock, "ONORDER") + r.quantity));
      }
    } else if (sizes.seek(Value(r.itemCode)) && !sizes.eof()) {
      const uint32_t s = change.lock(sizes, Rank::kHeader);
      if (!change) return 0;
      put("ITEMCODE", Value(r.itemCode));
      change.put(sizes, s, "ONORDER", Value(stock::Number(sizes, "ONORDER") + r.quantity));
    }
    put("NOTES", Value("Please Supply: " + display.STOCKDISPLAYSEEK(r.productRef, false, toughened, true, false)));
    put("METRES", Value(r.metres));
    put("PRODUCTREF", Value(r.productRef));
    put("LENGTH", Value(r.length));
    put("WIDTH", Value(r.width));
    put("QUANT", Value(r.quantity));
    put("PRODTYPE", Value(type));
    put("NTYPE", Value(type));
    put("SREFNUM", Value(poSupplier));
    put("GSTRATE", Value(taxRate));
    // The results of the single puts are not looked at; a failure shows in the change, tested here
    // before the next row is begun.
    if (!change) return 0;
  }
  // The order number is handed back after a successful commit alone, so a caller may show any
  // non-zero result as done.
  if (!change.commit()) return 0;
  return number;
}

REPSTOCKREORDER::REPSTOCKREORDER(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSTOCKREORDER");
  setWindowTitle("Stock Re-Order");
  cReportName = kReorderLayout;
  cExportName = "Stock Re-Order";
  lNoGraph = true;
  runtime::Array types = stock::StockTypeChoices(false);
  SetListBox2("Stock Type", types, 0);
  SetCheckBox1("All Stock");
  // The button and the drill-downs name their methods as text, so renaming CREATEBUTTON or
  // CDCSTOCK means changing these strings and those in ReorderShape.
  SetSpareButton(1, "Purchase Order", "CREATEBUTTON");
  oBBROWSER1->ContextMenuSet({{"CDCSTOCK", "Stock Sizes"}});
}

void REPSTOCKREORDER::CREATEBUTTON() {
  QObject* owner = peldll::WindowOwner(static_cast<QObject*>(this));
  // A dialog closed without an answer counts as 0. The window passes itself along so that the
  // supplier can be set through SUPPLIERPUT; supplier_ is therefore read after this call, not
  // before.
  const int choice = gui::Services::shell().ask(didodevo::orders::kChoosePurchaseOrder, owner, this).value_or(0);
  if (choice == 0) return;
  xbase::MemTable* rows = Table();
  std::vector<uint32_t> recnos;
  if (rows != nullptr) {
    recnos = oBBROWSER1->selectedRecnos();
    // Without a selection the row under the cursor is taken. With no rows at all the list stays
    // empty and the transfer returns 0 without a message.
    if (recnos.empty() && !rows->eof()) recnos.push_back(rows->recNo());
  }
  const double number = TransferReorderRows(rows ? ReorderRows(*rows, recnos) : std::vector<ReorderRow>{}, choice,
                                            supplier_, ChosenType() == 5);
  if (number != 0) pel2dll::InfoMessage("Item(s) Transferred To Purchase Order: " + runtime::NTrim(number));
}

int REPSTOCKREORDER::ChosenType() const {
  const Value v = ListBox2();
  return v.isNumber() ? static_cast<int>(v.number()) : 0;
}

void REPSTOCKREORDER::ProcessButton() {
  const int chosen = ChosenType();
  const bool all = Box1();
  // Run returning false leaves the colours and the tool tip as they were.
  if (!Run(ReorderShape(), [&](const peldll::RunProgress& progress) { return RunReorder(chosen, all, progress); }))
    return;
  // Strictly below: 5 on hand with a minimum of 5 is not coloured. The value compared is the
  // on-hand column, where a negative stock already shows as 0.
  auto below = [](grid::RowInfo& r) { return stock::Number(r.server, "ONHAND") < stock::Number(r.server, "MINIMUM"); };
  oBBROWSER1->SetColorCondition({
      grid::ColorCondition([below](grid::RowInfo& r) { return below(r) && r.orderPosition % 2 == 0; }, COLORWIP(),
                           oBBROWSER1->GetAlternative()),
      grid::ColorCondition(below, COLORWIP()),
  });
  oBBROWSER1->setToolTip("Double click on Quantity cell to enter the desired quantity.");
}

bool REPSTOCKREORDER::PrintReport(int mode) {
  xbase::MemTable* rows = Table();
  const int chosen = ChosenType();
  std::vector<ReorderLine> lines;
  if (rows != nullptr) lines = ReorderLines(*rows, chosen);
  // An empty list, a table that does not open and a first append that fails all end in the same
  // message, and the layout is not started.
  if (WriteReorderSheet(lines) <= 0) {
    pel2dll::InfoMessage("No Stock Detected.");
    return false;
  }
  std::string typeText;
  if (QListWidgetItem* item = oListBox2->currentItem()) typeText = item->text().trimmed().toStdString();
  peldll::AEmailgoprint({Value(std::string("Stock Re-Order Report"))}, 1, cReportName, mode,
                        {Value(peldll::LicenceName()), Value(std::string("Stock Re-Order Report")), Value(typeText)},
                        "repsro", 1, false);
  return true;
}

bool REPSTOCKREORDER::CDCSTOCK() {
  xbase::MemTable* rows = Table();
  if (rows == nullptr || rows->eof()) return false;
  const double ref = stock::Number(*rows, "PRODUCTREF");
  // A lookup of its own, shared with the details window, so it lives on after this method returns
  // and the report's table is not moved.
  auto item = std::make_shared<didodevo::STOCKLOOKUP>();
  if (!item->isOpen() || !item->seek(Value(ref)) || item->eof()) return false;
  QObject* owner = peldll::WindowOwner(static_cast<QObject*>(this));
  auto* w = new stock::STOCKDETAILS(owner, item, false, stock::kSizesPage,
                                    static_cast<int>(stock::Number(*item, "TYPE")), oBBROWSER1);
  // The window deletes itself when closed, so no pointer to it is kept here.
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  return true;
}

}  // namespace didodevo::purchasing
