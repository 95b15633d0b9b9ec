#pragma once
// Orders put on an existing running sheet by number: each entry checked
// (on file, on no sheet, in production, not invoiced, not delivered), then
// the client's credit unless over-limit clients may go on sheets, then the
// order, the sheet's sequence and totals (and, with "Auto Add Items To
// Running Sheet When Adding Orders", the order's items) in one change. The
// client's history line is written only once the order is on the sheet.
#include <string>

namespace didodevo::delivery {

// The warning that refuses an order number, "" when it may go on.
std::string CheckSheetOrder(double order);

// Puts the order on the sheet; tagDelivered also stamps the sheet's run
// date as delivered and adds the client's delivery-notice bits. True when
// placed (the entry is cleared); false when refused or not written (the
// entry is kept; the refusal has been shown).
bool AddOrderToSheet(double sheet, double order, bool tagDelivered);

// The warning that refuses an item reference, "" when it may go on. An
// item of an assembly, a flagged line, one with no pieces left or without
// an order is not checked against its order.
std::string CheckSheetItem(double delref);

// Puts the single item on the sheet with the sheet's next sequence, its
// pieces and weight added to the sheet's totals; the client's credit is
// checked on the item's order unless over-limit clients may go on sheets.
// A flagged line is not placed. True when placed.
bool AddItemToSheet(double sheet, double delref);

// Tagging an order from the list of orders scheduled for delivery: the
// order's client must be on file, the order on no sheet, in production,
// not invoiced nor delivered, and the client's credit must allow it; then
// the order takes the sheet's next sequence. With piece-by-piece production
// and "tag delivered on the run" both on, it is delivered on the run date.
// True when placed; a refusal is shown and a held record leaves both
// unchanged.
bool TagOrderOntoSheet(double sheet, double order);
inline constexpr const char* kTagNoClientText = "Client Reference Not Found";
inline constexpr const char* kTagOnSheetText = "Invoice Already on Running Sheet";

inline constexpr const char* kSheetNotFoundText = "Running Sheet Not On File";

}  // namespace didodevo::delivery
