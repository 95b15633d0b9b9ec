// "Visible Price List Departments" through the real window: the company
// default saved stand-alone (ticks to a mask, hidden departments kept, a
// refused lock keeping the window and the ticks), and the client page,
// which shows a client without a set the company default and writes nothing
// until the client window saves a change.
#include "didodevo/pricing/windows/price_list_departments.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/tables.h"
#include "peldll/windows/tab_data_window.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace price_list_departments_test {

using didodevo::testing::AddRow;
using runtime::Value;

// The code table names twelve departments, A to L, and the settings row holds a mask in which
// department n is the bit worth 2 to the power n - 1. The stand-alone window edits that row; the
// client page edits the same field of a client.
class Departments : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    folder_.Create(peldll::Tables::Description());
    folder_.Create(didodevo::GCP::Description());
    folder_.Create(didodevo::CLIENT::Description());
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("Department " + std::string(1, static_cast<char>('A' + i - 1)));
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("TITLE", Value("PRODUCT DEPARTMENT")));
    ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(12)));
    for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), Value(names[i])));
    ASSERT_TRUE(t.table().unlock());
    didodevo::GCP gcp;
    // 8192 is 2 to the power 13, so department 14, and 1 is department 1. Saving has to carry the
    // 14 along although the user can't see it.
    AddRow(gcp, {{"PLDEPART", 8192.0 + 1.0}});  // department 14 has no box but stays
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // 64 would be department 7. No test expects a tick there, so a window that took this old value
    // instead of reading the table would fail.
    app_->settings.NPLDEPART = 64;  // the default read at start-up, since replaced
  }
  void TearDown() override {
    app_.reset();
    didodevo::ForgetStockLists();
  }
  // The company default as another workstation saved it after start-up.
  static void CompanyDefault(double mask) {
    // The put needs the row lock, and the release lets the windows lock the row later. An ASSERT
    // in a helper leaves only the helper, so the test itself goes on after a failure here.
    didodevo::GCP gcp;
    ASSERT_TRUE(peldll::LockRow(gcp.table()));
    ASSERT_TRUE(gcp.fieldPut("PLDEPART", Value(mask)));
    ASSERT_TRUE(peldll::Release(gcp.table()));
  }
  // Takes a temporary, so each call opens the table anew and reads what was stored, not what a
  // window still has in its fields.
  static double Stored(xbase::DataServer&& s, uint32_t recno = 1) {
    EXPECT_TRUE(s.goTo(recno));
    return s.fieldGet("PLDEPART").number();
  }
  // A click toggles, so ticking a ticked department clears it. The point lies near the left edge
  // because a check box takes clicks on its mark and text, not over its whole width.
  static void Tick(ASSMOBILITY& w, int department) {
    QCheckBox* b = w.boxes()[department - 1];
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // Gives department numbers from 1, and counts hidden boxes too: that is how 14 shows up in the
  // results.
  static std::vector<int> Ticked(const ASSMOBILITY& w) {
    std::vector<int> on;
    for (size_t i = 0; i < w.boxes().size(); ++i)
      if (w.boxes()[i]->isChecked()) on.push_back(static_cast<int>(i + 1));
    return on;
  }

  didodevo::testing::DataFolder folder_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  windows_testing::RecordingSink boxes_;
};

TEST_F(Departments, TheCompanyDefaultIsSavedAsAMask) {
  auto* w = new ASSMOBILITY(nullptr, std::make_unique<didodevo::GCP>());
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ASSMOBILITY> alive(w);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Visible Price List Departments");
  EXPECT_TRUE(w->FIXEDTEXT4->isVisible());
  EXPECT_EQ(w->boxes()[0]->text(), "Department A");
  EXPECT_TRUE(w->boxes()[11]->isVisible());
  EXPECT_FALSE(w->boxes()[12]->isVisible()) << "no department 13: its box is hidden";
  EXPECT_EQ(Ticked(*w), (std::vector<int>{1, 14}));
  // Department 3 adds 4 to the stored 8193, so 8197 is saved with the hidden 14 still in it.
  Tick(*w, 3);
  QTest::mouseClick(w->SAVEBUTTONCONTROL, Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "Save closes the window";
  EXPECT_EQ(Stored(didodevo::GCP()), 8192 + 4 + 1);
}

TEST_F(Departments, ARefusedLockKeepsTheWindowAndItsTicks) {
  // A second handle on the same row plays the other workstation and holds the lock until it is
  // released below.
  didodevo::GCP other;
  ASSERT_TRUE(peldll::LockRow(other.table()));
  ASSMOBILITY w(nullptr, std::make_unique<didodevo::GCP>());
  w.show();
  Tick(w, 2);
  // Called directly and not clicked, because the test needs the result that tells whether the save
  // went through.
  EXPECT_FALSE(w.SAVEBUTTON());
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(boxes_.boxes.empty()) << "the refusal is told";
  EXPECT_EQ(Ticked(w), (std::vector<int>{1, 2, 14}));
  ASSERT_TRUE(peldll::Release(other.table()));
  // The same window saves at the second try without a new tick, which shows that the refusal lost
  // nothing: 8193 + 2 = 8195.
  EXPECT_TRUE(w.SAVEBUTTON());
  EXPECT_EQ(Stored(didodevo::GCP()), 8192 + 2 + 1);
}

// A client window of one page, saving as the client details window does.
class OnePageClientWindow : public peldll::TabDataWindow {
 public:
  // The single tab has id 1, the id that page() asks for.
  explicit OnePageClientWindow(std::unique_ptr<didodevo::CLIENT> clients)
      : TabDataWindow(nullptr, std::move(clients), runtime::Array{Value(false), Value(1.0)}) {
    SetATab({{"Price List Departments", 1, "ASSMOBILITY", true, {}}}, false);
    AddDummies();
    PostInit();
  }
  // The cast holds because CreatePage makes nothing but ASSMOBILITY pages. The result can be null,
  // so the tests check it before using the page.
  ASSMOBILITY* page() const { return static_cast<ASSMOBILITY*>(pageOfId(1)); }

 protected:
  // The page gets no table of its own, unlike the stand-alone window, which is handed a GCP.
  peldll::PelDataWindow* CreatePage(const peldll::TabEntry&) override { return new ASSMOBILITY(peldll::PageOf(this)); }
};

TEST_F(Departments, TheClientPageWritesOnlyWhenTheClientWindowSaves) {
  // 5 is 4 + 1, departments 3 and 1. It is stored after the application object was made, so it
  // differs from the 64 held there.
  CompanyDefault(5);
  didodevo::CLIENT c;
  // A mask of 0 means that the client has no set of its own and follows the company default.
  const uint32_t none = AddRow(c, {{"CLIENTREF", 125.0}, {"PLDEPART", 0.0}});
  const uint32_t own = AddRow(c, {{"CLIENTREF", 340.0}, {"PLDEPART", 2.0}});
  // The window is built from the record c stands on, so c has to be moved to the client first.
  ASSERT_TRUE(c.goTo(none));
  OnePageClientWindow w(peldll::OwnRecordTable(&c));
  w.show();
  QCoreApplication::processEvents();
  ASSERT_NE(w.page(), nullptr);
  ASSMOBILITY& page = *w.page();
  EXPECT_FALSE(page.SAVEBUTTONCONTROL->isVisible());
  EXPECT_FALSE(page.CANCELBUTTONCONTROL->isVisible());
  EXPECT_FALSE(page.FIXEDTEXT4->isVisible());
  EXPECT_EQ(Ticked(page), (std::vector<int>{1, 3})) << "the company default the client gets, as saved now";
  EXPECT_EQ(Stored(didodevo::CLIENT(), none), 0) << "viewing writes nothing";

  // The client window's save: its own lock, the pages' SaveData, commit.
  auto save = [&](uint32_t recno) {
    didodevo::CLIENT mine;
    ASSERT_TRUE(mine.goTo(recno));
    ASSERT_TRUE(peldll::LockRow(mine.table()));
    EXPECT_TRUE(page.SaveData(mine));
    ASSERT_TRUE(peldll::Release(mine.table()));
  };
  // The page shows 1 and 3, yet 0 stays stored. Writing the 5 on show would tie the client to
  // today's default.
  save(none);
  EXPECT_EQ(Stored(didodevo::CLIENT(), none), 0) << "unchanged: the client keeps following the default";
  // The first change makes the set the client's own, built on the ticks shown: 5 + 2 = 7.
  Tick(page, 2);
  save(none);
  EXPECT_EQ(Stored(didodevo::CLIENT(), none), 7);

  ASSERT_TRUE(w.server()->goTo(own));
  // Moving the server is followed by an explicit GetData, which fills the boxes from the new
  // record.
  page.GetData();
  EXPECT_EQ(Ticked(page), (std::vector<int>{2}));
  // Department 2 is this client's only tick, so the click leaves a mask of 0. An empty set
  // therefore can't be stored as such: it reads as following the default again.
  Tick(page, 2);
  save(own);
  EXPECT_EQ(Stored(didodevo::CLIENT(), own), 0) << "every box cleared: back to the company default";
}

TEST_F(Departments, TheClientWindowsSaveWritesThePage) {
  CompanyDefault(5);
  didodevo::CLIENT c;
  const uint32_t none = AddRow(c, {{"CLIENTREF", 125.0}, {"PLDEPART", 0.0}});
  ASSERT_TRUE(c.goTo(none));
  OnePageClientWindow w(peldll::OwnRecordTable(&c));
  w.show();
  QCoreApplication::processEvents();
  ASSERT_NE(w.page(), nullptr);
  EXPECT_EQ(Ticked(*w.page()), (std::vector<int>{1, 3}));
  // Here the window's own ApplyButton does the locking and calls the page, where the test above
  // did those steps by hand.
  EXPECT_TRUE(w.ApplyButton());
  EXPECT_EQ(Stored(didodevo::CLIENT(), none), 0) << "saved unchanged: still the company default's follower";
  // Department 12 is worth 2048, so with the default's 5 the client gets 2053.
  Tick(*w.page(), 12);
  EXPECT_TRUE(w.ApplyButton());
  EXPECT_EQ(Stored(didodevo::CLIENT(), none), 2048 + 4 + 1);
}

// A picture of the stand-alone window for the documentation, into the folder
// that GLASS_SCREENSHOT_DIR names (skipped without it).
TEST_F(Departments, Photograph) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  ASSMOBILITY w(nullptr, std::make_unique<didodevo::GCP>());
  w.show();
  // The tick is only for the picture; nothing is saved.
  Tick(w, 3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(folder) + "/price-list-departments.png"));
}

}  // namespace price_list_departments_test
}  // namespace didodevo::pricing
