#pragma once
// The payments' allocated amounts rebuilt from their allocation lines (the
// order-item rows that carry the payment's PAYREF): an allocation line of
// 0.00 is deleted, the others are summed into the payment's ALLOCATED. A
// payment whose AMOUNT is 0 while its lines allocate money keeps its 0 and
// is listed, for someone to enter what was received. Each line and each
// payment changes on its own, under its own lock; one held on another
// workstation is listed and left as it was.
#include <functional>
#include <string>
#include <vector>

namespace didodevo {
class DELIVERY;
class PAYMENT;
}  // namespace didodevo

namespace didodevo::commands {

struct PaymentScan {
  size_t payments = 0;              // payments walked
  size_t changed = 0;               // payments whose ALLOCATED changes
  size_t zeroLines = 0;             // allocation lines of 0.00 deleted
  std::vector<long> withoutAmount;  // AMOUNT 0 while the lines allocate money
  std::vector<std::string> held;    // rows held elsewhere, left as they were
  bool stopped = false;             // advance() said stop
  std::string unread;               // a payment's lines could not all be read: the walk stopped there
};

// Walks every payment (PAYMENT in record order, lines in any order: the
// lines are found by their tag "DPAYREF", confirmed from the rows as
// accounts::AllocationRowReader does; a payment's lines that could not all
// be read stop the walk there, with unread the refusal). With write false it only counts
// what a run would change. advance runs once per payment before it is
// changed; false stops the walk there (every payment is whole either way).
PaymentScan ScanPayments(didodevo::PAYMENT& payments, didodevo::DELIVERY& lines, bool write,
                         const std::function<bool()>& advance = {});

}  // namespace didodevo::commands
