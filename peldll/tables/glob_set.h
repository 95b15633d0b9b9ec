#pragma once
// GlobSet: the per-user display settings ("GlobSet.dbf" in the data folder):
// one row per user, found by the user's pay number (USERREF; 0 while nobody
// is logged on) in the order "Userref". Colour-scheme numbers of the system,
// each module and each kind of grid colouring; the grids' font, text sizes,
// styles and refresh interval; the shell window's options.
#include <optional>
#include <string_view>

#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat GlobSet_USERREF = Numeric6;
inline constexpr ColumnFormat GlobSet_SCREENBACK = Numeric4;
inline constexpr ColumnFormat GlobSet_SCREENTEXT = Numeric4;
inline constexpr ColumnFormat GlobSet_SCREENRAND = OwnFormat("SCREENRAND", "Screenrand", "GlobSet_SCREENRAND", 'L', 1);
inline constexpr ColumnFormat GlobSet_SHOWTIME = OwnFormat("SHOWTIME", "Showtime", "GlobSet_SHOWTIME", 'L', 1);
inline constexpr ColumnFormat GlobSet_SHOWKEYS = OwnFormat("SHOWKEYS", "Showkeys", "GlobSet_SHOWKEYS", 'L', 1);
inline constexpr ColumnFormat GlobSet_SHOWMEMORY = OwnFormat("SHOWMEMORY", "Showmemory", "GlobSet_SHOWMEMORY", 'L', 1);
inline constexpr ColumnFormat GlobSet_NOGRAPHICS = OwnFormat("NOGRAPHICS", "Nographics", "GlobSet_NOGRAPHICS", 'L', 1);
inline constexpr ColumnFormat GlobSet_USESHADOW = OwnFormat("USESHADOW", "Useshadow", "GlobSet_USESHADOW", 'L', 1);
inline constexpr ColumnFormat GlobSet_TEXTPITCH = Numeric3;
inline constexpr ColumnFormat GlobSet_BREFRESH = Numeric3;
inline constexpr ColumnFormat GlobSet_ALERTS = NUMERIC10;
inline constexpr ColumnFormat GlobSet_HIDEWINDS = OwnFormat("HIDEWINDS", "Hidewinds", "GlobSet_HIDEWINDS", 'L', 1);
inline constexpr ColumnFormat GlobSet_FONTSTRING = NUMERIC10;
inline constexpr ColumnFormat GlobSet_CELLSTYLE = NUMERIC10;
inline constexpr ColumnFormat GlobSet_TITLESTYLE = NUMERIC10;
inline constexpr ColumnFormat GlobSet_MOD1COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD2COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD3COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD4COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD5COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD6COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD7COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD8COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_MOD9COLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID1 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID2 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID3 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID4 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID5 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID6 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID7 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID8 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID9 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID10 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID11 = Numeric2;
inline constexpr ColumnFormat GlobSet_GRID12 = Numeric2;
inline constexpr ColumnFormat GlobSet_SYSCOLOUR = Numeric2;
inline constexpr ColumnFormat GlobSet_SYSCOLRAND = OwnFormat("SYSCOLRAND", "Syscolrand", "GlobSet_SYSCOLRAND", 'L', 1);
inline constexpr ColumnFormat GlobSet_MENUSYSCOL = OwnFormat("MENUSYSCOL", "Menusyscol", "GlobSet_MENUSYSCOL", 'L', 1);
inline constexpr ColumnFormat GlobSet_MENUMODCOL = OwnFormat("MENUMODCOL", "Menumodcol", "GlobSet_MENUMODCOL", 'L', 1);
inline constexpr ColumnFormat GlobSet_MENUBOLD = OwnFormat("MENUBOLD", "Menubold", "GlobSet_MENUBOLD", 'L', 1);
inline constexpr ColumnFormat GlobSet_TITLEBOLD = OwnFormat("TITLEBOLD", "Titlebold", "GlobSet_TITLEBOLD", 'L', 1);
inline constexpr ColumnFormat GlobSet_MENUBACK = Numeric4;
inline constexpr ColumnFormat GlobSet_HTEXTPITCH = Numeric3;

class GlobSet : public dbServerCommon {
 public:
  explicit GlobSet(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();

  // The label a column's own format names for itself ("MOD1COLOUR": MOD1COLOUR, "Mod1colour", "",
  // "GlobSet_MOD1COLOUR"); every column but TITLEBOLD and HTEXTPITCH has
  // one. Nothing when the name is none of them.
  static std::optional<Label> GetFieldInfo(std::string_view field);

  // Makes the row of that pay number current (order "userref"); false at
  // end of file when the user has none.
  bool SeekUser(int payNo);
  // Appends the row of a user who has none: USERREF set, SYSCOLOUR set when
  // given (the shell passes the scheme it shows), every other column blank.
  // The new row is current. False when the append could not be made.
  bool AddUser(int payNo, std::optional<int> sysColour = std::nullopt);
};

}  // namespace peldll
