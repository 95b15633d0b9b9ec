#pragma once
// Linked into every test program of the business code: after each commit
// of a change (pel3dll::SetCommitObserver), every account the change
// touched (through an order header, an allocation row or a client record
// of the data folder) is re-totalled from its invoice and allocation rows
// by the measure of booking, invoicing, allocation and Balance Account
// (didodevo/data/clients/client.h): booked, owed now and owed as at the
// posting. A commit that leaves an account further off its rows than it was
// first seen in the running test fails the test, naming the account and
// the figures. An account is first seen at the first commit that touches
// it: a fixture that wrote an account's rows by hand (so that it stands off
// them) is held to that difference from then on.
//
// A test that writes rows by hand between commands, so that an account
// moves off its rows on purpose, says so where it does with an
// AccountsLeftOff for as long as that holds.
#include <string>

namespace glass_test {

class AccountsLeftOff {
 public:
  // why: what the fixture leaves off, for the reader.
  explicit AccountsLeftOff(const char* why);
  ~AccountsLeftOff();
  AccountsLeftOff(const AccountsLeftOff&) = delete;
  AccountsLeftOff& operator=(const AccountsLeftOff&) = delete;
};

// The account's figures against its re-total: "" when they agree, else
// what differs. account: a paying account's CLIENTREF in the data folder.
std::string AccountDifference(double account);

}  // namespace glass_test
