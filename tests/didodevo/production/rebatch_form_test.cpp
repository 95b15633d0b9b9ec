// The re-batch dialogs on a fixture folder: a scanned item opens the
// re-batch form, whose save makes the remake item; Cancel books nothing;
// the batch window re-batches by piece, the station's counts taking the
// pieces.
#include "didodevo/production/windows/rebatch_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/rebatch.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/windows/batch_window.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace rebatch_form_test {

using runtime::Value;
using testing::AddTo;

// Qt allows one QApplication in a process and keeps references to argc and argv, so all of them
// are static and an application that already exists is reused.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

class RebatchWindows : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    // The application must exist before the first widget is made.
    App();
    ProductionFolder::SetUp();
    for (const peldll::TableDesc* d : {&GCP::Description(), &REBATCH::Description(), &PRODBAT::Description()})
      folder_.Create(*d);
    GCP g;
    // New items are numbered from 5001 and re-batches from 11, which is how Remakes tells a remake
    // from item 1001.
    AddTo(g, {{"DELREF", 5000.0}, {"REBATCH", 10.0}});
    AddItem(500, 1001, 3);
  }
  // Fills the form when it shows and presses Create ReBatch (or Cancel).
  static std::function<void(REBATCHFORM&)> Answer(const QString& pieces, bool save) {
    // The hook is called before the form takes input, so the keys are sent from a zero timer that
    // fires once the event loop runs. The form is the timer's context, so the timer dies with it
    // and the reference to the form is not used later. The other values are copied because the
    // hook outlives this call.
    return [pieces, save](REBATCHFORM& f) {
      QTimer::singleShot(0, &f, [&f, pieces, save] {
        f.MPIECESRB()->setFocus();
        // Selects what the field already shows, so that the typed number replaces it and is not
        // added to it.
        f.MPIECESRB()->selectAll();
        QTest::keyClicks(f.MPIECESRB(), pieces);
        QTest::keyClick(f.MPIECESRB(), Qt::Key_Tab);  // leaves the field
        QTest::mouseClick(save ? f.saveButton() : f.findChild<QPushButton*>("CANCELBUTTON"), Qt::LeftButton);
      });
    };
  }
  // Types into the reference field and ends with Return, as a scan does. An empty reference sends
  // Return alone.
  static void Scan(PRODUCTIONITEMTAG& d, const QString& ref) {
    d.show();
    d.MDELREF()->setFocus();
    QTest::keyClicks(d.MDELREF(), ref);
    QTest::keyClick(d.MDELREF(), Qt::Key_Return);
  }
  // Counts the items numbered above 5000, the counter's starting value, so item 1001 is left out.
  static int Remakes() {
    DELIVERY d;
    int n = 0;
    (void)d.setOrder(0);
    for (d.goTop(); !d.eof(); d.skip()) n += d.fieldGet("DELREF").number() > 5000 ? 1 : 0;
    return n;
  }
};

TEST_F(RebatchWindows, AScannedItemIsReBatchedThroughTheForm) {
  PRODUCTIONITEMTAGREBATCH tag(nullptr, 10);
  EXPECT_EQ(tag.windowTitle(), "Tagging Re-Batch");
  EXPECT_FALSE(tag.MQTY()->isEnabled());
  // The hook must be set before the scan that opens the form. The checks after Scan also rely on
  // the form being closed when Scan returns.
  tag.onForm = Answer("1", true);
  Scan(tag, "1001");
  EXPECT_EQ(Remakes(), 1);
  EXPECT_EQ(ItemNum(5001, "PIECES"), 1);
  EXPECT_EQ(ItemNum(5001, "CSAVAIL"), 1);
  EXPECT_EQ(ItemNum(1001, "PIECESRB"), 1);
  EXPECT_EQ(Count(10, 1001).records, 1) << "one piece booked as re-batched at the station";
  PRODITEM p;
  // The movement is found by station and item together: MovementKey(10, 1001) on the tag statdel.
  ASSERT_TRUE(p.setOrder("statdel") && p.seek(Value(MovementKey(10, 1001))));
  EXPECT_EQ(p.fieldGet("QTYRB").number(), 1);
  // The field is emptied after the save, ready for the next scan.
  EXPECT_TRUE(tag.MDELREF()->text().isEmpty());
}

TEST_F(RebatchWindows, CancelOrTooManyPiecesMakeAndBookNothing) {
  const struct {
    const char* rule;
    const char* pieces;
    bool save;
  } cases[] = {{"Cancel", "1", false}, {"more than in production becomes 0", "4", true}};
  // The item has 3 pieces, so 4 is out of range: the field falls back to 0 when it is left, and
  // saving 0 makes nothing. Each case gets a new dialog.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    PRODUCTIONITEMTAGREBATCH tag(nullptr, 10);
    tag.onForm = Answer(c.pieces, c.save);
    Scan(tag, "1001");
    EXPECT_EQ(Remakes(), 0);
    EXPECT_EQ(ItemNum(1001, "PIECESRB"), 0);
    EXPECT_EQ(Count(10, 1001).records, 0) << "nothing booked at the station";
  }
  // An unknown reference, or an empty scan right after an item was found
  // (never taken as that item again): no form.
  for (bool piece : {false, true}) {
    SCOPED_TRACE(piece ? "by piece" : "whole item");
    sink_.shown.clear();
    PRODUCTIONITEMTAGREBATCH tag(nullptr, 10);
    if (piece) tag.forcePieceMode();
    int opened = 0;
    // Counts the openings and cancels each form, so item 1001 stays unchanged for both rounds of
    // the loop.
    tag.onForm = [&](REBATCHFORM& f) {
      ++opened;
      QTimer::singleShot(0, &f, [&f] { f.CANCELBUTTON(); });
    };
    Scan(tag, "1001");
    EXPECT_EQ(opened, 1);
    Scan(tag, "77");
    Scan(tag, "");
    EXPECT_EQ(opened, 1) << "no form for an item not found";
    // One message for 77 and one for the empty scan. The cancelled form for 1001 adds none.
    EXPECT_EQ(sink_.shown, std::vector<std::string>(2, "Item Not Found - Cannot Tag"));
  }
}

TEST_F(RebatchWindows, TheBatchWindowReBatchesByPieceAndTheStationGivesThemUp) {
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    // Puts the item into batch 900, and the batch record places that batch at station 10. The
    // tables close with the block, before the window opens.
    ASSERT_TRUE(d.fieldPut("PRODBATCHC", 900.0) && d.table().commit().ok() && d.table().unlock());
    PRODBAT b;
    AddTo(b, {{"PRODBATCH", 900.0}, {"STATIONREF", 10.0}});
  }
  PRODUCTIONBATCHDETAILS w(nullptr, 900, PRODUCTIONBATCHDETAILS::kItems);
  w.onRebatchForm = Answer("2", true);
  // TAGREBATCH works on the record the item list stands on, so the list is put on the item before
  // each call.
  ASSERT_TRUE(w.items()->server()->goTop());
  w.TAGREBATCH();
  EXPECT_EQ(Remakes(), 1);
  // Two of 3 pieces are re-batched, which leaves 3 - 2 = 1 available at cutting.
  EXPECT_EQ(ItemNum(1001, "PIECESRB"), 2);
  EXPECT_EQ(ItemNum(1001, "CSAVAIL"), 1) << "cutting gives up the pieces re-batched";
  EXPECT_EQ(ItemNum(1001, "PIECES"), 3) << "cutting keeps its pieces";
  EXPECT_EQ(Count(10, 1001).records, 0) << "by piece no movement is booked";
  ASSERT_TRUE(w.items()->server()->goTop());
  // The last piece brings the total to 2 + 1 = 3, so the third call has nothing left and only
  // tells so.
  w.onRebatchForm = Answer("1", true);
  w.TAGREBATCH();
  ASSERT_TRUE(w.items()->server()->goTop());
  sink_.shown.clear();
  w.TAGREBATCH();
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Item(s) Already Re-Batched"});
}

TEST_F(RebatchWindows, AnAssemblyIsReBatchedWithItsComponents) {
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)) && d.table().lockRecord());
    // CUTFLAG makes item 1001 the header of an assembly, and DELREFA ties the new item 1002 to it.
    ASSERT_TRUE(d.fieldPut("CUTFLAG", true) && d.table().commit().ok() && d.table().unlock());
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", 1002.0}, {"DELREFA", 1001.0}, {"PIECES", 3.0}, {"CUTSTAT", 10.0}});
  }
  PRODUCTIONITEMTAGREBATCH tag(nullptr, 10);
  tag.onForm = Answer("1", true);
  Scan(tag, "1001");
  // The header is copied first, as 5001, and the component as 5002, whose DELREFA must name the
  // copy and not the old header 1001.
  EXPECT_EQ(Remakes(), 2) << "the assembly and its component";
  EXPECT_EQ(ItemNum(1002, "PIECESRB"), 1);
  EXPECT_EQ(ItemNum(5002, "DELREFA"), 5001);
}

}  // namespace rebatch_form_test
}  // namespace didodevo::production
