#pragma once
// STATIONDETAILS: the tabbed "Station Details" window of one production
// station. The pages offered depend on the module and the station's kind
// (StationTabs): in Utilities it is the maintenance window (details,
// machines, services, racks), in the production modules the station's work
// window. Of the pages, "Details" (STATIONFORM) and "Movement"
// (PRODUCTIONITEMS: the station's movements with tag-in and tag-out),
// "Machines" (STATIONMACHINE), "Statistics" (STATIONSTATS, with the
// header's dates and priorities), the schedule pages (STATIONSCHEDULE) and
// "Racks" (RACKLIST) are built. Apply saves the details page: a new station is
// appended with the next station number; a refused lock, a refused counter or a failed write keeps the window, in add
// mode for a new station, with what the user typed. Save and Exit closes only after a save. Outside Utilities the
// window never saves: its save buttons stay hidden.
//
// The Tagging menu's "Tag Into Station" and "Tag Out Of Station" reach the
// movement page through TAGINTOSTATION and TAGOUTOFSTATION.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "didodevo/data/production/proditem.h"
#include "didodevo/data/production/station.h"
#include "didodevo/production/station_kinds.h"
#include "didodevo/production/windows/tagging_dialog.h"
#include "peldll/windows/tab_data_window.h"

namespace grid {
class GlassGrid;
}

namespace didodevo::production {

class STATIONFORM;

// The tab ids whose pages are built.
bool StationPageBuilt(int id);

// PRODUCTIONITEMS: the "Movement" page: the station's movement rows and
// the tag-in and tag-out dialogs.
class PRODUCTIONITEMS : public peldll::PelDataWindow {
  Q_OBJECT

 public:
  PRODUCTIONITEMS(QObject* owner, double station);
  ~PRODUCTIONITEMS() override;

  grid::GlassGrid* movements() const { return grid_; }
  PRODUCTIONITEMTAG* tagging() const { return dialog_; }
  Q_INVOKABLE void TAGINTOSTATION();
  Q_INVOKABLE void TAGOUTOFSTATION();
  // "View Attached File" of the item scanned, and the "Summary" of the
  // current row's item at this station.
  Q_INVOKABLE void VIEWATTACHEDFILE();
  Q_INVOKABLE void VIEWFORM();
  // "Print Delivery Docket(s)" of the open tag-out dialog.
  Q_INVOKABLE void PRINTDELIVERYDOCKETS();
  void Refresh();
  // The page's menu groups, then the tagging lines the station's
  // monitoring flags leave out greyed.
  void SetMenu(const std::vector<int>& codes = {}) override;

 protected:
  // Alt I and Alt O tag in and out while the focus is on the page, whatever
  // the bar's letters are and whether the bar's lines are on.
  bool event(QEvent* event) override;

 private:
  double station_;
  std::unique_ptr<PRODITEM> moves_;
  grid::GlassGrid* grid_ = nullptr;
  QPointer<PRODUCTIONITEMTAG> dialog_;
};

class STATIONDETAILS : public peldll::TabDataWindow {
  Q_OBJECT

 public:
  // station: the opener's station table, on the station (the window keeps
  // a table of its own on that record); extra: {new station, first tab, the kind's "Create
  // Production Batch" menu kind}; caller: the list's grid, refreshed after
  // each save.
  STATIONDETAILS(QObject* owner, std::shared_ptr<STATION> station, const runtime::Array& extra,
                 peldll::BBROWSERCOLORBASE* caller = nullptr);
  // A user's station window: the station by reference, on page (9
  // "Movement"), over a station table of its own.
  STATIONDETAILS(QWidget* parent, double station, int page = 9);
  ~STATIONDETAILS() override;

  double station() const;
  STATION& stationTable() const { return *station_; }
  // The movement page's grid and open tagging dialog; nullptr when none.
  grid::GlassGrid* movements() const;
  PRODUCTIONITEMTAG* tagging() const;
  STATIONFORM* form() const;

  QLabel* MDESCRIPT = nullptr;
  QLineEdit* MSTATIONREF = nullptr;
  QLineEdit* MLOW = nullptr;
  QLineEdit* MHIGH = nullptr;
  QLineEdit* MSDATE = nullptr;
  QLineEdit* MEDATE = nullptr;
  QPushButton* CALCULATEBUTTON = nullptr;

  Q_INVOKABLE void TAGINTOSTATION();
  Q_INVOKABLE void TAGOUTOFSTATION();
  Q_INVOKABLE void VIEWATTACHEDFILE();
  Q_INVOKABLE void PRINTDELIVERYDOCKETS();
  // The caption of the selected tab.
  QString CURRENTTABCAPTION() const;
  void ShowPage(int tab);
  void STATSCONTROLSENABLE();
  // "Calculate Stats": the statistics page over the header's dates and
  // priorities.
  void CALCULATE();
  void STATSCONTROLSKILL();

  void GetData() override;
  bool ApplyButton() override;

 protected:
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry& entry) override;
  void SetButtonsForTab() override;
  void showEvent(QShowEvent* event) override;

 private:
  PRODUCTIONITEMS* movementPage() const;

  std::shared_ptr<STATION> station_;
  int batchKind_ = 38;
};

}  // namespace didodevo::production
