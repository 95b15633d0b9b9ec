// The delivery charge settings window on a settings record.
#include "didodevo/delivery/windows/delivery_charge_settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel2dll/record_edit.h"
#include "quillet/quillet_edit.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::delivery {
namespace {

// The cast is unchecked, so the control must exist and be a line edit. Selecting everything first
// makes the typed text replace the old value instead of being added to it.
void TypeInto(QWidget* w, const QString& text) {
  auto* edit = static_cast<QLineEdit*>(w);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// Gives each test a data folder of its own with one settings row, fast locks and a sink that
// records messages.
class ChargeSettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object must exist before any widget is made, so it comes first.
    windows_testing::App();
    folder_.Create(didodevo::GCP::Description());
    didodevo::GCP gcp;
    didodevo::testing::AddRow(
        gcp, {{"DELCHGL1", std::string("Metro")}, {"DELCHG1", 25.0}, {"DELIVPC", 2.5}, {"DELCHGTYPE", 2.0}});
  }
  // Opens the table anew on each call, so it reads what is on file and not the window's copy. It
  // relies on the single row being current after opening.
  static runtime::Value Stored(const char* column) {
    didodevo::GCP gcp;
    return gcp.fieldGet(column);
  }

  didodevo::testing::DataFolder folder_;
  windows_testing::FastLocks fast_;
  windows_testing::RecordingSink sink_;
};

TEST_F(ChargeSettingsWindow, SaveWritesTheChargesToTheCentAndCancelNothing) {
  {
    DELIVERYCHARGES w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Delivery Charges");
    EXPECT_EQ(static_cast<quil::quillet*>(w.control("DELCHG1"))->value().number(), 25);
    auto* type = static_cast<QComboBox*>(w.control("DELCHGTYPE"));
    ASSERT_NE(type, nullptr);
    // The stored type counts from 1 and the list from 0. The fixture's 2 shows the second entry,
    // and choosing index 0 below stores 1.
    EXPECT_EQ(type->currentText(), "Flat Rate");
    ASSERT_NE(w.control("DELCHGL9"), nullptr);
    TypeInto(w.control("DELCHG2"), "12.50");
    TypeInto(w.control("DELCHGL2"), "Country");
    type->setCurrentIndex(0);
    static_cast<QCheckBox*>(w.control("AUTODELIV"))->setChecked(true);
    QTest::mouseClick(w.saveButton, Qt::LeftButton);
  }
  EXPECT_DOUBLE_EQ(Stored("DELCHG2").number(), 12.5);
  EXPECT_EQ(runtime::AllTrim(Stored("DELCHGL2").text()), "Country");
  EXPECT_DOUBLE_EQ(Stored("DELCHGTYPE").number(), 1);
  EXPECT_TRUE(Stored("AUTODELIV").logic());
  EXPECT_DOUBLE_EQ(Stored("DELIVPC").number(), 2.5) << "untouched";

  DELIVERYCHARGES w;
  w.show();
  TypeInto(w.control("DELCHG1"), "99");
  QTest::mouseClick(w.cancelButton, Qt::LeftButton);
  // The 99 typed before Cancel never reaches the file, so the fixture's 25 still stands.
  EXPECT_DOUBLE_EQ(Stored("DELCHG1").number(), 25);
}

TEST_F(ChargeSettingsWindow, AHeldRecordKeepsTheWindowAndWhatWasTyped) {
  DELIVERYCHARGES w;
  // The window is a local and is asked about after the button press, so closing must not delete
  // it.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  TypeInto(w.control("DELCHG3"), "40");
  didodevo::GCP other;
  // A lock held through a second GCP object makes Save fail as if another workstation were editing
  // the record.
  pel2dll::RecordEdit held(other, pel3dll::EditMode::kLock);
  ASSERT_TRUE(held);
  QTest::mouseClick(w.saveButton, Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());
  // The entry survives the failed save. The 40 typed has been formatted to two decimals.
  EXPECT_EQ(static_cast<QLineEdit*>(w.control("DELCHG3"))->text().trimmed(), "40.00");
  held.abandon();
  // The fixture gives this charge no value, so 0 shows that nothing was written.
  EXPECT_DOUBLE_EQ(Stored("DELCHG3").number(), 0);
}

// A second manager saves other charges while the window is open: its Save
// writes only what its user changed, and the other's changes stand.
TEST_F(ChargeSettingsWindow, ASaveKeepsAnotherManagersChangesToOtherCharges) {
  DELIVERYCHARGES w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.show();
  TypeInto(w.control("DELCHG2"), "12.50");
  // The other manager's workstation: a process of its own.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    didodevo::GCP other;
    pel2dll::RecordEdit e(other, pel3dll::EditMode::kLock);
    // The chain stops at the first step that fails, and the exit status tells the parent whether
    // every change was committed.
    const bool ok = e && e.put("DELCHG1", 30.0) && e.put("DELIVPC", 3.0) && e.put("DELCHGTYPE", 1.0) &&
                    e.put("AUTODELIV", true) && e.put("DELCHGL1", std::string("City")) && e.commit(0);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  // Waiting here makes the order certain: the other manager's changes are on file before Save is
  // pressed.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  QTest::mouseClick(w.saveButton, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible()) << "saved";
  EXPECT_DOUBLE_EQ(Stored("DELCHG2").number(), 12.5);
  // The window was opened on 25, 2.5 and type 2. Had Save written every control back, those old
  // values would have replaced 30, 3 and 1.
  EXPECT_DOUBLE_EQ(Stored("DELCHG1").number(), 30);
  EXPECT_DOUBLE_EQ(Stored("DELIVPC").number(), 3);
  EXPECT_DOUBLE_EQ(Stored("DELCHGTYPE").number(), 1);
  EXPECT_TRUE(Stored("AUTODELIV").logic());
  EXPECT_EQ(runtime::AllTrim(Stored("DELCHGL1").text()), "City");
}

// Pictures for the docs: GLASS_SCREENSHOT_DIR names the folder.
TEST_F(ChargeSettingsWindow, Screenshots) {
  const char* folder = std::getenv("GLASS_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR not set";
  DELIVERYCHARGES w;
  w.show();
  // Fits the window to its contents before the picture is taken.
  w.adjustSize();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString(folder) + "/delivery-charges.png"));
}

}  // namespace
}  // namespace didodevo::delivery
