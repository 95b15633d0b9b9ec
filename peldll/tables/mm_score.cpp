#include "peldll/tables/mm_score.h"

namespace peldll {

const TableDesc& MMScore::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "MMScore", .file = "MMScore.dbf"}, MMScoreColumns(),
      {{"MMScore.CDX", "", {
          {"user", "username + dtos(playdate) + playtime", "", true},
          {"best", "gaverage", "", true},
          {"userid", "ntrim(userid) + dtos(playdate) + playtime", "", true},
      }}});
  return desc;
}

}  // namespace peldll
