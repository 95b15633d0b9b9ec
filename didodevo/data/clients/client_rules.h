#pragma once
// The client account's rules over plain values, so a table of cases can
// check them without a table: remaining credit, the credit status text,
// the age of an amount in months, the order notification bits and the
// one-line texts of addresses.
#include <cstdint>
#include <string>
#include <string_view>

#include "didodevo/data/money.h"
#include "platform/runtime/date.h"

namespace didodevo {

// LIMIT's reserved values; any positive value is a total credit limit.
inline constexpr double kLimitRefer = 0;
inline constexpr double kLimitStopCredit = -1;
inline constexpr double kLimitClosed = -2;

// The real-time exposure the limit is measured against, summed in this
// order: COVERDUE2 + COVERDUE + CDUE + CCURRENT + BOOKED.
struct Exposure {
  double coverdue2 = 0, coverdue = 0, cdue = 0, ccurrent = 0, booked = 0;
  double Total() const { return coverdue2 + coverdue + cdue + ccurrent + booked; }
};

// Credit left under the total limit: 0 for a limit of 0 or below (refer,
// stop credit, closed), else limit - exposure, never below 0.
double CreditLeft(double limit, const Exposure& e);

// "Refer:" for 0, "Stop Credit:" for -1, "Closed:" for -2; otherwise
// "Limit Exceeded:" when the limit is below the exposure, else the terms text.
std::string CreditStatusText(double limit, const Exposure& e, std::string_view termsText);

// Whole calendar months from the month of `from` to the month of `to`
// ((year difference) x 12 + month difference); -1 when either is empty.
int MonthsBetween(const runtime::Date& from, const runtime::Date& to);

// Order notification bits of one event: the e-mail bit when email, the SMS
// bit when sms, summed.
int64_t NotifyBits(bool email, int64_t emailBit, bool sms, int64_t smsBit);

// The parts of a one-line address, each trimmed by the caller or not.
struct AddressLine {
  std::string_view line1, line2, line3;  // street lines
  std::string_view suburb;
  std::string_view state;
  double postcode = 0;
};
// Branch form: line1; " " line2 and " " line3 when not empty; the suburb
// after ", " (alone while the line is still empty); " " state when not
// empty; " " postcode when not 0, as a whole number. Only the suburb looks
// at whether the line is still empty.
std::string BranchAddressText(const AddressLine& a);
// Client form: line1; line2 after " " when the text so far is not empty
// (alone otherwise); the suburb after ", " when the text so far is not
// empty; " " and the state, always; " " and the postcode when not 0.
std::string ClientAddressText(const AddressLine& a);

}  // namespace didodevo
