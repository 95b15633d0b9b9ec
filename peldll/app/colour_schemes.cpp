#include "peldll/app/colour_schemes.h"

#include "peldll/app/corvan_app_base.h"
#include "peldll/app/palette.h"
#include "peldll/app/shell_window.h"
#include "platform/xbase/data_server.h"

namespace peldll {

namespace {

struct SchemeColours {
  const char* name;
  int text, background, window, menu;
};

// In table order; a scheme's number is its row.
constexpr SchemeColours kSchemes[kSchemeCount] = {
    {"Aqua", 124, 121, 122, 123},
    {"Japanese Laurel", 82, 248, 228, 285},
    {"Terracotta", 393, 392, 391, 390},
    {"Wisteria", 247, 246, 245, 244},
    {"Peach", 206, 202, 203, 204},
    {"Tangerine", 338, 337, 336, 335},
    {"Pineapple", 200, 199, 198, 197},
    {"Turquoise", 397, 396, 395, 394},
    {"Nightshade", 320, 318, 317, 316},
    {"Brass", 177, 176, 175, 174},
    {"Burgundy", 116, 113, 114, 115},
    {"Salmon", 309, 307, 306, 305},
    {"Mustard", 200, 176, 174, 173},
    {"Winter's Day", 143, 145, 147, 149},
    {"Saltbush", 106, 103, 102, 101},
    {"Rust", 93, 89, 90, 91},
    {"Steel", 191, 190, 189, 188},
    {"Plum", 314, 313, 312, 311},
    {"Cinnamon", 299, 298, 297, 296},
    {"Royal Blue", 333, 332, 331, 330},
    {"Gold", 137, 136, 135, 135},
    {"Moss", 153, 152, 151, 154},
    {"Slate Blue", 356, 355, 354, 353},
    {"Olive", 289, 288, 287, 286},
    {"Marine", 26, 25, 24, 23},
    {"Damson", 242, 241, 240, 239},
    {"Coral", 68, 64, 65, 66},
    {"Brick", 129, 126, 127, 128},
    {"Thistle", 389, 388, 387, 386},
    {"Spring", 374, 373, 372, 371},
    {"Wheat", 408, 407, 406, 405},
    {"Sky", 120, 117, 118, 119},
    {"Buff", 49, 48, 47, 46},
    {"Violet", 320, 316, 317, 318},
    {"Maroon", 403, 402, 401, 400},
    {"Beige", 408, 407, 406, 405},
    {"Emerald", 340, 343, 342, 341},
    {"Currant", 278, 277, 276, 275},
    {"Tortilla", 142, 141, 140, 139},
    {"Caramel", 168, 167, 166, 165},
    {"Stone", 379, 378, 377, 376},
    {"Amber", 44, 43, 42, 41},
    {"Finn", 98, 97, 96, 95},
    {"Coffee", 35, 34, 33, 36},
    {"Ebony", 30, 29, 28, 27},
    {"Coyote", 210, 209, 208, 207},
    {"Chestnut", 163, 162, 161, 160},
    {"Grape", 361, 360, 359, 358},
    {"Moccasin", 35, 34, 33, 32},
    {"Slate", 38, 37, 329, 69},
    {"Pewter", 54, 53, 52, 51},
    {"Bilbao", 58, 57, 56, 55},
    {"Walnut", 63, 62, 61, 60},
    {"Tapestry", 73, 72, 71, 70},
    {"Ginger", 81, 80, 79, 78},
    {"La Palma", 88, 87, 86, 85},
    {"Apple", 104, 103, 102, 101},
    {"Powder Blue", 110, 109, 108, 107},
    {"Raven", 144, 146, 148, 150},
    {"Greige", 187, 186, 185, 184},
    {"Champagne", 200, 199, 198, 197},
    {"Dolphin", 223, 222, 221, 220},
    {"Bone", 227, 226, 225, 224},
    {"Cerise", 237, 236, 235, 234},
    {"Magnolia", 258, 257, 256, 255},
    {"Straw", 263, 262, 261, 260},
    {"Lime", 270, 269, 268, 267},
    {"Tumeric", 274, 273, 272, 271},
    {"Orchid", 283, 282, 281, 280},
    {"Clear Day", 294, 293, 292, 291},
    {"Primrose", 304, 303, 302, 301},
    {"Scarlet", 323, 322, 321, 126},
    {"Puce", 328, 327, 326, 325},
    {"Elephant", 347, 346, 345, 344},
    {"Savanna", 352, 351, 350, 349},
    {"Lavender Grey", 366, 365, 364, 363},
    {"Yellow Iris", 370, 369, 368, 367},
    {"Honey", 384, 383, 382, 380},
    {"Midnight", 16, 147, 149, 169},
};

constexpr int kFallbackScheme = 1;
constexpr int kOwnerFallback = 79;
constexpr int kDefaultMenuBack = 36;

bool InTable(int k) { return k >= 1 && k <= kSchemeCount; }

// Stands in for the shell's scheme number while no shell exists.
int gSysColourWithoutShell = 1;

int& SysColourRef() {
  CorvanAppBase* app = CurrentApp();
  if (app != nullptr && app->oGWin != nullptr) return app->oGWin->nSysColour;
  return gSysColourWithoutShell;
}

PelShellWindow* Shell() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->oGWin : nullptr;
}

}  // namespace

ColourScheme SchemeRow(int k) {
  if (!InTable(k)) k = kOwnerFallback;
  const SchemeColours& s = kSchemes[k - 1];
  return ColourScheme{s.name, k, s.text, s.background, s.window, s.menu};
}

std::vector<ColourScheme> SysModuleColourLabel() {
  std::vector<ColourScheme> table;
  table.reserve(kSchemeCount);
  for (int k = 1; k <= kSchemeCount; ++k) table.push_back(SchemeRow(k));
  if (CorvanAppBase* app = CurrentApp()) app->aColours = table;
  return table;
}

ColourScheme SysModuleColour() {
  CorvanAppBase* app = CurrentApp();
  int& sys = SysColourRef();
  int r = ModuleRowID();
  if (r >= 1 && r <= 9 && app != nullptr && static_cast<int>(app->aModuleColours.size()) >= r) {
    int k = app->aModuleColours[r - 1];
    if (!InTable(k)) k = InTable(sys) ? sys : kFallbackScheme;
    std::vector<ColourScheme> table = SysModuleColourLabel();
    sys = k;
    return table[k - 1];
  }
  if (!InTable(sys)) sys = kFallbackScheme;
  return SysModuleColourLabel()[sys - 1];
}

ColourScheme SysOwnerColour(int k) {
  if (k == 0) k = SysColourRef();
  SysModuleColourLabel();
  return SchemeRow(k);
}

ColourScheme SysModuleGridArray(int g) {
  CorvanAppBase* app = CurrentApp();
  if (app != nullptr && g >= 1 && g <= static_cast<int>(app->aGrids.size())) {
    int k = app->aGrids[g - 1].scheme;
    if (InTable(k) && static_cast<int>(app->aColours.size()) >= k) return app->aColours[k - 1];
  }
  return SysModuleColour();
}

void SysSetModuleColourArray(xbase::DataServer& globSet) {
  PelShellWindow* shell = Shell();
  CorvanAppBase* app = CurrentApp();
  if (shell != nullptr) shell->nDefaultColour = shell->nSysColour;
  if (app == nullptr) return;
  if (globSet.fieldPos("MOD9COLOUR") == 0 || globSet.fieldPos("GRID12") == 0) return;
  int s = static_cast<int>(globSet.fieldGet("SYSCOLOUR").number());
  if (!InTable(s)) s = kOwnerFallback;
  app->aModuleColours.assign(9, 0);
  if (globSet.fieldGet("MENUMODCOL").logic()) {
    for (int i = 1; i <= 9; ++i) {
      app->aModuleColours[i - 1] = static_cast<int>(globSet.fieldGet("MOD" + std::to_string(i) + "COLOUR").number());
    }
  }
  for (int& k : app->aModuleColours) {
    if (k == 0) k = s;
  }
  if (app->aGrids.size() < 12) app->SetArrays();
  for (int i = 1; i <= 12; ++i) {
    app->aGrids[i - 1].scheme = static_cast<int>(globSet.fieldGet("GRID" + std::to_string(i)).number());
  }
}

void SysSetModule(int r) {
  CorvanAppBase* app = CurrentApp();
  int row = ModuleRowID(r);
  if (app != nullptr) app->nModule = row;
  PelShellWindow* shell = Shell();
  if (r < 1 && shell != nullptr) shell->nSysColour = shell->nDefaultColour;
  ColourScheme current = SysModuleColour();
  if (app != nullptr) app->nModuleColour = SysColourRef();
  if (shell != nullptr) {
    // The menu background is element 6, as the settings load takes it.
    if (shell->lMenuModuleColour) shell->nMenuBack = current.menu;
    shell->PaintNew();
  }
}

void SysMenuSet() {
  if (CorvanAppBase* app = CurrentApp()) app->MenuSet(true);
}

uint32_t SysMenuTextColour() {
  PelShellWindow* shell = Shell();
  return G4ToRGB(shell != nullptr ? shell->nMenuText : SchemeRow(kOwnerFallback).text);
}

bool SysMenuTextBold() {
  PelShellWindow* shell = Shell();
  return shell != nullptr && shell->lMenuBold;
}

int MenuBackgroundColour() {
  PelShellWindow* shell = Shell();
  int back = shell != nullptr ? shell->nMenuBack : 0;
  return back == 0 ? kDefaultMenuBack : back;
}

std::vector<std::string> SysModuleLabels() {
  CorvanAppBase* app = CurrentApp();
  return app != nullptr ? app->aModules : std::vector<std::string>(9);
}

}  // namespace peldll
