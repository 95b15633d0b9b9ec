/*
 * Replays the recorded movements of one stock size and works out the balance after each of them.
 * The window fixes the item code and title when it is built, ProcessButton runs the reading with
 * that code, and PrintReport sends the result to a printed layout. The balance is not read from
 * the movement rows: it is carried from row to row, starting at 0, so the rows must be taken in
 * index order from the first one.
 */
#include "didodevo/stock/windows/stock_movement_history.h"

#include "didodevo/data/reports/repsmove.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

using runtime::Value;

// A value that is not a number counts as 0, so a blank quantity leaves its column at 0.
double Number(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

std::string MovementText(int moveType) {
  switch (moveType) {
    case didodevo::kMoveIn:
      return "In";
    case didodevo::kMoveOut:
      return "Out";
    case didodevo::kMoveTake:
      return "Stock Take";
    case didodevo::kMoveCut:
      return "Cut";
    case didodevo::kMoveBreak:
      return "Breakage";
    default:
      return {};
  }
}

// Built once and returned by reference. The column order must match the values pushed in
// RunMovementHistory, since each row is only a list of values without names.
const peldll::ReportStructure& MovementHistoryShape() {
  static const peldll::ReportStructure shape = {
      peldll::ReportColumn("MOVEDATE", 'D', 8, 0, "Date").Width(85),
      peldll::ReportColumn("MOVETIME", 'C', 11, 0, "Time"),
      peldll::ReportColumn("MOVETEXT", 'C', 12, 0, "Movement"),
      peldll::ReportColumn("ORDER", 'N', 8, 0, "Order").Total(0),
      peldll::ReportColumn("PREFNUM", 'N', 7, 0, "P.O.").Total(0),
      peldll::ReportColumn("QTYIN", 'N', 8, 0, "In").Total(1),
      peldll::ReportColumn("QTYOUT", 'N', 8, 0, "Out").Total(1),
      peldll::ReportColumn("QTYTAKE", 'N', 8, 0, "Counted").Total(0),
      peldll::ReportColumn("BALANCE", 'N', 10, 0, "Balance").Total(0),
      peldll::ReportColumn("ITEMCODE", 'N', 6, 0, "Item Code").Total(0).Closed(),
  };
  return shape;
}

peldll::ReportRows RunMovementHistory(double itemCode, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  didodevo::STORE store;
  // If the table or its order is unavailable, the result is an empty report without the aborted
  // mark.
  if (!store.isOpen() || !store.setOrder("ITEMMOVE")) return out;
  // The code is right-aligned in six characters to match the index key, so item code 123 is sought
  // as three spaces followed by "123".
  const std::string key = runtime::Str(itemCode, 6);
  // This counts the whole table, not the movements of this size, so the progress position usually
  // stops well short of it.
  const unsigned count = store.recCount();
  unsigned position = 0;
  double balance = 0;
  for (bool on = store.seek(Value(key)); on && !store.eof(); on = store.skip(1)) {
    // The index continues into the next item code, so the first row with a different code ends the
    // run.
    if (runtime::Str(Number(store, "ITEMCODE"), 6) != key) break;
    // Stopping keeps the rows gathered so far and marks the result as aborted.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    const int type = static_cast<int>(Number(store, "MOVETYPE"));
    const double quantity = Number(store, "QUANTITY");
    // Each movement is treated as a ledger row of its own that opens with the balance left by the
    // one before. From a balance of 10, a cut of 4 leaves 6, a breakage of 9 then leaves 0 and a
    // stock take of 20 sets it to 20.
    didodevo::LevelRow step{type, balance};
    double in = 0, outQty = 0, take = 0;
    switch (type) {
      case didodevo::kMoveIn:
        step.stockIn = in = quantity;
        break;
      case didodevo::kMoveOut:
        step.stockOut = outQty = quantity;
        break;
      case didodevo::kMoveCut:
        // Cuts and breakages share the Out column with sales, but fill different ledger fields.
        // The movement text tells them apart in the report.
        step.stockCut = outQty = quantity;
        break;
      case didodevo::kMoveBreak:
        step.stockBreak = outQty = quantity;
        break;
      case didodevo::kMoveTake:
        step.stockTake = take = quantity;
        break;
      // A movement of another type still gets a row, with no text and with 0 for in, out and
      // counted.
      default:
        break;
    }
    balance = didodevo::LevelBalance(step);
    out.rows.push_back({store.fieldGet("MOVEDATE"), Value(runtime::Trim(store.fieldGet("MOVETIME").text())),
                        Value(MovementText(type)), Value(Number(store, "ORDER")), Value(Number(store, "PREFNUM")),
                        Value(in), Value(outQty), Value(take), Value(balance), Value(itemCode)});
  }
  return out;
}

REPSTOCKITEMMOVEMENTHISTORY::REPSTOCKITEMMOVEMENTHISTORY(QObject* owner, xbase::DataServer& stock,
                                                         xbase::DataServer& sizes)
    : ReportCentre(owner) {
  setObjectName("REPSTOCKITEMMOVEMENTHISTORY");
  // The code is copied here, so moving the sizes list afterwards does not change which size the
  // report covers. With no current size it is 0.
  itemCode_ = sizes.eof() ? 0 : Number(sizes, "ITEMCODE");
  didodevo::StockDisplayRow item;
  if (!stock.eof()) {
    item.product = stock.fieldGet("PRODUCT").text();
    item.type = static_cast<int>(Number(stock, "TYPE"));
    item.thick = Number(stock, "THICK");
  }
  const std::string size =
      sizes.eof() ? std::string()
                  : didodevo::StockSizeString(Number(sizes, "HEIGHT"), Number(sizes, "WIDTH"), Number(sizes, "LENGTH"));
  setWindowTitle(QString::fromStdString("Stock Size Movement History - " +
                                        runtime::AllTrim(didodevo::StockDisplayText(item, {})) + " - " +
                                        runtime::AllTrim(size)));
  cReportName = kMovementHistoryLayout;
  cExportName = "Stock Size Movement History";
  lNoGraph = true;
}

void REPSTOCKITEMMOVEMENTHISTORY::ProcessButton() {
  // The code is copied into the function handed to Run, so the reading itself uses nothing of the
  // window.
  const double code = itemCode_;
  (void)Run(MovementHistoryShape(),
            [code](const peldll::RunProgress& progress) { return RunMovementHistory(code, progress); });
}

bool REPSTOCKITEMMOVEMENTHISTORY::PrintReport(int mode) {
  // A new report table is made for each print. It stays in place until AEmailgoprint has returned
  // and is released on the failing path as well.
  oReportServer = std::make_unique<didodevo::REPSMOVE>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  // The window title doubles as the document name and as the heading value given to the layout, so
  // a change to the title also changes the printout.
  const std::string title = windowTitle().toStdString();
  peldll::AEmailgoprint({Value(title)}, 1, cReportName, mode,
                        {Value(peldll::LicenceName()), Value(title), Value(runtime::DTOC(runtime::Date::Today()))},
                        cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::stock
