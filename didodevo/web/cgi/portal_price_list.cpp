// The client's own price list on the portal: the choice of a product or a
// service type, then the stock prices of one product type or the service
// prices of one glass kind. The prices are the desk's client price list's
// (didodevo/pricing/windows/price_list_run.h): the client's special price where it
// is above 0, else the price book at the client's level; the contact's
// rights hide single stock columns.
#include <array>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/pricing/price_list.h"
#include "didodevo/business/company_departments.h"
#include "didodevo/orders/client_price_lists.h"
#include "didodevo/web/form_numbers.h"
#include "didodevo/web/cgi/portal.h"
#include "didodevo/web/cgi/portal_actions.h"
#include "helpers/pelweb/html_page.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::web {

namespace {

// Answers the portal's price list: a form to choose a product or service type, and under it the
// prices for that choice. StockList and ServiceList both send the form first, find the session
// client through ClientRecord, put up headings, then fill a PriceListRequest that
// CollectClientLists turns into rows. Each block gathers its lines in ALINES, moves them into
// ATABLES as a table and clears ALINES for the next. The type lists give both the form's choices
// and the text of the headings.
const std::vector<std::pair<std::string, double>>& ProductTypes() {
  static const std::vector<std::pair<std::string, double>> t = {
      {"Sheets", 1},       {"Lengths", 4},    {"Units", 2},           {"Tough Sheets", 5},
      {"Manufactured", 3}, {"Laminated", 12}, {"Template", 6},        {"IGU", 7},
      {"Shower Unit", 8},  {"Fencing", 9},    {"Custom Laminate", 11}};
  return t;
}
// ServiceList accepts codes 1 to 3 and maps each to a kind of the request, so a type added here
// must be added there too.
const std::vector<std::pair<std::string, double>>& ServiceTypes() {
  static const std::vector<std::pair<std::string, double>> t = {{"Annealed", 1}, {"Toughened", 2}, {"Laminated", 3}};
  return t;
}

// Empty text means an unknown code; StockList turns such a request away by it, for example 10,
// which no product type has.
std::string TypeText(const std::vector<std::pair<std::string, double>>& list, double code) {
  for (const auto& [text, c] : list)
    if (c == code) return text;
  return {};
}

// The picture "$9,999,999.99" with the sign against the figures.
std::string Price(double v) {
  // Transform pads the figures on the left, so they are trimmed before the dollar sign goes on:
  // 1234.5 becomes $1,234.50. A price of 0 counts as no price.
  return v == 0 ? "n/a" : "$" + runtime::AllTrim(runtime::Transform(runtime::Value(v), "9,999,999.99"));
}

pelweb::ColumnOptions Cell(std::string_view align, double width, std::string_view css = "pelcolumn1") {
  pelweb::ColumnOptions o;
  o.align = std::string(align);
  o.width = width;
  o.cssClass = std::string(css);
  return o;
}

// Takes along whatever ALINES already holds, so callers must have closed their last table first.
void Heading(PELHTTPGLASS& p, const std::string& text, const char* css, double width) {
  p.ALINES.push_back(pelweb::HtmlHeading(text, "C", true, 1, css));
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 1, width, p.ALINES));
  p.ALINES.clear();
}

// The stock columns {heading, hide bit, index into the list's rates} a
// product type shows.
struct Column {
  std::string heading;
  // The column is left out when this bit is set in NINTERNET.
  int64_t hide;
  int rate;
};
// Sheets (1) get eight columns over rates 0 to 7, Laminated (12) six, Tough Sheets (5) two, and
// the other types one, named Price.
std::vector<Column> ColumnsOf(int t) {
  std::vector<Column> c;
  const bool sheets = t == 1 || t == 12;
  if (sheets) c.push_back({"Cases", kHideCases, 0});
  if (sheets) c.push_back({"Blocks", kHideBlocks, 1});
  if (sheets) c.push_back({"Sheets", kHideSheets, 2});
  // The plain Price column hangs on the same bit as Cut To Size, so a contact with kHideCts set
  // sees no price at all for types such as Lengths.
  if (t != 5) c.push_back({sheets ? "Cut To Size" : "Price", kHideCts, 3});
  if (sheets) c.push_back({"Blocks CTS", kHideBlocksCts, 4});
  // The desk's list of Tough Sheets keeps the toughened price in the cut-to-size column.
  if (t == 1 || t == 5) c.push_back({"Toughened", kHideToughened, t == 5 ? 3 : 5});
  if (sheets) c.push_back({"IGU Annealed", kHideIguAnnealed, 6});
  if (t == 1 || t == 5) c.push_back({"IGU Tough", kHideIguToughened, 7});
  return c;
}

// Record numbers start at 1, so 0 can mean not found. A successful search leaves the client table
// on the record, which StockList relies on when it reads PLDEPART.
uint32_t ClientRecord(PELHTTPGLASS& p) {
  CLIENT* c = p.Clients();
  if (!c || !c->setOrder("CLREF") || !c->seek(runtime::Value(p.NCLIENTREF)) || c->eof()) return 0;
  return Num(*c, "CLIENTREF") == p.NCLIENTREF ? c->recNo() : 0;
}

void SelectionForm(PELHTTPGLASS& p) {
  const double product = ReadFormReference(p.Param("producttype"));
  const double service = ReadFormReference(p.Param("servicetype"));
  Heading(p, "Price List", "pelheading1", 750);
  pelweb::ColumnOptions button = Cell("L", 130, "gbutton");
  button.input = true;
  button.inputType = "submit";
  pelweb::ColumnOptions b1 = button, b2 = button;
  // These names are the action codes registered at the end for StockList and ServiceList; a name
  // changed in one place must change in the other.
  b1.name = "G119";
  b2.name = "G120";
  p.ALINES.push_back(pelweb::HtmlLine(
      "L",
      {pelweb::HtmlColumn("Product Type", Cell("R", 115, "pelcolumn2")),
       pelweb::HtmlColumnDidodevo("producttype", "L", 130, ProductTypes(), product, false),
       pelweb::HtmlColumn("Select Stock Type", b1), pelweb::HtmlColumn("Service", Cell("R", 115, "pelcolumn2")),
       pelweb::HtmlColumnDidodevo("servicetype", "L", 130, ServiceTypes(), service, false),
       pelweb::HtmlColumn("Select Service", b2)},
      "pelline1"));
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 0, 750, p.ALINES));
  p.ALINES.clear();
}

void StockList(PELHTTPGLASS& p) {
  SelectionForm(p);
  const int t = static_cast<int>(ReadFormReference(p.Param("producttype")));
  const uint32_t recno = ClientRecord(p);
  // The form is already in place by now, so an unknown client or type gets the form alone.
  if (recno == 0 || TypeText(ProductTypes(), t).empty()) return;
  std::vector<Column> shown;
  for (const Column& c : ColumnsOf(t))
    if ((p.NINTERNET & c.hide) == 0) shown.push_back(c);
  const bool thick = t == 1 || t == 12 || t == 5;
  // With nothing hidden, Sheets come to 400 + 100 * (8 + 1) = 1300.
  const double width = 400 + 100 * (static_cast<double>(shown.size()) + (thick ? 1 : 0));
  Heading(p, TypeText(ProductTypes(), t), "pelheading2", width);
  std::vector<std::string> head = {pelweb::HtmlColumn("Product", Cell("L", 300, ""))};
  if (thick) head.push_back(pelweb::HtmlColumn("Thickness", Cell("L", 100, "")));
  for (const Column& c : shown) head.push_back(pelweb::HtmlColumn(c.heading, Cell("R", 100, "")));
  p.ALINES.push_back(pelweb::HtmlLine("L", head, "pelheading2"));
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 1, width, p.ALINES));
  p.ALINES.clear();

  didodevo::orders::PriceListRequest request;
  request.clients = {recno};
  request.stockTypes = {t};
  // All columns are asked for, because hiding is done here by shown and the rates are read by
  // fixed index.
  request.choice.columns.fill(true);
  CLIENT* c = p.Clients();
  const long long mask = didodevo::pricing::ClientDepartmentMask(static_cast<long long>(Num(*c, "PLDEPART")),
                                                                 didodevo::CompanyPriceListDepartments());
  for (int d = 1; d <= didodevo::pricing::kMaskDepartments; ++d)
    if (didodevo::pricing::DepartmentVisible(mask, d)) request.choice.departments.push_back(d);
  didodevo::orders::ClientLists lists;
  // With no department visible the collector is not asked and the table comes out without rows;
  // when the collector fails, the page ends after its headings.
  if (!request.choice.departments.empty() && !didodevo::orders::CollectClientLists(request, recno, &lists)) return;
  int n = 0;
  for (const didodevo::pricing::PriceListRow& row : lists.stock) {
    std::vector<std::string> cells = {pelweb::HtmlColumn(row.product, Cell("L", 300))};
    if (thick)
      cells.push_back(pelweb::HtmlColumn(
          row.thick == 0 ? "n/a" : runtime::AllTrim(runtime::Transform(runtime::Value(row.thick), "99.99")),
          Cell("L", 100)));
    // The same shown list made the headings, which keeps each price under its own; for Tough
    // Sheets, Toughened reads rates[3].
    for (const Column& col : shown) cells.push_back(pelweb::HtmlColumn(Price(row.rates[col.rate]), Cell("R", 100)));
    p.ALINES.push_back(pelweb::HtmlLine("L", cells, n++ % 2 ? "pelline2" : "pelline1"));
  }
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 0, width, p.ALINES));
  p.ALINES.clear();
}

void ServiceList(PELHTTPGLASS& p) {
  SelectionForm(p);
  const int kind = static_cast<int>(ReadFormReference(p.Param("servicetype")));
  const uint32_t recno = ClientRecord(p);
  if (recno == 0 || kind < 1 || kind > 3) return;
  Heading(p, TypeText(ServiceTypes(), kind) + " Services", "pelheading2", 1000);
  // Without glass settings the limits in the headings stay 0, but the prices are still asked for.
  std::array<double, 5> limits{};
  if (GLASS* g = p.Glass())
    for (int b = 0; b < 5; ++b) limits[b] = Num(*g, ("SWID" + std::to_string(b + 1)).c_str());
  std::vector<std::string> head = {pelweb::HtmlColumn("Department", Cell("L", 150, "")),
                                   pelweb::HtmlColumn("Service", Cell("L", 250, "")),
                                   pelweb::HtmlColumn("Cost", Cell("L", 100, ""))};
  for (double limit : limits)
    head.push_back(pelweb::HtmlColumn("<= " + runtime::Str(limit, 6, 3) + "mm", Cell("R", 100, "")));
  p.ALINES.push_back(pelweb::HtmlLine("L", head, "pelheading2"));
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 1, 1000, p.ALINES));
  p.ALINES.clear();
  // The page's 2, Toughened, becomes {false, false, true}, since the request puts laminated
  // second.
  didodevo::orders::PriceListRequest request;
  request.clients = {recno};
  // The list's kinds: annealed, laminated, toughened.
  request.kinds = {kind == 1, kind == 3, kind == 2};
  request.bands.fill(true);
  didodevo::orders::ClientLists lists;
  if (!didodevo::orders::CollectClientLists(request, recno, &lists)) return;
  int n = 0;
  for (const didodevo::pricing::ServiceRow& row : lists.services) {
    std::vector<std::string> cells = {pelweb::HtmlColumn(row.department, Cell("L", 150)),
                                      pelweb::HtmlColumn(row.service, Cell("L", 250)),
                                      pelweb::HtmlColumn(" ", Cell("L", 100))};
    // The five limits head these rates by position, so both must keep the same order and number.
    for (double v : row.rates) cells.push_back(pelweb::HtmlColumn(Price(v), Cell("R", 100)));
    p.ALINES.push_back(pelweb::HtmlLine("L", cells, n++ % 2 ? "pelline2" : "pelline1"));
  }
  p.ATABLES.push_back(pelweb::HtmlTable(1, 1, 0, 1000, p.ALINES));
  p.ALINES.clear();
}

}  // namespace

PORTAL_ACTION(320, "G113", SelectionForm, kRightPricing, 0x100, 0);
PORTAL_ACTION(330, "G119", StockList, kRightPricing, 0x100, 0);
PORTAL_ACTION(340, "G120", ServiceList, kRightPricing, 0x100, 0);

}  // namespace didodevo::web
