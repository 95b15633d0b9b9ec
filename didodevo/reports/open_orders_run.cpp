/*
 * Finds the open orders of one kind and hands a row for each to a sink, with the pieces, metres
 * and weight of its items summed. RunOpenOrders drives an OpenOrdersPass through fixed steps:
 * Open, KeepOrders to filter the orders into kept_, SumItems to fill their sums, SortAsTheTag, and
 * Send to build the rows. The steps must run in that order, since each works on kept_ as the one
 * before left it. When a pass ends early, aborted() tells a stop by progress from a file that
 * could not be read.
 */
#include "didodevo/reports/open_orders_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/reports/table_scan.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

}  // namespace

// The columns stand in the order in which Send lists its values, so a column added or moved here
// needs the same change there.
const peldll::ReportStructure& OpenOrdersShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("CLIENT", 'C', 40, 0, "Client").DrillDown("CDCORDER"),
      ReportColumn("ORDER", 'N', 8, 0, "Order").Total(0).DrillDown("CDCORDER"),
      ReportColumn("AREANAME", 'C', 50, 0, "Delivery Area").DrillDown("CDCORDER"),
      ReportColumn("INVDATE", 'D', 8, 0, "Created").DrillDown("CDCORDER"),
      ReportColumn("CUSTORDNO", 'C', 30, 0, "Customer Order No").DrillDown("CDCORDER"),
      ReportColumn("DOCKETS", 'D', 8, 0, "Printed").DrillDown("CDCORDER"),
      ReportColumn("TOBEDEL", 'D', 8, 0, "Required").DrillDown("CDCORDER"),
      ReportColumn("DINDESP", 'D', 8, 0, "Into Desp").DrillDown("CDCORDER"),
      ReportColumn("DELDATE", 'D', 8, 0, "Delivered").DrillDown("CDCORDER"),
      ReportColumn("BALANCE", 'N', 12, 2, "Balance").Spec(peldll::Dollar12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("QUANTITY", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1).DrillDown("CDCORDER"),
      ReportColumn("METRES", 'N', 12, 4, "Sq Metres").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("WEIGHT", 'N', 12, 4, "Weight").Spec(peldll::Percent12).Total(1).DrillDown("CDCORDER"),
      ReportColumn("INVOICED", 'D', 8, 0, "Invoiced").DrillDown("CDCORDER"),
  };
  return shape;
}

// Runs the sink overload below under HoldRows, so both forms share one selection and one order of
// rows.
peldll::ReportRows RunOpenOrders(const OpenOrdersCriteria& c, const peldll::RunProgress& progress) {
  return peldll::HoldRows([&](const peldll::RowSink& sink) { return RunOpenOrders(c, progress, sink); });
}

namespace {

// Each delivery area's facts, read once.
struct Area {
  // found stays false for reference 0, for an area not in the table, or when the areas cannot be
  // opened; the row then shows a blank area name and the order is judged by its delivery date
  // alone.
  bool found = false, intoDespatch = false;
  std::string name;
};
// Each order number's pieces, metres and weight.
struct Sums {
  double pieces = 0, metres = 0, weight = 0;
};
// An order that passed the filter, with what its sort and its row need. The client name and
// customer order number are not held: Send reads them from the record at recno. area points into
// areaOf_, whose elements stay put when that map grows.
struct Kept {
  std::string key;  // the tag's key, for the character keys
  int32_t day = 0;  // the delivery day, the date key's
  uint32_t recno = 0;
  double order = 0, client = 0, balance = 0;
  const Area* area = nullptr;
  Date created, printed, required, intoDespatch, delivered, invoiced;
  Sums sums;
};

// The orders the tag holds (in its scope) are found in one pass of the
// orders and their items in one pass of the items, rather than the tag
// walked a record at a time and each order's items sought: a large share
// of both tables is open. The rows then go out in the tag's order, all
// once both passes are done: only then is an order's row final.
class OpenOrdersPass {
 public:
  OpenOrdersPass(const OpenOrdersCriteria& c, const peldll::RunProgress& progress) : c_(c), progress_(progress) {}

  // False when the tables or their tags cannot be had.
  bool Open() {
    // The areas are optional: without them or their tag the run goes on, with no area names and no
    // into-despatch rule.
    withAreas_ = areas_.isOpen() && areas_.setOrder("arearef");
    if (!orders_.isOpen() || !items_.isOpen() || !items_.setOrder("DORDER")) return false;
    const char* tag = c_.kind == OpenOrders::kNotDelivered           ? "SCHEDDEL"
                      : c_.kind == OpenOrders::kDeliveredNotInvoiced ? "ORDDNI"
                                                                     : "NOTINV";
    // The passes do not follow this tag; KeepOrder repeats its condition and SortAsTheTag its
    // order. Setting it still makes the run give up when the tag cannot be had.
    if (!orders_.setOrder(tag)) return false;
    // At least 1, because Going divides by it and both tables may be empty.
    total_ = std::max(1.0, static_cast<double>(orders_.recCount()) + items_.recCount());
    return true;
  }
  bool aborted() const { return aborted_; }

  bool KeepOrders() {
    // KeepOrder reads these by position, from 0 for AREAREF to 10 for BAL, so a name put in the
    // middle shifts the numbers after it.
    TableScan scan(orders_.table(), {"AREAREF", "PRINTEDI", "PRINTEDC", "DELDATE", "TOBEDEL", "DINDESP", "RUNREF",
                                     "ORDER", "CLIENTREF", "INVDATE", "BAL"});
    const bool read = scan.Each([&] { return Going(scan.read()); }, [&] { return KeepOrder(scan); });
    // Carries the count on, so that progress in the item pass continues from here. With 2000
    // orders and 8000 items, the items start at 200 of 1000 and stand at 500 after 3000 of them.
    before_ += scan.read();
    return read;
  }

  bool SumItems() {
    NumberIndex numbers;  // the last kept order of each number: its sums' place
    for (size_t i = 0; i < kept_.size(); ++i) numbers.Add(kept_[i].order, static_cast<uint32_t>(i));
    std::vector<uint32_t> unused;
    numbers.Seal(&unused);
    std::vector<Sums> sumsOf(kept_.size());
    // AddItem takes these by position too: 1 pieces, 2 metres, 3 product, 4 cut flag, 5 length, 6
    // width.
    TableScan scan(items_.table(), {"ORDER", "PIECES", "METRES", "PRODUCTREF", "CUTFLAG", "LENGTH", "WIDTH"});
    const bool read = scan.Each([&] { return Going(scan.read()); },
                                [&] {
                                  // The order tag holds no item without its order.
                                  const double order = scan.Num(0);
                                  if (order == 0) return true;
                                  const uint32_t at = numbers.Find(order);
                                  // Items of orders that were not kept find no place and are
                                  // passed over.
                                  if (at != NumberIndex::kNone) AddItem(scan, sumsOf[at]);
                                  return true;
                                });
    if (!read) return false;
    // Looked up by number rather than by position: two kept orders with the same number find the
    // same place, and both get the full sums.
    for (Kept& k : kept_) k.sums = sumsOf[numbers.Find(k.order)];
    return true;
  }

  // The tag's order: its key, then the record number; the orders not
  // invoiced newest first (a descending tag).
  void SortAsTheTag() {
    const OpenOrders kind = c_.kind;
    // The record number settles equal keys, so the order is fully determined although std::sort is
    // not stable.
    std::sort(kept_.begin(), kept_.end(), [kind](const Kept& a, const Kept& b) {
      if (kind == OpenOrders::kDeliveredNotInvoiced) {
        if (a.day != b.day) return a.day < b.day;
      } else if (a.key != b.key) {
        return a.key < b.key;
      }
      return a.recno < b.recno;
    });
    // Reversing the finished list turns the record numbers round as well: of two equal keys the
    // higher record comes first.
    if (kind == OpenOrders::kNotInvoiced) std::reverse(kept_.begin(), kept_.end());
  }

  // False when the sink took every row.
  bool Send(const peldll::RowSink& sink) {
    std::unordered_map<double, std::string> clientOf;
    for (const Kept& k : kept_) {
      // The client name and customer order number below are read from the current record, so the
      // move comes first; an order whose record cannot be reached gives no row.
      if (!orders_.goTo(k.recno)) continue;
      // A client's name is worked out at its first order and reused for its later ones, cut to the
      // 40 characters of the column.
      auto [client, added] = clientOf.try_emplace(k.client);
      if (added) client->second = runtime::Left(runtime::AllTrim(orders_.SHOWCLIENTNAME()), 40);
      const Sums& sums = k.sums;
      const bool taken = sink({
          Value(client->second),
          Value(k.order),
          Value(k.area->found ? k.area->name : std::string()),
          Value(k.created),
          Value(runtime::Trim(orders_.fieldGet("CUSTORDNO").text())),
          Value(k.printed),
          Value(k.required),
          Value(k.intoDespatch),
          Value(k.delivered),
          Value(k.balance),
          Value(sums.pieces),
          Value(runtime::Round(sums.metres, 4)),
          Value(runtime::Round(sums.weight, 4)),
          Value(k.invoiced),
      });
      if (!taken) return true;
    }
    return false;
  }

 private:
  // Reports in thousandths of the records of both tables, and remembers a refusal in aborted_ for
  // RunOpenOrders to return.
  bool Going(uint64_t read) {
    aborted_ = !progress_(static_cast<unsigned>((before_ + read) * 1000 / total_), 1000);
    return !aborted_;
  }

  // A reference that was not found is remembered as well, so it is sought only once. The reference
  // returned stays valid while the pass lives, which Kept::area relies on.
  const Area& AreaOf(double ref) {
    auto [at, added] = areaOf_.try_emplace(ref);
    if (added && withAreas_ && ref != 0 && areas_.seek(Value(ref)) && !areas_.eof())
      at->second = {true, areas_.fieldGet("LINTODESP").logic(), runtime::Trim(areas_.fieldGet("AREANAME").text())};
    return at->second;
  }

  // The tag's condition and scope, then the order kept.
  bool KeepOrder(const TableScan& scan) {
    const Date invoiced = scan.DateOf(1), printed = scan.DateOf(2), delivered = scan.DateOf(3),
               required = scan.DateOf(4);
    // Not invoiced: the docket is printed and there is no invoice date. The period plays no part.
    if (c_.kind == OpenOrders::kNotInvoiced && !(invoiced.isBlank() && !printed.isBlank())) return true;
    // Delivered, not invoiced: printed, with a delivery date from start to end, both days
    // included.
    if (c_.kind == OpenOrders::kDeliveredNotInvoiced &&
        (delivered.isBlank() || printed.isBlank() || !invoiced.isBlank() || delivered.julian() < c_.start.julian() ||
         delivered.julian() > c_.end.julian()))
      return true;
    // Not delivered: printed, no delivery date, and a required date from start to end, both days
    // included.
    if (c_.kind == OpenOrders::kNotDelivered &&
        (required.isBlank() || !delivered.isBlank() || printed.isBlank() || required.julian() < c_.start.julian() ||
         required.julian() > c_.end.julian()))
      return true;
    const double areaRef = scan.Num(0);
    if (!peldll::IsInList(Value(areaRef), c_.areas)) return true;
    const Area& a = AreaOf(areaRef);
    const Date intoDespatch = scan.DateOf(5);
    // The delivery date is already known to be blank here, so this drops only orders of an
    // into-despatch area that have their DINDESP date: for such an area, reaching despatch counts
    // as done.
    if (c_.kind == OpenOrders::kNotDelivered && !(a.found && a.intoDespatch ? intoDespatch : delivered).isBlank())
      return true;
    if (c_.kind != OpenOrders::kNotInvoiced) {
      // A RUNREF other than 0 puts the order on a running sheet: scope 2 keeps those, scope 3 the
      // rest. Orders not invoiced are kept whatever the scope.
      const bool onSheet = scan.Num(6) != 0;
      if ((c_.scope == 2 && !onSheet) || (c_.scope == 3 && onSheet)) return true;
    }
    Kept k;
    k.order = scan.Num(7);
    k.client = scan.Num(8);
    // Str pads on the left, so the text compares as the numbers do: client 9 comes before client
    // 10, because a blank sorts before a digit. Dropping the widths would break that.
    if (c_.kind == OpenOrders::kNotInvoiced) k.key = runtime::Str(k.client, 6) + runtime::Str(k.order, 8);
    if (c_.kind == OpenOrders::kNotDelivered) k.key = runtime::DTOS(required) + runtime::Str(k.order, 8);
    // Compared only for delivered, not invoiced orders, whose key is left empty.
    k.day = delivered.julian();
    k.recno = scan.recNo();
    k.balance = scan.Num(10);
    k.area = &a;
    k.created = scan.DateOf(9);
    k.printed = printed;
    k.required = required;
    k.intoDespatch = intoDespatch;
    k.delivered = delivered;
    k.invoiced = invoiced;
    kept_.push_back(std::move(k));
    return true;
  }

  // An item's pieces, metres and weight, as the item's weight reads it;
  // a product is read once, items and orders share them.
  void AddItem(const TableScan& scan, Sums& sums) {
    sums.pieces += scan.Num(1);
    sums.metres += scan.Num(2);
    auto [stock, added] = stockOf_.try_emplace(scan.Num(3));
    // WEIGHTSTOCK works from the current item, so items_ is moved to the scanned record first,
    // though only for a product not met before.
    if (added && items_.goTo(scan.recNo())) stock->second = items_.WEIGHTSTOCK();
    const DELIVERYLIST::WeightStock& w = stock->second;
    // Only uncut items of product type 1 add weight; pieces and metres above are counted for every
    // item.
    if (w.prodType == 1 && !scan.Logic(4)) {
      // Length, width and pieces go in as whole numbers, halves rounded away from zero: 1199.6
      // counts as 1200.
      const auto whole = [](double v) { return static_cast<int>(std::llround(v)); };
      const double piece = didodevo::orders::VolumePiece(whole(scan.Num(5)), whole(scan.Num(6)), w.type);
      sums.weight += pel3dll::WeightCalc(runtime::Round(piece * whole(scan.Num(1)), 4), w.thickMm);
    }
  }

  // Both are held by reference, so the caller's criteria and progress must outlive the pass.
  const OpenOrdersCriteria& c_;
  const peldll::RunProgress& progress_;
  INVOICEBLIST orders_;
  DELIVERYLIST items_;
  RUNAREA areas_;
  bool withAreas_ = false;
  double total_ = 1;
  uint64_t before_ = 0;
  bool aborted_ = false;
  std::unordered_map<double, Area> areaOf_;
  std::unordered_map<double, DELIVERYLIST::WeightStock> stockOf_;
  std::vector<Kept> kept_;
};

}  // namespace

// No row leaves before both passes are complete, so a stop by progress gives the sink nothing.
// Tables that cannot be opened or read give false, also without a row.
bool RunOpenOrders(const OpenOrdersCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  OpenOrdersPass pass(c, progress);
  if (!pass.Open()) return false;
  if (!pass.KeepOrders() || !pass.SumItems()) return pass.aborted();
  pass.SortAsTheTag();
  return pass.Send(sink);
}

}  // namespace didodevo::reports
