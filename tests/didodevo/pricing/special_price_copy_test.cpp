// The special price copy windows through the real window: the chosen
// clients get the source's rows (a row of the same product replaced, their
// other rows kept), the source is not offered, and a refused copy is told
// instead of the end message.
#include "didodevo/pricing/windows/special_price_copy.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "peldll/tables/row_lock.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace {

using didodevo::testing::AddRow;

// Each test starts from four clients, of which three matter from the outset: Acme Glass (7) is the
// source with rows for products 1 and 2, Bay Windows (9) has rows for products 1 and 5, and Zenith
// Homes (8) has none. A copy from 7 therefore meets a replaced row, an added row and a kept row in
// one run.
class SpecialPriceCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before a widget is built, so this comes ahead of the windows
    // the tests open.
    windows_testing::App();
    folder_.Create(didodevo::CLIENT::Description());
    folder_.Create(didodevo::SPECIALPRICE::Description());
    folder_.Create(didodevo::SPECIALSERVICE::Description());
    didodevo::CLIENT clients;
    const std::pair<double, const char*> names[] = {
        {7, "Acme Glass"}, {8, "Zenith Homes"}, {9, "Bay Windows"}, {10, "Coast Glaziers"}};
    for (const auto& [ref, name] : names) AddRow(clients, {{"CLIENTREF", ref}, {"SEARCHNAME", std::string(name)}});
    prices_ = std::make_unique<didodevo::SPECIALPRICE>();
    AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 4.0}, {"LABEL1", std::string("A")}});
    // SHEETS is left out here, so the copied row for product 2 reads back as 0 in the maps below.
    AddRow(*prices_, {{"CLIENTREF", 7.0}, {"PRODUCTREF", 2.0}, {"CUT", 3.0}});
    // Bay Windows has its own price for product 1 and one for product 5.
    held_ = AddRow(*prices_, {{"CLIENTREF", 9.0}, {"PRODUCTREF", 1.0}, {"SHEETS", 99.0}, {"CUT", 5.0}});
    AddRow(*prices_, {{"CLIENTREF", 9.0}, {"PRODUCTREF", 5.0}, {"SHEETS", 6.0}});
  }
  // {PRODUCTREF: SHEETS} of a client's live rows, with the row count.
  std::map<double, double> Rows(double client, int* count = nullptr) {
    // The rows are read through a table object of their own, which leaves the record position of
    // prices_ alone.
    didodevo::SPECIALPRICE p;
    std::map<double, double> out;
    int n = 0;
    for (p.goTop(); !p.eof(); p.skip()) {
      if (p.deleted() || p.fieldGet("CLIENTREF").number() != client) continue;
      // A second row for the same product overwrites the first in the map, so a duplicate shows
      // only in the count: two rows for product 1 give one entry but a count of 2. That is why the
      // tests compare both.
      out[p.fieldGet("PRODUCTREF").number()] = p.fieldGet("SHEETS").number();
      ++n;
    }
    if (count) *count = n;
    return out;
  }
  // The name must match exactly one item. The ASSERT lines leave this helper, not the test that
  // called it, so a failed pick is recorded while the test runs on.
  static void Pick(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    ASSERT_TRUE(found.front()->isSelected());
  }

  // Members are destroyed in reverse order, so prices_ goes before the folder that holds its
  // table. Keep folder_ first.
  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::SPECIALPRICE> prices_;
  uint32_t held_ = 0;
};

// The source name is passed with blanks around it to show that the label trims it. The clients
// were added as Zenith, Bay, Coast but are listed by name, which the first and last items check.
TEST_F(SpecialPriceCopy, ChosenClientsGetTheSourceRowsOnce) {
  CLIENTSPECIALPRICECOPY w(nullptr, *prices_, 7, " Acme Glass ");
  w.show();
  EXPECT_EQ(w.windowTitle(), "Client Special Price Copy");
  EXPECT_EQ(w.SOURCECLIENT->text(), "Source Client: Acme Glass");
  ASSERT_EQ(w.CLIENTBOX->count(), 3) << "the source is not offered";
  EXPECT_EQ(w.CLIENTBOX->item(0)->text(), "Bay Windows");
  EXPECT_EQ(w.CLIENTBOX->item(2)->text(), "Zenith Homes");
  Pick(w.CLIENTBOX, "Bay Windows");
  Pick(w.CLIENTBOX, "Zenith Homes");
  QTest::mouseClick(w.COPYBUTTON, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Special Prices Copied"));
  EXPECT_FALSE(w.isVisible());
  int n = 0;
  EXPECT_EQ(Rows(8, &n), (std::map<double, double>{{1, 4}, {2, 0}}));
  EXPECT_EQ(n, 2);
  // Product 1 goes from 99 to the source's 4, product 2 is added and product 5 stays, so client 9
  // ends with three rows.
  EXPECT_EQ(Rows(9, &n), (std::map<double, double>{{1, 4}, {2, 0}, {5, 6}})) << "product 1 replaced, 5 kept";
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(Rows(10).empty());
  EXPECT_EQ(Rows(7, &n).size(), 2u);
  EXPECT_EQ(n, 2);
  didodevo::SPECIALPRICE p;
  // The record number saved at set-up still finds the row: the replacement was written into the
  // same record, and its CUT of 5 gave way to the source's blank.
  ASSERT_TRUE(p.goTo(held_));
  EXPECT_DOUBLE_EQ(p.fieldGet("CUT").number(), 0) << "the copy is the source's row, blanks too";
  EXPECT_EQ(runtime::AllTrim(p.fieldGet("LABEL1").text()), "A");
}

// An empty selection counts as a successful copy of nothing: COPY returns true and the end message
// still appears.
TEST_F(SpecialPriceCopy, NoClientChosenCopiesNothing) {
  CLIENTSPECIALPRICECOPY w(nullptr, *prices_, 7, "Acme Glass");
  w.show();
  EXPECT_TRUE(w.COPY());
  EXPECT_TRUE(sink_.saw("Special Prices Copied"));
  EXPECT_TRUE(Rows(8).empty());
  EXPECT_EQ(Rows(9).size(), 2u);
}

TEST_F(SpecialPriceCopy, AHeldReceiverRowIsToldNotReportedAsCopied) {
  // The lock is taken through a second table object, so it stands for another user when the window
  // tries to write the same record.
  didodevo::SPECIALPRICE other;
  ASSERT_TRUE(other.goTo(held_));
  ASSERT_TRUE(peldll::LockRow(other.table()));
  CLIENTSPECIALPRICECOPY w(nullptr, *prices_, 7, "Acme Glass");
  w.show();
  Pick(w.CLIENTBOX, "Bay Windows");
  EXPECT_FALSE(w.COPY());
  EXPECT_FALSE(sink_.saw("Special Prices Copied"));
  EXPECT_FALSE(sink_.boxes.empty());
  EXPECT_TRUE(w.isVisible());
  ASSERT_TRUE(peldll::Release(other.table()));
  EXPECT_DOUBLE_EQ(Rows(9)[1], 99) << "the held row is whole";
}

// Client 10 already has a row for service 3, so the copy must replace its AN11 of 9 with 2.5 and
// leave one row, not two.
TEST_F(SpecialPriceCopy, ServiceTwin) {
  didodevo::SPECIALSERVICE services;
  AddRow(services, {{"CLIENTREF", 7.0}, {"SERVICEREF", 3.0}, {"AN11", 2.5}, {"TYPE", std::string("Bevel")}});
  AddRow(services, {{"CLIENTREF", 10.0}, {"SERVICEREF", 3.0}, {"AN11", 9.0}});
  CLIENTSPECIALSERVICECOPY w(nullptr, services, 7, "Acme Glass");
  w.show();
  EXPECT_EQ(w.windowTitle(), "Client Special Service Copy");
  Pick(w.CLIENTBOX, "Coast Glaziers");
  QTest::mouseClick(w.COPYBUTTON, Qt::LeftButton);
  EXPECT_TRUE(sink_.saw("Special Services Copied"));
  didodevo::SPECIALSERVICE s;
  int rows = 0;
  for (s.goTop(); !s.eof(); s.skip()) {
    if (s.deleted() || s.fieldGet("CLIENTREF").number() != 10) continue;
    ++rows;
    EXPECT_DOUBLE_EQ(s.fieldGet("AN11").number(), 2.5);
    EXPECT_EQ(runtime::AllTrim(s.fieldGet("TYPE").text()), "Bevel");
  }
  EXPECT_EQ(rows, 1);
}

}  // namespace
}  // namespace didodevo::pricing
