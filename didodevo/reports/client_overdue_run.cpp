#include "didodevo/reports/client_overdue_run.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/reports/report_fields.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using peldll::ReportColumn;
using runtime::Value;

}  // namespace

const peldll::ReportStructure& ClientOverdueShape() {
  static const peldll::ReportStructure shape = {
      ReportColumn("SEARCHNAME", 'C', 50, 0, "Client").Width(220).DrillDown("CDCACCOUNT"),
      ReportColumn("TOTALDUE", 'N', 12, 2, "Total").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("DAYS60", 'N', 12, 2, "60 Days").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("DAYS90", 'N', 12, 2, "90 Days").Spec(peldll::Dollar12).Total(1).DrillDown("CDCACCOUNT"),
      ReportColumn("LASTPAY", 'N', 12, 2, "Last Pay").Spec(peldll::Dollar12).Total(0).DrillDown("CDCPAY"),
      ReportColumn("LASTPAYDAY", 'D', 8, 0, "Paid On").Width(84).DrillDown("CDCPAY"),
      ReportColumn("ACCOUNT", 'C', 200, 0, "Notes").Width(520).DrillDown("CDCHISTORY"),
      ReportColumn("CLIENTREF", 'N', 6, 0, "Ref").Closed().Total(0).DrillDown("CDCACCOUNT"),
  };
  return shape;
}

std::string OverdueNotes(xbase::DataServer& client, const std::string& terms, const std::string& salesPerson) {
  return "A/c : " + runtime::NTrim(Num(client, "CLIENTREF")) + ";  Ph : " + Trimmed(client, "TELEPHONE1") +
         ";  Terms : " + terms + ";  Limits - T $" + runtime::NTrim(Num(client, "LIMIT")) + " M $" +
         runtime::NTrim(Num(client, "MLIMIT")) + ";  Sales : " + salesPerson;
}

peldll::ReportRows RunClientOverdue(bool atb, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  COMPANYPARENT clients;
  PAYMENT payments;
  if (Unreadable(out, {clients, payments}) || !clients.isOpen() || !clients.setOrder("CLREF")) return out;
  // Latest payment first.
  const bool paid = payments.isOpen() && payments.setOrder("PCREF");
  WalkCounted(clients, progress, out,
              [&] {
                const double overdue = Num(clients, atb ? "OVERDUEA" : "COVERDUEA");
                const double overdue2 = Num(clients, atb ? "OVERDUE2A" : "COVERDUE2A");
                if (!(overdue > 0) && !(overdue2 > 0)) return;
                const double ref = Num(clients, "CLIENTREF");
                Value lastPay(0.0), lastPayDay{runtime::Date()};
                if (paid) {
                  ScopeTo(payments, Value(ClientKey(ref)));
                  if (payments.goTop() && !payments.eof()) {
                    lastPay = Value(runtime::Round(Num(payments, "AMOUNT"), 2));
                    lastPayDay = payments.fieldGet("PAYDATE");
                  }
                }
                out.rows.push_back(
                    {TrimmedText(clients, "SEARCHNAME", 50), Value(runtime::Round(overdue + overdue2, 2)),
                     Value(runtime::Round(overdue, 2)), Value(runtime::Round(overdue2, 2)), lastPay, lastPayDay,
                     Value(runtime::Left(OverdueNotes(clients, clients.TermsText(), clients.SHOWUSER(true)), 200)),
                     Value(ref)});
              },
              {payments});
  return out;
}

}  // namespace didodevo::reports
