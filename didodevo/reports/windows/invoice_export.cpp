#include "didodevo/reports/windows/invoice_export.h"

#include <unistd.h>

#include <cerrno>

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
  SetDatesLastMonth();
  SetUpExport(*this, "CorvanInvoices");
}

void EXPORTINVOICES::ProcessButton() {
  const InvoiceExportCriteria criteria{sDate(), eDate(), Box1()};
  SetForProcess(true);
  Run(SalesFileShape(), [&](const peldll::RunProgress& progress) { return RunSalesFile(criteria, progress); });
  SELECTAll();
}

void EXPORTINVOICES::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return;
  const int at = t->fieldPos("INVOICE");
  std::vector<double> orders;
  for (const uint32_t r : rows)
    if (at > 0 && t->goTo(r)) orders.push_back(t->fieldGet(at).number());
  t->goTop();
  (void)StampInvoicesExported(orders, runtime::Date::Today());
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
