#include "peldll/tables/diary.h"

namespace peldll {

const TableDesc& Diary::Description() {
  static const TableDesc desc = MakeTableDesc(
      {.className = "Diary", .file = "Diary.dbf"}, DiaryColumns(), DiaryIndexes());
  return desc;
}

}  // namespace peldll
