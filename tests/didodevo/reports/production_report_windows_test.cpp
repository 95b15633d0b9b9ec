// The NCR reports on a small folder: which NCR orders count (period edges,
// the created or printed date, undelivered ones, a missing NCR, an order
// that is no remake), their rows and totals counted by hand; the grids
// against their work tables and layouts; and each window from its menu
// line in the running program, processed, previewed and printed to PDF and
// read back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QPointer>
#include <QTest>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <algorithm>
#include <set>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repncrs.h"
#include "didodevo/data/reports/repncrv.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/reports/reppvol.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/ncr_reports_run.h"
#include "didodevo/reports/rebatch_reports_run.h"
#include "didodevo/reports/rebatch_ytd_run.h"
#include "didodevo/stock/stock_sales_base.h"
#include "didodevo/reports/windows/ncr_reports.h"
#include "didodevo/reports/on_time_reports_run.h"
#include "didodevo/reports/open_orders_run.h"
#include "didodevo/reports/service_items_run.h"
#include "didodevo/reports/service_volumes_run.h"
#include "didodevo/reports/table_scan.h"
#include "didodevo/reports/special_service_prices_run.h"
#include "didodevo/reports/station_volumes_run.h"
#include "didodevo/reports/station_reports_run.h"
#include "didodevo/reports/windows/on_time_reports.h"
#include "didodevo/reports/windows/open_orders_reports.h"
#include "didodevo/reports/windows/rebatch_reports.h"
#include "didodevo/reports/windows/service_reports.h"
#include "didodevo/reports/windows/service_volumes.h"
#include "didodevo/reports/sorted_walk.h"
#include "didodevo/purchasing/windows/goods_on_order.h"
#include "didodevo/reports/windows/special_service_prices.h"
#include "didodevo/reports/windows/station_reports.h"
#include "didodevo/reports/windows/station_volumes.h"
#include "didodevo/production/windows/station_item_report.h"
#include "didodevo/production/windows/station_schedule_report.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "didodevo/production/windows/station_schedule.h"
#include "didodevo/production/windows/station_window.h"
#include "didodevo/data/reports/repssale.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/window_services.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/graphs/report_centre_graph.h"
#include "peldll/tables/tables.h"
#include "platform/report/layout_json.h"
#include "peldll/reports/report_turn.h"
#include "tests/didodevo/reports/report_held_elsewhere.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/didodevo/clients/client_tables_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace production_report_windows_test {

namespace fs = std::filesystem;
using clienttest::Add;
using runtime::Date;
using runtime::Value;

// December 2026 is the period of nearly every run here, and the fixtures place records exactly on
// these two days and on 30 November and 1 January beside them. Moving either date changes which of
// those edge records count, and with them the rows and totals worked out by hand.
const Date kDecFirst = Date::FromYmd(2026, 12, 1);
const Date kDecLast = Date::FromYmd(2026, 12, 31);

// Formats a numeric value in twelve places with two decimals and trims the padding, so 2 reads
// "2.00" and 0 reads "0.00". The expected rows are compared as such text, which keeps them
// readable and leaves differences past the second decimal out of the comparison.
std::string Money(const Value& v) { return runtime::AllTrim(runtime::Str(v.number(), 12, 2)); }

// Reasons 1 Chipped, 2 Wrong size; origins 1 Cutting, 2 Toughening, 5
// Despatch; action 1 Remake. NCR 1 (chipped at toughening, of order 90),
// NCR 2 (wrong size, origin 12), NCR 3 (reason 7 without text, origin 0).
// NCR orders of December 2026, by creation date:
//  500 SMITH GLAZING (warning) 01/12, delivered, printed 05/12, NCR 1:
//      110 without tax, 3 pieces, 2 m2, first sold for 100;
//  501 BAYVIEW 31/12, undelivered, NCR 2: 50, 3 pieces, 0.75 m2;
//  502 BAYVIEW 15/12, delivered, printed 02/01/2027, NCR 3: 20, 1 piece;
//  505 BAYVIEW 20/12, delivered, NCR 9 (missing): 30, no items.
// Not counted: 503 (no NCR), 504 (30/11, before the period).
class NcrReports : public shelltest::ProgramShell {
 protected:
  // The edition and programSize_ are read as the shell starts, so a derived fixture that wants the
  // program's own size sets programSize_ before it calls this function. The records go in after
  // the start, and derived fixtures add theirs after this call, on top of the clients and orders
  // made here.
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(programSize_ ? Start(0) : Start());
    // A code is the number of the column holding its text: reason 1 reads A1, reason 2 reads A2.
    // NCR 3 carries reason 7, past the two held here, so the volumes show it blank and the
    // statistics put it under Not Specified.
    Add<peldll::Tables>({{"TITLE", std::string("NCR REASON")},
                         {"ELEMENTS", 2.0},
                         {"A1", std::string("Chipped")},
                         {"A2", std::string("Wrong size")}});
    // Columns A3 and A4 are left empty on purpose of numbering: Despatch has to stay in A5 because
    // an origin's number picks its column. No NCR of the fixture starts at Despatch, yet its
    // heading is looked for in the printed statistics.
    Add<peldll::Tables>({{"TITLE", std::string("NCR ORIGIN")},
                         {"ELEMENTS", 5.0},
                         {"A1", std::string("Cutting")},
                         {"A2", std::string("Toughening")},
                         {"A5", std::string("Despatch")}});
    Add<peldll::Tables>({{"TITLE", std::string("NCR ACTION")}, {"ELEMENTS", 1.0}, {"A1", std::string("Remake")}});
    // The WARNING mark is what turns up as "E" in the fifth cell of this client's volume rows; the
    // other client has none and shows a blank there. Expected rows therefore read "[E]" for SMITH
    // GLAZING and "[ ]" for BAYVIEW WINDOWS.
    Add<CLIENT>({{"CLIENTREF", 1.0}, {"SEARCHNAME", std::string("SMITH GLAZING")}, {"WARNING", true}});
    Add<CLIENT>({{"CLIENTREF", 2.0}, {"SEARCHNAME", std::string("BAYVIEW WINDOWS")}});
    // This is the one NCR with an original order, so the 90 at the end of order 500's expected row
    // comes from NCRORDER here. The rows of the other NCR orders end in 0.
    Add<NCR>({{"NCRREF", 1.0},
              {"NCRREASON", 1.0},
              {"NCRORIGIN", 2.0},
              {"NCRACTION", 1.0},
              {"NCRORDER", 90.0},
              {"NOTES", std::string("Edge chipped in the rack")}});
    // Origin 12 lies beyond the five origins of the code table. The volumes show no origin text
    // for it ("Wrong size//"), and the statistics, which have nine origin columns, count it in
    // column 8 together with origin 0 and a missing NCR.
    Add<NCR>({{"NCRREF", 2.0}, {"NCRREASON", 2.0}, {"NCRORIGIN", 12.0}});
    Add<NCR>({{"NCRREF", 3.0}, {"NCRREASON", 7.0}});
    // Traced into the report: cost 100 and delivery 10 give the value 110.00, the two items below
    // give 2 + 1 = 3 pieces, 1.5 + 0.5 = 2.00 m2 and 80 + 20 = 100.00 first sold for. Its creation
    // date is the period's first day, so it also tests that edge.
    Order(500, 1, 1, Date::FromYmd(2026, 12, 1), Date::FromYmd(2026, 12, 3), Date::FromYmd(2026, 12, 5), 100, 10);
    Item(500, 2, 1.5, 80);
    Item(500, 1, 0.5, 20);
    // The last day of the period and no delivery date: the order is listed only when the
    // undelivered ones are asked for. It then comes last in the rows although its record stands
    // second, which shows that the rows follow the date and not the order in which records were
    // added.
    Order(501, 2, 2, kDecLast, Date(), Date(), 50, 0);
    Item(501, 3, 0.75, 0);
    // Created in December and printed on 2 January, this order separates the two date bases: by
    // creation date it is listed on 15/12/2026, by printed date it falls outside the period.
    Order(502, 2, 3, Date::FromYmd(2026, 12, 15), Date::FromYmd(2026, 12, 16), Date::FromYmd(2027, 1, 2), 20, 0);
    Item(502, 1, 0.25, 15);
    // An order without an NCR reference, with figures (999, nine pieces, 9 m2) far from the
    // others' so that counting it by mistake would show in whichever total took it.
    Order(503, 1, 0, Date::FromYmd(2026, 12, 10), Date::FromYmd(2026, 12, 11), Date(), 999, 0);
    Item(503, 9, 9, 0);
    // Delivered on 2 December but created on 30 November. As it is left out by creation date, the
    // delivery date serves only to tell delivered orders from undelivered ones there, not to place
    // an order in the period.
    Order(504, 1, 1, Date::FromYmd(2026, 11, 30), Date::FromYmd(2026, 12, 2), Date(), 77, 0);
    // NCR 9 has no record and the order has no items. It still counts, with its cost of 30, blank
    // texts, original order 0 and no pieces; in the statistics it joins Not Specified, origin
    // column 8.
    Order(505, 2, 9, Date::FromYmd(2026, 12, 20), Date::FromYmd(2026, 12, 21), Date(), 30, 0);
    Layouts({"repncrv", "RepNCRS"});
  }
  // Blank dates are left out of the new record instead of being written to it. The tax is set to a
  // tenth of the cost to show that the reports leave it out: order 500 cannot prove it, as its tax
  // and its delivery charge are both 10, but order 501 does, with cost 50, tax 5 and a listed
  // value of 50.00.
  static void Order(double order, double client, double ncr, Date created, Date delivered, Date printed, double cost,
                    double delivery) {
    std::map<std::string, Value> v{{"ORDER", order}, {"CLIENTREF", client},  {"NCRREF", ncr},    {"INVDATE", created},
                                   {"COST", cost},   {"DELIVCHG", delivery}, {"STAX", cost / 10}};
    if (!delivered.isBlank()) v["DELDATE"] = delivered;
    if (!printed.isBlank()) v["PRINTEDI"] = printed;
    Add<INVOICE>(v);
  }
  // Transaction type 3 marks a line of goods throughout these fixtures; a line given type 1
  // elsewhere in them is expected to be skipped. ncrValue is what the piece was first sold for and
  // lands in the last money column of the volumes.
  static void Item(double order, double pieces, double metres, double ncrValue) {
    Add<DELIVERY>(
        {{"ORDER", order}, {"PIECES", pieces}, {"METRES", metres}, {"NCRVALUE", ncrValue}, {"TRANTYPE", 3.0}});
  }
  // Basis 1 places an order by its creation date and basis 2 by its printed date. The defaults
  // give the commonest case of the tests: created in December, delivered orders only.
  static NcrCriteria Period(int basis = 1, bool undelivered = false) {
    NcrCriteria c;
    c.start = kDecFirst;
    c.end = kDecLast;
    c.dateBasis = basis;
    c.includeUndelivered = undelivered;
    return c;
  }
  // "order client email date | units volume value sales | reason/origin/action orig".
  static std::vector<std::string> VolumeRows(const peldll::ReportRows& r) {
    // Cells are taken by their position in the volumes' grid: 1 the order, 0 the client, 4 the
    // warning mark, 3 the date of the chosen basis, 5 pieces, 6 metres, 11 value, 12 first sale, 7
    // to 9 the three texts, 2 the original order. A column inserted in the grid shifts them, and
    // this text has to follow.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::NTrim(row[1].number()) + " " + runtime::AllTrim(row[0].text()) + " [" + row[4].text() +
                    "] " + runtime::DTOC(row[3].date()) + " | " + runtime::NTrim(row[5].number()) + " " +
                    Money(row[6]) + " " + Money(row[11]) + " " + Money(row[12]) + " | " +
                    runtime::AllTrim(row[7].text()) + "/" + runtime::AllTrim(row[8].text()) + "/" +
                    runtime::AllTrim(row[9].text()) + " " + runtime::NTrim(row[2].number()));
    return out;
  }
  // "reason: total value/qty; origin n value/qty ..." (origins with a value or qty only).
  static std::vector<std::string> StatRows(const NcrStatistics& s) {
    // The reason's text is left untrimmed between the brackets, so the leading blank of " Not
    // Specified" is part of what is checked. The number after it is 2 for the criteria Period()
    // makes and 1 for the empty period's criteria, whose fifth value is 1.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : s.rows.rows) {
      std::string t = "[" + row[1].text() + "] " + runtime::NTrim(row[0].number()) + ": " + Money(row[2]) + "/" +
                      runtime::NTrim(row[3].number());
      // From cell 4 on, nine pairs follow, one per origin: the value at 2 + 2n and the quantity at
      // 3 + 2n. Origin 1 is cells 4 and 5, origin 2 cells 6 and 7, origin 9 cells 20 and 21.
      for (int n = 1; n <= 9; ++n) {
        const double d = row[2 + 2 * n].number(), v = row[3 + 2 * n].number();
        // A pair is left out when both its cells are zero, which keeps the expected lines short. A
        // value without pieces still shows, and so would pieces without a value.
        if (d != 0 || v != 0) t += "; " + std::to_string(n) + " " + Money(Value(d)) + "/" + runtime::NTrim(v);
      }
      out.push_back(t);
    }
    return out;
  }
  // Opens a window the way a user does, by the menu line whose method has this name. The line is
  // looked up in the shell's present menu, so the module holding it must have been opened first
  // with runCommand. The ASSERTs end this helper alone, which is why callers test the result of
  // Active() before they use it.
  void Choose(const char* symbol) {
    peldll::CorvanMenu* bar = Shell().Menu();
    ASSERT_NE(bar, nullptr);
    const int id = bar->GetIDByMethod(symbol);
    ASSERT_GT(id, 0) << symbol;
    // Asked before the trigger so that a disabled line fails here under its own symbol, and not
    // later as a window that did not open.
    ASSERT_TRUE(bar->IsItemEnabled(id)) << symbol;
    QAction* line = bar->actionOf(id);
    ASSERT_NE(line, nullptr) << symbol;
    line->trigger();
    // The trigger may leave work to the event loop; letting it run here means the new window is
    // the active child by the time the caller asks for it.
    QApplication::processEvents();
  }
  template <class T>
  T* Active() {
    // Gives null both when no child window is active and when the active one is of another class,
    // so callers follow it with ASSERT_NE. With a base class as T it accepts the windows derived
    // from it, which lets one loop drive several reports.
    return qobject_cast<T*>(Shell().activeChildWindow());
  }
  // With GLASS_SCREENSHOT_DIR set: the window as "<name>.png" and the first
  // page of the printed PDF as "<name>-page.png".
  void Pictures(const char* name, const std::string& pdf) {
    // In a run without the variable the function ends here, so neither the picture nor the
    // pdftoppm program is needed for the tests to pass.
    const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    shelltest::SavePicture(Shell(), (std::string(name) + ".png").c_str());
    const std::string command = "pdftoppm -png -singlefile -r 70 -f 1 -l 1 '" + pdf + "' '" + std::string(dir) + "/" +
                                name + "-page' 2>/dev/null";
    // Once pictures are asked for, a failing conversion fails the test: a wrong path or an absent
    // pdftoppm does not pass as a picture quietly left out. The command is in the message because
    // its own error output is thrown away.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The program's own layouts in the data folder's report folder.
  static void Layouts(std::initializer_list<const char*> names) {
    // Names are used as written, in the source folder and in the report folder, so on a file
    // system that tells cases apart "RepNCRS" and "repncrv" have to match the layout files' own
    // spelling.
    for (const char* name : names) {
      std::string from(GLASS_SOURCE_DIR);
      from.append("/didodevo/layouts/").append(name).append(".rpt");
      std::string to = pel3dll::SetRptPath();
      to.append(name).append(".rpt");
      // Overwriting lets a derived fixture or a test copy a layout that is already there; without
      // the option copy_file throws when the target exists.
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
  }
  // Has to be true before NcrReports::SetUp runs, where it chooses Start(0) over Start(). Setting
  // it in a test's body comes too late, as the shell is up by then; the two on-screen fixtures set
  // it first thing in their SetUp.
  bool programSize_ = false;  // the shell as the program sizes it on its screen
  // Runs f with every report preview closed as soon as it shows; the number shown.
  static int Previewed(const std::function<void()>& f) {
    // A preview is modal: f() does not return until it is closed. The timer goes on firing inside
    // the preview's own event loop, and that is what closes it; without the watch a test that
    // opens a preview would wait there for a user.
    QTimer watch;
    int shown = 0;
    QObject::connect(&watch, &QTimer::timeout, [&shown] {
      QWidget* w = QApplication::activeModalWidget();
      // The class is checked by name so that another modal window is neither counted nor closed. A
      // caller that expects no preview gets 0, one that expects a single preview gets 1.
      if (w && w->inherits("report::PreviewWindow")) {
        ++shown;
        w->close();
      }
    });
    // Started before f() because nothing after f() runs while a preview is open, and stopped
    // straight after it so that later windows of the test are left alone.
    watch.start(20);
    f();
    watch.stop();
    return shown;
  }
};

// The three cases differ in one choice at a time: delivered orders by creation date, the same with
// the undelivered, then by printed date. In the last one order 500 appears under 05/12/2026, the
// day it was printed, instead of 01/12/2026.
TEST_F(NcrReports, VolumesListEachNcrOrderOfThePeriodOnItsChosenDate) {
  const struct {
    const char* name;
    NcrCriteria criteria;
    std::vector<std::string> rows;
  } cases[] = {
      {"created, delivered only: both period ends, a missing NCR, an NCR without texts",
       Period(),
       {"500 SMITH GLAZING [E] 01/12/2026 | 3 2.00 110.00 100.00 | Chipped/Toughening/Remake 90",
        "502 BAYVIEW WINDOWS [ ] 15/12/2026 | 1 0.25 20.00 15.00 | // 0",
        "505 BAYVIEW WINDOWS [ ] 20/12/2026 | 0 0.00 30.00 0.00 | // 0"}},
      {"with the undelivered one on the last day",
       Period(1, true),
       {"500 SMITH GLAZING [E] 01/12/2026 | 3 2.00 110.00 100.00 | Chipped/Toughening/Remake 90",
        "502 BAYVIEW WINDOWS [ ] 15/12/2026 | 1 0.25 20.00 15.00 | // 0",
        "505 BAYVIEW WINDOWS [ ] 20/12/2026 | 0 0.00 30.00 0.00 | // 0",
        "501 BAYVIEW WINDOWS [ ] 31/12/2026 | 3 0.75 50.00 0.00 | Wrong size// 0"}},
      {"by the printed date: 502 printed in January, the others never",
       Period(2, true),
       {"500 SMITH GLAZING [E] 05/12/2026 | 3 2.00 110.00 100.00 | Chipped/Toughening/Remake 90"}},
  };
  // Run first under the setting the program starts with; the loop below then repeats the cases
  // with each way of reading forced, so a difference between the two shows as a row that differs
  // under one share only.
  for (const auto& c : cases) EXPECT_EQ(VolumeRows(RunNcrVolumes(c.criteria, peldll::NoProgress)), c.rows) << c.name;
  // Found through the tag's walk or in a pass of the orders: the same rows.
  for (const double share : {0.0, 2.0}) {
    // Of the two shares, 0 sends the run to a pass over the orders and 2 keeps it on the tag's
    // walk. The call hands back the setting it replaces.
    const WalkThenPass was = SetWalkThenPass({0, share});
    for (const auto& c : cases)
      EXPECT_EQ(VolumeRows(RunNcrVolumes(c.criteria, peldll::NoProgress)), c.rows) << c.name << ", share " << share;
    // The setting outlives the run, so it is put back before the next round. Only EXPECTs stand
    // between the change and this line; a wrong row is reported and the restore still happens.
    SetWalkThenPass(was);
  }
  // An abort keeps the rows so far.
  int calls = 0;
  // The progress function answers true twice and false at its third call. A false asks the run to
  // stop, which it reports through its aborted flag, and no more than one of the period's three
  // rows may have been gathered by then.
  const peldll::ReportRows cut = RunNcrVolumes(Period(), [&](unsigned, unsigned) { return ++calls < 3; });
  EXPECT_TRUE(cut.aborted);
  EXPECT_LE(cut.rows.size(), 1u);
}

TEST_F(NcrReports, StatisticsSpreadEachReasonOverItsOrigins) {
  const struct {
    const char* name;
    NcrCriteria criteria;
    std::vector<std::string> rows;
    int count;
    double value;
  } cases[] = {
      {"origins 0 and a missing NCR count as 8; Not Specified first",
       Period(1, true),
       {"[ Not Specified] 2: 50.00/1; 8 50.00/1", "[Chipped] 2: 110.00/3; 2 110.00/3",
        "[Wrong size] 2: 50.00/3; 8 50.00/3"},
       4,
       210},
      {"delivered only",
       Period(),
       {"[ Not Specified] 2: 50.00/1; 8 50.00/1", "[Chipped] 2: 110.00/3; 2 110.00/3"},
       3,
       160},
      {"an empty period keeps its Not Specified row",
       {Date::FromYmd(2027, 3, 1), Date::FromYmd(2027, 3, 31), 1, true, 1},
       {"[ Not Specified] 1: 0.00/0"},
       0,
       0},
  };
  // The count and the value are the run's own totals, beside its rows. In the empty period both
  // are 0 while one row remains, so callers cannot take a row for proof that an order was found.
  for (const auto& c : cases) {
    const NcrStatistics s = RunNcrStats(c.criteria, peldll::NoProgress);
    EXPECT_EQ(StatRows(s), c.rows) << c.name;
    EXPECT_EQ(s.count, c.count) << c.name;
    EXPECT_DOUBLE_EQ(s.value, c.value) << c.name;
  }
}

// Guards three descriptions of one report that are kept apart: the grid's columns, the fields of
// the work table and the fields its printed layout asks for. A column renamed or narrowed in one
// of them shows here before it shows as an empty or cut-off field on paper.
TEST_F(NcrReports, TheGridsAgreeWithTheirWorkTablesAndLayouts) {
  const struct {
    const char* layout;
    const peldll::ReportStructure& shape;
    const peldll::TableDesc& work;
  } reports[] = {{"repncrv", NcrVolumesShape(), REPNCRV::Description()},
                 {"RepNCRS", NcrStatsShape(), REPNCRS::Description()}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.layout);
    report::Layout layout;
    const xbase::Status read =
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + r.layout + ".rpt", &layout);
    ASSERT_TRUE(read.ok()) << read.message();
    // The check returns its findings as text, one entry a difference, so that expected ones can be
    // taken out by name and the rest printed in full when the comparison below fails.
    std::vector<std::string> problems = peldll::ReportShapeProblems(r.layout, r.shape, r.work, &layout);
    // Neither report writes GST; the volumes' grid carries four decimals
    // its work table keeps by its own width.
    std::erase_if(problems, [](const std::string& p) {
      // Matching is by substring: a finding goes when one of these names occurs anywhere in its
      // text. Adding a short name to the list can therefore hide findings on other columns that
      // contain it.
      for (const char* known : {"GST", "VOLUME"})
        if (p.find(known) != std::string::npos) return true;
      return false;
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
  // The statistics' values and quantities (a re-batch's metres) keep their
  // two decimals in the work table.
  for (int n = 1; n <= 9; ++n)
    for (const std::string column : {"D", "V"}) {
      // Column positions count from 1 and the description's vector from 0, hence the minus one.
      // The ASSERT comes first because a position of 0 would turn into a huge index after the
      // cast.
      const int pos = REPNCRS::Description().ColumnPos(column + std::to_string(n));
      ASSERT_GT(pos, 0) << column << n;
      EXPECT_EQ(REPNCRS::Description().columns[static_cast<size_t>(pos - 1)].decimals, 2) << column << n;
    }
}

// Drives the window from start to paper: open it from the menu, set the period, process, preview,
// print to PDF and read the text back. The rows themselves are settled by the run's own test; here
// the title, the number of rows, the totals and the silence of the message boxes are checked.
TEST_F(NcrReports, VolumesFromTheirMenuLineProcessPreviewAndPrintToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPNCRVOL");
  auto* report = Active<REPNCRVOL>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "NCR Volumes");
  EXPECT_TRUE(report->lNoGraph);
  EXPECT_EQ(report->ComboBox1(), 1) << "by the date created";
  EXPECT_FALSE(report->Box2());
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  // Two runs on two bases. The first, by printed date, finds order 500 alone; the second, by
  // creation date, finds three. The title must then name the last basis once, and the table must
  // hold 3 rows rather than 4, which shows that a run starts from an empty table.
  report->ComboBox1(2);
  report->ProcessButton();
  report->ComboBox1(1);
  report->ProcessButton();
  EXPECT_EQ(report->windowTitle(), "NCR Volumes - Creation Date") << "the basis once";
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  // The PDF takes the layout's name and goes to the temporary folder, which SetTempPath() without
  // an argument returns. A second print of the same layout writes to the same name, so its text is
  // read before anything else prints.
  const std::string pdf = pel3dll::SetTempPath() + "repncrv.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  Pictures("report-ncr-volumes", pdf);
  const std::string text = shelltest::PdfText(pdf);
  // The two amounts are the totals of the three delivered orders: 110 + 20 + 30 = 160.00 in value
  // and 100 + 15 + 0 = 115.00 first sold for. Finding them in the PDF proves that the work table
  // was filled and summed by the layout, not only that the page has headings.
  for (const char* shown : {"NCR Volumes - Creation Date", "01/12/2026 to 31/12/2026", "SMITH GLAZING", "Chipped",
                            "Toughening", "Remake", "Total", "Grand Total", "160.00", "115.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // Messages the program would show in a box are collected in sink_. An empty list means the whole
  // pass from the menu to the PDF told the user nothing, and the first text is printed if there
  // was one.
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(NcrReports, StatisticsFromTheirMenuLinePrintToPdfAndChart) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPNCRSTATS");
  auto* report = Active<REPNCRSTATS>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "NCR Statistics");
  EXPECT_EQ(report->ComboBox2(), 2) << "NCR Action at start";
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  // Ticks the undelivered orders in, so the window has to reach the figures of the first
  // statistics case: three rows, four orders and 210.
  report->Box2(true);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  EXPECT_EQ(report->ncrCount(), 4);
  EXPECT_DOUBLE_EQ(report->ncrValue(), 210);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "RepNCRS.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  Pictures("report-ncr-statistics", pdf);
  const std::string text = shelltest::PdfText(pdf);
  // "Despatch" has no figures in this period; it is found because the origins are column headings
  // of the layout. "Not Specified" and the two reasons are the rows, and "By NCR Action" comes
  // from the choice the window opened with.
  for (const char* shown : {"NCR Statistics", "01/12/2026 to 31/12/2026", "Not Specified", "Chipped", "Wrong size",
                            "Toughening", "Despatch", "By NCR Action", "Category", "Grand Total", "110"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // The graph is made of the selected rows, so they are selected first. What is tested is that the
  // button runs through without a message; the chart's content is not looked at here.
  report->SELECTAll();
  report->GraphButton();
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A band is named by its upper limit, and a thickness goes to the first limit it does not exceed:
// 4 stays in 4, 4.01 goes to 5, and 6.38 is over 6 so it goes to 8. Past the last limit there is
// no further band, so 25 stays in 19, and 0 counts as 4.
TEST(ThicknessBands, EachBandTakesWhatIsOverTheOneBefore) {
  const std::pair<double, int> cases[] = {{0, 4},   {4, 4},   {4.01, 5}, {5, 5},      {6, 6},   {6.38, 8}, {8, 8},
                                          {10, 10}, {12, 12}, {15, 15},  {15.01, 19}, {19, 19}, {25, 19}};
  for (const auto& [t, band] : cases) EXPECT_EQ(ThicknessBand(t), band) << t << " mm";
}

// Stations 10 cutting, 20 servicing, 50 assembly. Stock 1 of 4 mm, 2 of
// 4.01, 3 of 15.01, 4 a laminated 6.38. Order 600 of SMITH GLAZING, 601 an
// NCR remake of BAYVIEW WINDOWS. Cut at station 10: item 1 (4 mm, 1 m2, 50)
// on 01/12, item 6 (no stock, 0.25 m2, 10) on 06/12, item 3 of the remake
// (6.38, 2 m2, 99) on 10/12, item 2 (4.01, 0.5 m2, 20) on 31/12; item 4 cut
// on 01/01/2027, item 5 a line of no goods and item 7 cut at station 11 are
// not counted. Item 1's polish at station 20 on 05/12: 3 units, 12.50.
class ProductionVolumes : public NcrReports {
 protected:
  // The shell, the clients and the NCR orders of the base fixture are there first. Its items have
  // no cutting station, so they add nothing to the counts below, while its two clients own the
  // orders made here.
  void SetUp() override {
    NcrReports::SetUp();
    Add<STATION>({{"STATIONREF", 10.0}, {"DESCRIPT", std::string("Alpha Cutter")}, {"STATTYPE", std::string("1")}});
    Add<STATION>({{"STATIONREF", 20.0}, {"DESCRIPT", std::string("Edger")}, {"STATTYPE", std::string("2")}});
    Add<STATION>({{"STATIONREF", 50.0}, {"DESCRIPT", std::string("IGU Line")}, {"STATTYPE", std::string("5")}});
    // The thicknesses sit just past a band's limit, 4.01 over 4, 15.01 over 15 and 6.38 over 6,
    // next to a plain 4. A comparison that rounded or used the wrong side would put an item in the
    // neighbouring band and change the expected row.
    const std::pair<double, double> stock[] = {{1, 4}, {2, 4.01}, {3, 15.01}, {4, 6.38}};
    for (const auto& [ref, thick] : stock)
      Add<STOCK>({{"PRODUCTREF", ref}, {"PRODUCT", std::string("Float")}, {"TYPE", 1.0}, {"THICK", thick}});
    Order(600, 1, 0, kDecFirst, Date(), Date(), 0, 0);
    // The NCR reference alone makes this order a remake: NCR 5 has no record. Its item of 99 is
    // therefore listed with its pieces and metres but with a value of 0.00.
    Order(601, 2, 5, kDecFirst, Date(), Date(), 0, 0);
    Cut(1, 600, 1, 10, kDecFirst, 2, 1.0, 50);
    Cut(2, 600, 2, 10, kDecLast, 1, 0.5, 20);
    Cut(3, 601, 4, 10, Date::FromYmd(2026, 12, 10), 4, 2.0, 99);
    // Cut on the day after the period, at the right station and with ordinary figures, so the date
    // is the single thing that can keep it out. The next line does the same for the kind of line,
    // and item 7 for the station.
    Cut(4, 600, 3, 10, Date::FromYmd(2027, 1, 1), 1, 1.0, 70);
    Cut(5, 600, 1, 10, Date::FromYmd(2026, 12, 5), 1, 1.0, 70, 1);
    // No stock reference means no thickness to look up; the item is counted as 4 mm. It adds 0.25
    // m2 and 10.00 to that band in the expected rows.
    Cut(6, 600, 0, 10, Date::FromYmd(2026, 12, 6), 1, 0.25, 10);
    Cut(7, 600, 1, 11, Date::FromYmd(2026, 12, 5), 1, 1.0, 70);
    // A service line carries its own volume. For this one the row shows the line's 3 units as its
    // volume and 12.50 as its value, but the band gets the 1 m2 of item 1, since the band columns
    // stay in square metres.
    Add<DELSERV>({{"DELREF", 1.0},
                  {"STATIONREF", 20.0},
                  {"ACTUAL", Date::FromYmd(2026, 12, 5)},
                  {"UNITS", 3.0},
                  {"COST", 12.5}});
    Layouts({"reppvol"});
  }
  // CSPROC is given the same pieces as PIECES, so the item counts as cut in full. Leaving it at 0
  // would describe an item still to be cut, even with a cutting date, as the on-time tests show
  // with their "nothing processed" case.
  static void Cut(double delref, double order, double stock, double station, Date cut, double pieces, double metres,
                  double nett, double trantype = 3) {
    Add<DELIVERY>({{"DELREF", delref},
                   {"ORDER", order},
                   {"PRODUCTREF", stock},
                   {"CUTSTAT", station},
                   {"CUTDATE", cut},
                   {"CSPROC", pieces},
                   {"PIECES", pieces},
                   {"METRES", metres},
                   {"NETT", nett},
                   {"TRANTYPE", trantype}});
  }
  // "order client pieces metres value | band metres value" (the band of the row).
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    // The bands start at cell 5 and come in pairs, metres then value, named by the first column of
    // the pair. A pair is printed when its metres are not zero, so a remake still shows its band
    // with a value of 0.00: "MM8 2.0000 0.00".
    const peldll::ReportStructure& shape = ProductionVolumesShape();
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string s = runtime::NTrim(row[1].number()) + " " + runtime::AllTrim(row[0].text()) + " " +
                      runtime::NTrim(row[2].number()) + " " + runtime::AllTrim(runtime::Str(row[3].number(), 12, 4)) +
                      " " + Money(row[4]);
      for (size_t i = 5; i < shape.size(); i += 2)
        if (row[i].number() != 0)
          s += " | " + shape[i].name + " " + runtime::AllTrim(runtime::Str(row[i].number(), 12, 4)) + " " +
               Money(row[i + 1]);
      out.push_back(s);
    }
    return out;
  }
};

// Rows come by the day the work was done: item 1 on the 1st, item 6 on the 6th, item 3 on the
// 10th, item 2 on the 31st. A blank start date opens the period at its beginning, whereas a blank
// end date gives no rows at all; the two are not treated alike.
TEST_F(ProductionVolumes, EachLineDoneAtTheStationInThePeriodInItsBand) {
  const struct {
    const char* name;
    StationVolumeCriteria criteria;
    std::vector<std::string> rows;
  } cases[] = {
      {"cutting: both period ends, a remake at 0, no stock as 4 mm",
       {10, kDecFirst, kDecLast},
       {"600 SMITH GLAZING 2 1.0000 50.00 | MM4 1.0000 50.00", "600 SMITH GLAZING 1 0.2500 10.00 | MM4 0.2500 10.00",
        "601 BAYVIEW WINDOWS 4 2.0000 0.00 | MM8 2.0000 0.00", "600 SMITH GLAZING 1 0.5000 20.00 | MM5 0.5000 20.00"}},
      {"servicing: the units in the volume, the item's metres in its band",
       {20, kDecFirst, kDecLast},
       {"600 SMITH GLAZING 2 3.0000 12.50 | MM4 1.0000 12.50"}},
      {"an assembly station lists nothing", {50, kDecFirst, kDecLast}, {}},
      {"no end date lists nothing", {10, kDecFirst, Date()}, {}},
      {"no start date: everything up to the end",
       {10, Date(), Date::FromYmd(2026, 12, 5)},
       {"600 SMITH GLAZING 2 1.0000 50.00 | MM4 1.0000 50.00"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(RunProductionVolumes(c.criteria, peldll::NoProgress)), c.rows) << c.name;
  // A long period's rows after its first ones come from passes of the
  // files: the same rows in the same order, wherever the walk stopped.
  for (const uint32_t walked : {0u, 1u, 2u, 3u}) {
    // The first value is how many rows the walk may take before the passes take over, and a share
    // of 0 keeps the passes from being ruled out. With four rows in the cutting case, 0 to 3 puts
    // the change-over before the first row and after each of the first three.
    const WalkThenPass was = SetWalkThenPass({walked, 0});
    for (const auto& c : cases)
      EXPECT_EQ(Rows(RunProductionVolumes(c.criteria, peldll::NoProgress)), c.rows)
          << c.name << ", the pass after " << walked;
    SetWalkThenPass(was);
  }
}

// The window shows the lines it has found while its run still reads on
// (the first page from the first row, the rest from the passes after it),
// and at the end the run's rows in its order.
TEST_F(ProductionVolumes, TheWindowShowsItsFirstLinesWhileItsRunGoesOn) {
  // Adds 150 cuts on 2 to 28 December, inside the period and off its edges, which with the
  // fixture's four makes 154 rows. Several share a day, so the order within a day is tested as
  // well.
  for (int i = 0; i < 150; ++i) Cut(100 + i, 600, 1, 10, Date::FromYmd(2026, 12, 2 + i % 27), 1, 1.0, 10);
  // Five rows from the walk, then the passes: a split early enough that rows are on show while the
  // bulk is still being read.
  const WalkThenPass was = SetWalkThenPass({5, 0});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPPRODVOL");
  auto* w = Active<REPPRODVOL>();
  ASSERT_NE(w, nullptr);
  w->sDate(kDecFirst);
  w->eDate(kDecLast);
  w->ComboBox2(10);
  struct Look {
    uint32_t first = 0, rows = 0;
  };
  std::vector<Look> during;
  QTimer look;
  // An interval of 0 makes the timer fire whenever the run lets events through. Each firing takes
  // one look, so the vector ends up as a record of what a user could have seen during the run.
  look.setInterval(0);
  QObject::connect(&look, &QTimer::timeout, [&] {
    // lCanClose is false while a run is under way, and the table may not exist yet at its start.
    // Looks outside a run are dropped, or the finished grid could be taken for an early one.
    if (w->lCanClose || !w->Table()) return;  // no run under way
    during.push_back({w->Browser()->firstVisibleRecno(), w->Table()->recCount()});
  });
  look.start();
  w->ProcessButton();
  look.stop();
  // A first visible record of 0 means the grid shows no row yet. The first look with another value
  // is the moment rows appeared, and it has to show row 1 with fewer than 154 rows in the table.
  const auto shown = std::find_if(during.begin(), during.end(), [](const Look& l) { return l.first != 0; });
  ASSERT_NE(shown, during.end()) << "no rows shown during the run";
  EXPECT_EQ(shown->first, 1u) << "from the first row";
  EXPECT_LT(shown->rows, 154u) << "lines were still to come";
  // The walk of the tag alone gives the same rows, those of a day by record.
  SetWalkThenPass(was);
  // The same period run again without a window, under the setting restored just above. Comparing
  // the two lists shows that neither the change-over nor showing rows early alters the rows or
  // their order.
  const peldll::ReportRows held = RunProductionVolumes({10, kDecFirst, kDecLast}, peldll::NoProgress);
  ASSERT_EQ(held.rows.size(), 154u);
  ASSERT_EQ(w->Table()->recCount(), held.rows.size());
  std::vector<std::string> shownRows, heldRows;
  // Walked with goTop and skip, the table's own order, and compared by order number and value. The
  // values tell the fixture's items (50, 10, 0, 20) from the added ones at 10 each.
  for (bool more = w->Table()->goTop(); more && !w->Table()->eof(); more = w->Table()->skip(1))
    shownRows.push_back(runtime::NTrim(w->Table()->fieldGet("ORDER").number()) + " " +
                        runtime::NTrim(w->Table()->fieldGet("VALUE").number()));
  for (const peldll::ReportRow& row : held.rows)
    heldRows.push_back(runtime::NTrim(row[1].number()) + " " + runtime::NTrim(row[4].number()));
  EXPECT_EQ(shownRows, heldRows);
}

// A year's rows listed after the passes ask for the events (Abort, the
// bar) every few hundred rows, not once a row; stopped there, the rows so
// far are the walk's first rows, in its order.
TEST_F(ProductionVolumes, TheListedRowsAskForAbortEveryFewHundredRows) {
  // 600 cuts and the fixture's four make 604 rows, enough for "every few hundred" to differ
  // clearly from "once a row".
  for (int i = 0; i < 600; ++i) Cut(100 + i, 600, 1, 10, Date::FromYmd(2026, 12, 2 + i % 27), 1, 1.0, 10);
  const WalkThenPass was = SetWalkThenPass({5, 0});
  const peldll::ReportRows whole = RunProductionVolumes({10, kDecFirst, kDecLast}, peldll::NoProgress);
  ASSERT_EQ(whole.rows.size(), 604u);
  unsigned asked = 0;
  // Counts how often the run asks to go on while it is allowed to finish. The rows must equal
  // those of the uncounted run, and the count has to stay under 60, where one question a row would
  // pass 600.
  const peldll::ReportRows all = RunProductionVolumes({10, kDecFirst, kDecLast}, [&](unsigned, unsigned) {
    ++asked;
    return true;
  });
  EXPECT_EQ(Rows(all), Rows(whole));
  EXPECT_LT(asked, 60u) << "once a row asks over 600 times";
  // Stopped at the first ask after the passes' rows began.
  size_t listed = 0;
  std::vector<peldll::ReportRow> kept;
  // The walk hands over its first five rows; the sixth comes from the passes. Progress turns false
  // as soon as more than five are listed, so the next question after that stops the run. This form
  // returns true when it was stopped.
  const bool stopped = RunProductionVolumes(
      {10, kDecFirst, kDecLast}, [&](unsigned, unsigned) { return listed <= 5; },
      [&](peldll::ReportRow&& row) {
        ++listed;
        kept.push_back(std::move(row));
        return true;
      });
  SetWalkThenPass(was);
  EXPECT_TRUE(stopped);
  // Both limits are needed: more than five rows proves that the stop fell among the passes' rows,
  // fewer than 604 proves that it stopped at all.
  ASSERT_GT(kept.size(), 5u);
  ASSERT_LT(kept.size(), whole.rows.size());
  // The full result cut to the same length is what a stopped run has to equal. Rows in another
  // order, or a gap between them, would fail here even though the number is right.
  peldll::ReportRows prefix = whole;
  prefix.rows.resize(kept.size());
  EXPECT_EQ(Rows(peldll::ReportRows{kept, true, {}}), Rows(prefix));
}

TEST_F(ProductionVolumes, FromItsMenuLineProcessPreviewAndPrintToPdf) {
  {
    report::Layout layout;
    ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reppvol.rpt", &layout).ok());
    std::vector<std::string> problems =
        peldll::ReportShapeProblems("reppvol", ProductionVolumesShape(), REPPVOL::Description(), &layout);
    // The on-time reports' dates and state are not this report's.
    std::erase_if(problems, [](const std::string& p) {
      // The work table REPPVOL serves the on-time reports too, so it has fields this grid does not
      // fill. Findings that name a date or the state are dropped for that reason; the on-time test
      // drops this report's band columns in return.
      return p.find("DATE") != std::string::npos || p.find("CSTATE") != std::string::npos;
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPPRODVOL");
  auto* report = Active<REPPRODVOL>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Production Volumes Via Station ");
  EXPECT_TRUE(report->lNoGraph);
  EXPECT_EQ(report->sDate().day(), 1) << "this month";
  // STATIONFILL takes a station type and returns the stations of that type for the list. Type "2"
  // gives the Edger alone out of the three stations set up.
  EXPECT_EQ(report->STATIONFILL("2").size(), 1u) << "the servicing stations only";
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  // Pressed with the dates set but no station chosen, the run is refused with a message. The boxes
  // are then cleared so that the check at the end speaks for the proper run only.
  report->ProcessButton();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.boxes.back().text, "No Station Selected");
  sink_.boxes.clear();
  report->ComboBox2(10);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 4u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "reppvol.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  Pictures("report-production-volumes", pdf);
  const std::string text = shelltest::PdfText(pdf);
  // The totals come from the four rows: 50 + 10 + 0 + 20 = 80.00, the remake adding nothing, and 1
  // + 0.25 + 2 + 0.5 = 3.7500 square metres.
  for (const char* shown : {"Client Production Volumes Via Station", "01/12/2026 to 31/12/2026", "SMITH GLAZING",
                            "BAYVIEW WINDOWS", "Grand Total", "80.00", "3.7500"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A finished date is compared with the due date, whatever today is. Without one, today decides:
// the day after the due date the work is late, and up to and including the due date it still
// counts as early, not as on time.
TEST(OnTimeRules, TheVerdictOfADateAgainstItsDueDate) {
  const Date d10 = Date::FromYmd(2026, 3, 10);
  const struct {
    Date done, today;
    const char* verdict;
  } cases[] = {
      {d10, d10, "On Time"},
      {Date::FromYmd(2026, 3, 12), d10, "Late"},
      {Date::FromYmd(2026, 3, 8), d10, "Early"},
      {Date(), Date::FromYmd(2026, 3, 11), "Late"},
      {Date(), d10, "Early"},
      {Date(), Date::FromYmd(2026, 3, 9), "Early"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OnTimeVerdict(d10, c.done, c.today), c.verdict)
        << runtime::DTOC(c.done) << " on " << runtime::DTOC(c.today);
  // The text is padded on the left, " 33.33%", and a share of nothing gives an empty text rather
  // than "0.00%", so a heading without a share stays blank.
  EXPECT_EQ(OnTimeShareText(1, 3), " 33.33%");
  EXPECT_EQ(OnTimeShareText(0, 3), "");
  EXPECT_EQ(OnTimeShare(5, 10), 50);
}

// Stations 10 cutting (monitored), 20 servicing (monitored), 70 washing
// (monitored), 30 toughening (not). Cut at 10 on 10/12: item 1 due 11/12
// (early, 2 pieces), item 2 due 10/12 (on time), item 3 due 09/12 (late, 3
// pieces); item 4 cut 12/12 with no due date (late); item 5 no goods. Item
// 1's service at 20 on 05/12, due that day. Orders due (today 11/12): 700
// due 10/12 delivered 10/12, 701 delivered 12/12, 702 (BAYVIEW) delivered
// 08/12, 703 (BAYVIEW) not delivered, 705 of area 5 (into despatch counts)
// into despatch 09/12 and delivered 12/12, 704 (BAYVIEW) due 31/12 not
// delivered; 706 due in January and 707 without a printed docket are not.
class OnTime : public NcrReports {
 protected:
  // Three different flags make a station monitored, LMOVEMENT, LMONIN and LMONOUT, and the fixture
  // uses one on each of three stations. Station 30 has none and must not get a row; station 70 has
  // one but no work, and gets a row of zeros.
  void SetUp() override {
    NcrReports::SetUp();
    Add<STATION>({{"STATIONREF", 10.0},
                  {"DESCRIPT", std::string("Alpha Cutter")},
                  {"STATTYPE", std::string("1")},
                  {"LMOVEMENT", true}});
    Add<STATION>(
        {{"STATIONREF", 20.0}, {"DESCRIPT", std::string("Edger")}, {"STATTYPE", std::string("2")}, {"LMONIN", true}});
    Add<STATION>({{"STATIONREF", 30.0}, {"DESCRIPT", std::string("Furnace")}, {"STATTYPE", std::string("3")}});
    Add<STATION>(
        {{"STATIONREF", 70.0}, {"DESCRIPT", std::string("Washer")}, {"STATTYPE", std::string("7")}, {"LMONOUT", true}});
    const Date d10 = Date::FromYmd(2026, 12, 10);
    Cut(1, d10, Date::FromYmd(2026, 12, 11), 2);
    Cut(2, d10, d10, 1);
    Cut(3, d10, Date::FromYmd(2026, 12, 9), 3);
    // Without a due date the item counts in the station's totals, 2 + 1 + 3 + 1 = 7 pieces of 4
    // items, and in the last column, but not among early, on time or late. The shares are taken
    // over the other three, which makes each 33.33.
    Cut(4, Date::FromYmd(2026, 12, 12), Date(), 1);
    Cut(5, Date::FromYmd(2026, 12, 12), Date(), 1, 1);
    // The line is done on the day it was scheduled, so the Edger has one line on time at 100.00.
    // The pieces shown for it, 2, are those of item 1, as the line itself holds none.
    Add<DELSERV>({{"DELREF", 1.0},
                  {"STATIONREF", 20.0},
                  {"ACTUAL", Date::FromYmd(2026, 12, 5)},
                  {"SCHEDULED", Date::FromYmd(2026, 12, 5)}});
    // With LINTODESP set, an order of this area is measured by the day it went into despatch.
    // Order 705 shows the difference: into despatch on the 9th, due on the 10th and delivered on
    // the 12th, it is early, not late.
    Add<RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", std::string("North")}, {"LINTODESP", true}});
    Due(700, 1, d10, d10);
    Due(701, 1, d10, Date::FromYmd(2026, 12, 12));
    Due(702, 2, d10, Date::FromYmd(2026, 12, 8));
    Due(703, 2, d10, Date());
    // Due on the last day, not delivered, and judged on 11 December: early, as its day has not
    // passed. Order 703 is in the same state but was due on the 10th, so it is late.
    Due(704, 2, kDecLast, Date());
    Due(705, 1, d10, Date::FromYmd(2026, 12, 12), {{"AREAREF", 5.0}, {"DINDESP", Date::FromYmd(2026, 12, 9)}});
    Due(706, 1, Date::FromYmd(2027, 1, 1), Date());
    // The final false leaves the docket's printed date out. The order is otherwise due inside the
    // period, so its absence from the rows is owed to that date alone.
    Due(707, 1, Date::FromYmd(2026, 12, 15), Date(), {}, false);
    // Order 700 is the one order of this report with an item, which is where the 4 pieces in its
    // row come from; the others show 0.
    Add<DELIVERY>({{"ORDER", 700.0}, {"PIECES", 4.0}, {"TRANTYPE", 3.0}});
    Layouts({"reppiot", "repdelot"});
  }
  // CUTSCHED is written only when there is a due date, so a blank one leaves the field as a new
  // record has it. Every cut here is at station 10 and belongs to order 600, for which this report
  // needs no order record.
  static void Cut(double delref, Date cut, Date due, double pieces, double trantype = 3) {
    std::map<std::string, Value> v{{"DELREF", delref}, {"ORDER", 600.0},   {"CUTSTAT", 10.0},     {"CUTDATE", cut},
                                   {"CSPROC", pieces}, {"PIECES", pieces}, {"TRANTYPE", trantype}};
    if (!due.isBlank()) v["CUTSCHED"] = due;
    Add<DELIVERY>(v);
  }
  // The map comes in by value, so the function can add the common fields to the caller's extra
  // ones. Its own assignments come last: an ORDER, CLIENTREF or TOBEDEL passed in it would be
  // overwritten.
  static void Due(double order, double client, Date due, Date delivered, std::map<std::string, Value> more = {},
                  bool docket = true) {
    more["ORDER"] = order;
    more["CLIENTREF"] = client;
    more["TOBEDEL"] = due;
    if (!delivered.isBlank()) more["DELDATE"] = delivered;
    if (docket) more["PRINTEDC"] = Date::FromYmd(2026, 12, 1);
    Add<INVOICE>(more);
  }
  // "name pieces volume | on time % | early % | late % | ref order state".
  static std::vector<std::string> Rows(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string s = runtime::AllTrim(row[0].text()) + " " + runtime::NTrim(row[1].number()) + " " +
                      runtime::NTrim(row[2].number());
      // Three pairs of a number and its share lie in cells 3 to 8, in the order on time, early,
      // late. Cell 9 is the client's reference, 10 the order and 11 the state, which stay 0 and
      // blank for a station's row.
      for (int i = 3; i <= 7; i += 2) s += " | " + runtime::NTrim(row[i].number()) + " " + Money(row[i + 1]);
      s += " | " + runtime::NTrim(row[9].number()) + " " + runtime::NTrim(row[10].number()) + " " + row[11].text();
      out.push_back(runtime::Trim(s));
    }
    return out;
  }
  static OnTimeCriteria Criteria(bool consolidate = false) {
    OnTimeCriteria c;
    c.start = kDecFirst;
    c.end = kDecLast;
    // Today is fixed in the criteria, because the verdict on undelivered orders depends on it.
    // Read from the clock, the expected states of orders 703 and 704 would change with the day the
    // test is run.
    c.today = Date::FromYmd(2026, 12, 11);
    c.consolidate = consolidate;
    return c;
  }
};

// A line with no due date (item 4) is counted apart, never late, and
// stays out of the shares.
TEST_F(OnTime, EachMonitoredStationCountsItsItemsEarlyOnTimeAndLate) {
  const peldll::ReportRows rows = RunProductionOnTime(Criteria(), peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 3u);
  // The last cell is reached with back(), so the row must be as long as the shape; the check on
  // the heading further down confirms that this last column is the one for items with no due date.
  EXPECT_EQ(rows.rows[0].size(), OnTimeShape().size());
  EXPECT_EQ(rows.rows[0].back().number(), 1) << kNoDueDate;
  EXPECT_EQ(rows.rows[1].back().number(), 0) << kNoDueDate;
  EXPECT_EQ(OnTimeShape().back().heading, kNoDueDate);
  EXPECT_EQ(Rows(rows), (std::vector<std::string>{"Alpha Cutter 7 4 | 1 33.33 | 1 33.33 | 1 33.33 | 0 0",
                                                  "Edger 2 1 | 1 100.00 | 0 0.00 | 0 0.00 | 0 0",
                                                  "Washer 0 0 | 0 0.00 | 0 0.00 | 0 0.00 | 0 0"}));
}

// The items and lines done on the period's first and last days count, those
// of the days either side do not, nor a deleted one, nor one the done tag
// leaves out (nothing processed), nor a number in another station's
// column; a line's item is the first of its reference.
TEST_F(OnTime, EachStationCountsTheDaysOfThePeriodOnly) {
  // Dates just outside the period, and one in the middle of it. The middle day is used for the
  // items that must be left out for a reason other than their date, so the date cannot be what
  // excludes them.
  const Date nov30 = Date::FromYmd(2026, 11, 30), jan1 = Date::FromYmd(2027, 1, 1);
  const Date dec20 = Date::FromYmd(2026, 12, 20);
  struct Case {
    const char* what;
    double delref;
    Date cut;
    double processed;
    bool counts;
  };
  const Case cases[] = {
      {"the first day", 11, kDecFirst, 1, true},  {"the last day", 12, kDecLast, 1, true},
      {"the day before", 13, nov30, 1, false},    {"the day after", 14, jan1, 1, false},
      {"nothing processed", 15, dec20, 0, false}, {"deleted", 16, dec20, 1, false},
  };
  // Ten pieces each, so the cutter's count moves by tens and shows how many of the six were taken.
  // Two of them count: 7 + 20 = 27 pieces and 4 + 2 = 6 items.
  for (const Case& k : cases)
    Add<DELIVERY>({{"DELREF", k.delref},
                   {"ORDER", 600.0},
                   {"CUTSTAT", 10.0},
                   {"CUTDATE", k.cut},
                   {"CSPROC", k.processed},
                   {"PIECES", 10.0},
                   {"TRANTYPE", 3.0}});
  // Done at the furnace, whose number the cutter shares nowhere.
  Add<DELIVERY>({{"DELREF", 17.0},
                 {"ORDER", 600.0},
                 {"TOUGHSTAT", 10.0},
                 {"TOUGHDATE", dec20},
                 {"TSPROC", 1.0},
                 {"PIECES", 10.0},
                 {"TRANTYPE", 3.0}});
  // A second item of reference 1: its lines count the first one's pieces.
  Add<DELIVERY>({{"DELREF", 1.0}, {"ORDER", 600.0}, {"PIECES", 100.0}, {"TRANTYPE", 3.0}});
  // The middle day has to stay last in this list, because the block below deletes the last line of
  // the table and checks that date first. Of the five, the lines on 1 and 31 December remain; with
  // the fixture's own that makes three lines of 2 pieces, 6 in all. Taking the second item of
  // reference 1 would give 100 a line.
  for (const Date d : {kDecFirst, kDecLast, nov30, jan1, dec20})
    Add<DELSERV>({{"DELREF", 1.0}, {"STATIONREF", 20.0}, {"ACTUAL", d}, {"SCHEDULED", d}});
  {
    DELIVERY items;
    DELSERV lines;
    uint32_t deleted = 0;
    // Looks through the records by number, not through a tag, and remembers where reference 16 is.
    // goTo's answer is tested first so that a record that could not be reached is not read.
    for (uint32_t r = 1; r <= items.recCount(); ++r)
      if (items.goTo(r) && Num(items, "DELREF") == 16) deleted = r;
    ASSERT_TRUE(deleted != 0 && items.goTo(deleted));
    ASSERT_TRUE(lines.goTo(lines.recCount()));
    ASSERT_EQ(DateOf(lines, "ACTUAL"), dec20);
    // Both tables are handled the same way through their common base, then cast down to reach the
    // table underneath. Each step is asserted: the lock before the deletion, the commit before the
    // unlock, so a deletion that did not go through cannot leave the counts right by luck.
    for (xbase::DataServer* t : {static_cast<xbase::DataServer*>(&items), static_cast<xbase::DataServer*>(&lines)}) {
      auto& table = static_cast<peldll::TableObject*>(t)->table();
      ASSERT_TRUE(table.lockRecord());
      ASSERT_TRUE(table.deleteRecord());
      ASSERT_TRUE(table.commit().ok());
      ASSERT_TRUE(table.unlock());
    }
  }
  const peldll::ReportRows rows = RunProductionOnTime(Criteria(), peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 3u);
  // Before: the cutter 7 pieces of 4 items, the edger 2 of 1.
  EXPECT_EQ(runtime::NTrim(rows.rows[0][1].number()) + " " + runtime::NTrim(rows.rows[0][2].number()), "27 6")
      << "the first and last days' items";
  EXPECT_EQ(runtime::NTrim(rows.rows[1][1].number()) + " " + runtime::NTrim(rows.rows[1][2].number()), "6 3")
      << "the first and last days' lines, each of the first item of its reference";
}

TEST_F(OnTime, EachOrderOrClientAgainstItsRequiredDate) {
  // Orders due the same day come first and the one due on the 31st last. Each has its own row with
  // 100.00 under one verdict; order number, client reference and state close the row.
  EXPECT_EQ(Rows(RunDeliveryOnTime(Criteria(), peldll::NoProgress)),
            (std::vector<std::string>{"SMITH GLAZING 4 0 | 1 100.00 | 0 0.00 | 0 0.00 | 1 700 On Time",
                                      "SMITH GLAZING 0 0 | 0 0.00 | 0 0.00 | 1 100.00 | 1 701 Late",
                                      "BAYVIEW WINDOWS 0 0 | 0 0.00 | 1 100.00 | 0 0.00 | 2 702 Early",
                                      "BAYVIEW WINDOWS 0 0 | 0 0.00 | 0 0.00 | 1 100.00 | 2 703 Late",
                                      "SMITH GLAZING 0 0 | 0 0.00 | 1 100.00 | 0 0.00 | 1 705 Early",
                                      "BAYVIEW WINDOWS 0 0 | 0 0.00 | 1 100.00 | 0 0.00 | 2 704 Early"}));
  // With one row per client, the cell that held the order number holds the number of orders. SMITH
  // GLAZING has one order on time, one early and one late out of 3, so 33.33 each; BAYVIEW WINDOWS
  // has two early and one late, 66.67 and 33.33.
  EXPECT_EQ(Rows(RunDeliveryOnTime(Criteria(true), peldll::NoProgress)),
            (std::vector<std::string>{"SMITH GLAZING 4 0 | 1 33.33 | 1 33.33 | 1 33.33 | 1 3 Early",
                                      "BAYVIEW WINDOWS 0 0 | 0 0.00 | 2 66.67 | 1 33.33 | 2 3 Early"}));
}

// A long period's orders after the first page's come from passes of the
// orders and items: the rows the tag's walk gives, wherever it stopped.
TEST_F(OnTime, DeliveryThroughThePassesGivesTheWalksRows) {
  for (const bool consolidate : {false, true}) {
    // A share of 2 keeps the run on the tag's walk, which gives the rows to compare with. In the
    // inner loop the share of 0 hands the orders after the first 0, 1, 2 or 5 to the passes; 5
    // leaves a single one of the six.
    const WalkThenPass was = SetWalkThenPass({0, 2});
    const std::vector<std::string> walked = Rows(RunDeliveryOnTime(Criteria(consolidate), peldll::NoProgress));
    ASSERT_FALSE(walked.empty());
    for (const uint32_t first : {0u, 1u, 2u, 5u}) {
      SetWalkThenPass({first, 0});
      EXPECT_EQ(Rows(RunDeliveryOnTime(Criteria(consolidate), peldll::NoProgress)), walked)
          << consolidate << ", the pass after " << first;
    }
    SetWalkThenPass(was);
  }
}

TEST_F(OnTime, BothWindowsFromTheirMenuLinesPrintTheirSharesToPdf) {
  // Both layouts are checked against one shape: the two windows share their grid and differ in the
  // rows and the title they give it.
  for (const char* layout : {"reppiot", "repdelot"}) {
    report::Layout l;
    ASSERT_TRUE(
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout + ".rpt", &l).ok());
    std::vector<std::string> problems = peldll::ReportShapeProblems(layout, OnTimeShape(), REPPVOL::Description(), &l);
    // The volume report's bands and dates are not the on-time reports'.
    std::erase_if(problems, [](const std::string& p) {
      for (const char* other : {"VAL", "MM8", "MM19", "DATE", "VALUE", "CSTATE"})
        if (p.find(other) != std::string::npos) return true;
      return false;
    });
    EXPECT_EQ(problems, std::vector<std::string>{}) << layout;
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPPRODONTIME");
  auto* stations = Active<REPPRODONTIME>();
  ASSERT_NE(stations, nullptr);
  EXPECT_EQ(stations->windowTitle(), "Production On Time - Items At Monitored Stations");
  stations->sDate(kDecFirst);
  stations->eDate(kDecLast);
  stations->ProcessButton();
  ASSERT_NE(stations->Table(), nullptr);
  EXPECT_EQ(stations->Table()->recCount(), 3u);
  // The headings give the shares over all stations together. Four items have a due date, three at
  // the cutter and one at the Edger; two of them are on time, one is early and one late, hence 50,
  // 25 and 25. The item without a due date is left out here too.
  EXPECT_EQ(stations->ShareHeadings(), (std::vector<std::string>{" 50.00%", " 25.00%", " 25.00%"}));
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(stations->PreviewButton()); }), 1);
  ASSERT_TRUE(stations->PrintReport(3));
  std::string text = shelltest::PdfText(pel3dll::SetTempPath() + "reppiot.pdf");
  Pictures("report-production-on-time", pel3dll::SetTempPath() + "reppiot.pdf");
  for (const char* shown : {"Production On Time - Items At Monitored Stations", "01/12/2026 to 31/12/2026",
                            "Alpha Cutter", "Washer", "Grand Total", "50.00%", "25.00%", "No Due Date"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;

  Choose("REPDELONTIME");
  auto* orders = Active<REPDELONTIME>();
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->windowTitle(), "Delivery On Time - Based On Required Date");
  orders->sDate(kDecFirst);
  orders->eDate(kDecLast);
  orders->ProcessButton();
  ASSERT_NE(orders->Table(), nullptr);
  // The window is not given a fixed today as the run's test is, so the number of rows is checked
  // and no verdict on undelivered orders. "On Time" and "Late" are still certain to be printed:
  // orders 700 and 701 are delivered, and their verdicts do not depend on the day.
  EXPECT_GE(orders->Table()->recCount(), 6u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(orders->PreviewButton()); }), 1);
  ASSERT_TRUE(orders->PrintReport(3));
  text = shelltest::PdfText(pel3dll::SetTempPath() + "repdelot.pdf");
  Pictures("report-delivery-on-time", pel3dll::SetTempPath() + "repdelot.pdf");
  for (const char* shown : {"Delivery On Time - Based On Required Date", "SMITH GLAZING", "BAYVIEW WINDOWS", "On Time",
                            "Late", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// A row opens its order on its Items page, by a double click on any cell or
// the grid's "Order"; a station's row names no order and opens nothing.
TEST_F(OnTime, AnOrdersRowOpensItsOrderAndAStationsRowNothing) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPPRODONTIME");
  auto* stations = Active<REPPRODONTIME>();
  ASSERT_NE(stations, nullptr);
  stations->sDate(kDecFirst);
  stations->eDate(kDecLast);
  stations->ProcessButton();
  ASSERT_TRUE(stations->Table() != nullptr && stations->Table()->goTop());
  // A null answer is how the window says that the row has no order to open. The station's row has
  // 0 as its order number, and no order window may come up for it.
  EXPECT_EQ(stations->CDCORDER(), nullptr);

  Choose("REPDELONTIME");
  auto* orders = Active<REPDELONTIME>();
  ASSERT_NE(orders, nullptr);
  orders->sDate(kDecFirst);
  orders->eDate(kDecLast);
  orders->ProcessButton();
  xbase::MemTable* rows = orders->Table();
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(rows->goTop());
  while (!rows->eof() && rows->fieldGet("ORDER").number() == 0) rows->skip(1);
  ASSERT_FALSE(rows->eof());
  // The number is taken before anything is opened, with the table standing on that row. The three
  // double clicks and the menu entry must all open this same order.
  const double order = rows->fieldGet("ORDER").number();
  ASSERT_NE(orders->Browser(), nullptr);
  QMenu* menu = orders->Browser()->contextMenu(grid::ContextPlace::kData);
  ASSERT_NE(menu, nullptr);
  QAction* entry = nullptr;
  // Looks for the entry by its text among the menu's actions, as a user would, so the test holds
  // wherever the entry stands in the menu.
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->text() == "Order") entry = a;
  ASSERT_NE(entry, nullptr) << "the grid's \"Order\"";
  // Does one way of asking and checks the result: the order window is up, stands on the row's
  // order and shows the Items page. It closes the window again and lets events run, so that the
  // next way starts with the report in front and cannot pass on a window left open by the one
  // before.
  const auto opened = [&](const std::function<void()>& ask, const char* how) {
    ask();
    auto* details = Active<::didodevo::orders::ORDERDETAILS>();
    ASSERT_NE(details, nullptr) << how;
    EXPECT_EQ(details->orders().fieldGet("ORDER").number(), order) << how;
    EXPECT_EQ(details->SETTAB, ::didodevo::orders::kItemsPage) << how;
    details->close();
    QApplication::processEvents();
  };
  // One column of text, one of a number and the state: the double click must work from each, since
  // the row decides what is opened and not the cell.
  for (const char* column : {"CLIENT", "MM5", "CSTATE"}) {
    grid::GridColumn* cell = orders->Browser()->getOpenColumn(column);
    ASSERT_NE(cell, nullptr) << column;
    opened([&] { orders->CellDoubleClick(cell); }, column);
  }
  opened([&] { entry->trigger(); }, "Order");
}

// Areas 5 North (into despatch counts) and 6 South. Docketed orders: 800
// (area 6, on running sheet 3) due 01/12 not delivered, 2 pieces of 1.5 m2;
// 801 (area 5) due 31/12 not into despatch; 802 (area 5) due 15/12, into
// despatch 14/12; 803 (no area) due 01/01/2027; 804 (area 6) due 10/12,
// delivered 12/12; 805 (area 99, none such) delivered 05/11; 806 invoiced.
class OpenOrdersReports : public NcrReports {
 protected:
  void SetUp() override {
    NcrReports::SetUp();
    Add<RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", std::string("North")}, {"LINTODESP", true}});
    Add<RUNAREA>({{"AREAREF", 6.0}, {"AREANAME", std::string("South")}});
    // Being on running sheet 3 is what puts this order under scope 2. Its balance of 100 and order
    // 801's 50.50 make the 150.50 looked for in the printed totals.
    Open(800, 1, 6, kDecFirst, {{"RUNREF", 3.0}, {"BAL", 100.0}, {"CUSTORDNO", std::string("PO-800")}});
    Open(801, 2, 5, kDecLast, {{"BAL", 50.5}});
    // Its area counts orders out when they go into despatch, so this one is not among the
    // undelivered although it has no delivery date. It is not invoiced either and stays in that
    // list.
    Open(802, 2, 5, Date::FromYmd(2026, 12, 15), {{"DINDESP", Date::FromYmd(2026, 12, 14)}});
    Open(803, 1, 0, Date::FromYmd(2027, 1, 1), {});
    Open(804, 1, 6, Date::FromYmd(2026, 12, 10), {{"DELDATE", Date::FromYmd(2026, 12, 12)}});
    // Area 99 has no record, so the row's area name is blank instead of the order being dropped.
    // Delivered in November, it is outside December for the delivered orders but still in the list
    // of those not invoiced.
    Open(805, 2, 99, Date::FromYmd(2026, 11, 1), {{"DELDATE", Date::FromYmd(2026, 11, 5)}});
    Open(806, 1, 6, Date::FromYmd(2026, 12, 18),
         {{"DELDATE", Date::FromYmd(2026, 12, 19)}, {"PRINTEDI", Date::FromYmd(2026, 12, 20)}});
    Add<DELIVERY>({{"ORDER", 800.0}, {"PIECES", 2.0}, {"METRES", 1.5}, {"TRANTYPE", 3.0}});
    Layouts({"repuao", "repuio"});
  }
  // The docket's printed date is the same for all and lies before the period, which makes these
  // orders count as being in work. As in the other helpers, the named arguments replace entries of
  // the same name in the map.
  static void Open(double order, double client, double area, Date due, std::map<std::string, Value> more) {
    more["ORDER"] = order;
    more["CLIENTREF"] = client;
    more["AREAREF"] = area;
    more["TOBEDEL"] = due;
    more["PRINTEDC"] = Date::FromYmd(2026, 11, 1);
    Add<INVOICE>(more);
  }
  static std::vector<std::string> Orders(const peldll::ReportRows& r) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows)
      out.push_back(runtime::NTrim(row[1].number()) + " " + runtime::AllTrim(row[2].text()));
    return out;
  }
};

TEST_F(OpenOrdersReports, EachKindListsItsOpenOrders) {
  // One way to run any of the three lists for December and get "order area" texts back. Scope 1
  // takes every order, 2 those on a running sheet, 3 those on none; an empty list of areas means
  // no choice by area.
  const auto runs = [](OpenOrders kind, runtime::Array areas = {}, int scope = 1) {
    OpenOrdersCriteria c;
    c.kind = kind;
    c.start = kDecFirst;
    c.end = kDecLast;
    c.areas = std::move(areas);
    c.scope = scope;
    return Orders(RunOpenOrders(c, peldll::NoProgress));
  };
  EXPECT_EQ(runs(OpenOrders::kNotDelivered), (std::vector<std::string>{"800 South", "801 North"}))
      << "both period ends; into despatch counts in the North";
  EXPECT_EQ(runs(OpenOrders::kNotDelivered, {}, 2), (std::vector<std::string>{"800 South"})) << "on a running sheet";
  EXPECT_EQ(runs(OpenOrders::kNotDelivered, {}, 3), (std::vector<std::string>{"801 North"})) << "on none";
  EXPECT_EQ(runs(OpenOrders::kNotDelivered, {Value(5.0)}), (std::vector<std::string>{"801 North"})) << "by area";
  EXPECT_EQ(runs(OpenOrders::kDeliveredNotInvoiced), (std::vector<std::string>{"804 South"}))
      << "delivered in the period, not invoiced";
  // This list does not keep to the period although the dates are set: 805 was due in November and
  // 803 falls due in January, and both are there. Client 2's orders come before client 1's and
  // higher numbers first; 806, already invoiced, is missing.
  EXPECT_EQ(runs(OpenOrders::kNotInvoiced),
            (std::vector<std::string>{"805 ", "802 North", "801 North", "804 South", "803 ", "800 South"}))
      << "in the descending client and order tag, an unknown area blank";
  OpenOrdersCriteria c;
  c.start = kDecFirst;
  c.end = kDecLast;
  const peldll::ReportRows rows = RunOpenOrders(c, peldll::NoProgress);
  ASSERT_FALSE(rows.rows.empty());
  // The kind is left as the criteria have it by default, and the first row is order 800's. Its
  // single item supplies both figures, 2 pieces and 1.5 m2.
  EXPECT_EQ(rows.rows[0][10].number(), 2) << "the order's pieces";
  EXPECT_EQ(rows.rows[0][11].number(), 1.5) << "and square metres";
}

// Each order weighs its own items with its products' thicknesses (products
// and clients shared among orders), and names its own client.
TEST_F(OpenOrdersReports, EachOrderWeighsItsItemsAndNamesItsClient) {
  // The weights worked out beside the items come to 2.5 kg for a square metre one millimetre
  // thick: 6 mm gives 15 and 10 mm gives 25. Product 13 differs from product 11 in its PRODTYPE
  // alone and adds nothing.
  Add<STOCK>({{"PRODUCTREF", 11.0}, {"TYPE", 1.0}, {"PRODTYPE", 1.0}, {"THICK", 6.0}});
  Add<STOCK>({{"PRODUCTREF", 12.0}, {"TYPE", 1.0}, {"PRODTYPE", 1.0}, {"THICK", 10.0}});
  Add<STOCK>({{"PRODUCTREF", 13.0}, {"TYPE", 1.0}, {"PRODTYPE", 2.0}, {"THICK", 6.0}});
  // Length and width are in millimetres and no metres are written, so a weight can only come from
  // length times width times pieces: 1000 x 500 x 2 is 1 m2, and 500 x 500 x 4 is 1 m2 as well.
  const auto item = [](double order, double product, double length, double width, double pieces, bool cut) {
    Add<DELIVERY>({{"ORDER", order},
                   {"PRODUCTREF", product},
                   {"LENGTH", length},
                   {"WIDTH", width},
                   {"PIECES", pieces},
                   {"CUTFLAG", cut},
                   {"TRANTYPE", 3.0}});
  };
  item(801, 11, 1000, 500, 2, false);   // 1 m2 of 6 mm: 15 kg
  item(801, 12, 2000, 1000, 1, false);  // 2 m2 of 10 mm: 50 kg
  item(801, 13, 1000, 1000, 1, false);  // not sold by sheets
  item(801, 11, 1000, 1000, 3, true);   // a made-up item's header
  item(804, 12, 500, 500, 4, false);    // 1 m2 of 10 mm: 25 kg
  item(804, 11, 1000, 1000, 1, false);  // 1 m2 of 6 mm: 15 kg
  OpenOrdersCriteria c;
  c.kind = OpenOrders::kNotInvoiced;
  std::map<double, std::pair<std::string, double>> seen;
  for (const peldll::ReportRow& row : RunOpenOrders(c, peldll::NoProgress).rows)
    seen[row[1].number()] = {row[0].text(), row[12].number()};
  // Order 801 comes to 15 + 50 = 65 kg; the sheet of the other kind and the made-up item's header
  // would have brought it higher. Order 804 is 25 + 15 = 40. Orders 802 and 803 have no items and
  // weigh 0, while still naming their own client.
  EXPECT_EQ(seen[801], (std::pair<std::string, double>{"BAYVIEW WINDOWS", 65}));
  EXPECT_EQ(seen[804], (std::pair<std::string, double>{"SMITH GLAZING", 40}));
  EXPECT_EQ(seen[802], (std::pair<std::string, double>{"BAYVIEW WINDOWS", 0}));
  EXPECT_EQ(seen[803], (std::pair<std::string, double>{"SMITH GLAZING", 0}));
}

// A row opens its order on its Items page.
TEST_F(OpenOrdersReports, ARowOpensItsOrder) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPORDERSNOTINVOICED");
  auto* w = Active<REPNOTDOBASE>();
  ASSERT_NE(w, nullptr);
  w->ProcessButton();
  ASSERT_TRUE(w->Table() != nullptr && w->Table()->goTop() && !w->Table()->eof());
  (void)w->Table()->skip(1);
  // Read after moving one row down, so the test does not pass merely because the first record is
  // the one opened.
  const double order = w->Table()->fieldGet("ORDER").number();
  grid::GridColumn* cell = w->Browser()->getOpenColumn("DELDATE");
  ASSERT_NE(cell, nullptr);
  w->CellDoubleClick(cell);
  auto* details = Active<::didodevo::orders::ORDERDETAILS>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->orders().fieldGet("ORDER").number(), order);
  details->close();
  QApplication::processEvents();
}

// The shell as the program sizes it on its screen (with
// GLASS_SCREENSHOT_DIR set, a real X display at 1366x768: a picture).
class OpenOrdersOnScreen : public OpenOrdersReports {
 protected:
  void SetUp() override {
    // Comes before the base's SetUp on purpose: that call starts the shell, and the size is chosen
    // there.
    programSize_ = true;
    OpenOrdersReports::SetUp();
  }
};

// The window from its menu line shows the orders it has found while its run
// still reads on (the first page, from the first row), and its totals once
// the run is done; the rows at the end are the run's, in its order.
TEST_F(OpenOrdersOnScreen, TheWindowShowsItsFirstOrdersWhileItsRunGoesOn) {
  // With the fixture's six open orders these 150 make 156. The clients alternate, so the rows of
  // both grow, and the balance of 2.00 each adds 300 to the fixture's 150.50, the 450.50 expected
  // in the footer at the end.
  for (int i = 0; i < 150; ++i) Open(900 + i, 1 + i % 2, 6, Date::FromYmd(2026, 12, 1 + i % 28), {{"BAL", 2.0}});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPORDERSNOTINVOICED");
  auto* w = Active<REPNOTDOBASE>();
  ASSERT_NE(w, nullptr);
  // Looks at the grid each time the run lets events through.
  struct Look {
    uint32_t first = 0;
    uint32_t rows = 0;  // in the work table so far
    QString balance;    // the footer
  };
  // Each look keeps the footer's text along with the rows, because the test also claims that no
  // total is shown before the run is over; a partial sum would be taken for the real one.
  std::vector<Look> during;
  bool pictured = false;  // the shell's picture taken mid-run (when pictures are asked for)
  QTimer look;
  look.setInterval(0);
  QObject::connect(&look, &QTimer::timeout, [&] {
    // Skips the time before and after the run, when the window may be closed, and the moment at
    // its start when there is no table. What is left are states the user sees while orders are
    // still being read.
    if (w->lCanClose || !w->Table()) return;  // no run under way
    during.push_back(
        {w->Browser()->firstVisibleRecno(), w->Table()->recCount(), w->Browser()->getColumn("BALANCE")->footer()});
    // Well into the run, past its first page.
    if (during.back().first != 0 && during.back().rows >= 60 && !pictured) {
      pictured = true;
      shelltest::SavePicture(Shell(), "report-first-page-mid-run.png");
    }
  });
  look.start();
  w->ProcessButton();
  look.stop();
  const auto shown = std::find_if(during.begin(), during.end(), [](const Look& l) { return l.first != 0; });
  ASSERT_NE(shown, during.end()) << "no rows shown during the run";
  EXPECT_EQ(shown->first, 1u) << "from the first row";
  EXPECT_LT(shown->rows, 156u) << "orders were still to come";
  EXPECT_TRUE(shown->balance.isEmpty()) << "the totals wait for the end";
  OpenOrdersCriteria c;
  c.kind = OpenOrders::kNotInvoiced;
  // This list does not depend on dates, so neither the window nor these criteria are given a
  // period and both take in the same orders. The order numbers are then compared one by one.
  const peldll::ReportRows held = RunOpenOrders(c, peldll::NoProgress);
  ASSERT_EQ(w->Table()->recCount(), held.rows.size());
  std::vector<std::string> shownOrders;
  for (bool more = w->Table()->goTop(); more && !w->Table()->eof(); more = w->Table()->skip(1))
    shownOrders.push_back(runtime::NTrim(w->Table()->fieldGet("ORDER").number()));
  std::vector<std::string> heldOrders;
  for (const peldll::ReportRow& row : held.rows) heldOrders.push_back(runtime::NTrim(row[1].number()));
  EXPECT_EQ(shownOrders, heldOrders);
  EXPECT_TRUE(w->Browser()->getColumn("BALANCE")->footer().contains("450.50"))
      << w->Browser()->getColumn("BALANCE")->footer().toStdString();
}

TEST_F(OpenOrdersReports, TheWindowsFromTheirMenuLinesPrintToPdf) {
  for (const char* layout : {"repuao", "repuio"}) {
    report::Layout l;
    ASSERT_TRUE(
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout + ".rpt", &l).ok());
    // No finding is taken out first, unlike in the other reports: grid, work table and both
    // layouts have to agree in full.
    EXPECT_EQ(peldll::ReportShapeProblems(layout, OpenOrdersShape(), REPUAO::Description(), &l),
              std::vector<std::string>{})
        << layout;
  }
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPNOTDELIVEREDORDERS");
  auto* notDelivered = Active<REPNOTDELIVEREDORDERS>();
  ASSERT_NE(notDelivered, nullptr);
  EXPECT_EQ(notDelivered->windowTitle(), "Orders Not Delivered");
  EXPECT_EQ(notDelivered->ComboBox2(), 1) << "All Orders";
  notDelivered->sDate(kDecFirst);
  notDelivered->eDate(kDecLast);
  // Pressed twice in a row with nothing changed between. Two rows, not four, show that the second
  // run empties the table before it fills it.
  notDelivered->ProcessButton();
  notDelivered->ProcessButton();
  ASSERT_NE(notDelivered->Table(), nullptr);
  EXPECT_EQ(notDelivered->Table()->recCount(), 2u) << "a second Process does not add";
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(notDelivered->PreviewButton()); }), 1);
  ASSERT_TRUE(notDelivered->PrintReport(3));
  std::string text = shelltest::PdfText(pel3dll::SetTempPath() + "repuao.pdf");
  Pictures("report-orders-not-delivered", pel3dll::SetTempPath() + "repuao.pdf");
  for (const char* shown : {"Orders Not Delivered - All Orders", "01/12/2026 to 31/12/2026", "SMITH GLAZING",
                            "BAYVIEW WINDOWS", "PO-800", "Total", "Grand Total", "150.50"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // Both windows print to repuio.pdf, the second over the first. The text and the picture are
  // therefore taken inside the loop, straight after each print, and the window's title in the text
  // tells which of the two was printed.
  for (const char* symbol : {"REPORDERSDNINVOICED", "REPORDERSNOTINVOICED"}) {
    Choose(symbol);
    auto* w = Active<REPNOTDOBASE>();
    ASSERT_NE(w, nullptr) << symbol;
    w->sDate(kDecFirst);
    w->eDate(kDecLast);
    w->ProcessButton();
    ASSERT_NE(w->Table(), nullptr) << symbol;
    // One order is delivered in December and not invoiced, 804; six are not invoiced whatever
    // their date.
    EXPECT_EQ(w->Table()->recCount(), std::string(symbol) == "REPORDERSDNINVOICED" ? 1u : 6u) << symbol;
    EXPECT_EQ(Previewed([&] { EXPECT_TRUE(w->PreviewButton()); }), 1) << symbol;
    ASSERT_TRUE(w->PrintReport(3)) << symbol;
    text = shelltest::PdfText(pel3dll::SetTempPath() + "repuio.pdf");
    Pictures(std::string(symbol) == "REPORDERSDNINVOICED" ? "report-orders-delivered-not-invoiced"
                                                          : "report-orders-not-invoiced",
             pel3dll::SetTempPath() + "repuio.pdf");
    EXPECT_NE(text.find(w->windowTitle().toStdString()), std::string::npos) << text;
    EXPECT_NE(text.find("Grand Total"), std::string::npos) << text;
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// Reasons 1 Chipped at cutting, 2 Scratched. Re-batches at station 10 of
// remade lines 31 (2 pieces, 1.25 m2, 40.50) and 32, one at each end of
// December, one the day after, and one whose remade line is gone.
class RebatchReports : public NcrReports {
 protected:
  void SetUp() override {
    NcrReports::SetUp();
    Add<peldll::Tables>({{"TITLE", std::string("REBATCH REASON")},
                         {"ELEMENTS", 2.0},
                         {"A1", std::string("Chipped at cutting")},
                         {"A2", std::string("Scratched")}});
    Add<STATION>({{"STATIONREF", 10.0}, {"DESCRIPT", std::string("Alpha Cutter")}, {"STATTYPE", std::string("1")}});
    // REBATCH on the item points to the re-batch's own reference: item 31 was remade under
    // re-batch 71. The order numbers are those of the base fixture, which is where the report
    // finds the clients.
    Add<DELIVERY>({{"DELREF", 31.0},
                   {"ORDER", 500.0},
                   {"REBATCH", 71.0},
                   {"PIECES", 2.0},
                   {"METRES", 1.25},
                   {"DEBIT", 40.5},
                   {"TRANTYPE", 3.0}});
    Add<DELIVERY>({{"DELREF", 32.0},
                   {"ORDER", 501.0},
                   {"REBATCH", 72.0},
                   {"PIECES", 1.0},
                   {"METRES", 0.5},
                   {"DEBIT", 10.0},
                   {"TRANTYPE", 3.0}});
    // The last day's re-batch is added before the first day's. The rows come out by date and time
    // all the same, so they do not lean on the order of the records.
    Rebatch(72, kDecLast, "23:59:00", 2);
    Rebatch(71, kDecFirst, "00:00:00", 1);
    Rebatch(73, Date::FromYmd(2027, 1, 1), "00:00:00", 1);
    // No item carries re-batch 99 and reason 5 has no text in the table of two. The re-batch still
    // gets its row, with order 0, no client, no reason and zero figures, but keeps its station.
    Rebatch(99, Date::FromYmd(2026, 12, 15), "10:30:00", 5);
    Layouts({"RepRebatchv"});
  }
  static void Rebatch(double ref, Date day, const char* time, double reason) {
    Add<REBATCH>(
        {{"RBREF", ref}, {"STATIONREF", 10.0}, {"RBDATE", day}, {"RBTIME", std::string(time)}, {"RBREASON", reason}});
  }
};

TEST_F(RebatchReports, EachRebatchOfThePeriodWithItsRemadeLine) {
  std::vector<std::string> rows;
  // The dates and times at both ends are 00:00:00 on the 1st and 23:59:00 on the 31st, so both
  // whole days belong to the period. The re-batch at 00:00:00 on 1 January is the first moment
  // outside.
  for (const peldll::ReportRow& r : RunRebatchVolumes({kDecFirst, kDecLast}, peldll::NoProgress).rows)
    rows.push_back(runtime::DTOC(r[4].date()) + " " + r[5].text() + " " + runtime::NTrim(r[1].number()) + " " +
                   runtime::AllTrim(r[0].text()) + " | " + runtime::AllTrim(r[2].text()) + " | " +
                   runtime::AllTrim(r[3].text()) + " | " + runtime::AllTrim(r[6].text()) + " | " +
                   runtime::NTrim(r[7].number()) + " " + Money(r[8]) + " " + Money(r[9]));
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "01/12/2026 00:00:00 500 SMITH GLAZING | Adjustment | Alpha Cutter | Chipped at cutting | 2 1.25 40.50",
                "15/12/2026 10:30:00 0  | Adjustment | Alpha Cutter |  | 0 0.00 0.00",
                "31/12/2026 23:59:00 501 BAYVIEW WINDOWS | Adjustment | Alpha Cutter | Scratched | 1 0.50 10.00",
            }));
  // With the start after the end the run returns no rows; the two dates are not swapped round.
  EXPECT_TRUE(RunRebatchVolumes({kDecLast, kDecFirst}, peldll::NoProgress).rows.empty()) << "a reversed range";
}

TEST_F(RebatchReports, FromItsMenuLinePrintsToPdf) {
  report::Layout l;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/RepRebatchv.rpt", &l).ok());
  std::vector<std::string> problems =
      peldll::ReportShapeProblems("RepRebatchv", RebatchVolumesShape(), REPNCRV::Description(), &l);
  // The NCR columns stay empty here; the grid's volume has cents only.
  std::erase_if(problems, [](const std::string& p) {
    for (const char* other : {"ACTION", "EMAIL", "GST", "INVDATE", "ORIGIN", "NOTES", "SALES", "ORDERORIG", "VOLUME"})
      if (p.find(other) != std::string::npos) return true;
    return false;
  });
  EXPECT_EQ(problems, std::vector<std::string>{});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPREBATCHVOL");
  auto* report = Active<REPREBATCHVOL>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Rebatch Volumes");
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "RepRebatchv.pdf";
  const std::string text = shelltest::PdfText(pdf);
  Pictures("report-rebatch-volumes", pdf);
  // The total of 50.50 is 40.50 for re-batch 71 and 10.00 for 72; the one without a remade line
  // adds nothing.
  for (const char* shown :
       {"Rebatch Volumes", "01/12/2026 to 31/12/2026", "SMITH GLAZING", "Scratched", "Grand Total", "50.50"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

TEST_F(RebatchReports, StatisticsSpreadEachRebatchOverTheMonitoredStations) {
  // Station 10 monitored (second in sequence), 20 monitored first, 30 not.
  Add<STATION>({{"STATIONREF", 20.0}, {"DESCRIPT", std::string("EDGE LINE")}, {"STATSEQ", 1.0}, {"LMONIN", true}});
  {
    // The station exists since SetUp, so it is changed in place under a lock rather than added,
    // which would leave two records of reference 10. The edit's own test fails if the lock was not
    // obtained, and nothing is stored until the commit.
    STATION s;
    ASSERT_TRUE(s.setOrder("reference") && s.seek(Value(10.0)));
    pel2dll::RecordEdit edit(s, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    edit.put("LMOVEMENT", Value(true));
    edit.put("STATSEQ", Value(2.0));
    ASSERT_TRUE(edit.commit(0));
  }
  Add<STATION>({{"STATIONREF", 30.0}, {"DESCRIPT", std::string("Furnace")}, {"STATSEQ", 3.0}});
  // A second re-batch of reference 71, at a station that is not monitored. It finds the same
  // remade item, so counting it would show twice 40.50 under Chipped at cutting; the expected row
  // has it once.
  Add<REBATCH>({{"RBREF", 71.0}, {"STATIONREF", 30.0}, {"RBDATE", kDecFirst}, {"RBREASON", 1.0}});
  const auto stations = MonitoredStations();
  ASSERT_EQ(stations.size(), 2u);
  // The sequence number decides the order, so the Edge Line with 1 comes before station 10 with 2.
  // The name is given in capitals to the table and comes back with capital initials.
  EXPECT_EQ(stations[0], (std::pair<std::string, double>{"Edge Line", 20}));
  // The grid grows with the stations: two leading columns, three for each of the two stations and
  // three for the total make 11. The caller passes the same list of stations to the run, or the
  // cells and the headings would not match.
  EXPECT_EQ(RebatchStatsShape(stations.size()).size(), 11u);
  const peldll::ReportRows r = RunRebatchStats({kDecFirst, kDecLast}, stations, peldll::NoProgress);
  std::vector<std::string> rows;
  for (const peldll::ReportRow& row : r.rows) {
    std::string t = runtime::AllTrim(row[1].text()) + ":";
    // Starts at cell 2, past the two leading ones, and prints amount, pieces and metres in threes.
    // The zeros in the middle of the first row are the Edge Line's, where nothing was re-batched.
    for (size_t i = 2; i < row.size(); ++i) t += " " + runtime::NTrim(row[i].number());
    rows.push_back(t);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Chipped at cutting: 40.50 2 1.25 0 0 0 40.50 2 1.25",
                                            ": 0 0 0 0 0 0 0 0 0", "Scratched: 10 1 0.50 0 0 0 10 1 0.50"}))
      << "the furnace's re-batch in no column";
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPREBATCHSTATS");
  auto* report = Active<REPREBATCHSTATS>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Rebatch Statistics");
  // The window opens on a year that starts on 1 July. December has to be set by hand for the
  // figures above to apply.
  EXPECT_EQ(report->sDate().day(), 1);
  EXPECT_EQ(report->sDate().month(), 7) << "the financial year";
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 3u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3));
  // These statistics print through the NCR statistics' layout, hence the PDF's name. The layout is
  // in the report folder because the base fixture copies it there.
  const std::string text = shelltest::PdfText(pel3dll::SetTempPath() + "RepNCRS.pdf");
  for (const char* shown :
       {"Rebatch Statistics", "Re-Batches", "Edge Line", "Alpha Cutter", "Grand Total", "Scratched"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  // A first look at the two year-to-date windows, opened and run with the dates they come up with.
  // The start still being in July shows that running does not move it; their figures have a test
  // of their own.
  for (const char* symbol : {"REPRBYTDREASON", "REPRBYTDSTATION"}) {
    Choose(symbol);
    auto* w = Active<peldll::ReportCentre>();
    ASSERT_NE(w, nullptr) << symbol;
    w->ProcessButton();
    EXPECT_EQ(w->sDate().month(), 7) << symbol;
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// The year-to-date windows: the re-batches of the financial year month by
// month, a row per reason or per station, with their remade lines' figures.
// Besides the fixture's December re-batches: one in August at the Edge Line
// (reason 1, remade line 3 pieces, 2 m2, $60.00).
TEST_F(RebatchReports, TheYearToDateWindowsTotalEachReasonAndStationMonthByMonth) {
  Add<STATION>({{"STATIONREF", 20.0}, {"DESCRIPT", std::string("EDGE LINE")}});
  Add<DELIVERY>({{"DELREF", 33.0},
                 {"ORDER", 500.0},
                 {"REBATCH", 74.0},
                 {"PIECES", 3.0},
                 {"METRES", 2.0},
                 {"DEBIT", 60.0},
                 {"TRANTYPE", 3.0}});
  Add<REBATCH>({{"RBREF", 74.0}, {"STATIONREF", 20.0}, {"RBDATE", Date::FromYmd(2026, 8, 10)}, {"RBREASON", 1.0}});
  // Last year's and a re-batch without a reason count nowhere.
  Add<REBATCH>({{"RBREF", 71.0}, {"STATIONREF", 10.0}, {"RBDATE", Date::FromYmd(2026, 6, 30)}, {"RBREASON", 2.0}});
  Add<REBATCH>({{"RBREF", 72.0}, {"STATIONREF", 0.0}, {"RBDATE", Date::FromYmd(2026, 9, 1)}, {"RBREASON", 0.0}});
  const peldll::ReportStructure all = didodevo::stock::StockSalesStructure();
  // A row follows the stock sales structure, which has a column for each figure and month, so
  // cells are found by name instead of by number. A name that is not there is reported as a
  // failure and gives an empty value, and the remaining rows are still built.
  const auto column = [&all](const peldll::ReportRow& row, const char* name) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].name == name) return row[i];
    ADD_FAILURE() << name;
    return Value();
  };
  const Date start = Date::FromYmd(2026, 7, 1), end = Date::FromYmd(2027, 6, 30);
  const auto rows = [&](RebatchYtdBy by) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : RunRebatchYtd({by, start, end}, peldll::NoProgress).rows) {
      // The yearly share is read from HIGHAUG, one of the month columns this report uses for
      // something else. It is the row's part of the year's 110.50: 100.50 gives 90.95, 10 gives
      // 9.05, and by station 50.50 gives 45.70 and 60 gives 54.30.
      out.push_back(runtime::AllTrim(column(r, "SEARCHNAME").text()) + ": Aug " + Money(column(r, "VALAUG")) + " Dec " +
                    Money(column(r, "VALDEC")) + " " + runtime::NTrim(column(r, "VOLDEC").number()) + " m2 " +
                    runtime::NTrim(column(r, "UNITDEC").number()) + " | year " + Money(column(r, "VALTOT")) + " " +
                    runtime::NTrim(column(r, "VOLTOT").number()) + " m2 " +
                    runtime::NTrim(column(r, "UNITTOT").number()) + " share " + Money(column(r, "HIGHAUG")));
    }
    return out;
  };
  // Chipped at cutting joins two months and two stations: 60.00 in August and 40.50 in December
  // make 100.50, 2 + 1.25 = 3.25 m2, 3 + 2 = 5 pieces. By station the same money falls apart into
  // 50.50 at the Alpha Cutter and 60.00 at the Edge Line.
  EXPECT_EQ(rows(RebatchYtdBy::kReason),
            (std::vector<std::string>{
                "Chipped at cutting: Aug 60.00 Dec 40.50 1.25 m2 2 | year 100.50 3.25 m2 5 share 90.95",
                "Scratched: Aug 0.00 Dec 10.00 0.50 m2 1 | year 10.00 0.50 m2 1 share 9.05",
                ": Aug 0.00 Dec 0.00 0 m2 0 | year 0.00 0 m2 0 share 0.00",
            }))
      << "reason 5 has no text in the code table and no remade line";
  EXPECT_EQ(rows(RebatchYtdBy::kStation),
            (std::vector<std::string>{
                "Alpha Cutter: Aug 0.00 Dec 50.50 1.75 m2 3 | year 50.50 1.75 m2 3 share 45.70",
                "Edge Line: Aug 60.00 Dec 0.00 0 m2 0 | year 60.00 2 m2 3 share 54.30",
            }));
  EXPECT_TRUE(RunRebatchYtd({RebatchYtdBy::kReason, end, start}, peldll::NoProgress).rows.empty())
      << "a reversed range";

  report::Layout l;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reprbytd.rpt", &l).ok());
  std::vector<std::string> problems =
      peldll::ReportShapeProblems("reprbytd", RebatchYtdShape(RebatchYtdBy::kReason), REPSSALE::Description(), &l);
  // The grid's year totals and averages reach no work-table field.
  std::erase_if(problems, [](const std::string& p) { return p.find("no field") != std::string::npos; });
  EXPECT_EQ(problems, std::vector<std::string>{});
  // A reason's or a station's row has no client: no Post Code column.
  for (RebatchYtdBy by : {RebatchYtdBy::kReason, RebatchYtdBy::kStation}) {
    // The structure is shared with reports that have clients, so the column may be present as long
    // as it is closed. Both forms pass: no such column, or one that is not shown.
    int postCodes = 0;
    for (const peldll::ReportColumn& col : RebatchYtdShape(by)) {
      if (col.name != "PCODE") continue;
      ++postCodes;
      EXPECT_TRUE(col.closed) << "shown";
    }
    EXPECT_LE(postCodes, 1);
  }
  Layouts({"reprbytd"});
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  const struct {
    const char* symbol;
    const char* caption;
    size_t rows;
    const char* shown;
  } windows[] = {{"REPRBYTDREASON", "Rebatch YTD By Reason", 3, "Chipped at cutting"},
                 {"REPRBYTDSTATION", "Rebatch YTD By Station", 2, "Edge Line"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.symbol);
    Choose(w.symbol);
    auto* report = Active<REPRBYTD>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), w.caption);
    EXPECT_EQ(report->sDate().month(), 7) << "the financial year";
    report->sDate(start);
    report->eDate(end);
    report->ProcessButton();
    ASSERT_NE(report->Table(), nullptr);
    EXPECT_EQ(report->Table()->recCount(), w.rows);
    EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
    ASSERT_TRUE(report->PrintReport(3));
    const std::string pdf = pel3dll::SetTempPath() + "reprbytd.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    Pictures(std::string(w.symbol) == "REPRBYTDREASON" ? "report-rebatch-ytd-reason" : "report-rebatch-ytd-station",
             pdf);
    const std::string text = shelltest::PdfText(pdf);
    for (const char* shown : {w.caption, w.shown, "01/07/2026 to 30/06/2027", "110.50"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
    // Both lines open a window of the same class. Closing the first keeps it from being taken for
    // the second if that one failed to open.
    report->close();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// Services 10 Edge Polish (lineal) and 11 Hole (each) at station 20. Order
// 900 into production 05/12: item 41 with a polish, a line of no service and
// a hole; item 42 a re-batched piece with a polish. Order 901 an NCR remake
// with a polish; 902 into production in January.
class ServiceItems : public NcrReports {
 protected:
  // The pricing numbers are what the choice by pricing works on: 3 is lineal and 1 is each. Three
  // orders enter production, two of them in December, and 901 of these is a remake through its NCR
  // reference.
  void SetUp() override {
    NcrReports::SetUp();
    Add<STATION>({{"STATIONREF", 20.0}, {"DESCRIPT", std::string("Edger")}, {"STATTYPE", std::string("2")}});
    Add<SERVICE>({{"SERVICEREF", 10.0}, {"TYPE", std::string("Edge Polish")}, {"PRICING", 3.0}});
    Add<SERVICE>({{"SERVICEREF", 11.0}, {"TYPE", std::string("Hole")}, {"PRICING", 1.0}});
    Add<INVOICE>({{"ORDER", 900.0}, {"CLIENTREF", 1.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 5)}});
    Add<INVOICE>({{"ORDER", 901.0}, {"CLIENTREF", 2.0}, {"NCRREF", 1.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 6)}});
    Add<INVOICE>({{"ORDER", 902.0}, {"CLIENTREF", 2.0}, {"PRINTEDC", Date::FromYmd(2027, 1, 2)}});
    Add<DELIVERY>({{"DELREF", 41.0}, {"ORDER", 900.0}, {"PIECES", 2.0}, {"NTYPE", 1.0}, {"TRANTYPE", 3.0}});
    Add<DELIVERY>({{"DELREF", 42.0}, {"ORDER", 900.0}, {"PIECES", 1.0}, {"REBATCH", 5.0}, {"TRANTYPE", 3.0}});
    Add<DELIVERY>({{"DELREF", 43.0}, {"ORDER", 901.0}, {"PIECES", 1.0}, {"TRANTYPE", 3.0}});
    Add<DELIVERY>({{"DELREF", 44.0}, {"ORDER", 902.0}, {"PIECES", 1.0}, {"TRANTYPE", 3.0}});
    // Of item 41's three lines the middle one names no service and costs 9, an amount that occurs
    // nowhere in the expected rows. The other two make the rows of order 900.
    Line(41, 1, 10, 15.5);
    Line(41, 2, 0, 9);
    Line(41, 3, 11, 4);
    // Each of these three lines is left out of December for its own reason: item 42 is a
    // re-batched piece, 43 belongs to a remake, and 44 to an order that went into production in
    // January.
    Line(42, 1, 10, 7);
    Line(43, 1, 10, 7);
    Line(44, 1, 10, 7);
    Layouts({"repprsc2"});
  }
  static void Line(double delref, double seq, double service, double cost) {
    Add<DELSERV>({{"DELREF", delref},
                  {"STATSEQ", seq},
                  {"SERVICEREF", service},
                  {"STATIONREF", 20.0},
                  {"COST", cost},
                  {"SCHEDULED", Date::FromYmd(2026, 12, 7)}});
  }
  // Turns a row into service, order, item, product, pieces, amount and client. The items have no
  // product reference, which the report shows as "n/a".
  static std::vector<std::string> Rows(const ServiceItemsCriteria& c) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : RunServiceItems(c, peldll::NoProgress).rows)
      out.push_back(runtime::AllTrim(r[0].text()) + " " + r[5].text() + " " + runtime::NTrim(r[6].number()) + " " +
                    runtime::AllTrim(r[3].text()) + " " + runtime::NTrim(r[4].number()) + " " + Money(r[8]) + " " +
                    runtime::AllTrim(r[7].text()));
    return out;
  }
};

TEST_F(ServiceItems, EachServiceLineOfTheOrdersIntoProduction) {
  ServiceItemsCriteria c;
  c.start = kDecFirst;
  c.end = kDecLast;
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"Edge Polish 900 41 n/a 2 15.50 SMITH GLAZING",
                                               "Hole 900 41 n/a 2 4.00 SMITH GLAZING"}))
      << "no remake, no re-batched piece, no line without a service";
  c.services = {Value(11.0)};
  // From here on one choice at a time is set and taken back before the next, so each result is
  // owed to one of them. An empty list stands for no choice, not for nothing chosen.
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"Hole 900 41 n/a 2 4.00 SMITH GLAZING"})) << "by service";
  c.services = {};
  c.pricing = {Value(3.0)};
  EXPECT_EQ(Rows(c), (std::vector<std::string>{"Edge Polish 900 41 n/a 2 15.50 SMITH GLAZING"})) << "by pricing";
  c.pricing = {};
  c.stations = {Value(30.0)};
  EXPECT_TRUE(Rows(c).empty()) << "by station";
  c.stations = {};
  // Basis 2 goes by the invoice's printed date. None of the orders with service lines has one, so
  // the list is empty although their docket dates lie in the period.
  c.dateBasis = 2;
  EXPECT_TRUE(Rows(c).empty()) << "none invoiced";
}

TEST_F(ServiceItems, FromItsMenuLinePrintsToPdf) {
  report::Layout l;
  ASSERT_TRUE(report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repprsc2.rpt", &l).ok());
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPSERVICEITEM");
  auto* report = Active<REPSERVICEITEM>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Service Items");
  EXPECT_EQ(report->sDate().month(), 7) << "the financial year";
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  report->ProcessButton();
  // A second press with nothing changed. The title must not gather the basis a second time, and
  // the two rows must not become four.
  report->ProcessButton();
  EXPECT_EQ(report->windowTitle(), "Service Items Into Production Date") << "the basis once";
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 2u);
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  ASSERT_TRUE(report->PrintReport(3));
  const std::string pdf = pel3dll::SetTempPath() + "repprsc2.pdf";
  const std::string text = shelltest::PdfText(pdf);
  Pictures("report-service-items", pdf);
  for (const char* shown : {"Service Items Into Production Date", "01/12/2026 to 31/12/2026", "Edge Polish", "Hole",
                            "SMITH GLAZING", "Total", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// The window puts the run's rows into its table as they come: the same rows
// in the same order as the run's rows held whole; Abort pressed once rows
// are listed keeps those and stops the walk.
TEST_F(ServiceItems, TheWindowListsTheRunsRowsAsTheyComeAndAbortKeepsWhatItHad) {
  ServiceItemsCriteria c;
  c.start = kDecFirst;
  // Reaching into January brings in order 902, so there are two orders with lines, one of two rows
  // and one of a single row. The abort further down needs that: it has to fall between them.
  c.end = Date::FromYmd(2027, 1, 31);
  const peldll::ReportRows held = RunServiceItems(c, peldll::NoProgress);
  ASSERT_EQ(held.rows.size(), 3u) << "two lines of 900, one of 902";
  ASSERT_FALSE(held.aborted);
  // Copies the table cell by cell in record order, so that the contents can be compared after the
  // window has filled its table again.
  const auto cells = [](xbase::MemTable& t) {
    std::vector<std::vector<Value>> out;
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      t.goTo(r);
      out.emplace_back();
      for (int f = 1; f <= t.fieldCount(); ++f) out.back().push_back(t.fieldGet(f));
    }
    return out;
  };
  const auto same = [](const std::vector<std::vector<Value>>& a, const std::vector<std::vector<Value>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t r = 0; r < a.size(); ++r) {
      if (a[r].size() != b[r].size()) return false;
      for (size_t f = 0; f < a[r].size(); ++f) {
        if (!runtime::ExactEqual(a[r][f], b[r][f])) return false;
      }
    }
    return true;
  };

  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPSERVICEITEM");
  auto* report = Active<REPSERVICEITEM>();
  ASSERT_NE(report, nullptr);
  report->sDate(c.start);
  report->eDate(c.end);
  report->ProcessButton();
  xbase::MemTable* shown = report->Table();
  ASSERT_NE(shown, nullptr);
  // The run's rows are put into a table with the window's own fields before they are compared.
  // Both sides then went through the same field types and widths, and a difference is one of
  // content.
  xbase::MemTable whole(shown->fields());
  ASSERT_TRUE(peldll::FillReportTable(whole, ServiceItemsShape(), held));
  EXPECT_TRUE(same(cells(*shown), cells(whole))) << "the window's rows are the run's rows, in its order";

  // Abort at the first bar step after a row is listed: the walk is between
  // orders, so the first order's lines stay, and nothing after them.
  bool pressed = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, report, [&] {
    // Waits for a first row and presses Abort once. The flag keeps later firings of the timer from
    // pressing it again, and the ASSERT after the run confirms that the press did happen.
    if (!pressed && report->Table() && report->Table()->recCount() > 0) {
      pressed = true;
      report->AbortButton();
    }
  });
  poll.start();
  report->ProcessButton();
  poll.stop();
  ASSERT_TRUE(pressed);
  shown = report->Table();
  ASSERT_NE(shown, nullptr);
  xbase::MemTable firstOrder(shown->fields());
  peldll::ReportRows kept = held;
  // Order 900's two rows are what has to be left. One row would mean that an order was cut in
  // half, three that the abort was not heard before order 902.
  kept.rows.resize(2);
  ASSERT_TRUE(peldll::FillReportTable(firstOrder, ServiceItemsShape(), kept));
  EXPECT_TRUE(same(cells(*shown), cells(firstOrder))) << "Abort keeps the rows listed before it";

  // The sink form stops where its progress stops it, with the rows so far.
  std::vector<peldll::ReportRow> sunk;
  unsigned steps = 0;
  // Allows the first question and those asked while no row has come; the first one after a row
  // gets false. The result of true tells the caller that the run was stopped short.
  const bool stopped = RunServiceItems(
      c, [&](unsigned, unsigned) { return ++steps == 1 || sunk.empty(); },
      [&](peldll::ReportRow&& row) {
        sunk.push_back(std::move(row));
        return true;
      });
  EXPECT_TRUE(stopped);
  ASSERT_EQ(sunk.size(), 2u);
  for (size_t r = 0; r < sunk.size(); ++r) {
    for (size_t f = 0; f < sunk[r].size(); ++f) EXPECT_TRUE(runtime::ExactEqual(sunk[r][f], held.rows[r][f]));
  }
  // A refused row stops the walk: the rows before it are all there is.
  std::vector<peldll::ReportRow> taken;
  // The visitor takes the row and then answers false. The row it refused is already in the list,
  // so the count is 1, and the run gives no second one.
  EXPECT_TRUE(RunServiceItems(c, peldll::NoProgress, [&](peldll::ReportRow&& row) {
    taken.push_back(std::move(row));
    return false;
  }));
  EXPECT_EQ(taken.size(), 1u);
}

// Over the first page's rows Abort is heard between every two orders,
// after it once a few hundred rows, still between orders: stopped there,
// the rows so far are the run's first rows, each order's lines whole.
TEST_F(ServiceItems, AbortIsHeardBetweenOrdersEachOrderOverTheFirstPageThenEveryFewHundredRows) {
  // 400 orders with two lines each, on 7 to 26 December, make 800 rows; order 900's two come
  // before them. Order 902 is left out because the period ends with December here.
  for (int i = 0; i < 400; ++i) {
    const double order = 1000 + i, delref = 5000 + i;
    Add<INVOICE>({{"ORDER", order}, {"CLIENTREF", 1.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 7 + i % 20)}});
    Add<DELIVERY>({{"DELREF", delref}, {"ORDER", order}, {"PIECES", 1.0}, {"TRANTYPE", 3.0}});
    Line(delref, 1, 10, 3);
    Line(delref, 2, 11, 1);
  }
  ServiceItemsCriteria c;
  c.start = kDecFirst;
  c.end = Date::FromYmd(2026, 12, 31);
  const peldll::ReportRows held = RunServiceItems(c, peldll::NoProgress);
  ASSERT_EQ(held.rows.size(), 802u) << "two lines of each, two of order 900";
  unsigned asked = 0;
  std::vector<peldll::ReportRow> all;
  EXPECT_FALSE(RunServiceItems(
      c,
      [&](unsigned, unsigned) {
        ++asked;
        return true;
      },
      [&](peldll::ReportRow&& row) {
        all.push_back(std::move(row));
        return true;
      }));
  ASSERT_EQ(all.size(), held.rows.size());
  for (size_t r = 0; r < all.size(); ++r)
    for (size_t f = 0; f < all[r].size(); ++f) EXPECT_TRUE(runtime::ExactEqual(all[r][f], held.rows[r][f]));
  // Asking between every two orders would mean over 400 questions. Fewer than 200 shows that the
  // run asks more rarely once its first page of rows is out.
  EXPECT_LT(asked, 200u) << "once an order asks over 400 times";
  // Stopped at the first ask after the first page's rows.
  std::vector<peldll::ReportRow> kept;
  // Progress turns false at the hundredth row, and the run has to hear it within the next few
  // orders. With two rows an order, up to 109 leaves room for four more orders at the utmost.
  EXPECT_TRUE(RunServiceItems(
      c, [&](unsigned, unsigned) { return kept.size() < 100; },
      [&](peldll::ReportRow&& row) {
        kept.push_back(std::move(row));
        return true;
      }));
  ASSERT_GE(kept.size(), 100u);
  ASSERT_LT(kept.size(), 110u) << "each order over the first page asks";
  // The row after the last one kept, in the full list, belongs to another order. That proves the
  // stop fell between two orders, not between the two lines of one.
  EXPECT_NE(kept.back()[5].text(), held.rows[kept.size()][5].text()) << "the last order's lines whole";
  for (size_t r = 0; r < kept.size(); ++r)
    for (size_t f = 0; f < kept[r].size(); ++f) EXPECT_TRUE(runtime::ExactEqual(kept[r][f], held.rows[r][f]));
}

// The walk's first orders gathered through the tags, then the rest from
// the passes, are the lines the passes gather alone, in the walk's order,
// wherever the first part ends: order 900 twice (its number again on 20
// December), order 904 on 900's day with an item of 41's reference too,
// a stock type and a station apart.
TEST_F(ServiceItems, TheFirstOrdersThroughTheTagsAndTheRestFromThePassesAreThePassesLines) {
  // A second order numbered 900, for the other client and on another day. Both find the same items
  // by that number, so the lines of item 41 must appear under each of the two records, and the two
  // must not be merged.
  Add<INVOICE>({{"ORDER", 900.0}, {"CLIENTREF", 2.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 20)}});
  Add<INVOICE>({{"ORDER", 904.0}, {"CLIENTREF", 2.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 5)}});
  Add<INVOICE>({{"ORDER", 905.0}, {"CLIENTREF", 1.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 4)}});
  // Item reference 41 exists in order 900 already. Lines are found by that reference, so the same
  // service lines are met through two items, each with its own order, pieces and place in the
  // walk.
  Add<DELIVERY>({{"DELREF", 41.0}, {"ORDER", 904.0}, {"PIECES", 5.0}, {"NTYPE", 1.0}, {"TRANTYPE", 3.0}});
  Add<DELIVERY>({{"DELREF", 46.0}, {"ORDER", 904.0}, {"PIECES", 3.0}, {"NTYPE", 2.0}, {"TRANTYPE", 3.0}});
  Add<DELIVERY>({{"DELREF", 47.0}, {"ORDER", 905.0}, {"PIECES", 1.0}, {"NTYPE", 1.0}, {"TRANTYPE", 3.0}});
  // The second line in sequence is added before the first. The gathered lines come in the walk's
  // order, which the records' order here does not give away.
  Line(46, 2, 11, 3);
  Line(46, 1, 10, 8);
  Line(47, 1, 10, 2);
  Add<DELSERV>({{"DELREF", 47.0}, {"STATSEQ", 2.0}, {"SERVICEREF", 11.0}, {"STATIONREF", 30.0}, {"COST", 1.0}});
  // Names the fields to be carried along, in three lists: of the order, of the item and of the
  // line. Values come back by their position in these lists, so a change here moves them in the
  // texts made below.
  const ServiceLineColumns columns{{"CLIENTREF", "ORDER", "PRINTEDC", "PRINTEDI"},
                                   {"PRODUCTREF", "TOUGHSTAT", "PIECES", "DELREF"},
                                   {"SCHEDULED", "COST"}};
  // Each line with its order's and item's records and values.
  const auto lines = [](const MetServiceLines& met) {
    std::vector<std::string> out;
    for (const MetServiceLines::Line& l : met.lines) {
      const MetServiceLines::Item& item = met.items[l.item];
      std::string t = std::to_string(met.orders[item.order].recno) + "/" + std::to_string(item.recno) + "/" +
                      std::to_string(l.recno) + " " + met.services.at(l.service).name;
      for (size_t v = 0; v < met.orderWidth; ++v) t += " " + runtime::NTrim(met.OrderValue(item.order, v));
      for (size_t v = 0; v < met.itemWidth; ++v) t += " " + runtime::NTrim(met.ItemValue(l.item, v));
      for (double v : l.values) t += " " + runtime::NTrim(v);
      out.push_back(t + " " + runtime::NTrim(l.sequence));
    }
    return out;
  };
  const auto split = [&](const ServiceLineCriteria& c, size_t first) {
    // The three steps belong in this order: Orders finds the orders, First takes a number of them
    // through the tags, Rest gathers what is left by the passes. Joined by &&, a step that fails
    // keeps the following ones from running.
    ServiceLineGather gather(c, peldll::NoProgress, columns);
    MetServiceLines head, rest;
    EXPECT_TRUE(gather.Orders() && gather.First(first, &head) && gather.Rest(true, &rest));
    std::vector<std::string> out = lines(head);
    for (std::string& l : lines(rest)) out.push_back(std::move(l));
    return out;
  };
  struct Case {
    const char* name;
    void (*choose)(ServiceLineCriteria&);
  };
  const Case cases[] = {
      {"every line", [](ServiceLineCriteria&) {}},
      {"a service", [](ServiceLineCriteria& c) { c.services = {Value(10.0)}; }},
      {"a stock type", [](ServiceLineCriteria& c) { c.stockTypes = {Value(1.0)}; }},
      {"a station", [](ServiceLineCriteria& c) { c.stations = {Value(20.0)}; }},
  };
  for (const Case& k : cases) {
    ServiceLineCriteria c;
    c.start = kDecFirst;
    c.end = Date::FromYmd(2027, 1, 31);
    k.choose(c);
    MetServiceLines whole;
    ASSERT_TRUE(GatherServiceLines(c, peldll::NoProgress, columns, true, &whole)) << k.name;
    const std::vector<std::string> passed = lines(whole);
    EXPECT_GE(passed.size(), 3u) << k.name;
    // The change-over is tried before the first order, after each of the first ones, and at 50,
    // more than there are orders, where nothing remains for the passes. The joined list must not
    // differ by a line, a repeat or a place.
    for (size_t first : {0, 1, 2, 3, 4, 5, 50}) EXPECT_EQ(split(c, first), passed) << k.name << ", " << first;
  }
  // A reference wider than the lines' tag holds: the passes find its
  // lines, the tags none, so the tags take no order.
  Add<INVOICE>({{"ORDER", 906.0}, {"CLIENTREF", 1.0}, {"PRINTEDC", Date::FromYmd(2026, 12, 1)}});
  // The item's reference has nine digits. The order is the first of the period, by its date of 1
  // December, so the first part meets it at once.
  Add<DELIVERY>({{"DELREF", 123456789.0}, {"ORDER", 906.0}, {"PIECES", 1.0}, {"TRANTYPE", 3.0}});
  Line(123456789.0, 1, 10, 4);
  ServiceLineCriteria c;
  c.start = kDecFirst;
  c.end = kDecLast;
  MetServiceLines whole;
  ASSERT_TRUE(GatherServiceLines(c, peldll::NoProgress, columns, true, &whole));
  ASSERT_FALSE(whole.lines.empty());
  // DELIVERY().recCount() is the number of the record added last, which is the item of order 906.
  // The passes do find its line and put it first.
  EXPECT_EQ(whole.items[whole.lines.front().item].recno, DELIVERY().recCount()) << "906's item first, on 1 December";
  ServiceLineGather gather(c, peldll::NoProgress, columns);
  MetServiceLines head, rest;
  ASSERT_TRUE(gather.Orders() && gather.First(5, &head) && gather.Rest(true, &rest));
  // The first part is asked for five orders and returns none. The rest must then hold every line,
  // so the caller loses nothing but the early rows.
  EXPECT_TRUE(head.lines.empty() && head.orders.empty());
  EXPECT_EQ(lines(rest), lines(whole));
}

// The passes over the orders, items and lines cut into shards read side by
// side gather what one pass each gathers, in the same order: forty orders
// whose numbers and item references repeat, over two services and two
// stations, each way of choosing.
TEST_F(ServiceItems, ThePassesCutIntoShardsGatherWhatOnePassGathers) {
  // The remainders make the repeats: 40 orders over 30 numbers, so ten numbers occur twice, and
  // items over 25 references, so fifteen do. Every ninth order is a remake, every eleventh item
  // re-batched, and every third line stands at station 30 instead of 20.
  for (int i = 0; i < 40; ++i) {
    Add<INVOICE>({{"ORDER", 1000.0 + i % 30},
                  {"CLIENTREF", 1.0 + i % 2},
                  {"NCRREF", i % 9 == 0 ? 1.0 : 0.0},
                  {"PRINTEDC", Date::FromYmd(2026, 12, 1 + i % 28)}});
    Add<DELIVERY>({{"DELREF", 500.0 + i % 25},
                   {"ORDER", 1000.0 + i % 30},
                   {"PIECES", 1.0 + i % 3},
                   {"NTYPE", 1.0 + i % 2},
                   {"REBATCH", i % 11 == 0 ? 1.0 : 0.0},
                   {"TRANTYPE", 3.0}});
    Add<DELSERV>({{"DELREF", 500.0 + i % 25},
                  {"STATSEQ", 1.0 + i % 4},
                  {"SERVICEREF", 10.0 + i % 2},
                  {"STATIONREF", 20.0 + 10 * (i % 3 == 0)},
                  {"COST", 1.0 + i},
                  {"UNITS", 0.5 * i}});
  }
  const ServiceLineColumns columns{{"CLIENTREF", "ORDER", "PRINTEDC", "PRINTEDI"},
                                   {"PRODUCTREF", "TOUGHSTAT", "PIECES", "DELREF"},
                                   {"SCHEDULED", "COST"}};
  // Gathers with or without the walk's order and turns each line into text with its three record
  // numbers and its values. Without that order the lines are compared in the order the passes met
  // them.
  const auto gathered = [&](const ServiceLineCriteria& c, bool inWalkOrder) {
    MetServiceLines met;
    EXPECT_TRUE(GatherServiceLines(c, peldll::NoProgress, columns, inWalkOrder, &met));
    std::vector<std::string> out;
    for (const MetServiceLines::Line& l : met.lines) {
      const MetServiceLines::Item& item = met.items[l.item];
      std::string t = std::to_string(met.orders[item.order].recno) + "/" + std::to_string(item.recno) + "/" +
                      std::to_string(l.recno) + " " + met.services.at(l.service).name;
      for (size_t v = 0; v < met.orderWidth; ++v) t += " " + runtime::NTrim(met.OrderValue(item.order, v));
      for (size_t v = 0; v < met.itemWidth; ++v) t += " " + runtime::NTrim(met.ItemValue(l.item, v));
      for (double v : l.values) t += " " + runtime::NTrim(v);
      out.push_back(t);
    }
    return out;
  };
  // The service volumes are built on the same gathering, so their rows are compared as well. A
  // value is written as a number or as text according to what it holds.
  const auto volumes = [](const ServiceLineCriteria& c) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : RunServiceVolumes(c, peldll::NoProgress).rows) {
      std::string t;
      for (const Value& v : row) t += (v.isNumber() ? runtime::NTrim(v.number()) : runtime::AllTrim(v.text())) + "|";
      out.push_back(t);
    }
    return out;
  };
  struct Case {
    const char* name;
    void (*choose)(ServiceLineCriteria&);
  };
  const Case cases[] = {
      {"every line", [](ServiceLineCriteria&) {}},
      {"a service", [](ServiceLineCriteria& c) { c.services = {Value(11.0)}; }},
      {"a pricing method", [](ServiceLineCriteria& c) { c.pricing = {Value(3.0)}; }},
      {"a station", [](ServiceLineCriteria& c) { c.stations = {Value(30.0)}; }},
      {"a stock type", [](ServiceLineCriteria& c) { c.stockTypes = {Value(2.0)}; }},
  };
  for (const Case& k : cases) {
    ServiceLineCriteria c;
    c.start = kDecFirst;
    c.end = Date::FromYmd(2027, 1, 31);
    k.choose(c);
    // The three results to compare with are taken first, before the shards are switched on, for
    // the same choice of lines.
    const std::vector<std::string> met = gathered(c, false), walked = gathered(c, true), rows = volumes(c);
    EXPECT_GE(met.size(), 4u) << k.name;
    // From 0 on means that even these small tables are cut into shards; otherwise the single pass
    // would be compared with itself. The former value is put back after each case.
    const uint64_t was = SetShardedScanFrom(0);
    EXPECT_EQ(gathered(c, false), met) << k.name << ": in record order";
    EXPECT_EQ(gathered(c, true), walked) << k.name << ": in the walk's order";
    EXPECT_EQ(volumes(c), rows) << k.name << ": the service volumes";
    // Abort heard at the start of each pass stops the run there.
    for (int asks : {1, 2, 3}) {
      int told = 0;
      // Stops at the first, second and third question in turn. The volumes are sums over the whole
      // period, so a stopped run returns no rows at all instead of sums of a part.
      const peldll::ReportRows stopped = RunServiceVolumes(c, [&](unsigned, unsigned) { return ++told < asks; });
      EXPECT_TRUE(stopped.aborted && stopped.rows.empty()) << k.name << ", stopped at ask " << asks;
    }
    SetShardedScanFrom(was);
  }
}

// The window's first page is the first orders' lines, found through the
// tags: a run of more lines than a page hands its first rows on before the
// passes of the items and lines move the bar, and all rows after.
TEST_F(ServiceItems, TheFirstRowsComeBeforeThePassesOfTheItemsAndLines) {
  // These orders enter production on the 10th, after order 900 on the 5th. One line each makes 150
  // rows, with order 900's two 152, more than a first page.
  for (int i = 0; i < 150; ++i) {
    Add<INVOICE>({{"ORDER", 1000.0 + i}, {"CLIENTREF", 1.0 + i % 2}, {"PRINTEDC", Date::FromYmd(2026, 12, 10)}});
    Add<DELIVERY>({{"DELREF", 500.0 + i}, {"ORDER", 1000.0 + i}, {"PIECES", 1.0}, {"TRANTYPE", 3.0}});
    Line(500.0 + i, 1, 10, 1 + i);
  }
  ServiceItemsCriteria c;
  c.start = kDecFirst;
  c.end = kDecLast;
  // Keeps the sequence of events in one string: a letter for each row and each step of the bar, in
  // the order they came. A step where the position has reached the count is not written, so the
  // closing of a bar does not pass for work still going on.
  std::string told;  // r a row, p a pass's step of the bar
  size_t rows = 0;
  EXPECT_FALSE(RunServiceItems(
      c,
      [&](unsigned position, unsigned count) {
        if (position < count) told += 'p';
        return true;
      },
      [&](peldll::ReportRow&&) {
        told += 'r';
        ++rows;
        return true;
      }));
  EXPECT_EQ(rows, 152u) << "order 900's two lines and one of each order after";
  const size_t firstRow = told.find('r');
  ASSERT_NE(firstRow, std::string::npos);
  // Looks for a step of the bar after the first row. If the rows were handed over only when the
  // passes had finished, every p would stand before the first r and nothing would be found.
  EXPECT_NE(told.find('p', firstRow), std::string::npos) << "the passes after the first rows: " << told;
}

TEST_F(ServiceItems, ClientSpecialServicePricesByServiceAndBand) {
  // A label names the upper limit of its band, and the last one is open: given the limits 4, 6,
  // 10, 12 and 12 again, the fifth band reads "> 12.000mm". The numbers are padded so that the
  // labels line up.
  EXPECT_EQ(ThicknessBandLabels({4, 6, 10, 12, 12}),
            (std::vector<std::string>{"<=  4.000mm", "<=  6.000mm", "<= 10.000mm", "<= 12.000mm", "> 12.000mm"}));
  // Prices are set in the first of the fifteen bands and in the last, AN11 and TOUGH15, so the row
  // shows 5.50 at its beginning and 9 at its end with zeros between. A column out of place would
  // move one of them.
  Add<SPECIALSERVICE>({{"CLIENTREF", 1.0}, {"SERVICEREF", 10.0}, {"AN11", 5.5}, {"TOUGH15", 9.0}});
  Add<SPECIALSERVICE>({{"CLIENTREF", 2.0}, {"SERVICEREF", 11.0}, {"AN12", 1.0}});
  // Client 77 has no record. Its price is valid and for a service that exists, so its absence from
  // the rows is due to the client.
  Add<SPECIALSERVICE>({{"CLIENTREF", 77.0}, {"SERVICEREF", 10.0}, {"AN11", 3.0}});
  const auto rows = [](const runtime::Array& services) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : RunSpecialServices(services, peldll::NoProgress).rows) {
      std::string t = runtime::NTrim(r[0].number()) + " " + r[1].text() + " " + r[2].text() + ":";
      for (size_t i = 3; i < r.size(); ++i) t += " " + runtime::NTrim(r[i].number());
      out.push_back(t);
    }
    return out;
  };
  EXPECT_EQ(rows({}), (std::vector<std::string>{"1 SMITH GLAZING Edge Polish: 5.50 0 0 0 0 0 0 0 0 0 0 0 0 0 9",
                                                "2 BAYVIEW WINDOWS Hole: 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0"}))
      << "by service name; a price of a client no longer there left out";
  EXPECT_EQ(rows({Value(11.0)}).size(), 1u);
  EXPECT_EQ(ServicesOfPricing({Value(3.0)}).size(), 1u) << "the lineal services only";

  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPSERVICERATESSPECIAL");
  auto* report = Active<REPSERVICERATESSPECIAL>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Client Special Services");
  // Ticking "Each" offers its services only.
  report->ListBox2(Value(1.0));
  // Setting the value does not by itself do what a click does; the select event is called as well,
  // and it refills the list of services from the pricing methods ticked.
  report->ListBoxSelect(report->oListBox2);
  // One is taken off for the list's Not Specified entry. What remains is Hole, the one service
  // priced each.
  EXPECT_EQ(report->oListBox3->count() - 1, 1) << "Hole, beside Not Specified";
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 2u) << "only Not Specified current: every service";
  // With a service chosen the list narrows from both prices to the one for Hole. Before that, the
  // Not Specified entry stood for no choice and every service was listed.
  report->ListBox3(Value(11.0));
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  EXPECT_EQ(report->Table()->recCount(), 1u) << "Hole chosen";
  EXPECT_FALSE(report->oPrintButton->isEnabled()) << "for viewing";
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// The service volumes, the station volumes and year to date, and the
// station schedule and item reports over the service items' folder and a
// cutting station (21, monitored), a furnace (22, not monitored) and a
// lineal edger (23):
//  item 45 of 900, toughened, 3 pieces: Edge Polish 2 units for 15 (2.50 a unit);
//  item 41 gets a second Edge Polish line of 1.5 units for 6 (2.00);
//  item 60, 2 pieces of Clear Float 6 mm, cut 10/12/2026, 80 for 1.5 m2;
//  item 61, 3 pieces (1 re-batched) cut 03/01/2027, 50 for 1 m2;
//  item 62, re-batched, cut 11/12/2026; item 63 cut 01/02/2027;
//  item 64, 2 pieces available for cutting on 15/12/2026 priority 4, 10;
//  item 65 at the furnace 12/12/2026, toughened, available, priority 5, 40.
class StationVolumes : public ServiceItems {
 protected:
  void SetUp() override {
    ServiceItems::SetUp();
    // TOUGHSTAT is what makes an item toughened for the service volumes; the number only has to be
    // there, as no station 30 is set up. Its service line below has 2 units for each of 3 pieces.
    Add<DELIVERY>({{"DELREF", 45.0}, {"ORDER", 900.0}, {"PIECES", 3.0}, {"TOUGHSTAT", 30.0}, {"TRANTYPE", 3.0}});
    Add<DELSERV>({{"DELREF", 45.0},
                  {"STATSEQ", 1.0},
                  {"SERVICEREF", 10.0},
                  {"STATIONREF", 20.0},
                  {"COST", 15.0},
                  {"UNITS", 2.0}});
    Add<DELSERV>({{"DELREF", 41.0},
                  {"STATSEQ", 4.0},
                  {"SERVICEREF", 10.0},
                  {"STATIONREF", 20.0},
                  {"COST", 6.0},
                  {"UNITS", 1.5}});
    // LMOVEMENT makes this station monitored, which the volumes by product ask for. The furnace
    // has no such mark, and the difference shows in the year to date, where both appear.
    Add<STATION>({{"STATIONREF", 21.0},
                  {"DESCRIPT", std::string("Cutter")},
                  {"STATTYPE", std::string("1")},
                  {"LMOVEMENT", true},
                  {"UNITTYPE", 2.0}});
    Add<STATION>({{"STATIONREF", 22.0}, {"DESCRIPT", std::string("Oven")}, {"STATTYPE", std::string("3")}});
    Add<STATION>({{"STATIONREF", 23.0},
                  {"DESCRIPT", std::string("Arriser")},
                  {"STATTYPE", std::string("1")},
                  {"UNITTYPE", 3.0}});
    Add<STOCK>({{"PRODUCTREF", 7.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}, {"TYPE", 1.0}});
    Cut(60, 2, 0, Date::FromYmd(2026, 12, 10), 80, 1.5);
    // Three pieces cut, one of them re-batched. The month is expected to show 2 units, while the
    // amount of 50 and the 1 m2 are taken whole.
    Cut(61, 3, 1, Date::FromYmd(2027, 1, 3), 50, 1);
    // The last argument marks the whole item as a re-batch, so the volumes leave it out with its
    // 99; the station's item report, on the other hand, does list it.
    Cut(62, 1, 0, Date::FromYmd(2026, 12, 11), 99, 1, 5);
    Cut(63, 1, 0, Date::FromYmd(2027, 2, 1), 99, 1);
    // Two pieces available and no cutting date: this item is still to be cut. It is therefore the
    // one found by the schedule, by the volumes on the scheduled basis and by the reports of
    // pending and available items, and missing from those of finished work.
    Add<DELIVERY>({{"DELREF", 64.0},
                   {"ORDER", 900.0},
                   {"PRODUCTREF", 7.0},
                   {"PIECES", 2.0},
                   {"CUTSTAT", 21.0},
                   {"CSAVAIL", 2.0},
                   {"CUTSCHED", Date::FromYmd(2026, 12, 15)},
                   {"PRIORITY", 4.0},
                   {"NETT", 10.0},
                   {"METRES", 0.5},
                   {"LENGTH", 1200.0},
                   {"WIDTH", 800.0},
                   {"TRANTYPE", 3.0}});
    // Required, available and processed are all 1, so the item is finished at the furnace. It
    // counts for the volumes by processed date, and the schedule for the same day and priority
    // leaves it out.
    Add<DELIVERY>({{"DELREF", 65.0},
                   {"ORDER", 900.0},
                   {"PRODUCTREF", 7.0},
                   {"PIECES", 1.0},
                   {"TOUGHSTAT", 22.0},
                   {"TSREQ", 1.0},
                   {"TSAVAIL", 1.0},
                   {"TSPROC", 1.0},
                   {"TOUGHDATE", Date::FromYmd(2026, 12, 12)},
                   {"TOUGHSCHED", Date::FromYmd(2026, 12, 12)},
                   {"PRIORITY", 5.0},
                   {"NETT", 40.0},
                   {"METRES", 1.0},
                   {"TRANTYPE", 3.0}});
    // Two pieces required, one available, none processed, so the item is both scheduled and
    // available. The schedule looks at both and has to list it once.
    Add<DELIVERY>({{"DELREF", 66.0},
                   {"ORDER", 900.0},
                   {"PIECES", 1.0},
                   {"TOUGHSTAT", 22.0},
                   {"TSREQ", 2.0},
                   {"TSAVAIL", 1.0},
                   {"TOUGHSCHED", Date::FromYmd(2026, 12, 12)},
                   {"PRIORITY", 5.0},
                   {"TRANTYPE", 3.0}});
    // Order 903, never into production: item 67 with a hole of 2 units
    // scheduled at the edger and available to it, priority 3 on the line.
    Add<INVOICE>({{"ORDER", 903.0}, {"CLIENTREF", 2.0}});
    Add<DELIVERY>({{"DELREF", 67.0},
                   {"ORDER", 903.0},
                   {"PIECES", 2.0},
                   {"LENGTH", 1200.0},
                   {"WIDTH", 800.0},
                   {"PRIORITY", 6.0},
                   {"TRANTYPE", 3.0}});
    // The line has a priority of its own, 3, next to the item's 6. The schedule chooses by the
    // line's and shows the item's. Two units and the edge code 4 are there for the item report's
    // lengths and counts.
    Add<DELSERV>({{"DELREF", 67.0},
                  {"STATSEQ", 1.0},
                  {"SERVICEREF", 11.0},
                  {"STATIONREF", 20.0},
                  {"SSREQ", 2.0},
                  {"SSAVAIL", 1.0},
                  {"SCHEDULED", Date::FromYmd(2026, 12, 10)},
                  {"PRIORITY", 3.0},
                  {"UNITS", 2.0},
                  {"EDGES", 4.0}});
    Layouts({"repserv", "RepStatVol", "RepStSch", "repprsc4"});
  }
  // CSPROC gets the number of pieces, so the item is finished at the cutter; the date decides the
  // month. rebatched is the number of pieces remade elsewhere, rebatch marks the item itself as a
  // remake.
  static void Cut(double delref, double pieces, double rebatched, Date cut, double nett, double metres,
                  double rebatch = 0) {
    Add<DELIVERY>({{"DELREF", delref},
                   {"ORDER", 900.0},
                   {"PRODUCTREF", 7.0},
                   {"PIECES", pieces},
                   {"PIECESRB", rebatched},
                   {"CUTSTAT", 21.0},
                   {"CSPROC", pieces},
                   {"CUTDATE", cut},
                   {"NETT", nett},
                   {"METRES", metres},
                   {"REBATCH", rebatch},
                   {"TRANTYPE", 3.0}});
  }
  // The named columns of each row, "name=value" for the non-empty ones.
  static std::vector<std::string> Cells(const peldll::ReportRows& r, const peldll::ReportStructure& shape,
                                        std::initializer_list<const char*> names) {
    // Columns are found by name in the shape, and empty texts and zeros are left out. In an
    // expected line a column that is not mentioned was empty or zero; a name the shape does not
    // have leaves no trace either, so names have to be spelled as in the grid.
    std::vector<std::string> out;
    for (const peldll::ReportRow& row : r.rows) {
      std::string t;
      for (const char* name : names)
        for (size_t i = 0; i < shape.size(); ++i)
          if (shape[i].name == name) {
            const Value& v = row[i];
            const std::string text = v.isNumber() ? runtime::NTrim(v.number()) : runtime::AllTrim(v.text());
            if (!text.empty() && text != "0") t += (t.empty() ? "" : " ") + std::string(name) + "=" + text;
          }
      out.push_back(t);
    }
    return out;
  }
};

TEST_F(StationVolumes, TheGridsAgreeWithTheirWorkTablesAndLayouts) {
  const struct {
    const char* layout;
    peldll::ReportStructure shape;
    const peldll::TableDesc& work;
  } reports[] = {{"repserv", ServiceVolumesShape(), REPSSALE::Description()},
                 {"RepStatVol", StationVolumesShape(false), REPSSALE::Description()},
                 {"RepStatVol", StationVolumesShape(true), REPSSALE::Description()},
                 {"RepStSch", production::StationScheduleShape(), REPPRSCH::Description()},
                 {"repprsc4", production::StationItemShape(), REPPRSCH::Description()}};
  for (const auto& r : reports) {
    SCOPED_TRACE(r.layout);
    report::Layout layout;
    const xbase::Status read =
        report::ReadLayoutFile(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + r.layout + ".rpt", &layout);
    ASSERT_TRUE(read.ok()) << read.message();
    std::vector<std::string> problems = peldll::ReportShapeProblems(r.layout, r.shape, r.work, &layout);
    // The totals and averages have no column in the work table, as the
    // month columns carry them; the station reports share REPPRSCH with the
    // batch sheets, whose columns they leave empty, and their widths are
    // the work table's own (a quantity of pieces, an item reference).
    const bool shared = &r.work == &REPPRSCH::Description();
    std::erase_if(problems, [shared](const std::string& p) {
      for (const char* known : {"TOT", "AVE", "PCENT"})
        if (p.find(known) != std::string::npos) return true;
      return shared &&
             (p.find("is not in the grid") != std::string::npos || p.find(" in the grid but ") != std::string::npos);
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

TEST_F(StationVolumes, ServiceVolumesSplitAnnealedAndToughenedByMonth) {
  EXPECT_EQ(ServiceVolumesShape()[0].heading, "Service");
  ServiceVolumesCriteria c;
  c.start = kDecFirst;
  c.end = Date::FromYmd(2027, 1, 31);
  // Units are counted for all pieces of an item. Annealed: 1.5 units x 2 pieces = 3 for 6.00, a
  // rate of 2. Toughened: 2 x 3 = 6 for 15.00, a rate of 2.50. The December value of 21.50 is
  // 15.50 + 6.00, the toughened 15 beside it, and item 41's first line has no units and so leaves
  // the rate alone.
  const auto rows = Cells(RunServiceVolumes(c, peldll::NoProgress), ServiceVolumesShape(),
                          {"PRODUCT", "DEPART", "PSTATUS", "VALDEC", "SERVDEC", "VOLDEC", "UNITDEC", "HIGHDEC",
                           "LOWDEC", "VALJAN", "VALTOT", "SERVTOT"});
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "PRODUCT=Edge Polish DEPART=Lineal PSTATUS=Edger VALDEC=21.50 SERVDEC=15 VOLDEC=3 UNITDEC=6 "
                      "HIGHDEC=2.50 LOWDEC=2 VALJAN=7 VALTOT=28.50 SERVTOT=15",
                      "PRODUCT=Hole DEPART=Each PSTATUS=Edger VALDEC=4 VALTOT=4"}))
      << "by service; a line without units adds its amount and moves no rate; no NCR order, no re-batched item";
  c.pricing = {Value(1.0)};
  EXPECT_EQ(RunServiceVolumes(c, peldll::NoProgress).rows.size(), 1u) << "by pricing";
}

TEST_F(StationVolumes, StationVolumesByStationAndProductAndTheYearToDateByStation) {
  StationVolumesCriteria c;
  c.start = kDecFirst;
  c.end = Date::FromYmd(2027, 1, 31);
  // Basis 2 goes by the day the work was done. Items 60 and 61 give 80 in December and 50 in
  // January, 130 in all over 1.5 + 1 = 2.50 m2; divided by the two months of the period that is an
  // average of 65.
  c.basis = 2;
  const std::initializer_list<const char*> names{"STATIONREF", "DEPART",  "SEARCHNAME", "THICK",  "VALDEC", "UNITDEC",
                                                 "VALJAN",     "UNITJAN", "VALTOT",     "VOLTOT", "AVEVAL"};
  EXPECT_EQ(Cells(RunStationVolumes(c, peldll::NoProgress), StationVolumesShape(false), names),
            (std::vector<std::string>{"STATIONREF=21 DEPART=Cutter SEARCHNAME=Clear Float THICK=6.00 mm VALDEC=80 "
                                      "UNITDEC=2 VALJAN=50 UNITJAN=2 VALTOT=130 VOLTOT=2.50 AVEVAL=65"}))
      << "the monitored cutter's cuts of the period, re-batched pieces and lines left out; two months' average";
  // One row a station instead of one per product. The furnace comes in with the 40 of item 65
  // because monitoring is not asked for in this form.
  c.perStation = true;
  EXPECT_EQ(
      Cells(RunStationVolumes(c, peldll::NoProgress), StationVolumesShape(true), {"STATIONREF", "DEPART", "VALTOT"}),
      (std::vector<std::string>{"STATIONREF=21 DEPART=Cutter VALTOT=130", "STATIONREF=22 DEPART=Oven VALTOT=40"}))
      << "every chosen station, monitored or not";
  // Basis 1 goes by the scheduled date and takes work not yet done: item 64 with 10. Items 60 and
  // 61 are cut and drop out, so the two bases do not count the same item twice.
  c.basis = 1;
  c.perStation = false;
  EXPECT_EQ(Cells(RunStationVolumes(c, peldll::NoProgress), StationVolumesShape(false), {"STATIONREF", "VALDEC"}),
            (std::vector<std::string>{"STATIONREF=21 VALDEC=10"}))
      << "scheduled: the item still to cut, none of those cut";
  c.departments = {Value(9.0)};
  EXPECT_TRUE(RunStationVolumes(c, peldll::NoProgress).rows.empty()) << "by stock department";
}

// The edger's lines done in December, met by their dates: item 44 before
// 41, item 41 with two lines, re-batched item 42 and a line whose item is
// gone; the items are read in item order after.
TEST_F(StationVolumes, AServicingStationCountsTheItemOfEachLineDoneThere) {
  // Unlike the fixture's lines these have an actual date and a processed quantity, which makes
  // them finished work. Without both they would describe lines still to do.
  const auto done = [](double delref, double seq, Date day) {
    Add<DELSERV>({{"DELREF", delref},
                  {"STATSEQ", seq},
                  {"SERVICEREF", 10.0},
                  {"STATIONREF", 20.0},
                  {"SSREQ", 1.0},
                  {"SSPROC", 1.0},
                  {"ACTUAL", day}});
  };
  done(44, 2, Date::FromYmd(2026, 12, 2));
  done(41, 5, Date::FromYmd(2026, 12, 3));
  done(99, 1, Date::FromYmd(2026, 12, 3));
  done(42, 2, Date::FromYmd(2026, 12, 4));
  done(41, 6, Date::FromYmd(2027, 1, 8));
  done(44, 3, Date::FromYmd(2027, 3, 1));
  StationVolumesCriteria c;
  c.start = kDecFirst;
  c.end = Date::FromYmd(2027, 1, 31);
  c.basis = 2;
  c.perStation = true;
  c.stations = {Value(20.0)};
  // A servicing station is counted by its lines, each with the pieces of its item: 1 for item 44
  // and 2 for item 41 make 3 in December, and item 41's January line makes 2. Item 42 is a
  // re-batch and 99 has no record, so their lines add nothing.
  EXPECT_EQ(Cells(RunStationVolumes(c, peldll::NoProgress), StationVolumesShape(true),
                  {"STATIONREF", "DEPART", "UNITDEC", "UNITJAN", "UNITTOT"}),
            (std::vector<std::string>{"STATIONREF=20 DEPART=Edger UNITDEC=3 UNITJAN=2 UNITTOT=5"}))
      << "items 44 (1 piece) and 41 (2 pieces) in December, 41 again in January; March is after the period";
  int told = 0;
  // Answers false at the first question. As with the service volumes, a stopped run returns no
  // rows, since its sums would be incomplete.
  const auto stopped = RunStationVolumes(c, [&](unsigned, unsigned) { return ++told < 1; });
  EXPECT_TRUE(stopped.aborted && stopped.rows.empty()) << "Abort at the first station";
}

// The items' references here: 41 to 45 and 60 to 67. Each look-up of a
// run (rising, repeated, falling, past a long gap, past the end) lands
// where a soft seek of its own would.
TEST_F(StationVolumes, ANearSeekLandsWhereASeekWould) {
  // Two servers on one table, each with its own position. One is moved by the helper, which starts
  // from where it stands, the other seeks anew for each key, and their positions are compared
  // after every step.
  DELIVERY near, fresh;
  ASSERT_TRUE(near.setOrder("DELREF") && fresh.setOrder("DELREF"));
  NearSeek find(near, "DELREF");
  // The keys are arranged to try the moves: 41 twice stays put, 42 and 44 step on, 43 goes back,
  // 46 falls in the gap before 60, 99 runs past the end, and 41 has to be found again from there.
  for (const double key : {41.0, 41.0, 42.0, 44.0, 43.0, 46.0, 60.0, 60.0, 65.0, 99.0, 41.0, 0.0, 67.0, 66.0, 67.0}) {
    SCOPED_TRACE(key);
    const bool found = find.Find(key);
    (void)fresh.seek(Value(key), true);
    // Found means that the key itself is there. A soft seek on a key that is missing lands on the
    // next one, 60 for 46, and then the answer has to be false although the table stands on a
    // record.
    EXPECT_EQ(found, !fresh.eof() && fresh.fieldGet("DELREF").number() == key);
    EXPECT_EQ(near.eof(), fresh.eof());
    if (!fresh.eof()) {
      EXPECT_EQ(near.recNo(), fresh.recNo());
    }
  }
  // Every record of a key, then the next key's.
  ASSERT_TRUE(find.Find(62));
  EXPECT_TRUE(find.Next());
  EXPECT_EQ(near.fieldGet("DELREF").number(), 63);
  std::vector<double> met;
  // The list is in rising order and may repeat a key: 41 and 64 stand in it twice and are visited
  // once. 50 and 99 have no item and are passed over without a visit.
  EXPECT_TRUE(WalkSorted(near, "DELREF", {0, 41, 41, 50, 63, 64, 64, 99}, [&](double key) {
    met.push_back(key);
    return true;
  }));
  EXPECT_EQ(met, (std::vector<double>{41, 63, 64})) << "each key held, once; those not held skipped";
  met.clear();
  // The visitor is called for 42 and then answers false, so 42 is in the list and 43 is not. The
  // walk returns false when it was stopped and true when it came to the end.
  EXPECT_FALSE(WalkSorted(near, "DELREF", {41, 42, 43}, [&](double key) {
    met.push_back(key);
    return key < 42;
  }));
  EXPECT_EQ(met, (std::vector<double>{41, 42})) << "visit's false stops the walk";
}

TEST_F(StationVolumes, TheScheduleListsEachItemOnceWithinDatesAndPriorities) {
  // Start and end are the same day and lowest and highest the same priority. The caption then
  // writes each once; the station window's test shows the other form, "01/12/2026 to 31/12/2026"
  // and "0 to 99".
  production::StationScheduleCriteria c;
  c.station = 22;
  c.kind = "3";
  c.start = Date::FromYmd(2026, 12, 12);
  c.end = c.start;
  c.lowest = 5;
  c.highest = 5;
  EXPECT_EQ(production::StationScheduleCaption(" Oven ", c), "Oven - 12/12/2026 - Priority : 5");
  const auto rows = production::RunStationSchedule(c, peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 1u) << "item 66, scheduled and available, once; 65 is toughened";
  EXPECT_EQ(rows.rows[0][7].number(), 66);
  // The item's priority of 5 is one below the lowest asked for, with everything else unchanged, so
  // the empty result is owed to the priority.
  c.lowest = 6;
  c.highest = 9;
  EXPECT_TRUE(production::RunStationSchedule(c, peldll::NoProgress).rows.empty()) << "a priority step outside";
  // Starts again from fresh criteria, or the dates and priorities of the furnace would go on
  // applying. The lowest priority stays at its default and the highest is opened to 99.
  c = {};
  c.station = 21;
  c.kind = "1";
  c.start = kDecFirst;
  c.end = kDecLast;
  c.highest = 99;
  const auto cut = production::RunStationSchedule(c, peldll::NoProgress);
  ASSERT_EQ(cut.rows.size(), 1u);
  // The width is padded, which gives two blanks before 800. The text is compared as it stands, so
  // the padding belongs to what the report promises.
  EXPECT_EQ(cut.rows[0][4].text(), "1200 x  800");
  c.kind = "7";
  EXPECT_TRUE(production::RunStationSchedule(c, peldll::NoProgress).rows.empty()) << "a washing station";
  c.station = 20;
  c.kind = "2";
  // Priority 3 is the line's; the item has 6. If the item's were used for choosing, nothing would
  // be found, and the check on the eighth cell shows that the 6 is still what is displayed.
  c.lowest = 3;
  c.highest = 3;
  const auto serviced = production::RunStationSchedule(c, peldll::NoProgress);
  ASSERT_EQ(serviced.rows.size(), 1u) << "the line pending and scheduled, its item once, by the line's priority";
  EXPECT_EQ(serviced.rows[0][7].number(), 67);
  EXPECT_EQ(serviced.rows[0][8].number(), 6) << "the item's priority shown";
  EXPECT_EQ(serviced.rows[0][3].text(), "BAYVIEW WINDOWS");
}

TEST_F(StationVolumes, TheItemReportCountsTheStationsOwnUnit) {
  struct Case {
    int edges;
    double metres;
  };
  // With 1200 x 800 mm the codes work out as follows: 4 is two long edges, 2.4 m; 5 one long and
  // one short, 2.0; 0 all four, 4.0; 1 one short, 0.8; 7 two short and one long, 2.8.
  for (const Case& k : {Case{4, 2.4}, Case{5, 2.0}, Case{0, 4.0}, Case{1, 0.8}, Case{7, 2.8}})
    EXPECT_DOUBLE_EQ(production::EdgeMetres(1200, 800, k.edges), k.metres) << "edges " << k.edges;
  production::StationItemCriteria c;
  c.station = 21;
  c.kind = "1";
  c.unitType = 2;
  // State 6 is the work done, 4 what is available and 5 what is pending. In December items 60 and
  // 62 were cut; 61 and 63 were cut later, and 64 has not been cut.
  c.state = 6;
  c.start = kDecFirst;
  c.end = kDecLast;
  auto rows = production::RunStationItems(c, peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 2u) << "cut in December, the re-batched item too";
  EXPECT_EQ(production::StationItemWalkOf("1", 4).suffix, std::string(" - Available"));
  EXPECT_EQ(std::string(production::StationItemWalkOf("1", 5).order), "CUTPEND");
  // Now the pending work, with unit type 3, which counts edges. Item 64 gives 2 x (1.2 + 0.8) =
  // 4.0 m; it has 2 pieces, shown in their own cell, and they do not double the length.
  c.state = 5;
  c.unitType = 3;
  rows = production::RunStationItems(c, peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows.rows[0][7].number(), 4.0) << "an item station counts all four edges of one piece";
  EXPECT_EQ(rows.rows[0][4].number(), 2);
  c.station = 20;
  c.kind = "2";
  // Item 67's line is pending and available at once, so both states have to find it, each a single
  // time. Its edge code 4 gives 2.4 m.
  for (int state : {4, 5}) {
    c.state = state;
    rows = production::RunStationItems(c, peldll::NoProgress);
    ASSERT_EQ(rows.rows.size(), 1u) << state;
    EXPECT_EQ(rows.rows[0][0].text(), "Hole") << state;
    EXPECT_DOUBLE_EQ(rows.rows[0][7].number(), 2.4) << "two long edges of one piece: " << state;
  }
  c.unitType = 1;
  // Unit type 1 counts pieces: 2 pieces times the line's 2 units is 4. Here at(0) throws when
  // there is no row, so an empty result fails the test instead of being read past its end.
  EXPECT_DOUBLE_EQ(production::RunStationItems(c, peldll::NoProgress).rows.at(0)[7].number(), 4.0)
      << "pieces times the line's units";
  c.state = 6;
  EXPECT_TRUE(production::RunStationItems(c, peldll::NoProgress).rows.empty()) << "nothing done there yet";
}

TEST_F(StationVolumes, TheWindowsFromTheirMenuLinesPrintToPdf) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  struct Case {
    const char* symbol;
    const char* pdf;
    std::vector<const char*> shown;
  };
  const std::vector<Case> cases = {
      {"REPSERVICES", "repserv.pdf", {"Service Volumes Into Production Date", "Edge Polish", "Hole", "Grand Total"}},
      {"REPSTATVOLUMES",
       "RepStatVol.pdf",
       {"Station Volumes - Financials", "Cutter", "Clear Float", "Total", "Grand Total"}},
      {"REPSTATIONYTD", "RepStatVol.pdf", {"Station Volumes - Financials", "Cutter", "Oven", "Grand Total"}},
  };
  for (const Case& k : cases) {
    Choose(k.symbol);
    auto* report = Active<peldll::ReportCentre>();
    ASSERT_NE(report, nullptr) << k.symbol;
    report->sDate(kDecFirst);
    report->eDate(Date::FromYmd(2027, 1, 31));
    // For the two station windows 2 is the basis of processed work, which the fixture's cuts need.
    // The service volumes are set to 1 on the next line, the date into production named in the
    // title looked for.
    report->ComboBox2(2);
    if (std::string(k.symbol) == "REPSERVICES") report->ComboBox2(1);
    report->ProcessButton();
    ASSERT_NE(report->Table(), nullptr) << k.symbol;
    EXPECT_GT(report->Table()->recCount(), 0u) << k.symbol;
    EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1) << k.symbol;
    ASSERT_TRUE(report->PrintReport(3)) << k.symbol;
    const std::string text = shelltest::PdfText(pel3dll::SetTempPath() + k.pdf);
    for (const char* shown : k.shown) EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
    Pictures((std::string("report-") + k.symbol).c_str(), pel3dll::SetTempPath() + k.pdf);
    // Graph charts the selected rows month by month.
    report->SELECTAll();
    report->GraphButtonSuper();
    QApplication::processEvents();
    auto* chart = OpenedWindow<peldll::ReportCentreGraph>();
    ASSERT_NE(chart, nullptr) << k.symbol;
    chart->GraphButton();
    // The period is December and January, yet the chart has twelve labels. The months of the whole
    // year are laid out whatever part of it was asked for.
    EXPECT_EQ(chart->data().aXLabels.size(), 12u) << k.symbol << ": July to June";
    // Chart and report are both closed and events let through before the next line is chosen,
    // since the loop takes whichever report window is active.
    chart->close();
    report->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
}

// Each window's run moves its bar with Abort shown, and Abort pressed as
// the run starts stops it at its first record, with nothing listed.
TEST_F(StationVolumes, EachWindowsRunShowsABarThatAbortStops) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  std::vector<peldll::ReportCentre*> windows;
  for (const char* symbol : {"REPSERVICES", "REPSTATVOLUMES", "REPSTATIONYTD"}) {
    Choose(symbol);
    windows.push_back(Active<peldll::ReportCentre>());
    ASSERT_NE(windows.back(), nullptr) << symbol;
    windows.back()->sDate(kDecFirst);
    windows.back()->eDate(Date::FromYmd(2027, 1, 31));
  }
  production::StationScheduleCriteria schedule;
  schedule.station = 21;
  schedule.kind = "1";
  schedule.start = kDecFirst;
  schedule.end = kDecLast;
  // These two have no line in the present module's menu and are made directly, with the station
  // and the kind of list their own pages would hand them.
  windows.push_back(new production::REPORTSTATIONSCHEDULE(&Shell(), schedule));
  windows.push_back(new production::STATIONREPORT(&Shell(), 21, 5));
  windows.back()->sDate(kDecFirst);  // it opens on this month, the fixture's is December's
  windows.back()->eDate(kDecLast);
  // The first three windows came from the menu and are on show already. The last two are only
  // made, so they are shown here, and set to delete themselves on closing because nothing else in
  // the test frees them.
  for (size_t i = 3; i < windows.size(); ++i) {
    windows[i]->setAttribute(Qt::WA_DeleteOnClose);
    peldll::ShowChildWindow(windows[i]);
  }
  QApplication::processEvents();
  for (peldll::ReportCentre* w : windows) {
    SCOPED_TRACE(w->objectName().toStdString());
    sink_.boxes.clear();
    bool shown = false;
    // Queued before the button is pressed, it fires the first time the run lets events through.
    // That is how Abort can be pressed in the middle of a call that has not returned, and where
    // the bar and the button are looked at while they should be visible.
    QTimer::singleShot(0, w, [w, &shown] {
      shown = w->oAbortButton->isVisible() && w->oPBAR->isVisible();
      w->AbortButton();
    });
    w->ProcessButton();
    EXPECT_TRUE(shown) << "the bar and Abort during the run";
    // The message that the data may be incomplete has to be among those told. The table does exist
    // after an aborted run but holds no rows, so nothing left over from an earlier run stays on
    // view.
    const std::vector<std::string> told = sink_.texts();
    EXPECT_NE(std::find(told.begin(), told.end(), "Processing Aborted - Data May Not Be Complete."), told.end());
    ASSERT_NE(w->Table(), nullptr);
    EXPECT_EQ(w->Table()->recCount(), 0u);
    w->close();
    QApplication::processEvents();
  }
}

TEST_F(StationVolumes, TheStationWindowsPagesOpenTheScheduleAndItemReports) {
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  // Opens the station on page 3, the Statistics. The pages are asked for by number and cast to
  // their class; the ASSERT after each cast stops the test if another page answers to the number.
  auto* details = new production::STATIONDETAILS(&Shell(), 21.0, 3);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  QApplication::processEvents();
  auto* stats = qobject_cast<production::STATIONSTATS*>(details->pageOfId(3));
  ASSERT_NE(stats, nullptr);
  // Without a calculation there is nothing to schedule, and the page says so instead of opening an
  // empty report. The dates and priorities of the report come from the calculation that follows.
  stats->REPSTATIONSCHEDULE();
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_EQ(sink_.texts().back(), "No Items To Print - Please Calculate First");
  // The priorities are passed highest first, 99 and then 0; the report's caption gives them as "0
  // to 99". The item found for them is 64, the one still to be cut at this station.
  stats->CALCULATEBUTTON(kDecFirst, kDecLast, 99, 0);
  // The command goes to the shell, as from the menu, and kPage says that the open page answered
  // it. The modules above answer with kShell.
  ASSERT_EQ(Shell().runCommand("REPSTATIONSCHEDULE"), gui::Answered::kPage) << "the Statistics page answers it";
  QApplication::processEvents();
  auto* schedule = Active<production::REPORTSTATIONSCHEDULE>();
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->windowTitle(), "Cutter - 01/12/2026 to 31/12/2026 - Priority : 0 to 99");
  schedule->ProcessButton();
  ASSERT_NE(schedule->Table(), nullptr);
  EXPECT_EQ(schedule->Table()->recCount(), 1u);
  ASSERT_TRUE(schedule->PrintReport(3));
  std::string text = shelltest::PdfText(pel3dll::SetTempPath() + "RepStSch.pdf");
  for (const char* shown : {"Cutter - 01/12/2026", "SMITH GLAZING", "1200 x", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  schedule->close();
  QApplication::processEvents();

  details->ShowPage(5);
  QApplication::processEvents();
  auto* available = qobject_cast<production::STATIONSCHEDULE*>(details->pageOfId(5));
  ASSERT_NE(available, nullptr);
  // On page 5 the report takes the page's list, the available items, and its title follows from
  // that. Item 64 is the single row.
  available->REPSTATIONVOLUME();
  QApplication::processEvents();
  auto* items = Active<production::STATIONREPORT>();
  ASSERT_NE(items, nullptr);
  items->sDate(kDecFirst);
  items->eDate(kDecLast);
  items->ProcessButton();
  EXPECT_EQ(items->windowTitle(), "Cutter - Available");
  ASSERT_NE(items->Table(), nullptr);
  EXPECT_EQ(items->Table()->recCount(), 1u);
  ASSERT_TRUE(items->PrintReport(3));
  text = shelltest::PdfText(pel3dll::SetTempPath() + "repprsc4.pdf");
  for (const char* shown : {"Cutter - Available", "Clear Float", "Grand Total"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  items->close();
  details->close();
  QApplication::processEvents();
}

// The new windows in the shell as the program sizes it on its screen: each
// opens from its line whole inside the shell's window area, with the focus
// in it, and Escape closes it. With GLASS_SCREENSHOT_DIR set (a real X
// display at 1366x768), a picture of each.
class StationVolumesOnScreen : public StationVolumes {
 protected:
  void SetUp() override {
    programSize_ = true;
    StationVolumes::SetUp();
  }
  // Puts one window through what a user meets first: it fits, it has the focus in a field, Enter
  // works and Escape closes it. The window may be deleted on return, so callers do not touch it
  // again.
  void Look(QWidget* w, const char* name) {
    ASSERT_NE(w, nullptr) << name;
    shelltest::Settle();
    // A child window inside the shell's area, a dialog on the screen.
    QWidget* frame = w->isWindow() ? w : w->parentWidget();
    // The frame of a child window lies in the coordinates of the area's viewport, so it is
    // measured against the viewport's own rectangle. A dialog stands on the screen and is measured
    // against the part of it that is free for windows.
    const QRect area =
        w->isWindow() ? QGuiApplication::primaryScreen()->availableGeometry() : Shell().mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(w->isWindow() ? w->frameGeometry() : frame->geometry()))
        << name << " " << frame->frameGeometry().width() << "x" << frame->frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
    // The field the window gives the focus to (an X display without a
    // window manager activates no window, so the application's own focus
    // may be nowhere).
    QWidget* focus = w->focusWidget();
    EXPECT_TRUE(focus && focus != w && w->isAncestorOf(focus) && focus->isVisible())
        << name << ": the focus is in a field of the window";
    shelltest::SavePicture(Shell(), (std::string("window-") + name + ".png").c_str());
    // Only report windows are put through Enter, as the dialog has no such run. Without a focused
    // field there would be nothing to send the key to, and the failed check above has said so
    // already.
    if (auto* report = qobject_cast<peldll::ReportCentre*>(w); report && focus) {
      // Enter in a field runs Process again: the rows come back, nothing is told.
      sink_.boxes.clear();
      QTest::keyClick(focus, Qt::Key_Return);
      shelltest::Settle(3);
      EXPECT_TRUE(report->isVisible()) << name << ": Enter keeps the window";
      EXPECT_TRUE(report->Table() && report->Table()->recCount() > 0) << name << ": its rows after Enter";
      EXPECT_TRUE(sink_.boxes.empty()) << name << ": " << (sink_.texts().empty() ? "" : sink_.texts().back());
    }
    // A guarded pointer becomes null when the window is deleted, so the last check works for both
    // kinds: one that is deleted on closing and one that is merely hidden.
    QPointer<QWidget> open(w);
    QTest::keyClick(focus ? focus : w, Qt::Key_Escape);
    shelltest::Settle(3);
    // Deletions put off with deleteLater are carried out here, so that a window on its way out is
    // gone before the check and before the next window opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!open || !open->isVisible()) << name << ": Escape closes it";
  }
};

TEST_F(StationVolumesOnScreen, EachWindowFitsHasTheFocusAndClosesOnEscape) {
  shelltest::Settle();  // the shell at the size the program gives it
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  for (const char* symbol : {"REPSERVICES", "REPSTATVOLUMES", "REPSTATIONYTD"}) {
    Choose(symbol);
    auto* report = Active<peldll::ReportCentre>();
    ASSERT_NE(report, nullptr) << symbol;
    report->sDate(kDecFirst);
    report->eDate(Date::FromYmd(2027, 1, 31));
    report->ComboBox2(std::string(symbol) == "REPSERVICES" ? 1 : 2);
    report->ProcessButton();
    Look(report, symbol);
  }
  ASSERT_EQ(Shell().runCommand("MODULESTOCK"), gui::Answered::kShell);
  Choose("REPGOODSONORDER");
  // This one is a dialog and not a child window of the area, so it is found among the shell's
  // children rather than through the active child.
  Look(Shell().findChild<didodevo::purchasing::REPGOODSONORDER*>(), "REPGOODSONORDER");
  // The dialog gone, the shell is the active window again.
  Shell().activateWindow();
  // With the dialog closed the shell has to be the active window again, or the focus checks of the
  // windows that follow would have none to look at.
  QApplication::setActiveWindow(&Shell());
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  auto* details = new production::STATIONDETAILS(&Shell(), 21.0, 3);
  details->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(details);
  auto* stats = qobject_cast<production::STATIONSTATS*>(details->pageOfId(3));
  ASSERT_NE(stats, nullptr);
  stats->CALCULATEBUTTON(kDecFirst, kDecLast, 99, 0);
  Choose("REPSTATIONSCHEDULE");
  auto* schedule = Active<production::REPORTSTATIONSCHEDULE>();
  ASSERT_NE(schedule, nullptr);
  schedule->ProcessButton();
  Look(schedule, "REPORTSTATIONSCHEDULE");
  // The schedule report was in front and is closed. The station's window is brought to the front
  // again before its page 5 is shown, since the next menu line is answered by that page.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
  details->ShowPage(5);
  shelltest::Settle(3);
  Choose("REPSTATIONVOLUME");
  auto* items = Active<production::STATIONREPORT>();
  ASSERT_NE(items, nullptr);
  items->sDate(kDecFirst);
  items->ProcessButton();
  Look(items, "STATIONREPORT");
}

// By processed date the rows of the stations below the first servicing one
// are final once the items are read: a saw (15) with sixty stock items cut
// in December, a monitored polisher (18) with a line done there, then the
// cutter (21). The window shows the saw's rows from the first while the
// service lines are still to be read, the others and the totals at the
// end; its rows are then the run's, in its order.
TEST_F(StationVolumesOnScreen, ByProcessedDateTheFirstStationsRowsShowWhileTheLinesAreRead) {
  Add<STATION>(
      {{"STATIONREF", 15.0}, {"DESCRIPT", std::string("Saw")}, {"STATTYPE", std::string("1")}, {"LMOVEMENT", true}});
  Add<STATION>({{"STATIONREF", 18.0},
                {"DESCRIPT", std::string("Polisher")},
                {"STATTYPE", std::string("2")},
                {"LMOVEMENT", true}});
  // The number of the saw's rows: each of the sixty items gets a product of its own, and the
  // volumes have a row for each station and product. The same constant tells the looks below when
  // the saw is complete.
  constexpr int kSawn = 60;
  for (int i = 0; i < kSawn; ++i) {
    Add<STOCK>({{"PRODUCTREF", 100.0 + i}, {"PRODUCT", "Float " + std::to_string(i)}, {"TYPE", 1.0}});
    Add<DELIVERY>({{"DELREF", 200.0 + i},
                   {"ORDER", 900.0},
                   {"PRODUCTREF", 100.0 + i},
                   {"PIECES", 1.0},
                   {"CUTSTAT", 15.0},
                   {"CSPROC", 1.0},
                   {"CUTDATE", Date::FromYmd(2026, 12, 9)},
                   {"NETT", 10.0 + i},
                   {"METRES", 0.5},
                   {"TRANTYPE", 3.0}});
  }
  // The single line done at the polisher, for item 41. Its station number lies between the saw's
  // and the cutter's, so its row comes between theirs and the cutter's cannot be final until the
  // lines have been read.
  Add<DELSERV>({{"DELREF", 41.0},
                {"STATSEQ", 7.0},
                {"SERVICEREF", 10.0},
                {"STATIONREF", 18.0},
                {"SSREQ", 1.0},
                {"SSPROC", 1.0},
                {"ACTUAL", Date::FromYmd(2026, 12, 3)}});
  shelltest::Settle();
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPSTATVOLUMES");
  auto* w = Active<REPSTATVOLUMES>();
  ASSERT_NE(w, nullptr);
  w->sDate(kDecFirst);
  w->eDate(Date::FromYmd(2027, 1, 31));
  w->ComboBox2(2);
  struct Look {
    uint32_t first = 0;
    uint32_t rows = 0;          // in the work table so far
    std::set<double> stations;  // of those rows
    QString value;              // the footer of the total value
  };
  std::vector<Look> during;
  QTimer look;
  look.setInterval(0);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (w->lCanClose || !w->Table()) return;  // no run under way
    xbase::MemTable& t = *w->Table();
    Look l{w->Browser()->firstVisibleRecno(), t.recCount(), {}, w->Browser()->getColumn("VALTOT")->footer()};
    // The look moves through the table while the run is filling it, so the record it stood on is
    // noted and gone back to. Left elsewhere, the look itself would change what the run and the
    // grid go on with.
    const uint32_t at = t.recNo();
    for (uint32_t r = 1; r <= t.recCount(); ++r) {
      t.goTo(r);
      l.stations.insert(t.fieldGet("STATIONREF").number());
    }
    t.goTo(at);
    during.push_back(std::move(l));
  });
  look.start();
  w->ProcessButton();
  look.stop();
  // The saw's rows all in and on show, while the run reads on.
  const auto shown =
      std::find_if(during.begin(), during.end(), [&](const Look& l) { return l.first != 0 && l.rows == kSawn; });
  // The iterator is checked before it is used, as the lines below read through it and at the end
  // of the vector there is nothing to read.
  ASSERT_NE(shown, during.end()) << "the saw's rows were not shown during the run";
  EXPECT_EQ(shown->first, 1u) << "from the first row";
  EXPECT_EQ(shown->stations, std::set<double>{15.0}) << "the saw's rows alone, the later stations still to come";
  EXPECT_TRUE(shown->value.isEmpty()) << "the totals wait for the end";

  // Run again with the criteria the window makes of its own fields, so both sides answer the same
  // question and a difference lies in how the rows were shown.
  const peldll::ReportRows held = RunStationVolumes(w->Criteria(), peldll::NoProgress);
  // Sixty for the saw, one for the polisher and one for the cutter, whose cuts are all of one
  // product: 62 rows.
  ASSERT_EQ(held.rows.size(), kSawn + 2u) << "the saw's items, the polisher's and the cutter's";
  xbase::MemTable whole(w->Table()->fields());
  ASSERT_TRUE(peldll::FillReportTable(whole, StationVolumesShape(false), held));
  ASSERT_EQ(w->Table()->recCount(), whole.recCount());
  for (uint32_t r = 1; r <= whole.recCount(); ++r) {
    w->Table()->goTo(r);
    whole.goTo(r);
    // Fields are counted from 1 and compared one by one between two tables of the same structure;
    // the message names the row and the field, which a comparison of whole rows would not.
    for (int f = 1; f <= whole.fieldCount(); ++f)
      EXPECT_TRUE(runtime::ExactEqual(w->Table()->fieldGet(f), whole.fieldGet(f)))
          << "row " << r << " " << whole.field(f).name;
  }
  EXPECT_FALSE(w->Browser()->getColumn("VALTOT")->footer().isEmpty());
}

// The CLIENT column of each row of REPNCRV, read as the other workstation's
// layout reads it.
std::vector<std::string> NcrVolumeClients() {
  // Reads the work table from the disk through a server of its own, shared and read-only, so it
  // sees what another program would see and does not stand in the way of the one writing. If the
  // file cannot be opened the list is empty, which the comparisons below tell apart from a row
  // that is there.
  std::vector<std::string> clients;
  xbase::Table t;
  if (!t.open(pel3dll::SetRepPath() + std::string(REPNCRV::Description().file), {.shared = true, .readOnly = true})
           .ok())
    return clients;
  for (bool on = t.goTop(); on && !t.eof(); on = t.skip(1))
    clients.push_back(runtime::AllTrim(t.fieldGet("CLIENT").text()));
  return clients;
}

// The report windows fill their work table under its turn: while another
// workstation prints the same report, Preview and Print are each held off
// and told why, and the other's row stays its own; once it has finished the
// preview goes out.
TEST_F(NcrReports, APrintWhileAnotherWorkstationPrintsTheReportIsHeldOffAndTold) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Choose("REPNCRVOL");
  auto* report = Active<REPNCRVOL>();
  ASSERT_NE(report, nullptr);
  report->sDate(kDecFirst);
  report->eDate(kDecLast);
  // The rows are gathered before the other workstation comes in. What is held off later is the
  // filling of the work table and the print, so the window keeps its own three rows meanwhile.
  report->ProcessButton();
  ASSERT_EQ(report->Table()->recCount(), 3u);
  // Takes the turn for this work table and runs the function given, which writes one row under a
  // client name the fixture does not have. That row is the mark by which the table's owner is
  // recognised further down.
  glass_testing::ReportHeldElsewhere other(std::string(REPNCRV::Description().file), [] {
    REPNCRV work;
    // Each step is done only if the one before it succeeded, and the row is committed before the
    // table is closed. The result says whether the row is there to be checked.
    const bool filled = work.isOpen() && work.table().append() &&
                        work.fieldPut("CLIENT", runtime::Value("OTHER WORKSTATION")) && work.table().commit().ok();
    work.close();
    return filled;
  });
  ASSERT_TRUE(other.holding());
  // The two buttons are kept as functions with their names, so both go through the same checks and
  // a failure says which one it was.
  const std::pair<const char*, std::function<bool()>> buttons[] = {
      {"Preview", [&] { return report->PreviewButton(); }},
      {"Print", [&] { return report->PrintButton(); }},
  };
  for (const auto& button : buttons) {
    const char* name = button.first;
    const std::function<bool()>& press = button.second;
    sink_.boxes.clear();
    // Three things have to hold at once: the button answers false, no preview comes up, and one
    // message is told, the refusal. The other's row must be the only one left in the table,
    // neither replaced nor added to.
    EXPECT_EQ(Previewed([&] { EXPECT_FALSE(press()) << name; }), 0) << name;
    EXPECT_EQ(sink_.texts(), std::vector<std::string>{peldll::kReportTurnRefusedText}) << name;
    EXPECT_EQ(NcrVolumeClients(), std::vector<std::string>{"OTHER WORKSTATION"}) << name;
  }
  // Gives the turn back. The same window, without processing again, must now preview, silently,
  // and fill the table with its own three rows in place of the other's one.
  other.Release();
  sink_.boxes.clear();
  EXPECT_EQ(Previewed([&] { EXPECT_TRUE(report->PreviewButton()); }), 1);
  EXPECT_TRUE(sink_.boxes.empty()) << (sink_.texts().empty() ? "" : sink_.texts().front());
  EXPECT_EQ(NcrVolumeClients().size(), 3u);
}

}  // namespace production_report_windows_test
}  // namespace didodevo::reports
