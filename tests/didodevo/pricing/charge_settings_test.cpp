// The minimum and oversize charge settings through the real windows: a
// saved band reaches the item volume at once, only the changed settings
// are written, and one changed here and elsewhere is told, not overwritten.
#include "didodevo/pricing/windows/charge_settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "peldll/tables/row_lock.h"
#include "peldll/windows/control_binding.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::pricing {
namespace charge_settings_test {

using didodevo::testing::AddRow;

// Drives the minimum and oversize charge windows over a settings table of one row, typing as a
// user does and reading the stored values back through table objects of their own. Conflicts are
// made by a second object that changes the row after a window has opened and before it saves. A
// callback counts the completed saves, so a refused one shows both in the count and in the row. A
// table of value comparisons and an optional set of pictures stand apart from this.
void TypeInto(QWidget* w, const QString& text) {
  auto* edit = static_cast<QLineEdit*>(w);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

class ChargeSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    folder_.Create(didodevo::GCP::Description());
    didodevo::GCP gcp;
    // The row has to exist before a window opens on it. Columns not named here, such as TGOVERWID,
    // read as 0.
    AddRow(gcp, {{"SAMIN01", 0.0}, {"SAMAX01", 0.5}, {"SAPC01", 0.0}, {"TGOVERLEN", 2400.0}});
    // The callback holds this fixture's address, so TearDown replaces it with an empty one; left
    // in place, a later save would call into a destroyed object.
    SetChargeSettingsSaved([this] { ++saves_; });
  }
  void TearDown() override { SetChargeSettingsSaved({}); }
  double Stored(const char* column) {
    // A new object for each read takes the value from the table and not from the window's
    // controls. It needs no move because the table has one row.
    didodevo::GCP gcp;
    return gcp.fieldGet(column).number();
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
  int saves_ = 0;
};

TEST_F(ChargeSettings, ASavedBandReachesTheItemVolume) {
  // Made with new because the window deletes itself when its save closes it; one on the stack
  // would be destroyed twice.
  auto* w = new MINIMUMSTOCKCHARGE;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<MINIMUMSTOCKCHARGE> alive(w);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Minimum Stock Charges");
  EXPECT_EQ(w->findChild<QWidget*>("MSIMIN01"), nullptr) << "no IGU bands";
  ASSERT_NE(w->control("SAMAX02"), nullptr);
  // The row was added without LMINMAX, so the box must be ticked for useBands to hold below.
  static_cast<QCheckBox*>(w->control("LMINMAX"))->setChecked(true);
  TypeInto(w->control("SAMIN02"), "0.5");
  TypeInto(w->control("SAMAX02"), "1");
  TypeInto(w->control("SAPC02"), "1.1");
  // Another workstation changes a setting this window shows meanwhile.
  {
    // The window opened with SAMIN01 at 0 and still shows it. A save that wrote every control
    // would put 0 back over this 0.1.
    didodevo::GCP other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    ASSERT_TRUE(other.fieldPut("SAMIN01", runtime::Value(0.1)));
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  QTest::mouseClick(w->saveButton, Qt::LeftButton);
  EXPECT_EQ(saves_, 1);
  EXPECT_DOUBLE_EQ(Stored("SAMAX02"), 1);
  EXPECT_DOUBLE_EQ(Stored("SAMIN01"), 0.1) << "not changed here, so not written";
  didodevo::GCP gcp;
  const ITEMVOLUME v = ItemVolumeFromSettings(gcp);
  EXPECT_TRUE(v.useBands());
  // A piece of 1000 by 800 mm is 0.8 square metres, inside the second band of 0.5 to 1, hence the
  // factor 1.1. The quantity is 2, as many as the pieces, and not the 1.6 of their area.
  const Volume got = v.MINIMUMVOLUME(1000, 800, 2, 1, false, kSoldSheets, false, 0);
  EXPECT_DOUBLE_EQ(got.quantity, 2);
  EXPECT_DOUBLE_EQ(got.factor, 1.1);
  // The closed window is deleted by a posted event, which has to be delivered before the pointer
  // can be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(alive);
}

// A held record is one case of the record forms' table
// (tests/didodevo/app/record_forms_test.cpp).
TEST_F(ChargeSettings, ASettingChangedHereAndElsewhereIsToldNotOverwritten) {
  OVERSIZESTOCKCHARGE w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Oversize Stock Charges");
  EXPECT_EQ(static_cast<quil::quillet*>(w.control("TGOVERLEN"))->value().number(), 2400);
  TypeInto(w.control("TGOVERLEN"), "2600");
  TypeInto(w.control("TGOVERWID"), "1300");
  {
    // Three values now differ for TGOVERLEN: 2400 when the window opened, 2600 typed and 2500
    // stored. TGOVERWID was changed in the window alone.
    didodevo::GCP other;
    ASSERT_TRUE(peldll::LockRow(other.table()));
    ASSERT_TRUE(other.fieldPut("TGOVERLEN", runtime::Value(2500.0)));
    ASSERT_TRUE(peldll::Release(other.table()));
  }
  // One conflict refuses the whole save: the 1300 for TGOVERWID is held back with it and the
  // callback is not called.
  EXPECT_FALSE(w.SaveButton());
  ASSERT_FALSE(sink_.boxes.empty());
  // Named as the window shows it, not by its column.
  EXPECT_NE(sink_.boxes.back().text.find("Toughened Length"), std::string::npos) << sink_.boxes.back().text;
  EXPECT_TRUE(w.isVisible());
  EXPECT_DOUBLE_EQ(Stored("TGOVERLEN"), 2500);
  EXPECT_DOUBLE_EQ(Stored("TGOVERWID"), 0) << "nothing of this save";
  EXPECT_EQ(saves_, 0);
  // Nothing is retyped between the two saves. Having been told, the user replaces the other
  // workstation's 2500 with 2600, and the held back 1300 goes in too.
  EXPECT_TRUE(w.SaveButton()) << "told once: saving again writes what was typed";
  EXPECT_DOUBLE_EQ(Stored("TGOVERLEN"), 2600);
  EXPECT_DOUBLE_EQ(Stored("TGOVERWID"), 1300);
  EXPECT_EQ(saves_, 1);
}

// Blanks at the end do not count, since a text column may be padded to its width, but a blank at
// the start is part of the value. Kinds are not converted: the number 0 differs from the text "0",
// and nil differs from an empty text.
TEST(SameValue, ValuesOfOneColumn) {
  struct Case {
    const char* name;
    runtime::Value a, b;
    bool same;
  };
  const Case cases[] = {
      {"equal texts", runtime::Value(std::string("Trade")), runtime::Value(std::string("Trade")), true},
      {"trailing blanks", runtime::Value(std::string("Trade  ")), runtime::Value(std::string("Trade")), true},
      {"other texts", runtime::Value(std::string("Trade")), runtime::Value(std::string("Cash")), false},
      {"leading blank counts", runtime::Value(std::string(" Trade")), runtime::Value(std::string("Trade")), false},
      {"numbers", runtime::Value(2.5), runtime::Value(2.5), true},
      {"other numbers", runtime::Value(2.5), runtime::Value(2.0), false},
      {"logicals", runtime::Value(true), runtime::Value(true), true},
      {"kinds differ", runtime::Value(0.0), runtime::Value(std::string("0")), false},
      {"nil and nil", runtime::Value(), runtime::Value(), true},
      {"nil and empty text", runtime::Value(), runtime::Value(std::string()), false},
  };
  for (const Case& c : cases) EXPECT_EQ(peldll::SameValue(c.a, c.b), c.same) << c.name;
}

TEST_F(ChargeSettings, Photographs) {
  const char* folder = std::getenv("PRICEBOOK_SHOTS");
  // The folder must exist already, as saving a picture does not create it.
  if (folder == nullptr) GTEST_SKIP() << "PRICEBOOK_SHOTS not set";
  MINIMUMSTOCKCHARGE m;
  m.show();
  m.adjustSize();
  // Lets the pending layout and paint events run, so that the picture shows the window at its
  // adjusted size.
  QCoreApplication::processEvents();
  EXPECT_TRUE(m.grab().save(QString(folder) + "/minimum-stock-charges.png"));
  OVERSIZESTOCKCHARGE o;
  o.show();
  o.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(o.grab().save(QString(folder) + "/oversize-stock-charges.png"));
}

}  // namespace charge_settings_test
}  // namespace didodevo::pricing
