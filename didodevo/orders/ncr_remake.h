#pragma once
// The remake of a non-conformance report (no widgets). A new report for the
// tagged items of an order (PROV set, no NCRREF yet) writes the report and
// a remake order for the same client: a copy of each tagged item with the
// pieces to be made again (STATRB, at most the item's production pieces),
// back at the start of production, costed again, with its services at
// their minimum charges; then the original items are untagged and marked
// with the report.
//
// The report and the remake header are written in one change with the
// three numbers (remake order and report from GLASS, the block of item
// references from GCP): a refused lock or append leaves nothing written and
// every item tagged. Each remade item is then written whole (item first,
// then its services, each service on its own: one that cannot be added is
// told and skipped); an item that cannot be appended keeps its tag.
#include <array>
#include <functional>
#include <string>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "platform/runtime/date.h"

namespace didodevo::orders {

// What the user chose on the report form.
struct NcrEntry {
  int reason = 0, action = 0, origin = 0;
  std::string notes;
  bool customerCost = false;  // "Use Cost To Customer - Not Manufactured Cost"
  std::string userId;
  runtime::Date today;
  int priority = 0;  // the production priority of a remake
};

struct RemakeOutcome {
  bool written = false;  // the report and the remake order exist
  int64_t ncrRef = 0;
  int64_t order = 0;
  int itemsMade = 0;
};

inline constexpr const char* kSystemBusyText = "System Busy - Unable To Process - Please Try Again";

// The items of order tagged for a report and not remade yet.
int TaggedForNcr(didodevo::DELIVERY& items, double order);

// The services' share of a remade item: Round(services / pieces x made, 2);
// 0 for an original of no pieces.
double ServiceShare(double services, double pieces, double made);
// The minimum-charge column of SERVICE for a remade item: "toughm",
// "lamm" or "anm", then the thickness band 1..5 (limits inclusive), then 0.
std::string MinimumColumn(bool toughened, bool laminated, double thick, const std::array<double, 4>& bandLimits);
// The remake's production pieces: the NCR quantity, at most PIECES - PIECESRB.
double RemakePieces(double ncrQuantity, double pieces, double rebatched);

// Writes the report and its remake order for the order `original` stands
// on: the report, the remake order with its items and their services, its
// re-total and the originals' marks in one change, each original decided
// on as held (one remade meanwhile is not remade again). Nothing is written
// when any of it is refused (told). ncr: the table the report is appended
// to (its windows are told).
RemakeOutcome SAVEACTION(didodevo::INVOICE& original, didodevo::NCR& ncr, const NcrEntry& entry);

}  // namespace didodevo::orders
