/*
 * Guards creditor and purchase-order records and keeps the lists their drop-downs offer. The six
 * code tables share one cache, each filled when first asked for and all emptied together. Deleting
 * a creditor takes its locks first and checks afterwards, so SupplierInUse searches the orders
 * while DeleteSupplier holds the counter. The access checks at the end change no record: they
 * answer yes or no and may tell the user why.
 */
#include "didodevo/purchasing/supplier_rules.h"

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {
runtime::Array& Kept(int which) {
  // One slot for each accessor below, 0 to 5. A new table needs its own slot, and both this size
  // and the bound in ForgetPurchaseCodeTables must grow with it.
  static runtime::Array lists[6];
  return lists[which];
}
const runtime::Array& KeptTable(int which, const char* title) {
  runtime::Array& list = Kept(which);
  // A table that expands to nothing stays empty here, so it is read again at the next call.
  if (list.empty()) list = pel3dll::TableExpand(title, 2);
  return list;
}

// The first record of server in order whose key begins with key; 0 when none.
double FirstWith(peldll::dbServerData& server, const char* order, const std::string& key, const char* field) {
  if (!server.isOpen() || !server.setOrder(order)) return 0;
  if (!server.seek(runtime::Value(key)) || server.eof()) return 0;
  const runtime::Value v = server.fieldGet(field);
  // -1 stands for a record that was found but carries no number, so the caller still sees a hit;
  // SupplierInUse prints it as 0.
  return v.isNumber() && v.number() != 0 ? v.number() : -1;
}
}  // namespace

const runtime::Array& ACURRENCY() { return KeptTable(0, "CURRENCY TYPES"); }
const runtime::Array& APOSTATUS() { return KeptTable(1, "PURCHASE ORDER STATUS"); }
const runtime::Array& AVESSEL() { return KeptTable(2, "VESSEL"); }
const runtime::Array& ACONTAINERTYPE() { return KeptTable(3, "CONTAINER TYPE"); }
const runtime::Array& APACKING() { return KeptTable(4, "PACKING"); }
const runtime::Array& AINTERLEAVE() { return KeptTable(5, "INTERLEAVE"); }
void ForgetPurchaseCodeTables() {
  for (int i = 0; i < 6; ++i) Kept(i).clear();
}

std::string SupplierInUse(double supplier) {
  if (supplier == 0) return {};
  // The key is text padded to six places: 42 is sought as four blanks and then "42".
  const std::string key = runtime::Str(supplier, 6);
  const std::string head = "Creditor Is In Use - Cannot Delete! - ";
  PURCHASEORDER orders;
  if (const double po = FirstWith(orders, "PSREFNUM", key, "PREFNUM"); po != 0)
    return head + "Purchase Order : " + runtime::NTrim(po < 0 ? 0 : po);
  PITEMS items;
  if (const double po = FirstWith(items, "ISPREF", key, "PREFNUM"); po != 0)
    return head + "Purchase Order Item : " + runtime::NTrim(po < 0 ? 0 : po);
  return {};
}

std::string DeleteSupplier(peldll::dbServerData& suppliers, uint32_t recno) {
  GLASS counter;  // outlives the change that holds it
  pel3dll::ScopedChange change(nullptr);
  if (counter.isOpen() && !counter.eof()) (void)change.lock(counter, pel3dll::Rank::kBalance);
  const uint32_t rec = change.lock(suppliers, recno, pel3dll::Rank::kHeader);
  if (!change) {
    const std::string why = change.failure().message();
    return why.empty() ? std::string("Unable to Lock Record - File : SUPPLIER: Record In Use") : why;
  }
  // With the locks held, a record already gone counts as deleted, so the answer is empty.
  if (suppliers.eof() || suppliers.deleted()) return {};
  const runtime::Value number = suppliers.fieldGet("SREFNUM");
  if (std::string use = SupplierInUse(number.isNumber() ? number.number() : 0); !use.empty()) return use;
  if (!change.deleteRecord(suppliers, rec) || !change.commit()) {
    const std::string why = change.failure().message();
    return why.empty() ? std::string("Unable to Delete Record - File : SUPPLIER") : why;
  }
  return {};
}

bool SetPreferredSupplier(double supplier) {
  GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) return false;
  pel2dll::RecordEdit edit(gcp, pel2dll::EditMode::kLock);
  if (!edit) return false;
  edit.wrote(gcp.fieldPut("PREFERSUP", supplier));
  return edit.commit(0);
}

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

bool MayOpenPurchaseOrder(double payNo) {
  // The right is asked quietly first, since a user without it may still open their own order. Only
  // for somebody else's order is it asked again with true, which tells the refusal.
  if (CHECKSECURITY(didodevo::rights::kAllPurchaseOrders, false)) return true;
  if (payNo == 0 || payNo == static_cast<double>(pel3dll::SetPayno())) return true;
  return CHECKSECURITY(didodevo::rights::kAllPurchaseOrders, true);
}

bool MayAddPurchaseOrder() { return CHECKSECURITY(didodevo::rights::kPurchaseOrders, true); }

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

bool CORVANSUPPLIERACCESSOK(const std::string& g072, const std::string& name, const std::string& phone) {
  const std::string status = runtime::AllTrim(g072);
  // Any number above 0 passes. The refusals below compare the trimmed text itself, so "-2" warns
  // of a closed account, while "-3" or a blank answers false with no message.
  if (runtime::Val(status) > 0) return true;
  const std::string who = runtime::Proper(runtime::AllTrim(name)) + " on " + runtime::AllTrim(phone);
  if (status == "0" || status == "-1") {
    pel2dll::WarningMessage("There appears to be a problem with your account, please call " + who);
  } else if (status == "-2") {
    pel2dll::WarningMessage("Your account is closed, please call " + who);
  }
  return false;
}

}  // namespace didodevo::purchasing
