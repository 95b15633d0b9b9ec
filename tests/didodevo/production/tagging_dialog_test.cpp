// The station window and its tagging dialogs on a fixture folder: an
// order's items tagged in and out at cutting, toughening and despatch by
// typing references that end with Enter, as a scanner does; the windows a
// production user meets at logon.
#include "didodevo/production/tagging_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "didodevo/production/station_forms.h"
#include "didodevo/production/station_window.h"
#include "platform/grid/glass_grid.h"
#include "tests/didodevo/production/production_fixture.h"

namespace didodevo::production {
namespace {

using testing::ProductionFolder;

QApplication& App() {
  static int argc = 1;
  static char name[] = "didodevo_production_windows_test";
  static char* argv[] = {name, nullptr};
  // One application for every window test of the program.
  static QApplication* app = qApp != nullptr ? qApp : new QApplication(argc, argv);
  return *app;
}

class TaggingWindows : public ProductionFolder {
 protected:
  void SetUp() override {
    App();
    ProductionFolder::SetUp();
  }
  // Types the reference and Enter into the dialog's reference edit.
  static void Scan(PRODUCTIONITEMTAG& d, const QString& ref) {
    d.MDELREF()->setFocus();
    QTest::keyClicks(d.MDELREF(), ref);
    QTest::keyClick(d.MDELREF(), Qt::Key_Return);
  }
};

TEST_F(TaggingWindows, ItemsTaggedInAndOutThroughTheStationsByScans) {
  AddItem(500, 1001, 2);
  AddItem(500, 1002, 1);
  for (double station : {10.0, 30.0, 40.0}) {
    SCOPED_TRACE(station);
    STATIONDETAILS window(nullptr, station);
    window.show();
    if (station == 30) {
      window.TAGINTOSTATION();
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
      EXPECT_EQ(sink_.shown, std::vector<std::string>(2, "All Items Ordered Have Been Tagged In"));
      sink_.shown.clear();
      EXPECT_TRUE(in->MDELREF()->text().isEmpty());
      QTest::mouseClick(in->findChild<QPushButton*>("CANCELBUTTON"), Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_FALSE(in) << "Cancel closes the dialog";
    }
    window.TAGOUTOFSTATION();
    PRODUCTIONITEMTAG* out = window.tagging();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->windowTitle(), "Tagging Out");
    EXPECT_TRUE(out->tagButton()->isDefault());
    for (const char* ref : {"1001", "1001", "1002"}) Scan(*out, ref);
    EXPECT_EQ(Count(station, 1001).out, 2);
    EXPECT_EQ(Count(station, 1002).out, 1);
    EXPECT_EQ(out->MQTY()->text(), "1");
  }
  EXPECT_EQ(ItemNum(1001, "CSPROC"), 2);
  EXPECT_EQ(ItemNum(1001, "TSPROC"), 2);
  EXPECT_EQ(ItemNum(1001, "DSPROC"), 2);
  EXPECT_EQ(ItemNum(1002, "DSPROC"), 1);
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
    ASSERT_EQ(open.size(), c.open.size()) << c.rule;
    for (size_t i = 0; i < open.size(); ++i) {
      EXPECT_EQ(open[i].station, c.open[i]) << c.rule;
      EXPECT_EQ(open[i].page, c.page) << c.rule;
      EXPECT_EQ(open[i].tagOutAtOnce, c.tagOut) << c.rule;
    }
  }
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
  for (const char* ref : {"1001", "1001", "1002"}) Scan(*window.tagging(), ref);
  window.TAGOUTOFSTATION();
  Scan(*window.tagging(), "1001");
  QTest::keyClicks(window.tagging()->MDELREF(), "1002");
  QApplication::processEvents();
  xbase::DataServer* rows = window.movements()->server();
  std::vector<double> shown;
  for (rows->goTop(); !rows->eof(); rows->skip()) shown.push_back(rows->fieldGet("DELREF").number());
  EXPECT_EQ(shown, (std::vector<double>{1001, 1002}));
  EXPECT_EQ(Count(30, 0).blank, 0);
  EXPECT_TRUE(window.grab().save(at + "production-station-window.png"));
  EXPECT_TRUE(window.tagging()->grab().save(at + "production-tagging-dialog.png"));
}

}  // namespace
}  // namespace didodevo::production
