/*
 * Lets the user choose a first day and stations, runs the fourteen-day capacity calculation and
 * shows, prints or charts its rows. The constructor fills the station list, and ProcessButton
 * turns the selection into criteria and hands the run to the report centre. The day it used stays
 * in first_, from which both PrintHeadings and GraphButton rebuild the day captions, so a run has
 * to come before either has meaningful captions.
 */
#include "didodevo/production/windows/capacity_report.h"

#include <QFontMetrics>

#include "didodevo/data/reports/repstcap.h"
#include "didodevo/production/windows/capacity_report_run.h"
#include "didodevo/production/station_picks.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/app/shell_window.h"
#include "peldll/graphs/report_chart_open.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

constexpr const char* kLayout = "RepStCap";

}  // namespace

REPORTSTATIONCAPACITY::REPORTSTATIONCAPACITY(QObject* owner, const runtime::Array& extra)
    : ReportCentre(owner, nullptr, extra) {
  setObjectName("REPORTSTATIONCAPACITY");
  setWindowTitle("Station Capacity");
  cReportName = kLayout;
  SetDates(1, 0, runtime::Date::Today().addDays(1));
  // "As At :" is wider than the "End " the label was placed for; the start
  // date it could run into is not shown.
  const int need = QFontMetrics(oDATETEXT2->font()).horizontalAdvance(oDATETEXT2->text()) + 6;
  // QRect::right() is left + width - 1, hence the + 1: a label at left 100 with width 40 has right
  // 139, and a need of 55 moves left to 85, giving width 55. The right edge stays put, so the
  // label keeps its distance from the date field.
  if (oDATETEXT2->width() < need) {
    QRect g = oDATETEXT2->geometry();
    g.setLeft(g.right() + 1 - need);
    oDATETEXT2->setGeometry(g);
  }
  runtime::Array stations;
  for (const StationPick& p : ASTATION("", ""))
    stations.emplace_back(runtime::Array{runtime::Value(p.first), runtime::Value(p.second)});
  SetListBox2("Stations", stations, 0);
  lNoGraph = false;
  oGraphButtonSuper->show();
}

// A chart opened from here lives on its own: once the grid is gone it
// draws an empty chart.
REPORTSTATIONCAPACITY::~REPORTSTATIONCAPACITY() = default;

void REPORTSTATIONCAPACITY::ProcessButton() {
  CapacityReportCriteria criteria;
  // The end date is the report's first day; the run counts forward from it.
  criteria.first = eDate();
  first_ = criteria.first;
  // The chosen stations in list order; " Not Specified" is no station.
  for (int i = 0; i < oListBox2->count(); ++i) {
    QListWidgetItem* item = oListBox2->item(i);
    if (!item->isSelected()) continue;
    const runtime::Value ref = peldll::ListItemValue(item);
    if (!ref.isNumber() || ref.number() == 0) continue;
    criteria.stations.emplace_back(runtime::Trim(item->text().toStdString()), ref.number());
  }
  SetForProcess(true);
  // The lambda holds criteria by reference, so the run must be over before this method returns.
  // The shape takes the same first day as the run, which keeps captions and figures aligned.
  Run(CapacityReportShape(criteria.first),
      [&criteria](const peldll::RunProgress& progress) { return RunCapacityReport(criteria, progress); });
}

runtime::Array REPORTSTATIONCAPACITY::PrintHeadings() const {
  const std::string caption = windowTitle().toStdString();
  const runtime::Date start = sDate();
  // Order matters, as the layout reads these by position: four general values come first, so day 1
  // lands in head5 and day 14 in head18.
  runtime::Array heads{
      runtime::Value(peldll::LicenceName()), runtime::Value(caption),
      runtime::Value((start.isBlank() ? std::string() : runtime::DTOC(start)) + " to " + runtime::DTOC(eDate())),
      runtime::Value(Box1() ? 0.0 : 1.0)};
  // The day headings of the grid the print copies.
  for (int n = 1; n <= kReportDays; ++n) heads.emplace_back(CapacityDayHeading(first_, n));
  return heads;
}

bool REPORTSTATIONCAPACITY::PrintReport(int mode) {
  // The work table must exist before the base class prints, and it is released on failure and
  // success alike.
  oReportServer = std::make_unique<REPSTATIONCAPACITY>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  const std::string caption = windowTitle().toStdString();
  peldll::AEmailgoprint({runtime::Value(caption)}, 1, kLayout, mode, PrintHeadings(), kLayout, 1, false);
  oReportServer.reset();
  return true;
}

// The chosen stations' quantities across the fourteen days.
void REPORTSTATIONCAPACITY::GraphButton() {
  runtime::Array days;
  for (int n = 1; n <= kReportDays; ++n) {
    const std::string heading = CapacityDayHeading(first_, n);
    days.emplace_back(runtime::Array{runtime::Value(heading), runtime::Value(heading)});
  }
  // Rows are matched to the chart by their trimmed station text; a value that is not text gives an
  // empty name.
  runtime::Array rows = peldll::SelectedRowChoices(*oBBROWSER1, [](xbase::DataServer& s) {
    const runtime::Value v = s.fieldGet("Station");
    return v.isText() ? runtime::Trim(v.text()) : std::string();
  });
  runtime::Array kinds{runtime::Value(runtime::Array{runtime::Value("Quantity"), runtime::Value(1)})};
  graph_ = peldll::OpenReportChart(*this, rows, 1, kinds, 1, days, 0, peldll::kConfigSimpleColumn, 0, {}, 0);
}

}  // namespace didodevo::production
