#pragma once
// A station's load statistics: the work scheduled at the station within a
// range of dates and priorities, summed per stock product, split into what
// is at the station ("Available") and what is still to come ("Pending"),
// in pieces, units and hours. Each item (or service line) is counted once,
// for the pieces still to do at the station: an item both the pending and
// the scheduled orders hold is neither doubled in metres or hours nor
// listed twice for a batch.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "didodevo/production/station_rules.h"
#include "platform/runtime/date.h"
#include "platform/xbase/mem_table.h"

namespace didodevo::production {

struct StatsRow {
  double productRef = 0;
  std::string thick;    // the stock's THICK, 5 wide with 2 decimals
  std::string product;  // the stock's PRODUCT
  double qavail = 0, mavail = 0, tavail = 0;
  double qpend = 0, mpend = 0, tpend = 0;
};

// A record counted as at the station: an order item, or a service line at
// a servicing or painting station.
struct StatsEntry {
  uint32_t recno = 0;
  double productRef = 0;
  std::string thick;
};

struct StationStatsResult {
  std::vector<StatsRow> rows;         // by product reference
  std::vector<StatsEntry> atStation;  // in the order met, each once
  std::string batchField;             // the batch field of the records
  bool serviceLines = false;          // the records are service lines
};

struct StatsRange {
  runtime::Date start, end;  // scheduled dates, both included
  int low = 99, high = 0;    // an item counts when high <= PRIORITY <= low
};

// rates and limits: the station's rates and the band limits 1 to 4 for the
// hours. A washing station, or a kind outside "1" to "6", gives no rows.
StationStatsResult StationStatistics(double station, const std::string& kind, const StationRates& rates,
                                     const std::array<double, 4>& limits, const StatsRange& range);

// The record numbers of the records at the station of the chosen rows
// (each row's product and thickness), rows in the order given.
std::vector<uint32_t> BatchRecords(const StationStatsResult& stats, const std::vector<size_t>& rows);

// One item (or service line) behind a product row, counted once.
struct StatsItemRow {
  uint32_t recno = 0;  // of the order item, or of the service line
  double delref = 0, order = 0, quantity = 0, hours = 0, priority = 0;
  runtime::Date scheduled;
  std::string client, size, current, next;
  runtime::Date cutSched, toughSched, assemSched, desSched;
  std::string cutStat, toughStat, assemStat, desStat;
};
// The items of product at the station within range, as the statistics
// count them.
std::vector<StatsItemRow> StationStatsItems(double station, const std::string& kind, const StationRates& rates,
                                            const std::array<double, 4>& limits, const StatsRange& range,
                                            double product);
std::vector<xbase::FieldSpec> StatsItemColumns();
bool FillStatsItems(xbase::MemTable& table, const std::vector<StatsItemRow>& rows);

// The list's in-memory table: Thick, Stock, productref, qavail, tavail,
// mavail, Qpend, mpend, tpend.
std::vector<xbase::FieldSpec> StatsColumns();
bool FillStats(xbase::MemTable& table, const std::vector<StatsRow>& rows);

}  // namespace didodevo::production
