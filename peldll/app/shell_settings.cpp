// PelShellWindow: loading and applying the user's display settings.
#include <cmath>

#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_menu.h"
#include "peldll/app/random_source.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/glob_set.h"

namespace peldll {

namespace {

bool Logic(GlobSet& t, const char* column) { return t.fieldGet(column).logic(); }
int Number(GlobSet& t, const char* column) { return static_cast<int>(t.fieldGet(column).number()); }
bool Has(GlobSet& t, const char* column) { return t.fieldPos(column) != 0; }

int RandomScheme() { return static_cast<int>(std::floor(std::fmod(AppRandom() * 30507101050301.0, kSchemeCount))) + 1; }

void StoreScheme(GlobSet& t, int scheme) {
  pel2dll::RecordEdit edit(t, pel2dll::EditMode::kLock, false);
  edit.put("SYSCOLOUR", scheme);
  (void)edit.commit();  // a refusal is told; the scheme still shows this session
}

}  // namespace

void PelShellWindow::LoadUserSettings(GlobSet& t, bool next) {
  lRandomColour = Logic(t, "SYSCOLRAND");
  if (lRandomColour || nSysColour < 1 || nSysColour > kSchemeCount) {
    nSysColour = RandomScheme();
    StoreScheme(t, nSysColour);
  } else if (next) {
    int k = Number(t, "SYSCOLOUR") + 1;
    if (k > kSchemeCount) k = 1;
    StoreScheme(t, k);
    nSysColour = k;
  } else if (Has(t, "SYSCOLOUR")) {
    nSysColour = Number(t, "SYSCOLOUR");
  }
  SysSetModuleColourArray(t);
  SetShadowMode(Logic(t, "USESHADOW"));
  SetGraphicsMode(Logic(t, "NOGRAPHICS"));
  nTextPitchSize = Number(t, "TEXTPITCH");
  if (Has(t, "HTEXTPITCH")) nHTextPitchSize = Number(t, "HTEXTPITCH");
  if (nHTextPitchSize == 0) nHTextPitchSize = nTextPitchSize;
  nBrowserRefresh = Number(t, "BREFRESH");
  nFont = Number(t, "FONTSTRING");
  nGridCaption = Number(t, "TITLESTYLE");
  if (Has(t, "TITLEBOLD")) lTitleBold = Logic(t, "TITLEBOLD");
  nGridData = Number(t, "CELLSTYLE");
  if (Logic(t, "SHOWTIME")) lShowTime = true;
  if (Logic(t, "SHOWKEYS")) lShowKeys = true;
  lHideWindows = Logic(t, "HIDEWINDS");
  const ColourScheme menuScheme = SchemeRow(Logic(t, "MENUSYSCOL") ? nSysColour : kSchemeCount);
  nMenuBack = menuScheme.menu;
  nMenuText = menuScheme.text;
  lMenuModuleColour = Logic(t, "MENUMODCOL");
  if (lMenuModuleColour) nMenuBack = SysModuleColour().menu;
  lMenuBold = Logic(t, "MENUBOLD");
}

void PelShellWindow::SetColourSettings(const std::string& dataPath, bool next) {
  if (!dataPath.empty()) cDataPath = dataPath;
  SetGraphicsMode(true);
  SetShadowMode(true);
  {
    GlobSet settings;
    if (settings.isOpen()) {
      if (settings.SeekUser(nUser)) {
        LoadUserSettings(settings, next);
      } else {
        {
          pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kAppend, false);
          edit.put("USERREF", nUser);
          edit.put("SYSCOLOUR", nSysColour);
          (void)edit.commit();  // a refusal is told; the defaults show this session
        }
        // A user's first session looks as his later ones: the new record's
        // settings apply now, rather than leaving the area unpainted.
        if (settings.SeekUser(nUser)) {
          LoadUserSettings(settings, false);
        } else {
          SysSetModuleColourArray(settings);
        }
      }
    }
    settings.close();
  }
  // The colours apply to the menu and to every open window as they are:
  // no window is closed, so no unsaved edit is lost.
  SysMenuSet();
  if (menu_) menu_->InitMenu();
  emit coloursChanged();
  SetStatusBar();
  PaintNew();
}

}  // namespace peldll
