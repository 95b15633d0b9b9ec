#pragma once
// MMScore: the scores of the code-breaking game ("MMScore.dbf" in the data
// folder): who played, when, on what board, and the counts with the average.
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace peldll {

#define TABLE_COLUMNS MMScore, "peldll/tables/mm_score.def"
#include "peldll/tables/table_columns.h"

class MMScore : public dbServerCommon {
 public:
  explicit MMScore(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description() { return MMScoreDescription(); }
};

}  // namespace peldll
