#pragma once
// The e-mailing of chosen invoices from the client's orders page ("Email
// Selected Invoices"). The invoice e-mail run belongs to the invoice
// printing, whose client reports offer it by name from their own
// registration. Until they have, the command says so and sends nothing.
#include <string>
#include <vector>

#include "platform/gui/services.h"
#include "platform/xbase/data_server.h"

namespace didodevo::clients {

// Renders, queues and sends the invoices of the orders (in that order) to
// the client standing in client; the run tells its own failures and is true
// only when every invoice went.
inline constexpr gui::Service<bool(xbase::DataServer& client, const std::vector<double>& orders)>
    kSelectedInvoicesMailer{"SelectedInvoicesMailer"};

inline constexpr const char* kNoInvoicesSelected = "No Invoices Selected";
inline constexpr const char* kEmailsSent = "Email(s) Sent";
inline constexpr const char* kInvoiceMailMissing = "Email Selected Invoices Is Not Available - Nothing Sent";

}  // namespace didodevo::clients
