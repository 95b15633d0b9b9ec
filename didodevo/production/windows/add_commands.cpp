#include "didodevo/production/windows/add_commands.h"

#include <QMdiArea>

#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/windows/purge_dialog.h"
#include "didodevo/production/windows/sample_dialogs.h"
#include "didodevo/production/windows/default_stations.h"
#include "didodevo/production/windows/location_window.h"
#include "didodevo/production/windows/machine_window.h"
#include "didodevo/production/windows/production_lists.h"
#include "didodevo/production/windows/production_item_list.h"
#include "didodevo/production/production_batch.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "didodevo/production/windows/capacity_report.h"
#include "didodevo/production/windows/station_forms.h"
#include "didodevo/production/windows/stream_window.h"
#include "didodevo/production/windows/station_list.h"
#include "platform/gui/shell_frame.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/orders/item_actions.h"
#include "didodevo/production/windows/production_browsers.h"
#include "didodevo/production/schedule_generation.h"
#include "didodevo/production/windows/tag_stock_usage.h"
#include "didodevo/stock/windows/stock_take.h"
#include "didodevo/stock/windows/stock_usage_pages.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"

namespace didodevo::production {

namespace {

struct StationMenuLine {
  const char* list;
  const char* capacity;
  StationListKind kind;
  SecurityWord modules;
};

}  // namespace

void AddCommands(gui::Commands& commands) {
  // "Production Items Monitor": every window closes, then the user's
  // stations open again on their "Total Pending" page.
  commands.addCommand("PRODITEMLISTMONITOR",
                      [](gui::ShellFrame& shell) {
                        // Nothing to open: the windows stay and the user is told why.
                        if (StationsToOpen(UserStationsNow(), 4).empty()) {
                          pel2dll::InfoMessage(kNoStationsToMonitor);
                          return;
                        }
                        shell.mdiArea()->closeAllSubWindows();
                        PRODUCTIONSTATIONFORM(UserStationsNow(), shell, 4);
                      },
                      {didodevo::rights::kProduction});
  // Production Batches > List, on the Production and Optimising bars.
  commands.addWindow<PRODBATLIST>("PRODBATLIST",
                                  {didodevo::rights::kProduction | didodevo::rights::kOptimisingAssistant});
  // Utilities > Data Maintenance: it deletes on every workstation's tables,
  // so the user-administration right besides the module's.
  commands.addWindow<PURGE>("PURGE", {didodevo::rights::kUtilities, didodevo::rights::kUpdateEmployeeDetails});
  // Each kind's "List" and "List Capacity Status"; the cutting stations are
  // on the optimising bar too.
  const StationMenuLine lines[] = {
      {"STATIONCUTTING",
       "STATIONCUTTINGCAP",
       {"1", 31, 38},
       didodevo::rights::kProduction | didodevo::rights::kOptimisingAssistant},
      {"STATIONSERVICE", "STATIONSERVICECAP", {"2", 35, 39}, didodevo::rights::kProduction},
      {"STATIONWASH", "STATIONWASHCAP", {"7", 311, 313}, didodevo::rights::kProduction},
      {"STATIONPAINT", "STATIONPAINTCAP", {"6", 312, 314}, didodevo::rights::kProduction},
      {"STATIONTOUGH", "STATIONTOUGHCAP", {"3", 36, 40}, didodevo::rights::kProduction},
      {"STATIONASSEMBLY", "STATIONASSEMBLYCAP", {"5", 44, 43}, didodevo::rights::kProduction},
      {"STATIONDESPATCH", "STATIONDESPATCHCAP", {"4", 37, 41}, didodevo::rights::kProduction}};
  for (const StationMenuLine& l : lines) {
    StationListKind capacity = l.kind;
    capacity.list = false;
    commands.addWindow<STATIONLIST>(l.list, gui::Needs{l.modules, 0}, l.kind);
    commands.addWindow<STATIONLIST>(l.capacity, gui::Needs{l.modules, 0}, capacity);
  }
  // Utilities: every station, for maintenance.
  commands.addWindow<STATIONLIST>("SHOWSTATIONLIST", gui::Needs{didodevo::rights::kUtilities, 0},
                                  StationListKind{"", 319, 38, true});
  commands.addWindow<PRODUCTIONSTREAMLIST>("PRODUCTIONSTREAMLIST", gui::Needs{didodevo::rights::kUtilities, 0});
  commands.addWindow<DEFAULTSTATIONS>("DEFAULTSTATIONS", gui::Needs{didodevo::rights::kUtilities, 0});
  commands.addWindow<LOCATIONLIST>("LOCATIONLIST",
                                   gui::Needs{didodevo::rights::kProduction | didodevo::rights::kUtilities, 0});
  commands.addWindow<REBATCHLIST>("REBATCHLIST", gui::Needs{didodevo::rights::kProduction, 0});
  commands.addWindow<MACHINELIST>("MACHINELIST",
                                  gui::Needs{didodevo::rights::kProduction | didodevo::rights::kUtilities, 0});
  // Tagging > Tag Re Batch and Tag A Sample, on the active station window.
  commands.addCommand("TAGREBATCHSTATION",
                      [](gui::ShellFrame& shell) { (void)OpenStationDialog(shell, StationDialog::kRebatch); },
                      {didodevo::rights::kProduction});
  commands.addCommand("TAGSAMPLE",
                      [](gui::ShellFrame& shell) { (void)OpenStationDialog(shell, StationDialog::kSample); },
                      {didodevo::rights::kProduction});
  commands.addWindow<PRODITEMLIST>("PRODITEMLIST", gui::Needs{didodevo::rights::kProduction, 0});
  commands.addWindow<REPORTSTATIONCAPACITY>("REPORTSTATIONCAPACITY", gui::Needs{didodevo::rights::kProduction, 0});
  // The statistics' "Create Production Batch": the batch print dialog over
  // the selected rows' records, which makes the batch on its first print.
  auto& services = gui::Services::shell();
  (void)services.offer(kStationBatch, [](double station, const std::string& field, bool serviceLines,
                                         const std::vector<uint32_t>& recs) {
    StationBatchArgs args;
    args.station = station;
    args.batchField = field;
    args.serviceLines = serviceLines;
    args.records = recs;
    QWidget* owner = peldll::WindowOwner();
    auto* dialog = new STATIONBATCHREPORT(owner, std::move(args));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
  });
  // Re-Schedule Order places each line's stations through the production
  // schedule, in the change of the whole order.
  (void)services.offer(::didodevo::orders::kLineScheduler,
                       [](pel3dll::ScopedChange& change, DELIVERY& line, DELSERV& lineServices, INVOICE& order) {
                         auto* items = dynamic_cast<DELIVERYLIST*>(&line);
                         if (items == nullptr) return runtime::Date();
                         ScheduleSettings settings;
                         settings.buffers = GETOEBUFFER();
                         const auto bands = GETSERVICETHICK();
                         for (size_t i = 0; i < settings.bands.size() && i < bands.size(); ++i)
                           settings.bands[i] = bands[i].limit;
                         return SEQUENCEGENERATION(change, *items, lineServices, order, settings);
                       });
  // The stock item's usage pages and a size's order items show the
  // production's station grids.
  (void)services.offer(::didodevo::stock::kStationItemGrid,
                       [](peldll::BBROWSERCOLORBASE& grid, DELIVERYLISTPROD& items, bool location,
                          const std::string& kind) { STATIONITEMBROWSER(grid, items, location, kind, false); });
  // The stock take scans its sizes through the production's dialog.
  (void)services.offer(
      ::didodevo::stock::kStockTakeScan,
      [](::didodevo::stock::STOCKTAKE& take, const std::string& headline, const std::string& operation) {
        QWidget* owner = peldll::WindowOwner(&take);
        auto* d = new PRODUCTIONITEMSTOCKUSAGE(owner, take.oGrid, QString::fromStdString(headline),
                                               QString::fromStdString(operation));
        d->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog goes with the take it fills.
        QObject::connect(&take, &QObject::destroyed, d, &QWidget::close);
        // Opened from a timer, not by the shell: it takes the keys itself.
        d->show();
        d->raise();
        d->activateWindow();
      });
}

}  // namespace didodevo::production
