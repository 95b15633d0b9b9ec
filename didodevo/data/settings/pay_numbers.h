#pragma once
// Pay numbers of new users. GCP.PAY_NO holds the last pay number given out;
// a data folder may hold it at 0 while the older copy GLASS.PAY_NO holds the
// last number, and users may carry numbers past both (made by hand or by an
// older setup). A new user's number is one past all of them, so no two users
// share one.
#include <cstdint>
#include <string>

#include "didodevo/data/settings/gcp.h"

namespace didodevo {

// The largest pay number in use: of GCP.PAY_NO (the record gcp stands on),
// GLASS.PAY_NO and every user, inactive ones included.
double LastPayNoInUse(GCP& gcp);

// Gives out the next pay number: one past LastPayNoInUse, written into
// GCP.PAY_NO as the counter's last number.
// REQUIRES: the caller holds the GCP record's lock and commits it.
// 0 when the counter's width holds no further number or it cannot be
// written; *refusal then says why.
int64_t NextPayNo(GCP& gcp, std::string* refusal = nullptr);

}  // namespace didodevo
