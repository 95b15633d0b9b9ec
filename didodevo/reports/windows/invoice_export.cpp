#include "didodevo/reports/windows/invoice_export.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "didodevo/reports/windows/export_file.h"
#include "didodevo/reports/windows/export_marks.h"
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

int EXPORTINVOICES::ExportData(int fd, const std::string& fullName) {
  return UnderExportTurn(*this, "INVEXP.USE", fd, [&] { return ReportCentre::ExportData(fd, fullName); });
}

bool EXPORTINVOICES::ExportRows(std::vector<uint32_t>& rows) {
  if (!ReportCentre::ExportRows(rows)) return false;
  xbase::MemTable* t = Table();
  if (!t) return true;
  std::string refused;
  // Listed with the invoices already exported: the file holds the rows as
  // listed, nothing left out for being marked (the box, as every criterion,
  // counts as it stood at "Process").
  if (!listedExported_) {
    const std::vector<double> orders = RowKeys(*t, rows, "INVOICE");
    const std::vector<double> marked = InvoicesMarkedExported(orders, &refused);
    if (!refused.empty()) {
      pel2dll::WarningMessage("The Invoices Were Not Exported - " + refused);
      return false;
    }
    LeaveOutMarked(rows, orders, marked, "Invoice(s)");
  }
  // Each invoice goes out at its amount as it stands: one re-totalled since
  // "Process" is written at its new amount, and told.
  const std::vector<double> orders = RowKeys(*t, rows, "INVOICE");
  const std::vector<double> now = InvoiceAmountsNow(orders, &refused);
  if (!refused.empty()) {
    pel2dll::WarningMessage("The Invoices Were Not Exported - " + refused);
    return false;
  }
  const int debit = t->fieldPos("DEBIT");
  std::string changed;
  int count = 0;
  for (size_t i = 0; debit > 0 && i < rows.size(); ++i) {
    if (std::isnan(now[i]) || !t->goTo(rows[i]) || t->fieldGet(debit).number() == now[i]) continue;
    if (!t->fieldPut(debit, runtime::Value(now[i]))) continue;
    changed += (changed.empty() ? "" : ", ") + runtime::NTrim(orders[i]);
    ++count;
  }
  t->goTop();
  if (count > 0)
    pel2dll::WarningMessage(std::to_string(count) +
                            " Invoice(s) Re-totalled Since Process - Written At Their Amount Now: " + changed);
  return true;
}

bool EXPORTINVOICES::ExportWritten(const std::vector<uint32_t>& rows) {
  xbase::MemTable* t = Table();
  if (!t) return true;
  // Every row of the file marked, or no file: a row in a file told done
  // and not marked would be written again by the next export.
  std::string refused;
  (void)StampInvoicesExported(RowKeys(*t, rows, "INVOICE"), runtime::Date::Today(), &refused);
  if (refused.empty()) return true;
  pel2dll::WarningMessage("The Invoices Were Not Exported - " + refused);
  return false;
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
