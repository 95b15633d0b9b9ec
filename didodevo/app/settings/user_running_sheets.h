#pragma once
// USERRUNNINGSHEET ("Running Sheets"): the running sheets a driver drives,
// in run-date order, a page of the user details window in the Production
// module. View opens a sheet on its Orders page, Add a new sheet with the
// user as its driver; Delete is the list's, refused while a sheet still
// holds orders or items. Nothing on the page is saved by Apply.
#include <QPointer>
#include <memory>

#include "didodevo/data/production/runningsheet.h"
#include "didodevo/data/settings/users.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::delivery {
class RUNSHTDETAILS;
}

namespace didodevo {

class USERRUNNINGSHEET : public peldll::BrowseData {
  Q_OBJECT

 public:
  // users: the details window's users table, standing on the driver.
  USERRUNNINGSHEET(QObject* owner, USERS& users);
  ~USERRUNNINGSHEET() override;
  RUNNINGSHEET& sheets() const { return *sheets_; }
  // The driver's pay number the page lists; 0 for no user.
  double payNo() const { return payNo_; }
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  void ViewForm() override;
  Q_INVOKABLE void ADDRECORD();
  void DeleteRecord() override;
  delivery::RUNSHTDETAILS* lastDetails() const;

 private:
  std::shared_ptr<RUNNINGSHEET> sheets_;
  double payNo_ = 0;
  QPointer<delivery::RUNSHTDETAILS> last_;
};

}  // namespace didodevo
