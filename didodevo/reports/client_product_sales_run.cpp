#include "didodevo/reports/client_product_sales_run.h"

#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Date;
using runtime::Value;

constexpr int kProductWidth = 60;

// The columns in grid order; the row accumulates in these slots.
enum Slot { kProduct, kStockSize, kStockCts, kSubTotal, kServices, kTotal, kSizes, kCts, kMetres, kWeight, kStockUsed };

// The rows of one scan: one per product line, in the order first met.
class ProductRows {
 public:
  explicit ProductRows(peldll::ReportRows& out) : out_(out) {}

  // Every line of the order but its payments.
  void AddOrder(DELIVERYLIST& items, double order, bool remakeOrder) {
    if (!items.seek(Value(order))) return;
    for (; !items.eof() && Num(items, "ORDER") == order; (void)items.skip(1)) {
      if (Num(items, "TRANTYPE") == 1 || Num(items, "PAYREF") != 0) continue;
      AddItem(items, remakeOrder);
    }
  }

 private:
  void AddItem(DELIVERYLIST& item, bool remakeOrder) {
    const std::string line =
        runtime::PadR(item.STOCKDISPLAY(false, Num(item, "TOUGHSTAT") != 0, false, false), kProductWidth);
    auto [at, added] = rows_.try_emplace(line, out_.rows.size());
    if (added) {
      peldll::ReportRow row(kStockUsed + 1, Value(0.0));
      row[kProduct] = Value(line);
      out_.rows.push_back(std::move(row));
    }
    peldll::ReportRow& row = out_.rows[at->second];
    const double metres = Num(item, "METRES");
    if (Num(item, "REBATCH") == 0 && !remakeOrder) {
      const double nett = Num(item, "NETT");
      const bool stockSize = Num(item, "ITEMCODE") != 0;
      Add(row, stockSize ? kStockSize : kStockCts, nett, 2);
      Add(row, stockSize ? kSizes : kCts, metres, 4);
      Add(row, kSubTotal, nett, 2);
      Add(row, kServices, Num(item, "SERVICES"), 2);
      row[kTotal] = Value(runtime::Round(row[kSubTotal].number() + row[kServices].number(), 2));
      row[kMetres] = Value(runtime::Round(row[kSizes].number() + row[kCts].number(), 4));
      Add(row, kWeight, item.WEIGHT(), 4);
    }
    Add(row, kStockUsed, metres, 4);
  }
  static void Add(peldll::ReportRow& row, Slot slot, double amount, int decimals) {
    row[slot] = Value(runtime::Round(row[slot].number() + amount, decimals));
  }

  peldll::ReportRows& out_;
  std::map<std::string, size_t> rows_;
};

}  // namespace

const peldll::ReportStructure& ProductSalesShape() {
  using peldll::Dollar12;
  using peldll::Percent12;
  static const peldll::ReportStructure shape = {
      ReportColumn("PRODUCT", 'C', kProductWidth, 0, "Stock").Width(260).Total(0),
      ReportColumn("STOCKSIZE", 'N', 12, 2, "Stock Size $").Spec(Dollar12).Total(1),
      ReportColumn("STOCKCTS", 'N', 12, 2, "CTS $").Spec(Dollar12).Total(1),
      ReportColumn("SUBTOTAL", 'N', 12, 2, "Stock Total $").Spec(Dollar12).Total(1),
      ReportColumn("SERVICES", 'N', 12, 2, "Services $").Spec(Dollar12).Total(1),
      ReportColumn("TOTAL", 'N', 12, 2, "Total $").Spec(Dollar12).Total(1),
      ReportColumn("SIZES", 'N', 12, 4, "Stock Size M2").Spec(Percent12).Total(1),
      ReportColumn("CTS", 'N', 12, 4, "CTS M2").Spec(Percent12).Total(1),
      ReportColumn("METRES", 'N', 12, 4, "Total SQ Metres").Spec(Percent12).Total(1),
      ReportColumn("WEIGHT", 'N', 12, 4, "Weight").Spec(Percent12).Total(1),
      ReportColumn("STOCKUSED", 'N', 12, 4, "Stock Used M2").Spec(Percent12).Total(1),
  };
  return shape;
}

peldll::ReportRows RunClientProductSales(double clientRef, Date first, Date last, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICE orders;
  DELIVERYLIST items;
  if (!orders.isOpen() || !items.isOpen() || !orders.setOrder("ICLIDATE") || !items.setOrder("DORDER")) return out;
  const std::string client = runtime::Str(clientRef, 6);
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(client + runtime::DTOS(first)));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(client + runtime::DTOS(last)));
  const unsigned count = orders.keyCount();
  ProductRows rows(out);
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    // The scope is on the key's text; the order's own fields decide.
    if (Num(orders, "CLIENTREF") != clientRef || !InPeriod(orders.fieldGet("PRINTEDI").date(), first, last)) continue;
    rows.AddOrder(items, Num(orders, "ORDER"), Num(orders, "NCRREF") != 0);
  }
  return out;
}

peldll::ReportRows RunChosenProductSales(INVOICE& orders, const std::vector<uint32_t>& recnos, Date first, Date last,
                                         const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  DELIVERYLIST items;
  if (!items.isOpen() || !items.setOrder("DORDER")) return out;
  const uint32_t stood = orders.recNo();
  orders.suspendNotification();
  ProductRows rows(out);
  const unsigned count = static_cast<unsigned>(recnos.size());
  unsigned position = 0;
  for (uint32_t recno : recnos) {
    if (!progress(++position, count)) {
      out.aborted = true;
      break;
    }
    if (!orders.goTo(recno) || orders.eof()) continue;
    if (!InPeriod(orders.fieldGet("PRINTEDI").date(), first, last)) continue;
    rows.AddOrder(items, Num(orders, "ORDER"), Num(orders, "NCRREF") != 0);
  }
  (void)orders.goTo(stood);
  orders.resetNotification();
  return out;
}

}  // namespace didodevo::reports
