#include "peldll/tables/diary.h"

namespace peldll {

const TableDesc& Diary::Description() {
  // Every tag but DDATE holds only the rows that carry its reference.
  static const TableDesc desc = MakeTableDesc(
      {.className = "Diary", .file = "Diary.dbf"}, DiaryColumns(),
      {{"DIARY.CDX", "", {
          {"DTRAN", "STR(TRANREF,8) + DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", ".NOT. EMPTY(TRANREF)", true},
          {"DCOMP", "STR(COMPREF,8) + DTOS(DIARYDATE)+STR(TIMEHOUR,2) +STR(TIMEMIN,2)", ".NOT. EMPTY(COMPREF)", true},
          {"DCONT", "STR(CONTACTREF,6) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(CONTACTREF)", true},
          {"DBROK", "STR(PAY_NO,4) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(PAY_NO)", true},
          {"DBROKP", "STR(PAY_NO,4) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(PAY_NO)", true},
          {"DDATE", "DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", "", true},
          {"DQUOTE", "STR(QUOTEREF,6) + DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", ".NOT. EMPTY(QUOTEREF)", true},
          {"daccref", "STR(ACCREF,6) + DTOS(DIARYDATE)+STR(TIMEHOUR,2) +STR(TIMEMIN,2)", ".not. empty(accref)", true},
      }}});
  return desc;
}

}  // namespace peldll
