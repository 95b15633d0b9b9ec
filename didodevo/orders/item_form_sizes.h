#pragma once
// The stock sizes an item form offers for a stock item (ASTOCKSIZE, which
// the purchase lines use too), the supply-and-fit service's unit price,
// and the one-line description of an item that item windows show.
#include <string>
#include <vector>

#include "platform/xbase/data_server.h"

namespace didodevo::orders {

// One entry of the stock size list: its text, the size's ITEMCODE and the
// size it stands for (a length entry has width 0).
struct StockSizeEntry {
  std::string text;
  int itemCode = 0;
  int length = 0;
  int width = 0;
  bool operator==(const StockSizeEntry&) const = default;
};

// The active sizes of a stock item in the order of its sizes: sheet entries
// ("2440 x 1830  (Stk:5;Ord:0;S/Blk:20)") for stock type texts beginning
// with "1" or "5" (1, 11, 12, 5), length entries ("2400  (Stk:3;Ord:1)")
// for "4"; none for any other type or an empty key.
std::vector<StockSizeEntry> ASTOCKSIZE(double productRef, const std::string& stockTypeText);

// The thickness band "1" to "5" of a thickness against SWID1 to SWID4.
std::string ThicknessBand(double thick, double swid1, double swid2, double swid3, double swid4);

// The price kind and level of the supply-and-fit service for an item: kind
// "tough" for Tough Sheets (the client's SERVICERATETOUGH), "lam" for
// laminated stock (SERVICERATELAM), else "an" (SERVICERATEANN).
struct SupplyFitKind {
  std::string kind;
  int level = 0;
};
SupplyFitKind SupplyFitKindOf(int stockType, bool laminated, xbase::DataServer* client);
// The service's price field for a kind, level and band ("TOUGH32").
std::string SupplyFitPriceField(const SupplyFitKind& kind, const std::string& band);

// The rate of a special-price line: the number after its first "$", its
// thousands separators dropped ("Cut $1,045.50" is 1045.50); 0 without one.
double SpecialLineRate(const std::string& line);

// "<pieces> Pieces of <stock> - <size>" of the item the server stands on:
// the count from PIECES, else QUANT (purchase lines), else 0 with no stock.
std::string DISPLAYITEM(xbase::DataServer& items, const std::string& stockText, const std::string& sizeText);

}  // namespace didodevo::orders
