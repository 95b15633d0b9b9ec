#include "didodevo/data/settings/pay_numbers.h"

#include <algorithm>
#include <cmath>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "helpers/pel3dll/counters.h"

namespace didodevo {

double LastPayNoInUse(GCP& gcp) {
  double last = std::max(0.0, gcp.fieldGet("PAY_NO").number());
  {
    GLASS glass;
    if (glass.isOpen() && !glass.eof() && glass.fieldPos("PAY_NO") > 0)
      last = std::max(last, glass.fieldGet("PAY_NO").number());
    glass.close();
  }
  USERS users;
  // The tag "PAY_NO" holds every user; its last is the largest number.
  if (users.isOpen() && users.setOrder("PAY_NO") && users.goBottom() && !users.eof())
    last = std::max(last, users.fieldGet("PAY_NO").number());
  users.close();
  return last;
}

int64_t NextPayNo(GCP& gcp, std::string* refusal) {
  const double last = LastPayNoInUse(gcp);
  const int pos = gcp.fieldPos("PAY_NO");
  if (pos > 0 && gcp.fieldGet(pos).number() < last) {
    // The counter learns the last number in use; one too wide for it leaves it full.
    if (!gcp.fieldPut(pos, runtime::Value(last))) {
      const auto largest = static_cast<int64_t>(std::pow(10.0, gcp.field(pos).length)) - 1;
      if (refusal != nullptr) *refusal = pel3dll::CounterFullMessage(gcp, "PAY_NO", largest);
      return 0;
    }
  }
  return pel3dll::GetNextReference(gcp, "PAY_NO", refusal);
}

}  // namespace didodevo
