/*
 * Turns stock, client and item rows into the texts, codes and numbers an item form shows. Size
 * rows are read into list entries, and a thickness and a client's level are joined into the name
 * of a price column: the band comes from ThicknessBand, the kind and level from SupplyFitKindOf,
 * and SupplyFitPriceField puts them together. The functions keep no state between calls.
 */
#include "didodevo/orders/item_form_sizes.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/pricing/price_rules.h"
#include <cstdlib>

#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

bool Logic(const runtime::Value& v) { return v.isLogic() && v.logic(); }
std::string Whole(double v) { return runtime::NTrim(v); }
}  // namespace

std::vector<StockSizeEntry> ASTOCKSIZE(double productRef, const std::string& stockTypeText) {
  std::vector<StockSizeEntry> entries;
  if (productRef == 0) return entries;
  const std::string type = runtime::AllTrim(stockTypeText);
  // Only the first character decides, so "11" and "12" count as sheets too. Both this and the
  // empty key are settled before the size table is opened.
  const bool sheets = !type.empty() && (type[0] == '1' || type[0] == '5');
  const bool lengths = !type.empty() && type[0] == '4';
  if (!sheets && !lengths) return entries;
  didodevo::ISTOCKSIZE sizes(productRef);
  for (; !sizes.eof(); sizes.skip(1)) {
    if (Logic(sizes.fieldGet("INACTIVE"))) continue;
    StockSizeEntry e;
    e.itemCode = static_cast<int>(Num(sizes.fieldGet("ITEMCODE")));
    // The bracket is left open here because sheets add their S/Blk count before it closes.
    const std::string stock =
        "  (Stk:" + Whole(Num(sizes.fieldGet("QUANTITY"))) + ";Ord:" + Whole(Num(sizes.fieldGet("ONORDER")));
    if (sheets) {
      e.length = static_cast<int>(Num(sizes.fieldGet("HEIGHT")));
      e.width = static_cast<int>(Num(sizes.fieldGet("WIDTH")));
      e.text = sizes.SIZESTRING() + stock + ";S/Blk:" + Whole(Num(sizes.fieldGet("SHEETS"))) + ")";
    } else {
      e.length = static_cast<int>(Num(sizes.fieldGet("LENGTH")));
      e.text = runtime::Str(e.length, 4) + stock + ")";
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string ThicknessBand(double thick, double swid1, double swid2, double swid3, double swid4) {
  return didodevo::pricing::BandCode(didodevo::pricing::STOCKTHICKGET(thick, {swid1, swid2, swid3, swid4, 0}));
}

// Type 5 is tested first, so a laminated stock of that type still counts as toughened. A null
// client gives the level PriceLevel returns for 0.
SupplyFitKind SupplyFitKindOf(int stockType, bool laminated, xbase::DataServer* client) {
  // The client's service levels: SERVT1 toughened, SERVL1 laminated, SERV1 annealed.
  const auto level = [client](const char* column) {
    return didodevo::PriceLevel(client ? Num(client->fieldGet(column)) : 0);
  };
  if (stockType == 5) return {"tough", level("SERVT1")};
  if (laminated) return {"lam", level("SERVL1")};
  return {"an", level("SERV1")};
}

std::string SupplyFitPriceField(const SupplyFitKind& kind, const std::string& band) {
  return runtime::Upper(kind.kind) + std::to_string(kind.level) + band;
}

double SpecialLineRate(const std::string& line) {
  const size_t dollar = line.find('$');
  if (dollar == std::string::npos) return 0;
  std::string digits;
  // Blanks before the first digit are passed over, a later one ends the number: "$ 1,045.50 each"
  // collects 1045.50. A minus counts only in first place.
  for (size_t i = dollar + 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ',') continue;
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && digits.empty())) {
      digits += c;
    } else if (c != ' ' || !digits.empty()) {
      break;
    }
  }
  return digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
}

std::string DISPLAYITEM(xbase::DataServer& items, const std::string& stockText, const std::string& sizeText) {
  double count = 0;
  std::string stock;
  // A position above 0 means the server has the column, which lets one function serve both kinds
  // of item row.
  if (items.fieldPos("PIECES") > 0) {
    count = Num(items.fieldGet("PIECES"));
    stock = runtime::Trim(stockText);
  } else if (items.fieldPos("QUANT") > 0) {
    count = Num(items.fieldGet("QUANT"));
    stock = runtime::Trim(stockText);
  }
  return Whole(count) + " Pieces of " + stock + " - " + sizeText;
}

}  // namespace didodevo::orders
