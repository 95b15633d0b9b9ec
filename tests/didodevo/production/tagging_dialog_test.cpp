// The station window and its tagging dialogs on a fixture folder: an
// order's items tagged in and out at cutting, toughening and despatch by
// typing references that end with Enter, as a scanner does; the windows a
// production user meets at logon.
#include "didodevo/production/windows/tagging_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <optional>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/windows/station_forms.h"
#include "didodevo/production/station_tagging.h"
#include "didodevo/production/windows/tag_labels.h"
#include "helpers/pel3dll/paths.h"
#include "didodevo/production/windows/station_window.h"
#include "platform/grid/glass_grid.h"
#include "platform/gui/command_dispatch.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace tagging_dialog_test {

using testing::AddTo;
using testing::ProductionFolder;

// Qt allows one QApplication in a process, so an existing one is reused. It keeps references to
// argc and argv for its whole life, which is why they are static and not locals. The application
// is never deleted here.
QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_test";
  static char* argv[] = {name, nullptr};
  // One application for every window test of the program.
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

class TaggingWindows : public ProductionFolder {
 protected:
  void SetUp() override {
    // The application must exist before any widget is built, so it is made ahead of everything
    // else.
    App();
    ProductionFolder::SetUp();
  }
  // Types the reference and Enter into the dialog's reference edit.
  static void Scan(PRODUCTIONITEMTAG& d, const QString& ref) {
    d.MDELREF()->setFocus();
    QTest::keyClicks(d.MDELREF(), ref);
    // Return ends the reference as a scanner would and sets off the tag, so one call stands for
    // one scan. Typing without this key leaves the reference in the edit untagged, which some
    // tests use on purpose.
    QTest::keyClick(d.MDELREF(), Qt::Key_Return);
  }
};

// The Tagging Out line tells whether this station prints assembly labels.
TEST_F(TaggingWindows, TheTagOutLabelLineFollowsTheStationsLabelSetting) {
  STATION s;
  AddTo(s, {{"STATIONREF", 50.0},
            {"DESCRIPT", "Assembly"},
            {"STATTYPE", "5"},
            {"LASLABEL", true},
            {"LABELFILE", "framelab"}});
  AddTo(s, {{"STATIONREF", 51.0}, {"DESCRIPT", "Assembly 2"}, {"STATTYPE", "5"}, {"LASLABEL", true}});
  AddTo(s, {{"STATIONREF", 52.0}, {"DESCRIPT", "Assembly 3"}, {"STATTYPE", "5"}, {"LABELFILE", "framelab"}});
  // The line says On only when the station has both the label flag and a layout. Station 50 has
  // both, 51 the flag alone, 52 the layout alone.
  struct Case {
    double station;
    const char* line;
  } cases[] = {{50, "A S Label - Print = On"},
               {51, "A S Label - Print = Off"},  // no layout to print
               {52, "A S Label - Print = Off"},
               {10, "A S Label - Print = Off"}};
  for (const Case& c : cases) {
    auto* out = new PRODUCTIONITEMTAGOUT(nullptr, c.station);
    EXPECT_EQ(out->MLABEL()->text().toStdString(), c.line) << c.station;
    out->close();
  }
}

// Each scan is answered on the dialog: the pieces it booked and the item,
// the item's completion at the station, or that nothing was booked.
TEST_F(TaggingWindows, EachTagSaysWhatItBooked) {
  AddItem(500, 1001, 2);
  STATIONDETAILS window(nullptr, 10.0);
  window.show();
  window.TAGOUTOFSTATION();
  PRODUCTIONITEMTAG* out = window.tagging();
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->MBOOKED()->text().isEmpty());
  // Item 1001 has 2 pieces and each scan books one: the first leaves one to go, the second
  // completes the item, the third finds nothing left.
  const char* said[] = {"Tagged Out : 1 Piece - Item 1001 - Order 500",
                        "Tagged Out : 1 Piece - Item 1001 - Order 500 - Complete",
                        "Not Booked - Item 1001"};  // both pieces are out
  for (const char* line : said) {
    Scan(*out, "1001");
    EXPECT_EQ(out->MBOOKED()->text().toStdString(), line);
  }
  Scan(*out, "9999");
  EXPECT_EQ(out->MBOOKED()->text().toStdString(), "Not Booked - Item 9999");
  // Four scans were made, but only the two that were told as tagged out are in the movements.
  EXPECT_EQ(Count(10, 1001).out, 2);
}

TEST_F(TaggingWindows, ItemsTaggedInAndOutThroughTheStationsByScans) {
  AddItem(500, 1001, 2);
  AddItem(500, 1002, 1);
  // The stations are taken in the order of the route, because a tag-out at one is what makes the
  // pieces available at the next. Starting with despatch would find nothing to book.
  for (double station : {10.0, 30.0, 40.0}) {
    SCOPED_TRACE(station);
    STATIONDETAILS window(nullptr, station);
    window.show();
    if (station == 30) {
      window.TAGINTOSTATION();
      // A QPointer turns null when its dialog is destroyed, which lets the check after Cancel see
      // the deletion without touching a dead object.
      QPointer<PRODUCTIONITEMTAG> in = window.tagging();
      ASSERT_TRUE(in);
      EXPECT_EQ(in->windowTitle(), "Tagging In");
      // The furnace takes arrivals in itself: finishing cutting booked the
      // items in, so a scan in finds nothing left to book.
      EXPECT_EQ(Count(30, 1001).in, 2);
      EXPECT_EQ(Count(30, 1002).in, 1);
      for (const char* ref : {"1001", "1002"}) Scan(*in, ref);
      EXPECT_EQ(Count(30, 1001).in, 2);
      EXPECT_EQ(Count(30, 1002).in, 1);
      // One message for each of the two refused scans. They are cleared next because the test ends
      // by asking that no other message was shown.
      EXPECT_EQ(sink_.shown, std::vector<std::string>(2, "All Items Ordered Have Been Tagged In"));
      sink_.shown.clear();
      EXPECT_TRUE(in->MDELREF()->text().isEmpty());
      QTest::mouseClick(in->findChild<QPushButton*>("CANCELBUTTON"), Qt::LeftButton);
      // Lets the events left by the click run, so that the dialog is gone before the pointer is
      // looked at.
      QApplication::processEvents();
      EXPECT_FALSE(in) << "Cancel closes the dialog";
    }
    window.TAGOUTOFSTATION();
    PRODUCTIONITEMTAG* out = window.tagging();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->windowTitle(), "Tagging Out");
    EXPECT_TRUE(out->tagButton()->isDefault());
    // 1001 is scanned twice because a scan books one piece and the item has two; 1002 has a single
    // piece.
    for (const char* ref : {"1001", "1001", "1002"}) Scan(*out, ref);
    EXPECT_EQ(Count(station, 1001).out, 2);
    EXPECT_EQ(Count(station, 1002).out, 1);
    EXPECT_EQ(out->MQTY()->text(), "1");
  }
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 2);
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 2);
  EXPECT_EQ(ItemNum(1001, "DSPROC"), 2);
  EXPECT_EQ(ItemNum(1002, "DSPROC"), 1);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

TEST_F(TaggingWindows, AScanOfAnUnknownReferenceIsToldAndTheDialogStaysReady) {
  AddItem(500, 1001, 1);
  STATIONDETAILS window(nullptr, 10);
  window.TAGOUTOFSTATION();
  PRODUCTIONITEMTAG& d = *window.tagging();
  Scan(d, "77");
  EXPECT_EQ(sink_.shown, (std::vector<std::string>{"Item Not Found - Cannot Tag"}));
  EXPECT_TRUE(d.MDELREF()->text().isEmpty());
  // Focus is only asked for when the dialog is the active window. A test run may never activate
  // it, and then focusWidget() says nothing about the dialog, so the check passes.
  EXPECT_EQ(QApplication::focusWidget() == d.MDELREF() || !d.isActiveWindow(), true);
  QTest::keyClicks(d.MDELREF(), "12ab34");
  EXPECT_EQ(d.MDELREF()->text(), "1234") << "the reference takes digits only";
}

TEST_F(TaggingWindows, TheStationsAUserLandsOn) {
  {
    STATION s;
    ASSERT_TRUE(s.setOrder("reference") && s.seek(runtime::Value(40.0)));
  }
  struct Case {
    // Up to six station numbers, where 0 is an empty place. Only a station standing alone in the
    // first place takes the single-station path with page 9; 30 alone in the second place gets the
    // page passed in, 5, and no tag-out at once.
    std::array<double, 6> stations;
    std::vector<double> open;
    int page;
    bool tagOut;
    const char* rule;
  } cases[] = {
      {{}, {}, 0, false, "no station: nothing opens"},
      {{10, 0, 0, 0, 0, 0}, {10}, 9, true, "one station on its Movement page; out but not in: tag-out at once"},
      {{30, 0, 0, 0, 0, 0}, {30}, 9, false, "monitors in as well: no tag-out"},
      {{99, 0, 0, 0, 0, 0}, {}, 0, false, "a station the table lacks"},
      {{10, 30, 0, 99, 0, 40}, {10, 30, 40}, 5, false, "several on the page given, unknown ones skipped"},
      {{0, 30, 0, 0, 0, 0}, {30}, 5, false, "the second set: the several-stations path"},
  };
  for (const Case& c : cases) {
    const std::vector<StationToOpen> open = StationsToOpen(c.stations, 5);
    // The sizes must agree before the loop, which indexes both lists by the same number. For a row
    // that opens nothing the loop does not run, so its page and tag-out values are not compared.
    ASSERT_EQ(open.size(), c.open.size()) << c.rule;
    for (size_t i = 0; i < open.size(); ++i) {
      EXPECT_EQ(open[i].station, c.open[i]) << c.rule;
      EXPECT_EQ(open[i].page, c.page) << c.rule;
      EXPECT_EQ(open[i].tagOutAtOnce, c.tagOut) << c.rule;
    }
  }
}

// The delivery dockets of a tag-out: "Print Delivery Docket(s)" of the
// station window prints the despatch docket twice for the order of the item
// last tagged out, through the docket press, unless the order's delivery
// area is on file and set to suppress them.
class DeliveryDockets : public TaggingWindows {
 protected:
  void SetUp() override {
    TaggingWindows::SetUp();
    for (const peldll::TableDesc* d : {&CLIENT::Description(), &HISTORY::Description(), &GLASS::Description(),
                                       &GCP::Description(), &STOCK::Description(), &RUNAREA::Description()})
      folder_.Create(*d);
    report_ = folder_.path() + "rep/";
    std::filesystem::create_directory(report_);
    pel3dll::SetRepPath(report_);
    GLASS g;
    testing::AddTo(g, {{"LABELMAX", 0.0}});
    GCP c;
    testing::AddTo(c, {{"DELREF", 1.0}});
    CLIENT cl;
    testing::AddTo(cl, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH"}});
    RUNAREA a;
    testing::AddTo(a, {{"AREAREF", 1.0}, {"AREANAME", "North"}, {"LDD", false}});
    testing::AddTo(a, {{"AREAREF", 2.0}, {"AREANAME", "Picked up"}, {"LDD", true}});
    // Stands in for the docket press: it notes the order and invoice count it was given and
    // reports success, so nothing is printed.
    press_.emplace(didodevo::orders::kPrintDespatchDockets, [this](QWidget*, int order, int invoices) {
      pressed_.emplace_back(order, invoices);
      return true;
    });
  }
  void TearDown() override {
    // The callback writes to pressed_, which is destroyed before press_ as it is declared after
    // it, so the service is ended here first.
    press_.reset();
    pel3dll::SetRepPath("");
    TaggingWindows::TearDown();
  }
  // Puts the delivery area on the order's invoice record, which must already exist, so AddItem has
  // to come first. A failed ASSERT ends this helper only, not the test that called it.
  static void Area(double order, double area) {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(runtime::Value(order)) && inv.table().lockRecord());
    ASSERT_TRUE(inv.fieldPut("CLIENTREF", 1.0) && inv.fieldPut("AREAREF", area) && inv.table().commit().ok() &&
                inv.table().unlock());
  }
  std::string report_;
  // The docket press's calls: the order and the invoices asked for.
  std::optional<gui::ScopedService<bool(QWidget*, int, int)>> press_;
  std::vector<std::pair<int, int>> pressed_;
};

TEST_F(DeliveryDockets, EachOrderPrintsUnlessItsAreaSuppressesTheDockets) {
  const struct {
    const char* rule;
    double order, area;
    bool prints;
  } cases[] = {{"no delivery area", 600, 0, true},
               {"an area that prints dockets", 601, 1, true},
               {"an area set to suppress them", 602, 2, false},
               {"an area not on file", 603, 9, true}};
  PRODUCTIONITEMTAGOUT out(nullptr, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // The item reference is built from the order, 600 giving 6001, so the rows share no item.
    AddItem(c.order, c.order * 10 + 1, 1);
    Area(c.order, c.area);
    pressed_.clear();
    EXPECT_EQ(DeliveryDocketPrints(c.order), c.prints);
    EXPECT_EQ(out.PrintDeliveryDockets(c.order), c.prints);
    using P = std::vector<std::pair<int, int>>;
    // Only area 2, which is on file with LDD set, suppresses the dockets. Order 603 names area 9,
    // which has no record, and still prints. The press is expected once per order, with 0
    // invoices.
    const P want = c.prints ? P{{static_cast<int>(c.order), 0}} : P{};
    EXPECT_EQ(pressed_, want) << "the order's despatch dockets, no invoice";
  }
  // An order that does not exist prints nothing, unlike an existing order whose area is missing.
  EXPECT_FALSE(DeliveryDocketPrints(999)) << "an order not on file";
  EXPECT_TRUE(sink_.shown.empty()) << sink_.shown.front();
}

TEST_F(DeliveryDockets, TheStationWindowPrintsTheDocketOfTheItemLastTaggedOut) {
  AddItem(700, 7001, 1);
  AddItem(701, 7011, 1);
  for (double order : {700.0, 701.0}) Area(order, 1);
  for (double station : {10.0, 30.0}) {
    // Both items are taken through cutting and the furnace first, in whole-item mode, so that
    // despatch has something to tag out.
    StationTagging t(station, false);
    for (double delref : {7001.0, 7011.0}) ASSERT_TRUE(t.TagOut(delref, 1).booked) << station;
  }
  STATIONDETAILS window(nullptr, 40);
  window.show();
  window.PRINTDELIVERYDOCKETS();
  EXPECT_TRUE(pressed_.empty()) << "no tag-out dialog open: nothing";
  window.TAGOUTOFSTATION();
  auto* out = qobject_cast<PRODUCTIONITEMTAGOUT*>(window.tagging());
  ASSERT_NE(out, nullptr);
  window.PRINTDELIVERYDOCKETS();
  EXPECT_TRUE(pressed_.empty()) << "nothing tagged out yet";
  Scan(*out, "7011");
  EXPECT_EQ(Count(40, 7011).out, 1);
  // The dialog remembers the order of the item it last booked, here 701 for item 7011, and the
  // docket command falls back on it while the reference edit is empty.
  EXPECT_EQ(out->lastOrder(), 701);
  window.PRINTDELIVERYDOCKETS();
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(pressed_, (P{{701, 0}}));
  // Typed without Enter, so 7001 is not tagged. The typed reference still goes before the
  // remembered order: the docket is for 700, not 701.
  QTest::keyClicks(out->MDELREF(), "7001");
  window.PRINTDELIVERYDOCKETS();
  EXPECT_EQ(pressed_, (P{{701, 0}, {700, 0}})) << "the reference typed names the order";
  EXPECT_TRUE(gui::AnswersCommand(&window, "PRINTDELIVERYDOCKETS")) << "the menu line answers on the window";
}

// GLASS_SCREENSHOT_DIR names the folder (skipped without it).
TEST_F(TaggingWindows, Screenshot) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  const QString at = QString::fromLatin1(dir) + "/";
  AddItem(500, 1001, 4);
  AddItem(501, 1002, 2);
  STATIONDETAILS window(nullptr, 30);
  window.show();
  window.TAGINTOSTATION();
  // These scans, and the one out below, are there to fill the movements list before the picture is
  // taken.
  for (const char* ref : {"1001", "1001", "1002"}) Scan(*window.tagging(), ref);
  window.TAGOUTOFSTATION();
  Scan(*window.tagging(), "1001");
  // Left without Enter so that the saved picture shows a reference being typed.
  QTest::keyClicks(window.tagging()->MDELREF(), "1002");
  QApplication::processEvents();
  // Walks the same server the window's list uses, so the check is on what the window shows. 1001
  // was scanned three times in all, yet one row is expected for it.
  xbase::DataServer* rows = window.movements()->server();
  std::vector<double> shown;
  for (rows->goTop(); !rows->eof(); rows->skip()) shown.push_back(rows->fieldGet("DELREF").number());
  EXPECT_EQ(shown, (std::vector<double>{1001, 1002}));
  EXPECT_EQ(Count(30, 0).blank, 0);
  EXPECT_TRUE(window.grab().save(at + "production-station-window.png"));
  EXPECT_TRUE(window.tagging()->grab().save(at + "production-tagging-dialog.png"));
}

}  // namespace tagging_dialog_test
}  // namespace didodevo::production
