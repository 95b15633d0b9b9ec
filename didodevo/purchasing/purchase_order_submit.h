#pragma once
// Handing a purchase order to a supplier that runs this system: the order
// as one field-encoded record (action, header, then each item followed by
// its services), sent over the supplier's element channel or written,
// sealed, as the exchange file "<order>.csi" for an e-mail.
#include <string>

#include "didodevo/purchasing/supplier_web.h"

namespace didodevo::purchasing {

// The record of purchase order prefnum for the supplier (cost prices only
// when its USEOPC is set); empty when the order has no items. A read of it
// that failed (a table held elsewhere, a damaged tag) leaves the record
// short: the caller asks pel3dll::OutputRefused before it judges or sends.
std::string PurchaseOrderRecord(double prefnum, peldll::Supplier& supplier, const std::string& user);

// True when the supplier has host, port, server path and our account.
bool SupplierCanTakeOrders(xbase::DataServer& supplier);

// Sends the record over the element channel and stores the reply as a
// status reply, with EXTSUBMIT the day, in one edit; what to tell is in
// told when nothing was stored. A reply that gave the supplier's number but
// could not be stored is kept: the next submit of the order stores it and
// sends nothing (a supplier of this system answers an order sent again with
// the order it made).
// An answer lost on the way (late, cut, unreadable, an error page) is
// asked for once by sending the order again, which the supplier answers
// with the order it made; lost again, kAnswerLostText is told.
OrderStatusResult SubmitPurchaseOrder(peldll::Supplier& supplier, double prefnum, const std::string& record);
inline constexpr char kAnswerLostText[] =
    "The Supplier's Answer Was Lost - The Order May Have Reached It - Press Submit Internet Order Again To Ask";

struct ExchangeFile {
  bool ok = false;
  std::string file;   // the file written
  std::string error;  // what to tell when it could not be written
};
// The key an exchange file for supplier is sealed under: the key that
// supplier holds for us when we have one (peers.ini), else the
// installation's web key.
std::string ExchangeFileKey(double supplier);
// Writes the record sealed under key (empty: the installation's web key)
// as "<prefnum>.csi" in folder; a file that could not be created or
// written whole is removed and told. Nothing is written while a read of the
// command stands failed (pel3dll::OutputRefused, told in error).
ExchangeFile WriteExchangeFile(double prefnum, const std::string& record, const std::string& folder,
                               const std::string& key = {});

// After the e-mail of an exchange file: a dated line on the purchase
// order's notes ("Email Success - " or "Failed To Email - " and the
// subject), and the file removed once it has gone.
bool PurchaseOrderEmailed(double prefnum, bool sent, const std::string& subject, const std::string& file);

}  // namespace didodevo::purchasing
