#pragma once
// The services attached to one contract item (DELSERVJ, by the item's
// DELREF, in station order): JOBPRODSERVICELIST, the Services page of the
// contract item window, and SERVICELINKLISTJOB, the same list as a window
// of its own ("Services Attached To An Item", with the item's stock and
// size). A service is deleted as one change with its item: the item's
// SERVICES lose its cost (DEBIT = NETT + SERVICES) and its OLENGTH and
// OWIDTH the service's allowances. Services are added on the item form.
#include <QLineEdit>
#include <memory>
#include <vector>

#include "didodevo/data/quotes/delservj.h"
#include "didodevo/data/quotes/jobitem_list.h"
#include "peldll/windows/browse_data.h"

namespace clients {

// Deletes the services (their records) of the item items stands on, one
// change per service; one held elsewhere stays and the others are still
// tried. The number deleted.
int DeleteContractServices(didodevo::JOBITEMLIST& items, didodevo::DELSERVJ& services,
                           const std::vector<uint32_t>& recnos);

class JOBPRODSERVICELIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  // items stands on the contract item (borrowed).
  JOBPRODSERVICELIST(QObject* owner, didodevo::JOBITEMLIST& items);
  ~JOBPRODSERVICELIST() override;

  didodevo::DELSERVJ& services() const { return *services_; }
  // Shows the services of the item items stands on now.
  void GetData() override;
  bool DeleteOK() override { return false; }
  // "Confirm Delete Highlighted Service(s)?", then each one off its item.
  Q_INVOKABLE void DELETERECORD();
  void DeleteRecord() override { DELETERECORD(); }

 protected:
  didodevo::JOBITEMLIST& items_;
  std::unique_ptr<didodevo::DELSERVJ> services_;
};

class SERVICELINKLISTJOB : public JOBPRODSERVICELIST {
  Q_OBJECT

 public:
  SERVICELINKLISTJOB(QObject* owner, didodevo::JOBITEMLIST& items);
  QLineEdit* STOCKITEM = nullptr;
  void GetData() override;
};

}  // namespace clients
