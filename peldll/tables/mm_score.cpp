#include "peldll/tables/mm_score.h"

namespace peldll {

const TableDesc& MMScore::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "MMScore", .file = "MMScore.dbf"}, MMScoreColumns(), MMScoreIndexes());
  return desc;
}

}  // namespace peldll
