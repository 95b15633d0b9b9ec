#include "platform/runtime/date.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>

#include "platform/runtime/ascii.h"

namespace runtime {

namespace {

std::atomic<int> g_epoch{1900};

// Gregorian calendar <-> Julian day number (Fliegel and Van Flandern).
int32_t ToJulian(int y, int m, int d) {
  int a = (14 - m) / 12;
  int yy = y + 4800 - a;
  int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void FromJulian(int32_t jd, int& y, int& m, int& d) {
  int a = jd + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int dd = (4 * c + 3) / 1461;
  int e = c - 1461 * dd / 4;
  int mm = (5 * e + 2) / 153;
  d = e - (153 * mm + 2) / 5 + 1;
  m = mm + 3 - 12 * (mm / 10);
  y = 100 * b + dd - 4800 + mm / 10;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

Date Date::FromYmd(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return Date();
  return Date(ToJulian(year, month, day));
}

Date Date::Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int Date::year() const {
  if (isBlank()) return 0;
  int y, m, d;
  FromJulian(jd_, y, m, d);
  return y;
}
int Date::month() const {
  if (isBlank()) return 0;
  int y, m, d;
  FromJulian(jd_, y, m, d);
  return m;
}
int Date::day() const {
  if (isBlank()) return 0;
  int y, m, d;
  FromJulian(jd_, y, m, d);
  return d;
}
int Date::dayOfWeek() const { return isBlank() ? 0 : int((jd_ + 1) % 7) + 1; }

Date Date::addDays(int32_t days) const { return isBlank() ? Date() : Date(jd_ + days); }

Date Date::addMonths(int months) const {
  if (isBlank()) return Date();
  int y, m, d;
  FromJulian(jd_, y, m, d);
  int total = y * 12 + (m - 1) + months;
  int ny = total / 12, nm = total % 12 + 1;
  if (ny < 1 || ny > 9999) return Date();
  return FromYmd(ny, nm, std::min(d, DaysInMonth(ny, nm)));
}

void SetEpoch(int year) { g_epoch = year; }
int Epoch() { return g_epoch; }

Date CTOD(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int idx = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  for (; i < text.size() && idx < 3; ++i) {
    char c = text[i];
    if (ascii::IsDigit(c)) {
      if (digits[idx] >= 4) return Date();
      parts[idx] = parts[idx] * 10 + (c - '0');
      ++digits[idx];
    } else if (c == '/' || c == '-' || c == '.') {
      if (digits[idx] == 0) return Date();
      ++idx;
    } else if (c == ' ') {
      break;
    } else {
      return Date();
    }
  }
  if (idx != 2 || digits[2] == 0) return Date();
  int year = parts[2];
  if (digits[2] <= 2) {
    int epoch = g_epoch;
    year += epoch / 100 * 100;
    if (year < epoch) year += 100;
  }
  return Date::FromYmd(year, parts[1], parts[0]);
}

std::string DTOC(Date d) {
  if (d.isBlank()) return "  /  /    ";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
  return buf;
}

std::string DTOS(Date d) {
  if (d.isBlank()) return std::string(8, ' ');
  // Every index key of a date is built here: the parts worked out once, no format parsed.
  int y, m, day;
  FromJulian(d.julian(), y, m, day);
  if (y < 0 || y > 9999) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, day);
    return buf;
  }
  std::string out(8, '0');
  for (int i = 3; i >= 0; --i, y /= 10) out[static_cast<size_t>(i)] = static_cast<char>('0' + y % 10);
  out[4] = static_cast<char>('0' + m / 10);
  out[5] = static_cast<char>('0' + m % 10);
  out[6] = static_cast<char>('0' + day / 10);
  out[7] = static_cast<char>('0' + day % 10);
  return out;
}

Date STOD(std::string_view text) {
  if (text.size() < 8) return Date();
  int v[3] = {0, 0, 0};
  const int len[3] = {4, 2, 2};
  size_t pos = 0;
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < len[k]; ++j, ++pos) {
      char c = text[pos];
      if (!ascii::IsDigit(c)) return Date();
      v[k] = v[k] * 10 + (c - '0');
    }
  }
  return Date::FromYmd(v[0], v[1], v[2]);
}

std::string CMonth(int month) {
  static constexpr std::array<const char*, 12> kNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
  return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

std::string CDow(int dow) {
  static constexpr std::array<const char*, 7> kNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
  return dow >= 1 && dow <= 7 ? kNames[dow - 1] : "";
}

Date EndOfMonth(Date d) {
  if (d.isBlank()) return Date();
  return Date::FromYmd(d.year(), d.month(), DaysInMonth(d.year(), d.month()));
}

}  // namespace runtime
