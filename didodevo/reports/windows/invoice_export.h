#pragma once
// EXPORTINVOICES ("Export Invoices - CSV"): the sales file of the invoices
// printed in the date range (last month at opening) for the accounting
// package's sales import, in invoiced-date order; the remakes (an NCR
// reference) only with "Include NCRs". Each sale is goods and delivery
// before tax, code "GST", account "41100". "Export To CSV" writes
// "CorvanInvoices<yyyy-mm-dd of opening>.txt.csv" in the temporary folder,
// each line (the heading's too) followed by an empty line. Once that file
// is written whole, its invoices are marked exported (INVEXP), and a later
// run leaves them out, so the package never posts an invoice twice; with
// "Include Exported Invoices" the marked ones are listed and
// written again (a lost file, a failed import), keeping their first mark.
// EXPORTPAYMENTS ("Export Payments - CSV"): the date range only; its
// "Process" lists nothing and its file holds no line.
#include "didodevo/reports/invoice_export_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class EXPORTINVOICES : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit EXPORTINVOICES(QObject* owner);
  void ProcessButton() override;
  // Each line of the file is followed by an empty line.
  bool SetExportBuffer(int fd, const std::string& fullName, bool heading) override;
  // Written under the sales file's turn of the data folder: the rows'
  // marks are read again and the file holds only the invoices still not
  // exported (those another workstation exported meanwhile are left out,
  // told), then its invoices are marked before the turn goes. Rows listed
  // with "Include Exported Invoices" are written whatever their
  // marks.
  int ExportData(int fd, const std::string& fullName) override;
  bool ExportRows(std::vector<uint32_t>& rows) override;
  // The invoices of the rows in the written file are marked exported.
  bool ExportWritten(const std::vector<uint32_t>& rows) override;

 private:
  bool listedExported_ = false;  // the rows were listed with the marked ones
};

class EXPORTPAYMENTS : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit EXPORTPAYMENTS(QObject* owner);
  void ProcessButton() override {}
};

}  // namespace didodevo::reports
