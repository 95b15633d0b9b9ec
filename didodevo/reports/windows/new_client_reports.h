#pragma once
// The new clients reports of the reports menu's "Team Members":
//   REPNEWCLIENTLIST ("New Clients - List"): the clients opened in the
//     period for the chosen sales team members, each with its gross and
//     nett sales of the period (orders by their into-production or invoice
//     date; remakes are not sales; nett less the credits of payment type 4
//     allocated in the period). A double click or the context menu opens
//     the client on its Account or Payments tab. Printed through REPSTATS
//     and "repnewcl.rpt" (the name cut to the work table's 25 characters).
//   REPNEWCLIENTMONTH ("New Clients - Monthly"): per sales team member the
//     count of clients opened in each calendar month of the period, July to
//     June, and the total; a member without new clients has a row of
//     zeros, and months of different years share their column. Printed
//     through REPTOP50 and "repnewcm.rpt". Graph charts the selected
//     members' counts across the months.
// Both read the client, user, order, item and payment tables and write
// nothing to them.
#include "didodevo/reports/new_clients_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

class REPNEWCLIENTLIST : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPNEWCLIENTLIST(QObject* owner = nullptr);
  NewClientsCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  QWidget* CDCBASE(int tab);
  Q_INVOKABLE void CDCACCOUNT() { CDCBASE(2); }
  Q_INVOKABLE void CDCPAY() { CDCBASE(7); }
};

class REPNEWCLIENTMONTH : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPNEWCLIENTMONTH(QObject* owner = nullptr);
  NewClientsCriteria Criteria();
  void ProcessButton() override;
  bool PrintReport(int mode) override;
  // The selected members, in selection order, each a series of its counts
  // in the month columns July to June.
  void GraphButton() override;
  runtime::Array PrintHeadings() const;
};

}  // namespace didodevo::reports
