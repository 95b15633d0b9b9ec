/*
 * Turns a stored purchase order into one encoded record and hands it over by one of two routes.
 * PurchaseOrderRecord reads the order, its items and their services; the text it returns goes
 * either to SubmitPurchaseOrder, which sends it and stores the reply, or to WriteExchangeFile,
 * which seals it into a file whose e-mail PurchaseOrderEmailed then notes on the order. The state
 * kept between calls is the map of replies not yet stored, guarded by pendingMutex.
 */
#include "didodevo/purchasing/purchase_order_submit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "didodevo/data/column_number.h"
#include "didodevo/data/purchasing/delservpo.h"
#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/web_engine_request.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

// A field that does not hold text gives an empty string, so callers need no type check of their
// own.
std::string Text(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}
// A number as its decimal text with the column's decimals, no blanks.
std::string Dec(xbase::DataServer& s, const char* field, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, Num(s, field));
  std::string out = buf;
  // With no decimals a value such as -0.3 prints as "-0"; it goes out as plain "0".
  if (out == "-0") out = "0";
  return out;
}
std::string Flag(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  return v.isLogic() && v.logic() ? "TRUE" : "FALSE";
}

}  // namespace

// A blank-filled address or path counts as missing, because Text trims. EXTREF must be there since
// it goes out in every order header as G006.
bool SupplierCanTakeOrders(xbase::DataServer& supplier) {
  return !Text(supplier, "IPADDRESS").empty() && Num(supplier, "IPPORT") != 0 && !Text(supplier, "WEBEXE").empty() &&
         Num(supplier, "EXTREF") != 0;
}

// Also empty when the order is not found or when encoding the action, the header, an item or a
// service fails: a piece that cannot be encoded drops the whole record rather than going missing
// from it.
std::string PurchaseOrderRecord(double prefnum, peldll::Supplier& supplier, const std::string& user) {
  const runtime::Value opc = supplier.fieldGet("USEOPC");
  const bool costs = opc.isLogic() && opc.logic();
  PURCHASEORDER order;
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return {};
  PITEMS items;
  STOCKLOOKUP stock;
  DELSERVPOSERV services;
  if (!items.isOpen() || !items.setOrder("IPREFNUM") || !items.seek(runtime::Value(prefnum))) return {};
  (void)services.setOrder("DELSERV");
  pelweb::PairList pairs = {{"G000", "1"}};
  // Encoded while the list holds G000 alone; the pairs added below belong to the header.
  const std::optional<std::string> action = pelweb::EncodeAction(pairs);
  const runtime::Value eta = order.fieldGet("ETA");
  const runtime::Value instructions = order.fieldGet("INSTRUC");
  pairs.emplace_back("G006", Dec(supplier, "EXTREF"));
  pairs.emplace_back("G045", runtime::AllTrim(runtime::DTOC(eta.isDate() ? eta.date() : runtime::Date())));
  pairs.emplace_back("G046", "P.O. " + runtime::NTrim(prefnum));
  pairs.emplace_back("G047", runtime::AllTrim(user));
  pairs.emplace_back("G050", Text(order, "DELIVER1"));
  pairs.emplace_back("G051", Text(order, "DELIVER2"));
  pairs.emplace_back("G052", Text(order, "DELIVER3"));
  pairs.emplace_back("G055", instructions.isText() ? runtime::AllTrim(instructions.text()) : std::string());
  const std::optional<std::string> header = pelweb::EncodeHeader(pairs);
  if (!action || !header) return {};
  std::string record = *action + *header;
  // Relies on the IPREFNUM order, which keeps the items of one order together: the walk starts at
  // the first and stops at the first item of another number.
  for (; !items.eof() && Num(items, "PREFNUM") == prefnum; (void)items.skip(1)) {
    const double product = Num(items, "PRODUCTREF");
    // An item without a product, or whose product is not found, still goes out, with 0 as its
    // G007.
    const bool known = product != 0 && stock.isOpen() && stock.seek(runtime::Value(product));
    pelweb::PairList item = {{"G007", known ? Dec(stock, "CORVANREF") : std::string("0")},
                             {"G011", Dec(items, "LENGTH")},
                             {"G012", Dec(items, "WIDTH")},
                             {"G048", Dec(items, "QUANT")},
                             {"G049", Text(items, "MARKGLASS")},
                             {"G020", Dec(items, "PRODTYPE")},
                             {"G087", Flag(items, "ITEMFLAG")},
                             {"G088", Flag(items, "CUTFLAG")}};
    if (costs) {
      item.emplace_back("G086", Dec(items, "UCOST", 2));
      item.emplace_back("G083", Dec(items, "CREDIT", 2));
      item.emplace_back("G084", Dec(items, "ITOTAL", 2));
      item.emplace_back("G085", Dec(items, "SERVICES", 2));
    }
    const std::optional<std::string> encoded = pelweb::EncodeItem(item);
    if (!encoded) return {};
    record += *encoded;
    const double delref = Num(items, "DELREF");
    // The index key is text 8 wide, so the number is padded to match: 1234 is sought as four
    // blanks and "1234". An item without services ends here, its own part already in the record.
    if (delref == 0 || !services.isOpen() || !services.seek(runtime::Value(runtime::Str(delref, 8)))) continue;
    for (; !services.eof() && Num(services, "DELREF") == delref; (void)services.skip(1)) {
      pelweb::PairList service = {{"G082", runtime::NTrim(services.CORVANREF())},
                                  {"G056", Dec(services, "UNITS", 4)},
                                  {"G057", Dec(services, "EDGES")},
                                  {"G059", Dec(services, "OWIDTH")},
                                  {"G058", Dec(services, "OLENGTH")},
                                  {"G060", Text(services, "COMMENTS")},
                                  {"G061", Text(services, "COMMENT2")}};
      if (costs) {
        // G055 and G085 mean something else here than above: G055 carries the instructions in the
        // header, and G085 the item's SERVICES amount. The segment a pair stands in decides its
        // meaning.
        service.emplace_back("G055", Dec(services, "SERVCOST", 2));
        service.emplace_back("G085", Dec(services, "COST", 2));
      }
      const std::optional<std::string> s = pelweb::EncodeService(service);
      if (!s) return {};
      record += *s;
    }
  }
  return record;
}

namespace {

// The supplier's replies to orders that went but could not be stored on
// their purchase order (held by another workstation, say): the next submit
// of that order stores the reply instead of ordering again.
std::mutex pendingMutex;
// Keyed by our order number and held in memory only, so a kept reply is gone once the process
// ends. Touch it only with pendingMutex held.
std::map<double, std::string>& PendingReplies() {
  static std::map<double, std::string> replies;
  return replies;
}

}  // namespace

OrderStatusResult SubmitPurchaseOrder(peldll::Supplier& supplier, double prefnum, const std::string& record) {
  std::string reply;
  {
    // Held just for the lookup, and the reply is copied out, so that a slow supplier does not
    // block submits of other orders.
    const std::lock_guard<std::mutex> hold(pendingMutex);
    const auto pending = PendingReplies().find(prefnum);
    if (pending != PendingReplies().end()) reply = pending->second;
  }
  if (reply.empty()) {
    SupplierElementReply r = SupplierElementRequest(supplier, record);
    // An answer lost on the way is asked for: the supplier knows the order
    // by our account and its reference, and answers it sent again with the
    // order it made (or makes it, when it never arrived).
    if (!r.ok && r.reached) r = SupplierElementRequest(supplier, record);
    // Not reached means the order was not sent a second time, and the connection's own error is
    // told. Reached but unanswered twice, the order may exist at the supplier, so the text says
    // so. Nothing is stored or kept in either case.
    if (!r.ok) {
      OrderStatusResult result;
      result.told = r.reached ? std::string(kAnswerLostText) : r.error;
      return result;
    }
    reply = r.text;
  }
  // The number and the day it went in one edit, so that an order stored as
  // gone is never sent again, and its state is asked again as it loads.
  OrderStatusResult result = StoreOrderStatus(prefnum, reply, runtime::Date::Today());
  const std::lock_guard<std::mutex> hold(pendingMutex);
  // A reply without a supplier's number is dropped too: kept, it would be stored again at each
  // submit and the order would never be sent. A reply that gave number 5120 while the order was
  // locked is kept, and the next submit goes straight to storing it.
  if (result.stored || result.supplierOrder == 0) {
    PendingReplies().erase(prefnum);
  } else {
    PendingReplies()[prefnum] = reply;
    result.told += " - Press Submit Internet Order Again To Store It";
  }
  return result;
}

// A peer whose key is empty gives an empty string, which WriteExchangeFile replaces with the web
// key.
std::string ExchangeFileKey(double supplier) {
  const pelweb::SupplierPeer* peer = pelweb::CurrentPeerSettings().FindSupplier(supplier);
  return peer ? peer->key : std::string(peldll::WebCipherKey());
}

ExchangeFile WriteExchangeFile(double prefnum, const std::string& record, const std::string& folder,
                               const std::string& key) {
  namespace fs = std::filesystem;
  ExchangeFile out;
  out.file = (fs::path(folder) / (runtime::NTrim(prefnum) + ".csi")).string();
  // Asked before the file is opened, because opening truncates: an earlier file of the same name
  // survives a refusal.
  if (std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    out.error = std::move(refused);
    return out;
  }
  const std::string sealed = runtime::CryptSeal(record, key.empty() ? std::string(peldll::WebCipherKey()) : key);
  {
    std::ofstream f(out.file, std::ios::binary | std::ios::trunc);
    if (f) f.write(sealed.data(), static_cast<std::streamsize>(sealed.size()));
    if (f) f.close();
    // Tested after the close, since buffered bytes may fail to reach the disk only then.
    out.ok = !f.fail();
  }
  std::error_code ec;
  // A size that cannot be read comes back as the largest value, so it counts as a failed write as
  // well.
  if (out.ok && fs::file_size(out.file, ec) != sealed.size()) out.ok = false;
  if (!out.ok) {
    fs::remove(out.file, ec);
    out.error = "Unable To Write File " + out.file;
  }
  return out;
}

// The file is removed before the order is looked up, so false means the note was not written, not
// that the file is still there. After a failed e-mail the file stays.
bool PurchaseOrderEmailed(double prefnum, bool sent, const std::string& subject, const std::string& file) {
  if (sent && !file.empty()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  PURCHASEORDER order;
  if (!order.isOpen() || !order.setOrder("PPREFNUM") || !order.seek(runtime::Value(prefnum))) return false;
  // Locked before the notes are read, because the whole text is written back and a line added in
  // between would be lost.
  pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
  if (!edit) return false;
  const runtime::Value notes = order.fieldGet("NOTES");
  std::string text = notes.isText() ? notes.text() : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  // Trailing blanks and line ends were cut above, so the new line follows directly on the last
  // one, and empty notes do not begin with a blank line.
  if (!text.empty()) text += "\r\n";
  text += runtime::DTOC(runtime::Date::Today()) + " " + (sent ? "Email Success" : "Failed To Email") + " - " +
          runtime::AllTrim(subject);
  return edit.put("NOTES", runtime::Value(text)) && edit.commit(xbase::kNotifyRecordChange);
}

}  // namespace didodevo::purchasing
