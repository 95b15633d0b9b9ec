/*
 * Reads one user's restrictions into a list, which the static tests then match against menu items
 * without touching the table.
 */
#include "peldll/tables/sec_men.h"

#include "platform/runtime/strfuncs.h"

namespace peldll {

std::vector<SecMen::Restriction> SecMen::Restrictions(int payNo) {
  std::vector<Restriction> out;
  if (payNo == 0 || !setOrder("payno")) return out;
  if (!seek(runtime::Value(payNo))) return out;
  // Stopping at the first other number is enough because the order keeps equal numbers together.
  while (!eof() && fieldGet("PAYNO").number() == payNo) {
    out.emplace_back(fieldGet("RNAME").text(), fieldGet("RSYM").text());
    skip();
  }
  return out;
}

bool SecMen::Names(std::string_view storedName, std::string_view caption) {
  constexpr int kNameWidth = 50;
  // Trimmed again after the cut, which can end on a blank.
  return runtime::AllTrim(storedName) == runtime::AllTrim(runtime::Left(runtime::AllTrim(caption), kNameWidth));
}

bool SecMen::NamesSymbol(std::string_view storedSymbol, std::string_view symbol) {
  const std::string stored = runtime::Upper(runtime::AllTrim(storedSymbol));
  // A blank stored symbol must not equal the blank default argument, or it would hide every item
  // asked about without one.
  return !stored.empty() && stored == runtime::Upper(runtime::AllTrim(symbol));
}

bool SecMen::Hides(const std::vector<Restriction>& restrictions, std::string_view caption, std::string_view symbol) {
  for (const Restriction& r : restrictions) {
    if (Names(r.first, caption) || NamesSymbol(r.second, symbol)) return true;
  }
  return false;
}

}  // namespace peldll
