#pragma once
// The client's order listings, opened from the client window's orders and
// NCR pages:
//   PRINTCLIENTINVOICES ("<client> - Invoices"): the client's orders by one
//     of three selections: created in the period (the calling page's own
//     orders, in its order), invoiced in the period, or every invoice
//     still outstanding whatever the dates; both of the last two oldest
//     invoice first.
//   PRINTCLIENTNCRS ("<client> - NCRs"): the client's remake orders created
//     in the period, each with the order its NCR concerns.
// A remake is never charged: the invoice list shows it with a debit of 0,
// the NCR list with its whole gross value and no payment or balance.
// Print and Preview copy the grid into REPORDER (the balance stays in the
// grid) and print "repilist.rpt", or "repicust.rpt" for the outstanding
// invoices, under the company name, the client's name and reference, and
// the caption. Nothing is written to the business tables.
#include <memory>
#include <string>

#include "peldll/reports/report_centre.h"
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

class PRINTCLIENTINVOICESBASE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  // client: a client table of the window's own, on the client; orders: the
  // calling page's order table, kept while the window lives (nullptr from
  // a page that lists no orders).
  PRINTCLIENTINVOICESBASE(QObject* owner, std::shared_ptr<CLIENTPARENT> client, std::shared_ptr<INVOICE> orders);
  ~PRINTCLIENTINVOICESBASE() override;

  double clientRef() const { return clientRef_; }
  const std::string& clientPrefix() const { return cClientPrefix; }
  const std::string& reportFile() const { return cReportFile; }
  bool PrintReport(int mode) override;
  // head1 to head3 of the print.
  runtime::Array PrintHeadings() const;

 protected:
  std::shared_ptr<CLIENTPARENT> client_;
  std::shared_ptr<INVOICE> orders_;
  std::string cClientPrefix;  // the client's name and " - "
  std::string cReportFile;
  std::string heading_;  // the client's name, " - " and reference
  double clientRef_ = 0;
};

class PRINTCLIENTINVOICES : public PRINTCLIENTINVOICESBASE {
  Q_OBJECT

 public:
  PRINTCLIENTINVOICES(QObject* owner, std::shared_ptr<CLIENTPARENT> client, std::shared_ptr<INVOICE> orders);
  void ProcessButton() override;
};

class PRINTCLIENTNCRS : public PRINTCLIENTINVOICESBASE {
  Q_OBJECT

 public:
  PRINTCLIENTNCRS(QObject* owner, std::shared_ptr<CLIENTPARENT> client, std::shared_ptr<INVOICE> orders);
  void ProcessButton() override;
};

}  // namespace didodevo::reports
