/*
 * Copies the branch table into memory once and answers lookups by branch number from that copy, so
 * later changes to the table are not seen. The text getters first move the shared pointer with
 * SETPOINTER and then read through AtPointer, so GETPOINTER afterwards tells which entry was
 * looked up last.
 */
#include "didodevo/data/clients/branch_data.h"

#include "didodevo/data/clients/branch.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo {

BRANCHDATA::BRANCHDATA() {
  BRANCH branches;
  if (!branches.isOpen()) return;
  // Record order, whatever order the table opens in.
  branches.setOrder(0);
  for (bool more = branches.goTop(); more && !branches.eof(); more = branches.skip(1)) {
    if (branches.deleted()) continue;
    // The braced values go by position and must keep BranchEntry's member order.
    entries_.push_back({runtime::AllTrim(branches.fieldGet("BRANCHNAME").text()), branches.SHOWLABEL(),
                        branches.SHOWTICKET(), branches.SHOWBRANCH(), branches.fieldGet("BRANCHREF").number()});
  }
  branches.close();
}

void BRANCHDATA::SETPOINTER(double branchRef) {
  // Cleared first, so a number without an entry leaves 0 and not the previous hit.
  pointer_ = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].branchRef == branchRef) {
      pointer_ = static_cast<int>(i + 1);
      return;
    }
  }
}

const BranchEntry* BRANCHDATA::AtPointer() const {
  // The pointer counts from 1: pointer 3 is entries_[2], and 0 gives null.
  return pointer_ > 0 ? &entries_[static_cast<size_t>(pointer_ - 1)] : nullptr;
}

std::string BRANCHDATA::GETLABELFILE(double branchRef) {
  SETPOINTER(branchRef);
  const BranchEntry* e = AtPointer();
  return e ? e->labelFile : std::string();
}

std::string BRANCHDATA::GETCUTTINGTICKETFILE(double branchRef) {
  SETPOINTER(branchRef);
  const BranchEntry* e = AtPointer();
  return e ? e->ticketFile : std::string();
}

std::string BRANCHDATA::GETBRANCHNAME(double branchRef) {
  SETPOINTER(branchRef);
  const BranchEntry* e = AtPointer();
  return e ? e->name : std::string();
}

std::vector<std::pair<std::string, double>> BRANCHDATA::GETBRANCHARRAY() const {
  std::vector<std::pair<std::string, double>> out;
  out.reserve(entries_.size());
  for (const BranchEntry& e : entries_) out.emplace_back(e.name, e.branchRef);
  return out;
}

}  // namespace didodevo
