#pragma once
// REPCLIENTOVERDUE ("Clients Overdue"): the clients with money overdue,
// either as the last aged trial balance left it or as the real-time ageing
// stands now, with the 60-day and 90-day amounts, the client's last
// payment and a line of account notes. A client whose overdue amounts are
// both credits or nil is not listed; one above 0 and one below is, with
// their sum as its total. "Email" prepares, for each selected client, an
// e-mail from the chosen letter template merged for the client and its
// primary contact. A double click or the context menu opens the client on
// its Account, Payments, History or Notes tab. The rows print through the
// work table REPATB and "repodue.rpt"; nothing is written to the clients.
#include "didodevo/reports/client_overdue_run.h"
#include "peldll/reports/report_centre.h"

namespace didodevo::reports {

// One e-mail the "Email" button prepares.
struct OverdueMail {
  double clientRef = 0;
  std::string address;  // the client's e-mail address
  std::string subject;  // the template's subject, else its name
  std::string body;     // the template merged for the client
};
// The e-mails of the template (its KEY) for the clients (references, in
// order); a client no longer on file is skipped. Empty with *problem set
// when no template is chosen or it is not found (the texts to show).
std::vector<OverdueMail> OverdueMails(double letterKey, const std::vector<double>& clients, std::string* problem);

class REPCLIENTOVERDUE : public peldll::ReportCentre {
  Q_OBJECT

 public:
  explicit REPCLIENTOVERDUE(QObject* owner = nullptr);

  void ProcessButton() override;
  bool PrintReport(int mode) override;
  runtime::Array PrintHeadings() const;
  // "Email": an e-mail window per selected client; nothing without a
  // selected row.
  Q_INVOKABLE void EMAILSEND();
  // The client of the current row on a tab of the client window.
  QWidget* CDCBASE(int tab);
  Q_INVOKABLE void CDCACCOUNT() { CDCBASE(2); }
  Q_INVOKABLE void CDCPAY() { CDCBASE(7); }
  Q_INVOKABLE void CDCHISTORY() { CDCBASE(3); }
  Q_INVOKABLE void CDCNOTES() { CDCBASE(16); }
  // The e-mail windows the last EMAILSEND opened.
  const std::vector<QWidget*>& lastMails() const { return mails_; }

 private:
  std::vector<QWidget*> mails_;
};

}  // namespace didodevo::reports
