#include "helpers/pel3dll/counters.h"

#include <atomic>
#include <cmath>
#include <string>

#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace pel3dll {

namespace {
constexpr int kWriteTries = 3;
// Numbers beyond this many digits do not survive a double.
constexpr int kMaxDigits = 15;

int64_t Failed(const TableRef& t, std::string_view field) {
  LogMessage("Unable to Update Counter " + runtime::Upper(field) + " - File : " + t.name());
  return 0;
}
}  // namespace

std::string CounterFullMessage(const TableRef& t, std::string_view field, int64_t largest) {
  return "Counter " + runtime::Upper(field) + " - File : " + t.name() + " is full: its largest number " +
         std::to_string(largest) + " is given out";
}

int64_t WebGetNextBulkReference(const TableRef& t, std::string_view field, int64_t count, std::string* refusal) {
  xbase::DataServer& s = t.server();
  int pos = s.fieldPos(field);
  if (pos == 0 || s.field(pos).type != 'N' || count < 0) return Failed(t, field);
  int width = s.field(pos).length;
  if (width > kMaxDigits) width = kMaxDigits;
  const int64_t limit = static_cast<int64_t>(std::pow(10.0, width));  // one past the largest number
  if (count >= limit) return Failed(t, field);
  int64_t c = static_cast<int64_t>(s.fieldGet(pos).number());
  if (c < 0) c = 0;
  if (c > limit - 1 - count) {
    // Restarting would hand out numbers already in use.
    const std::string message = CounterFullMessage(t, field, limit - 1);
    LogMessage(message);
    if (refusal != nullptr) *refusal = message;
    return 0;
  }
  for (int i = 0; i < kWriteTries; ++i) {
    (void)s.fieldPut(pos, runtime::Value(static_cast<double>(c + count)));  // read back below
    int64_t r = static_cast<int64_t>(s.fieldGet(pos).number()) - count + 1;
    if (r > c) return r;
  }
  return Failed(t, field);
}

int64_t WebGetNextReference(const TableRef& t, std::string_view field, std::string* refusal) {
  return WebGetNextBulkReference(t, field, 1, refusal);
}

int64_t GetNextReference(const TableRef& t, std::string_view field, std::string* refusal) {
  return WebGetNextBulkReference(t, field, 1, refusal);
}

int64_t SetPayno(int64_t number) {
  static std::atomic<int64_t> payno{0};
  if (number != 0) payno = number;
  return payno;
}

bool SecurityExpand(int64_t rights, int64_t right) { return (rights & right) != 0; }

}  // namespace pel3dll
