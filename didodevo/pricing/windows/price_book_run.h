#pragma once
// The global stock price update over the stock file: one change applied to
// every item of a stock type (or one product), each record written whole
// or not at all under its own lock, with a step per record that may stop
// the run, and an account of what it changed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "didodevo/pricing/price_book.h"
#include "didodevo/pricing/price_book_columns.h"
#include "platform/xbase/data_server.h"

namespace pel3dll {
class RecordEdit;
}

namespace didodevo::pricing {

// Which items a run takes.
struct StockScope {
  int stockType = 1;      // 1 sheets, 2 units, 3 manufactured, 4 lengths, 5 toughened
  double productRef = 0;  // one product; 0 every item of the type
  double department = 0;  // 0 every department
  bool overseasOnly = false;
};

// What a price update run did with the records it took; each run's outcome
// names its records in the closing message.
struct RunCounts {
  int examined = 0;  // records in scope
  int changed = 0;
  int unchanged = 0;
  int locked = 0;   // held by another user: left as they were
  int tooWide = 0;  // a new value that does not fit its column: left as they were
  int failed = 0;   // a write refused: put back as they were
  bool aborted = false;
  // "<changed> <records> changed, <unchanged> unchanged, ...": `one` and
  // `many` name the records.
  std::string Account(const char* one, const char* many) const;
};

struct StockRunOutcome : RunCounts {
  // "1234 stock items changed, 3 unchanged, ..." for the closing message.
  std::string Summary() const;
};

// The records a run would take, in the order it takes them.
std::vector<uint32_t> StockInScope(const StockScope& scope);

// Called before each record with its position (1 based), the count and
// the item's caption; false stops the run before that record.
using RunStep = std::function<bool(int position, int count, const std::string& caption)>;

class RunProgress;

// A row's columns with their values.
using ColumnValues = std::vector<std::pair<std::string, double>>;

// Writes `after` over the row `edit` holds (a column `row` lacks passed
// over), whole or not at all: a refused value or release puts the row back
// and counts it failed, else it counts changed. With a run record, the
// row's values `before` are kept in it first; when they cannot be, the edit
// is abandoned, the row counted failed and the run stopped (false).
bool WriteHeldRow(pel3dll::RecordEdit& edit, xbase::DataServer& row, uint32_t rec, const ColumnValues& before,
                  const ColumnValues& after, RunProgress* progress, RunCounts& out);

// The run itself over the data folder's stock and settings tables. The
// settings are read once at the start. progress: the run's record in the
// data folder (run_progress.h); a stopped run's record finishes that run
// on its own records, the scope unused.
StockRunOutcome RunGlobalStockUpdate(const GlobalStockEntries& entries, const StockScope& scope,
                                     const RunStep& step = {}, RunProgress* progress = nullptr);

// Which services the service price update takes: 0 any.
struct ServiceScope {
  double pricing = 0;  // pricing method 1 to 7
  double station = 0;  // station reference
};
// The services in scope, in natural order.
std::vector<uint32_t> ServicesInScope(const ServiceScope& scope);

// tooWide: a new price above 9999.99.
struct ServiceRunOutcome : RunCounts {
  std::string Summary() const;
};

// The service price update over the data folder's service table: the
// glass kinds with a percentage rewritten, each service whole or not at
// all under its own lock. progress: as for the stock run.
ServiceRunOutcome RunGlobalServiceUpdate(const ServicePriceChange& change, const ServiceScope& scope,
                                         const RunStep& step = {}, RunProgress* progress = nullptr);

}  // namespace didodevo::pricing
