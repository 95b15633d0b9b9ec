/*
 * Computes credit figures, status texts, month counts, notification sums and address lines from
 * its arguments alone. No state is kept between calls, so order does not matter. The two address
 * forms share the postcode formatting but join their parts differently.
 */
#include "didodevo/data/clients/client_rules.h"

#include <algorithm>

#include "platform/runtime/strfuncs.h"

namespace didodevo {

double CreditLeft(double limit, const Exposure& e) {
  // The negated test also sends a NaN limit to 0.
  if (!(limit > 0)) return 0;
  return std::max(0.0, limit - e.Total());
}

std::string CreditStatusText(double limit, const Exposure& e, std::string_view termsText) {
  // Reserved values go first: with any exposure above 0 they would otherwise read as exceeded. A
  // limit equal to the exposure still gets the terms text.
  if (limit == kLimitRefer) return "Refer:";
  if (limit == kLimitStopCredit) return "Stop Credit:";
  if (limit == kLimitClosed) return "Closed:";
  if (limit < e.Total()) return "Limit Exceeded:";
  return std::string(termsText);
}

int MonthsBetween(const runtime::Date& from, const runtime::Date& to) {
  if (from.isBlank() || to.isBlank()) return -1;
  // Days do not count: 31 Dec 2023 to 1 Jan 2024 gives 12 + 1 - 12 = 1.
  return (to.year() - from.year()) * 12 + to.month() - from.month();
}

int64_t NotifyBits(bool email, int64_t emailBit, bool sms, int64_t smsBit) {
  return (email ? emailBit : 0) + (sms ? smsBit : 0);
}

namespace {
std::string PostcodeText(double postcode) { return runtime::NTrim(runtime::Int(postcode)); }
}  // namespace

std::string BranchAddressText(const AddressLine& a) {
  std::string line = runtime::AllTrim(a.line1);
  for (std::string_view part : {a.line2, a.line3}) {
    std::string p = runtime::AllTrim(part);
    if (!p.empty()) line += " " + p;
  }
  std::string suburb = runtime::AllTrim(a.suburb);
  if (!suburb.empty()) line = line.empty() ? suburb : line + ", " + suburb;
  std::string state = runtime::AllTrim(a.state);
  if (!state.empty()) line += " " + state;
  if (a.postcode != 0) line += " " + PostcodeText(a.postcode);
  return line;
}

std::string ClientAddressText(const AddressLine& a) {
  std::string line = runtime::AllTrim(a.line1);
  std::string street2 = runtime::AllTrim(a.line2);
  if (!street2.empty()) line += (line.empty() ? "" : " ") + street2;
  std::string suburb = runtime::AllTrim(a.suburb);
  if (!suburb.empty()) line += (line.empty() ? "" : ", ") + suburb;
  // The space is added even for a blank state, so "Kew" with postcode 3101 becomes "Kew  3101",
  // with two spaces.
  line += " " + runtime::AllTrim(a.state);
  if (a.postcode != 0) line += " " + PostcodeText(a.postcode);
  return line;
}

}  // namespace didodevo
