#pragma once
// What a client account owes by its aged trial balance figures: the four
// aged amounts less the deposit. A payment made by the balance date lowers
// it by its credit whatever its invoice's age, printed or not (then the
// deposit takes it); one made after waits for the next posting.
#include <fstream>
#include <string>
#include <vector>

#include "didodevo/accounts/money_rights.h"
#include "didodevo/data/clients/client.h"
#include "helpers/pel3dll/log_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::accounts::measure {

inline double Owing(double clientRef) {
  didodevo::CLIENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(clientRef))) return -999999;
  double owing = -c.fieldGet("DEPOSIT").number();
  for (const char* column : {"CURRENTA", "DUEA", "OVERDUEA", "OVERDUE2A"}) owing += c.fieldGet(column).number();
  return runtime::Round(owing, 2);
}

// What it owes now by its real-time figures: booked and the four real-time
// aged amounts. Every invoice and payment counts, whatever its date.
inline double OwingNow(double clientRef) {
  didodevo::CLIENT c;
  if (!c.setOrder("CLREF") || !c.seek(runtime::Value(clientRef))) return -999999;
  double owing = 0;
  for (const char* column : {"BOOKEDA", "CCURRENTA", "CDUEA", "COVERDUEA", "COVERDUE2A"})
    owing += c.fieldGet(column).number();
  return runtime::Round(owing, 2);
}

// The lines of the run's log that name money operation op.
inline std::vector<std::string> MoneyLines(MoneyOperation op) {
  const std::string head = "Accounts: " + std::string(OperationName(op)) + " by ";
  std::vector<std::string> lines;
  std::ifstream in(pel3dll::LogFilePath());
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(head)) lines.push_back(line);
  return lines;
}

}  // namespace didodevo::accounts::measure
