#pragma once
// The e-mailing of chosen invoices from the client's orders page ("Email
// Selected Invoices"). The invoice e-mail run belongs to the invoice
// printing, which lies above the client windows; it hands its run in here
// (SetSelectedInvoicesMailer) from its own registration. Until it has, the
// command says so and sends nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/xbase/data_server.h"

namespace clients {

// Renders, queues and sends the invoices of the orders (in that order) to
// the client standing in client; the run tells its own failures and is true
// only when every invoice went.
using SelectedInvoicesMailer = std::function<bool(xbase::DataServer& client, const std::vector<double>& orders)>;
void SetSelectedInvoicesMailer(SelectedInvoicesMailer mailer);
const SelectedInvoicesMailer& SelectedInvoicesMailerGet();

inline constexpr const char* kNoInvoicesSelected = "No Invoices Selected";
inline constexpr const char* kEmailsSent = "Email(s) Sent";
inline constexpr const char* kInvoiceMailMissing = "Email Selected Invoices Is Not Available - Nothing Sent";

}  // namespace clients
