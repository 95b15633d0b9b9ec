// The despatch schedule's run over a small folder: the range, the areas,
// the scope, delivered orders and the pieces of an order's stock items.
#include "didodevo/delivery/despatch_schedule.h"
#include "didodevo/delivery/windows/despatch_schedule_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QMenu>

#include "didodevo/data/production/runarea.h"
#include "platform/xbase/table.h"
#include "helpers/pel3dll/paths.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::delivery {
namespace {

using orders_testing::AddRow;
using orders_testing::Cells;
using runtime::Date;
using runtime::Value;

const Date kStart = Date::FromYmd(2026, 3, 1);
const Date kEnd = Date::FromYmd(2026, 3, 31);

// Holds two named areas and two clients, and starts with no orders: each test adds its own through
// Due and Item.
class DespatchSchedule : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNAREA::Description());
    AddRow<didodevo::RUNAREA>({{"AREAREF", 1.0}, {"AREANAME", std::string("North")}});
    AddRow<didodevo::RUNAREA>({{"AREAREF", 2.0}, {"AREANAME", std::string("South")}});
    AddClient(7, {{"SEARCHNAME", std::string("Acme")}});
    AddClient(8, {{"SEARCHNAME", std::string("Bell")}});
  }
  // An order with a printed docket, required on day of March, with one
  // stock item of pieces.
  static void Due(double order, int day, Cells more = {}, double pieces = 2) {
    Cells cells = {{"CLIENTREF", 7.0},
                   {"AREAREF", 1.0},
                   {"TOBEDEL", Value(Date::FromYmd(2026, 3, day))},
                   {"PRINTEDC", Value(Date::FromYmd(2026, 2, 20))}};
    // A given cell replaces the default of the same name, so each field is set once. Order 106
    // relies on this: it passes day 0, and its TOBEDEL cell takes the place of the date built from
    // that.
    for (auto& c : more) {
      bool replaced = false;
      for (auto& have : cells)
        if (have.first == c.first) have.second = c.second, replaced = true;
      if (!replaced) cells.push_back(c);
    }
    AddOrder(order, cells);
    // Zero pieces adds no item line, which leaves a test free to give the order only components,
    // or nothing at all.
    if (pieces) Item(order, pieces);
  }
  // DELREF is built from the order and the pieces, so items of one order need different piece
  // counts: 3, 4 and 6 on order 102 give 1023, 1024 and 1026. Keep the counts below 10, since 13
  // pieces on order 101 would also give 1023.
  static void Item(double order, double pieces, Cells more = {}) {
    Cells cells = {{"ORDER", order},    {"DELREF", order * 10 + pieces},
                   {"PRODUCTREF", 5.0}, {"PIECES", pieces},
                   {"LENGTH", 1000.0},  {"WIDTH", 500.0}};
    // Unlike in Due, these cells are added after the defaults without replacing them. An item
    // given PRODUCTREF 0 carries that field twice, and the test relies on the later value
    // standing.
    cells.insert(cells.end(), more.begin(), more.end());
    AddRow<didodevo::DELIVERYBASE>(cells);
  }
  // Returns the order numbers as the run sorted them, so an expected list fixes the sequence too.
  static std::vector<double> Orders(const DespatchCriteria& c) {
    std::vector<double> out;
    for (const DespatchRow& r : RunDespatchSchedule(c)) out.push_back(r.order);
    return out;
  }
};

TEST_F(DespatchSchedule, TheRangeScopeAreasAndDeliveredOrders) {
  Due(101, 1);
  Due(102, 31, {{"RUNREF", 9.0}});                     // the end date, on a sheet
  Due(103, 15, {{"AREAREF", 2.0}});                    // South
  Due(104, 10, {{"DELDATE", Value(kStart)}});          // delivered
  Due(105, 10, {{"PRINTEDC", Value(Date())}});         // docket not printed
  Due(106, 0, {{"TOBEDEL", Value(kEnd.addDays(1))}});  // after the range
  // The expected lists run by required date and not by area: 101, 104, 103 and 102 are due on 1,
  // 10, 15 and 31 March, so 103 in South stands between orders in North. A scope outside the known
  // ones lists nothing instead of falling back to all orders, and a reversed range is not swapped
  // round.
  const struct {
    const char* what;
    DespatchCriteria criteria;
    std::vector<double> listed;
  } cases[] = {
      {"all orders", {kStart, kEnd, {}, DespatchScope::kAll, true}, {101, 103, 102}},
      {"on running sheets", {kStart, kEnd, {}, DespatchScope::kOnSheets, true}, {102}},
      {"not on running sheets", {kStart, kEnd, {}, DespatchScope::kNotOnSheets, true}, {101, 103}},
      {"an unknown scope", {kStart, kEnd, {}, static_cast<DespatchScope>(4), true}, {}},
      {"delivered kept", {kStart, kEnd, {}, DespatchScope::kAll, false}, {101, 104, 103, 102}},
      {"one area", {kStart, kEnd, {2}, DespatchScope::kAll, true}, {103}},
      {"two areas", {kStart, kEnd, {1, 2}, DespatchScope::kNotOnSheets, true}, {101, 103}},
      {"a day", {kEnd, kEnd, {}, DespatchScope::kAll, true}, {102}},
      {"a reversed range", {kEnd, kStart, {}, DespatchScope::kAll, true}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Orders(c.criteria), c.listed) << c.what;

  // Delivered orders are kept in this run, as otherwise 104 would not be there to look at.
  const std::vector<DespatchRow> rows = RunDespatchSchedule({kStart, kEnd, {}, DespatchScope::kAll, false});
  const auto delivered = std::find_if(rows.begin(), rows.end(), [](const DespatchRow& r) { return r.order == 104; });
  // Stops the test here if 104 is missing, because the checks below read through the iterator.
  ASSERT_NE(delivered, rows.end());
  EXPECT_EQ(delivered->delivered, kStart) << "listed with its delivery date";
  EXPECT_EQ(delivered->areaName, "North");
  EXPECT_EQ(delivered->client, "Acme");
  EXPECT_EQ(delivered->printed, Date::FromYmd(2026, 2, 20));
  EXPECT_EQ(delivered->required, Date::FromYmd(2026, 3, 10));
}

TEST_F(DespatchSchedule, PiecesCountOnlyStockItemsThatAreNotComponents) {
  Due(101, 5, {}, 3);
  Due(102, 5, {}, 3);
  Item(102, 4, {{"ITEMFLAG", true}});   // a component of a made-up item
  Item(102, 6, {{"PRODUCTREF", 0.0}});  // no stock product
  Due(103, 5, {}, 0);
  Item(103, 2, {{"ITEMFLAG", true}});  // only a component: nothing to deliver
  Due(104, 5, {}, 0);                  // no items at all
  const std::vector<DespatchRow> rows = RunDespatchSchedule({kStart, kEnd, {}, DespatchScope::kAll, true});
  // Orders 103 and 104 get no row at all, not a row with a quantity of zero.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].order, 101);
  EXPECT_EQ(rows[0].quantity, 3);
  EXPECT_EQ(rows[1].order, 102);
  EXPECT_EQ(rows[1].quantity, 3) << "the component and the non-stock line add no pieces";
  // Every item has the same length and width, so equal metres on both orders mean that only the 3
  // counted pieces went into the figure.
  EXPECT_EQ(rows[1].metres, rows[0].metres) << "nor square metres";
}

TEST_F(DespatchSchedule, AbortKeepsTheRowsSoFarAndTheSortKeys) {
  for (int d = 1; d <= 5; ++d) Due(100 + d, d);
  unsigned seen = 0;
  // The callback is asked before an order's row is added, and counts from 1: it agrees at 1 and 2
  // and refuses at 3, so two rows come back and the last position seen is 3. The refusal ends the
  // run without discarding the rows already made.
  const std::vector<DespatchRow> rows =
      RunDespatchSchedule({kStart, kEnd, {}, DespatchScope::kAll, true}, [&](unsigned at, unsigned n) {
        EXPECT_EQ(n, 5u);
        seen = at;
        return at <= 2;
      });
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(seen, 3u);

  // The two spellings of North must compare as equal for the date to decide. If case counted,
  // "North" would sort before "north" and the later date would come first.
  DespatchRow north{.client = "bell", .areaName = "North", .required = Date::FromYmd(2026, 3, 2)};
  DespatchRow northEarly{.client = "Zed", .areaName = "north", .required = Date::FromYmd(2026, 3, 1)};
  DespatchRow south{.client = "Acme", .areaName = "South", .required = Date::FromYmd(2026, 3, 1)};
  EXPECT_LT(DespatchAreaKey(northEarly), DespatchAreaKey(north)) << "by area, then required date";
  EXPECT_LT(DespatchAreaKey(north), DespatchAreaKey(south));
  EXPECT_LT(DespatchClientKey(south), DespatchClientKey(north)) << "by client, case aside";
  EXPECT_EQ(DespatchScopeText(2), "Orders On Running Sheets");
}

TEST_F(DespatchSchedule, TheWindowStartsOnThisMonthAndListsByItsCriteria) {
  windows_testing::App();
  const Date today = Date::Today();
  // The window opens on the current month, so the orders are due on its first day to be in range
  // whenever the test runs.
  const Date first = Date::FromYmd(today.year(), today.month(), 1);
  Due(101, 1, {{"TOBEDEL", Value(first)}});
  Due(102, 1, {{"TOBEDEL", Value(first)}, {"AREAREF", 2.0}, {"RUNREF", 4.0}});
  Due(103, 1, {{"TOBEDEL", Value(first)}, {"DELDATE", Value(first)}});
  DESPATCHSCHEDULE w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Despatch Schedule - Orders");
  EXPECT_EQ(w.cReportName, "repdesp");
  EXPECT_EQ(w.sDate(), first);
  EXPECT_EQ(w.eDate(), runtime::EndOfMonth(today));
  EXPECT_TRUE(w.Box2()) << "delivered orders left out to begin with";
  EXPECT_EQ(w.oBox2->text(), "Exclude Delivered Orders : ");
  EXPECT_EQ(w.ComboBox2(), 1);
  QStringList areas;
  for (int i = 0; i < w.oListBox3->count(); ++i) areas << w.oListBox3->item(i)->text().trimmed();
  EXPECT_TRUE(areas.contains("North") && areas.contains("South")) << "every delivery area";

  // Runs the schedule afresh with the criteria now set in the window, then walks its table from
  // the top, so each call shows the effect of the setting changed just before it.
  const auto listed = [&] {
    w.ProcessButton();
    std::vector<double> out;
    xbase::MemTable* t = w.Table();
    for (t->goTop(); !t->eof(); t->skip(1)) out.push_back(t->fieldGet("ORDER").number());
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<double>{101, 102}));
  ASSERT_EQ(w.aStructure.size(), 14u);
  EXPECT_EQ(w.aStructure[2].heading, "Delivery Area");
  w.ComboBox2(3);
  EXPECT_EQ(listed(), (std::vector<double>{101})) << "not on running sheets";
  // The scope goes back to all orders first, so that 103 appears only because delivered orders are
  // now let in.
  w.ComboBox2(1);
  w.Box2(false);
  EXPECT_EQ(listed(), (std::vector<double>{101, 102, 103}));
  // Delivered orders are still let in here, but 101 and 103 are both in North, which leaves 102.
  w.ListBox3(Value(2.0));
  EXPECT_EQ(listed(), (std::vector<double>{102})) << "South only";
}

TEST_F(DespatchSchedule, PrintCopiesTheRowsOnShowIntoTheWorkTableAndThePdf) {
  windows_testing::App();
  // Collects the messages shown, so the test can check the refusal below and quote the last
  // message if no PDF is made.
  windows_testing::RecordingSink sink;
  namespace fs = std::filesystem;
  const std::string root = folder_.path();
  // The names are joined to root without a separator, so root has to end in one for these folders
  // to lie inside the test's own.
  for (const char* sub : {"rep", "layouts"}) fs::create_directories(root + sub);
  pel3dll::SetRepPath(root + "rep/");
  pel3dll::SetRptPath(root + "layouts/");
  // The print reads its layout from the path set above, so the real layout is copied there. The
  // checks on the PDF's text therefore depend on that file's contents.
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repdesp.rpt", root + "layouts/repdesp.rpt");
  const Date today = Date::Today();
  const Date first = Date::FromYmd(today.year(), today.month(), 1);
  Due(101, 1, {{"TOBEDEL", Value(first)}, {"CUSTORDNO", std::string("PO101")}}, 3);
  Due(102, 1, {{"TOBEDEL", Value(first)}, {"AREAREF", 2.0}, {"CLIENTREF", 8.0}}, 4);
  DESPATCHSCHEDULE w;
  w.show();
  // Showing the window does not run the schedule: until ProcessButton has been called there are no
  // rows, and printing is refused with a message.
  EXPECT_FALSE(w.PrintReport(3)) << "nothing run yet";
  EXPECT_TRUE(sink.saw("No Records Found"));
  w.ProcessButton();
  w.outputName = root + "desp.pdf";
  ASSERT_TRUE(w.PrintReport(3));
  {
    // Opened in a block of its own, so the work table is closed again before the PDF is looked at.
    xbase::Table rows;
    ASSERT_TRUE(rows.open(root + "rep/Repuao.dbf").ok());
    std::vector<std::pair<double, std::string>> got;
    for (bool on = rows.goTop(); on && !rows.eof(); on = rows.skip(1))
      got.emplace_back(rows.fieldGet("QUANTITY").number(), runtime::AllTrim(rows.fieldGet("AREANAME").text()));
    // Comparing the whole list shows that the work table holds these two rows and no others, in
    // the order of the schedule.
    EXPECT_EQ(got, (std::vector<std::pair<double, std::string>>{{3, "North"}, {4, "South"}}));
  }
  ASSERT_TRUE(fs::exists(root + "desp.pdf")) << (sink.boxes.empty() ? "" : sink.boxes.back().text);
  // Needs pdftotext on the machine: without it the shell returns a non-zero status and the test
  // stops here, as it would for an unreadable PDF.
  ASSERT_EQ(std::system(("pdftotext -layout '" + root + "desp.pdf' '" + root + "desp.txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(root + "desp.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first text is the window's title followed by the scope's name. The others come from both
  // orders, so a print that dropped either row would fail.
  for (const char* shown : {"Despatch Schedule - Orders - All Orders", "Acme", "Bell", "PO101", "North", "South"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  // The heading gives the range asked for, up to the end of the month, although both orders are
  // due on its first day.
  EXPECT_EQ(w.Headings()[2].text(), runtime::DTOC(first) + " to " + runtime::DTOC(runtime::EndOfMonth(today)));
}

}  // namespace
}  // namespace didodevo::delivery
