/*
 * Builds the Service Items listing, one row for each service line kept, and drives its window.
 * RunServiceItems goes through the period's orders by date, then an order's items, then an item's
 * lines, and drops what the criteria leave out at the level where it shows. The window fills its
 * pick lists from the tables, Criteria turns the picks into codes, and ProcessButton passes them
 * to the run together with the columns of ServiceItemsShape. Rows meet columns by position alone,
 * so the two have to change together. PrintReport prints under the caption held in the window
 * title.
 */
#include "didodevo/reports/service_reports.h"

#include <map>
#include <utility>

#include "didodevo/business/windows/text_date_helpers.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/services/service.h"
#include "didodevo/reports/sorted_walk.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

// A field that holds no number reads as 0, so the tests against 0 below treat a missing reference
// or flag like a zero one.
double Num(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A field that holds no date gives a blank Date, so the cell keeps the type its column is declared
// with.
Value DateValue(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isDate() ? v : Value(runtime::Date());
}

// An entry of a pick list: the text first, then the code that the criteria work with.
runtime::Array Pair(const std::string& text, double code) { return runtime::Array{Value(text), Value(code)}; }

}  // namespace

// Built on the first call and kept until the program ends, so a caller may hold on to the
// reference.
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

// When a table or its order is not to be had, the result comes back empty before aborted is
// touched. A run that progress stops sets aborted and keeps the rows gathered so far.
peldll::ReportRows RunServiceItems(const ServiceItemsCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  SERVICE services;
  DELSERV lines;
  DELIVERYLIST items;
  INVOICEBLIST orders;
  // The date tag has to be in place before the scopes below, which bound it by the start and end
  // dates: ORDERPC for basis 1, IDATE for any other value.
  if (!services.isOpen() || !services.setOrder("servref") || !lines.isOpen() || !lines.setOrder("DELSERV") ||
      !items.isOpen() || !items.setOrder("DORDER") || !orders.isOpen() ||
      !orders.setOrder(c.dateBasis == 1 ? "ORDERPC" : "IDATE"))
    return out;
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.start));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.end));
  // The orders come by date, their numbers mostly rising, and an order's
  // items by item: each found by skipping on from the last.
  // Each service's name and pricing, read once.
  struct ServiceFacts {
    bool known = false;
    double pricing = 0;
    std::string name;
  };
  std::map<double, ServiceFacts> serviceFacts;
  // The entry goes in before the seek, so a service missing from the table is sought once and
  // stays known false with pricing 0. Entries of a std::map do not move, so the reference returned
  // holds while others are added.
  auto serviceOf = [&](double service) -> const ServiceFacts& {
    auto [at, added] = serviceFacts.try_emplace(service);
    if (added && services.seek(Value(service)) && !services.eof())
      at->second = {true, Num(services, "PRICING"), runtime::Trim(services.fieldGet("TYPE").text())};
    return at->second;
  };
  NearSeek itemsOf(items, "ORDER");
  // The lines are sought by the item reference as text 8 wide (1234 becomes four spaces and 1234),
  // the items by the order number itself.
  NearSeek linesOf(lines, "DELREF", [](double delref) { return Value(runtime::Str(delref, 8)); });
  // The stock text and thickness, once a stock item (and toughening).
  struct StockText {
    std::string text;
    double thick = 0;
  };
  // Toughening is part of the key because STOCKDISPLAY is given it: the same product toughened and
  // annealed takes two entries.
  std::map<std::pair<double, bool>, StockText> stockTexts;
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    // Counted before the NCR test, so the position also moves on for orders that are left out.
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    if (Num(orders, "NCRREF") != 0) continue;
    const double order = Num(orders, "ORDER");
    // The order's cells, the same on each of its lines.
    const Value client(runtime::Left(runtime::AllTrim(orders.SHOWCLIENTNAME()), 40));
    const Value orderText(runtime::NTrim(order));
    const Value intoProduction = DateValue(orders, "PRINTEDC"), invoiced = DateValue(orders, "PRINTEDI");
    // Ends at the first item of another order; an order without items gives no rows.
    for (bool on = itemsOf.Find(order); on && Num(items, "ORDER") == order; on = itemsOf.Next()) {
      if (Num(items, "REBATCH") != 0) continue;
      if (!peldll::IsInList(Value(Num(items, "NTYPE")), c.stockTypes)) continue;
      const double delref = Num(items, "DELREF");
      const double product = Num(items, "PRODUCTREF");
      const bool toughened = Num(items, "TOUGHSTAT") != 0;
      auto [cached, added] = stockTexts.try_emplace({product, toughened});
      if (added) {
        // The product is tested first, so STOCKTYPE is not called for an item without one; such an
        // item shows "n/a".
        const bool stocked = product != 0 && items.STOCKTYPE() != 0;
        cached->second = {stocked ? runtime::AllTrim(items.STOCKDISPLAY(true, toughened, false, false)) : "n/a",
                          items.STOCKTHICKMM()};
      }
      const StockText& stock = cached->second;
      // Made once an item and copied into the row of each of its lines. An item of 10 pieces with
      // two lines kept gives two rows of quantity 10.
      const Value thick(stock.thick), stockText(runtime::Left(stock.text, 60)), pieces(Num(items, "PIECES"));
      for (bool l = linesOf.Find(delref); l && Num(lines, "DELREF") == delref; l = linesOf.Next()) {
        const double service = Num(lines, "SERVICEREF");
        // Tested before serviceOf, so a service that is not ticked costs no seek in the services
        // table.
        if (service == 0 || !peldll::IsInList(Value(service), c.services)) continue;
        const ServiceFacts& facts = serviceOf(service);
        // A service gone from its table has pricing 0, which matches none of the codes 1 to 7: its
        // lines show, without a name, when no pricing method is ticked.
        if (!peldll::IsInList(Value(facts.pricing), c.pricing)) continue;
        if (!peldll::IsInList(Value(Num(lines, "STATIONREF")), c.stations)) continue;
        // Eleven cells in the order of ServiceItemsShape; a column added or moved there needs the
        // same change here.
        out.rows.push_back({
            Value(facts.name),
            DateValue(lines, "SCHEDULED"),
            thick,
            stockText,
            pieces,
            orderText,
            Value(delref),
            client,
            Value(Num(lines, "COST")),
            intoProduction,
            invoiced,
        });
      }
    }
  }
  return out;
}

// Sets the layout and fills the pick lists with text and code pairs, so that the selections come
// back as the codes RunServiceItems compares with the fields.
REPSERVICEITEM::REPSERVICEITEM(QObject* owner) : ReportCentre(owner) {
  setObjectName("REPSERVICEITEM");
  setWindowTitle("Service Items");
  cExportName = "Service Items";
  cReportName = kServiceItemsLayout;
  lNoGraph = true;
  SetComboBox2("Date", {Value(Pair("Into Production Date", 1)), Value(Pair("Invoice Date", 2))}, 1);
  runtime::Array stations, services, stock;
  {
    STATIONLOOKUP s;
    if (s.isOpen() && s.setOrder("reference"))
      for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
        const std::string kind = runtime::AllTrim(s.fieldGet("STATTYPE").text());
        // Stations of other types are not offered, yet their lines still come through when no
        // station is ticked.
        if (kind == "2" || kind == "6" || kind == "7")
          stations.push_back(Value(Pair(runtime::Trim(s.fieldGet("DESCRIPT").text()), Num(s, "STATIONREF"))));
      }
    SERVICE all;
    if (all.isOpen())
      for (bool more = all.goTop(); more && !all.eof(); more = all.skip(1))
        services.push_back(Value(Pair(runtime::Trim(all.fieldGet("TYPE").text()), Num(all, "SERVICEREF"))));
  }
  runtime::Array pricing = {Value(Pair("Each", 1)),
                            Value(Pair("Area", 2)),
                            Value(Pair("Lineal", 3)),
                            Value(Pair("Item Percentage Gross", 4)),
                            Value(Pair("Order Percentage", 5)),
                            Value(Pair("Item Percentage Nett", 6)),
                            Value(Pair("Flat Per Item", 7))};
  // These codes are compared with NTYPE of the items.
  for (const CodePair& t : ASTOCKTYPES(true)) stock.push_back(Value(Pair(t.text, t.code)));
  SetListBox1("Station", stations, 0);
  SetListBox2("Service", services, 0);
  SetListBox3("Pricing", pricing, 0);
  SetListBox4("Stock Type", stock, 0);
  SetDatesThisYear();
}

ServiceItemsCriteria REPSERVICEITEM::Criteria() {
  ServiceItemsCriteria c;
  c.start = sDate();
  c.end = eDate();
  // Anything but 2 counts as into production, so the basis is 1 or 2 whatever the box returns.
  c.dateBasis = ComboBox2() == 2 ? 2 : 1;
  c.stations = ListBoxSelection1();
  c.services = ListBoxSelection2();
  c.pricing = ListBoxSelection3();
  c.stockTypes = ListBoxSelection4();
  return c;
}

// The criteria are read once, so the caption and the rows are of the same date basis.
void REPSERVICEITEM::ProcessButton() {
  cReportName = kServiceItemsLayout;
  const ServiceItemsCriteria c = Criteria();
  QString caption = QStringLiteral("Service Items ");
  caption += c.dateBasis == 1 ? QStringLiteral("Into Production Date") : QStringLiteral("Invoice Printed Date");
  setWindowTitle(caption);
  (void)Run(ServiceItemsShape(), [&](const peldll::RunProgress& progress) { return RunServiceItems(c, progress); });
}

// The report server is set before the base class is asked to print and is held until AEmailgoprint
// returns. The dates printed are those in the window at that moment. The result is true even when
// the base class declines.
bool REPSERVICEITEM::PrintReport(int mode) {
  oReportServer = std::make_unique<REPPRSCH>();
  if (ReportCentre::PrintReport(mode)) {
    const std::string caption = windowTitle().toStdString();
    peldll::AEmailgoprint({Value(caption)}, 1, kServiceItemsLayout, mode,
                          {Value(peldll::LicenceName()), Value(caption),
                           Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value(std::string())},
                          kServiceItemsLayout, 1, false);
  }
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
