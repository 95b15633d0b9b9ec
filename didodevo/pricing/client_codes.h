#pragma once
// The clients' own codes for stock products (CLISTOCK) and services
// (CLIENTSERVICE): the writer that adds one code row, and the limit of a
// client window page's view to the shown client.
//
// A client may have several codes for one product and one code for several
// products, but never the same code for the same product twice: an add
// that would repeat a row (same client, item and reference, the reference
// compared trimmed and in capitals) is refused. The check and the append
// run under the table's file lock, so two workstations adding the same code
// at once leave one row.
#include <string>
#include <string_view>

#include "peldll/tables/table_object.h"
#include "platform/xbase/status.h"

namespace didodevo::pricing {

// The two columns of a code table that name the item.
struct CodeColumns {
  std::string_view item;  // "PRODUCTREF" or "SERVICEREF"
  std::string_view text;  // "PRODUCT" or "SERVICENAM": the item's text when added
};
inline constexpr CodeColumns kStockCodeColumns{"PRODUCTREF", "PRODUCT"};
inline constexpr CodeColumns kServiceCodeColumns{"SERVICEREF", "SERVICENAM"};

inline constexpr std::string_view kDuplicateCode = "Duplicate Client Code Not Permitted";

struct ClientCode {
  double client = 0;
  double item = 0;        // PRODUCTREF or SERVICEREF; 0: none chosen
  std::string text;       // cut to the column's width
  std::string reference;  // the client's code
};

// Adds one code row to codes (a view of CLISTOCK or CLIENTSERVICE over the
// whole table). Refused, with nothing written: kInvalidArgument without an
// item or a reference (or a client); kExists with kDuplicateCode for a row
// the client has already; kLocked with the system's file-lock text when the
// file stays held elsewhere. The view is left unlocked, on the new row
// after a success. Any other failure of the write leaves no row behind.
xbase::Status AddClientCode(peldll::TableObject& codes, const CodeColumns& columns, const ClientCode& code);

// Limits page (a view of a client page's table) to the client on which
// client stands, and to each client it moves to, by a selective relation on
// "Str(clientref,6)". The page keeps its own order.
xbase::Status LimitToClient(peldll::TableObject& client, peldll::TableObject& page);

}  // namespace didodevo::pricing
