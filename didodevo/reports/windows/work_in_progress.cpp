#include "didodevo/reports/windows/work_in_progress.h"

#include <map>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/invoice_lists.h"
#include "didodevo/data/reports/repsales.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/app/app_accessors.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Date;
using runtime::Value;

constexpr char kLayout[] = "repivol";

const char* Suffix(WipBasis b) {
  return b == WipBasis::kIntoProduction ? " Into Production"
         : b == WipBasis::kRequired     ? " Delivery Required"
                                        : " Not Invoiced";
}

}  // namespace

peldll::ReportRows RunWorkInProgress(const WipCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  INVOICEBLIST orders;
  DELIVERY items;
  if (!orders.isOpen()) return out;
  const bool itemsOpen = items.isOpen() && items.setOrder("DORDER");
  bool ordered = false;
  switch (c.basis) {
    case WipBasis::kIntoProduction:
      ordered = orders.setOrder("ORDERPC");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(c.first));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(c.last));
      break;
    case WipBasis::kRequired:
      // Every order number of the last day sorts before the tildes.
      ordered = orders.setOrder("SCHEDDEL");
      (void)orders.table().setScope(xbase::ScopeEnd::kTop, Value(runtime::DTOS(c.first)));
      (void)orders.table().setScope(xbase::ScopeEnd::kBottom, Value(runtime::DTOS(c.last) + "~~~~~~~~"));
      break;
    case WipBasis::kNotInvoiced:
      ordered = orders.setOrder("NOTINV");
      break;
  }
  if (!ordered) return out;
  // The team member's name, once a pay number: finding it opens the users.
  std::map<double, std::string> members;
  auto member = [&] {
    const double payNo = Num(orders.GETCLIENT(), "PAY_NO");
    auto [at, added] = members.try_emplace(payNo);
    if (added) at->second = runtime::Left(runtime::Trim(orders.SHOWUSER(true)), 25);
    return at->second;
  };
  const unsigned count = orders.keyCount();
  unsigned position = 0;
  for (bool more = orders.goTop(); more && !orders.eof(); more = orders.skip(1)) {
    if (progress && !progress(++position, count)) {
      out.aborted = true;
      break;
    }
    if (!orders.fieldGet("DELDATE").date().isBlank()) continue;
    const Date on = orders.fieldGet(c.basis == WipBasis::kRequired ? "TOBEDEL" : "PRINTEDC").date();
    if (c.basis != WipBasis::kNotInvoiced && (on.isBlank() || on < c.first || c.last < on)) continue;
    const Value order = orders.fieldGet("ORDER");
    double volume = 0, units = 0;
    if (itemsOpen && items.seek(order)) {
      for (; !items.eof() && Num(items, "ORDER") == order.number(); (void)items.skip(1)) {
        if (Num(items, "REBATCH") != 0) continue;
        volume += Num(items, "METRES");
        units += Num(items, "PIECES");
      }
    }
    out.rows.push_back({Value(runtime::Left(orders.SHOWCLIENTNAME(), 40)), Value(std::string()),
                        orders.fieldGet("INVDATE"), orders.fieldGet("PRINTEDC"), orders.fieldGet("TOBEDEL"),
                        orders.fieldGet("PRINTEDI"), orders.fieldGet("DINDESP"), Value(orders.DEBITGROSS()),
                        Value(Num(orders, "STAX")), order, Value(runtime::Round(volume, 4)),
                        Value(runtime::Round(units, 4)), Value(member())});
  }
  return out;
}

REPWIP::REPWIP(QObject* owner) : REPINVVOLBASE(owner) {
  setObjectName("REPWIP");
  setWindowTitle("Work In Progress");
  cExportName = "Work In Progress";
  cReportName = kLayout;
  SetDatesThisMOnth();
  SetComboBox2("Date",
               {Value(runtime::Array{Value("Into Production"), Value(4.0)}),
                Value(runtime::Array{Value("Required"), Value(5.0)})},
               4);
}

WipCriteria REPWIP::Criteria() {
  WipCriteria c;
  const int basis = ComboBox2();
  c.basis = basis == 4 ? WipBasis::kIntoProduction : basis == 5 ? WipBasis::kRequired : WipBasis::kNotInvoiced;
  c.first = sDate();
  c.last = eDate();
  return c;
}

void REPWIP::ProcessButton() {
  const WipCriteria c = Criteria();
  cReportName = kLayout;
  title_ = "Work In Progress" + std::string(Suffix(c.basis));
  (void)RunReport(InvoiceVolumeShape(),
                  [&](const peldll::RunProgress& progress) { return RunWorkInProgress(c, progress); });
  SetOrderMenu();
}

runtime::Array REPWIP::PrintHeadings() const {
  return {Value(peldll::LicenceName()), Value(title_), Value(runtime::DTOC(sDate()) + " - " + runtime::DTOC(eDate())),
          Value(std::string(kLayout)), Value("Invoiced")};
}

bool REPWIP::PrintReport(int mode) {
  (void)PrintThrough<REPSALES>(kLayout, mode, {Value(title_)}, PrintHeadings(), kLayout);
  return true;
}

void REPWIP::GraphButton() {
  if (!oBBROWSER1) return;
  const bool required = ComboBox2() == 5;
  const runtime::Array column = peldll::ColumnChoice(*oBBROWSER1, required ? "TOBEDEL" : "PRINTEDC");
  runtime::Array dates;
  if (column.size() == 2)
    dates.emplace_back(runtime::Array{Value(required ? "Required" : "Into Production"), column[1]});
  runtime::Array quantities;
  for (const char* name : {"VALUE", "VOLUME", "UNITS"}) {
    runtime::Array choice = peldll::ColumnChoice(*oBBROWSER1, name);
    if (!choice.empty()) quantities.emplace_back(std::move(choice));
  }
  peldll::OpenReportChart(*this, dates, 1, quantities, 1, {}, 3, peldll::kConfigConsolidate, 0, {}, 0);
}

}  // namespace didodevo::reports
