/*
 * Rebuilds each payment's ALLOCATED from the lines that carry its PAYREF. For a payment the lines
 * are read in full first, then those of zero credit are deleted, and last the sum is compared with
 * the stored figure and written if it differs. Rows that cannot be locked or written go to held
 * and the walk continues.
 */
#include "didodevo/commands/payment_reallocation.h"

#include "didodevo/accounts/allocation_service.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

double Number(peldll::TableObject& t, const char* column) { return t.fieldGet(column).number(); }

}  // namespace

PaymentScan ScanPayments(didodevo::PAYMENT& payments, didodevo::DELIVERY& lines, bool write,
                         const std::function<bool()>& advance) {
  PaymentScan scan;
  (void)payments.setOrder(0);
  accounts::AllocationRowReader reader(lines);
  for (payments.goTop(); !payments.eof(); payments.skip()) {
    if (payments.deleted()) continue;
    if (advance && !advance()) {
      scan.stopped = true;
      break;
    }
    ++scan.payments;
    const uint32_t payment = payments.recNo();
    const double payref = Number(payments, "PAYREF");
    const std::optional<std::vector<accounts::AllocationRow>> rows = reader.Of(payref, &scan.unread);
    // A payment whose lines could not all be read: nothing is written from
    // it on (its ALLOCATED would be summed short).
    if (!rows) break;
    double sum = 0;
    // Kept apart so that deleting starts only after the rows are read. A zero line that stays
    // because it is held does not alter the sum.
    std::vector<uint32_t> zero;
    for (const accounts::AllocationRow& r : *rows) {
      if (r.credit == 0) {
        zero.push_back(r.rec);
      } else {
        sum += r.credit;
      }
    }
    // Adding decimals in binary leaves traces: 0.1 + 0.2 is not exactly 0.3. Without rounding, the
    // exact comparison with ALLOCATED below would see a change where there is none.
    sum = runtime::Round(sum, 2);
    const std::string name = "Payment " + runtime::NTrim(payref);
    for (const uint32_t rec : zero) {
      if (!write) {
        ++scan.zeroLines;
        continue;
      }
      (void)lines.goTo(rec);
      pel3dll::RecordEdit edit(lines, pel3dll::EditMode::kLock, nullptr);
      if (!edit || !edit.deleteRecord() || !edit.commit(xbase::kNotifyRecordChange)) {
        scan.held.push_back("Allocation line " + std::to_string(rec) + " of " + name);
        continue;
      }
      ++scan.zeroLines;
    }
    (void)payments.goTo(payment);
    // Only listed: ALLOCATED is still brought up to date below, and AMOUNT is not touched.
    const bool noAmount = Number(payments, "AMOUNT") == 0 && sum != 0;
    if (noAmount) scan.withoutAmount.push_back(static_cast<long>(payref));
    if (Number(payments, "ALLOCATED") == sum) continue;
    if (!write) {
      ++scan.changed;
      continue;
    }
    pel3dll::RecordEdit edit(payments, pel3dll::EditMode::kLock, nullptr);
    if (!edit || !edit.put("ALLOCATED", sum) || !edit.commit(xbase::kNotifyRecordChange)) {
      scan.held.push_back(name);
      continue;
    }
    ++scan.changed;
  }
  return scan;
}

}  // namespace didodevo::commands
