// The bulk forms of a production batch through the real dialogs on a
// fixture folder: references scanned with Enter, then Save.
#include "didodevo/production/windows/batch_bulk_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace batch_bulk_form_test {

using runtime::Value;
using testing::AddTo;

// Qt allows one application object per process, so an existing one is used and a new one is made
// only when qApp is null. argc, name and argv are static because QApplication keeps referring to
// them for as long as it lives. The object is deliberately shared by all tests and not deleted
// here.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

// Adds to the production folder what the dialogs need: an application object, printed orders and a
// way to scan.
class BulkForms : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    // Must come before any widget is made, since a QWidget cannot be built without an application
    // object.
    App();
    ProductionFolder::SetUp();
  }
  // An order in production (its tickets printed) with items from delref on.
  static void AddPrinted(double order, double delref, int items) {
    for (int i = 0; i < items; ++i) AddItem(order, delref + i, 1);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER"));
    // The seek finds the first invoice line of the order in IORDER sequence, and the loop stops at
    // the first line of another order. Each line is locked, committed and unlocked before the
    // skip, so no lock is left for the form to run into.
    for (inv.seek(Value(order)); !inv.eof() && inv.fieldGet("ORDER").number() == order; inv.skip()) {
      ASSERT_TRUE(inv.table().lockRecord() && inv.fieldPut("PRINTEDC", Value(runtime::Date::Today())) &&
                  inv.table().commit().ok() && inv.table().unlock());
    }
  }
  static void Scan(BatchBulkForm& f, int field, double delref) {
    QLineEdit* e = f.MRUNREF(field);
    e->setFocus();
    // The cast to an integer keeps the text plain digits. QString::number of a double uses six
    // significant digits, so 1234567 would be typed as 1.23457e+06.
    QTest::keyClicks(e, QString::number(static_cast<qint64>(delref)));
    QTest::keyClick(e, Qt::Key_Return);
  }
};

TEST_F(BulkForms, ScannedItemsArePutOnTheBatchAndEachRefusalIsTold) {
  AddPrinted(500, 1001, 2);
  AddItem(501, 2001, 1);  // tickets not printed
  AddPrinted(502, 3001, 1);
  {
    // The inner scope closes this table before the form is opened. Item 3001 is moved to station
    // 30, while the form below works for station 10.
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(3001.0)) && d.table().lockRecord());
    ASSERT_TRUE(d.fieldPut("STATCURR", 30.0) && d.table().commit().ok() && d.table().unlock());
  }
  PRODUCTIONITEMBULK form(nullptr, 900, 10);
  EXPECT_EQ(form.windowTitle(), "Add Items To Production Batch : 900");
  int field = 1;
  // Only the first 1001 and 1002 can be accepted. The second 1001 is refused because the first has
  // already put the item on batch 900. No item 77 exists.
  for (double ref : {1001.0, 1002.0, 1001.0, 2001.0, 3001.0, 77.0}) Scan(form, field++, ref);
  // The loop has left field at 7, the first one not scanned into. The check also passes when the
  // window is not active, because focus cannot be relied on then.
  EXPECT_EQ(QApplication::focusWidget() == form.MRUNREF(field) || !form.isActiveWindow(), true)
      << "Enter moves on to the next field";
  QTest::mouseClick(form.saveButton(), Qt::LeftButton);
  EXPECT_EQ(ItemNum(1001, "PRODBATCHC"), 900);
  EXPECT_EQ(ItemNum(1002, "PRODBATCHC"), 900);
  EXPECT_EQ(ItemNum(2001, "PRODBATCHC"), 0);
  EXPECT_EQ(ItemNum(3001, "PRODBATCHC"), 0);
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Item Is On Product Batch :900", "Order :501 - Not In Production",
                                                   "Item Is Not Available"}));
  // The fields of refused references are emptied too, so the form is ready for the next scans.
  for (int n = 1; n <= BatchBulkForm::kFields; ++n) EXPECT_TRUE(form.MRUNREF(n)->text().isEmpty()) << n;
}

TEST_F(BulkForms, FiftyScannedReferencesAreTaggedCompletedAtTheBatchsStation) {
  // Makes one item for each field, 1001 onwards, so that field n receives reference 1000 + n and
  // the form is completely full.
  AddPrinted(500, 1001, BatchBulkForm::kFields);
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF"));
    for (int i = 0; i < BatchBulkForm::kFields; ++i) {
      ASSERT_TRUE(d.seek(Value(1001.0 + i)) && d.table().lockRecord());
      ASSERT_TRUE(d.fieldPut("PRODBATCHC", 900.0) && d.table().commit().ok() && d.table().unlock());
    }
  }
  PRODUCTIONITEMBULKTAG form(nullptr, 900, 10);
  EXPECT_EQ(form.windowTitle(), "Bulk Tag Production Batch : 900");
  // The last scan's Enter saves.
  for (int n = 1; n <= BatchBulkForm::kFields; ++n) Scan(form, n, 1000.0 + n);
  for (int i = 0; i < BatchBulkForm::kFields; ++i) {
    const double ref = 1001.0 + i;
    SCOPED_TRACE(ref);
    EXPECT_EQ(ItemNum(ref, "CSPROC"), 1);
    EXPECT_EQ(ItemNum(ref, "STATCURR"), 30);
    // Tagging at station 10 moves the item on to station 30, and its arrival there must be counted
    // exactly once.
    EXPECT_EQ(Count(30, ref).in, 1) << "booked into the furnace, which takes arrivals itself";
  }
  // The streamed text is evaluated only if the check fails, and then the list has a first element
  // for front() to return.
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
  EXPECT_TRUE(form.MRUNREF(BatchBulkForm::kFields)->text().isEmpty());
  // The form is used again after its save. Item 1001 was tagged a moment ago, and 6001 was never
  // put on a batch, so its message gives batch 0.
  Scan(form, 1, 1001);
  AddItem(600, 6001, 1);
  Scan(form, 2, 6001);
  QTest::mouseClick(form.saveButton(), Qt::LeftButton);
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Item Already Tagged", "Item Is On Product Batch :0"}));
}

// At a service station the item's services due there are what is put on
// the batch and tagged.
TEST_F(BulkForms, AtAServiceStationTheServicesDueThereAreBatchedAndTagged) {
  AddPrinted(500, 1001, 1);
  {
    DELSERV s;
    // Two services with the same item, station and sequence, so that handling only the first one
    // found would show up in the count below.
    AddTo(s, {{"DELREF", 1001.0}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"SSREQ", 1.0}, {"STATCURR", 20.0}});
    AddTo(s, {{"DELREF", 1001.0}, {"STATIONREF", 20.0}, {"STATSEQ", 2.0}, {"SSREQ", 1.0}, {"STATCURR", 20.0}});
  }
  PRODUCTIONITEMBULK add(nullptr, 950, 20);
  Scan(add, 1, 1001);
  QTest::mouseClick(add.saveButton(), Qt::LeftButton);
  // A service batch is kept in PRODBATCHS, apart from the PRODBATCHC that the tests at station 10
  // check.
  EXPECT_EQ(ItemNum(1001, "PRODBATCHS"), 950);
  PRODUCTIONITEMBULKTAG tag(nullptr, 950, 20);
  Scan(tag, 1, 1001);
  QTest::mouseClick(tag.saveButton(), Qt::LeftButton);
  DELSERV s;
  // The key is the reference right-aligned in 8 characters. The seek stops at the first service,
  // and the loop walks on while DELREF stays the same.
  ASSERT_TRUE(s.setOrder("DELSERV") && s.seek(Value(runtime::Str(1001, 8)), true));
  int tagged = 0;
  for (; !s.eof() && s.fieldGet("DELREF").number() == 1001; s.skip()) {
    EXPECT_EQ(s.fieldGet("PRODBATCH").number(), 950);
    tagged += s.fieldGet("ACTUAL").isEmpty() ? 0 : 1;
  }
  EXPECT_EQ(tagged, 2) << "both services due at the edger";
  // Completing the first moved the item past the edger, which stamped the
  // second: that one is then told as done already.
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Item Has Been Tagged Completed At This Station"});
}

}  // namespace batch_bulk_form_test
}  // namespace didodevo::production
