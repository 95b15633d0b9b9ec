#pragma once
// MMScore: the scores of the code-breaking game ("MMScore.dbf" in the data
// folder): who played, when, on what board, and the counts with the average.
#include "peldll/tables/db_server.h"

namespace peldll {

// USERNAME has no format of its own: it carries Character50.
inline constexpr ColumnFormat MMScore_PLAYDATE = OwnFormat("PLAYDATE", "Playdate", "MMScore_PLAYDATE", 'D', 8);
// Declared 8 wide, on CHARACTER8: 10 wide.
inline constexpr ColumnFormat MMScore_PLAYTIME = CHARACTER8;
inline constexpr ColumnFormat MMScore_COLUMNS = Numeric2;
inline constexpr ColumnFormat MMScore_COLOURS = Numeric3;
inline constexpr ColumnFormat MMScore_GUESSES = Numeric3;
inline constexpr ColumnFormat MMScore_GAMES = Numeric4;
inline constexpr ColumnFormat MMScore_TRIES = Numeric6;
inline constexpr ColumnFormat MMScore_GAVERAGE = Percent63;
inline constexpr ColumnFormat MMScore_USERID = Numeric4;

class MMScore : public dbServerCommon {
 public:
  explicit MMScore(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();
};

}  // namespace peldll
