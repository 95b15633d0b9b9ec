#include "peldll/tables/diary.h"

namespace peldll {

const TableDesc& Diary::Description() {
  // Every tag but DDATE holds only the rows that carry its reference.
  static const TableDesc desc{
      "Diary", "Diary.dbf", Folder::Data, true, 1,
      {
          Col("COMPREF", Diary_COMPREF),
          Col("CONTACTREF", Diary_CONTACTREF),
          Col("DESCRIPT", Diary_DESCRIPT),
          Col("DIARYDATE", Diary_DIARYDATE),
          Col("FLAG", Diary_FLAG),
          Col("NOTES", Diary_NOTES),
          Col("PAY_NO", Diary_PAY_NO),
          Col("QUOTEREF", Diary_QUOTEREF),
          Col("REASON", Diary_REASON),
          Col("TIMEHOUR", Diary_TIMEHOUR),
          Col("TIMEMIN", Diary_TIMEMIN),
          Col("TRANREF", Diary_TRANREF),
          Col("ACCREF", Diary_accref),
      },
      {{"DIARY.CDX", "", {
          {"DTRAN", "STR(TRANREF,8) + DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", ".NOT. EMPTY(TRANREF)", true},
          {"DCOMP", "STR(COMPREF,8) + DTOS(DIARYDATE)+STR(TIMEHOUR,2) +STR(TIMEMIN,2)", ".NOT. EMPTY(COMPREF)", true},
          {"DCONT", "STR(CONTACTREF,6) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(CONTACTREF)", true},
          {"DBROK", "STR(PAY_NO,4) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(PAY_NO)", true},
          {"DBROKP", "STR(PAY_NO,4) + DTOS(DIARYDATE)+STR(TIMEHOUR,2)+STR(TIMEMIN,2)", ".NOT. EMPTY(PAY_NO)", true},
          {"DDATE", "DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", "", true},
          {"DQUOTE", "STR(QUOTEREF,6) + DTOS(DIARYDATE) + STR(TIMEHOUR,2) + STR(TIMEMIN,2)", ".NOT. EMPTY(QUOTEREF)", true},
          {"daccref", "STR(ACCREF,6) + DTOS(DIARYDATE)+STR(TIMEHOUR,2) +STR(TIMEMIN,2)", ".not. empty(accref)", true},
      }}},
  };
  return desc;
}

}  // namespace peldll
