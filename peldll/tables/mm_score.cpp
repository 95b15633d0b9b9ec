#include "peldll/tables/mm_score.h"

namespace peldll {

const TableDesc& MMScore::Description() {
  static const TableDesc desc{
      "MMScore", "MMScore.dbf", Folder::Data, true, 1,
      {
          Col("USERNAME", Character50),
          Col("PLAYDATE", MMScore_PLAYDATE),
          Col("PLAYTIME", MMScore_PLAYTIME),
          Col("COLUMNS", MMScore_COLUMNS),
          Col("COLOURS", MMScore_COLOURS),
          Col("GUESSES", MMScore_GUESSES),
          Col("GAMES", MMScore_GAMES),
          Col("TRIES", MMScore_TRIES),
          Col("GAVERAGE", MMScore_GAVERAGE),
          Col("USERID", MMScore_USERID),
      },
      {{"MMScore.CDX", "", {
          {"user", "username + dtos(playdate) + playtime", "", true},
          {"best", "gaverage", "", true},
          {"userid", "ntrim(userid) + dtos(playdate) + playtime", "", true},
      }}},
  };
  return desc;
}

}  // namespace peldll
