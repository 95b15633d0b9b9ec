/*
 * Shows one station's work for one schedule tab and passes the chosen rows to transfer, batch,
 * report and export windows. Build turns kind and tab into an index tag, limits the table to the
 * station and has a browser function set up the grid. If it stops early, it attaches no table, and
 * rows() answers null for a grid without one. Servicing kinds walk service lines with the order
 * items following by relation; the other kinds walk the items directly. Transfers are modal and
 * end in Reload, while the batch dialog stays open and reloads the page when destroyed.
 */
#include "didodevo/production/windows/station_schedule.h"

#include "didodevo/orders/common_openers.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "didodevo/production/windows/production_browsers.h"
#include "didodevo/production/windows/station_item_report.h"
#include "didodevo/production/station_kinds.h"
#include "didodevo/production/windows/station_transfer.h"
#include "didodevo/production/windows/stream_transfer_dialog.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/grid_export.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

// The tab selects a column and the kind a row: kind "5" on tab 13 gives column 3, "ASSEMCSCHE",
// while kind "1" on the same tab gives an empty string. The kind must match exactly, without
// padding, and an unknown kind or tab also gives an empty string.
std::string ScheduleTag(const std::string& kind, int tab) {
  const struct {
    const char* kind;
    const char* tabs[5];  // 4, 5, 6, 13, 14
  } kTags[] = {{"1", {"CUTBATCH", "CUTPEND", "CUTACTUAL", "", ""}},
               {"2", {"STATSCHED", "STATPEND", "STATACTUAL", "", ""}},
               {"6", {"STATSCHED", "STATPEND", "STATACTUAL", "", ""}},
               {"7", {"WASHSCHED", "WASHPEND", "WASHACTUAL", "", ""}},
               {"3", {"TOUGHSCHED", "TOUGHPEND", "TOUGHACTUA", "", ""}},
               {"5", {"ASSEMSCHED", "ASSEMPEND", "ASSEMACTUA", "ASSEMCSCHE", "ASSEMCPEND"}},
               {"4", {"DELSCHED", "DELPEND", "DELACTUAL", "", ""}}};
  int i = -1;
  switch (tab) {
    case 4:
      i = 0;
      break;
    case 5:
      i = 1;
      break;
    case 6:
      i = 2;
      break;
    case 13:
      i = 3;
      break;
    case 14:
      i = 4;
      break;
    default:
      return {};
  }
  for (const auto& k : kTags) {
    if (kind == k.kind) return k.tabs[i];
  }
  return {};
}

// Works byte by byte: "A/B: ../x" first becomes "A_B_ .._x" and then "A_B_ __x". An empty title,
// or one of single dots and spaces only, ends as "Export".
std::string SafeExportName(const std::string& title) {
  std::string out;
  // The byte is taken as unsigned so that those above 127, as in UTF-8 text, are not negative and
  // mistaken for control characters.
  for (unsigned char c : runtime::AllTrim(title)) {
    if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      out += '_';
    else
      out += static_cast<char>(c);
  }
  // No "..", no name of dots only, no leading dot (a hidden file).
  for (size_t p; (p = out.find("..")) != std::string::npos;) out.replace(p, 2, "_");
  while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  if (out.size() > 100) out.resize(100);
  return out.empty() ? std::string("Export") : out;
}

STATIONSCHEDULE::STATIONSCHEDULE(QObject* owner, double station, const std::string& kind, int tab, std::string title)
    : BrowseData(owner, nullptr, {}), station_(station), kind_(kind), tab_(tab), title_(std::move(title)) {
  setObjectName("STATIONSCHEDULE");
  oGrid->setSelectionMode(grid::SelectionMode::kMultiple);
  // Tabs 13 and 14 meet none of these tests and get no GridSet call here.
  if (tab == 4) oGrid->GridSet(11);
  if (tab == 5) oGrid->GridSet(9);
  if (tab == 6) oGrid->GridSet(10);
  Build();
}

STATIONSCHEDULE::~STATIONSCHEDULE() { oGrid->use(nullptr); }

xbase::DataServer* STATIONSCHEDULE::rows() const {
  // The grid is asked first because Build creates the tables before its checks, so an existing
  // table does not prove that the page was set up. When there are service lines, they are the rows
  // and items_ merely follows them.
  if (!oGrid->server()) return nullptr;
  return lines_ ? static_cast<xbase::DataServer*>(lines_.get()) : items_.get();
}

void STATIONSCHEDULE::Reload() {
  xbase::DataServer* t = rows();
  if (!t) return;
  (void)t->goTop();
  oGrid->refresh();
  oGrid->goTop();
}

void STATIONSCHEDULE::ViewForm() {
  xbase::DataServer* t = rows();
  if (!t || t->eof() || !items_) return;
  // A service line's order is its item's (the relation keeps the item on it).
  const double order = items_->eof() ? 0 : items_->fieldGet("ORDER").number();
  // A service line without a matching item leaves the order at 0, and then nothing opens.
  if (order > 0) (void)gui::Services::shell().call(didodevo::orders::kOpenOrderNumber, order, 2);
}

void STATIONSCHEDULE::Build() {
  const std::string tag = ScheduleTag(kind_, tab_);
  if (tag.empty()) return;
  items_ = std::make_unique<DELIVERYLISTPROD>();
  peldll::TableObject* t = items_.get();
  const bool services = kind_ == "2" || kind_ == "6";
  if (services) {
    lines_ = std::make_unique<DELSERVLIST>();
    t = lines_.get();
    // The relation set below finds items by reference, so the item table must be in DELREF order
    // before it.
    if (!items_->isOpen() || !items_->setOrder("DELREF")) return;
  }
  // The tag is chosen before the scope, since the scope's keys are read against the current order.
  if (!t->isOpen() || !t->setOrder(tag)) return;
  const std::string key = runtime::Str(station_, 6);
  (void)t->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)t->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  // The relation is set before goTop so that the first line already has its item in place.
  if (services) (void)lines_->table().setRelation(items_->table(), "delref");
  (void)t->goTop();
  if (services) {
    STATIONSERVICEBROWSER(*oGrid, *lines_, *items_);
  } else {
    STATIONITEMBROWSER(*oGrid, *items_, true, kind_, true);
  }
}

void STATIONSCHEDULE::TRANSFERSTAT() {
  xbase::DataServer* t = rows();
  if (!t) return;
  std::vector<uint32_t> recnos = oGrid->selectedRecnos();
  // Without a selection the current row is taken. The numbers are records of the table that rows()
  // returns, so at a servicing station they are service lines and not items.
  if (recnos.empty() && !t->eof()) recnos.push_back(t->recNo());
  if (recnos.empty()) return;
  QWidget* owner = peldll::WindowOwner(this);
  STATIONTRANSFER dialog(owner, station_, recnos);
  dialog.exec();
  Reload();
}

void STATIONSCHEDULE::REPSTATIONVOLUME() {
  QObject* owner = peldll::WindowOwner(this);
  // The report takes the station and the tab only, so the rows selected here have no bearing on
  // it.
  auto* w = new STATIONREPORT(owner, station_, tab_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
}

void STATIONSCHEDULE::PRODUCTIONBATCHPRINT() {
  const TransferFields fields = TransferFieldsOf(kind_);
  StationBatchArgs args;
  args.station = station_;
  args.batchField = fields.batch;
  args.serviceLines = fields.serviceLines;
  // The dialog is not modal and may outlive this page, so the callback holds a guarded pointer and
  // answers with an empty selection once the grid is gone.
  QPointer<peldll::BBROWSERCOLOR> grid = oGrid;
  args.selection = [grid] { return grid ? grid->selectedRecnos() : std::vector<uint32_t>{}; };
  QWidget* owner = peldll::WindowOwner(this);
  auto* dialog = new STATIONBATCHREPORT(owner, std::move(args));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The rows put into the batch show it when the dialog is done.
  connect(dialog, &QObject::destroyed, this, [this] { Reload(); });
  batchDialog_ = dialog;
  dialog->show();
}

std::vector<double> STATIONSCHEDULE::ChosenItems() {
  std::vector<double> delrefs;
  xbase::DataServer* t = rows();
  if (!t) return delrefs;
  std::vector<uint32_t> recnos = oGrid->selectedRecnos();
  if (recnos.empty() && !t->eof()) recnos.push_back(t->recNo());
  // Reading the references moves the table that the grid also uses, so its position is noted here
  // and restored after the loop.
  const uint32_t at = t->recNo();
  for (uint32_t r : recnos) {
    if (t->goTo(r) && !t->eof()) delrefs.push_back(t->fieldGet("DELREF").number());
  }
  (void)t->goTo(at);
  return delrefs;
}

void STATIONSCHEDULE::TRANSFERPS() {
  // Passes item references rather than record numbers, so rows of both tables reach the dialog in
  // the same form.
  const std::vector<double> delrefs = ChosenItems();
  if (delrefs.empty()) return;
  QWidget* owner = peldll::WindowOwner(this);
  PRODUCTIONSTREAMTRANSFER dialog(owner, station_, delrefs);
  dialog.exec();
  Reload();
}

QWidget* STATIONSCHEDULE::BROWSEREXPORT() {
  if (!rows()) return nullptr;
  QObject* owner = peldll::WindowOwner(parent());
  QWidget* w = peldll::OpenGridExport(owner, oGrid, runtime::AllTrim(title_));
  if (!w) pel2dll::WarningMessage("Export Not Available");
  return w;
}

}  // namespace didodevo::production
