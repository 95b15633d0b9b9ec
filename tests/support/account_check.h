#pragma once
// Linked into every test program of the business code: after each commit
// of a change (pel3dll::SetCommitObserver), every account the change
// touched (through an order header, an allocation row or a client record
// of the data folder) is re-totalled from its invoice and allocation rows
// by the measure of booking, invoicing, allocation and Balance Account
// (didodevo/data/clients/client.h): booked, owed now and owed as at the
// posting; its BALANCEA is its four aged buckets. Every order the change
// touched (through its header, its lines or their services) is held to its
// own re-total (didodevo/orders/invoice_balance.h): COST from its goods
// lines and services, raised to the client's minimum order value; PAID
// from its payment lines; BAL from its totals. After a posting (the
// settings' ATBDATE moved) each account whose record it wrote holds the
// posted-only figures (OD120-OD240, NOTALLOC) a posting as at that date
// writes. A commit that leaves any of these off fails the running test,
// naming the account or order and the figures.
//
// Each test starts from a sound folder. The first commit that touches an
// account or order in a test is judged against the folder as that commit
// found it (the records it wrote taken as they stood before it): what
// stood off then is the fixture's start, written by hand before any
// command, and the commit may not move it; a commit that makes an account
// or order off (its very first wrong commit too) fails. A record a commit
// made whole (a fixture's client, or an order header with no line of it in
// the same commit) starts as it was made. Each figure is then held to its
// start until a command mends it, and to none after.
//
// A fixture may declare its start at once with DeclareStartingFigures
// after its writes. A test that writes rows by hand through a change or an
// edit (which the check sees as commits), or re-totals an order without
// its account, says so where it does with an AccountsLeftOff: nothing is
// checked while one is alive (nor does a commit hold the order's record to
// its account, pel3dll::SetCommitRule), and what stands when it ends is
// declared the new start.
#include <string>
#include <utility>
#include <vector>

#include "helpers/pel3dll/scoped_change.h"

namespace glass_test {

class AccountsLeftOff {
 public:
  // why: what the fixture leaves off, for the reader.
  explicit AccountsLeftOff(const char* why);
  ~AccountsLeftOff();
  AccountsLeftOff(const AccountsLeftOff&) = delete;
  AccountsLeftOff& operator=(const AccountsLeftOff&) = delete;

 private:
  std::vector<std::pair<std::string, pel3dll::CommitRule>> rules_;  // taken away while alive
};

// The data folder (pel3dll::SetDataPath) as it stands now is the start of
// the running test: every account's and order's difference from its
// re-total is declared. why: what the fixture wrote by hand, for the reader.
void DeclareStartingFigures(const char* why);

// The account's figures against its re-total: "" when they agree, else
// what differs. account: a paying account's CLIENTREF in the data folder.
std::string AccountDifference(double account);
// The order's figures against its own re-total, as the commit check holds
// them: "" when they agree (or the order is locked), else what differs.
std::string OrderDifference(double order);

}  // namespace glass_test
