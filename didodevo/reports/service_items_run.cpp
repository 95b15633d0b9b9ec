#include "didodevo/reports/service_items_run.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "didodevo/data/column_number.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

Value DateValue(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isDate() ? v : Value(runtime::Date());
}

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
  // One row a service line, with its order's and its item's cells.
  struct Rows : ServiceLineVisitor {
    explicit Rows(const peldll::RowSink& s) : sink(s) {}
    const peldll::RowSink& sink;
    bool refused = false;
    // The order's cells, the same on each of its lines.
    Value client, orderText, intoProduction, invoiced;
    // The item's.
    Value thick, stockText, pieces, delref;
    // The stock text and thickness, once a stock item (and toughening).
    struct StockText {
      std::string text;
      double thick = 0;
    };
    std::map<std::pair<double, bool>, StockText> stockTexts;
    // Each client's name, read once.
    std::unordered_map<double, Value> clientNames;

    void Order(INVOICEBLIST& orders) override {
      auto [name, added] = clientNames.try_emplace(Num(orders, "CLIENTREF"));
      if (added) name->second = Value(runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40));
      client = name->second;
      orderText = Value(runtime::NTrim(Num(orders, "ORDER")));
      intoProduction = DateValue(orders, "PRINTEDC");
      invoiced = DateValue(orders, "PRINTEDI");
    }
    void Item(DELIVERYLIST& items) override {
      const double product = Num(items, "PRODUCTREF");
      const bool toughened = Num(items, "TOUGHSTAT") != 0;
      auto [cached, added] = stockTexts.try_emplace({product, toughened});
      if (added) {
        const bool stocked = product != 0 && items.STOCKTYPE() != 0;
        cached->second = {stocked ? runtime::AllTrim(items.STOCKDISPLAY(true, toughened, false, false)) : "n/a",
                          items.STOCKTHICKMM()};
      }
      const StockText& stock = cached->second;
      thick = Value(stock.thick);
      stockText = Value(runtime::Left(stock.text, 60));
      pieces = Value(Num(items, "PIECES"));
      delref = Value(Num(items, "DELREF"));
    }
    void Line(DELSERVLIST& lines, const ServiceFacts& facts) override {
      if (refused) return;
      refused = !sink({
          Value(facts.name),
          DateValue(lines, "SCHEDULED"),
          thick,
          stockText,
          pieces,
          orderText,
          delref,
          client,
          Value(Num(lines, "COST")),
          intoProduction,
          invoiced,
      });
    }
  } rows(sink);
  // A refused row stops the walk at its next record.
  const bool stopped = WalkServiceLines(
      c, [&](unsigned position, unsigned count) { return !rows.refused && progress(position, count); }, rows);
  return stopped || rows.refused;
}

}  // namespace didodevo::reports
