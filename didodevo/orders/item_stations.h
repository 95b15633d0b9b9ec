#pragma once
// The production stations and streams of a new item (the station step of
// the item writer) and the dates its cutting and toughening are scheduled
// for, as plain values.
#include <functional>
#include <optional>

#include "didodevo/orders/item_row.h"
#include "platform/runtime/date.h"

namespace didodevo::orders::items {

// One production stream (PSTREAM) as the station step reads it.
struct Stream {
  int STREAMREF = 0;
  int CUT = 0, TOUGH = 0, WASHING = 0, ASSEMBLY = 0, DESPATCH = 0;
};
// The stock's stations and streams.
struct StockStations {
  int STATIONREF = 0;  // cutting
  int STATIONT = 0;    // toughening
  bool WASHNOT = false;
  int PSCUT = 0, PSTOUGH = 0;
};
// A stream by its reference; nothing when not found (or 0).
using StreamFinder = std::function<std::optional<Stream>(int streamRef)>;

// ITEMSTATIONSET: fills the stations and streams of a new row from its own
// streams, its assembly station, the stock and the defaults of toughening
// (DEFTOUGHS) and despatch (DEFDESPS), by the stream and stock rule
// tables. Changes only the row.
void ITEMSTATIONSET(ItemRow& row, const StockStations& stock, int defaultTough, int defaultDespatch,
                    const StreamFinder& streams);

// The toughening station the item takes: for a tough row (stock type 5)
// the row's when set, else the item's own when set, else the stock's, else
// the default; 0 for any other row.
int ItemToughStation(const ItemRow& row, int itemToughStat, int stockToughStation, int defaultTough);

// Whether a day is locked out for production (a DATES record).
using LockedOut = std::function<bool(runtime::Date)>;
// The lock-out calendar of the data folder as the delivery rules answer it.
LockedOut CalendarLockOuts();
// The day work `days` working days before the delivery date is due: each
// step back passes over Saturdays, Sundays and locked-out days; never
// before today (today when the count runs past it). 0 days: the delivery
// date itself, as is a negative count. An empty delivery date gives an
// empty date.
runtime::Date ScheduleBack(runtime::Date delivery, int days, runtime::Date today, const LockedOut& lockedOut);

}  // namespace didodevo::orders::items
