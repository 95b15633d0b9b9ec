/*
 * Turns stock records into display text and opens the stock table in the orders and scopes its
 * views need. The record methods read the current row and pass plain values to free functions,
 * which need no table. Status and department texts come from two lists kept in function statics,
 * shared by the whole program until they are forgotten. The view constructors all defer the base
 * class's opening, run Init themselves, then choose an order, set a scope where one applies, and
 * go to the top last.
 */
#include "didodevo/data/stock/stock.h"

#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

namespace {

// Str pads to five characters with two decimals, so 6 becomes " 6.00" and the trim leaves "6.00".
std::string ThickText(double thick) { return runtime::AllTrim(runtime::Str(thick, 5, 2)); }

struct KeptList {
  const char* title;
  runtime::Array list;
};
// The static is built on the first call and is the same object afterwards, which lets
// ForgetStockLists clear exactly what ASTOCKSTATUS returns.
KeptList& StatusList() {
  static KeptList kept{"PRODUCT STATUS", {}};
  return kept;
}
KeptList& DepartmentList() {
  static KeptList kept{"PRODUCT DEPARTMENT", {}};
  return kept;
}
// An empty list means "not read yet", so no separate flag is kept. The result refers to the kept
// list itself: a caller that holds it across ForgetStockLists sees it emptied.
const runtime::Array& Kept(KeptList& kept) {
  if (kept.list.empty()) kept.list = pel3dll::TableExpand(kept.title, 2);
  return kept.list;
}

// The text of the pair whose code is `code`; empty when none has it.
std::string PairText(const runtime::Array& pairs, double code) {
  for (const runtime::Value& pair : pairs) {
    const runtime::Array& p = pair.array();
    // Pairs with fewer than two elements are passed over, and the first matching code wins. Codes
    // are compared exactly, which suits small whole numbers.
    if (p.size() >= 2 && p[1].number() == code) return runtime::AllTrim(p[0].text());
  }
  return {};
}

}  // namespace

// Example: product "Clear Float", code "CF6", type 1 and thickness 6 give "6.00mm Clear Float CF6"
// with the code shown, or "Clear Float CF6 - 6.00mm" with the thickness after; the last trim
// removes the blank behind "mm".
std::string StockDisplayText(const StockDisplayRow& row, const StockDisplayFlags& flags) {
  const std::string code = flags.withCode ? " " + runtime::AllTrim(row.pilks) : std::string();
  std::string name;
  const std::string tough = runtime::AllTrim(row.toughName);
  // A blank toughened name falls through to the next branch, which builds a name from the product
  // instead.
  if (flags.toughened && !tough.empty()) {
    name = runtime::AllTrim(tough + code);
  } else if (flags.toughened) {
    name = runtime::AllTrim(row.product) + " - Toughened " + code;
  } else {
    name = runtime::AllTrim(row.product) + code;
  }
  if (!flags.noThickness && (row.type == 1 || row.type == 4) && row.thick != 0) {
    const std::string t = ThickText(row.thick);
    name = flags.thicknessAfter ? name + " - " + t + "mm " : t + "mm " + name;
  }
  return runtime::AllTrim(name);
}

std::string StockTypeName(int type) {
  switch (type) {
    case 1:
      return "Sheets";
    case 2:
      return "Units";
    case 3:
      return "Manufactured";
    case 4:
      return "Lengths";
    case 5:
      return "Tough Sheets";
    case 6:
      return "Template";
    case 7:
      return "IGU";
    case 8:
      return "Shower Unit";
    case 9:
      return "Fencing";
    case 11:
      return "Custom Laminate";
    case 12:
      return "Laminated";
    default:
      return {};
  }
}

runtime::Array ASTOCKSOLDAS() {
  runtime::Array list;
  const char* texts[] = {"Sheets", "Units", "Lengths", "Kilos"};
  // The code is the position plus one, so the order of the texts fixes the codes that SLSPRODTYPE
  // matches with PRODTYPE; a new text belongs at the end, with the loop limit raised.
  for (int i = 0; i < 4; ++i) {
    list.push_back(runtime::Value(runtime::Array{runtime::Value(std::string(texts[i])), runtime::Value(i + 1.0)}));
  }
  return list;
}

const runtime::Array& ASTOCKSTATUS() { return Kept(StatusList()); }
const runtime::Array& ASTOCKDEPARTMENT() { return Kept(DepartmentList()); }

void ForgetStockLists() {
  StatusList().list.clear();
  DepartmentList().list.clear();
}

std::string STOCK::STOCKDISPLAY(bool noThickness, bool toughened, bool thicknessAfter, bool withCode) {
  if (!isOpen() || eof()) return "n/a";
  StockDisplayRow row{fieldGet("PRODUCT").text(), fieldGet("TOUGHNAME").text(), fieldGet("PILKS").text(),
                      static_cast<int>(fieldGet("TYPE").number()), fieldGet("THICK").number()};
  // The braces fill StockDisplayFlags by position, so the order here must follow the order of its
  // fields.
  return StockDisplayText(row, {noThickness, toughened, thicknessAfter, withCode});
}

bool STOCK::ISLAMI() {
  if (!isOpen() || eof()) return false;
  return runtime::Contains("LAMI", runtime::Upper(fieldGet("PRODUCT").text()));
}

std::string STOCK::STOCKTHICK() {
  std::string text = runtime::AllTrim(fieldGet("PRODUCT").text());
  // Any type shows its thickness here, whereas StockDisplayText limits it to types 1 and 4.
  const double thick = fieldGet("THICK").number();
  if (thick != 0) text += " " + ThickText(thick) + "mm";
  return text;
}

std::string STOCK::STOCKTHICKGET(double swid1, double swid2, double swid3, double swid4) {
  const double thick = fieldGet("THICK").number();
  // The limits are tested in turn, so they must ascend. With 4, 6, 10 and 12, a thickness of 6
  // gives "2", 6.4 gives "3" and 15 gives "5".
  if (thick <= swid1) return "1";
  if (thick <= swid2) return "2";
  if (thick <= swid3) return "3";
  if (thick <= swid4) return "4";
  return "5";
}

std::string STOCK::SLSPRODTYPE() { return PairText(ASTOCKSOLDAS(), fieldGet("PRODTYPE").number()); }
std::string STOCK::SLSSTATUS() { return pel3dll::TableGet(ASTOCKSTATUS(), fieldGet("PSTATUS").number()); }
std::string STOCK::SLSDEPART() { return pel3dll::TableGet(ASTOCKDEPARTMENT(), fieldGet("DEPART").number()); }
std::string STOCK::SLSTYPE() { return StockTypeName(static_cast<int>(fieldGet("TYPE").number())); }

// The deferred base leaves the opening to the Init call here, so the table is opened once and with
// this caller's arguments.
STOCKLOOKUP::STOCKLOOKUP(const peldll::OpenArgs& args) : STOCK(peldll::DeferOpen{}) {
  Init(args);
  if (isOpen() && setOrder("PPRODREF")) goTop();
}

std::string STOCKLOOKUP::STOCKDISPLAYSEEK(double productRef, bool noThickness, bool toughened, bool thicknessAfter,
                                          bool withCode) {
  // The seek uses whatever order is current, so the product reference order chosen by the
  // constructor must still be set.
  if (!isOpen() || !seek(runtime::Value(productRef))) return "n/a";
  return STOCKDISPLAY(noThickness, toughened, thicknessAfter, withCode);
}

ISTOCKS::ISTOCKS(int type, const peldll::OpenArgs& args) : STOCKLOOKUP(peldll::DeferOpen{}) {
  Init(args);
  if (!isOpen()) return;
  // Type 5 takes its whole order without a scope. The other branches set top and bottom to the
  // same two-character key, such as " 4" for type 4 or "11" for type 11, which leaves one type
  // visible.
  if (type == 5) {
    (void)setOrder("PTTYPE2");
  } else if (type == 12) {
    (void)setOrder("STOCKLAMI");
    (void)table().setScope(xbase::ScopeEnd::kTop, runtime::Value(runtime::Str(1, 2)));
    (void)table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(runtime::Str(1, 2)));
  } else {
    (void)setOrder("PTTYPE");
    (void)table().setScope(xbase::ScopeEnd::kTop, runtime::Value(runtime::Str(type, 2)));
    (void)table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(runtime::Str(type, 2)));
  }
  // Going to the top comes after the scope, so the first row is one inside it.
  goTop();
}

std::string ISTOCKSF::OrderOf(int type) {
  if (type == 5) return "TOUGHFILTE";
  if (type == 12) return "LFILTER";
  return "AFILTER";
}

// Types 5 and 12 are both drawn from type 1 items, so both give " 1"; type 4 gives " 4".
std::string ISTOCKSF::ScopeOf(int type) { return runtime::Str(type == 5 || type == 12 ? 1 : type, 2); }

ISTOCKSF::ISTOCKSF(int type, const peldll::OpenArgs& args) : STOCKLOOKUP(peldll::DeferOpen{}) {
  Init(args);
  if (!isOpen()) return;
  (void)setOrder(OrderOf(type));
  (void)table().setScope(xbase::ScopeEnd::kTop, runtime::Value(ScopeOf(type)));
  (void)table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(ScopeOf(type)));
  goTop();
}

STOCKALPHA::STOCKALPHA(const peldll::OpenArgs& args) : STOCKLOOKUP(peldll::DeferOpen{}) {
  Init(args);
  // No scope is set, so the order alone decides which items appear.
  if (isOpen() && setOrder("PTYPE")) goTop();
}

}  // namespace didodevo
