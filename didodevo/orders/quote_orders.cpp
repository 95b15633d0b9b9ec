/*
 * Links orders to their quote through the text of CUSTORDNO: one function writes the prefix, one
 * parses it back, and one walks the orders that start with it. The last two functions judge the
 * record an order table stands on, so the caller must position it first.
 */
#include "didodevo/orders/quote_orders.h"

#include "didodevo/orders/item_actions.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

std::string QuoteOrderPrefix(double quote) { return "Q:" + runtime::NTrim(quote) + ", "; }

double QuoteOfOrder(const std::string& custOrdNo) {
  const std::string text = runtime::Upper(runtime::AllTrim(custOrdNo));
  if (text.size() < 3 || text.compare(0, 2, "Q:") != 0) return 0;
  const size_t comma = text.find(',', 2);
  // With no comma, or no digits before it, the text names no quote: "q:500, AB" gives 500, "Q:500"
  // gives 0.
  if (comma == std::string::npos || comma == 2) return 0;
  for (size_t i = 2; i < comma; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  return std::stod(text.substr(2, comma - 2));
}

std::vector<uint32_t> QuoteOrderRecords(didodevo::INVOICE& orders, double quote) {
  std::vector<uint32_t> out;
  if (quote <= 0) return out;
  const std::string prefix = QuoteOrderPrefix(quote);
  if (orders.setOrder("ICUSTNO")) {
    for (bool more = orders.seek(runtime::Value(prefix), true); more && !orders.eof(); more = orders.skip(1)) {
      const runtime::Value v = orders.fieldGet("CUSTORDNO");
      const std::string text = v.isText() ? runtime::Upper(v.text()) : std::string();
      // Matching records sit together on this tag, so the first mismatch ends the walk. The comma
      // in the prefix keeps quote 50 from matching "Q:500, ".
      if (text.compare(0, prefix.size(), prefix) != 0) break;
      out.push_back(orders.recNo());
    }
  }
  (void)orders.setOrder("IORDER");
  return out;
}

bool OrderLives(didodevo::INVOICE& order) { return !order.eof() && !order.deleted() && !StateOf(order).cancelled; }

bool CarriesQuoteCharge(didodevo::INVOICE& order) {
  return OrderLives(order) && runtime::Round(order.fieldGet("DELIVCHG").number(), 2) != 0;
}

}  // namespace didodevo::orders
