#pragma once
// The rows of a client's invoice and NCR listings (windows/client_invoice_lists.h).
#include <memory>
#include <string>

#include "peldll/reports/report_run.h"
#include "platform/runtime/date.h"

namespace didodevo {
class CLIENTPARENT;
class INVOICE;
}  // namespace didodevo

namespace didodevo::reports {

inline constexpr char kClientListLayout[] = "repilist.rpt";
inline constexpr char kOutstandingLayout[] = "repicust.rpt";

// The selections of "Invoice Type".
enum class ClientInvoiceType { kCreated = 1, kInvoiced = 2, kOutstanding = 3 };

struct ClientListCriteria {
  double clientRef = 0;
  ClientInvoiceType type = ClientInvoiceType::kInvoiced;
  runtime::Date first, last;  // both included; not read for kOutstanding
};

// The 17 columns of both listings.
const peldll::ReportStructure& ClientInvoicesShape();
// The caption ending and the layout of a selection.
std::string ClientInvoicesSuffix(ClientInvoiceType type);
std::string ClientInvoicesLayout(ClientInvoiceType type);

// The client's orders of the selection. kCreated walks caller (the calling
// page's orders, in its current order and scope; without one, the client's
// orders newest first) with its windows not told, and leaves it on its
// first record; the other two read an order table of their own, oldest
// invoice first.
peldll::ReportRows RunClientInvoices(INVOICE* caller, const ClientListCriteria& criteria,
                                     const peldll::RunProgress& progress);
// The remake orders of caller (or, without one, of the client's orders,
// newest first) created in the period, each with its NCR's original order.
peldll::ReportRows RunClientNcrs(INVOICE* caller, const ClientListCriteria& criteria,
                                 const peldll::RunProgress& progress);

}  // namespace didodevo::reports
