#include "didodevo/reports/windows/invoice_print.h"

#include "didodevo/reports/windows/invoice_turn.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "didodevo/accounts/invoice_booking.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/orders/invoice_balance.h"
#include "didodevo/orders/order_account.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oenotes.h"
#include "didodevo/data/documents/oeserv.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/work_rows.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/web_record.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/document_store.h"
#include "peldll/app/report_print.h"
#include "platform/richtext/plain_text.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Value;

constexpr int kAccountsModule = 32;

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }

// A text cut to its column, as the document tables store it.
void PutText(WorkRows& rows, xbase::DataServer& t, const char* column, const std::string& text) {
  (void)rows.text(t, column, text);
}
void Put(WorkRows& rows, xbase::DataServer& t, const char* column, const Value& v) {
  if (v.isText())
    (void)rows.text(t, column, runtime::Trim(v.text()));
  else
    (void)rows.put(t, column, v);
}

// An address without a post code (0 in the numeric column) prints none.
std::string PostcodeText(xbase::DataServer& t) {
  const double code = Num(t, "POSTCODE");
  return code == 0 ? std::string() : runtime::Str(code, 10);
}

// One printed line, kept until the walk ends: a consolidating header line
// takes its sums from the lines after it.
using Row = std::map<std::string, Value>;

// The code lists an invoice prints from, read once for a run.
class CodeLists {
 public:
  const runtime::Array& operator()(const std::string& title) {
    auto it = read_.find(title);
    if (it != read_.end()) return it->second;
    runtime::Array list = pel3dll::TableExpand(title);
    if (list.empty()) return empty_;  // not read: asked again next time
    return read_.emplace(title, std::move(list)).first->second;
  }

 private:
  std::map<std::string, runtime::Array> read_;
  runtime::Array empty_;
};

void FillHeader(WorkRows& w, OECUT& cut, INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate,
                bool duplicate, bool omitAmounts, CodeLists& lists) {
  (void)w.append(cut.table());
  Put(w, cut, "CLIENT", client.fieldGet("SEARCHNAME"));
  for (const char* c : {"COUNTRY", "CUSTORDNO", "INVDATE", "ORDER", "POSTCODE", "STREET1", "STREET2", "SUBURB",
                        "TOBEDEL", "USERID", "PRITEM"})
    Put(w, cut, c, order.fieldGet(c));
  if (!omitAmounts) {
    Put(w, cut, "PREVBAL", order.fieldGet("DELIVCHG"));
    for (const char* c : {"COST", "PAID", "STAX", "BAL"}) Put(w, cut, c, order.fieldGet(c));
  }
  // The invoice-to address: the delivery address for a client without
  // one, the client's when the order names none, else the order's own.
  std::array<std::string, 4> to;
  if (Trimmed(client, "STREET1").empty()) {
    to = {Trimmed(order, "STREET1"), Trimmed(order, "STREET2"), Trimmed(order, "SUBURB"),
          Trimmed(order, "COUNTRY") + "    " + PostcodeText(order)};
  } else if (Trimmed(order, "INVTO1").empty()) {
    to = {Trimmed(client, "STREET1"), Trimmed(client, "STREET2"), Trimmed(client, "SUBURB"),
          Trimmed(client, "COUNTRY") + "    " + PostcodeText(client)};
  } else {
    to = {Trimmed(order, "INVTO1"), Trimmed(order, "INVTO2"), Trimmed(order, "INVTO3"), Trimmed(order, "INVTO4")};
  }
  const char* cols[] = {"INVTO1", "INVTO2", "INVTO3", "INVTO4"};
  for (int i = 0; i < 4; ++i) PutText(w, cut, cols[i], to[i]);
  PutText(w, cut, "TERMS", pel3dll::TablePrintText(lists("PAYMENT TERMS"), Num(client, "TERMS")));
  Put(w, cut, "PRINTEDI", Value(invoiceDate));
  const bool invoiced = !order.fieldGet("PRINTEDI").date().isBlank();
  Put(w, cut, "TYPE", Value(invoiced && duplicate ? 1.0 : 0.0));
  const auto [bsb, account] = BANKDETAILS(static_cast<int>(Num(client, "ACCREF")));
  PutText(w, cut, "BSB", bsb);
  PutText(w, cut, "ACCNUMBER", account);
  (void)w.commit(cut.table());
}

// The re-total before printing: the percentage delivery charge of an order
// without one, then the order's totals from its lines. Ok when the totals
// stand; kLocked when a record of the order was held elsewhere (told: its
// stored figures print, but it is not marked invoiced); any other failure
// when a table could not be read (the invoice is then not printed at all).
// Within a caller's change (within) it joins it: the caller commits.
xbase::Status Retotal(INVOICE& order, COMPANYPARENT& client, DELIVERYLIST& items, DELSERV& services,
                      pel3dll::ScopedChange* within) {
  // Told once: a table's failure with the invoice it stops.
  pel3dll::ScopedChange change(within, nullptr);
  // The charge and the totals change the order's value: its account moves with them.
  orders::OrderValueMove move(change, order, &client);
  if (change && GETDELCHGTYPE() == 1 && !client.fieldGet("DELCHGFLAG").logic() &&
      !order.fieldGet("DELCHGFLAG").logic() && Num(order, "DELIVCHG") == 0)
    (void)change.put(order, move.head(), "DELIVCHG", Value(orders::CALCDELCHGPC(order, GETDELCHGPC())));
  if (change && orders::INVOICEBALANCE(items, order, &services, true, false, &change, &client) && move.Settle() &&
      change.commit())
    return {};
  xbase::Status why = change.failure();
  if (why.ok()) why = {xbase::Code::kLocked, "Invoice Balance Failed - Please Try Again"};
  if (why.code() == xbase::Code::kLocked) pel2dll::WarningMessage(why.message());
  return why;
}

}  // namespace

struct InvoicePrinter::TagHeld {
  orders::TagTables tables;
  DELIVERYLIST lines;
  pel3dll::WebScopedChange change;  // last: it ends before the tables it holds records of
};

struct InvoicePrinter::RunTables {
  INVOICE orders;
  DELIVERYLIST items;
  DELSERV services;
  PAYMENT payments;
  CodeLists lists;
  accounts::InvoiceBookingTables booking;
};

InvoicePrinter::RunHold::RunHold(InvoicePrinter& printer) : printer_(printer), tables_(new RunTables) {
  printer_.run_ = tables_.get();
}
InvoicePrinter::RunHold::~RunHold() { printer_.run_ = nullptr; }

struct InvoiceTables {
  OECUT cut;
  OEITEM lines;
  OESERV services;
  OENOTES notes;
};
void InvoiceTablesDeleter::operator()(InvoiceTables* t) const {
  if (!t) return;
  // Each fill committed its rows and kept a refusal: nothing is left to tell.
  (void)t->cut.table().commit();
  (void)t->lines.table().commit();
  (void)t->services.table().commit();
  (void)t->notes.table().commit();
  delete t;
}
InvoiceTablesPtr OpenInvoiceTables() { return InvoiceTablesPtr(new InvoiceTables); }

double DiscountedUnit(double cost, double discount) { return runtime::Round(cost * (100 - discount) / 100, 2); }

InvoiceSend DefaultInvoiceSend() {
  return [](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf, bool filePdf) {
    return peldll::AEmailgoprint({Value("Invoice")}, 1, layout, kind, heads, pdf, 1, filePdf);
  };
}

InvoicePrinter::InvoicePrinter()
    : processDate(runtime::Date::Today()), send(DefaultInvoiceSend()), mailer(DefaultInvoiceMailer()) {}

void InvoicePrinter::SETFORORDERCONFIMATION() {
  confirmation = true;
  layout = "repordcon";
}

void InvoicePrinter::RPTFILENAME(const std::string& file) {
  const std::string name = runtime::AllTrim(file);
  std::error_code ec;
  if (!name.empty() && std::filesystem::exists(name, ec)) layout = name;
}

std::string InvoicePrinter::FileName(const std::string& clientName, long clientRef, int order) const {
  const std::string folder =
      DOCSTOREON() ? peldll::ClientDocumentDatePathGet(clientName, clientRef, processDate) : pel3dll::SetTempPath();
  return folder + (confirmation ? "Conf" : "Inv") + std::to_string(order) + ".pdf";
}

runtime::Array InvoicePrinter::Headings(INVOICE& order) { return GETEMAILHEADER(orders::DELIVERYCHARGELABEL(order)); }

namespace {

// The item's notes as a line of their own, when they hold any text.
void PutNotes(WorkRows& w, OENOTES& notes, DELIVERYLIST& items, double delref) {
  const std::string stored = items.fieldGet("NOTES").text();
  if (runtime::AllTrim(richtext::PlainText(stored)).empty()) return;
  (void)w.append(notes.table());
  Put(w, notes, "DELREF", Value(delref));
  (void)w.put(notes, "NOTES", Value(stored));
}

// A payment line's text: its type and description.
std::string PaymentText(PAYMENT& payments, DELIVERYLIST& items, CodeLists& lists) {
  std::string text = "Payment Not Found";
  if (payments.seek(items.fieldGet("PAYREF")))
    text =
        pel3dll::TablePrintText(lists("PAYMENT TYPE"), Num(payments, "PTYPE")) + " - " + Trimmed(payments, "DESCRIPT");
  return text;
}

// A made-up item that consolidates its cost: its header line carries the
// sums of its components' amounts and services.
struct Consolidation {
  int header = -1;  // the open consolidating header line
  double headerRef = 0;
  bool consolidates = false;
  double sumDebit = 0, sumNett = 0, sumUnit = 0;

  void flush(std::vector<Row>& rows, bool omitAmounts) const {
    if (omitAmounts || header < 0) return;
    Row& h = rows[header];
    h["DEBIT"] = Value(sumDebit);
    h["NETT"] = Value(sumNett);
    const double pieces = h.count("PIECES") ? h["PIECES"].number() : 0;
    if (sumNett != 0 && pieces != 0) h["COST"] = Value(sumNett / pieces);
  }
  void close() {
    header = -1;
    headerRef = 0;
    sumDebit = sumNett = sumUnit = 0;
    consolidates = false;
  }
};

struct AmountRules {
  bool omitAmounts;
  bool noServiceDebits;  // a line's debit shown as its nett, no service amounts
};

// The amounts of the item's line (current), or its share of the open
// consolidating header's; a made-up head or a line of its own shows its counts
// unless its stock is excluded from them.
void PutAmounts(std::vector<Row>& rows, int current, DELIVERYLIST& items, bool excluded, Consolidation& g,
                const AmountRules& a) {
  const bool component = items.fieldGet("ITEMFLAG").logic();
  const bool cut_ = items.fieldGet("CUTFLAG").logic();
  const double delref = Num(items, "DELREF");
  auto counts = [&] {
    if (excluded) return;
    rows[current]["PIECES"] = items.fieldGet("PIECES");
    rows[current]["DELIVERED"] = Value(Num(items, "DELIVERED") + Num(items, "PIECESRB"));
  };
  const double unit = DiscountedUnit(Num(items, "COST"), Num(items, "DISCOUNT"));
  if (cut_) {
    if (g.header >= 0 && g.headerRef != delref && g.consolidates) g.flush(rows, a.omitAmounts);
    g.consolidates = items.STOCKCONSOLIDATEDCOST();
    if (g.consolidates) {
      g.header = current;
      g.headerRef = delref;
      g.sumDebit = g.sumNett = g.sumUnit = 0;
    }
    counts();
  } else if (!component) {
    if (g.header >= 0) {
      g.flush(rows, a.omitAmounts);
      g.close();
    }
    counts();
  }
  if (g.header >= 0) {
    if (!cut_) {
      g.sumDebit += Num(items, "DEBIT");
      g.sumNett += Num(items, "NETT");
      g.sumUnit += unit;
    }
  } else if (!g.consolidates && !a.omitAmounts) {
    rows[current]["DEBIT"] = items.fieldGet("DEBIT");
    rows[current]["NETT"] = a.noServiceDebits ? items.fieldGet("DEBIT") : items.fieldGet("NETT");
    rows[current]["COST"] = Value(unit);
  }
}

// The item's service lines, their units for pieces per; their amounts on
// the lines or into the consolidating header. Returns the amounts shown.
double PutServices(WorkRows& w, OESERV& serviceRows, DELSERV& services, double delref, double per, bool ncr,
                   Consolidation& g, const AmountRules& a, std::string* unread) {
  double serviceSum = 0;
  if (!services.seek(Value(runtime::Str(delref, 8)), true)) {
    *unread = pel3dll::WalkFailureText(services);
    return serviceSum;
  }
  for (; !services.eof() && Num(services, "DELREF") == delref; services.skip()) {
    (void)w.append(serviceRows.table());
    Put(w, serviceRows, "DELREF", services.fieldGet("DELREF"));
    Put(w, serviceRows, "COMMENTS", services.fieldGet("COMMENTS"));
    Put(w, serviceRows, "COMMENT2", services.fieldGet("COMMENT2"));
    (void)w.put(serviceRows, "UNITS", Value(Num(services, "UNITS") * per));
    if (ncr) continue;
    const double cost = Num(services, "COST");
    if (g.consolidates) {
      g.sumDebit += cost;
      g.sumNett += cost;
    } else if (!a.noServiceDebits && !a.omitAmounts) {
      (void)w.put(serviceRows, "COST", Value(cost));
      (void)w.put(serviceRows, "SERVCOST", services.fieldGet("SERVCOST"));
      serviceSum += cost;
    }
  }
  *unread = pel3dll::WalkFailureText(services);
  return serviceSum;
}

}  // namespace

int InvoicePrinter::PRINTINVOICE(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate, bool omitPayments,
                                 bool keepTotals, bool omitAmounts, InvoiceTables* into) {
  const bool filter = client.fieldGet("LINVFILTER").logic();
  const bool noServiceDebits = order.fieldGet("PRSERVITEM").logic();
  const bool ncr = Num(order, "NCRREF") != 0;
  const double number = Num(order, "ORDER");
  const std::uint32_t orderRec = order.recNo();
  // Printed as delivered: read through the tables the tag holds, so the
  // invoice shows what the change wrote.
  std::optional<DELIVERYLIST> ownItems;
  std::optional<DELSERV> ownServices;
  DELIVERYLIST& items = tagHeld_ ? tagHeld_->lines : run_ ? run_->items : ownItems.emplace();
  DELSERV& services = tagHeld_ ? tagHeld_->tables.services : run_ ? run_->services : ownServices.emplace();
  unbalanced_ = false;
  // Lines or services another workstation holds: the invoice is not whole.
  for (const pel3dll::TableRef t : {pel3dll::TableRef(items), pel3dll::TableRef(services)}) {
    if (pel3dll::OpenOrAbsent(t)) continue;
    refusal = pel3dll::NotOpenText(t);
    return 0;
  }
  if (!keepTotals && !omitAmounts) {
    const xbase::Status balanced = Retotal(order, client, items, services, tagHeld_ ? &tagHeld_->change : nullptr);
    (void)order.goTo(orderRec);
    unbalanced_ = !balanced.ok();
    if (unbalanced_ && balanced.code() != xbase::Code::kLocked) {
      refusal = balanced.message();
      return 0;
    }
  }
  InvoiceTablesPtr own;
  if (!into) {
    own = OpenInvoiceTables();
    into = own.get();
  }
  OECUT& cut = into->cut;
  OEITEM& lines = into->lines;
  OESERV& serviceRows = into->services;
  OENOTES& notes = into->notes;
  WorkRows w;
  std::optional<CodeLists> ownLists;
  CodeLists& lists = run_ ? run_->lists : ownLists.emplace();
  FillHeader(w, cut, order, client, invoiceDate, markDuplicate, omitAmounts, lists);

  std::optional<PAYMENT> ownPayments;
  PAYMENT& payments = run_ ? run_->payments : ownPayments.emplace();
  (void)payments.setOrder("PPREF");
  (void)services.setOrder("DELSERV");
  const bool government = Num(client, "CUSTTYPE") == 2;
  const bool withNotes = items.fieldPos("NOTES") != 0;
  const AmountRules amounts{omitAmounts, noServiceDebits};

  std::vector<Row> rows;
  Consolidation g;
  std::string unread;  // a walk of the lines or their services that failed: the invoice is not whole
  if (items.setOrder("DORDER") && items.seek(Value(number), true)) {
    for (; !items.eof() && Num(items, "ORDER") == number; items.skip()) {
      if (Num(items, "REBATCH") != 0) continue;  // remade pieces print on their own order
      const bool component = items.fieldGet("ITEMFLAG").logic();
      if (filter && component) continue;
      const bool cut_ = items.fieldGet("CUTFLAG").logic();
      const double delref = Num(items, "DELREF");
      rows.emplace_back();
      const int current = static_cast<int>(rows.size()) - 1;
      if (withNotes) PutNotes(w, notes, items, delref);
      rows[current]["ORDER"] = Value(number);
      if (Num(items, "PAYREF") != 0) {
        if (!omitPayments) {
          const std::string text = PaymentText(payments, items, lists);
          rows[current]["CREDIT"] = Value(-Num(items, "CREDIT"));
          rows[current]["STOCK"] = Value(text);
        }
        continue;
      }
      rows[current]["STOCK"] =
          Value(runtime::AllTrim(items.STOCKDISPLAY(false, Num(items, "TOUGHSTAT") != 0, false, government)));
      const bool excluded = items.STOCKEXCOUNT();
      if (!ncr) PutAmounts(rows, current, items, excluded, g, amounts);
      if (!cut_) {
        rows[current]["WEIGHT"] = Value(pel3dll::WeightCalc(Num(items, "METRES"), items.STOCKTHICKMM()));
        if (Num(items, "WIDTH") != 0 && Num(items, "LENGTH") != 0)
          for (const char* c : {"METRES", "LENGTH", "WIDTH"}) rows[current][c] = items.fieldGet(c);
      }
      rows[current]["DELREF"] = Value(delref);
      const bool delivered = !order.fieldGet("DELDATE").date().isBlank();
      const double per = delivered ? Num(items, "DELIVERED") : Num(items, "PIECES");
      const double serviceSum = PutServices(w, serviceRows, services, delref, per, ncr, g, amounts, &unread);
      if (!unread.empty()) break;
      if (serviceSum != 0) rows[current]["SERVICES"] = Value(serviceSum);
    }
  }
  if (unread.empty()) unread = pel3dll::WalkFailureText(items);
  // A read of the run that failed (a tag found short of its rows as it was
  // chosen) leaves the lines read through it in doubt, whether or not the
  // re-total before could take its locks.
  if (unread.empty()) unread = pel3dll::ReadFailureText();
  if (g.header >= 0 && !omitAmounts) {
    rows[g.header]["DEBIT"] = Value(g.sumDebit);
    rows[g.header]["NETT"] = Value(g.sumNett);
    rows[g.header]["COST"] = Value(g.sumUnit);
  }
  for (const Row& r : rows) {
    (void)w.append(lines.table());
    for (const auto& [column, value] : r) Put(w, lines, column.c_str(), value);
  }
  for (xbase::Table* t : {&lines.table(), &serviceRows.table(), &notes.table()}) (void)w.commit(*t);
  refusal = unread.empty() ? w.refusal() : unread;
  return static_cast<int>(rows.size());
}

bool InvoicePrinter::Whole(INVOICE& order) {
  if (refusal.empty()) return true;
  pel2dll::WarningMessage((confirmation ? "Order Confirmation " : "Invoice ") + runtime::NTrim(Num(order, "ORDER")) +
                          " Not Printed - " + refusal);
  return false;
}

bool InvoicePrinter::INVOICEONEDATA(INVOICE& order, COMPANYPARENT& client, runtime::Date invoiceDate,
                                    const std::string& pdf, int kind, bool duplicate, bool keepTotals,
                                    bool omitAmounts) {
  markDuplicate = duplicate;
  // The document tables are this print's from the fill until the layout has read them.
  const InvoiceTurn turn;
  if (!turn.held()) return false;
  (void)PRINTINVOICE(order, client, invoiceDate, false, keepTotals, omitAmounts);
  if (!Whole(order)) return false;
  // The document tables are closed here: the layout reads them from disk.
  return send && send(layout, kind, Headings(order), pdf, DOCSTOREINV());
}

bool InvoicePrinter::PRINTONE(int number, int kind, bool markPrinted, bool duplicate, bool tagDelivered) {
  markDuplicate = duplicate;
  INVOICE order;
  if (!order.setOrder("IORDER") || !order.seek(Value(static_cast<double>(number)))) {
    pel2dll::WarningMessage("Invoice " + std::to_string(number) + " Not Found");
    return false;
  }
  COMPANYPARENT client;
  (void)client.setOrder("CLREF");
  (void)client.seek(order.fieldGet("CLIENTREF"));
  const std::uint32_t orderRec = order.recNo();
  // An order this print may invoice is the data folder's invoicing turn's
  // until its mark: a run elsewhere waits, then finds it invoiced. Taken
  // before the report folder's turn, as a run takes them, and the order
  // read again under it.
  std::optional<documents::InvoicingTurn> invoicing;
  if (markPrinted && order.fieldGet("PRINTEDI").date().isBlank()) {
    invoicing.emplace(InvoiceTurn::Waiting(),
                      tagDelivered ? documents::TurnWait::kOneDocument : documents::TurnWait::kRun);
    if (!invoicing->held()) return false;  // told
    (void)order.goTo(orderRec);
  }
  // Marked as delivered: the tag (which the invoice shows) and the re-total
  // are one change, committed only once the invoice went out, so a print
  // that cannot come out leaves the order as it was. The report folder's
  // turn comes first: the order is not held while a run elsewhere prints.
  std::optional<InvoiceTurn> turn;
  std::optional<TagHeld> tag;
  if (tagDelivered) {
    turn.emplace(InvoiceTurn::Waiting(), documents::TurnWait::kOneDocument);
    if (!turn->held()) return false;  // told
    tag.emplace();
    (void)orders::TAGORDERDELIVERED(tag->lines, order, module == kAccountsModule, GETSTOCKDECREMENT(), tag->change,
                                    tag->tables);
    (void)order.goTo(orderRec);
    if (tag->change) {
      tagHeld_ = &*tag;
    } else {
      tag.reset();  // refused (logged): printed as it stands
    }
  }
  const std::string pdf = FileName(Trimmed(client, "SEARCHNAME"), static_cast<long>(Num(client, "CLIENTREF")), number);
  const runtime::Date invoiced = order.fieldGet("PRINTEDI").date();
  const bool sent =
      INVOICEONEDATA(order, client, invoiced.isBlank() ? processDate : invoiced, pdf, kind, duplicate, false, false);
  if (tag) {
    tagHeld_ = nullptr;
    const bool held = tag->change.ok();
    if (sent && held && !tag->change.commit())
      pel2dll::WarningMessage("Order " + std::to_string(number) + " Not Tagged As Delivered - " +
                              tag->change.failure().message());
    tag.reset();  // uncommitted: every record back as it was
    (void)order.goTo(orderRec);
  }
  turn.reset();
  if (kind == kPdfOnly && sent) pel2dll::InfoMessage(pdf + " Created!");
  (void)order.goTo(orderRec);
  // An e-mailed invoice counts only once the e-mail has gone; a printed one
  // once it went to the printer, never from a preview.
  const bool went = kind == kEmailPdf ? sent && EMAILINVOICEONE(order, client, pdf) : sent && kind != kPreview;
  if (kind == kEmailPdf) (went ? emailed.sent : emailed.failed).push_back(number);
  (void)order.goTo(orderRec);
  if (!invoiced.isBlank()) {
    // A re-print that did not come out is no duplicate (told by the print).
    if (!sent) return false;
    const double gross = Num(order, "COST") + Num(order, "STAX") + Num(order, "DELIVCHG");
    (void)HISTORYADD(&client, &order, "Duplicate Invoice Printed", gross, true);
    return true;
  }
  if (markPrinted && went && !unbalanced_) (void)MarkInvoiced(order);
  return sent;
}

bool InvoicePrinter::MarkInvoiced(INVOICE& order) {
  const accounts::InvoiceBooking booked =
      run_ ? accounts::BookInvoice(order, processDate, run_->booking) : accounts::BookInvoice(order, processDate);
  switch (booked) {
    case accounts::InvoiceBooking::kBooked:
      return true;
    case accounts::InvoiceBooking::kInvoicedElsewhere:
      invoicedElsewhere.push_back(static_cast<int>(Num(order, "ORDER")));
      return false;
    case accounts::InvoiceBooking::kRefused:
      return false;
  }
  return false;
}

int InvoicePrinter::INVOICEPROCESSPRINT(COMPANYPARENT& client, runtime::Date first, runtime::Date last,
                                        InvoiceTables* oneJob, int kind) {
  const double ref = Num(client, "CLIENTREF");
  const std::uint32_t clientRec = client.recNo();
  std::optional<INVOICE> ownOrders;
  INVOICE& order = run_ ? run_->orders : ownOrders.emplace();
  int printed = 0;
  if (!order.setOrder("ICLIREFD") || !order.seek(Value(runtime::Str(ref, 6)), true)) {
    unread_ = pel3dll::WalkFailureText(order);
    return 0;
  }
  for (; !order.eof() && Num(order, "CLIENTREF") == ref; order.skip()) {
    const runtime::Date invoiced = order.fieldGet("PRINTEDI").date();
    const runtime::Date delivered = order.fieldGet("DELDATE").date();
    if (order.fieldGet("COMPLETED").logic() && !reprint) continue;
    const bool due = invoiced.isBlank() && !delivered.isBlank() && delivered <= processDate;
    const bool inRange = reprint && !invoiced.isBlank() && first <= invoiced && invoiced <= last;
    if (!due && !inRange) continue;
    // An order this run e-mails is invoiced by its sending.
    if (!reprint && listedForEmail_.count(Num(order, "ORDER")) != 0) continue;
    ++due_;
    const std::uint32_t rec = order.recNo();
    if (!reprint) {
      // Read again just before printing: a run elsewhere may have taken it.
      (void)order.goTo(rec);
      if (!order.fieldGet("PRINTEDI").date().isBlank()) {
        invoicedElsewhere.push_back(static_cast<int>(Num(order, "ORDER")));
        continue;
      }
    }
    // Only a pass that goes to the printer invoices: a preview marks nothing.
    bool went = kind != kPreview;
    if (Num(order, "NCRREF") == 0) {
      const int number = static_cast<int>(Num(order, "ORDER"));
      (void)PRINTINVOICE(order, client, processDate, false, false, false, oneJob);
      (void)order.goTo(rec);
      (void)client.goTo(clientRec);
      if (!Whole(order)) {
        // A job missing a document prints none of it.
        if (oneJob) jobRefused_ = true;
        continue;
      }
      if (!oneJob) {
        const std::string pdf =
            DOCSTOREINV() ? FileName(Trimmed(client, "SEARCHNAME"), static_cast<long>(ref), number) : std::string();
        const bool sent = send && send(layout, kind >= 3 ? kPrint : kind, Headings(order), pdf, DOCSTOREINV());
        went = went && sent;
        if (sent) ++printed;  // one that did not come out is told by the send, and not counted
      } else {
        ++printed;
      }
    }
    if (!reprint && went && unbalanced_) {
      // Printed with the figures it had: an order whose re-total failed is
      // not invoiced until a run balances it. Told at the end of the run,
      // unless the run elsewhere that held it invoiced it meanwhile.
      unbalancedPrinted_.push_back(rec);
    } else if (!reprint && went) {
      if (oneJob) {
        pendingMarks_.push_back(rec);
      } else {
        const size_t before = invoicedElsewhere.size();
        if (!MarkInvoiced(order)) {
          if (invoicedElsewhere.size() == before) {
            markLater_.push_back(rec);  // in use elsewhere: its mark is tried again at the end of the run
          } else if (Num(order, "NCRREF") == 0) {
            --printed;
          }
        }
      }
    }
    (void)order.goTo(rec);
    (void)client.goTo(clientRec);
  }
  // The orders past a walk that failed are not known: the run stops.
  unread_ = pel3dll::WalkFailureText(order);
  return printed;
}

bool InvoicePrinter::RunTablesOpen(COMPANYPARENT& client) {
  // A table the run reads that another workstation holds (a Re-index or a
  // Pack) is told before anything is printed, never taken for no orders.
  for (const pel3dll::TableRef t :
       {pel3dll::TableRef(client), pel3dll::TableRef(run_->orders), pel3dll::TableRef(run_->items),
        pel3dll::TableRef(run_->services), pel3dll::TableRef(run_->payments), pel3dll::TableRef(run_->booking.clients),
        pel3dll::TableRef(run_->booking.accounts), pel3dll::TableRef(run_->booking.rows)}) {
    if (pel3dll::OpenOrAbsent(t)) continue;
    pel2dll::WarningMessage("Invoices Not Printed - " + pel3dll::NotOpenText(t));
    return false;
  }
  return true;
}

int InvoicePrinter::PRINTBULK(int kind, bool oneJob, int filesPerEmail, bool emailsOnly, const RunProgress& progress) {
  const runtime::Date first = rangeStart.isBlank() ? processDate : rangeStart;
  emailList.clear();
  listedForEmail_.clear();
  notMade_.clear();
  emailed = {};
  invoicedElsewhere.clear();
  // The whole run, its e-mails sent and marked too, is this workstation's
  // turn of the report folder and, unless a re-print, the data folder's
  // invoicing turn: a run elsewhere waits and then finds these orders
  // invoiced, whichever report folder it prints through.
  const InvoiceRunTurn turn(!reprint, progress);
  if (!turn.held()) return 0;
  const RunHold run(*this);
  COMPANYPARENT client;
  if (!RunTablesOpen(client)) return 0;
  if (!client.setOrder("CLNAME")) return 0;
  unread_.clear();
  due_ = 0;
  bool stopped = false;  // the user's abort: what was not reached is not known to be empty
  if (kind == kEmailPdf || kind == kPdfOnly) {
    for (client.goTop(); !client.eof(); client.skip()) {
      if (progress && !progress("1 of 2 - Email - " + runtime::AllTrim(client.fieldGet("SEARCHNAME").text()))) {
        stopped = true;
        break;
      }
      const std::string how = runtime::AllTrim(client.fieldGet("FAXEMAIL").text());
      if (how == "1" || how == "2") INVOICEPROCESSEMAIL(client, first, processDate, kind);
      if (!unread_.empty()) break;
    }
    if (unread_.empty()) unread_ = pel3dll::WalkFailureText(client);
  }
  int printed = 0;
  pendingMarks_.clear();
  markLater_.clear();
  unbalancedPrinted_.clear();
  notMarked.clear();
  jobRefused_ = false;
  if (!unread_.empty()) {
    // The orders past a walk that failed are not known: nothing is printed
    // or sent.
    pel2dll::WarningMessage("Invoice Run Stopped - " + unread_);
    emailList.clear();
    return 0;
  }
  if (!emailsOnly) {
    InvoiceTablesPtr job;
    if (oneJob) job = OpenInvoiceTables();
    for (client.goTop(); !client.eof(); client.skip()) {
      if (progress && !progress("2 of 2 - Print - " + runtime::AllTrim(client.fieldGet("SEARCHNAME").text()))) {
        stopped = true;
        break;
      }
      printed += INVOICEPROCESSPRINT(client, first, processDate, job.get(), kind);
      if (!unread_.empty()) break;
    }
    if (unread_.empty()) unread_ = pel3dll::WalkFailureText(client);
    if (!unread_.empty()) {
      pel2dll::WarningMessage("Invoice Run Stopped - " + unread_);
      jobRefused_ = true;  // a job missing its other clients' invoices prints none of it
    }
    if (job) {
      job.reset();
      bool went = printed == 0 && !jobRefused_;  // a job of remakes alone prints nothing and still invoices them
      if (printed > 0 && !jobRefused_ && send) {
        went = send(layout, kind >= 3 ? kPrint : kind, GETEMAILHEADER(DELIVERYCHARGELABEL()), std::string(), true);
      }
      // The job's orders are invoiced once it went to the printer; a mark a
      // lock refused is tried again below with the others.
      if (went) {
        const std::vector<std::uint32_t> refused = MarkPrinted(pendingMarks_, &printed);
        markLater_.insert(markLater_.end(), refused.begin(), refused.end());
      } else {
        printed = 0;  // the job did not come out: none of it printed
      }
      pendingMarks_.clear();
    }
    // Marks a lock refused, tried again a few times (another workstation's
    // run holds a client or an order only for its own commit).
    for (int round = 0; round < 5 && !markLater_.empty(); ++round) {
      if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      markLater_ = MarkPrinted(markLater_, &printed);
    }
    // Printed and not marked here: read again before it is listed, as a
    // run elsewhere that held it may have invoiced it meanwhile.
    INVOICE order;
    for (const std::vector<std::uint32_t>* recs : {&markLater_, &unbalancedPrinted_}) {
      for (std::uint32_t rec : *recs) {
        if (!order.goTo(rec) || order.eof()) continue;
        const int number = static_cast<int>(Num(order, "ORDER"));
        if (order.fieldGet("PRINTEDI").date().isBlank()) {
          notMarked.push_back(number);
          continue;
        }
        invoicedElsewhere.push_back(number);
        if (Num(order, "NCRREF") == 0 && printed > 0) --printed;
      }
    }
    markLater_.clear();
  }
  (void)EMAILSEND(filesPerEmail, progress);
  // Every other outcome of a run is told by the run or its dialog; a run
  // that found nothing would otherwise close without a word.
  if (due_ == 0 && !stopped && unread_.empty()) pel2dll::WarningMessage("No Invoices To Print");
  return printed;
}

std::vector<std::uint32_t> InvoicePrinter::MarkPrinted(const std::vector<std::uint32_t>& recs, int* printed) {
  std::vector<std::uint32_t> refused;
  INVOICE order;
  for (std::uint32_t rec : recs) {
    if (!order.goTo(rec) || order.eof()) continue;
    const size_t before = invoicedElsewhere.size();
    if (MarkInvoiced(order)) continue;
    if (invoicedElsewhere.size() == before) {
      refused.push_back(rec);
    } else if (Num(order, "NCRREF") == 0) {
      --*printed;
    }
  }
  return refused;
}

DocketInvoicePrint DocketInvoicePrinter() {
  return [](int order, int kind, bool markPrinted, bool duplicate, bool tagDelivered) {
    InvoicePrinter printer;
    printer.module = peldll::ModuleID();
    // As the dialog opens: the kept invoice date in Accounts Receivable and Production.
    if (printer.module == kAccountsModule || printer.module == 16)
      printer.processDate = orders::GETINVOICEDATE(runtime::Date(), 0);
    (void)printer.PRINTONE(order, kind, markPrinted, duplicate, tagDelivered);
  };
}

}  // namespace didodevo::reports
