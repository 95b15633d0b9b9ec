#include "peldll/tables/glob_set.h"

#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/symbol.h"

namespace peldll {

namespace {
constexpr Label kInfo[] = {
    {"USERREF", "Userref", "", "GlobSet_USERREF"},
    {"SCREENBACK", "Screenback", "", "GlobSet_SCREENBACK"},
    {"SCREENTEXT", "Screentext", "", "GlobSet_SCREENTEXT"},
    {"SCREENRAND", "Screenrand", "", "GlobSet_SCREENRAND"},
    {"SHOWTIME", "Showtime", "", "GlobSet_SHOWTIME"},
    {"SHOWKEYS", "Showkeys", "", "GlobSet_SHOWKEYS"},
    {"SHOWMEMORY", "Showmemory", "", "GlobSet_SHOWMEMORY"},
    {"NOGRAPHICS", "Nographics", "", "GlobSet_NOGRAPHICS"},
    {"USESHADOW", "Useshadow", "", "GlobSet_USESHADOW"},
    {"TEXTPITCH", "Textpitch", "", "GlobSet_TEXTPITCH"},
    {"BREFRESH", "Brefresh", "", "GlobSet_BREFRESH"},
    {"ALERTS", "Alerts", "", "GlobSet_ALERTS"},
    {"HIDEWINDS", "Hidewinds", "", "GlobSet_HIDEWINDS"},
    {"FONTSTRING", "Fontstring", "", "GlobSet_FONTSTRING"},
    {"CELLSTYLE", "Cellstyle", "", "GlobSet_CELLSTYLE"},
    {"TITLESTYLE", "Titlestyle", "", "GlobSet_TITLESTYLE"},
    {"MOD1COLOUR", "Mod1colour", "", "GlobSet_MOD1COLOUR"},
    {"MOD2COLOUR", "Mod2colour", "", "GlobSet_MOD2COLOUR"},
    {"MOD3COLOUR", "Mod3colour", "", "GlobSet_MOD3COLOUR"},
    {"MOD4COLOUR", "Mod4colour", "", "GlobSet_MOD4COLOUR"},
    {"MOD5COLOUR", "Mod5colour", "", "GlobSet_MOD5COLOUR"},
    {"MOD6COLOUR", "Mod6colour", "", "GlobSet_MOD6COLOUR"},
    {"MOD7COLOUR", "Mod7colour", "", "GlobSet_MOD7COLOUR"},
    {"MOD8COLOUR", "Mod8colour", "", "GlobSet_MOD8COLOUR"},
    {"MOD9COLOUR", "Mod9colour", "", "GlobSet_MOD9COLOUR"},
    {"GRID1", "Grid1", "", "GlobSet_GRID1"},
    {"GRID2", "Grid2", "", "GlobSet_GRID2"},
    {"GRID3", "Grid3", "", "GlobSet_GRID3"},
    {"GRID4", "Grid4", "", "GlobSet_GRID4"},
    {"GRID5", "Grid5", "", "GlobSet_GRID5"},
    {"GRID6", "Grid6", "", "GlobSet_GRID6"},
    {"GRID7", "Grid7", "", "GlobSet_GRID7"},
    {"GRID8", "Grid8", "", "GlobSet_GRID8"},
    {"GRID9", "Grid9", "", "GlobSet_GRID9"},
    {"GRID10", "Grid10", "", "GlobSet_GRID10"},
    {"GRID11", "Grid11", "", "GlobSet_GRID11"},
    {"GRID12", "Grid12", "", "GlobSet_GRID12"},
    {"SYSCOLOUR", "Syscolour", "", "GlobSet_SYSCOLOUR"},
    {"SYSCOLRAND", "Syscolrand", "", "GlobSet_SYSCOLRAND"},
    {"MENUSYSCOL", "Menusyscol", "", "GlobSet_MENUSYSCOL"},
    {"MENUMODCOL", "Menumodcol", "", "GlobSet_MENUMODCOL"},
    {"MENUBOLD", "Menubold", "", "GlobSet_MENUBOLD"},
    {"MENUBACK", "Menuback", "", "GlobSet_MENUBACK"},
};
}  // namespace

std::optional<Label> GlobSet::GetFieldInfo(std::string_view field) {
  for (const Label& info : kInfo) {
    if (runtime::SameName(info.name, field)) return info;
  }
  return std::nullopt;
}

bool GlobSet::SeekUser(int payNo) {
  setOrder("userref");
  return seek(runtime::Value(payNo));
}

bool GlobSet::AddUser(int payNo, std::optional<int> sysColour) {
  // Quiet: the callers tell their own failures. A refused put deletes the
  // appended row again.
  pel3dll::RecordEdit edit(*this, pel3dll::EditMode::kAppend, nullptr, false);
  edit.put("USERREF", payNo);
  if (sysColour) edit.put("SYSCOLOUR", *sysColour);
  return edit.commit();
}

}  // namespace peldll
