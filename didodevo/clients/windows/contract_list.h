#pragma once
// CONTRACTLIST ("List of Contracts"): every contract, highest number first,
// with its client's name; each command of the Contracts menu opens the
// contract window on the highlighted contract at its page. Contracts are
// neither added nor deleted here (a new one comes from the client's
// Contracts page).
#include "didodevo/data/quotes/job.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

class JOBDETAILS;

class CONTRACTLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit CONTRACTLIST(QObject* owner);
  ~CONTRACTLIST() override;
  didodevo::JOBBLIST& contracts() { return contracts_; }

  // The contract window on the highlighted contract at page.
  JOBDETAILS* DISPLAYTAB(bool newContract, int page);
  bool DeleteOK() override { return false; }
  void ViewForm() override;
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void CONTRACTCOSTINGS();
  Q_INVOKABLE void CONTRACTHISTORY();
  Q_INVOKABLE void CONTRACTITEMS();
  Q_INVOKABLE void CONTRACTNOTES();
  Q_INVOKABLE void CONTRACTORDERS();
  Q_INVOKABLE void CONTRACTORDERITEMS();
  Q_INVOKABLE void CONTRACTPAYMENT();
  Q_INVOKABLE void CONTRACTSTATISTICS();
  Q_INVOKABLE void CONTRACTFILES();
  Q_INVOKABLE void CONTRACTPO();

 private:
  didodevo::JOBBLIST contracts_;
};

}  // namespace didodevo::clients
