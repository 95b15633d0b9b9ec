// The display settings window over the user's GlobSet record, driven
// through its controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/colour_window.h"
#include "peldll/app/global_settings.h"
#include "peldll/app/palette.h"
#include "peldll/tables/glob_set.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using guitest::GuiScript;

class GlobalSettingsTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    Create(peldll::GlobSet::Description());
    app_.aModules = {"Utilities", "Order Entry", "Stock", "", "", "", "", "", ""};
    app_.aGrids[0].name = "Clients";
    Shell().show();
    pel3dll::SetLockPause([](int) {});
  }
  void TearDown() override { pel3dll::SetLockPause({}); }

  peldll::GlobalSettings* Open(int user, const std::string& name) {
    auto* w = new peldll::GlobalSettings(&Shell(), nullptr, {user, name});
    Shell().addChildWindow(w);
    return w;
  }
  template <class T>
  static T* Find(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void Choose(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
    emit box->activated(box->currentIndex());
  }
  runtime::Value Stored(int user, const char* column) {
    peldll::GlobSet t;
    EXPECT_TRUE(t.SeekUser(user));
    return t.fieldGet(column);
  }
};

TEST_F(GlobalSettingsTest, AUserWithoutARecordGetsAnEmptyOne) {
  peldll::GlobalSettings* w = Open(12, "  Anne Smith ");
  EXPECT_EQ(w->windowTitle(), "System Appearance Settings");
  EXPECT_EQ(Find<QLabel>(w, "USERBANNER")->text(), "Settings For Anne Smith");
  EXPECT_EQ(Stored(12, "USERREF").number(), 12);
  EXPECT_FALSE(Find<QCheckBox>(w, "mSHOWTIME")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(w, "mtextpitch")->text(), "0");
  EXPECT_EQ(Find<QComboBox>(w, "ModuleBox22")->currentIndex(), -1);
  // Rows of modules and grids without a name are hidden; the others named.
  EXPECT_EQ(Find<QLabel>(w, "MODULELABEL2")->text(), "Order Entry");
  EXPECT_TRUE(Find<QComboBox>(w, "ModuleBox4")->isHidden());
  EXPECT_EQ(Find<QLabel>(w, "MODULELABEL10")->text(), "Clients");
  EXPECT_TRUE(Find<QComboBox>(w, "ModuleBox11")->isHidden());
  EXPECT_EQ(Find<QLabel>(w, "MODULELABEL22")->text(), "System Colour Scheme:");
  EXPECT_EQ(Find<QLabel>(Open(0, ""), "USERBANNER")->text(), "System Settings");
}

TEST_F(GlobalSettingsTest, ListsShowTheirEntriesInTextOrder) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  QComboBox* fonts = Find<QComboBox>(w, "FontBox");
  QStringList texts;
  for (int i = 0; i < fonts->count(); ++i) texts << fonts->itemText(i);
  EXPECT_EQ(texts,
            QStringList({"Arial", "Courier", "Decorative", "Not Specified", "Roman", "Script", "System Default"}));
  QComboBox* schemes = Find<QComboBox>(w, "ModuleBox1");
  EXPECT_EQ(schemes->count(), 79);
  EXPECT_EQ(schemes->itemText(0), "Amber");
  EXPECT_EQ(schemes->itemData(schemes->findText("Burgundy")).toInt(), 11);
}

TEST_F(GlobalSettingsTest, ChoosingASchemeColoursItsList) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  QComboBox* box = Find<QComboBox>(w, "ModuleBox2");
  Choose(box, "Burgundy");
  EXPECT_EQ(box->palette().color(QPalette::Button), peldll::G4ToBackground(peldll::SchemeRow(11).window).color());
}

TEST_F(GlobalSettingsTest, SaveStoresAppliesAndCloses) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  Find<QCheckBox>(w, "mSHOWTIME")->setChecked(true);
  Find<QCheckBox>(w, "mMenuModCol")->setChecked(true);
  Find<QLineEdit>(w, "mtextpitch")->setText("11");
  Choose(Find<QComboBox>(w, "ModuleBox22"), "Marine");
  Choose(Find<QComboBox>(w, "ModuleBox2"), "Burgundy");
  Choose(Find<QComboBox>(w, "ModuleBox10"), "Sky");
  Choose(Find<QComboBox>(w, "TitleBox"), "Convex Smooth");
  Shell().nUser = 12;
  Find<QPushButton>(w, "SAVEBUTTON")->click();
  QApplication::processEvents();
  EXPECT_TRUE(Shell().childWindows().isEmpty()) << "the window closed";
  EXPECT_TRUE(Stored(12, "SHOWTIME").logic());
  EXPECT_EQ(Stored(12, "TEXTPITCH").number(), 11);
  EXPECT_EQ(Stored(12, "SYSCOLOUR").number(), 25);
  EXPECT_EQ(Stored(12, "MOD2COLOUR").number(), 11);
  EXPECT_EQ(Stored(12, "GRID1").number(), 32);
  EXPECT_EQ(Stored(12, "TITLESTYLE").number(), 5);
  EXPECT_EQ(Stored(12, "MOD1COLOUR").number(), 0) << "a list without a choice stores 0";
  EXPECT_EQ(app_.reloads, 1);
  EXPECT_EQ(Shell().nSysColour, 25) << "the shell applied the stored settings";
  EXPECT_EQ(Shell().nTextPitchSize, 11);
  EXPECT_EQ(app_.aModuleColours[1], 11);
}

TEST_F(GlobalSettingsTest, ARefusedLockKeepsTheWindowAndItsChanges) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  Find<QLineEdit>(w, "mtextpitch")->setText("14");
  peldll::GlobSet other;
  ASSERT_TRUE(other.SeekUser(12));
  ASSERT_TRUE(other.table().lockRecord()) << "another workstation holds the record";
  GuiScript script;
  script.Ok("Unable to Lock Record");
  Find<QPushButton>(w, "SAVEBUTTON")->click();
  EXPECT_TRUE(script.Done()) << script.failure();
  QApplication::processEvents();
  ASSERT_EQ(Shell().childWindows().size(), 1);
  EXPECT_EQ(Find<QLineEdit>(w, "mtextpitch")->text(), "14");
  EXPECT_EQ(app_.reloads, 0);
  other.table().unlock();
  Find<QPushButton>(w, "SAVEBUTTON")->click();
  EXPECT_EQ(Stored(12, "TEXTPITCH").number(), 14);
}

TEST_F(GlobalSettingsTest, RestoreDefaultsStoresOnlyOnSave) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  Find<QPushButton>(w, "SAVEDEFAULTBUTTON")->click();
  EXPECT_TRUE(Find<QCheckBox>(w, "mSCREENRAND")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(w, "mSysColRand")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(w, "mtextpitch")->text(), "9");
  EXPECT_EQ(Find<QComboBox>(w, "FontBox")->currentText(), "Arial");
  EXPECT_EQ(Find<QComboBox>(w, "GridBox")->currentText(), "Outline");
  EXPECT_FALSE(Find<QCheckBox>(w, "mnographics")->isChecked()) << "not a default";
  Find<QPushButton>(w, "CANCELBUTTON")->click();
  QApplication::processEvents();
  EXPECT_FALSE(Stored(12, "SCREENRAND").logic());
  EXPECT_EQ(Stored(12, "TEXTPITCH").number(), 0);
}

TEST_F(GlobalSettingsTest, ThePaletteWindowIsRememberedAndClosedWithCancel) {
  peldll::GlobalSettings* w = Open(12, "Anne");
  Find<QPushButton>(w, "SHOWCOLOURBUTTON")->click();
  peldll::PelColour* first = w->oColourWindow();
  Find<QPushButton>(w, "SHOWCOLOURBUTTON")->click();
  peldll::PelColour* second = w->oColourWindow();
  ASSERT_NE(first, second);
  EXPECT_EQ(Shell().childWindows().size(), 3);
  // Picking a colour changes nothing of the settings.
  second->Pick(35);
  EXPECT_EQ(Find<QComboBox>(w, "ModuleBox22")->currentIndex(), -1);
  // Closing a palette window by its frame forgets the palette.
  qobject_cast<QMdiSubWindow*>(first->parentWidget())->close();
  EXPECT_EQ(w->oColourWindow(), nullptr);
  Find<QPushButton>(w, "SHOWCOLOURBUTTON")->click();
  Find<QPushButton>(w, "CANCELBUTTON")->click();
  QApplication::processEvents();
  EXPECT_EQ(Shell().childWindows().size(), 1) << "the second palette, no longer remembered, stays";
}

TEST_F(GlobalSettingsTest, AGraphColourPaintsItsControlAndCloses) {
  auto* target = new QLabel("sample");
  Shell().addChildWindow(target);
  auto* picker = new peldll::PelGraphColour(&Shell(), target);
  picker->Show();
  picker->Pick(12);
  QApplication::processEvents();
  EXPECT_EQ(target->palette().color(target->backgroundRole()), peldll::G4ToColor(12));
  EXPECT_EQ(Shell().childWindows().size(), 1);
}

}  // namespace
