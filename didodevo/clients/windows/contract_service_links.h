#pragma once
// The services attached to one contract item (DELSERVJ, by the item's
// DELREF, in station order): JOBPRODSERVICELIST, the Services page of the
// contract item window, on the window's own item, contract and client (no
// window of its own lists them). A service is deleted as one change with
// its item: the item's SERVICES lose its cost (DEBIT = NETT + SERVICES)
// and its OLENGTH and OWIDTH the service's allowances. Add and Details open
// SERVICELINKFORMJOB on the item's stored services.
#include <memory>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/job.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "didodevo/pricing/windows/service_link_form.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::clients {

// A contract line's records (0: none): the item (JOBITEM), its stored
// service to change (DELSERVJ; 0 when adding), its contract (JOB) and the
// contract's client (CLIENT).
struct ContractLineRecords {
  uint32_t item = 0, line = 0, contract = 0, client = 0;
};

// SERVICELINKFORMJOB: the service form ("Services") of a contract item: a
// service added to the item, or one of its stored services changed, priced
// for the contract's client as an order item's is. The line, the item's
// allowances, SERVICES and DEBIT are written in one change that holds the
// contract; nothing is booked to the client and no credit is asked.
class SERVICELINKFORMJOB : public didodevo::pricing::SERVICELINKFORMITEM {
  Q_OBJECT

 public:
  // at: the records of the item, the line to change, the item's contract
  // and its client, each opened in a table of the form's own; refresh is
  // run after each save.
  SERVICELINKFORMJOB(QObject* owner, bool adding, const ContractLineRecords& at, std::function<void()> refresh = {});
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

}  // namespace didodevo::clients
