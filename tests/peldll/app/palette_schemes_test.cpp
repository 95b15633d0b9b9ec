// The palette and the colour schemes.
#include <gtest/gtest.h>

#include <QLabel>

#include "peldll/app/colour_schemes.h"
#include "peldll/app/palette.h"
#include "peldll/tables/glob_set.h"
#include "tests/peldll/app/app_fixture.h"

namespace {

using peldll::Rgb;

// One palette index and the colour expected for it.
struct EntryCase {
  int index;
  Rgb rgb;
};

// Takes one EntryCase per run, so a wrong entry is reported by itself and the others are still
// checked.
class PaletteEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PaletteEntries, HoldTheNamedColours) {
  EXPECT_EQ(peldll::PaletteEntry(GetParam().index), GetParam().rgb) << "entry " << GetParam().index;
}

// Valid entries run from 1 to 411. Entry 16 is black in its own right, so a black result does not
// tell that an index was out of range.
INSTANTIATE_TEST_SUITE_P(
    Named, PaletteEntries,
    ::testing::Values(EntryCase{1, {0, 0, 160}}, EntryCase{7, {192, 192, 192}}, EntryCase{8, {128, 128, 128}},
                      EntryCase{15, {255, 255, 255}}, EntryCase{16, {0, 0, 0}}, EntryCase{17, {240, 248, 255}},
                      EntryCase{18, {250, 235, 215}}, EntryCase{36, {255, 235, 205}}, EntryCase{101, {193, 255, 193}},
                      EntryCase{121, {30, 144, 255}}, EntryCase{122, {28, 134, 238}}, EntryCase{123, {24, 116, 205}},
                      EntryCase{124, {16, 78, 139}}, EntryCase{143, {32, 32, 32}}, EntryCase{148, {192, 192, 192}},
                      EntryCase{149, {210, 210, 210}}, EntryCase{150, {240, 240, 240}}, EntryCase{169, {255, 255, 240}},
                      EntryCase{321, {238, 0, 0}}, EntryCase{411, {139, 139, 0}},
                      // Outside the palette: black.
                      EntryCase{0, {0, 0, 0}}, EntryCase{412, {0, 0, 0}}, EntryCase{-5, {0, 0, 0}}));

TEST(Palette, LightensDarkensAndPicksTextColour) {
  struct Grad {
    int c;
    double d;
    int expected;
  };
  for (const Grad& g : {Grad{255, 1.25, 255}, Grad{255, 1.15, 255}, Grad{0, 1.25, 204}, Grad{0, 1.15, 221},
                        Grad{30, 1.25, 210}, Grad{30, 1.15, 225}}) {
    EXPECT_EQ(peldll::G4ToBackGrad(g.c, g.d), g.expected) << g.c << " / " << g.d;
  }
  // The amount is taken from each of the three parts: entry 15 is white, and 255 - 100 = 155.
  EXPECT_EQ(peldll::G4ToRGBDark(15, 100), peldll::PackRgb({155, 155, 155}));
  // Entry 1 is {0, 0, 160}. Parts that would fall below 0 stop at 0, and 160 - 100 leaves 60.
  EXPECT_EQ(peldll::G4ToRGBDark(1, 100), peldll::PackRgb({0, 0, 60}));
  EXPECT_EQ(peldll::G4ToRGB(12), 0x0000FFu);
  EXPECT_EQ(peldll::G4ToRGB(9), 0xFF0000u);
  // The text colour follows the sum of the three parts: a light background such as 3 x 192 = 576
  // takes black, a dark one such as 3 x 128 = 384 takes white.
  EXPECT_EQ(peldll::G4ToButtonText(7), QColor(0, 0, 0));        // 576: black
  EXPECT_EQ(peldll::G4ToButtonText(8), QColor(255, 255, 255));  // 384: white
  // Entry 16 is black, so the result shows the divisor used: 204 is the shade for 1.25, and the
  // 221 on the next line is the shade for 1.15.
  EXPECT_EQ(peldll::G4ToBackground(16).color(), QColor(204, 204, 204));
  EXPECT_EQ(peldll::G4ToBackTab(16).color(), QColor(221, 221, 221));
  EXPECT_EQ(peldll::G4ToTextBase(121, 1.5), peldll::G4ToColor(121));
}

class Schemes : public apptest::AppTest {};

// Scheme numbers start at 1 and follow the table order, so number n is at index n - 1. Code that
// reads the table by number relies on this.
TEST_F(Schemes, TableHasItsRowsAndFallbacks) {
  const auto table = peldll::SysModuleColourLabel();
  ASSERT_EQ(table.size(), 79u);
  EXPECT_EQ(table[0].name, "Aqua");
  EXPECT_EQ(table[10].name, "Burgundy");
  EXPECT_EQ(table[10].number, 11);
  EXPECT_EQ(table[78].name, "Midnight");
  // Asking for the table also fills the application object's list.
  EXPECT_EQ(app_.aColours.size(), 79u);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].number, static_cast<int>(i) + 1);
  // A scheme holds palette indexes, not colours, so they go through PaletteEntry to be compared.
  EXPECT_EQ(peldll::PaletteEntry(table[0].text), (Rgb{16, 78, 139}));
  EXPECT_EQ(peldll::PaletteEntry(table[78].menu), (Rgb{255, 255, 240}));

  Shell().nSysColour = 12;
  // 0 stands for no choice and falls back to the shell's own scheme, here 12. A number past the
  // end, such as 80, gives the last row.
  EXPECT_EQ(peldll::SysOwnerColour(0).name, "Salmon");
  EXPECT_EQ(peldll::SysOwnerColour(80).name, "Midnight");
  Shell().nSysColour = 0;
  EXPECT_EQ(peldll::SysModuleColour().name, "Aqua");
  // The lookup also repairs the stored value: 0 has become 1, not just been read as 1.
  EXPECT_EQ(Shell().nSysColour, 1);
}

// One function both sets and reads. A positive number is stored and returned, 0 or no argument
// returns the stored one, and a negative number clears it to 0.
TEST_F(Schemes, ModuleIdAndRowKeepTheirValue) {
  EXPECT_EQ(peldll::ModuleID(256), 256);
  EXPECT_EQ(peldll::ModuleID(0), 256);
  EXPECT_EQ(peldll::ModuleID(), 256);
  EXPECT_EQ(peldll::ModuleID(-1), 0);
  EXPECT_EQ(peldll::ModuleRowID(3), 3);
  EXPECT_EQ(peldll::ModuleRowID(-7), 0);
}

// The chosen module belongs to the application object: a new start (a new
// object) begins with none.
TEST_F(Schemes, ANewApplicationObjectStartsWithNoModuleChosen) {
  peldll::ModuleID(256);
  peldll::ModuleRowID(3);
  EXPECT_EQ(app_.nModuleId, 256);
  EXPECT_EQ(app_.nModuleRow, 3);
  // The new object becomes the current one as it is constructed, so the calls below read its
  // values and not those of app_.
  apptest::TestApp next;
  EXPECT_EQ(peldll::ModuleID(), 0) << "a new start chose no module yet";
  EXPECT_EQ(peldll::ModuleRowID(), 0);
}

TEST_F(Schemes, ModuleRowTakesItsSchemeAndLeavingRestoresTheSystemScheme) {
  Shell().nSysColour = 7;
  // This is the scheme that leaving a module goes back to. nSysColour cannot serve for that, as it
  // is overwritten while a module is chosen.
  Shell().nDefaultColour = 7;
  app_.aModuleColours = {1, 2, 25, 4, 5, 6, 7, 8, 9};
  // Module rows count from 1, so row 3 takes the third number of the list, 25, which is Marine.
  peldll::SysSetModule(3);
  EXPECT_EQ(peldll::SysModuleColour().name, "Marine");
  EXPECT_EQ(Shell().nSysColour, 25);
  EXPECT_EQ(app_.nModuleColour, 25);
  EXPECT_EQ(app_.nModule, 3);
  Shell().SetStatusBar();
  EXPECT_EQ(Shell().StatusPane("COLOUR")->text(), "Colour Scheme : Marine");
  peldll::SysSetModule(0);  // keeps the row
  EXPECT_EQ(peldll::ModuleRowID(), 3);
  // A negative row leaves the module: the row is cleared and scheme 7 comes back.
  peldll::SysSetModule(-1);
  EXPECT_EQ(peldll::ModuleRowID(), 0);
  EXPECT_EQ(Shell().nSysColour, 7);
  EXPECT_EQ(peldll::SysModuleColour().name, "Pineapple");
}

TEST_F(Schemes, TheMenuTakesTheSameElementAfterAModuleSwitchAsAfterASettingsLoad) {
  Create(peldll::GlobSet::Description());
  {
    // Kept in a block of its own, so the settings table is closed again before the shell reads it.
    peldll::GlobSet settings;
    ASSERT_TRUE(settings.AddUser(7));
    Write(settings, {{"SYSCOLOUR", 25}, {"MENUMODCOL", true}, {"MOD3COLOUR", 25}});
  }
  Shell().nUser = 7;
  Shell().SetColourSettings("", false);
  ASSERT_TRUE(Shell().lMenuModuleColour);
  // The menu colour after loading the settings is kept as the reference for the module switch,
  // which reaches the same scheme 25 by another path.
  const int afterLoad = Shell().nMenuBack;
  peldll::SysSetModule(3);
  EXPECT_EQ(peldll::SysModuleColour().name, "Marine");
  EXPECT_EQ(Shell().nMenuBack, afterLoad) << "one scheme, one menu colour";
  EXPECT_EQ(Shell().nMenuBack, peldll::SchemeRow(25).menu);
  // If scheme 25 had the same colour for menu and window, taking the wrong one of the two would go
  // unnoticed.
  EXPECT_NE(peldll::SchemeRow(25).menu, peldll::SchemeRow(25).window) << "the case tells the elements apart";
}

TEST_F(Schemes, MenuColoursFallBack) {
  // 0 means no colour was chosen, and palette entry 36 is used. Other values are palette indexes
  // and come back unchanged, as 123 does.
  Shell().nMenuBack = 0;
  EXPECT_EQ(peldll::MenuBackgroundColour(), 36);
  Shell().nMenuBack = 123;
  EXPECT_EQ(peldll::MenuBackgroundColour(), 123);
  Shell().nMenuText = 321;
  EXPECT_EQ(peldll::SysMenuTextColour(), peldll::G4ToRGB(321));
}

TEST_F(Schemes, UserModuleSchemesFollowTheMenuModuleSetting) {
  Create(peldll::GlobSet::Description());
  peldll::GlobSet settings;
  // User 9 with system scheme 14.
  ASSERT_TRUE(settings.AddUser(9, 14));
  Write(settings, {{"MOD2COLOUR", 30}, {"GRID3", 11}});
  Shell();
  peldll::SysSetModuleColourArray(settings);
  // Nine modules, each with scheme 14; the 9 here is the number of modules, not the user. The 30
  // stored for module 2 is ignored while the setting is off.
  EXPECT_EQ(app_.aModuleColours, std::vector<int>(9, 14)) << "MENUMODCOL false: every module takes the system scheme";
  // Grid settings count from 1 and the list from 0, so GRID3 is at index 2. It is read even though
  // the module schemes are switched off.
  EXPECT_EQ(app_.aGrids[2].scheme, 11);
  peldll::SysModuleColourLabel();
  EXPECT_EQ(peldll::SysModuleGridArray(3).name, "Burgundy");
  // Grid 4 has no scheme stored and falls back to the current module scheme.
  EXPECT_EQ(peldll::SysModuleGridArray(4).number, peldll::SysModuleColour().number);

  Write(settings, {{"MENUMODCOL", true}});
  peldll::SysSetModuleColourArray(settings);
  // With the setting on, module 2 takes its own 30, while module 1, which has none stored, still
  // gets the system scheme 14.
  EXPECT_EQ(app_.aModuleColours[1], 30);
  EXPECT_EQ(app_.aModuleColours[0], 14);
}

TEST_F(Schemes, ChosenInAListAndShownAgain) {
  // A scheme is stored by its number and shown by its name.
  const auto table = peldll::SysModuleColourLabel();
  auto burgundy = std::find_if(table.begin(), table.end(), [](const auto& s) { return s.name == "Burgundy"; });
  ASSERT_NE(burgundy, table.end());
  EXPECT_EQ(burgundy->number, 11);
  // Looking the stored number up again must lead to the same row, or a saved choice would come
  // back under another name.
  EXPECT_EQ(peldll::SchemeRow(burgundy->number).name, "Burgundy");
}

}  // namespace
