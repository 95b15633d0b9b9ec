#pragma once
// SERVICESLIST: the list of services ("List of Services"), from which a
// service's details window opens on one of its pages, a service is added,
// and a service that nothing uses is deleted. The list and its details
// windows share one SERVICELIST object.
//
// A service is deleted only when no table or setting that names services
// holds it (ServiceUsers); its stream links go only after the
// service itself is gone.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "didodevo/data/services/service.h"
#include "peldll/windows/browse_data.h"

namespace didodevo::pricing {

class SERVICEDETAILS;

// A file (in the data folder) and its columns that name a service.
struct ServiceUser {
  std::string file;
  std::vector<std::string> columns;
};
const std::vector<ServiceUser>& ServiceUsers();
// The first of them holding the service; empty when none does.
std::string ServiceInUse(double serviceRef);

// Sets up a services grid; fieldsOnly leaves out the computed columns.
void SERVICEBROWSER(peldll::BBROWSERCOLOR& grid, didodevo::SERVICELIST& services, bool fieldsOnly);

class SERVICESLIST : public peldll::BrowseData {
  Q_OBJECT

 public:
  explicit SERVICESLIST(QObject* owner, const runtime::Array& extra = {});
  ~SERVICESLIST() override;

  didodevo::SERVICELIST* services() const { return services_.get(); }
  SERVICEDETAILS* lastDetails() const { return last_; }

  // The details window on the current service (or a new one) at a page.
  SERVICEDETAILS* DISPLAYTAB(bool newRecord, int page);
  void ViewForm() override;
  // "Details": the record's window, as a double click opens it.
  Q_INVOKABLE void VIEWFORM() { ViewForm(); }
  Q_INVOKABLE void AddRecord();
  Q_INVOKABLE void DeleteRecord() override;
  Q_INVOKABLE void SERVICELISTEDGE();
  Q_INVOKABLE void SERVICELISTSTAT();
  Q_INVOKABLE void SERVICELISTANN();
  Q_INVOKABLE void SERVICELISTTOU();
  Q_INVOKABLE void SERVICELISTLAM();
  Q_INVOKABLE void SERVICELISTMAN();
  Q_INVOKABLE void SERVICELISTSUP();
  Q_INVOKABLE void SERVICELISTMIN();

 private:
  std::shared_ptr<didodevo::SERVICELIST> services_;
  QPointer<SERVICEDETAILS> last_;
};

}  // namespace didodevo::pricing
