// The order notifications: the e-mail, the staff e-mail and the SMS of the
// events an order's EMAILFLAG bits name, each outcome written into the
// client history and the bits dealt with cleared.
#include "didodevo/business/app_getters.h"
#include "didodevo/business/client_history.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/report_print.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {
namespace {

using runtime::Value;

// The three masks share no bit, so each sending block below picks out just its own channel.
// Together they cover 0x7f9f; bits 0x20 and 0x40 belong to none of them and are neither sent nor
// cleared here.
constexpr int64_t kEmailBits = 0x281f;
constexpr int64_t kSmsBits = 0x4780;
constexpr int64_t kStaffBit = 0x1000;

std::string Trimmed(xbase::DataServer& t, const char* column) { return runtime::AllTrim(t.fieldGet(column).text()); }

// A client reference of 0 is passed when the order itself could not be found. The result of the
// save is dropped, so a failed history write does not stop the notification.
void Note(double clientRef, double order, const std::string& text) {
  HistoryEntry e;
  e.kind = HistoryEntry::Kind::kNotification;
  e.clientRef = clientRef;
  e.order = order;
  e.text = text;
  (void)HISTORYSAVEARRAY(e);
}

// One pair serves both channels: the client e-mail uses both parts, the SMS only the subject,
// placed after a greeting.
struct Texts {
  std::string subject;
  std::string body;
};

}  // namespace

// Builds one text from the bits, renders a document where the event carries one, then tries client
// e-mail, staff e-mail and SMS in turn; a refusal in one does not stop the next. The two early
// returns come before the clearing at the end, so an order or client that is not found keeps its
// bits.
void InvoicePrinter::EMAILORDERNOTIFICATION(double number, int64_t bits, bool interactive) {
  INVOICE order;
  if (!order.setOrder("IORDER") || !order.seek(Value(number))) {
    Note(0, number, "Email not sent - order not found. ");
    return;
  }
  const double clientRef = Num(order, "CLIENTREF");
  COMPANYPARENT client;
  if (!client.setOrder("CLREF") || !client.seek(Value(clientRef))) {
    Note(clientRef, number, "Email not sent - client not found. ");
    return;
  }
  const std::string orderText = runtime::NTrim(number);
  const std::string refs = " - Your Reference : " + Trimmed(order, "CUSTORDNO") + " ; Our Reference : " + orderText;
  SETFORORDERCONFIMATION();
  std::vector<std::string> to = EMAILSENDTO(order, client);
  std::string attachment;
  bool invoiceEmail = false;
  bool made = true;  // the document the message carries, when it carries one

  Texts t;
  // The first match wins, so several events in one call still give one text. Apart from the
  // document events, each branch pairs an e-mail bit with an SMS bit: 0x81 mails through 0x1 and
  // texts through 0x80, both with the "received" wording.
  if (bits & (0x1 | 0x80)) {
    t = {"Order Received Notification", "The above order has been received."};
  } else if (bits & 0x100) {
    t = {"Order In Production Notification", "The above order is in production."};
  } else if (bits & (0x2 | 0x10 | 0x800)) {
    const std::string folder = EmailFolder(client);
    runtime::Date documentDate;
    if (bits == 0x2) {
      attachment = folder + "Ord" + orderText + ".pdf";
      documentDate = order.fieldGet("INVDATE").date();
      t = {"Order In Production Notification",
           "Please be advised the above order has been placed into production.  A copy of the order is attached."};
    } else {
      // Both must be in place before the render and the send below: the invoice layout, and the
      // client's own EMAIL instead of the list from EMAILSENDTO. A blank EMAIL leaves the list
      // empty and no mail goes out.
      layout = "repinv";
      to.clear();
      if (const std::string a = Trimmed(client, "EMAIL"); !a.empty()) to.push_back(a);
      attachment = folder + "Inv" + orderText + ".pdf";
      if (bits == 0x800) {
        invoiceEmail = true;
        // A first invoice is dated with the printer's process date, a requested copy with the date
        // already stored in PRINTEDI.
        documentDate = processDate;
        t = {"Invoice", "Please find the above Invoice attached."};
      } else {
        documentDate = order.fieldGet("PRINTEDI").date();
        t = {"Invoice Copy Request", "Please find a copy of the above Invoice attached."};
      }
    }
    // The render is handed this same order server and may move it, so the record is remembered and
    // restored. NCRREF, CUSTORDNO and PRINTEDI are still read from it further down.
    const std::uint32_t rec = order.recNo();
    // Only what this render wrote goes out, and it replaces an earlier
    // try's file only once made: a render that did not write it sends no
    // document and leaves the copy stored before as it was.
    made = peldll::RenderInPlace(attachment, [&](const std::string& part) {
      return INVOICEONEDATA(order, client, documentDate, part, kEmailPdf, false, true, false);
    });
    if (!made) attachment.clear();
    (void)order.goTo(rec);
  } else if (bits & (0x4 | 0x200)) {
    t = {"Order Ready For Delivery Notification", "Please be advised the above order is ready for delivery."};
  } else if (bits & (0x8 | 0x400)) {
    t = {"Order Delivered Notification", "Please be advised the above order has been delivered."};
  } else if (bits & (0x2000 | 0x4000)) {
    t = {"Order Estimated Delivery Date Change Notification - Order : " + orderText,
         "Please be advised the above order's estimated delivery date is : " +
             runtime::DTOC(order.fieldGet("ESTDEL").date())};
  }
  const std::string subject = t.subject + refs;
  const std::string company = peldll::LicenceName();
  const std::string from = peldll::GetEmailProduction();

  if (const int64_t mailBits = bits & kEmailBits; mailBits != 0) {
    // The checks run in this order and the first that applies gives the single reason noted. Only
    // the client e-mail is held back: an order with an NCRREF can still get its SMS.
    if (Num(order, "NCRREF") != 0) {
      Note(clientRef, number, "Email not sent - NCR. ");
    } else if (!made) {
      Note(clientRef, number, "Email not sent - the document could not be made. ");
      if (interactive)
        pel2dll::WarningMessage("Email Not Sent - Order : " + orderText + " - The Document Could Not Be Made");
    } else if (to.empty()) {
      Note(clientRef, number, "Email not sent - no client email address. ");
    } else {
      runtime::Array files, dests;
      if (!attachment.empty()) files.emplace_back(attachment);
      for (const std::string& a : to) dests.emplace_back(a);
      const runtime::Array params{Value(files),   Value(t.body), Value(subject),         Value(dests),
                                  Value(company), Value(from),   Value(runtime::Array{})};
      // A printer with no mailer set counts as a failed send and is noted as one.
      const bool went = mailer && mailer(params, interactive ? MailWay::kTold : MailWay::kSilent);
      if (went) {
        // One message carries all the addresses, but the history gets a line for each: two
        // recipients give two notes.
        for (const std::string& a : to) Note(clientRef, number, "Via Email : " + a + "; " + subject);
        // The invoice counts as issued only once it has reached the client.
        if (invoiceEmail && order.fieldGet("PRINTEDI").date().isBlank()) (void)MarkInvoiced(order);
      } else {
        Note(clientRef, number, "Email Failed : " + subject);
      }
    }
  }

  if (bits & kStaffBit) {
    USERS users;
    const double payNo = Num(client, "PAY_NO");
    // The staff member is the USERS record whose PAY_NO equals the client's, and needs EFLAG set
    // and an address. If any of this is lacking the mail is skipped, and neither that nor the
    // mailer's answer is noted.
    if (payNo != 0 && users.isOpen() && users.setOrder("PAY_NO") && users.seek(Value(payNo)) &&
        users.fieldGet("EFLAG").logic() && !Trimmed(users, "EMAIL").empty()) {
      const std::string name = Trimmed(client, "SEARCHNAME");
      runtime::Array files;
      if (!attachment.empty()) files.emplace_back(attachment);
      const runtime::Array params{
          Value(files),
          Value(name + " Reference : " + Trimmed(order, "CUSTORDNO") + " ; Our Reference : " + orderText),
          Value(name + " - Order Received Notification"),
          Value(runtime::Array{Value(Trimmed(users, "EMAIL"))}),
          Value(company),
          Value(from),
          Value(runtime::Array{})};
      if (mailer) (void)mailer(params, MailWay::kSilent);
    }
  }

  if (bits & kSmsBits) {
    std::string mobile = Trimmed(order, "TELEPHONE1");
    // This must come before the fallback below, because an empty mobile is what tells that the
    // number is the client's. The history shows this text, while the mailer gets the fully trimmed
    // number.
    const std::string stored =
        runtime::Trim(mobile.empty() ? client.fieldGet("TELEPHONE2").text() : order.fieldGet("TELEPHONE1").text());
    if (mobile.empty()) mobile = Trimmed(client, "TELEPHONE2");
    const std::string smsName = runtime::AllTrim(CurrentSettings().CSMSNAME);
    if (!mobile.empty() && !smsName.empty()) {
      const runtime::Array params{Value(runtime::Array{}),
                                  Value("Hello from " + company + ". " + subject),
                                  Value(""),
                                  Value(runtime::Array{Value(mobile)}),
                                  Value(company),
                                  Value(GETSMSNAME()),
                                  Value(runtime::Array{})};
      const bool went = mailer && mailer(params, MailWay::kSms);
      Note(clientRef, number, went ? "Via SMS To : " + stored + " ; " + subject : "SMS Failed : " + subject);
    } else {
      Note(clientRef, number, "SMS not sent - no client mobile number. ");
    }
  }

  // The outcome of the sends plays no part, so a failed one is not kept for another try. Bits
  // 0x1021 hand on 0x1000 and leave 0x20 alone. The fresh seek puts the server on the order before
  // it is written.
  const int64_t dealt = bits & (kEmailBits | kSmsBits | kStaffBit);
  if (dealt != 0 && order.seek(Value(number))) (void)orders::SETINVOICENOTIFICATION(order, dealt, false, true);
}

std::function<void(double, int64_t, bool)> OrderNotificationMailer() {
  // A new printer for each call keeps the layout and process date of one notification out of the
  // next. Nothing is captured, so the returned function depends on no object that must outlive it.
  return [](double order, int64_t bits, bool interactive) {
    InvoicePrinter printer;
    printer.module = peldll::ModuleID();
    // As the dialog opens: the kept invoice date in Accounts Receivable and Production.
    if (printer.module == 32 || printer.module == 16) printer.processDate = orders::GETINVOICEDATE(runtime::Date(), 0);
    printer.EMAILORDERNOTIFICATION(order, bits, interactive);
  };
}

}  // namespace didodevo::reports
