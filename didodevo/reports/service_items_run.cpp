#include "didodevo/reports/service_items_run.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "didodevo/data/column_number.h"
#include "didodevo/reports/service_lines_run.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& ServiceItemsShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("SERVICE", 'C', 100, 0, "Service").Width(150),
      ReportColumn("SCHEDDATE", 'D', 8, 0, "Scheduled"),
      ReportColumn("THICKMM", 'N', 5, 2, "Thick").Total(0),
      ReportColumn("PRODUCT", 'C', 60, 0, "Stock").Width(150),
      ReportColumn("QUANTITY", 'N', 4, 0, "Quantity").Total(1),
      ReportColumn("ORDER", 'C', 8, 0, "Order"),
      ReportColumn("REFERENCE", 'N', 8, 0, "Item Ref").Total(0),
      ReportColumn("CLIENT", 'C', 40, 0, "Client"),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(1),
      ReportColumn("PRINTED", 'D', 8, 0, "Into Prod"),
      ReportColumn("INVOICED", 'D', 8, 0, "Invoiced"),
  };
  return shape;
}

peldll::ReportRows RunServiceItems(const ServiceItemsCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  out.aborted = RunServiceItems(c, progress, [&out](peldll::ReportRow&& row) {
    out.rows.push_back(std::move(row));
    return true;
  });
  return out;
}

namespace {

// The rows of gathered lines, each with its order's and its item's cells;
// each client's name and each stock item's text read once.
class ServiceItemRows {
 public:
  ServiceItemRows(const peldll::RunProgress& progress, const peldll::RowSink& sink)
      : progress_(progress), sink_(sink) {}

  // Each line of met handed on in turn, and let go once listed: a year's
  // lines are most of the run's memory. True when progress or sink stopped it.
  bool List(MetServiceLines& met) {
    size_t lastOrder = SIZE_MAX, lastItem = SIZE_MAX;
    for (; !met.lines.empty(); met.lines.pop_front()) {
      const MetServiceLines::Line& line = met.lines.front();
      const size_t item = line.item, order = met.items[item].order;
      if (order != lastOrder) {
        // Abort is heard between orders, as the walk hears it: between
        // every two over the first page's rows, then once a few hundred
        // rows (the events of each of a year's orders took a tenth of it).
        if (listed_ < kAskEachOrder || listed_ - asked_ >= kAskEvery) {
          asked_ = listed_;
          if (!progress_(1000, 1000)) return true;
        }
        lastOrder = order;
        const double ref = met.OrderValue(order, 0);
        auto [name, added] = clientNames_.try_emplace(ref);
        if (added && orders_.isOpen() && orders_.goTo(met.orders[order].recno))
          name->second = Value(runtime::Left(runtime::AllTrim(orders_.SHOWCLIENTNAME()), 40));
        client_ = name->second;
        orderText_ = Value(runtime::NTrim(met.OrderValue(order, 1)));
        intoProduction_ = DateValue(met.OrderValue(order, 2));
        invoiced_ = DateValue(met.OrderValue(order, 3));
      }
      if (item != lastItem) {
        lastItem = item;
        const double product = met.ItemValue(item, 0);
        const bool toughened = met.ItemValue(item, 1) != 0;
        auto [cached, added] = stockTexts_.try_emplace({product, toughened});
        if (added && items_.isOpen() && items_.goTo(met.items[item].recno)) {
          const bool stocked = product != 0 && items_.STOCKTYPE() != 0;
          cached->second = {stocked ? runtime::AllTrim(items_.STOCKDISPLAY(true, toughened, false, false)) : "n/a",
                            items_.STOCKTHICKMM()};
        }
        const StockText& stock = cached->second;
        thick_ = Value(stock.thick);
        stockText_ = Value(runtime::Left(stock.text, 60));
        pieces_ = Value(met.ItemValue(item, 2));
        delref_ = Value(met.ItemValue(item, 3));
      }
      // One row kept and handed on each time, each cell copied into the text
      // it held: no new text for most cells, whatever the sink left of it.
      if (row_.size() != kColumns) row_.assign(kColumns, Value());
      row_[2] = thick_;
      row_[3] = stockText_;
      row_[4] = pieces_;
      row_[5] = orderText_;
      row_[6] = delref_;
      row_[7] = client_;
      row_[9] = intoProduction_;
      row_[10] = invoiced_;
      if (!service_ || line.service != serviceRef_) {
        auto [name, added] = serviceNames_.try_emplace(line.service);
        if (added) name->second = Value(met.services[line.service].name);
        service_ = &name->second;
        serviceRef_ = line.service;
      }
      row_[0] = *service_;
      row_[1] = DateValue(line.values[0]);
      row_[8] = Value(line.values[1]);
      ++listed_;
      if (!sink_(std::move(row_))) return true;
    }
    return false;
  }

 private:
  static Value DateValue(double julian) { return Value(runtime::Date(static_cast<int32_t>(julian))); }

  const peldll::RunProgress& progress_;
  const peldll::RowSink& sink_;
  INVOICEBLIST orders_;
  DELIVERYLIST items_;
  std::unordered_map<double, Value> clientNames_;
  // The stock text and thickness, once a stock item (and toughening).
  struct StockText {
    std::string text;
    double thick = 0;
  };
  std::map<std::pair<double, bool>, StockText> stockTexts_;
  std::unordered_map<double, Value> serviceNames_;
  const Value* service_ = nullptr;  // the name of the service serviceRef_
  double serviceRef_ = 0;
  static constexpr size_t kColumns = 11;
  static constexpr size_t kAskEachOrder = 100, kAskEvery = 256;
  size_t listed_ = 0, asked_ = 0;  // rows listed, and when progress was last asked
  peldll::ReportRow row_;
  Value client_, orderText_, intoProduction_, invoiced_, thick_, stockText_, pieces_, delref_;
};

// The lines gathered through the tags first, so that a page of rows is
// listed before the passes of the items and lines.
constexpr size_t kFirstLines = 100;

}  // namespace

bool RunServiceItems(const ServiceItemsCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  // One row a service line, with its order's and its item's cells, in the
  // order the walk of the lines meets them; the lines are gathered from a
  // pass of each table (a year holds most of them), then listed, the first
  // orders' lines found through the tags before the passes of the items
  // and lines.
  const ServiceLineColumns columns{{"CLIENTREF", "ORDER", "PRINTEDC", "PRINTEDI"},
                                   {"PRODUCTREF", "TOUGHSTAT", "PIECES", "DELREF"},
                                   {"SCHEDULED", "COST"}};
  bool stopped = false;
  const peldll::RunProgress going = [&](unsigned position, unsigned count) {
    stopped = !progress(position, count);
    return !stopped;
  };
  ServiceLineGather gather(c, going, columns);
  ServiceItemRows rows(progress, sink);
  MetServiceLines first;
  if (!gather.Orders() || !gather.First(kFirstLines, &first)) return stopped;
  if (rows.List(first)) return true;
  MetServiceLines met;
  if (!gather.Rest(true, &met)) return stopped;
  return rows.List(met);
}

}  // namespace didodevo::reports
