// The e-mail side of the invoice printer: the recipients, the PDF of one
// invoice, the run's e-mail list sent in batches per address, and the
// single invoice e-mail. An order is marked invoiced only once the e-mail
// that carries its invoice has gone: a failed send leaves it for the next
// run and is told.
#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/reports/windows/invoice_turn.h"
#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/document_store.h"
#include "peldll/app/report_print.h"
#include "peldll/windows/window_services.h"
#include "peldll/app/shell_window.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Value;

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }
std::string Number(double n) { return runtime::NTrim(n); }

// The glass sender that remembers whether any of its sends went (the
// window's Send button may be pressed more than once, or never).
class InvoiceMail : public EMAILSENDGLASS {
 public:
  using EMAILSENDGLASS::EMAILSENDGLASS;
  bool SendProc(bool showResult) override {
    const bool ok = EMAILSENDGLASS::SendProc(showResult);
    went = went || ok;
    return ok;
  }
  bool went = false;
};

// The first address of an invoice: the order's own, else the client's.
std::string FirstAddress(INVOICE& order, COMPANYPARENT& client) {
  const std::string own = Trimmed(order, "DELCOM");
  return own.empty() ? Trimmed(client, "EMAIL") : own;
}

}  // namespace

InvoiceMailer DefaultInvoiceMailer() {
  return [](const runtime::Array& params, MailWay way) {
    QObject* owner = peldll::MainShell();
    InvoiceMail mail(owner, 0, nullptr, params);
    switch (way) {
      case MailWay::kWindow:
        mail.Show();
        return mail.went;
      case MailWay::kTold:
        return mail.SendButton();
      case MailWay::kSms: {
        SMSSENDGLASS sms(owner, 0, nullptr, params);
        return sms.SendSMSNoWindow();
      }
      case MailWay::kSilent:
        break;
    }
    return mail.SendNoWindow();
  };
}

std::vector<std::string> InvoicePrinter::EMAILSENDTO(INVOICE& order, COMPANYPARENT& client) const {
  std::vector<std::string> to;
  auto add = [&to](const std::string& a) {
    if (!a.empty()) to.push_back(a);
  };
  if (confirmation) {
    const std::string production = Trimmed(client, "EMAILPROD");
    add(production.empty() ? FirstAddress(order, client) : production);
    add(Trimmed(order, "EMAIL4"));
    return to;
  }
  add(FirstAddress(order, client));
  for (const char* c : {"EMAIL2", "EMAIL3", "EMAIL4"}) add(Trimmed(order, c));
  return to;
}

std::string InvoicePrinter::EmailFolder(COMPANYPARENT& client) const {
  if (DOCSTOREON()) {
    const std::string folder = peldll::ClientDocumentDatePathGet(
        Trimmed(client, "SEARCHNAME"), static_cast<long>(Num(client, "CLIENTREF")), processDate);
    if (!folder.empty()) return folder;
  }
  return pel3dll::SetTempPath();
}

std::string InvoicePrinter::EMAILFILECREATE(INVOICE& order, COMPANYPARENT& client, const std::string& pdf, int kind) {
  const std::uint32_t rec = order.recNo();
  const InvoiceTurn turn;
  if (!turn.held()) return std::string();
  (void)PRINTINVOICE(order, client, processDate, false, false, false);
  (void)order.goTo(rec);
  if (!Whole(order)) return std::string();
  // Only what this render wrote is sent, and it replaces an earlier try's
  // file only once made: a failed render sends nothing and leaves the copy
  // stored before as it was.
  bool made = false;
  for (int attempt = 0; attempt < 5 && send && !made; ++attempt) {
    made = peldll::RenderInPlace(
        pdf, [&](const std::string& part) { return send(layout, kind, Headings(order), part, DOCSTOREINV()); });
  }
  if (!made) {
    notMade_.push_back(static_cast<int>(Num(order, "ORDER")));
    return std::string();
  }
  return pdf;
}

void InvoicePrinter::INVOICEPROCESSONEEMAIL(INVOICE& order, COMPANYPARENT& client, const std::string& folder,
                                            int kind) {
  const bool notInvoiced = order.fieldGet("PRINTEDI").date().isBlank();
  const double number = Num(order, "ORDER");
  if (Num(order, "NCRREF") != 0) {
    // A remake is never charged: it counts as invoiced, with nothing sent.
    if (reprint || !notInvoiced) return;
    pel2dll::RecordEdit edit(order, pel2dll::EditMode::kLock);
    if (edit) {
      edit.put("PRINTEDI", Value(processDate));
      (void)edit.commit();
    }
    return;
  }
  const std::string address = FirstAddress(order, client);
  if (kind != kEmailPdf || address.empty()) return;
  const std::string pdf = folder + "Inv" + Number(number) + ".pdf";
  const std::size_t notMadeBefore = notMade_.size();
  if (EMAILFILECREATE(order, client, pdf, kind).empty()) {
    // Told as failed, as a failed e-mail is: the print pass leaves it too,
    // so nothing marks it invoiced.
    if (notMade_.size() > notMadeBefore) listedForEmail_.insert(number);
    return;
  }
  // An order whose re-total was refused a record goes with its figures, never invoiced by it.
  emailList.push_back({pdf, address, Num(order, "CLIENTREF"), number, !reprint && notInvoiced && !unbalanced_});
  listedForEmail_.insert(number);
}

void InvoicePrinter::INVOICEPROCESSEMAIL(COMPANYPARENT& client, runtime::Date first, runtime::Date last, int kind) {
  const std::string folder = EmailFolder(client);
  const double ref = Num(client, "CLIENTREF");
  const std::uint32_t clientRec = client.recNo();
  INVOICE order;
  if (!order.setOrder("ICLIREFD") || !order.seek(Value(runtime::Str(ref, 6)), true)) {
    unread_ = pel3dll::WalkFailureText(order);
    return;
  }
  // The client's orders oldest first, whatever way the tag runs.
  std::vector<std::uint32_t> recs;
  for (; !order.eof() && Num(order, "CLIENTREF") == ref; order.skip()) recs.push_back(order.recNo());
  // The orders past a walk that failed are not known: the run stops.
  unread_ = pel3dll::WalkFailureText(order);
  if (!unread_.empty()) return;
  std::stable_sort(recs.begin(), recs.end(), [&order](std::uint32_t a, std::uint32_t b) {
    (void)order.goTo(a);
    const runtime::Date da = order.fieldGet("INVDATE").date();
    (void)order.goTo(b);
    return da < order.fieldGet("INVDATE").date();
  });
  for (std::uint32_t rec : recs) {
    if (!order.goTo(rec) || order.fieldGet("COMPLETED").logic()) continue;
    const runtime::Date invoiced = order.fieldGet("PRINTEDI").date();
    const runtime::Date delivered = order.fieldGet("DELDATE").date();
    const bool due = invoiced.isBlank() && !delivered.isBlank() && delivered <= processDate;
    const bool inRange = reprint && !invoiced.isBlank() && first <= invoiced && invoiced <= last;
    if (!due && !inRange) continue;
    ++due_;
    INVOICEPROCESSONEEMAIL(order, client, folder, kind);
    (void)client.goTo(clientRec);
  }
}

InvoiceEmailOutcome InvoicePrinter::INVOICEPROCESSSELECTEDEMAIL(COMPANYPARENT& client, const std::vector<int>& orders,
                                                                int kind, int filesPerEmail) {
  emailList.clear();
  listedForEmail_.clear();
  notMade_.clear();
  // Made, sent and marked in this workstation's turns, as a run is.
  const InvoiceRunTurn turn(!reprint);
  if (!turn.held()) return {};
  const std::string folder = EmailFolder(client);
  const std::uint32_t clientRec = client.recNo();
  INVOICE order;
  (void)order.setOrder("IORDER");
  for (int number : orders) {
    if (!order.seek(Value(static_cast<double>(number)))) continue;
    INVOICEPROCESSONEEMAIL(order, client, folder, kind);
    (void)client.goTo(clientRec);
  }
  return EMAILSEND(filesPerEmail);
}

InvoiceEmailOutcome InvoicePrinter::EMAILSEND(int filesPerEmail, const RunProgress& progress) {
  emailed = {};
  emailed.failed = notMade_;
  notMade_.clear();
  if (emailList.empty()) return emailed;
  std::stable_sort(emailList.begin(), emailList.end(),
                   [](const InvoiceEmailRow& a, const InvoiceEmailRow& b) { return a.address < b.address; });
  std::string current = emailList.front().address;
  std::vector<InvoiceEmailRow> batch;
  auto flush = [&] {
    if (batch.empty()) return;
    const bool went = EMAILINVOICE(batch, current);
    ++emailed.messages;
    INVOICE order;
    (void)order.setOrder("IORDER");
    for (const InvoiceEmailRow& r : batch) {
      const int number = static_cast<int>(r.order);
      if (!went) {
        emailed.failed.push_back(number);
        continue;
      }
      emailed.sent.push_back(number);
      if (!r.invoice) continue;
      // Marked now that the invoice has reached the client's address.
      if (!order.seek(Value(r.order)) || !order.fieldGet("PRINTEDI").date().isBlank() || !MarkInvoiced(order))
        emailed.held.push_back(number);
    }
    batch.clear();
  };
  for (const InvoiceEmailRow& row : emailList) {
    if (progress && !progress("Sending Emails - " + current)) break;
    if (row.address != current || static_cast<int>(batch.size()) >= filesPerEmail) {
      flush();
      current = row.address;
    }
    batch.push_back(row);
  }
  flush();
  return emailed;
}

bool InvoicePrinter::EMAILINVOICE(const std::vector<InvoiceEmailRow>& batch, const std::string& address) {
  runtime::Array files, history;
  for (const InvoiceEmailRow& r : batch) {
    files.emplace_back(r.pdf);
    history.emplace_back(runtime::Array{Value(r.pdf), Value(r.clientRef), Value(r.order)});
  }
  const runtime::Array params{Value(files),
                              Value("Please See Attached Invoice(s)"),
                              Value("Invoice(s) Attached"),
                              Value(runtime::Array{Value(runtime::AllTrim(address))}),
                              Value(peldll::LicenceName()),
                              Value(GETEMAILACCOUNT()),
                              Value(history)};
  return mailer && mailer(params, manualSend ? MailWay::kWindow : MailWay::kSilent);
}

bool InvoicePrinter::EMAILINVOICEONE(INVOICE& order, COMPANYPARENT& client, const std::string& pdf) {
  const std::string number = Number(Num(order, "ORDER"));
  runtime::Array to;
  for (const std::string& a : EMAILSENDTO(order, client)) to.emplace_back(a);
  const runtime::Array params{
      Value(runtime::Array{Value(pdf)}),
      Value((confirmation ? "Please See Attached Order No:" : "Please See Attached Invoice No:") + number),
      Value((confirmation ? "Order Confirmation - Order No:" : "Invoice No:") + number),
      Value(to),
      Value(peldll::LicenceName()),
      Value(GETEMAILACCOUNT()),
      Value(runtime::Array{Value(runtime::Array{Value(pdf), order.fieldGet("CLIENTREF"), order.fieldGet("ORDER")})})};
  return mailer && mailer(params, previewEmail ? MailWay::kWindow : MailWay::kSilent);
}

}  // namespace didodevo::reports
