#pragma once
// Calendar dates as Julian day numbers, the representation the tables and
// their index keys use. Julian day 0 is the blank date.
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(int32_t julian) : jd_(julian > 0 ? julian : 0) {}

  // A calendar date; an impossible one (31/02, month 13, year 0) gives the blank date.
  static Date FromYmd(int year, int month, int day);
  static Date Today();

  constexpr int32_t julian() const { return jd_; }
  constexpr bool isBlank() const { return jd_ == 0; }

  // Calendar parts; 0 for the blank date.
  int year() const;
  int month() const;
  int day() const;
  // 1 = Sunday ... 7 = Saturday; 0 for the blank date.
  int dayOfWeek() const;

  // Blank dates stay blank.
  Date addDays(int32_t days) const;
  // Adds calendar months; a day past the end of the target month becomes its last day.
  Date addMonths(int months) const;

  friend constexpr bool operator==(Date a, Date b) { return a.jd_ == b.jd_; }
  friend constexpr auto operator<=>(Date a, Date b) { return a.jd_ <=> b.jd_; }

 private:
  int32_t jd_ = 0;
};

// Two-digit years in CTOD fall in the 100 years from this one: with 1960,
// "59" is 2059 and "60" is 1960. The default is 1900; the system sets 1960.
void SetEpoch(int year);
int Epoch();

// "dd/mm/yyyy" (also "d/m/yy", "dd-mm-yyyy", "dd.mm.yyyy"), leading blanks
// and anything after a blank that ends the year ignored; anything else, and
// an impossible date such as "31/02/2020", is the blank date.
Date CTOD(std::string_view text);
// "dd/mm/yyyy"; "  /  /    " for the blank date.
std::string DTOC(Date d);
// "YYYYMMDD"; eight blanks for the blank date.
std::string DTOS(Date d);
// Inverse of DTOS; blanks or an invalid text give the blank date.
Date STOD(std::string_view text);

// "January" ... "December"; empty for 0 or out of range.
std::string CMonth(int month);
// "Sunday" ... "Saturday" for dayOfWeek 1..7; empty otherwise.
std::string CDow(int dow);
// Last day of the month of d (blank stays blank).
Date EndOfMonth(Date d);

}  // namespace runtime
