/*
 * Drives the list of services: it fills the grid, opens the details window on a chosen page, and
 * adds and deletes services. The grid, the list and the details windows work on one shared
 * SERVICELIST, so the row the cursor stands on is the one that commands act on. The page commands
 * all go through DISPLAYTAB and differ only in the page they pass. Deletion runs in a fixed order:
 * confirmation, a search of the tables that name services, the service row itself, then its rows
 * in PSSSLINK.DBF.
 */
#include "didodevo/pricing/windows/services_list.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/pricing/windows/column_values.h"
#include "didodevo/pricing/windows/service_details.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "platform/xbase/table.h"

namespace didodevo::pricing {

namespace {

// Opens a table of the data folder when it is there.
std::unique_ptr<xbase::Table> OpenData(const std::string& file) {
  // A null result means the table did not open; callers test it before they move through rows.
  auto t = std::make_unique<xbase::Table>();
  // Any letter case of the file name, as other programs wrote it.
  if (!t->open(pel3dll::SetDataPath() + file).ok()) return nullptr;
  return t;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A new table or column that stores a service reference has to be entered here, or
// ServiceInUse will not look at it.
const std::vector<ServiceUser>& ServiceUsers() {
  // Order, quote, stock component, purchase and job item services, client
  // special and pending prices and service codes, the stations' services,
  // the component services, and the settings naming a service: each band's
  // minimum toughened service and the EDI shape service.
  static const std::vector<ServiceUser> users = {
      {"DELSERV.DBF", {"SERVICEREF"}},
      {"DELSERVQ.DBF", {"SERVICEREF"}},
      {"DELSERVS.DBF", {"SERVICEREF"}},
      {"DELSERVP.DBF", {"SERVICEREF"}},
      {"DELSERVJ.DBF", {"SERVICEREF"}},
      {"CLISERV.DBF", {"SERVICEREF"}},
      {"CLISERVP.DBF", {"SERVICEREF"}},
      {"CService.dbf", {"SERVICEREF"}},
      {"STATSERV.DBF", {"SERVICEREF"}},
      {"CONSTRUC.DBF", {"SERVGPO", "SERVSCO", "SERVHOLE", "SERVRCS", "SERVCOUT"}},
      {"GCP.DBF", {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"}},
      {"GLASS.DBF", {"EDISHSERV"}}};
  return users;
}

// Reads each table row by row without an index and stops at the first match, so an unused service
// costs a full pass over the tables. One matching column is enough: a CONSTRUC.DBF row with the
// service only in SERVHOLE returns "CONSTRUC.DBF".
std::string ServiceInUse(double serviceRef) {
  for (const ServiceUser& user : ServiceUsers()) {
    auto t = OpenData(user.file);
    if (!t) continue;
    std::vector<std::string> columns;
    for (const std::string& c : user.columns) {
      // Columns the opened table does not have are dropped once here, so the row loop reads only
      // fields that exist.
      if (t->fieldPos(c) > 0) columns.push_back(c);
    }
    if (columns.empty()) continue;
    for (bool more = t->goTop(); more && !t->eof(); more = t->skip(1)) {
      if (t->deleted()) continue;
      for (const std::string& c : columns) {
        if (NumberIn(*t, c) == serviceRef) return user.file;
      }
    }
  }
  return {};
}

void SERVICEBROWSER(peldll::BBROWSERCOLOR& g, didodevo::SERVICELIST& services, bool fieldsOnly) {
  g.use(&services, {"TYPE", "SERVALOW", "LNOLABEL", "OESHORT", "SERVICEREF", "CORVANREF"});
  if (!fieldsOnly) {
    auto* price = g.addColumn(grid::GridColumn("UNITCHARGE", 'C', [](xbase::DataServer& s) {
      return runtime::Value(didodevo::PricingText(NumberIn(s, "PRICING")));
    }));
    price->setCaption("Unit Charge");
    price->setLength(25);
    price->setWidth(80);
    g.openColumn(price, 2);
    auto* exported = g.addColumn(grid::GridColumn(services, services.fieldPos("SEXPORT")));
    exported->setCaption("Export");
    exported->setWidth(50);
    g.openColumn(exported, 4);
    // Unlike the other computed columns, this one ignores the server it is handed and captures the
    // services object by reference. That object must therefore live as long as the grid can still
    // draw the column.
    auto* station = g.addColumn(grid::GridColumn("STATION", 'C', [&services](xbase::DataServer&) {
      return runtime::Value(services.SHOWSTATION("STATIONREF"));
    }));
    station->setCaption("Station");
    station->setLength(40);
    station->setWidth(120);
    g.openColumn(station, 5);
    // Shows the opposite of the stored flag: PLEXCLUDE true gives false here, and PLEXCLUDE false,
    // or a value that is not logical, gives true.
    auto* list = g.addColumn(grid::GridColumn("PLIST", 'L', [](xbase::DataServer& s) {
      const runtime::Value v = s.fieldGet("PLEXCLUDE");
      return runtime::Value(!(v.isLogic() && v.logic()));
    }));
    list->setCaption("P List");
    list->setWidth(50);
    g.openColumn(list, 6);
  }
  const std::pair<const char*, const char*> captions[] = {{"LNOLABEL", "No Label"},  {"OESHORT", "O/E S/Cut"},
                                                          {"SERVICEREF", "Ref."},    {"CORVANREF", "Corvan Ref."},
                                                          {"SERVALOW", "Allowance"}, {"TYPE", "Service"}};
  for (const auto& [field, caption] : captions) {
    // Columns are looked up by field name and skipped when absent, so these settings serve both
    // forms of the grid.
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  }
  for (const auto& [field, width] : std::initializer_list<std::pair<const char*, int>>{
           {"LNOLABEL", 50}, {"OESHORT", 50}, {"SERVICEREF", 70}, {"CORVANREF", 70}, {"SERVALOW", 70}}) {
    if (auto* c = g.getColumn(field)) c->setWidth(width);
  }
  g.SetColorCondition({});
  g.SetWindow({{"TYPE", 0, 1, "service"}, {"SERVICEREF", 0, 2, "servref"}}, {322}, 0);
}

SERVICESLIST::SERVICESLIST(QObject* owner, const runtime::Array& extra)
    : BrowseData(owner, nullptr, extra), services_(std::make_shared<didodevo::SERVICELIST>()) {
  setWindowTitle("List of Services");
  SERVICEBROWSER(*oGrid, *services_, false);
  setAMenu({3, 1, 4, 322});
}

// The grid lets go of the services before the members are destroyed, since its columns read from
// that object.
SERVICESLIST::~SERVICESLIST() { oGrid->use(nullptr); }

// An empty list, or a cursor past the end, yields null unless a new record is asked for. The
// window gets its own share of the services object and deletes itself on close, whereupon last_
// turns null by itself.
SERVICEDETAILS* SERVICESLIST::DISPLAYTAB(bool newRecord, int page) {
  if (!newRecord && (!services_ || services_->eof())) return nullptr;
  auto* w = new SERVICEDETAILS(peldll::WindowOwner(owner()), services_, newRecord, page, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

void SERVICESLIST::ViewForm() { DISPLAYTAB(false, kDetailsPage); }
void SERVICESLIST::AddRecord() {
  if (!didodevo::GETHEADOFFICE()) {
    DISPLAYTAB(true, kDetailsPage);
    return;
  }
  // With a head office, adding runs as a modal dialog. The details page opens afterwards only when
  // RESULT is above 0; a cancelled dialog leaves the list as it was.
  didodevo::headoffice::SERVICEHEADOFFICE add(peldll::WindowOwner(owner()), oGrid);
  add.exec();
  if (add.RESULT > 0) ViewForm();
}
void SERVICESLIST::SERVICELISTEDGE() { DISPLAYTAB(false, kAllowancePage); }
void SERVICESLIST::SERVICELISTSTAT() { DISPLAYTAB(false, kStationPage); }
void SERVICESLIST::SERVICELISTANN() { DISPLAYTAB(false, kAnnealedPage); }
void SERVICESLIST::SERVICELISTTOU() { DISPLAYTAB(false, kToughenedPage); }
void SERVICESLIST::SERVICELISTLAM() { DISPLAYTAB(false, kLaminatedPage); }
void SERVICESLIST::SERVICELISTMAN() { DISPLAYTAB(false, kManufacturedPage); }
void SERVICESLIST::SERVICELISTSUP() { DISPLAYTAB(false, kSupplierPage); }
void SERVICESLIST::SERVICELISTMIN() { DISPLAYTAB(false, kMinimumPage); }

void SERVICESLIST::DeleteRecord() {
  if (!services_ || services_->eof()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Item(s)?")) return;
  // Read before the deletion, because the links further down are matched by this number after the
  // service row has gone.
  const double ref = NumberIn(*services_, "SERVICEREF");
  if (!ServiceInUse(ref).empty()) {
    pel2dll::WarningMessage("Service In Use - Cannot Delete");
    return;
  }
  {
    // The block ends the edit, and with it its hold on the row, before the links are touched. If
    // the lock, the deletion or the commit fails, the method returns here and the links stay with
    // their service.
    pel2dll::RecordEdit edit(*services_, pel2dll::EditMode::kLock);
    if (!edit || !edit.deleteRecord() || !edit.commit(xbase::kNotifyDelete)) return;
  }
  // The service is gone: its stream links follow.
  if (auto links = OpenData("PSSSLINK.DBF"); links && links->fieldPos("SERVICEREF") != 0) {
    for (bool more = links->goTop(); more && !links->eof(); more = links->skip(1)) {
      // Deletion only marks a row, so rows already marked can still come up and are passed over. A
      // link that cannot be locked is left and the loop goes on to the next.
      if (links->deleted() || NumberIn(*links, "SERVICEREF") != ref) continue;
      pel2dll::RecordEdit link(*links, pel2dll::EditMode::kLock);
      if (link && link.deleteRecord()) (void)link.commit(0);
    }
  }
  oGrid->refresh();
}

}  // namespace didodevo::pricing
