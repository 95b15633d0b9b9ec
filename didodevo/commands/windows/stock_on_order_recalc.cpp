/*
 * Compares each stock size's stored quantity on order with the sum of its open purchase lines and
 * writes the sum where they differ. Each size is an edit of its own, so one that fails is listed
 * and the walk goes on, and a stop needs no undoing. The command gives this worker and its two
 * texts to RunCountedCommand.
 */
#include "didodevo/commands/windows/stock_on_order_recalc.h"

#include <cmath>

#include "didodevo/commands/counts_text.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/stock/stock_size.h"
#include "helpers/pel3dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::commands {

namespace {

// The open quantity of an item code: the lines of the tag "itemcode" hold
// only lines not received that carry a code.
double OpenQuantity(didodevo::PITEMS& lines, double itemCode) {
  // Code 0 means the size has no code; the order holds no such lines, so it counts as nothing on
  // order.
  if (itemCode == 0 || !lines.seek(runtime::Value(itemCode))) return 0;
  double sum = 0;
  for (; !lines.eof() && lines.fieldGet("ITEMCODE").number() == itemCode; lines.skip()) {
    if (!lines.deleted()) sum += lines.fieldGet("QUANT").number();
  }
  // The sum is cut, not each line: 2.6 and 2.6 make 5.2 and give 5, where cutting each line first
  // would give 4.
  return std::trunc(sum);
}

}  // namespace

OnOrderCounts RecalcStockOnOrder(bool write, const std::function<bool()>& advance) {
  OnOrderCounts n;
  didodevo::STOCKSIZE sizes;
  didodevo::PITEMS lines;
  if (!sizes.isOpen()) {
    n.status = xbase::Status::Error("The Stock Sizes Table Could Not Be Opened");
    return n;
  }
  // OpenQuantity relies on this order twice: to leave out received lines and to find the lines of
  // one code side by side.
  if (!lines.isOpen() || !lines.setOrder("itemcode")) {
    n.status = xbase::Status::Error("The Purchase Order Items Table Could Not Be Opened");
    return n;
  }
  for (sizes.goTop(); !sizes.eof(); sizes.skip()) {
    if (sizes.deleted()) continue;
    if (advance && !advance()) {
      n.stopped = true;
      break;
    }
    ++n.walked;
    const double code = sizes.fieldGet("ITEMCODE").number();
    const double onOrder = OpenQuantity(lines, code);
    if (sizes.fieldGet("ONORDER").number() == onOrder) continue;
    if (write) {
      pel3dll::RecordEdit edit(sizes, pel3dll::EditMode::kLock, nullptr);
      // A failed lock, a value refused by the column and a failed commit all end in held, and the
      // continue keeps them out of changed.
      if (!edit || !edit.put("ONORDER", runtime::Value(onOrder)) || !edit.commit(xbase::kNotifyRecordChange)) {
        n.held.push_back("Item Code " + runtime::NTrim(code));
        continue;
      }
    }
    ++n.changed;
  }
  return n;
}

OnOrderAnswer RecalcStockOnOrderCommand(QWidget* owner) {
  return RunCountedCommand<OnOrderCounts>(
      owner, didodevo::rights::kStock, "Stock", "Re-Calculate Stock On Order", "Re-Calculate Stock On Order",
      RecalcStockOnOrder,
      [](const OnOrderCounts& plan) {
        return "Confirm Re-Calculate? " + Count(plan.changed, "stock size", "stock sizes") + " of " +
               std::to_string(plan.walked) + " will get a new quantity on order.";
      },
      [](const OnOrderCounts& done) {
        std::string told = Count(done.changed, "stock size", "stock sizes") + " given a new quantity on order.";
        if (!done.held.empty()) {
          std::string names;
          for (const std::string& h : done.held) names += (names.empty() ? "" : ", ") + h;
          told += "\nIn use on another workstation or too large, left as they were: " + names + ".";
        }
        return told;
      });
}

}  // namespace didodevo::commands
