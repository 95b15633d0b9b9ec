// The service link of the item form through the real dialog, over the
// item form's service buffer: a service priced from what is typed on the
// item form, the edges measured on the typed size, and the silent
// re-pricing after a change of stock giving what the user's own choice
// gives for every pricing method.
#include "didodevo/pricing/windows/service_link_itemform.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>

#include "tests/didodevo/pricing/pricing_fixture.h"

namespace didodevo::pricing {
namespace {

using namespace pricing_testing;

class ItemFormLink : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateOrderTables(data_.folder());
    data_.folder().Create(didodevo::SPECIALSERVICE::Description());
    didodevo::testing::CreateStations(data_.folder());
    data_.AddList("LINEAR SERVICES", {"1 Short Edge", "1 Long Edge", "2 Short Edges", "2 Long Edges",
                                      "1 Long + 1 Short", "2 Long + 1 Short", "1 Long + 2 Short", "All Edges"});
    // Band 2 and band 3 prices at the trade level.
    data_.AddService({{"SERVICEREF", 20.0},
                      {"TYPE", std::string("Flat Polish")},
                      {"PRICING", 3.0},
                      {"AN22", 4.0},
                      {"AN23", 6.0},
                      {"TOUGH23", 7.0},
                      {"ALLOWS2", 3.0},
                      {"ALLOWS3", 4.0}});
    data_.AddService({{"SERVICEREF", 30.0},
                      {"TYPE", std::string("Drill Hole")},
                      {"PRICING", 1.0},
                      {"AN22", 2.5},
                      {"AN23", 3.0},
                      {"COMMENTS", std::string("Hole")}});
    data_.AddService(
        {{"SERVICEREF", 31.0}, {"TYPE", std::string("Coating")}, {"PRICING", 2.0}, {"AN22", 10.0}, {"AN23", 12.0}});
    data_.AddService(
        {{"SERVICEREF", 32.0}, {"TYPE", std::string("Handling")}, {"PRICING", 4.0}, {"AN22", 10.0}, {"AN23", 5.0}});
    data_.AddService(
        {{"SERVICEREF", 33.0}, {"TYPE", std::string("Packing")}, {"PRICING", 7.0}, {"AN22", 15.0}, {"AN23", 20.0}});
    data_.AddService(
        {{"SERVICEREF", 40.0}, {"TYPE", std::string("Big Bevel")}, {"PRICING", 1.0}, {"STATIONREF", 99.0}});
    for (auto* t : {&item_, &header_, &client_}) t->reset(new xbase::Table);
    const std::string dir = data_.folder().path();
    ASSERT_TRUE(item_->open(dir + "DELIVERY.DBF").ok());
    ASSERT_TRUE(header_->open(dir + "INVOICE.DBF").ok());
    ASSERT_TRUE(client_->open(dir + "CLIENT.DBF").ok());
    AddRow(
        *item_,
        {{"DELREF", 501.0}, {"LENGTH", 1000.0}, {"WIDTH", 600.0}, {"PIECES", 2.0}, {"NETT", 200.0}, {"DEBIT", 200.0}});
    AddRow(*header_, {{"ORDER", 77.0}, {"COST", 200.0}});
    AddRow(*client_, {{"CLIENTREF", 9.0}});
    item_->goTo(1);
    header_->goTo(1);
    client_->goTo(1);
  }
  ItemFormTables Tables() { return {.item = item_.get(), .header = header_.get(), .client = client_.get()}; }
  // The entry typed on the item form: 10 mm (band 2), 2 pieces of 1000 x 600.
  static ItemEntry Entry() { return {.band = 2, .pieces = 2, .length = 1000, .width = 600}; }

  PricingFolder data_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<xbase::Table> item_, header_, client_;
};

TEST_F(ItemFormLink, ServiceChosenAndSavedIntoTheBuffer) {
  ServiceBuffer buffer;
  SERVICELINKFORMITEMFORM form(nullptr, true, buffer, 0, Tables());
  form.PUTVARIABLES(Entry(), 0, 0);
  form.CAPTIONPUT("10mm Clear Float", 2);
  ShowActive(form);
  EXPECT_EQ(form.itemText->text(), "10mm Clear Float");
  form.ChooseService(20);
  EXPECT_DOUBLE_EQ(form.mSERVCOST->value().number(), 4) << "AN22";
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 3.2) << "the edges shown (all four) are priced at once";
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 25.6) << "4.00 x 3.2 m x 2 pieces";
  form.ChooseEdges(6);
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 2.6);
  EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 3);
  EXPECT_DOUBLE_EQ(form.mWID->value().number(), 6);
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 20.8);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - 2 Long + 1 Short");
  ASSERT_TRUE(form.SaveAddButton());
  form.ChooseService(30);
  form.mUNITS->setValue(3.0);
  form.LeaveUnits();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Hole");
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 15) << "2.50 x 3 x 2 pieces";
  ASSERT_TRUE(form.SaveButton());
  ASSERT_EQ(buffer.size(), 2u);
  EXPECT_DOUBLE_EQ(buffer[0].serviceRef, 20);
  EXPECT_EQ(buffer[0].edges, 6);
  EXPECT_DOUBLE_EQ(buffer[0].cost, 20.8);
  EXPECT_EQ(buffer[0].olength, 3);
  EXPECT_EQ(buffer[0].owidth, 6);
  EXPECT_DOUBLE_EQ(buffer[1].units, 3);
  EXPECT_DOUBLE_EQ(buffer[1].cost, 15);
  EXPECT_EQ(runtime::Trim(buffer[1].comments), "3 x Hole");
}

TEST_F(ItemFormLink, SizeRefusedAndNoSizeYet) {
  ServiceBuffer buffer;
  SERVICELINKFORMITEMFORM form(nullptr, true, buffer, 0, Tables());
  form.PUTVARIABLES(Entry(), 0, 0);
  form.ChooseService(40);
  EXPECT_TRUE(sink_.saw("Service Cannot Be Performed - Item Size Incorrect"));
  EXPECT_FALSE(form.mSERVCOST->isEnabled());
  ItemEntry unsized = Entry();
  unsized.length = 0;
  form.PUTVARIABLES(unsized, 0, 0);
  form.ChooseService(20);
  form.ChooseEdges(8);
  EXPECT_DOUBLE_EQ(form.mUNITS->value().number(), 0) << "no size, no edges";
  EXPECT_DOUBLE_EQ(form.mLEN->value().number(), 0);
  EXPECT_EQ(form.mCOMMENTS->text(), "Flat Polish - All Edges");
}

// Rows priced for band 2 are re-priced for band 3 (the stock changed to
// 15 mm): every method as the user's choice would cost it.
TEST_F(ItemFormLink, RepricingRunsTheFormsRuleForEveryMethod) {
  ServiceBuffer buffer;
  {
    SERVICELINKFORMITEMFORM form(nullptr, true, buffer, 0, Tables());
    form.PUTVARIABLES(Entry(), 0, 0);
    for (double service : {20.0, 30.0, 31.0, 32.0, 33.0}) {
      form.ChooseService(service);
      if (service == 20) form.ChooseEdges(8);
      if (service == 30) form.mUNITS->setValue(3.0);
      form.LeaveUnits();
      ASSERT_TRUE(form.SaveAddButton());
    }
  }
  ASSERT_EQ(buffer.size(), 5u);
  ItemEntry thicker = Entry();
  thicker.band = 3;
  EXPECT_EQ(RepriceServiceBuffer(buffer, thicker, Tables()), 0);
  struct Want {
    double rate, units, cost;
    int olength, owidth;
  };
  const Want want[] = {
      {6, 3.2, 38.4, 8, 8},   // lineal: 6.00 x 3.2 m x 2; 4 mm a side in band 3
      {3, 3, 18, 0, 0},       // each: the row's 3 units kept, 3.00 x 3 x 2
      {12, 0.6, 14.4, 0, 0},  // area: one piece's 0.6 m2, counted for 2 pieces once
      {5, 1, 10, 0, 0},       // 5 % of the item's gross 200
      {20, 1, 20, 0, 0},      // flat per item: once
  };
  for (size_t i = 0; i < buffer.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(buffer[i].servCost, want[i].rate);
    EXPECT_DOUBLE_EQ(buffer[i].units, want[i].units);
    EXPECT_DOUBLE_EQ(buffer[i].cost, want[i].cost);
    EXPECT_EQ(buffer[i].olength, want[i].olength);
    EXPECT_EQ(buffer[i].owidth, want[i].owidth);
  }
  // The same choices made by the user on band 3 cost the same.
  ServiceBuffer direct;
  SERVICELINKFORMITEMFORM form(nullptr, true, direct, 0, Tables());
  form.PUTVARIABLES(thicker, 0, 0);
  form.ChooseService(31);
  form.LeaveUnits();
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), want[2].cost);
  form.ChooseService(33);
  form.LeaveUnits();
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), want[4].cost);
}

TEST_F(ItemFormLink, ToughenedItemRepricedAtTheToughenedRate) {
  ServiceBuffer buffer{{.serviceRef = 20, .servCost = 4, .units = 3.2, .edges = 8, .cost = 25.6}};
  ItemEntry tough = Entry();
  tough.band = 3;
  tough.toughened = true;
  EXPECT_EQ(RepriceServiceBuffer(buffer, tough, Tables()), 0);
  EXPECT_DOUBLE_EQ(buffer[0].servCost, 7) << "TOUGH23";
  EXPECT_DOUBLE_EQ(buffer[0].cost, 44.8);
  buffer.push_back({.serviceRef = 77});
  EXPECT_EQ(RepriceServiceBuffer(buffer, tough, Tables()), 1) << "a service that is gone";
  EXPECT_TRUE(sink_.saw("Unable to locate service"));
  EXPECT_DOUBLE_EQ(buffer[1].serviceRef, 77) << "left as it was";
}

// The re-pricing without a dialog gives, row for row, what the dialog not
// shown gives (its LISTBOXREMOTE and SAVESERVICE): every method, odd units,
// allowances and comments its boxes cannot hold, bands out of range, a
// toughened item, no size and no pieces, a service that is gone.
TEST_F(ItemFormLink, TheRowRepricingGivesWhatTheDialogGives) {
  const std::string longComment = "  " + std::string(60, 'x');
  const ServiceBuffer rows = {
      {.serviceRef = 20, .servCost = 4, .units = 3.2, .edges = 8, .cost = 25.6, .comments = "Polish"},
      {.serviceRef = 20, .units = 1.23456789, .edges = 0, .olength = 12345, .owidth = 7},
      {.serviceRef = 20, .edges = 6, .comments = longComment, .comment2 = " lead"},
      {.serviceRef = 30, .units = 3, .comments = "3 x Hole", .priority = 9},
      {.serviceRef = 30, .units = 12345678.98765, .cost = 1},
      {.serviceRef = 30, .units = 2.00005, .olength = 3, .owidth = 4},
      {.serviceRef = 31, .units = 9},
      {.serviceRef = 32},
      {.serviceRef = 33, .noLabel = true},
      {.serviceRef = 40},
      {.serviceRef = 77, .cost = 5},
  };
  std::vector<ItemEntry> entries;
  for (int band : {0, 2, 3, 9}) {
    ItemEntry e = Entry();
    e.band = band;
    entries.push_back(e);
  }
  ItemEntry tough = Entry();
  tough.toughened = true;
  tough.band = 3;
  ItemEntry none = Entry();
  none.pieces = 0;
  none.length = 0;
  entries.push_back(tough);
  entries.push_back(none);
  const auto same = [](const ServiceBufferRow& a, const ServiceBufferRow& b) {
    return a.serviceRef == b.serviceRef && a.servCost == b.servCost && a.units == b.units && a.edges == b.edges &&
           a.cost == b.cost && a.comments == b.comments && a.comment2 == b.comment2 && a.priority == b.priority &&
           a.olength == b.olength && a.owidth == b.owidth && a.noLabel == b.noLabel;
  };
  ServiceRepriceTables tables;
  for (size_t e = 0; e < entries.size(); ++e) {
    for (size_t i = 0; i < rows.size(); ++i) {
      ServiceBuffer byDialog = rows;
      SERVICELINKFORMITEMFORM form(nullptr, false, byDialog, i, Tables());
      form.PUTVARIABLES(entries[e], byDialog[i].edges, byDialog[i].units);
      const bool dialogDone = form.LISTBOXREMOTE() && form.SAVESERVICE();
      ServiceBufferRow row = rows[i];
      EXPECT_EQ(RepriceServiceRow(row, entries[e], Tables(), tables), dialogDone) << "entry " << e << " row " << i;
      EXPECT_TRUE(same(row, byDialog[i]))
          << "entry " << e << " row " << i << ": " << row.servCost << " " << byDialog[i].servCost << " " << row.units
          << " " << byDialog[i].units << " " << row.cost << " " << byDialog[i].cost;
    }
  }
}

// Focus leaving a box, as the user tabs on: the units box recosts and
// writes the units comment, the unit cost box recosts.
TEST_F(ItemFormLink, LeavingABoxRecosts) {
  ServiceBuffer buffer;
  SERVICELINKFORMITEMFORM form(nullptr, true, buffer, 0, Tables());
  form.PUTVARIABLES(Entry(), 0, 0);
  ShowActive(form);
  form.ChooseService(30);
  form.mUNITS->setFocus();
  form.mUNITS->setValue(3.0);
  form.mCOST->setFocus();
  EXPECT_EQ(form.mCOMMENTS->text(), "3 x Hole");
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 15) << "2.50 x 3 x 2 pieces";
  form.mSERVCOST->setFocus();
  form.mSERVCOST->setValue(4.0);
  form.mCOMMENTS->setFocus();
  EXPECT_DOUBLE_EQ(form.mCOST->value().number(), 24);
}

// GLASS_SCREENSHOT_DIR names (skipped without it): the dialog with a
// lineal service and its edges chosen, at its own size.
TEST_F(ItemFormLink, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  ServiceBuffer buffer;
  SERVICELINKFORMITEMFORM form(nullptr, true, buffer, 0, Tables());
  form.PUTVARIABLES(Entry(), 0, 0);
  form.CAPTIONPUT("10mm Clear Float", 2);
  ShowActive(form);
  form.ChooseService(20);
  form.ChooseEdges(6);
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QDir(dir).filePath("itemform-service-link.png")));
}

}  // namespace
}  // namespace didodevo::pricing
