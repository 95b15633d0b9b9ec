/*
 * Serves a family of year-to-date volume windows from one base class. Each derived constructor
 * passes its YtdGroup and sets the layout, captions and criteria boxes; the base class then reads
 * those boxes, runs RunYtdVolumes, prints and charts. ProcessButton stores title_ and aGroupNames,
 * which PrintReport and GraphButton use later, so the report must be run first. Differences
 * between the windows are settled by group_, by the stored settings and by which list boxes exist.
 */
#include "didodevo/reports/windows/ytd_volumes.h"

#include "didodevo/business/app_getters.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/reports/repssale.h"
#include "didodevo/reports/windows/client_row.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/stock/windows/stock_sales_chart.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/graphs/report_chart_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

using runtime::Value;

REPYTDVOLUMESBASE::REPYTDVOLUMESBASE(QObject* owner, YtdGroup group) : ReportCentre(owner), group_(group) {}

YtdCriteria REPYTDVOLUMESBASE::Criteria() {
  YtdCriteria c;
  c.group = group_;
  c.start = sDate();
  c.end = eDate();
  c.withTax = Box2();
  // Code 1 is "Into Production" in the box BaseCriteria fills; any other value means the invoiced
  // date.
  c.intoProduction = ComboBox2() == 1;
  c.branches = ListBoxSelection1();
  // Not every window creates the team and area lists, so their pointers are tested first; where a
  // list is absent its criteria keep their defaults.
  if (oListBox3) {
    c.team = ListBoxSelection3();
    // Tells the run whether team members were picked at all, as opposed to an empty selection.
    c.teamListed = !c.team.empty();
  }
  if (oListBox4) c.areas = ListBoxSelection4();
  c.includeInactive = Box1();
  return c;
}

void REPYTDVOLUMESBASE::ProcessButton() {
  const YtdCriteria criteria = Criteria();
  // Fixed at the time of the run, so that a print names the date basis the rows were read with,
  // whatever the box shows by then.
  title_ = windowTitle().toStdString() + (criteria.intoProduction ? " - Into Production Date" : " - Invoiced Date");
  aGroupNames = didodevo::stock::StockSalesGroups(criteria.end);
  (void)Run(YtdShape(group_), [&](const peldll::RunProgress& progress) { return RunYtdVolumes(criteria, progress); });
  // Client Details is offered only for the groups whose rows are clients. The menu is set after
  // Run, and only if there is a browser to carry it.
  if (oBrowser && (group_ == YtdGroup::kClient || group_ == YtdGroup::kRepClients))
    oBrowser->ContextMenuSet({{"CDCACCOUNT", "Client Details"}});
}

void REPYTDVOLUMESBASE::CDCACCOUNT() { OpenClientOfRow(*this, 2); }

// The report type outranks the window's own layout. In the sales rep window "Standard" prints
// layout_, "repytdv2", while "Top nn Style" gives "reptop50" and "Totals" gives "repytdv3".
std::string REPYTDVOLUMESBASE::PrintLayout() const {
  const int type = ComboBox1();
  if (type == 3) return "repytdv3";
  if (type == 2) return "reptop50";
  return layout_;
}

runtime::Array REPYTDVOLUMESBASE::PrintHeadings() const {
  return {
      Value(peldll::LicenceName()), Value(title_),      Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate())),
      Value(cListBoxReportLabel),   Value(rowCaption_), Value(secondRowCaption_)};
}

bool REPYTDVOLUMESBASE::PrintReport(int mode) {
  oReportServer = std::make_unique<REPSSALE>();
  // A refusal by the base class skips the print only: the table object is released and true is
  // returned either way.
  if (ReportCentre::PrintReport(mode)) {
    const std::string layout = PrintLayout();
    peldll::AEmailgoprint({Value(title_)}, 1, layout, mode, PrintHeadings(), layout, 1, false);
  }
  oReportServer.reset();
  return true;
}

void REPYTDVOLUMESBASE::GraphButton() {
  const auto text = [](xbase::DataServer& s) { return didodevo::stock::ChartRowText(s, "SEARCHNAME"); };
  const runtime::Array months = didodevo::stock::StockChartMonths(aGroupNames);
  const runtime::Array measures = didodevo::stock::ChartPairs({{"Value $", 1}, {"Orders", 2}});
  // The client window charts by the SEARCHNAME column and passes the selected clients as a
  // separate list.
  if (group_ == YtdGroup::kClient) {
    runtime::Array clients = peldll::SelectedRowChoices(*oBBROWSER1, text);
    peldll::OpenReportChart(*this, peldll::ColumnChoice(*oBBROWSER1, "SEARCHNAME"), 1, measures, 1, months, 0,
                            peldll::kConfigAnnualRows, 0, clients, 0);
    return;
  }
  // The other groups pass the rows themselves as the first choice. For rep clients that is the
  // single entry "Clients"; otherwise it is one entry per selected row.
  runtime::Array rows = group_ == YtdGroup::kRepClients ? didodevo::stock::ChartPairs({{"Clients", 1}})
                                                        : peldll::SelectedRowChoices(*oBBROWSER1, text);
  peldll::OpenReportChart(*this, rows, 1, measures, 2, months, 0, chartConfiguration_, 0, {}, 0);
}

namespace {

// The {text, value} form in which the boxes below take their entries.
Value Pair(const char* text, double value) { return Value(runtime::Array{Value(text), Value(value)}); }

}  // namespace

// The criteria every window of the family shows.
static void BaseCriteria(REPYTDVOLUMESBASE& w, bool totals) {
  runtime::Array branches;
  for (const auto& [name, number] : GETBRANCHDATAARRAY()) branches.push_back(Pair(name.c_str(), number));
  w.SetListBox1("Branch", branches, 1);
  w.SetCheckBox2("Include GST");
  // PrintLayout tests these codes, so a new type needs a case there too. "Totals" is offered only
  // by the sales rep and rep client windows, which pass true.
  runtime::Array types{Pair("Standard", 1), Pair("Top nn Style", 2)};
  if (totals) types.push_back(Pair("Totals", 3));
  w.SetComboBox1("Report Type", types, 1);
  w.SetComboBox2("Date", {Pair("Into Production", 1), Pair("Invoiced", 2)}, 2);
  w.SetDatesThisYear();
}

// Fills the list that Criteria reads through oListBox4; windows that do not call this run without
// a choice of areas.
static void AreaList(REPYTDVOLUMESBASE& w) { w.SetListBoxDB<RUNAREA>("Areas", "RUNAREA", "AREANAME", "AREAREF", 1, 4); }

REPYTDVOLUMESCLIENT::REPYTDVOLUMESCLIENT(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kClient) {
  setObjectName("REPYTDVOLUMESCLIENT");
  layout_ = "repytdv";
  BaseCriteria(*this, false);
  chartConfiguration_ = 2;
  setWindowTitle("Client YTD Volumes");
  cExportName = "Client YTD Volumes";
}

REPYTDVOLUMESSALESREP::REPYTDVOLUMESSALESREP(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kSalesRep) {
  setObjectName("REPYTDVOLUMESSALESREP");
  layout_ = "repytdv2";
  BaseCriteria(*this, true);
  // Handed to the chart by GraphButton, which uses it for every group except kClient.
  chartConfiguration_ = 3;
  runtime::Array team = SALESPERSONARRAY();
  SetListBox3("Sales Team", team, 1);
  SetCheckBox1("Include Inactive Team Members");
  AreaList(*this);
  setWindowTitle("Sales Rep YTD Volumes");
  cExportName = "Sales Rep YTD Volumes";
  rowCaption_ = "Sales Rep";
}

// Adds neither a team nor an area list, so only the base criteria narrow the report.
REPYTDVOLUMESINDUSTRY::REPYTDVOLUMESINDUSTRY(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kIndustry) {
  setObjectName("REPYTDVOLUMESINDUSTRY");
  layout_ = "repytdv2";
  BaseCriteria(*this, false);
  setWindowTitle("Industry YTD Volumes");
  cExportName = "Industry YTD Volumes";
  rowCaption_ = "Industry";
}

REPYTDVOLUMESDELIVERY::REPYTDVOLUMESDELIVERY(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kDelivery) {
  setObjectName("REPYTDVOLUMESDELIVERY");
  layout_ = "repytdv2";
  BaseCriteria(*this, false);
  setWindowTitle("Delivery Area YTD Volumes");
  cExportName = "Delivery Area YTD Volumes";
  rowCaption_ = "Delivery Area";
}

REPYTDVOLUMESORDERENTRY::REPYTDVOLUMESORDERENTRY(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kOrderEntry) {
  setObjectName("REPYTDVOLUMESORDERENTRY");
  layout_ = "repytdv2";
  BaseCriteria(*this, false);
  runtime::Array team = SALESPERSONARRAY();
  // Uses the same third list as the sales rep window, so Criteria picks up the choice without code
  // for this group.
  SetListBox3("Sales Team Member", team, 1);
  SetCheckBox1("Include Inactive Team Members");
  setWindowTitle("Order Entry YTD Volumes");
  cExportName = "Order Entry YTD Volumes";
  rowCaption_ = "Team Member";
}

// Each row is a client under a sales rep, hence two row captions in the headings and the Client
// Details menu that ProcessButton adds for this group.
REPYTDVOLUMESREPCLIENTS::REPYTDVOLUMESREPCLIENTS(QObject* owner) : REPYTDVOLUMESBASE(owner, YtdGroup::kRepClients) {
  setObjectName("REPYTDVOLUMESREPCLIENTS");
  layout_ = "repytdv2";
  BaseCriteria(*this, true);
  chartConfiguration_ = 2;
  runtime::Array team = SALESPERSONARRAY();
  SetListBox3("Sales Team", team, 1);
  AreaList(*this);
  setWindowTitle("Sales Rep Client YTD Volumes");
  cExportName = "Sales Rep Client YTD Volumes";
  rowCaption_ = "Client";
  secondRowCaption_ = "Sales Rep";
}

}  // namespace didodevo::reports
