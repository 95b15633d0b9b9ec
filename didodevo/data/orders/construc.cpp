#include "didodevo/data/orders/construc.h"

#include <array>

#include "didodevo/data/orders/item_rules.h"
#include "didodevo/data/orders/named_lookups.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

CONSTRUC::FieldInfo CONSTRUC::GETFIELDINFO(std::string_view column) {
  const std::string name = runtime::Upper(runtime::AllTrim(column));
  for (const peldll::ColumnRow& row : CONSTRUCColumns()) {
    if (row.column.name != name) continue;
    const peldll::Label& l = row.column.format.label;
    // The shared formats bring no caption of their own: the form names them.
    const bool shared = l.name != row.column.name;
    std::string caption = shared ? name.substr(0, 1) + runtime::Lower(name.substr(1)) : std::string(l.caption);
    if (name == "PIECES") caption = "Quantity";
    if (name == "OLENGTH") caption = "O-Length";
    if (name == "OWIDTH") caption = "O-Width";
    return {name, caption, "", shared ? "Construc_" + name : std::string(l.helpContext)};
  }
  return {};
}

CONSTRUCLIST::CONSTRUCLIST(const peldll::OpenArgs& args) : CONSTRUC(peldll::DeferOpen{}) {
  Init(args);
  stock_ = std::make_unique<STOCKLOOKUP>();
}

CONSTRUCLIST::~CONSTRUCLIST() = default;

STOCKLOOKUP& CONSTRUCLIST::Stock() { return orders::StockOf(*stock_, fieldGet("P2REF").number()); }

std::string CONSTRUCLIST::STOCKTHICKGET(xbase::DataServer& settings) {
  std::array<double, 4> limits{};
  for (int i = 0; i < 4; ++i) limits[i] = settings.fieldGet("SWID" + std::to_string(i + 1)).number();
  return orders::ThickBand(Stock().fieldGet("THICK").number(), limits);
}

bool CONSTRUCLIST::DETECTLAMI() { return orders::IsLami(Stock().fieldGet("PRODUCT").text()); }

std::string CONSTRUCLIST::SIZESTRING() {
  return orders::SizeString(static_cast<int>(fieldGet("LENGTH").number()),
                            static_cast<int>(fieldGet("WIDTH").number()));
}

std::string CONSTRUCLIST::SHOWSTOCK() {
  const double p = fieldGet("P2REF").number();
  if (p == 0) return "Stock Not Found";
  STOCKLOOKUP& s = Stock();
  if (!s.isOpen() || s.eof()) return runtime::NTrim(p);
  const bool toughened = fieldGet("TOUGHENED").logic() || fieldGet("PRODTYPE").number() == 5;
  return s.STOCKDISPLAY(false, toughened, false, false);
}

int CONSTRUCLIST::SHOWSTOCKCORVANREFERENCE() { return static_cast<int>(Stock().fieldGet("CORVANREF").number()); }

}  // namespace didodevo
