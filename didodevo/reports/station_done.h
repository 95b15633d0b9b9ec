#pragma once
// The items done at chosen stations over a period, as the stations' done
// tags hold them (cutting "CUTACTUAL", toughening "TOUGHACTUA", assembly
// "ASSEMACTUA", despatch "DELACTUAL"; servicing and painting the service
// lines' "STATACTUAL", each line counting the first item of its reference,
// as the reference's tag finds it). Most items and lines of a year are done
// in it, so the tables are read once in record order rather than a record
// at a time in the tags' order.
#include <functional>
#include <string>
#include <vector>

#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/reports/table_scan.h"
#include "platform/runtime/value.h"

namespace didodevo::reports {

struct DoneStation {
  double station = 0;
  std::string kind;  // the station's STATTYPE: "1" cutting ... "6" painting
};

// For each item done at stations[i] within start..end (a blank end open),
// visit(i, done, due, item): item stands on the item's record, its columns
// those of itemColumns. going(share read, 0 to 1) false stops the pass.
// Without itemsDone the service lines are read first, then the items once,
// every station's visits made in that pass. With it, the items' own
// stations (all but servicing and painting) are visited in a first pass of
// the items and itemsDone is told then, before the service lines are read
// and the items passed again for their lines' visits: a station's visits
// come in the same order either way. False when stopped or a table could
// not be read.
bool ForEachDone(runtime::Date start, runtime::Date end, const std::vector<DoneStation>& stations, DELIVERYLIST& items,
                 const std::vector<std::string>& itemColumns, const std::function<bool(double)>& going,
                 const std::function<void(size_t, runtime::Date, runtime::Date, const TableScan&)>& visit,
                 const std::function<void()>& itemsDone = {});

}  // namespace didodevo::reports
