#pragma once
// The services attached to one contract item (DELSERVJ, by the item's
// DELREF, in station order): JOBPRODSERVICELIST, the Services page of the
// contract item window, and SERVICELINKLISTJOB, the same list as a window
// of its own ("Services Attached To An Item", with the item's stock and
// size). A service is deleted as one change with its item: the item's
// SERVICES lose its cost (DEBIT = NETT + SERVICES) and its OLENGTH and
// OWIDTH the service's allowances. Add and Details open SERVICELINKFORMJOB
// on the item's stored services.
#include <QLineEdit>
#include <memory>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

// SERVICELINKFORMJOB: the service form ("Services") of a contract item: a
// service added to the item, or one of its stored services changed, priced
// for the contract's client as an order item's is. The line, the item's
// allowances, SERVICES and DEBIT are written in one change that holds the
// contract; nothing is booked to the client and no credit is asked.
class SERVICELINKFORMJOB : public didodevo::pricing::SERVICELINKFORMITEM {
  Q_OBJECT

 public:
  // items stands on the item, services (its stored services) on the line
  // to change; contract on the item's contract; client (may be null) on its
  // client; refresh is run after each save.
  SERVICELINKFORMJOB(QObject* owner, bool adding, didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                     didodevo::JOB& contract, didodevo::CLIENTPARENT* client, std::function<void()> refresh = {});
};

// Deletes the services (their records) of the item items stands on, one
// change per service; one held elsewhere stays and the others are still
// tried. The number deleted.
int DeleteContractServices(didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                           const std::vector<uint32_t>& recnos);

class JOBPRODSERVICELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // items stands on the contract item; contract on its contract, client on
  // its client (all borrowed; without a contract nothing is added).
  JOBPRODSERVICELIST(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB* contract = nullptr,
                     didodevo::CLIENTPARENT* client = nullptr);
  ~JOBPRODSERVICELIST() override;

  didodevo::DELSERVJ& services() const { return *services_; }
  // Shows the services of the item items stands on now.
  void GetData() override;
  bool DeleteOK() override { return false; }
  // "Confirm Delete Highlighted Service(s)?", then each one off its item.
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }
  // The service form on a new service of the item, or on the highlighted one.
  Q_INVOKABLE void ADDRECORD() { Open(true); }
  Q_INVOKABLE void VIEWFORM() { Open(false); }
  void ViewForm() override { Open(false); }
  SERVICELINKFORMJOB* Open(bool adding);

 protected:
  didodevo::JOBITEMLIST& items_;
  didodevo::JOB* contract_ = nullptr;
  didodevo::CLIENTPARENT* client_ = nullptr;
  std::unique_ptr<didodevo::DELSERVJ> services_;
};

class SERVICELINKLISTJOB : public JOBPRODSERVICELIST {
  Q_OBJECT

 public:
  SERVICELINKLISTJOB(QObject* owner, didodevo::JOBITEMLIST& items, didodevo::JOB* contract = nullptr,
                     didodevo::CLIENTPARENT* client = nullptr);
  QLineEdit* STOCKITEM = nullptr;
  void GetData() override;
};

}  // namespace didodevo::clients
