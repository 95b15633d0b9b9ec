#pragma once
// GETSTOCKDESCRIPTION: the text by which one stock product is shown (the
// component lists of made-up items, the stock components window, the
// portal's price list): its name or toughened name, optionally followed by
// the supplier's code, with the thickness of a sheet or length product
// before the name or after it.
#include <string>

namespace xbase {
class DataServer;
}

namespace didodevo {

// stock: any table object over the stock table; productRef 0 describes the
// record it stands on, another number the record its current order finds
// for that number (the pointer may move). A product not found (or 0 at the
// end of the table) gives its number as digits.
// - toughened: TOUGHNAME as stored followed by the code, trimmed as a
//   whole; with no TOUGHNAME, the trimmed PRODUCT and " - Toughened "
//   followed by the code; otherwise the trimmed PRODUCT and the code. The
//   code is a blank and the trimmed PILKS when withCode is set.
// - unless noThickness, a TYPE 1 or 4 product with a THICK not 0 gets
//   "6.00mm " before the name, or after it as " - 6.00mm " (thicknessAfter;
//   the text then ends in the blank).
std::string GETSTOCKDESCRIPTION(xbase::DataServer& stock, double productRef, bool noThickness, bool toughened,
                                bool thicknessAfter = false, bool withCode = false);

}  // namespace didodevo
