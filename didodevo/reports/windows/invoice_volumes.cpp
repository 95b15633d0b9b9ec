#include "didodevo/reports/windows/invoice_volumes.h"

#include <map>

#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/windows/criteria_label.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// What a row shows of its client.
struct ClientSide {
  Value name{std::string()};
  std::string email;
  Value salesRep{std::string()};
};

}  // namespace

peldll::ReportRows RunInvoiceVolumes(const InvoiceVolumeCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICEBLIST orders;
  DELIVERY items;
  CLIENTLOOKUP clients;
  if (!orders.isOpen() || !orders.setOrder(c.intoProduction ? "ORDERPC" : "IDATE")) return out;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  const bool clientsOpen = clients.isOpen() && clients.setOrder("CLREF");
  (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
  (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
  std::map<double, ClientSide> seen;  // the clients met so far
  const unsigned count = orders.keyCount();
  unsigned counted = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    const bool ncr = Num(orders, "NCRREF") != 0;
    if (ncr && !c.includeNcrs) continue;
    if (!peldll::IsInList(orders.fieldGet("PAY_NO"), c.members)) continue;
    if (progress && !progress(++counted, count)) {
      out.aborted = true;
      break;
    }
    const double ref = Num(orders, "CLIENTREF");
    auto known = seen.find(ref);
    if (known == seen.end()) {
      ClientSide side;
      if (clientsOpen && clients.seek(Value(ref)) && !clients.eof()) {
        side.name = TrimmedText(clients, "SEARCHNAME", 40);
        const std::string how = Trimmed(clients, "FAXEMAIL");
        side.email = how == "1" ? "E" : how == "2" ? "F" : "";
        side.salesRep = Value(runtime::Left(runtime::Trim(clients.SHOWUSER(false)), 25));
      }
      known = seen.emplace(ref, std::move(side)).first;
    }
    const ClientSide& client = known->second;
    const Value order = orders.fieldGet("ORDER");
    double volume = 0, units = 0;
    if (itemsOpen && items.seek(order)) {
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        volume += Num(items, "METRES");
        units += Num(items, "DELIVERED");
      }
    }
    out.rows.push_back({client.name, Value(ncr ? std::string("N") : client.email), orders.fieldGet("INVDATE"),
                        orders.fieldGet("PRINTEDC"), orders.fieldGet("TOBEDEL"), orders.fieldGet("PRINTEDI"),
                        orders.fieldGet("DINDESP"), Value(ncr ? 0.0 : Num(orders, "COST") + Num(orders, "DELIVCHG")),
                        Value(ncr ? 0.0 : Num(orders, "STAX")), order, Value(runtime::Round(volume, 4)),
                        Value(runtime::Round(units, 4)), client.salesRep});
  }
  return out;
}

REPINVVOL::REPINVVOL(QObject* owner) : REPINVVOLBASE(owner) {
  setObjectName("REPINVVOL");
  runtime::Array members = SALESPERSONARRAY();
  SetListBox3("Sales Team Member", members, 1);
  FitListCaption(oLISTTEXT3, oListBox3, oAllButton3, oClearButton3);
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Order Into Production"), Value(1.0)}),
                Value(runtime::Array{Value("Invoiced"), Value(2.0)})},
               2);
  FitCriteriaLabel(oCOMBOTEXT2, oComboBox2);
  SetCheckBox2("Include NCRs");
  Box2(false);
  setWindowTitle("Production Volumes");
  cExportName = "Production Volumes";
  cReportName = kInvoiceVolumeLayout;
  SetDatesLastMonth();
}

InvoiceVolumeCriteria REPINVVOL::Criteria() {
  InvoiceVolumeCriteria c;
  c.intoProduction = ComboBox2() == 1;
  c.includeNcrs = Box2();
  c.members = ListBoxSelection3();
  c.first = sDate();
  c.last = eDate();
  return c;
}

void REPINVVOL::ProcessButton() {
  const InvoiceVolumeCriteria c = Criteria();
  byProduction_ = c.intoProduction;
  setWindowTitle("Volumes");
  (void)RunReport(InvoiceVolumeShape(),
                  [&](const peldll::RunProgress& progress) { return RunInvoiceVolumes(c, progress); });
  SetOrderMenu();
  setWindowTitle(QString("Volumes") + (c.intoProduction ? " Order Into Production" : " Invoiced"));
}

runtime::Array REPINVVOL::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value("Invoice Volumes"), Value(windowTitle().toStdString()),
          Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())), Value("Invoiced")};
}

bool REPINVVOL::PrintReport(int mode) {
  (void)PrintThrough<REPSALES>(kInvoiceVolumeLayout, mode, {Value("Invoice Volumes")}, PrintHeadings(),
                               kInvoiceVolumeLayout);
  return true;
}

}  // namespace didodevo::reports
