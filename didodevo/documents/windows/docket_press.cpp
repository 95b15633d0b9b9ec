#include "didodevo/documents/windows/docket_press.h"

#include "didodevo/accounts/allocation_service.h"

#include <cstdio>
#include <optional>
#include <tuple>

#include "didodevo/business/check_security.h"
#include "didodevo/business/client_history.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/documents/document_turn.h"
#include "didodevo/data/documents/oehist.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/data/work_rows.h"
#include "didodevo/documents/windows/docket_print.h"
#include "didodevo/documents/windows/label_print.h"
#include "didodevo/documents/windows/ticket_run.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/code_tables.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/document_store.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

std::string Text(xbase::DataServer& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }

// Adds the client's in-production notices to those the order waits to
// send; a held order keeps its own (told). Returns the order's bits.
int64_t InProductionNotice(INVOICE& inv, CLIENTLOOKUP& client) {
  const int64_t bits = client.SENDMESSIP();
  if (bits != 0) {
    pel2dll::RecordEdit edit(inv, pel2dll::EditMode::kLock);
    if (edit) {
      edit.put("EMAILFLAG", Value(static_cast<double>(static_cast<int64_t>(Num(inv, "EMAILFLAG")) | bits)));
      (void)edit.commit();
    }
  }
  return static_cast<int64_t>(Num(inv, "EMAILFLAG"));
}

}  // namespace

// A printer not offered is no fault here: the press prints without it.
DocketInvoice InstalledInvoicePrinter() { return gui::Services::shell().offered(kDocketInvoicePrinter); }

DocketOutputs DefaultDocketOutputs(const std::string& clientName, long clientRef) {
  DocketOutputs o;
  o.invoice = gui::Services::shell().offered(kDocketInvoicePrinter);
  o.confirmation = gui::Services::shell().offered(kDocketConfirmationPrinter);
  o.print = [](int mode, const std::string& layout, const runtime::Array& heads, int copies) {
    return SENDTOPRINT(mode, layout, heads, copies);
  };
  o.canPrint = [](int mode, const std::string& layout) { return peldll::ReportCanPrint(layout, "Dockets", mode); };
  o.confirm = [](double order, bool preview) { orders::SENDEMAILCONFIRMATION(order, 2, !preview); };
  o.render = [](const std::string& layout, const runtime::Array& heads, const std::string& pdf, std::string* why) {
    return RenderDocketPdf(peldll::ReportDefFullFileName(layout), pel3dll::SetRepPath(), heads, pdf, why);
  };
  o.file = [clientName, clientRef](const std::string& pdf) {
    return peldll::ClientDocumentPut(clientName, clientRef, runtime::Date::Today(), pdf);
  };
  o.labels = [](int order, int mode, bool perUnit) {
    LabelPrinter printer(order);
    printer.licenceName = peldll::LicenceName();
    printer.PRINTALL(mode, perUnit);
  };
  return o;
}

double RecordCounterPayment(int order, double amount, int paymentType, runtime::Date today) {
  // Taking money is payment entry, whichever window it is typed in.
  if (!CHECKSECURITY(didodevo::rights::kAccountsReceivable, true)) return 0;
  amount = runtime::Round(amount, 2);
  INVOICE inv;
  COMPANYPARENT client;
  GLASS settings;
  if (!inv.setOrder("IORDER") || !inv.seek(Value(static_cast<double>(order)))) return 0;
  if (!client.setOrder("CLREF") || !client.seek(inv.fieldGet("CLIENTREF"))) return 0;
  if (settings.eof() && !settings.goTop()) return 0;
  const std::uint32_t own = client.recNo();
  const std::uint32_t head = inv.recNo();
  pel2dll::ScopedChange change;
  // The money moves as every payment's does: the paying account (the
  // parent's when set) and the invoice through one allocation row.
  didodevo::accounts::AllocationService svc(change);
  const std::optional<didodevo::accounts::AllocationTarget> target = svc.Find(order);
  if (!target) return 0;
  // Every lock first; the new rows only once all are held. The client's
  // last payment is kept on the client itself.
  const bool separate = target->account != own;
  if (!svc.Hold(*target)) return 0;
  if (separate) change.lock(client, own, pel3dll::Rank::kBalance);
  change.lock(settings, pel3dll::Rank::kDetail);
  if (!change) return 0;
  PAYMENT& payments = svc.payments();
  double number = 0;
  const std::uint32_t pay = didodevo::accounts::AppendNumberedPayment(change, payments, settings, &number);
  if (pay == 0) return 0;
  change.put(payments, pay, "CLIENTREF", inv.fieldGet("CLIENTREF"));
  change.put(payments, pay, "AMOUNT", Value(amount));
  change.put(payments, pay, "PTYPE", Value(static_cast<double>(paymentType)));
  change.put(payments, pay, "PAYDATE", Value(today));
  if (!svc.HoldPayment(pay)) return 0;
  const std::uint32_t line = svc.NewRow(number, Value(today), *target);
  if (line == 0 || !svc.SetCredit(line, *target, amount)) return 0;
  COMPANYPARENT& last = separate ? client : svc.accounts();
  (void)last.goTo(own);
  if (!change.wrote(last.LASTPAYDATEEDIT(today) && last.LASTPAYEDIT(amount), last)) return 0;
  // A line of the user's own (stamped with the user's pay number): who took
  // it, in the payment's change, so on file with the money or not at all.
  (void)inv.goTo(head);
  (void)client.goTo(own);
  HistoryEntry taken;
  taken.clientRef = Num(client, "CLIENTREF");
  taken.order = Num(inv, "ORDER");
  taken.text = "Counter Payment Taken : Payment " + runtime::NTrim(number);
  taken.amount = amount;
  if (!HISTORYSAVEARRAY(taken, change)) return 0;
  if (!change.commit()) return 0;
  return number;
}

std::pair<std::string, std::string> NcrTexts(double ncrRef) {
  NCR reports;
  if (!reports.setOrder("NCRREF") || !reports.seek(Value(ncrRef))) return {"Not Specified", "Not Specified"};
  return {pel3dll::TableGet(pel3dll::TableExpand("NCR REASON"), Num(reports, "NCRREASON")),
          pel3dll::TableGet(pel3dll::TableExpand("NCR ACTION"), Num(reports, "NCRACTION"))};
}

int FillOrderHistory(int order, std::string* refusal) {
  OEHIST rows;
  HISTORY history;
  WorkRows w;
  int n = 0;
  if (history.setOrder("HISORDER") && history.seek(Value(runtime::Str(order, 8)), true)) {
    for (; !history.eof() && Num(history, "ORDER") == order && w.ok(); history.skip()) {
      if (!history.fieldGet("INTFLAG").logic()) continue;
      (void)w.append(rows.table());
      for (const char* c : {"CLIENTREF", "PAY_NO", "EVENTDATE", "EVENTTIME", "ORDER", "DESCRIPT", "INTFLAG"})
        (void)w.put(rows, c, history.fieldGet(c));
      ++n;
    }
  }
  (void)w.commit(rows.table());
  rows.close();
  if (refusal) *refusal = w.refusal();
  return n;
}

namespace {

// A print that cannot come out puts nothing into production and leaves no
// history: each layout the press prints is asked first (and told).
bool EveryLayoutPrints(int mode, const DocketOptions& options, const DocketOutputs& outputs, INVOICE& inv,
                       GLASS& glass) {
  const bool cod = TermsAreCod(options.terms), ncr = Num(inv, "NCRREF") != 0;
  const DocketCopies& c = options.copies;
  const auto prints = [&](const std::string& layout) { return outputs.canPrint(mode, layout); };
  if (c.cut + c.services + c.bevel + c.tough > 0 && !prints(CuttingTicketLayout(cod, ncr))) return false;
  if (c.despatch > 0 && !prints(DespatchTicketLayout(Text(glass, "FILERPT5"), cod, ncr))) return false;
  return c.job <= 0 || prints("repjobt.rpt");
}

// One press of the docket: the order's tables and what the press has done so far.
struct Press {
  int order;
  int mode;
  const DocketOptions& options;
  const DocketOutputs& outputs;
  INVOICE& inv;
  CLIENTLOOKUP& client;
  GLASS& glass;
  PressResult& r;
  // The order's record, found once: the tickets, the invoice printer and the
  // labels write it through tables of their own, so each step reads it again.
  std::uint32_t held;
  // Printed before this press: as found when it was pressed, then as the
  // first run that held the order read it under its lock.
  bool reprint;
  bool confirmed = false;
  bool orderConfirmation;

  void reread() { (void)inv.goTo(held); }

  // A reprint leaves one history line per ticket kind it carries; a preview
  // leaves none.
  void logDuplicates(const TicketCall& call) {
    reread();
    for (int k = 0; k < 5; ++k) {
      if (call.kinds[k] == 0) continue;
      HISTORYADD(&client, &inv, "Duplicate " + runtime::AllTrim(options.kindLabels[k]) + " Ticket Printed",
                 Num(inv, "COST"), true, false, 0, Num(inv, "JOBREF"));
    }
  }

  // The headings every ticket of the call shares.
  DocketHeadingInput heading(const TicketRunResult& run, bool kinds, bool ncr) {
    DocketHeadingInput h;
    h.company = peldll::LicenceName();
    h.acn = Text(glass, "ACN");
    h.abn = Text(glass, "ABN");
    h.addr1 = Text(glass, "ADDR1");
    h.addr2 = Text(glass, "ADDR2");
    h.addr3 = Text(glass, "ADDR3");
    h.phone = Text(glass, "PHONE");
    h.fax = Text(glass, "FAX");
    h.logo = Text(glass, run.cod ? "LOGO2" : "LOGO1");
    h.logo3 = Text(glass, "LOGO3");
    // The run's own: a Print's stamps are not committed while it prints.
    h.date = run.due.isBlank() ? inv.fieldGet("TOBEDEL").date() : run.due;
    // A preview moves no date: it shows the one a print would give.
    if (h.date.isBlank() && mode == kPreview) h.date = options.proposedDue;
    h.ampm = Text(inv, "AMPM");
    h.pieces = run.pieces;
    h.metres = run.metres;
    h.weight = runtime::Round(run.weight, 2);
    h.clientRef = Num(inv, "CLIENTREF");
    h.duplicate = run.printedBefore.value_or(reprint) && mode != kProof && mode != kDespatchOnly ? 1 : 0;
    if (ncr) std::tie(h.ncrReason, h.ncrAction) = NcrTexts(Num(inv, "NCRREF"));
    if (!kinds) h.logo.clear();  // a job ticket alone carries no logo
    return h;
  }

  // Each ticket kind the call carries, or by e-mail the in-production notice.
  // False when a ticket did not come out (told): the rest are not printed.
  bool printKinds(const TicketCall& call, const TicketRunResult& run, bool ncr, const std::string& layout,
                  DocketHeadingInput& h) {
    for (int k = 0; k < 5; ++k) {
      if (call.kinds[k] < 1) continue;
      if (mode == kEmail) {
        // One notice a press, however many kinds it carries, and only
        // when the order asks for the in-production e-mail.
        if (!confirmed && (InProductionNotice(inv, client) & 2) != 0 && outputs.confirm) {
          outputs.confirm(order, options.previewEmail);
          ++r.confirmations;
        }
        confirmed = true;
        continue;
      }
      h.kind = k + 1;
      h.label = mode == kProof ? "Proof Only" : options.kindLabels[k];
      const bool despatch = k == 4;
      DocketHeadingInput kh = h;
      if (despatch) kh.duplicate = 0;
      if (outputs.print &&
          !outputs.print(mode, despatch ? DespatchTicketLayout(Text(glass, "FILERPT5"), run.cod, ncr) : layout,
                         DocketHeadings(kh), call.kinds[k]))
        return false;
      ++r.prints;
    }
    return true;
  }

  // The copy is rendered first and filed only when it was written.
  void fileCuttingTicket(const std::string& layout, const DocketHeadingInput& h) {
    const std::string pdf = pel3dll::SetTempPath() + "Cut" + std::to_string(order) + ".pdf";
    DocketHeadingInput ch = h;
    ch.kind = 1;
    ch.label = mode == kProof ? "Proof Only" : options.kindLabels[0];
    std::string why;
    if (!outputs.render(layout, DocketHeadings(ch), pdf, &why)) {
      pel2dll::WarningMessage("Cutting Ticket Not Filed - " + why);
    } else if (!outputs.file(pdf).empty()) {
      ++r.filed;
    }
    std::remove(pdf.c_str());
  }

  // The job ticket lists the order's history: one its table could not hold
  // whole is told and not printed, as the tickets are. False: refused.
  bool printJobTicket(const TicketCall& call, const DocketHeadingInput& h) {
    std::string refusal;
    (void)FillOrderHistory(order, &refusal);
    if (!refusal.empty()) {
      pel2dll::WarningMessage("Docket Not Printed - " + refusal);
      return false;
    }
    DocketHeadingInput jh = h;
    jh.kind = 6;
    jh.label = "Job Ticket";
    if (outputs.print && !outputs.print(mode, "repjobt.rpt", DocketHeadings(jh), call.job)) return false;
    ++r.prints;
    return true;
  }

  // The tickets read the document tables this call filled, so they go
  // before the invoice and the confirmation fill them again. False: refused.
  bool printTickets(const TicketCall& call, const TicketRunResult& run, bool kinds) {
    reread();
    const bool ncr = Num(inv, "NCRREF") != 0;
    const std::string layout = CuttingTicketLayout(run.cod, ncr);
    DocketHeadingInput h = heading(run, kinds, ncr);
    if (!printKinds(call, run, ncr, layout, h)) return false;
    if (kinds && options.docStore && mode != kPreview && outputs.render && outputs.file) fileCuttingTicket(layout, h);
    return call.job < 1 || printJobTicket(call, h);
  }

  void payAndInvoice(runtime::Date today) {
    // A preview takes no money.
    if (options.credit != 0 && mode != kPreview)
      r.payRef = RecordCounterPayment(order, options.credit, options.paymentType, today);
    // The invoice printer fills the document tables again for itself.
    if (outputs.invoice) {
      outputs.invoice(order, mode, options.markInvoicePrinted, options.suppressDuplicate, options.markDelivered);
      ++r.invoices;
    }
  }

  // The first call that gets here prints it; the later calls of the press
  // do not print it again.
  void confirmOrder() {
    if (outputs.confirmation) {
      outputs.confirmation(order, mode, options.previewEmail);
      ++r.orderConfirmations;
    }
    orderConfirmation = false;
  }

  void labels() {
    reread();
    if (options.labelsLater && mode == kPreview) {
      // Only a print leaves the order waiting for its labels.
    } else if (options.labelsLater) {
      pel2dll::RecordEdit edit(inv, pel2dll::EditMode::kLock);
      if (edit) {
        edit.put("LABELS", Value(std::string(options.labelsPerUnit ? "2" : "1")));
        r.labelsDeferred = edit.commit();
      }
    } else if (outputs.labels) {
      outputs.labels(order, mode, options.labelsPerUnit);
      ++r.labelRuns;
    }
  }
};

}  // namespace

PressResult PRINTDOCKET(int order, int mode, const DocketOptions& options, const DocketOutputs& outputs) {
  PressResult r;
  INVOICE inv;
  CLIENTLOOKUP client;
  GLASS glass;
  glass.goTop();
  if (!inv.setOrder("IORDER") || !inv.seek(Value(static_cast<double>(order)))) return r;
  const std::uint32_t held = inv.recNo();
  client.setOrder("CLREF");
  client.seek(inv.fieldGet("CLIENTREF"));
  const runtime::Date today = runtime::Date::Today();
  DocketOrder o{client.fieldGet("PREPAYPROD").logic(), Num(inv, "COST"), Num(inv, "BAL"),
                inv.fieldGet("PRINTEDC").date(), inv.fieldGet("TOBEDEL").date()};
  if (const auto refusal = DocketRefusal(o, options.copies, mode, today)) {
    pel2dll::WarningMessage(*refusal);
    r.refused = true;
    return r;
  }
  if (mode == kPrint && outputs.canPrint && !EveryLayoutPrints(mode, options, outputs, inv, glass)) {
    r.refused = true;
    return r;
  }
  // The dockets are filled into the report folder's document tables and
  // printed from them in its turn, taken before anything changes: while
  // another workstation keeps it, nothing is stamped or printed (told).
  std::optional<DocumentTurn> turn;
  if (mode != kIntoProduction) {
    turn.emplace(TurnWait::kOneDocument);
    if (!turn->held()) {
      r.refused = true;
      return r;
    }
  }
  const bool reprint = !inv.fieldGet("PRINTEDC").date().isBlank();
  std::optional<bool> printedBefore;  // as the first run to hold the order found it
  const std::vector<TicketCall> calls = PlanTicketCalls(mode, options.copies, options.routing, options.labels, reprint);
  TicketRunInput in;
  in.order = order;
  in.terms = options.terms;
  in.proposedDue = options.proposedDue;
  in.renumber = options.renumber;
  in.today = today;
  Press press{order, mode, options, outputs, inv, client, glass, r, held, reprint, false, options.orderConfirmation};
  bool datesLineWritten = false;
  for (const TicketCall& call : calls) {
    in.writeDatesLine = !datesLineWritten;
    in.printedBefore = printedBefore;
    const bool kinds = std::any_of(call.kinds.begin(), call.kinds.end(), [](int n) { return n != 0; });
    const bool tickets = call.mode != kIntoProduction && (kinds || call.job >= 1);
    // The tickets print from within the run: a Print's stamps wait for them.
    in.print = nullptr;
    if (tickets)
      in.print = [&press, &call, kinds](const TicketRunResult& run) { return press.printTickets(call, run, kinds); };
    const TicketRunResult run = PRINTTICKETS(call, in);
    ++r.calls;
    if (!printedBefore && run.printedBefore) {
      printedBefore = run.printedBefore;
      press.reprint = *printedBefore;
    }
    if (!run.ran) {
      r.refused = true;
      return r;
    }
    // A docket its tables could not hold whole is told, never printed short.
    if (tickets && !run.filled) {
      pel2dll::WarningMessage("Docket Not Printed - " +
                              (run.refusal.empty() ? std::string("Write Failed") : run.refusal));
      r.refused = true;
      return r;
    }
    if (tickets && !run.printed) {
      r.refused = true;
      return r;
    }
    if (kinds) datesLineWritten = true;
    if (press.reprint && (mode == kPrint || mode == kEmail)) press.logDuplicates(call);
    if (call.invoice >= 1 && !call.filterManufactured && mode != kProof && mode != kIntoProduction)
      press.payAndInvoice(today);
    if (press.orderConfirmation && mode != kIntoProduction) press.confirmOrder();
    if (call.labels && options.labels && mode != kIntoProduction) press.labels();
    if (run.firstPrint) {
      // The client's in-production notices join those the order waits to send.
      press.reread();
      InProductionNotice(inv, client);
    }
  }
  return r;
}

}  // namespace didodevo::documents
