#pragma once
// What a client account owes by its aged trial balance figures: the four
// aged amounts less the deposit. A payment lowers it by its credit whatever
// its invoice's age, printed or not (then the deposit takes it).
#include "didodevo/data/clients/client.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts::measure {

inline double Owing(double clientRef) {
  didodevo::CLIENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(clientRef))) return -999999;
  double owing = -c.fieldGet("DEPOSIT").number();
  for (const char* column : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) owing += c.fieldGet(column).number();
  return runtime::Round(owing, 2);
}

}  // namespace didodevo::accounts::measure
