// The sample and view dialogs of a station on a fixture folder: a sample
// becomes the station's current sample (and what an enforcing furnace then
// asks of every item), the view opens only attached documents, and the
// tagging dialogs' "View Attached Drawings" views instead of booking.
#include "didodevo/production/windows/sample_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "didodevo/data/clients/scanned.h"
#include "didodevo/data/production/tsample.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/production/sample_rules.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "platform/os/document_open.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/short_folder.h"

namespace didodevo::production {
namespace sample_dialogs_test {

using runtime::Value;
using testing::AddTo;

// Qt allows one application object per process, so an existing one is reused and otherwise one is
// made on the first call. QApplication keeps references to argc and argv for as long as it lives,
// which is why they are static rather than locals of this function.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

// Enters a reference the way a scanner does: the digits, then Return, which triggers the dialog's
// action. The keys add to whatever the field already holds, so a dialog that keeps its number has
// to be cleared before the next call.
void Scan(PRODUCTIONITEMTAG& d, const QString& ref) {
  d.show();
  d.MDELREF()->setFocus();
  QTest::keyClicks(d.MDELREF(), ref);
  QTest::keyClick(d.MDELREF(), Qt::Key_Return);
}

// Fixture for tagging samples: the production folder plus a counter record and two stock products.
// The helpers open their tables afresh at each call, so they report what is stored and not what a
// dialog or an earlier table object still holds.
class SampleDialogs : public testing::ProductionFolder {
 protected:
  void SetUp() override {
    // Comes first because Qt cannot construct a widget before the application object exists.
    App();
    ProductionFolder::SetUp();
    // These tables have to exist before the records below can be added and before a dialog looks
    // up a product or a counter.
    for (const peldll::TableDesc* d :
         {&GCP::Description(), &TSAMPLE::Description(), &STOCK::Description(), &SCANNED::Description()})
      folder_.Create(*d);
    GCP g;
    // The counter holds the last reference given out: from 40 the first sample becomes 41 and the
    // second 42.
    AddTo(g, {{"TSREF", 40.0}});
    STOCK s;
    // The products differ in both reference and thickness, so a sample record shows which of them
    // it was made from.
    AddTo(s, {{"PRODUCTREF", 7.0}, {"PRODUCT", "Clear Float"}, {"THICK", 6.0}});
    AddTo(s, {{"PRODUCTREF", 8.0}, {"PRODUCT", "Grey Float"}, {"THICK", 4.0}});
    // The pay number the program works under; a sample carries it in PAY_NO.
    pel3dll::SetPayno(12);
  }
  static double StationNum(double station, const char* column) {
    STATIONLOOKUP s;
    EXPECT_TRUE(s.seek(Value(station)));
    return s.fieldGet(column).number();
  }
  // An empty counter table gives -1, which cannot be mistaken for a reference the tests expect.
  static double Counter() {
    GCP g;
    return g.goTop() ? g.fieldGet("TSREF").number() : -1;
  }
  static int Samples() {
    TSAMPLE t;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) ++n;
    return n;
  }
};

// Two scans in a row have to give two records, not one overwritten. The counter goes 40, 41, 42,
// the station ends on sample 42 of product 8, and sample 41 must still describe product 7.
TEST_F(SampleDialogs, EachSampleTagBecomesTheStationsCurrentSample) {
  PRODUCTIONITEMTAGSAMPLE d(nullptr, 30);
  EXPECT_EQ(d.windowTitle(), "Tagging Sample");
  EXPECT_TRUE(d.VIEWBOX()->isHidden());
  EXPECT_FALSE(d.MLOCREF()->isEnabled());
  d.MQTY()->setText("3");
  Scan(d, "7");
  Scan(d, "8");
  EXPECT_EQ(sink_.shown, std::vector<std::string>{});
  EXPECT_EQ(Counter(), 42);
  EXPECT_EQ(StationNum(30, "TSREF"), 42) << "the station ends on the second sample";
  EXPECT_EQ(StationNum(30, "TSPREF"), 8);
  EXPECT_EQ(d.MQTY()->text(), "3") << "the quantity stays";
  EXPECT_TRUE(d.MDELREF()->text().isEmpty());
  TSAMPLE t;
  // Looks up the first sample, not the current one, so the checks below also show that the second
  // scan left its record alone.
  ASSERT_TRUE(t.setOrder("tsref") && t.seek(Value(41.0)));
  EXPECT_EQ(t.fieldGet("PRODUCTREF").number(), 7);
  EXPECT_EQ(t.fieldGet("STATIONREF").number(), 30);
  EXPECT_EQ(t.fieldGet("THICK").number(), 6);
  EXPECT_EQ(t.fieldGet("QUANTITY").number(), 3);
  EXPECT_EQ(t.fieldGet("PAY_NO").number(), 12);
  EXPECT_EQ(t.fieldGet("TSDATE").date(), runtime::Date::Today());
  // The clock is not fixed, so only the form is checked: a time such as 09:30 has its colon at
  // position 2, counted from 0.
  EXPECT_EQ(t.fieldGet("TSTIME").text().substr(2, 1), ":");
}

// Each row makes TagSample fail for one reason, and the same checks then apply to all rows: one
// message, the counter still 40, no sample record and no current sample at the station. Because a
// refusal leaves the folder unchanged, the rows can share it.
TEST_F(SampleDialogs, AnUnknownProductOrAHeldRecordWritesNothing) {
  const struct {
    const char* rule;
    double product;
    bool holdStation, holdCounter;
    // With nullptr only the number of messages is checked, not the wording.
    const char* told;
  } cases[] = {
      {"a product not in stock", 123, false, false, "Product Reference 123 - Not Found"},
      {"the station held elsewhere", 7, true, false, nullptr},
      {"the counters held elsewhere", 7, false, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    sink_.shown.clear();
    // Separate table objects play the other workstation: a record lock taken through them has to
    // stop the tables TagSample opens for itself.
    STATIONLOOKUP other;
    GCP counters;
    if (c.holdStation) {
      ASSERT_TRUE(other.seek(Value(30.0)) && other.table().lockRecord());
    }
    if (c.holdCounter) {
      ASSERT_TRUE(counters.goTop() && counters.table().lockRecord());
    }
    EXPECT_FALSE(TagSample(30, c.product, 1).made);
    // Released before the stored values are read back, so that the next row starts with both
    // records free.
    if (c.holdStation) (void)other.table().unlock();
    if (c.holdCounter) (void)counters.table().unlock();
    // An ASSERT, because the next check reads the first message and would run past an empty list.
    ASSERT_EQ(sink_.shown.size(), 1u);
    if (c.told != nullptr) {
      EXPECT_EQ(sink_.shown[0], c.told);
    }
    EXPECT_EQ(Counter(), 40);
    EXPECT_EQ(Samples(), 0) << "no blank sample record";
    EXPECT_EQ(StationNum(30, "TSREF"), 0);
  }
}

// The station's TSFLAG makes it demand a current sample of the item's own product. The item is of
// product 7 and is tried with no sample, with a sample of product 8 and with one of product 7;
// only the last is booked.
TEST_F(SampleDialogs, AnEnforcingFurnaceTagsOnlyItemsOfItsCurrentSample) {
  {
    STATIONLOOKUP s;
    ASSERT_TRUE(s.seek(Value(30.0)) && s.table().lockRecord());
    ASSERT_TRUE(s.fieldPut("TSFLAG", true) && s.table().commit().ok() && s.table().unlock());
  }
  AddItem(500, 1001, 2);  // of product 7
  // One object serves the three attempts, so a sample tagged after it was built must count at its
  // next TagIn.
  StationTagging furnace(30, false);
  const char* const kNoSample = "Cannot Tag - No Sample Present - Or Stock Mismatch";
  EXPECT_FALSE(furnace.TagIn(1001, 1).booked) << "no sample yet";
  ASSERT_TRUE(TagSample(30, 8, 1).made);
  EXPECT_FALSE(furnace.TagIn(1001, 1).booked) << "a sample of another product";
  // Both refusals give the same text, and the sample tagged between them adds no message of its
  // own.
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{kNoSample, kNoSample}));
  ASSERT_TRUE(TagSample(30, 7, 1).made);
  EXPECT_TRUE(furnace.TagIn(1001, 1).booked);
}

// Adds documents on disk, the SCANNED records that name them, and a launcher that notes each path
// instead of opening it. The orders from 500 to 505 stand for one case each: a good file, a
// missing one, one outside the folder, a climbing path, a script, and a script named as a
// document.
class ViewDialogs : public SampleDialogs {
 protected:
  void SetUp() override {
    SampleDialogs::SetUp();
    // The documents' whole paths are stored: a short folder of their own.
    attached_ = documents_.sub("attached");
    // File names are appended straight to this path, so it has to end with a separator.
    pel3dll::SetAttPath(attached_);
    // Returning true reports the document as opened. The launcher holds this fixture's address, so
    // it must not outlive the test.
    os::SetDocumentLauncher([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
    for (const char* name : {"item.pdf", "order.pdf", "run.sh", "tool.pdf"}) {
      std::ofstream out(attached_ + name);
      // The two refused files each differ in one respect: run.sh has a document's content under a
      // script's name, and tool.pdf has a script's content under a document's name. A check of the
      // name alone or of the content alone would let one of them through.
      out << (std::string(name) == "tool.pdf" ? "#!/bin/sh\n" : "%PDF-1.4\n");
    }
    // A real document in the parent folder, so its place is the only reason to refuse it.
    std::ofstream(documents_.path() + "outside.pdf") << "%PDF-1.4\n";
    AddItem(500, 1001, 2);
    AddItem(501, 1002, 2);
    SCANNED s;
    // Item 1001's documents by description: "A drawing" comes first.
    AddTo(s, {{"DELREF", 1001.0}, {"DESCRIPT", "b sketch"}, {"FILENAME", attached_ + "order.pdf"}});
    // Stored after the sketch, so taking the records in stored order would open order.pdf instead.
    AddTo(s, {{"DELREF", 1001.0}, {"DESCRIPT", "A drawing"}, {"FILENAME", attached_ + "item.pdf"}});
    // An order with the same number as item 1001; its document must give way to the item's.
    AddTo(s, {{"ORDER", 1001.0}, {"DESCRIPT", "order"}, {"FILENAME", attached_ + "order.pdf"}});
    AddTo(s, {{"ORDER", 500.0}, {"DESCRIPT", "order"}, {"FILENAME", "  " + attached_ + "order.pdf  "}});
    AddTo(s, {{"ORDER", 501.0}, {"DESCRIPT", "gone"}, {"FILENAME", attached_ + "gone.pdf"}});
    AddTo(s, {{"ORDER", 502.0}, {"DESCRIPT", "x"}, {"FILENAME", documents_.path() + "outside.pdf"}});
    // The text begins with the attached folder yet leads to the outside.pdf written above, so
    // comparing the start of the path is not enough.
    AddTo(s, {{"ORDER", 503.0}, {"DESCRIPT", "x"}, {"FILENAME", attached_ + "../outside.pdf"}});
    AddTo(s, {{"ORDER", 504.0}, {"DESCRIPT", "x"}, {"FILENAME", attached_ + "run.sh"}});
    AddTo(s, {{"ORDER", 505.0}, {"DESCRIPT", "x"}, {"FILENAME", attached_ + "tool.pdf"}});
  }
  void TearDown() override {
    // The launcher goes before the fixture whose opened_ it writes to.
    os::SetDocumentLauncher({});
    SampleDialogs::TearDown();
  }
  glass_testing::ShortFolder documents_;
  std::string attached_;
  std::vector<std::string> opened_;
};

// One dialog takes all the rows in turn. A typed number is looked up as an item first and then as
// an order, and each row expects either one opened document or one message.
TEST_F(ViewDialogs, TheViewOpensTheItemsOrElseTheOrdersAttachedDocumentOnly) {
  const struct {
    const char* rule;
    const char* typed;
    const char* opens;  // name under the attached folder, or nullptr
    // {a} stands for the attached folder and {f} for its parent, whose paths are known only at run
    // time.
    std::string told;
  } cases[] = {
      {"an item and an order of one number: the item's first by description", "1001", "item.pdf", ""},
      {"an order's document, its stored path trimmed", "500", "order.pdf", ""},
      {"a file that no longer exists", "501", nullptr, "{a}gone.pdf : File Does Not Exist"},
      {"a file outside the attached-files folder", "502", nullptr,
       "Not An Attached File - Cannot Open : {f}outside.pdf"},
      {"a path climbing out of the folder", "503", nullptr, "{a}../outside.pdf : File Does Not Exist"},
      {"a script", "504", nullptr, "Not A Document - Cannot Open : {a}run.sh"},
      {"a program named as a document", "505", nullptr, "Not A Document - Cannot Open : {a}tool.pdf"},
      {"nothing filed", "777", nullptr, "Item Not Found - Cannot View"},
      {"more than 8 digits", "100001001", nullptr, "Item Not Found - Cannot View"},
  };
  PRODUCTIONITEMVIEW d(nullptr, 10);
  EXPECT_EQ(d.windowTitle(), "View Attached File");
  EXPECT_EQ(d.tagButton()->text(), "View");
  EXPECT_TRUE(d.MQTY()->isHidden());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    sink_.shown.clear();
    opened_.clear();
    // This dialog keeps its number after viewing, so without clearing, 500 typed after 1001 would
    // be read as 1001500.
    d.MDELREF()->clear();
    Scan(d, c.typed);
    std::string told = c.told;
    // Each mark is three characters long, hence the 3; a message without a mark stays as it is.
    for (const auto& [mark, with] : {std::pair{"{a}", attached_}, std::pair{"{f}", documents_.path()}}) {
      if (const size_t at = told.find(mark); at != std::string::npos) told.replace(at, 3, with);
    }
    // An empty text in the table means no message at all, not one empty message.
    EXPECT_EQ(sink_.shown, told.empty() ? std::vector<std::string>{} : std::vector<std::string>{told});
    if (c.opens != nullptr) {
      ASSERT_EQ(opened_.size(), 1u);
      EXPECT_EQ(std::filesystem::path(opened_[0]).filename(), c.opens);
    } else {
      EXPECT_TRUE(opened_.empty());
    }
    EXPECT_EQ(d.MDELREF()->text(), c.typed) << "the number stays";
  }
}

// The same dialog is used with the box ticked and then unticked, which shows that the tick decides
// between viewing and booking at each scan, not once when the dialog is built.
TEST_F(ViewDialogs, TheTaggingDialogsViewTheItemsDrawingInsteadOfBooking) {
  PRODUCTIONITEMTAGIN in(nullptr, 10);
  EXPECT_FALSE(in.MLOCREF()->isEnabled());
  in.MQTY()->setText("3");
  in.VIEWBOX()->click();
  EXPECT_EQ(in.tagButton()->text(), "View");
  EXPECT_EQ(in.MQTY()->text(), "1");
  EXPECT_TRUE(in.MDELREF()->hasFocus() || !in.isVisible());
  Scan(in, "1001");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(std::filesystem::path(opened_[0]).filename(), "item.pdf");
  EXPECT_EQ(Count(10, 1001).records, 0) << "viewing books nothing";
  // Item 1002 has no document of its own, though its order 501 has one filed. Nothing opens and
  // nothing is told, so the tagging dialog does not turn to the order's documents as the view
  // dialog does.
  Scan(in, "1002");
  EXPECT_EQ(opened_.size(), 1u) << "an item without a drawing shows nothing";
  EXPECT_EQ(sink_.shown, std::vector<std::string>{});
  Scan(in, "77");
  EXPECT_EQ(sink_.shown, std::vector<std::string>{"Item Reference Not found"});
  // The second click removes the tick, and the item that was only viewed before is now booked.
  in.VIEWBOX()->click();
  EXPECT_EQ(in.tagButton()->text(), "Tag");
  Scan(in, "1001");
  EXPECT_EQ(Count(10, 1001).records, 1) << "unticked, Tag books again";
}

}  // namespace sample_dialogs_test
}  // namespace didodevo::production
