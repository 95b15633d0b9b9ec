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

bool RunServiceItems(const ServiceItemsCriteria& c, const peldll::RunProgress& progress, const peldll::RowSink& sink) {
  // One row a service line, with its order's and its item's cells, in the
  // order the walk of the lines meets them; the lines are gathered from a
  // pass of each table (a year holds most of them), then listed.
  MetServiceLines met;
  const ServiceLineColumns columns{{"CLIENTREF", "ORDER", "PRINTEDC", "PRINTEDI"},
                                   {"PRODUCTREF", "TOUGHSTAT", "PIECES", "DELREF"},
                                   {"SCHEDULED", "COST"}};
  bool stopped = false;
  if (!GatherServiceLines(
          c,
          [&](unsigned position, unsigned count) {
            stopped = !progress(position, count);
            return !stopped;
          },
          columns, true, &met))
    return stopped;
  INVOICEBLIST orders;
  DELIVERYLIST items;
  auto date = [](double julian) { return Value(runtime::Date(static_cast<int32_t>(julian))); };
  // Each client's name, read once.
  std::unordered_map<double, Value> clientNames;
  // The stock text and thickness, once a stock item (and toughening).
  struct StockText {
    std::string text;
    double thick = 0;
  };
  std::map<std::pair<double, bool>, StockText> stockTexts;
  size_t lastOrder = SIZE_MAX, lastItem = SIZE_MAX;
  Value client, orderText, intoProduction, invoiced, thick, stockText, pieces, delref;
  // Each line let go once listed: a year's lines are most of the run's memory.
  for (; !met.lines.empty(); met.lines.pop_front()) {
    const MetServiceLines::Line& line = met.lines.front();
    const size_t item = line.item, order = met.items[item].order;
    if (order != lastOrder) {
      // Abort is heard between orders, as the walk hears it.
      if (!progress(1000, 1000)) return true;
      lastOrder = order;
      const double ref = met.OrderValue(order, 0);
      auto [name, added] = clientNames.try_emplace(ref);
      if (added && orders.isOpen() && orders.goTo(met.orders[order].recno))
        name->second = Value(runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40));
      client = name->second;
      orderText = Value(runtime::NTrim(met.OrderValue(order, 1)));
      intoProduction = date(met.OrderValue(order, 2));
      invoiced = date(met.OrderValue(order, 3));
    }
    if (item != lastItem) {
      lastItem = item;
      const double product = met.ItemValue(item, 0);
      const bool toughened = met.ItemValue(item, 1) != 0;
      auto [cached, added] = stockTexts.try_emplace({product, toughened});
      if (added && items.isOpen() && items.goTo(met.items[item].recno)) {
        const bool stocked = product != 0 && items.STOCKTYPE() != 0;
        cached->second = {stocked ? runtime::AllTrim(items.STOCKDISPLAY(true, toughened, false, false)) : "n/a",
                          items.STOCKTHICKMM()};
      }
      const StockText& stock = cached->second;
      thick = Value(stock.thick);
      stockText = Value(runtime::Left(stock.text, 60));
      pieces = Value(met.ItemValue(item, 2));
      delref = Value(met.ItemValue(item, 3));
    }
    if (!sink({
            Value(met.services[line.service].name),
            date(line.values[0]),
            thick,
            stockText,
            pieces,
            orderText,
            delref,
            client,
            Value(line.values[1]),
            intoProduction,
            invoiced,
        }))
      return true;
  }
  return false;
}

}  // namespace didodevo::reports
