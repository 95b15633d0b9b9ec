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
#include "didodevo/reports/client_invoices_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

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
