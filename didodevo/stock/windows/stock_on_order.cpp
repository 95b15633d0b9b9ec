/*
 * Builds tables of purchase lines limited by stock reference, lays them out in a grid and opens
 * the order that a line names. STOCKPORDERS shares ownership of its table, and
 * PURCHASEORDERITEMBROWSER ties the fields to grid columns. Two columns carry the name of a page
 * method in their CDCMethod property; that method reads the number from the current line and hands
 * it to OpenNumber, which checks that the order exists before it asks the shell's services to open
 * it.
 */
#include "didodevo/stock/windows/stock_on_order.h"

#include <algorithm>

#include "didodevo/orders/common_openers.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::stock {

namespace {

// A value that is not a number reads as 0, which OpenNumber takes as no order named.
double Number(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// Seeks number in the order's tag of a table of class T: true when found.
template <class T>
bool Exists(const char* tag, double number) {
  // The table is opened for this one lookup, so the list's own current line does not move. A table
  // that does not open, or a tag that cannot be set, also counts as not found.
  T t;
  return t.isOpen() && t.setOrder(tag) && t.seek(runtime::Value(number)) && !t.eof();
}

// Opens what the number names on its items page through the opener, or
// warns "<what> : n not found."; nothing for 0.
template <class T>
void OpenNumber(double number, const char* tag, const char* what, const gui::Service<void(double, int)>& opener,
                int itemsPage) {
  if (number == 0) return;
  if (!Exists<T>(tag, number)) {
    pel2dll::WarningMessage(std::string(what) + " : " + runtime::NTrim(number) + " not found.");
    return;
  }
  (void)gui::Services::shell().call(opener, number, itemsPage);
}

}  // namespace

std::shared_ptr<didodevo::PITEMSLIST> PurchaseLinesOf(const char* order, const std::string& key) {
  auto lines = std::make_shared<didodevo::PITEMSLIST>();
  if (!lines->isOpen() || !lines->setOrder(order)) return lines;
  (void)lines->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)lines->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  // The record that is current after opening may lie outside the scope, so move to the first line
  // within it.
  lines->goTop();
  return lines;
}

std::shared_ptr<didodevo::PITEMSLIST> SizePurchaseLinesOf(const char* order, double productRef, double itemCode) {
  // The number is padded on the left to the key's four characters: 37 becomes two spaces followed
  // by 37.
  auto lines = PurchaseLinesOf(order, runtime::Str(productRef, 4));
  if (lines->isOpen()) {
    // A size not saved yet has no lines: code 0 never matches a line.
    (void)lines->table().setFilter("ITEMCODE = " + runtime::NTrim(itemCode == 0 ? -1 : itemCode));
    lines->goTop();
  }
  return lines;
}

void PURCHASEORDERITEMBROWSER(peldll::BBROWSERCOLOR& g, didodevo::PITEMSLIST& lines) {
  g.use(&lines, {"QUANT", "PREFNUM", "ETA", "RECDATE", "LENGTH", "WIDTH", "ORDER", "METRES"});
  const std::pair<const char*, const char*> captions[] = {{"QUANT", "Quantity"}, {"PREFNUM", "Purchase Order"},
                                                          {"ETA", "E.T.A."},     {"RECDATE", "Received"},
                                                          {"LENGTH", "Length"},  {"WIDTH", "Width"},
                                                          {"ORDER", "Order"},    {"METRES", "Metres"}};
  for (const auto& [field, caption] : captions) {
    if (auto* col = g.getColumn(field)) col->setCaption(caption);
  }
  if (auto* col = g.getColumn("QUANT")) col->setWidth(60);
  // A date's column holds the whole "dd/mm/yyyy".
  for (const char* date : {"ETA", "RECDATE"}) {
    if (auto* col = g.getColumn(date)) col->setWidth(std::max(col->width(), 80));
  }
  // The column is computed from the current line when it is read. The lambda holds lines by
  // reference, so the table must live as long as the grid uses it.
  auto* container = g.addColumn(grid::GridColumn(
      "SHOWCONTAINER", 'C', [&lines](xbase::DataServer&) { return runtime::Value(lines.SHOWCONTAINER()); }));
  container->setCaption("Container");
  container->setLength(20);
  container->setWidth(120);
  // Positions count from 1: six fields come before it, which puts Container between Width and
  // Order.
  g.openColumn(container, 7);
  // The methods are named as text, so renaming SHOWPOITEMS or SHOWORDER means changing these
  // strings too.
  if (auto* col = g.getColumn("PREFNUM")) col->propertyPut("CDCMethod", runtime::Value(std::string("SHOWPOITEMS")));
  if (auto* col = g.getColumn("ORDER")) col->propertyPut("CDCMethod", runtime::Value(std::string("SHOWORDER")));
  g.SetColorCondition({});
  g.SetWindow({}, {48}, 0);
}

STOCKPORDERS::STOCKPORDERS(QObject* owner, std::shared_ptr<didodevo::PITEMSLIST> lines, const char* caption)
    : BrowseData(owner, nullptr, {}), lines_(std::move(lines)) {
  // The caption without spaces, dots and hyphens, in capitals: "P.O. - On Order" gives POONORDER.
  setObjectName(QString::fromLatin1(caption).remove(' ').remove('.').remove('-').toUpper());
  setWindowTitle(caption);
  PURCHASEORDERITEMBROWSER(*oGrid, *lines_);
}

// lines_ is destroyed before the BrowseData base, so the grid must let go of the table first.
STOCKPORDERS::~STOCKPORDERS() { oGrid->use(nullptr); }

void STOCKPORDERS::SHOWPOITEMS() {
  if (lines_->eof()) return;
  OpenNumber<didodevo::PURCHASEORDER>(Number(*lines_, "PREFNUM"), "PPREFNUM", "Purchase Order",
                                      didodevo::orders::kOpenPurchaseOrder, 3);
}

void STOCKPORDERS::SHOWORDER() {
  if (lines_->eof()) return;
  OpenNumber<didodevo::INVOICE>(Number(*lines_, "ORDER"), "IORDER", "Order", didodevo::orders::kOpenOrderNumber, 2);
}

}  // namespace didodevo::stock
