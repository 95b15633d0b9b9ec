#pragma once
// Diary: dated and timed notes about a company, contact, quote,
// transaction, account and user ("Diary.dbf" with its memo file in the data
// folder). Time of day is two numbers, hour and minute.
#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat Diary_COMPREF = Numeric8;
inline constexpr ColumnFormat Diary_CONTACTREF = Numeric6;
inline constexpr ColumnFormat Diary_DESCRIPT = Character50;
inline constexpr ColumnFormat Diary_DIARYDATE = OwnFormat("DIARYDATE", "Diarydate", "Diary_DIARYDATE", 'D', 8);
inline constexpr ColumnFormat Diary_FLAG = OwnFormat("FLAG", "Flag", "Diary_FLAG", 'L', 1);
inline constexpr ColumnFormat Diary_NOTES = OwnFormat("NOTES", "Notes", "Diary_NOTES", 'M', 10);
inline constexpr ColumnFormat Diary_PAY_NO = Numeric4;
inline constexpr ColumnFormat Diary_QUOTEREF = Numeric6;
inline constexpr ColumnFormat Diary_REASON = Numeric2;
inline constexpr ColumnFormat Diary_TIMEHOUR = Numeric2;
inline constexpr ColumnFormat Diary_TIMEMIN = Numeric2;
inline constexpr ColumnFormat Diary_TRANREF = Numeric8;
inline constexpr ColumnFormat Diary_accref = Numeric6;

class Diary : public dbServerCommon {
 public:
  explicit Diary(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();
};

}  // namespace peldll
