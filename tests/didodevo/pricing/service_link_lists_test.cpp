// The lists of an item's service lines through the real windows: only the
// item's lines shown, add and view opening the link form, the purchase
// delete of every highlighted line with its item's totals (and the second
// question of a printed order), the stock delete of the current line only.
#include "didodevo/pricing/windows/service_link_lists.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <cstdlib>

#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/add_commands.h"
#include "didodevo/stock/windows/pricing_pages.h"
#include "peldll/app/decision.h"
#include "tests/didodevo/pricing/pricing_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

// Answers the delete questions in turn, recording their texts.
void Answering(const std::vector<bool>& answers, std::vector<std::string>& asked, const std::function<void()>& run) {
  // One handler is registered per expected answer, before run(), so that each is in place when its
  // question opens inside the delete call.
  guitest::GuiScript script;
  for (bool yes : answers) {
    script.On<peldll::Decision>([yes, &asked](peldll::Decision* d) {
      for (QLabel* l : d->findChildren<QLabel*>()) {
        // Only labels holding "Confirm" are kept, so asked receives the question itself and no
        // other text of the dialog.
        if (l->text().contains("Confirm")) asked.push_back(l->text().toStdString());
      }
      // The result codes are Qt's own: 1 is QDialog::Accepted and 0 is QDialog::Rejected, so false
      // stands for Cancel.
      d->done(yes ? 1 : 0);
    });
  }
  run();
  EXPECT_TRUE(script.Done()) << script.failure();
}

// Walks the table in its current order and returns the record numbers not marked deleted. A
// deleted row can still be met on the walk, so the mark is tested instead of trusting recCount().
// The walk moves the table's current record: callers must goTo() again before any action that
// works on the current line. An empty table gives an empty vector.
std::vector<uint32_t> Live(xbase::Table& t) {
  std::vector<uint32_t> out;
  for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
    if (!t.deleted()) out.push_back(t.recNo());
  }
  return out;
}

// Each test starts with item 701 and its three lines costing 10, 20 and 30, plus one line of item
// 702. The tables are opened on the fixture's own handles, apart from the ones the window opens
// for its lines.
class PurchaseList : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto& folder = data_.folder();
    data_.CreatePurchaseTables();
    data_.AddService({{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}});
    for (auto* t : {&lines_, &item_, &header_}) t->reset(new xbase::Table);
    const std::string dir = folder.path();
    // A failed ASSERT in SetUp keeps gtest from running the test body, so no test works on an
    // unopened table.
    ASSERT_TRUE(lines_->open(dir + "DELSERVP.DBF").ok());
    ASSERT_TRUE(item_->open(dir + "PITEMS.DBF").ok());
    ASSERT_TRUE(header_->open(dir + "PURCHASE.DBF").ok());
    // The amounts agree with each other and with the lines added below: services 10 + 20 + 30 =
    // 60, tax 10% of 100 + 60 = 16, total 176. The deletes are checked against these figures.
    AddRow(*item_, {{"DELREF", 701.0},
                    {"QUANT", 2.0},
                    {"LENGTH", 1200.0},
                    {"WIDTH", 800.0},
                    {"CREDIT", 100.0},
                    {"SERVICES", 60.0},
                    {"GSTRATE", 10.0},
                    {"GSTCR", 16.0},
                    {"ITOTAL", 176.0}});
    AddRow(*header_, {{"PONUMBER", 5.0}});
    for (double cost : {10.0, 20.0, 30.0}) {
      AddRow(*lines_, {{"DELREF", 701.0}, {"SERVICEREF", 30.0}, {"COST", cost}});
    }
    // Becomes record 4, under another DELREF but the same service, so only the item reference can
    // keep it out of the list.
    AddRow(*lines_, {{"DELREF", 702.0}, {"SERVICEREF", 30.0}, {"COST", 99.0}});
    // The window receives the tables and no record numbers, so both must stand on the wanted row
    // before it is constructed.
    item_->goTo(1);
    header_->goTo(1);
  }
  // Reads one number through a newly opened table, so the tests see what reached the file and not
  // a record that the window or fixture still holds. The open is checked with EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  double Fresh(const char* file, uint32_t rec, const char* column) {
    xbase::Table t;
    EXPECT_TRUE(t.open(data_.folder().path() + file).ok());
    t.goTo(rec);
    return Num(t, column);
  }

  // Declared first and therefore destroyed last: the tables below close before the folder object
  // goes.
  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> lines_, item_, header_;
};

TEST_F(PurchaseList, ShowsTheItemsLinesAndOpensTheForm) {
  SERVICELINKLISTPO w(nullptr, *item_, *header_);
  ShowActive(w);
  EXPECT_EQ(w.windowTitle(), "Services Attached To An Item");
  EXPECT_EQ(w.STOCKITEM->text(), "2 Pieces - 1200 x 800");
  EXPECT_EQ(Live(w.lines()), (std::vector<uint32_t>{1, 2, 3})) << "not the other item's line";
  auto* service = w.oGrid->getColumn("SERVICE");
  ASSERT_NE(service, nullptr);
  // The column's value is worked out from the table's current record, which Live() has just moved.
  // The line itself was given only SERVICEREF 30; the name shown comes from the service with that
  // reference.
  w.lines().goTo(1);
  EXPECT_EQ(runtime::Trim(service->value(w.lines()).text()), "Drill Hole");
  // Record 2 is the line costing 20, so the cost in the form proves that it opened on the current
  // line and not on the first or last.
  w.lines().goTo(2);
  w.ViewForm();
  ASSERT_NE(w.lastForm(), nullptr);
  EXPECT_DOUBLE_EQ(w.lastForm()->mCOST->value().number(), 20);
  w.lastForm()->close();
  w.AddRecord();
  ASSERT_NE(w.lastForm(), nullptr);
  // The form for a new line offers Save and Add; the form for changing a line has that button
  // disabled.
  EXPECT_TRUE(w.lastForm()->saveAddButton->isEnabled());
  w.lastForm()->close();
}

TEST_F(PurchaseList, DeletesTheHighlightedLinesWithTheItemsTotals) {
  SERVICELINKLISTPO w(nullptr, *item_, *header_);
  // Records 1 and 3 leave a gap at 2, so the result shows that the highlights are followed one by
  // one and not as a range.
  w.oGrid->selectRecord(1, true);
  w.oGrid->selectRecord(3, true);
  std::vector<std::string> asked;
  Answering({true}, asked, [&] { w.DeleteRecord(); });
  EXPECT_EQ(asked, (std::vector<std::string>{"Confirm Delete Highlighted Service(s)?"}));
  EXPECT_EQ(Live(w.lines()), (std::vector<uint32_t>{2}));
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 20) << "60 less 10 and 30";
  // The item's own credit stays as it was; tax and total are worked out again from 100 + 20 = 120,
  // giving 12 and 132.
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "CREDIT"), 100);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "GSTCR"), 12);
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "ITOTAL"), 132);
}

TEST_F(PurchaseList, PrintedOrderAsksTwiceAndALockedLineStays) {
  // The field is written under a row lock, and the lock is released before the window opens, so
  // this handle holds no header lock when the delete runs. A date in PRINTED is what brings the
  // second question.
  ASSERT_TRUE(peldll::LockRow(*header_));
  ASSERT_TRUE(header_->fieldPut("PRINTED", runtime::Value(runtime::Date::FromYmd(2026, 12, 1))));
  ASSERT_TRUE(peldll::Release(*header_));
  SERVICELINKLISTPO w(nullptr, *item_, *header_);
  w.oGrid->selectRecord(1, true);
  w.oGrid->selectRecord(2, true);
  std::vector<std::string> asked;
  Answering({true, false}, asked, [&] { w.DeleteRecord(); });
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "Purchase Order Already Printed - Confirm Delete Highlighted Service(s)?");
  EXPECT_EQ(Live(w.lines()), (std::vector<uint32_t>{1, 2, 3})) << "Cancel on the second leaves every line";
  xbase::Table other;
  ASSERT_TRUE(other.open(data_.folder().path() + "DELSERVP.DBF").ok());
  other.goTo(1);
  // A second handle on the same file plays another user who holds record 1, one of the two
  // highlighted lines.
  ASSERT_TRUE(other.lockRecord());
  asked.clear();
  // Nothing is selected again here: the highlights on records 1 and 2 outlive the cancelled
  // delete, and this call works on them.
  Answering({true, true}, asked, [&] { w.DeleteRecord(); });
  EXPECT_EQ(Live(w.lines()), (std::vector<uint32_t>{1, 3})) << "the held line stays, the other goes";
  // Only the line that really went is taken off: 60 less 20 is 40, while the 10 of the held line
  // stays in the amount.
  EXPECT_DOUBLE_EQ(Fresh("PITEMS.DBF", 1, "SERVICES"), 40);
  // A partly refused delete must still give back its lock on the item, or the next save on that
  // row would be blocked.
  EXPECT_TRUE(item_->lockedRecords().empty());
  other.unlock();
}

// A component's services: the stock files and a drill-hole service.
class StockList : public ::testing::Test {
 protected:
  // The files must exist before a test constructs CONSTRUCLIST or DELSERVSTOCK, since those
  // objects are made without a path. Component and service rows are left to each test.
  void SetUp() override {
    data_.folder().Create(didodevo::STOCK::Description());
    data_.folder().Create(didodevo::CONSTRUC::Description());
    data_.folder().Create(didodevo::DELSERVSTOCK::Description());
    data_.AddService({{"SERVICEREF", 30.0}, {"TYPE", std::string("Drill Hole")}, {"PRICING", 1.0}});
  }

  PricingFolder data_;
  windows_testing::RecordingSink sink_;
};

TEST_F(StockList, DeletesTheCurrentLineOnly) {
  didodevo::CONSTRUCLIST component;
  AddRow(component, {{"DELREF", 900.0}, {"LENGTH", 1000.0}, {"WIDTH", 600.0}, {"PIECES", 2.0}});
  component.goTo(1);
  {
    // These rows live in their own block so that this handle is gone before the window opens the
    // same file.
    didodevo::DELSERVSTOCK rows;
    AddRow(rows, {{"DELREF", 900.0}, {"SERVICEREF", 30.0}});
    AddRow(rows, {{"DELREF", 900.0}, {"SERVICEREF", 30.0}});
    AddRow(rows, {{"DELREF", 901.0}, {"SERVICEREF", 30.0}});
  }
  // Unlike the purchase list, this window is given a record number, so it does not depend on where
  // the caller's table stands later.
  SERVICELINKLISTSTOCK w(nullptr, component.recNo());
  ShowActive(w);
  EXPECT_EQ(Live(w.rows().table()), (std::vector<uint32_t>{1, 2}));
  // Every row is highlighted on purpose, and then record 2 is made current. The current record
  // decides the delete here, even though the question speaks of the highlighted service.
  w.oGrid->selectAll();
  w.rows().goTo(2);
  std::vector<std::string> asked;
  Answering({true}, asked, [&] { w.DeleteRecord(); });
  EXPECT_EQ(asked, (std::vector<std::string>{"Confirm Delete Highlighted Service?"}));
  EXPECT_EQ(Live(w.rows().table()), (std::vector<uint32_t>{1})) << "only the current line goes";
  w.AddRecord();
  ASSERT_NE(w.lastForm(), nullptr);
  w.lastForm()->ChooseService(30);
  ASSERT_TRUE(w.lastForm()->SaveButton());
  // Row 1 remained and the saved row joins it. The new row shows up in this list because it was
  // saved with the component's DELREF of 900.
  EXPECT_EQ(Live(w.rows().table()).size(), 2u);
}

// The stock windows' components page asks for this list by name.
TEST_F(StockList, IsTheComponentServicesListOfTheStockWindows) {
  didodevo::CONSTRUCLIST component;
  AddRow(component, {{"DELREF", 900.0}, {"PIECES", 1.0}});
  AddRow(component, {{"DELREF", 901.0}, {"PIECES", 1.0}});
  // The second component is current, so a list that fell back to the first one would show row 1 in
  // place of row 2.
  component.goTo(2);
  {
    didodevo::DELSERVSTOCK rows;
    AddRow(rows, {{"DELREF", 900.0}, {"SERVICEREF", 30.0}});
    AddRow(rows, {{"DELREF", 901.0}, {"SERVICEREF", 30.0}});
  }
  gui::Commands commands;
  // Must come before the ask below, which reaches the list through the name alone. With no answer
  // value_or() yields null, and the ASSERT after the cast ends the test.
  AddCommands(commands);
  QWidget* shown =
      gui::Services::shell().ask(didodevo::stock::kComponentServices, nullptr, component.recNo()).value_or(nullptr);
  auto* w = qobject_cast<SERVICELINKLISTSTOCK*>(shown);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(Live(w->rows().table()), (std::vector<uint32_t>{2})) << "the services of the row it was opened on";
  // The window was asked for with a null parent and is not closed here, so the test has to free it
  // itself.
  delete w;
}

// The list of a component's services holds the row it was opened for: the
// components list moved on to another row, Add saves onto the list's row
// and Delete takes the list's service.
TEST_F(StockList, ActsOnItsOwnComponentWhereverTheComponentsListMoved) {
  didodevo::CONSTRUCLIST components;
  AddRow(components, {{"DELREF", 501.0}, {"LENGTH", 1000.0}, {"WIDTH", 500.0}, {"PIECES", 1.0}});
  AddRow(components, {{"DELREF", 502.0}, {"LENGTH", 800.0}, {"WIDTH", 400.0}, {"PIECES", 1.0}});
  ASSERT_TRUE(components.goTo(1));
  gui::Commands commands;
  AddCommands(commands);
  // A QPointer turns null if the window is destroyed in the meantime, so the delete at the end
  // cannot free it twice.
  QPointer<QWidget> shown =
      gui::Services::shell().ask(didodevo::stock::kComponentServices, nullptr, components.recNo()).value_or(nullptr);
  auto* w = qobject_cast<SERVICELINKLISTSTOCK*>(shown.data());
  ASSERT_NE(w, nullptr);
  // Down in the components list.
  ASSERT_TRUE(components.goTo(2));
  // Opens the file anew on each call and collects the DELREF of every undeleted row, whatever the
  // component. A row saved by mistake under 502 would therefore appear, which the window's own
  // list might not show.
  const auto delrefs = [] {
    std::vector<double> out;
    didodevo::DELSERVSTOCK rows;
    for (bool more = rows.goTop(); more && !rows.eof(); more = rows.skip(1))
      if (!rows.deleted()) out.push_back(Num(rows, "DELREF"));
    return out;
  };
  w->AddRecord();
  ASSERT_NE(w->lastForm(), nullptr);
  w->lastForm()->ChooseService(30);
  ASSERT_TRUE(w->lastForm()->SaveButton());
  EXPECT_EQ(delrefs(), (std::vector<double>{501})) << "saved on the list's own component";
  // Delete acts on the current row, so the list is put on its first row after the save and the
  // grid brought up to date.
  w->rows().goTop();
  w->oGrid->refresh();
  std::vector<std::string> asked;
  Answering({true}, asked, [&] { w->DeleteRecord(); });
  EXPECT_TRUE(delrefs().empty()) << "its own service went";
  delete shown.data();
}

}  // namespace
}  // namespace didodevo::pricing

namespace didodevo::pricing {
namespace {

// GLASS_SCREENSHOT_DIR names (skipped without it): a purchase item's lines
// and the stock form opened from the component list, at their own sizes.
TEST_F(PurchaseList, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  SERVICELINKLISTPO w(nullptr, *item_, *header_);
  ShowActive(w);
  // Lets pending layout and paint events run before the window is grabbed.
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromLatin1(dir) + "/purchase-service-list.png"));
  w.lines().goTo(2);
  w.ViewForm();
  ASSERT_NE(w.lastForm(), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(w.lastForm()->grab().save(QString::fromLatin1(dir) + "/purchase-service-form.png"));
  w.lastForm()->close();
}

}  // namespace
}  // namespace didodevo::pricing
