#include "didodevo/orders/order_delivery.h"

#include <ctime>
#include <vector>

#include "didodevo/data/production/proditem.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/log_file.h"
#include "helpers/pel3dll/web_record.h"
#include "peldll/app/corvan_app_base.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

int64_t GETNEXTDELREF(const pel3dll::TableRef& settings) {
  pel2dll::RecordEdit edit(settings, pel2dll::EditMode::kLock, false);
  if (!edit) return 0;
  const auto old = static_cast<int64_t>(settings.table().fieldGet("DELREF").number());
  // The counter never restarts: a full one gives 0, never a number in use.
  const int64_t next = pel3dll::GetNextReference(settings, "DELREF");
  if (next <= old) {
    pel2dll::WarningMessage("Error Getting Item Identifyer - Please Contact Corvan Software");
    return 0;  // the edit gives the record back as it was
  }
  return edit.commit() ? next : 0;
}

int64_t NotificationWord(int64_t word, int64_t bits, bool set) {
  const int64_t w = set ? (word | bits) : (word & ~bits);
  return w < 0 ? 0 : w;
}

bool SETINVOICENOTIFICATION(INVOICE& order, int64_t bits, bool set, bool lock) {
  auto write = [&] {
    const auto word = static_cast<int64_t>(order.fieldGet("EMAILFLAG").number());
    return order.fieldPut("EMAILFLAG", static_cast<double>(NotificationWord(word, bits, set)));
  };
  if (!lock) return write();
  pel3dll::WebRecordEdit edit(order, pel3dll::EditMode::kLock, false);
  if (!edit) return false;
  edit.wrote(write());  // read under the lock
  return edit.commit(xbase::kNotifyFieldChange);
}

void SENDEMAILCONFIRMATION(double order, int64_t bits, bool flag) {
  if (const auto notify = gui::Services::shell().offered(kOrderNotifier)) {
    notify(order, bits, flag);
  } else {
    pel3dll::LogMessage("Order " + runtime::NTrim(order) + " - Notification Not Sent : no notification mailer");
  }
}

bool SENDSTATEMENTEMAIL(double clientRef, runtime::Date date) {
  if (const auto mail = gui::Services::shell().offered(kStatementMailer)) return mail(clientRef, date);
  pel3dll::LogMessage("Client " + runtime::NTrim(clientRef) + " - Statement Not Sent : no statement mailer");
  return false;
}

namespace {
runtime::Date& WorkingDate() {
  static runtime::Date date;
  return date;
}
}  // namespace

void ResetWorkingInvoiceDate() { WorkingDate() = runtime::Date(); }

runtime::Date GETINVOICEDATE(runtime::Date date, int mode) {
  if (mode >= 2 && mode <= 4) {
    const peldll::CorvanAppBase* app = peldll::CurrentApp();
    if (app != nullptr && (static_cast<uint32_t>(app->nSecurity) & didodevo::rights::kPostReceivables) == 0) {
      pel3dll::LogMessage("Accounts: Set Invoice Date For All Users by " + runtime::AllTrim(app->cUserName) +
                          " - Refused");
      mode = 0;
      date = runtime::Date();
    }
  }
  GCP gcp;
  runtime::Date& working = WorkingDate();
  if (!gcp.isOpen()) return working.isBlank() ? (date.isBlank() ? runtime::Date::Today() : date) : working;
  auto stored = [&] { return gcp.fieldGet("INVPDATE").date(); };
  auto write = [&](const char* column, const runtime::Value& v) {
    pel3dll::WebRecordEdit edit(gcp, pel3dll::EditMode::kLock, false);
    if (!edit) return;  // logged
    if (!edit.put(column, v)) pel3dll::LogMessage("Invoice Date Not Stored - " + edit.refused().message());
    if (!edit.commit(xbase::kNotifyFieldChange)) pel3dll::LogMessage("Invoice Date Not Stored");
  };
  if (working.isBlank()) working = stored();
  const runtime::Date today = runtime::Date::Today();
  if (mode == 2 || working.isBlank()) {
    working = stored().isBlank() ? today : stored();
    if (!date.isBlank()) working = date;
    write("INVPDATE", working);
  } else if (mode == 1) {
    working = date;
  } else if (mode == 3) {
    write("USEINVDATE", true);
  } else if (mode == 4) {
    write("USEINVDATE", false);
  }
  if (gcp.fieldGet("USEINVDATE").logic() && stored() < today) {
    write("INVPDATE", today);
    working = today;
  }
  return working;
}

namespace {

double SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
}

double Num(xbase::DataServer* t, const char* column) { return t ? t->fieldGet(column).number() : 0.0; }

}  // namespace

bool STOCKSIZEDECREMENT(double itemCode, int pieces, xbase::DataServer* line, xbase::DataServer* batchPiece) {
  if (itemCode == 0 || pieces == 0) return true;
  xbase::DataServer* source = batchPiece ? batchPiece : line;
  const double order = batchPiece ? 0 : Num(line, "ORDER");
  const double delref = batchPiece ? 0 : Num(line, "DELREF");
  const double batch = batchPiece ? Num(batchPiece, "PRODBATCH") : 0;
  const double product = Num(source, "PRODUCTREF");

  STOREBASE moves;
  STOCKSIZE& sizes = moves.sizes();
  if (!sizes.isOpen() || !sizes.setOrder("ITEMCODE") || !sizes.seek(runtime::Value(itemCode))) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) + " Not Found - Stock Not Updated");
    return false;
  }
  if (!moves.isOpen()) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) +
                        " - Stock Not Updated : " + moves.status().message());
    return false;
  }
  const std::string failed = "Stock Item Code " + runtime::NTrim(itemCode) + " - Stock Not Updated : ";
  // The size, the movement, its ledger rows and the production item are one
  // change: the size stays held until all are written, and a failure
  // anywhere leaves every one of them as it was.
  pel3dll::WebScopedChange change;
  change.lock(sizes, pel3dll::Rank::kHeader);
  change.append(moves);
  if (!change) return false;  // logged
  const double have = sizes.fieldGet("QUANTITY").number();
  const double code = sizes.fieldGet("ITEMCODE").number();
  if (have - pieces < 0) {
    pel3dll::LogMessage("Stock Item Code " + runtime::NTrim(itemCode) + " Short By " + runtime::NTrim(pieces - have) +
                        " - Quantity Kept At 0");
  }
  // The ledger takes the movement and sets the size's quantity to the day's
  // balance (never below 0).
  if (!moves.RECORDADDOUT(product, code, 0, pieces, 0, order, batch, CurrentPayNo(), &change)) {
    pel3dll::LogMessage(failed + (change ? moves.status() : change.failure()).message());
    return false;
  }
  PRODITEM items;
  if (delref > 0 && items.isOpen()) {
    const uint32_t rec = change.append(items.table());
    xbase::Table& p = items.table();
    auto put = [&](const char* column, const runtime::Value& v) { return change.put(p, rec, column, v); };
    if (rec == 0 || !(put("ORDER", order) && put("PIECES", static_cast<double>(pieces)) && put("PRODUCTREF", product) &&
                      put("DELREF", delref) && put("PRODBATCH", 0.0) && put("STATIONREF", 0.0) &&
                      put("DATEOUT", runtime::Date::Today()) && put("TIMEOUT", SecondsOfDay()) &&
                      put("QTYOUT", static_cast<double>(pieces)) && put("ITEMCODE", itemCode))) {
      pel3dll::LogMessage("Production Item Not Written - " + change.failure().message());
      return false;
    }
  }
  return change.commit();
}

bool TAGORDERDELIVERED(DELIVERY& lines, INVOICE& order, bool clearDelivered, bool decrementedAtCutting) {
  const runtime::Date date = GETINVOICEDATE(runtime::Date(), 0);
  if (order.fieldGet("PRINTEDC").isEmpty() || !order.fieldGet("PRINTEDI").isEmpty()) return false;
  DELSERV services;
  (void)services.setOrder("DELSERV");
  // The order, its goods lines and their services are one change: a kill
  // or a refusal leaves the order with all of its lines tagged or none.
  pel3dll::WebScopedChange change;
  const uint32_t head = change.lock(order, pel3dll::Rank::kHeader);
  if (head == 0) return false;  // logged
  const bool notDelivered = order.fieldGet("DELDATE").isEmpty();
  const double orderNo = order.fieldGet("ORDER").number();
  const int previousOrder = lines.orderNumber();
  std::vector<uint32_t> goods;
  if (lines.setOrder("DORDER") && lines.seek(runtime::Value(orderNo))) {
    for (; !lines.eof() && lines.fieldGet("ORDER").number() == orderNo; (void)lines.skip(1))
      if (lines.ISMERCH()) goods.push_back(lines.recNo());
  }
  (void)lines.setOrder(previousOrder);
  // Every lock before the first write; a line held elsewhere refuses the
  // whole order, tagged by a later pass.
  struct Line {
    uint32_t rec;
    bool open;
  };
  std::vector<Line> taken;
  for (const uint32_t goodsLine : goods) {
    if (!lines.goTo(goodsLine)) continue;
    const bool open = lines.fieldGet("DELDATE").isEmpty();
    if (notDelivered && !open) continue;  // tagged by an earlier pass
    if (!notDelivered && !clearDelivered) continue;
    const uint32_t line = change.lock(lines, goodsLine, pel3dll::Rank::kItem);
    if (line == 0) return false;  // logged; the order is tagged by a later pass
    if (notDelivered && services.isOpen()) {
      const double delref = lines.fieldGet("DELREF").number();
      std::vector<uint32_t> rows;
      if (services.seek(runtime::Value(runtime::Str(delref, 8)), true))
        for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1))
          rows.push_back(services.recNo());
      for (const uint32_t rec : rows)
        if (!change.lock(services, rec)) return false;  // logged
    }
    taken.push_back({line, open});
  }
  bool ok = true;
  for (const Line& l : taken) {
    if (!ok || !lines.goTo(l.rec)) break;
    auto put = [&](const char* column, const runtime::Value& v) { return change.put(lines, l.rec, column, v); };
    auto stage = [&](const char* status, const char* finished) {
      if (lines.fieldGet(status).number() != 0 && lines.fieldGet(finished).isEmpty()) return put(finished, date);
      return true;
    };
    if (!notDelivered) {
      ok = put("DELIVERED", 0.0);
      continue;
    }
    const double delref = lines.fieldGet("DELREF").number();
    ok = put("DELDATE", date) &&
         (lines.fieldGet("DELIVERED").number() != 0 || put("DELIVERED", lines.fieldGet("PIECES"))) &&
         stage("CUTSTAT", "CUTDATE") && stage("TOUGHSTAT", "TOUGHDATE") && stage("ASSEMSTAT", "ASSEMDATE") &&
         put("STATCURR", 0.0);
    if (ok && services.isOpen() && services.seek(runtime::Value(runtime::Str(delref, 8)), true)) {
      std::vector<uint32_t> rows;
      for (; !services.eof() && services.fieldGet("DELREF").number() == delref; (void)services.skip(1))
        rows.push_back(services.recNo());
      for (const uint32_t rec : rows) ok = ok && change.put(services, rec, "ACTUAL", date);
    }
  }
  if (ok && notDelivered) ok = change.put(order, head, "DELDATE", date);
  if (!ok || !change.commit()) {
    pel3dll::LogMessage("Order Not Tagged - Order " + runtime::NTrim(orderNo));
    (void)lines.goTop();
    return false;
  }
  // Each line tagged now takes its stock, a change of its own.
  if (notDelivered && !decrementedAtCutting) {
    for (const Line& l : taken) {
      if (!l.open || !lines.goTo(l.rec)) continue;
      const double itemCode = lines.fieldGet("ITEMCODE").number();
      if (itemCode != 0 && !STOCKSIZEDECREMENT(itemCode, static_cast<int>(lines.fieldGet("PIECES").number()), &lines))
        pel3dll::LogMessage("Order Item Tagged Without Its Stock - Order " + runtime::NTrim(orderNo));
    }
  }
  (void)lines.goTop();
  return notDelivered;
}

}  // namespace didodevo::orders
