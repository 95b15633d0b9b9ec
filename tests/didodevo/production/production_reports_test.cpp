// The production item list with its find, and the station capacity report
// with its print, through the running program on a folder the setup tool
// made.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/location.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/reports/repuao.h"
#include "didodevo/production/windows/location_window.h"
#include "didodevo/data/reports/repstcap.h"
#include "peldll/graphs/report_centre_graph.h"
#include "didodevo/production/windows/capacity_report.h"
#include "didodevo/production/windows/capacity_report_run.h"
#include "didodevo/production/windows/production_item_find.h"
#include "didodevo/production/windows/production_item_list.h"
#include "didodevo/production/windows/station_window.h"
#include "helpers/pel3dll/paths.h"
#include "didodevo/orders/order_rules.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_menu.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::production {
namespace production_reports_test {

namespace fs = std::filesystem;

struct Cell {
  const char* column;
  runtime::Value value;
};

// Writes one committed row through a table class. A column that cannot be put stops the row and is
// named in the failure, but the ASSERT returns from this function alone, so the calling set-up
// continues.
template <class T>
void AddTo(T& server, std::initializer_list<Cell> cells) {
  ASSERT_TRUE(server.table().append());
  for (const Cell& c : cells) ASSERT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  ASSERT_TRUE(server.table().commit().ok());
}

// A file that cannot be opened gives an empty string, so a search in the result fails instead of
// the read.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProductionReports : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    // The module number is shared by the whole program, so it is set once the shell has started
    // and put back to -1 in TearDown.
    peldll::ModuleID(::didodevo::orders::kModuleProduction);
  }
  void TearDown() override { peldll::ModuleID(-1); }
  // Runs a command that must create a window and returns the window now in front as a W. The
  // result is nullptr when no window is in front or it is of another class, so callers check it
  // before use.
  template <class W>
  W* Open(const char* symbol) {
    EXPECT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated) << symbol;
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<W*>(frame->widget()) : nullptr;
  }
  // Looks for a box with exactly this text among those recorded since the list was last cleared;
  // part of a text does not match.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
};

// --- the item list and its find

class ItemList : public ProductionReports {
 protected:
  void SetUp() override {
    ProductionReports::SetUp();
    // The rows are made so that each order of the list gives a different picture: six items, of
    // which five have a reference, five have an order number, one has a rebatch number and two
    // have a delivery date.
    INVOICE orders;
    AddTo(orders, {{"ORDER", 500.0}});
    AddTo(orders, {{"ORDER", 700.0}});
    DELIVERY d;
    // Item references out of order; one item without a reference is not
    // production work and never shows in the reference order.
    AddTo(d, {{"DELREF", 30.0}, {"ORDER", 700.0}, {"DELDATE", runtime::Date::FromYmd(2026, 2, 10)}});
    AddTo(d, {{"DELREF", 10.0}, {"ORDER", 500.0}, {"REBATCH", 88.0}});
    AddTo(d, {{"DELREF", 20.0}, {"ORDER", 500.0}, {"DELDATE", runtime::Date::FromYmd(2026, 1, 20)}});
    AddTo(d, {{"DELREF", 0.0}, {"ORDER", 500.0}});
    AddTo(d, {{"DELREF", 40.0}, {"ORDER", 900.0}});  // its order is gone
    AddTo(d, {{"DELREF", 50.0}});                    // no order at all
  }
  // At the end of the table there is no row to read; -1 stands for that, a value none of the test
  // items has.
  static double Ref(PRODITEMLIST& l) { return l.items().eof() ? -1 : l.items().fieldGet("DELREF").number(); }
  // The item references the list's table shows, in its order.
  static std::vector<double> Shown(PRODITEMLIST& l) {
    // Walks the list's own table, so what comes back depends on the order in force. The record
    // number is kept first and gone back to afterwards; without that, reading the list would move
    // it and spoil the next check of Ref.
    std::vector<double> refs;
    DELIVERYLIST& t = l.items();
    const uint32_t at = t.recNo();
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip()) refs.push_back(t.fieldGet("DELREF").number());
    (void)t.goTo(at);
    return refs;
  }
  // Find with the values typed.
  static void Find(PRODITEMLIST& l, double delref, double order, runtime::Date date, double rebatch) {
    // Drives the dialog as a user would. A zero or blank argument leaves its field untouched,
    // which is how a test says "not filled". The pointer is a QPointer because the dialog may be
    // deleted when it closes, and the last check still has to ask about it.
    l.LOCATE();
    QPointer<PRODITEMFIND> f = l.finder();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Item Find");
    if (delref != 0) f->MDELREF->setValue(runtime::Value(delref));
    if (order != 0) f->MORDER->setValue(runtime::Value(order));
    if (!date.isBlank()) f->MDELDATE->setValue(runtime::Value(date));
    if (rebatch != 0) f->MREBATCH->setValue(runtime::Value(rebatch));
    QTest::mouseClick(f->findChild<QPushButton*>("FINDBUTTON"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(f == nullptr || !f->isVisible()) << "the dialog closes after a find";
  }
};

// Tests the choice by itself, without a window. The cases drop one leading value at a time: with
// 12, 500, a date and 9 the reference wins, without the 12 the order wins, then the date, then the
// rebatch number.
TEST(ItemFindChoice, TheFirstFilledValueDecidesAlone) {
  const runtime::Date d = runtime::Date::FromYmd(2026, 3, 4);
  struct Case {
    const char* name;
    ItemFindValues values;
    const char* tag;  // nullptr: nothing to find
  } cases[] = {
      {"nothing filled", {}, nullptr},
      {"reference before order", {12, 500, d, 9}, "delref"},
      {"order before date", {0, 500, d, 9}, "dorder"},
      {"date before rebatch", {0, 0, d, 9}, "ddate"},
      {"rebatch alone", {0, 0, {}, 9}, "rebatch"},
  };
  for (const Case& c : cases) {
    const auto choice = ItemFindChoice(c.values);
    if (!c.tag) {
      // Nothing was chosen, so there is no tag to compare; going on would read an empty optional.
      EXPECT_FALSE(choice.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(choice.has_value()) << c.name;
    EXPECT_EQ(choice->tag, c.tag) << c.name;
  }
  // The tag alone would not show that the right value is sought: for order 500 the key must be 500
  // as well.
  EXPECT_EQ(ItemFindChoice({0, 500, {}, 0})->key.number(), 500);
}

TEST_F(ItemList, OpensOnTheFirstItemReferenceWithTheSortableColumns) {
  PRODITEMLIST* l = Open<PRODITEMLIST>("PRODITEMLIST");
  ASSERT_NE(l, nullptr);
  // The text compared is 26 characters long, so whatever the title carries after it does not
  // matter.
  EXPECT_EQ(l->windowTitle().left(26).toStdString(), "List Of (Production) Items");
  EXPECT_EQ(Ref(*l), 10) << "first in item-reference order";
  EXPECT_EQ(Shown(*l), (std::vector<double>{10, 20, 30, 40, 50})) << "only items with a reference";
  const std::vector<peldll::SearchField> sorts = ItemListSortColumns();
  ASSERT_EQ(sorts.size(), 9u);
  EXPECT_EQ(sorts[0].order, "ddate");
  EXPECT_EQ(sorts[0].kind, 3);
  EXPECT_EQ(sorts[8].order, "optjob");
  EXPECT_EQ(sorts[8].kind, 4);
  EXPECT_NE(l->oGrid->getColumn("ORDER"), nullptr) << "the Order column is shown";
}

// The finds run one after another on the same list, so each starts from the row and the order the
// last one left. Changing or moving one step can change what a later step proves.
TEST_F(ItemList, FindMovesTheListAndLeavesItInThatFieldsOrder) {
  PRODITEMLIST* l = Open<PRODITEMLIST>("PRODITEMLIST");
  ASSERT_NE(l, nullptr);

  Find(*l, 0, 0, {}, 0);
  EXPECT_EQ(Ref(*l), 10) << "nothing filled: the list as it was";
  EXPECT_EQ(Shown(*l).size(), 5u);

  // Item 30 belongs to order 700, not 500. Landing on 30 therefore shows that the order typed
  // beside the reference was left out of the search.
  Find(*l, 30, 500, {}, 0);
  EXPECT_EQ(Ref(*l), 30) << "the item reference alone decides";

  Find(*l, 25, 0, {}, 0);
  EXPECT_EQ(Ref(*l), 30) << "no exact key: the next higher one";

  Find(*l, 0, 700, {}, 0);
  EXPECT_EQ(Ref(*l), 30) << "the order's item";
  // Order 500 holds 10, 20 and the item without a reference, then come order 700 with 30 and order
  // 900 with 40. Item 50 has no order number and drops out, while the item with reference 0,
  // hidden before, now shows.
  EXPECT_EQ(Shown(*l), (std::vector<double>{10, 20, 0, 30, 40})) << "only items with an order, by order number";

  Find(*l, 0, 0, {}, 88);
  EXPECT_EQ(Ref(*l), 10);
  EXPECT_EQ(Shown(*l), (std::vector<double>{10})) << "only rebatched items";

  Find(*l, 0, 0, runtime::Date::FromYmd(2026, 1, 20), 0);
  EXPECT_EQ(Ref(*l), 20);
  // The latest delivery date in the rows is 10 February 2026, so there is no next higher key to
  // stop at.
  Find(*l, 0, 0, runtime::Date::FromYmd(2027, 1, 1), 0);
  EXPECT_TRUE(l->items().eof()) << "a date after every delivery: past the last row";
}

TEST_F(ItemList, DeleteIsRefusedAndViewOpensTheItemsOrderOrWarns) {
  PRODITEMLIST* l = Open<PRODITEMLIST>("PRODITEMLIST");
  ASSERT_NE(l, nullptr);
  l->DeleteRecord();
  EXPECT_TRUE(Told("Delete Function Not Available."));
  EXPECT_EQ(Shown(*l).size(), 5u) << "nothing deleted";

  // Item 40 names order 900, which has no invoice row, and item 50 names no order; both must warn.
  // Item 20, of order 500, comes last because the check on lastOrderWindow expects no window in
  // the cases before it.
  struct Case {
    double delref;
    bool opens;
  } cases[] = {{40, false}, {50, false}, {20, true}};
  for (const Case& c : cases) {
    // Without this a warning from the case before would still be found by Told.
    sink_.boxes.clear();
    // VIEWFORM takes no argument and works from the row the list stands on, so the list is first
    // placed on the item.
    ASSERT_TRUE(l->items().setOrder("delref") && l->items().seek(runtime::Value(c.delref))) << c.delref;
    l->VIEWFORM();
    EXPECT_EQ(Told("Invoice Not Found"), !c.opens) << c.delref;
    EXPECT_EQ(l->lastOrderWindow() != nullptr, c.opens) << c.delref;
  }
}

// --- the capacity report

class CapacityReport : public ProductionReports {
 protected:
  void SetUp() override {
    ProductionReports::SetUp();
    // The print needs the layout in the program's report folder, so the one from the source tree
    // is copied there, over any copy already present.
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repstcap.rpt",
                  pel3dll::SetRptPath() + "repstcap.rpt", fs::copy_options::overwrite_existing);
    // The cutter's figures give its expected capacity: 2 shifts of 7.5 hours at 10 an hour are
    // 150. The assembly line has no such figures and must show 0.
    STATION s;
    AddTo(s, {{"STATIONREF", 11.0},
              {"DESCRIPT", "Auto Cutter"},
              {"STATTYPE", "1"},
              {"SHIFTDAY", 2.0},
              {"SHIFTHOURS", 7.5},
              {"UPD1", 10.0}});
    AddTo(s, {{"STATIONREF", 50.0}, {"DESCRIPT", "Assembly Line"}, {"STATTYPE", "5"}});
    // One item falls on the first day of the report and one on the last, so both ends of the range
    // are tested: 12.75 metres to cut on 5 January, and 3 pieces to assemble 13 days later, on 18
    // January, which is Day14.
    DELIVERY d;
    AddTo(d, {{"DELREF", 1.0},
              {"PIECES", 2.0},
              {"CSAVAIL", 2.0},
              {"CUTSTAT", 11.0},
              {"CUTSCHED", first_},
              {"METRES", 12.75}});
    AddTo(d, {{"DELREF", 2.0},
              {"PIECES", 3.0},
              {"ASAVAIL", 3.0},
              {"ASREQ", 3.0},
              {"ASSEMSTAT", 50.0},
              {"ASSEMSCHED", first_.addDays(13)}});
  }
  // Opens the report, sets the start date, chooses the two stations and processes. The tests below
  // begin here; it returns nullptr when the window did not open, so they check the result first.
  REPORTSTATIONCAPACITY* Processed() {
    auto* w = Open<REPORTSTATIONCAPACITY>("REPORTSTATIONCAPACITY");
    if (!w) return nullptr;
    EXPECT_EQ(w->eDate(), runtime::Date::Today().addDays(1)) << "As At : tomorrow";
    // A fixed start date replaces the default, so that the day columns and their captions are
    // known whatever day the test runs.
    w->eDate(first_);
    for (int i = 0; i < w->oListBox2->count(); ++i) {
      // The list is searched by name, not by position, and blanks at the end of a line are cut off
      // before comparing.
      const std::string text = runtime::Trim(w->oListBox2->item(i)->text().toStdString());
      if (text == "Auto Cutter" || text == "Assembly Line") w->oListBox2->item(i)->setSelected(true);
    }
    w->ProcessButton();
    return w;
  }
  // A Monday, which makes the first caption "Mon, Jan 5" and the fourteenth "Sun, Jan 18".
  const runtime::Date first_ = runtime::Date::FromYmd(2026, 1, 5);
};

TEST_F(CapacityReport, ProcessListsTheChosenStationsByDay) {
  REPORTSTATIONCAPACITY* w = Processed();
  ASSERT_NE(w, nullptr);
  xbase::MemTable* t = w->Table();
  ASSERT_NE(t, nullptr);
  // Each row is folded into one text, station, capacity, first day and last day, so that one
  // comparison checks both values and order and a failure prints the whole table.
  std::vector<std::string> rows;
  for (t->goTop(); !t->eof(); t->skip(1))
    rows.push_back(runtime::Trim(t->fieldGet("Station").text()) + "|" +
                   runtime::NTrim(t->fieldGet("Capacity").number()) + "|" +
                   runtime::NTrim(t->fieldGet("Day1").number()) + "|" + runtime::NTrim(t->fieldGet("Day14").number()));
  // In the order of the list, which shows the stations by name.
  EXPECT_EQ(rows, (std::vector<std::string>{"Assembly Line|0|0|3", "Auto Cutter|150|12.75|0"}));
  EXPECT_EQ(w->Browser()->getColumn("Day1")->caption().toStdString(), "Mon, Jan 5");
}

TEST_F(CapacityReport, ThePrintCarriesTheCapacityAndEveryDay) {
  // The work table and the layout hold every column of the grid.
  report::Layout layout;
  const xbase::Status read = report::ReadLayoutFile(pel3dll::SetRptPath() + "repstcap.rpt", &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  // An empty list means that the report's shape, the work table and the layout agree; otherwise
  // the failure prints the problems found.
  EXPECT_EQ(
      peldll::ReportShapeProblems("RepStCap", CapacityReportShape(first_), REPSTATIONCAPACITY::Description(), &layout),
      std::vector<std::string>{});

  REPORTSTATIONCAPACITY* w = Processed();
  ASSERT_NE(w, nullptr);
  const runtime::Array heads = w->PrintHeadings();
  // The last 14 of the 18 headings are the days: the first day stands at 4 and the last at 4 + 13
  // = 17.
  ASSERT_EQ(heads.size(), 18u);
  EXPECT_EQ(heads[1].text(), "Station Capacity");
  EXPECT_EQ(heads[4].text(), "Mon, Jan 5");
  EXPECT_EQ(heads[17].text(), "Sun, Jan 18");
  ASSERT_TRUE(w->PrintReport(3)) << "to PDF";
  const std::string pdf = pel3dll::SetTempPath() + "RepStCap.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  // The PDF is turned into plain text so that its words can be searched. The pdftotext program
  // must be on the path, or the exit code is not 0 and the test stops here. The quotes keep a path
  // with blanks in one piece.
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(pdf + ".txt");
  for (const char* shown : {"Auto Cutter", "Assembly Line", "150", "12.75", "3.00", "Mon, Jan 5", "Sun, Jan 18"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
}

TEST_F(CapacityReport, TheGraphChartsTheSelectedRowsByDay) {
  REPORTSTATIONCAPACITY* w = Processed();
  ASSERT_NE(w, nullptr);
  // Record 1 is the assembly line because the work table follows the station names, not the order
  // in which the stations were added.
  w->Browser()->selectRecord(1, true);  // the assembly line
  // The selection was made by code, so the window is told the new count here before the graph is
  // asked for.
  w->RowSelect(w->Browser()->selectionRowCount());
  w->GraphButtonSuper();
  peldll::ReportCentreGraph* chart = w->graph();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->windowTitle(), w->windowTitle());
  ASSERT_EQ(chart->oComboXColumn->count(), 1) << "the selected row only";
  EXPECT_EQ(chart->oComboXColumn->currentText(), "Assembly Line");
  // The chart data is read after this call, which draws the graph for the row chosen.
  chart->GraphButton();
  const peldll::ReportChartData& g = chart->data();
  ASSERT_EQ(g.aXLabels.size(), 14u);
  EXPECT_EQ(g.aXLabels.front(), "Mon, Jan 5");
  EXPECT_EQ(g.cLabelTitle, "Assembly Line");
  EXPECT_EQ(g.cValueTitle, "Quantity");
  ASSERT_EQ(g.aSeries.bars.size(), 14u);
  // Bars count from 0, so bar 13 is Day14, where the 3 pieces to assemble fall.
  EXPECT_DOUBLE_EQ(g.aSeries.bars[13].value, 3);
  chart->close();
}

// Both open from their lines of the full edition's Production bar, Find
// from the shell's Find line; with GLASS_SCREENSHOT_DIR set, pictures of them.
class ProductionReportLines : public CapacityReport {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which starts the program; the edition has to be known by
    // then.
    edition_ = didodevo::kFullEdition;
    CapacityReport::SetUp();
  }
  // Goes through the menu line itself where Open runs the command directly, so a line that is
  // absent or greyed also fails the test. Returns the widget in front afterwards, or nullptr when
  // there is no menu, no such line or no window.
  QWidget* Trigger(const char* symbol) {
    peldll::CorvanMenu* bar = Shell().Menu();
    if (!bar) return nullptr;
    QAction* line = bar->actionOf(bar->GetIDByMethod(symbol));
    EXPECT_NE(line, nullptr) << symbol;
    if (!line) return nullptr;
    EXPECT_TRUE(line->isEnabled()) << symbol;
    line->trigger();
    QApplication::processEvents();
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? frame->widget() : nullptr;
  }
};

TEST_F(ProductionReportLines, TheItemListAndTheCapacityReportOpenFromTheProductionBar) {
  {
    INVOICE orders;
    AddTo(orders, {{"ORDER", 500.0}});
    DELIVERY d;
    AddTo(d, {{"DELREF", 3.0}, {"ORDER", 500.0}, {"PIECES", 1.0}});
  }
  // The shell answers this command itself. It has to run first, because Trigger looks for its
  // lines on the Production bar.
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  auto* items = qobject_cast<PRODITEMLIST*>(Trigger("PRODITEMLIST"));
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(Shell().runCommand("LOCATE"), gui::Answered::kWindow) << "the shell's Find reaches the list";
  ASSERT_NE(items->finder(), nullptr);
  EXPECT_EQ(items->finder()->focusWidget(), items->finder()->MDELREF) << "the item reference first";
  // Unset in a normal run, and then no picture is taken; the short waits below let the windows
  // finish painting before they are grabbed.
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir) {
    QTest::qWait(300);
    Shell().grab().save(QDir(dir).filePath("production-item-list.png"));
    items->finder()->grab().save(QDir(dir).filePath("production-item-find.png"));
  }
  QTest::keyClick(items->finder(), Qt::Key_Escape);
  QApplication::processEvents();
  // Qt keeps deferred deletes back from a plain processEvents call made outside an event loop, so
  // they are sent by hand; only then can finder() be expected to be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(items->finder(), nullptr) << "Escape closes the find";

  auto* report = qobject_cast<REPORTSTATIONCAPACITY*>(Trigger("REPORTSTATIONCAPACITY"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle().toStdString(), "Station Capacity");
  report->eDate(first_);
  for (int i = 0; i < report->oListBox2->count(); ++i) report->oListBox2->item(i)->setSelected(true);
  report->ProcessButton();
  ASSERT_NE(report->Table(), nullptr);
  // Every station in the list was selected, so the two added in SetUp are the least that must be
  // there.
  EXPECT_GE(report->Table()->recCount(), 2u);
  if (dir) {
    QTest::qWait(300);
    Shell().grab().save(QDir(dir).filePath("production-capacity-report.png"));
  }
  // Graph opens the chart of the selected stations inside the shell.
  report->SELECTAll();
  report->GraphButtonSuper();
  peldll::ReportCentreGraph* chart = report->graph();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->parentWidget() && chart->parentWidget()->inherits("QMdiSubWindow"));
  chart->ComboGraph(peldll::kGraphMultiBar);
  chart->SelectAllButton();
  chart->GraphButton();
  // A multi-bar chart has one group for each of the 14 days, and its legend one entry for each
  // station row in the report's table.
  EXPECT_EQ(chart->data().aSeries.stacks.size(), 14u);
  ASSERT_TRUE(chart->data().aLegend.has_value());
  EXPECT_EQ(chart->data().aLegend->size(), static_cast<size_t>(report->Table()->recCount()));
  if (dir) {
    QTest::qWait(300);
    Shell().grab().save(QDir(dir).filePath("report-chart.png"));
  }
}

TEST_F(ProductionReportLines, TheMovementPageGreysTheTaggingLinesItsStationDoesNotMonitor) {
  {
    // The two stations differ in LMONOUT and TSFLAG: 30 monitors what comes in and nothing else,
    // while 31 has all three flags. So just the tag-in line may be live at 30, and all four at 31.
    STATION s;
    AddTo(s, {{"STATIONREF", 30.0}, {"DESCRIPT", "Furnace"}, {"STATTYPE", "3"}, {"LMONIN", true}});
    AddTo(s, {{"STATIONREF", 31.0},
              {"DESCRIPT", "Furnace Two"},
              {"STATTYPE", "3"},
              {"LMONIN", true},
              {"LMONOUT", true},
              {"TSFLAG", true}});
  }
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  const auto enabled = [bar](const char* symbol) { return bar->IsItemEnabled(bar->GetIDByMethod(symbol)); };
  struct Case {
    double station;
    bool in, out, rebatch, sample;
  } cases[] = {{30, true, false, false, false}, {31, true, true, true, true}};
  for (const Case& c : cases) {
    // In the shell, as the user has it: the lines stand for the window in front.
    QPointer<STATIONDETAILS> w = new STATIONDETAILS(nullptr, c.station, 9);
    // The page looks for its menu through the window in front, so the station window is placed in
    // the shell before the page is shown and asked to set the lines.
    Shell().addChildWindow(w);
    w->ShowPage(9);
    auto* movement = qobject_cast<PRODUCTIONITEMS*>(w->pageOfId(9));
    ASSERT_NE(movement, nullptr);
    movement->SetMenu({});
    EXPECT_EQ(enabled("TAGINTOSTATION"), c.in) << c.station;
    EXPECT_EQ(enabled("TAGOUTOFSTATION"), c.out) << c.station;
    EXPECT_EQ(enabled("TAGREBATCHSTATION"), c.rebatch) << c.station;
    EXPECT_EQ(enabled("TAGSAMPLE"), c.sample) << c.station;
    // Closed before the next case, so that the lines read then belong to the next station's window
    // and not to this one.
    Shell().mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
  }
}

// --- the printed location list

TEST_F(ProductionReports, ThePrintedLocationListHoldsEachLocationInTheListsOrder) {
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reploc.rpt", pel3dll::SetRptPath() + "reploc.rpt",
                fs::copy_options::overwrite_existing);
  auto* list = Open<LOCATIONLIST>("LOCATIONLIST");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->PRINTLOCATIONLIST()) << "no location";
  EXPECT_TRUE(Told("No Items Found."));
  {
    // The higher reference is added first, so a print in record order would show. The long
    // description is 14 + 36 = 50 characters; cut to 40 it keeps 26 of the x's.
    LOCATION l;
    AddTo(l, {{"LOCREF", 7.0}, {"DESCRIPT", std::string("Rack Bay West ") + std::string(36, 'x')}, {"COLOUR", 0.0}});
    AddTo(l, {{"LOCREF", 3.0}, {"DESCRIPT", "Dock"}, {"COLOUR", 99.0}});
  }
  // The grid was opened on an empty table and the rows came in through another object, so it has
  // to read them again.
  list->oGrid->reload();
  // The preview is modal: closed as soon as it shows (the progress
  // dialog before it is modal too, and stays).
  QTimer watch;
  bool previewed = false;
  QObject::connect(&watch, &QTimer::timeout, [&previewed] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->inherits("report::PreviewWindow")) {
      previewed = true;
      w->close();
    }
  });
  // Started before the print, because that call does not return until the preview is closed. The
  // timer still fires inside the preview's own event loop, and that is where the window gets
  // closed.
  watch.start(20);
  EXPECT_TRUE(list->PRINTLOCATIONLIST());
  watch.stop();
  EXPECT_TRUE(previewed) << "previewed";
  std::vector<std::string> printed;
  // The rows are read from the work table the print leaves behind: ORDER holds the location
  // reference, CLIENT the description and CUSTORDNO the colour name, empty for both rows here.
  xbase::Table t;
  ASSERT_TRUE(t.open(pel3dll::SetRepPath() + "Repuao.dbf").ok());
  for (t.goTop(); !t.eof(); t.skip(1))
    printed.push_back(runtime::NTrim(t.fieldGet(t.fieldPos("ORDER")).number()) + "|" +
                      runtime::Trim(t.fieldGet(t.fieldPos("CLIENT")).text()) + "|" +
                      runtime::Trim(t.fieldGet(t.fieldPos("CUSTORDNO")).text()));
  EXPECT_EQ(printed, (std::vector<std::string>{"3|Dock|", "7|Rack Bay West " + std::string(26, 'x') + "|"}))
      << "by description, cut to 40, no colour name for a colour not in the code table";
}

}  // namespace production_reports_test
}  // namespace didodevo::production
