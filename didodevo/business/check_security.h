#pragma once
// The one place that tests a right of the logged-on user. The rights word
// is read from the application object on every call (SetSecurity), so a
// changed word counts from the next check. A right is held when it shares
// any bit with the word; all 32 bits take part.
#include <cstdint>

namespace didodevo {

// A grant right: true when held, or when the right asked for is the
// all-rights value 0x7FFFFFFF (granted to everybody). Refused with warn
// true: the warning box "Access Denied" first.
bool CHECKSECURITY(uint32_t right, bool warn);
// A restriction bit ("Disable Order Pricing"): true when the user is not
// restricted, i.e. the word holds none of its bits; the all-rights word is
// exempt from every restriction. Never shows anything.
bool CHECKSECURITYACCESS(uint32_t right);

}  // namespace didodevo
