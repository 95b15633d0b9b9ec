#include "didodevo/reports/windows/invoice_export.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "didodevo/reports/export_turn.h"
#include "didodevo/reports/windows/export_file.h"
#include "didodevo/reports/report_fields.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/reports/report_data_export.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

EXPORTINVOICES::EXPORTINVOICES(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTINVOICES");
  setWindowTitle("Export Invoices - CSV");
  SetCheckBox1("Include NCRs");
  Box1(false);
  SetCheckBox2("Include Exported Invoices");
  Box2(false);
  SetDatesLastMonth();
  SetUpExport(*this, "CorvanInvoices");
}

void EXPORTINVOICES::ProcessButton() {
  const InvoiceExportCriteria criteria{sDate(), eDate(), Box1(), Box2()};
  listedExported_ = criteria.includeExported;
  SetForProcess(true);
  Run(SalesFileShape(), [&](const peldll::RunProgress& progress) { return RunSalesFile(criteria, progress); });
  SELECTAll();
}

namespace {

// The invoice number of each row of the work table.
std::vector<double> OrdersOf(xbase::MemTable& t, const std::vector<uint32_t>& rows) {
  const int at = t.fieldPos("INVOICE");
  std::vector<double> orders;
  for (const uint32_t r : rows) orders.push_back(at > 0 && t.goTo(r) ? t.fieldGet(at).number() : 0);
  t.goTop();
  return orders;
}

}  // namespace

int EXPORTINVOICES::ExportData(int fd, const std::string& fullName) {
  const ExportTurn turn("INVEXP.USE");
  if (!turn.held()) {
    (void)::close(fd);
    (void)::unlink(fullName.c_str());
    return 0;
  }
  return ReportCentre::ExportData(fd, fullName);
}

bool EXPORTINVOICES::ExportRows(std::vector<uint32_t>& rows) {
  if (!ReportCentre::ExportRows(rows)) return false;
  xbase::MemTable* t = Table();
  // Listed with the invoices already exported: the file holds the rows as
  // listed, nothing left out for being marked (the box, as every criterion,
  // counts as it stood at "Process").
  if (!t || listedExported_) return true;
  const std::vector<double> orders = OrdersOf(*t, rows);
  std::string refused;
  const std::vector<double> marked = InvoicesMarkedExported(orders, &refused);
  if (!refused.empty()) {
    pel2dll::WarningMessage("The Invoices Were Not Exported - " + refused);
    return false;
  }
  if (marked.empty()) return true;
  std::vector<uint32_t> still;
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::find(marked.begin(), marked.end(), orders[i]) == marked.end()) still.push_back(rows[i]);
  std::string list;
  for (const double n : marked) list += (list.empty() ? "" : ", ") + runtime::NTrim(n);
  pel2dll::WarningMessage(std::to_string(marked.size()) +
                          " Invoice(s) Left Out - Exported On Another Workstation Meanwhile: " + list);
  rows = std::move(still);
  return true;
}

void EXPORTINVOICES::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return;
  (void)StampInvoicesExported(OrdersOf(*t, rows), runtime::Date::Today());
}

bool EXPORTINVOICES::SetExportBuffer(int fd, const std::string& fullName, bool heading) {
  if (!ReportCentre::SetExportBuffer(fd, fullName, heading)) return false;
  if (::write(fd, "\r\n", 2) == 2) return true;
  pel2dll::WarningMessage(peldll::FileErrorText("ERROR WRITING", fullName, errno != 0 ? errno : ENOSPC));
  return false;
}

EXPORTPAYMENTS::EXPORTPAYMENTS(QObject* owner) : ReportCentre(owner) {
  setObjectName("EXPORTPAYMENTS");
  setWindowTitle("Export Payments - CSV");
  SetDatesLastMonth();
  SetUpExport(*this, "CorvanPayments");
}

}  // namespace didodevo::reports
