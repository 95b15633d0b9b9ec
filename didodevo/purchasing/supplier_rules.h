#pragma once
// The creditor rules that need no window: what stops a creditor being
// deleted, the company's stock supplier, and the code tables a creditor's
// and a purchase order's drop-down lists offer.
#include <cstdint>
#include <string>

#include "peldll/tables/db_server.h"
#include "platform/runtime/value.h"

namespace didodevo::purchasing {

// "CURRENCY TYPES" and "PURCHASE ORDER STATUS" as {text, element number}
// pairs, read on first use and kept while the program runs.
const runtime::Array& ACURRENCY();
const runtime::Array& APOSTATUS();
// Forgets every kept list of this file (a new data folder).
void ForgetPurchaseCodeTables();

// Why the creditor cannot be deleted: "Creditor Is In Use - Cannot Delete!
// - Purchase Order : n" while a purchase order names it, "... - Purchase
// Order Item : n" while only an item does; empty when nothing names it.
std::string SupplierInUse(double supplier);

// Deletes the creditor at record recno of suppliers when nothing names it,
// in one change: the creditor and the purchase-order counter are held
// (a new purchase order takes the counter first) while the check runs and
// the record goes. Empty when deleted; else why not (in use, or a record
// held elsewhere).
std::string DeleteSupplier(peldll::dbServerData& suppliers, uint32_t recno);

// Writes supplier into GCP.PREFERSUP under the settings record's lock;
// false (told by the lock) when the record is held elsewhere.
bool SetPreferredSupplier(double supplier);

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// Whether the logged-on user may open the purchase order raised by payNo:
// with "Allow Access To All Purchase Orders", or when it is the user's own
// or nobody's (0). Refused: "Access Denied" is told.
bool MayOpenPurchaseOrder(double payNo);
// Whether the logged-on user may raise a purchase order (the Purchase
// Orders right); refused: "Access Denied" is told.
bool MayAddPurchaseOrder();

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// The container code tables as {text, element number} pairs, read on
// first use and kept: "VESSEL", "CONTAINER TYPE", "PACKING", "INTERLEAVE".
const runtime::Array& AVESSEL();
const runtime::Array& ACONTAINERTYPE();
const runtime::Array& APACKING();
const runtime::Array& AINTERLEAVE();

}  // namespace didodevo::purchasing

namespace didodevo::purchasing {

// Our account status in a supplier's reply (G072): true when above 0. "0"
// or "-1" warns "There appears to be a problem with your account, please
// call <Name> on <phone>", "-2" "Your account is closed, please call ...";
// anything else is false untold. name and phone: the supplier's.
bool CORVANSUPPLIERACCESSOK(const std::string& g072, const std::string& name, const std::string& phone);

}  // namespace didodevo::purchasing
