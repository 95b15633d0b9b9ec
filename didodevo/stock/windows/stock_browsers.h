#pragma once
// The grid set-ups of the stock and supplier lists and choosers: which
// fields become columns, their captions, widths and places, the computed
// columns, the sort-and-search columns, the context menu and the frozen
// columns. The caller opens the table and keeps it; the grid shows it.
#include <vector>

#include "peldll/windows/bbrowser_color.h"

namespace peldll {
class Supplier;
}

namespace didodevo {
class STOCK;
}  // namespace didodevo

namespace didodevo::stock {

// The stock of type `type` (the column set is chosen by the type; every
// caller asks for the full set):
//   6 to 11 (template stock): the name (default caption), "Reference",
//     "Use Template"; 1 frozen;
//   0, 1, 4, 5, 12: "Thick", "Stock Name", "Sold As", "Reference",
//     "Status", "Department", "Cutting Station", "Type", then the flags
//     "Optimise" ... "No Count" and "Corvan Ref"; 2 frozen;
//   any other type: the same without "Thick"; 1 frozen.
// "Cutting Station" is the name of the item's STATIONREF in the data
// folder's station table ("Station.dbf", order "reference"), empty when
// there is no such station or table.
void STOCKBROWSER(peldll::BBROWSERCOLOR& grid, STOCK& stock, int type, bool fullSet,
                  std::vector<peldll::SearchField> searchFields, const std::vector<int>& contextGroups);

// The suppliers: "Name", "Key Contact", "Terms" (the TERMS element of the
// code table "PAYMENT TERMS"), PHONE, FAX, ADDRESS, SUBURB, "Last Payment",
// "Received", the aged balances, "Booked", "Balance", "Ref. No."; the name
// frozen; typed text searches.
void SUPPLIERBROWSER(peldll::BBROWSERCOLOR& grid, peldll::Supplier& suppliers,
                     std::vector<peldll::SearchField> searchFields, const std::vector<int>& contextGroups);

}  // namespace didodevo::stock
