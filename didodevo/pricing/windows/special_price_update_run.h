#pragma once
// The bulk updates of clients' special prices without a window: which rows
// a run takes, what each row becomes, and the run itself. A run first makes
// its plan (the rows whose prices would move), so the window can ask with
// that count; it then takes the planned rows one at a time, each written
// whole or not at all under its own lock and worked out again from what is
// held under the lock, and gives an account of what it changed.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/pricing/price_book.h"
#include "didodevo/pricing/windows/price_book_run.h"
#include "peldll/tables/table_object.h"

namespace didodevo::pricing {

// The four tables of client special prices.
enum class SpecialTable {
  kStock,           // SPECIALPRICE
  kStockPending,    // PRICEPEN
  kService,         // SPECIALSERVICE
  kServicePending,  // CLISERVP
};
// A fresh table object over the data folder's table.
std::unique_ptr<peldll::TableObject> OpenSpecialTable(SpecialTable table);
// Which of the four a list's view is over; none for any other table.
std::optional<SpecialTable> SpecialTableOf(const peldll::TableObject& view);
// The client a list's view is limited to: the CLIENTREF of its current row,
// else of its first row; 0 for an empty view. The view's row is kept.
double ClientOfView(peldll::TableObject& view);

// The price rows of the special stock update, in the window's order.
enum SpecialStockRow {
  kRowCases = 0,     // "Cases:"       CASES
  kRowBlocks,        // "Blocks:"      PACK
  kRowSheets,        // "Sheets:"      BLOCK
  kRowSqsCts,        // "Sqs Cts:"     SHEETS
  kRowBlocksCts,     // "Blocks Cts:"  CUT
  kRowToughened,     // "Toughened"    TOUGH1 to TOUGH12, each on its own
  kRowIguAnnealed,   // IGU "Annealed:"  IGUANN
  kRowIguToughened,  // IGU "Toughened:" IGUTOUGH
};
inline constexpr int kSpecialStockRows = 8;
// The price columns a row changes.
std::vector<std::string> SpecialStockColumns(int row);

// The markups of the special stock update, by SpecialStockRow; 0 is no
// entry. roundCode is the company's STROUNDUP.
struct SpecialStockChange {
  std::array<double, kSpecialStockRows> percent{}, dollar{};
  int roundCode = 0;
};
// The company's stock price rounding code (GCP STROUNDUP), 0 without one.
int ReadStockRoundCode();

// One special stock price after the change. A price of 0 or below is no
// special price and stays as it is (a client is not given a price it did
// not have). Otherwise the dollar markup is added and the sum priced by the
// rounding code, then the percentage applied to that and priced again
// (PERCENTAGEINCREASE both times); a cut to 0 or below gives 0.
double SpecialStockPrice(double stored, double dollar, double percent, int roundCode);

// The columns of a row that change, with their new values, in the order of
// the rows; empty when the row keeps every price.
ColumnValues SpecialStockChanges(xbase::DataServer& row, const SpecialStockChange& change);
// The same for a special service row (AN11..AN15, LAM11.., TOUGH11..):
// only prices above 0 move, a kind without a percentage stays, and a cut to
// 0 or below leaves no special price (-1) rather than a free service.
ColumnValues SpecialServiceChanges(xbase::DataServer& row, const ServicePriceChange& change);

// Which special stock rows a run takes. 0 / false: no restriction. A
// restriction by stock excludes a row whose product is no stock item.
struct SpecialStockScope {
  double productRef = 0;
  double department = 0;
  bool overseasOnly = false;
  bool any() const { return productRef != 0 || department != 0 || overseasOnly; }
};

// The rows of a special stock table in scope, in record order: client 0
// every client, leaving out the clients marked "Suppress Special Stock
// Price Increase:" (a row whose client is missing counts as not marked);
// another client only that client's rows, whatever its mark. *suppressed,
// when given, counts the rows in scope left out for their client's mark.
// A table it reads that cannot be read (held elsewhere, a damaged index)
// leaves no rows, and *unread (when given) saying which table.
std::vector<uint32_t> SpecialStockRows(SpecialTable table, const SpecialStockScope& scope, double client,
                                       int* suppressed = nullptr, std::string* unread = nullptr);
// The rows of a special service table in scope: client 0 every client but
// those marked "Suppress Special Service Price Increase:", else that
// client's rows; the scope's pricing method and station are those of each
// row's service (a row whose service is gone fails a set filter). A table
// that cannot be read leaves no rows, *unread saying which.
std::vector<uint32_t> SpecialServiceRows(SpecialTable table, const ServiceScope& scope, double client,
                                         int* suppressed = nullptr, std::string* unread = nullptr);

// What a row becomes (the row is current in the table given).
using RowChange = std::function<ColumnValues(xbase::DataServer& row)>;
// Of the rows given, those whose prices would move.
std::vector<uint32_t> RowsThatChange(SpecialTable table, const std::vector<uint32_t>& rows, const RowChange& change);

struct SpecialRunOutcome : RunCounts {
  // unchanged also counts a row with nothing to move by the time it was held.
  // "12 special price records changed, 0 unchanged." and the rest.
  std::string Summary() const;
};

// Changes the rows given, in that order. step is called before each row
// (position 1 based, count, a caption "client - item"); false stops the run
// before that row, leaving the rows done changed. progress: the run's
// record in the data folder (run_progress.h); a stopped run's record
// finishes that run on its own rows, `rows` unused.
class RunProgress;
SpecialRunOutcome RunSpecialUpdate(SpecialTable table, const std::vector<uint32_t>& rows, const RowChange& change,
                                   const RunStep& step = {}, RunProgress* progress = nullptr);

// The servicing stations (station type "2") as {description, reference},
// in the station table's order.
std::vector<std::pair<std::string, double>> ServicingStations();

}  // namespace didodevo::pricing
