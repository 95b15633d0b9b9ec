/*
 * Provides a client's invoice and NCR lists on a shared base that holds the client, the calling
 * page's orders and the printing. The base constructor works out the name prefix and heading once,
 * and the derived constructors build their captions from them. Each ProcessButton fills the grid
 * and records the layout in cReportFile, which PrintReport uses afterwards.
 */
#include "didodevo/reports/windows/client_invoice_lists.h"

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/reports/reporder.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

}  // namespace

// --- the windows

PRINTCLIENTINVOICESBASE::PRINTCLIENTINVOICESBASE(QObject* owner, std::shared_ptr<CLIENTPARENT> client,
                                                 std::shared_ptr<INVOICE> orders)
    : ReportCentre(owner, client.get()), client_(std::move(client)), orders_(std::move(orders)) {
  // The base class is initialised before the members, so it gets its pointer from the client
  // parameter while that still holds the table; client_ takes it over only afterwards.
  setObjectName("PRINTCLIENTINVOICESBASE");
  lNoGraph = true;  // no chart of these lists
  // A client named "North" with reference 12 gives the prefix "North - " and the heading "North -
  // 12". Without a client record both stay empty and the reference stays 0, so the caption is just
  // "Invoices" or "NCRs".
  if (client_ && !client_->eof()) {
    const std::string name = runtime::Trim(client_->fieldGet("SEARCHNAME").text());
    clientRef_ = Num(*client_, "CLIENTREF");
    cClientPrefix = name + " - ";
    heading_ = name + " - " + runtime::NTrim(clientRef_);
  }
  SetDatesThisMOnth();
}

PRINTCLIENTINVOICESBASE::~PRINTCLIENTINVOICESBASE() = default;

runtime::Array PRINTCLIENTINVOICESBASE::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(heading_), Value(windowTitle().toStdString())};
}

// REPORDER has to exist before the base class copies the grid into it and must last until the
// layout has printed. Before the first Process cReportFile is empty, and the plain client list
// layout stands in. The result is true whether or not anything was printed.
bool PRINTCLIENTINVOICESBASE::PrintReport(int mode) {
  oReportServer = std::make_unique<REPORDER>();
  if (ReportCentre::PrintReport(mode)) {
    peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1,
                          cReportFile.empty() ? std::string(kClientListLayout) : cReportFile, mode, PrintHeadings(), "",
                          1, false);
  }
  oReportServer.reset();
  return true;
}

PRINTCLIENTINVOICES::PRINTCLIENTINVOICES(QObject* owner, std::shared_ptr<CLIENTPARENT> client,
                                         std::shared_ptr<INVOICE> orders)
    : PRINTCLIENTINVOICESBASE(owner, std::move(client), std::move(orders)) {
  setObjectName("PRINTCLIENTINVOICES");
  // The closing 2 makes "Invoiced" the choice at the start.
  SetComboBox1(
      "Invoice Type",
      {Value(runtime::Array{Value("Order Created"), Value(1.0)}), Value(runtime::Array{Value("Invoiced"), Value(2.0)}),
       Value(runtime::Array{Value("Outstanding"), Value(3.0)})},
      2);
  FitCriteriaLabel(oCOMBOTEXT1, oComboBox1);
  setWindowTitle(QString::fromStdString(cClientPrefix + "Invoices"));
  cExportName = windowTitle().toStdString();
}

void PRINTCLIENTINVOICES::ProcessButton() {
  ClientListCriteria c;
  c.clientRef = clientRef_;
  const int chosen = ComboBox1();
  // Only 3 and 2 are tested, so 1 and any unexpected value list the orders created in the period.
  c.type = chosen == 3   ? ClientInvoiceType::kOutstanding
           : chosen == 2 ? ClientInvoiceType::kInvoiced
                         : ClientInvoiceType::kCreated;
  c.first = sDate();
  c.last = eDate();
  // Caption and layout are both set from the type being processed. The print reads them from here,
  // so changing the box afterwards does not put a wrong title over the rows already listed.
  setWindowTitle(QString::fromStdString(cClientPrefix + ClientInvoicesSuffix(c.type)));
  cReportFile = ClientInvoicesLayout(c.type);
  cReportName = cReportFile;
  (void)Run(ClientInvoicesShape(),
            [&](const peldll::RunProgress& progress) { return RunClientInvoices(orders_.get(), c, progress); });
}

// The base constructor has already run, so the prefix is ready for the caption.
PRINTCLIENTNCRS::PRINTCLIENTNCRS(QObject* owner, std::shared_ptr<CLIENTPARENT> client, std::shared_ptr<INVOICE> orders)
    : PRINTCLIENTINVOICESBASE(owner, std::move(client), std::move(orders)) {
  setObjectName("PRINTCLIENTNCRS");
  setWindowTitle(QString::fromStdString(cClientPrefix + "NCRs"));
  cExportName = windowTitle().toStdString();
}

// There is no type to choose here, so c.type keeps its default and the layout is always the plain
// client list.
void PRINTCLIENTNCRS::ProcessButton() {
  ClientListCriteria c;
  c.clientRef = clientRef_;
  c.first = sDate();
  c.last = eDate();
  cReportFile = kClientListLayout;
  cReportName = cReportFile;
  (void)Run(ClientInvoicesShape(),
            [&](const peldll::RunProgress& progress) { return RunClientNcrs(orders_.get(), c, progress); });
}

}  // namespace didodevo::reports
