// The invoice printer's e-mail side on fixture orders: the recipients of an
// invoice and of a confirmation, the run's PDFs sent in batches per address
// to a local SMTP server, each e-mailed order marked invoiced (its balance
// moved to the cent) only once its e-mail has gone, a failed send told and
// marking nothing, remakes of e-mail clients marked without a PDF, and the
// post clients' orders printed.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/clients/client_invoice_mail.h"
#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/settings/users.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/windows/invoice_dialog.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/support/test_paths.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddTo;
using didodevo::testing::Cell;
using runtime::Date;
using runtime::Value;

// The application lives to the end of the program: windows a case leaves
// are never destroyed after it.
void App() {
  // Each case's SetUp comes through here, and Qt allows one application per process, so later
  // calls find qApp set and leave.
  if (qApp) return;
  // A platform named in the environment is kept. Without one the offscreen plugin is chosen, which
  // has to happen before the QApplication is built, since Qt reads the variable then.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and the argv pointers for as long as it lives, so they
  // are static and outlast this call.
  static int argc = 1;
  static char name[] = "invoicemail";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// The client's ageing counts from today, so the orders are this month's:
// entered on its first and processed on a later day that is not today (the
// dialogs' own date) nor ahead of it; on the 1st that leaves only the 1st.
Date FirstOfThisMonth() {
  // The day of the month is taken off and one put back: on the 17th this adds 1 - 17 = -16 days
  // and gives the 1st, and on the 1st it adds 0.
  const Date today = Date::Today();
  return today.addDays(1 - today.day());
}
Date ProcessDay() {
  // On the 17th this gives the 16th. On the 1st, a step back would land in last month and in
  // another ageing period, so today itself is used.
  const Date today = Date::Today();
  return today.day() > 1 ? today.addDays(-1) : today;
}
// Worked out once as the program starts, so the DELDATE written by AddOrder, the printers' process
// date and the dates the cases expect are one and the same value.
const Date kProcess = ProcessDay();
// Opened as binary so that a comparison is byte for byte, with no line end translated. A file that
// cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The base of every case here. It sets up a data folder with five clients and a running
// application object, and gives helpers that write orders and items as bare rows and read back
// what the printer changed. The helpers open their own table objects, so they look at stored data
// and not at a record the case still holds.
class InvoiceEmail : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application has to exist before a case builds a dialog, as Qt widgets cannot be made
    // without one.
    App();
    // What the program would tell the user collects in sink_.shown, where the failure cases look
    // for the wording.
    pel2dll::SetMessageSink(&sink_);
    // The lock pause is replaced by a function that does nothing, so no case spends time in it.
    // TearDown sets an empty function again.
    pel3dll::SetLockPause([](int) {});
    // The tables are created before any row is written or the application object is made. USERS is
    // not among them: the one case that needs it creates it itself.
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CLIENT::Description(),
          &HISTORY::Description(), &PAYMENT::Description(), &STOCK::Description(), &GLASS::Description()})
      folder_.Create(*d);
    // Both directories must be there before a document is written. The cases look for the finished
    // PDFs under tmp/, for instance tmp/Inv1102.pdf.
    for (const char* sub : {"rep", "tmp"}) fs::create_directories(folder_.path() + sub);
    pel3dll::SetRepPath(folder_.path() + "rep/");
    pel3dll::SetTempPath(folder_.path() + "tmp/");
    app_ = std::make_unique<didodevo::CORVANAPP>();
    // This name turns up in the text messages, as "Hello from Clearview Glass.", and the account
    // below in the e-mails, so changing either changes expected texts further down.
    app_->cLicenceName = "Clearview Glass";
    app_->settings.cEmailAccount = "accounts@clearview.example";
    // The BOOKEDA figures are the opening balances that the Amounts checks count from: 500 for
    // client 1, 80 for client 2 and nothing for client 3. TELEPHONE2 of client 1 is the number a
    // text message falls back on when the order carries none.
    CLIENT c;
    // Two e-mail clients ("1" and "2") and one by post.
    AddTo(c, {{"CLIENTREF", 1.0},
              {"SEARCHNAME", "ALPHA GLAZING"},
              {"EMAIL", "alpha@example.com"},
              {"FAXEMAIL", "1"},
              {"BOOKEDA", 500.0},
              {"TELEPHONE2", "0411 999 888"}});
    AddTo(c, {{"CLIENTREF", 2.0},
              {"SEARCHNAME", "BETA WINDOWS"},
              {"EMAIL", "beta@example.com"},
              {"FAXEMAIL", "2"},
              {"BOOKEDA", 80.0}});
    AddTo(c, {{"CLIENTREF", 3.0}, {"SEARCHNAME", "GAMMA POST"}, {"EMAIL", "gamma@example.com"}, {"FAXEMAIL", "0"}});
    // This client has an ordinary and a production address, so a confirmation can be seen to take
    // the second one.
    AddTo(c, {{"CLIENTREF", 4.0},
              {"SEARCHNAME", "DELTA"},
              {"EMAIL", "delta@example.com"},
              {"EMAILPROD", "prod@example.com"}});
    // This client has neither address nor telephone, for the cases where there is nowhere to send
    // to.
    AddTo(c, {{"CLIENTREF", 5.0}, {"SEARCHNAME", "EPSILON"}});
  }
  void TearDown() override {
    app_.reset();
    // The sink is a member of the fixture, so the global pointer to it is cleared before the
    // fixture is destroyed.
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    // These paths are global to the process and point into this case's folder, so they are cleared
    // and do not carry over into the next case.
    pel3dll::SetRepPath("");
    pel3dll::SetTempPath("");
  }
  // Writes one order row directly, without the order rules, so neither its totals nor the client's
  // balances are worked out. A failed ASSERT leaves this helper only and the calling case goes on.
  static void AddOrder(double order, double client, const std::vector<Cell>& more = {}) {
    INVOICE inv;
    ASSERT_TRUE(inv.table().append());
    for (const Cell& c : {Cell{"ORDER", Value(order)}, Cell{"CLIENTREF", Value(client)},
                          Cell{"INVDATE", Value(FirstOfThisMonth())}, Cell{"DELDATE", Value(kProcess)}})
      ASSERT_TRUE(inv.fieldPut(c.column, c.value));
    // The extra cells are written after the four standard ones, so a case can replace a default,
    // as order 1004 does with its INVDATE.
    for (const Cell& c : more) ASSERT_TRUE(inv.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(inv.table().commit().ok());
  }
  // A printer whose documents are small files at their PDF paths (noted
  // with their output kind), that keeps each order's totals as stored.
  InvoicePrinter Printer() {
    InvoicePrinter p;
    p.processDate = kProcess;
    // The lambda notes into this fixture's outputs_, so a printer made here must not be used after
    // the case has ended.
    p.send = [this](const std::string&, int kind, const runtime::Array&, const std::string& pdf, bool) {
      // A file is written just for an e-mail PDF with a path. Paper output, whose path is empty,
      // leaves nothing on disk and is noted by its kind alone.
      if (!pdf.empty() && kind == kEmailPdf) std::ofstream(pdf) << "%PDF-1.4 invoice\n";
      outputs_.push_back(std::to_string(kind) + (pdf.empty() ? "" : " " + fs::path(pdf).filename().string()));
      return true;
    };
    // The mailer is left as InvoicePrinter has it, so a case that does not replace it sends
    // through the host and port set on app_.
    return p;
  }
  // Writes one line of one piece with the same amount as debit, nett and cost. The order row and
  // the client's balances do not know of it until the printer re-totals the order, which is why
  // the cases expect booked to move by this amount first.
  static void AddItem(double order, double delref, double debit) {
    DELIVERY d;
    AddTo(d, {{"ORDER", order},
              {"DELREF", delref},
              {"PIECES", 1.0},
              {"METRES", 1.0},
              {"DEBIT", debit},
              {"NETT", debit},
              {"COST", debit},
              {"TRANTYPE", 3.0}});
  }
  static double Balance(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("BAL").number();
  }
  // The invoice date as stored, blank while the order is not invoiced. The seek is checked with
  // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
  static Date Invoiced(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("PRINTEDI").date();
  }
  // Gives the booked amount first and the current amount second. They come unrounded, so cases
  // whose sums may carry a binary remainder round them to cents before comparing.
  static std::pair<double, double> Amounts(double client) {
    COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
    return {c.BucketValue(COMPANYPARENT::Bucket::kBooked), c.BucketValue(COMPANYPARENT::Bucket::kCCurrent)};
  }
  // Each history row becomes its order number, a space and the trimmed text, such as "601 Failed
  // To Email - Invoice(s) Attached". No index is set, so rows come as they were appended, and
  // cases take back() as the latest note.
  static std::vector<std::string> HistoryTexts() {
    HISTORY h;
    std::vector<std::string> out;
    for (h.goTop(); !h.eof(); h.skip())
      out.push_back(runtime::NTrim(h.fieldGet("ORDER").number()) + " " +
                    runtime::AllTrim(h.fieldGet("DESCRIPT").text()));
    return out;
  }

  // Declared first and so destroyed last: the members below it are gone before the data folder is.
  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::vector<std::string> outputs_;
};

TEST_F(InvoiceEmail, RecipientsOfAnInvoiceAndOfAConfirmation) {
  // The expected list is compared as a whole, so the order of the addresses counts as well as
  // which ones are there.
  struct Case {
    const char* what;
    std::vector<Cell> order;
    double client;
    bool confirmation;
    std::vector<std::string> to;
  };
  // In the first case the blanks around EMAIL2 are trimmed and the empty EMAIL3 is passed over. In
  // the second the client's address takes the place of the missing DELCOM and so still comes
  // first. In the third the production address replaces DELCOM, and EMAIL2 is left out too.
  const std::vector<Case> cases = {
      {"invoice: the order's own first, then the others",
       {{"DELCOM", "site@x.com"}, {"EMAIL2", " two@x.com "}, {"EMAIL3", ""}, {"EMAIL4", "four@x.com"}},
       1,
       false,
       {"site@x.com", "two@x.com", "four@x.com"}},
      {"invoice: the client's address when the order has none",
       {{"EMAIL3", "three@x.com"}},
       1,
       false,
       {"alpha@example.com", "three@x.com"}},
      {"confirmation: the production address and the fourth only",
       {{"DELCOM", "site@x.com"}, {"EMAIL2", "two@x.com"}, {"EMAIL4", "four@x.com"}},
       4,
       true,
       {"prod@example.com", "four@x.com"}},
      {"confirmation without a production address", {{"DELCOM", "site@x.com"}}, 1, true, {"site@x.com"}},
      {"no address at all", {}, 5, false, {}},
  };
  // Raised before use, so the cases get orders 701 to 705 and a seek cannot find the row of
  // another case.
  double number = 700;
  for (const Case& c : cases) {
    AddOrder(++number, c.client, c.order);
    INVOICE inv;
    COMPANYPARENT client;
    // The method is given records and not numbers, so both must stand on the right row before the
    // call.
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(number)));
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(c.client)));
    InvoicePrinter p = Printer();
    p.confirmation = c.confirmation;
    EXPECT_EQ(p.EMAILSENDTO(inv, client), c.to) << c.what;
  }
}

TEST_F(InvoiceEmail, TheRunEmailsTheEmailClientsAndPrintsTheRest) {
  // In "plain" mode this server takes the messages and keeps them for the checks. The next line
  // stops the case if it has no port to send to.
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  // The amounts 109.59 and 0.41 make exactly 110.00 for client 1, so a cent lost in either order
  // shows in the total.
  AddOrder(501, 1);
  AddItem(501, 31, 109.59);
  AddOrder(502, 1);
  AddItem(502, 32, 0.41);
  AddOrder(503, 2, {{"DELCOM", "site@beta.example"}});
  AddItem(503, 33, 72.73);
  AddOrder(504, 2, {{"NCRREF", 9.0}, {"BAL", 0.0}});  // a remake: invoiced, never sent
  AddOrder(505, 3);                                   // a post client: printed
  AddItem(505, 35, 30.0);
  InvoicePrinter p = Printer();
  // The return value counts the invoices put on paper. What went by e-mail is read from p.emailed
  // instead.
  const int printed = p.PRINTBULK(kEmailPdf, false, 5, false);
  EXPECT_EQ(printed, 1) << "only the post client's invoice is printed";
  for (const std::string& o : outputs_) EXPECT_EQ(o.find("Inv504"), std::string::npos) << "a remake has no PDF";
  // E-mails go out by address and not by order number, so a sorted copy is compared.
  std::vector<int> sent = p.emailed.sent;
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<int>{501, 502, 503}));
  EXPECT_TRUE(p.emailed.failed.empty());
  // This is an ASSERT because the checks below read messages 0 and 1, which have to be there.
  ASSERT_EQ(sink.messages(), 2) << "one e-mail per address";
  // Sorted by address: alpha's two invoices in one e-mail, then the site's.
  EXPECT_NE(sink.envelope(0).find("alpha@example.com"), std::string::npos) << sink.envelope(0);
  EXPECT_NE(sink.envelope(1).find("site@beta.example"), std::string::npos) << sink.envelope(1);
  const std::string first = sink.message(0);
  EXPECT_NE(first.find("Inv501.pdf"), std::string::npos);
  EXPECT_NE(first.find("Inv502.pdf"), std::string::npos);
  EXPECT_NE(first.find("Subject: Invoice(s) Attached\r\n"), std::string::npos)
      << "as written: " << first.substr(0, 600);
  EXPECT_NE(first.find("accounts@clearview.example"), std::string::npos);
  // Three orders are marked by their e-mail, 504 as a remake without one and 505 by being printed.
  // All five carry the run's process date, not today's.
  for (double n : {501.0, 502.0, 503.0, 504.0, 505.0}) EXPECT_EQ(Invoiced(n), kProcess) << n;
  // Each order, written with no value, is re-totalled (booked takes what
  // its lines make, no tax in this folder) and invoiced (that moves from
  // booked to current): booked ends as the fixture wrote it.
  struct Money {
    double client, booked, current;
  };
  // For client 1 the re-total raises booked from 500.00 to 610.00, and invoicing then moves 110.00
  // across, leaving 500.00 and 110.00. For client 2 the 72.73 goes the same way, and the remake
  // 504, having no lines, adds nothing.
  for (const Money& m : {Money{1, 500.00, 110.00}, Money{2, 80.00, 72.73}, Money{3, 0.00, 30.00}}) {
    const auto [booked, current] = Amounts(m.client);
    EXPECT_EQ(runtime::Round(booked, 2), m.booked) << "client " << m.client;
    EXPECT_EQ(runtime::Round(current, 2), m.current) << "client " << m.client;
  }
  const std::vector<std::string> history = HistoryTexts();
  // Each text is searched for, so this check does not depend on the sequence in which the history
  // rows were written.
  for (const char* want : {"501 Email Success - Invoice(s) Attached", "502 Email Success - Invoice(s) Attached",
                           "503 Email Success - Invoice(s) Attached"})
    EXPECT_NE(std::find(history.begin(), history.end(), want), history.end()) << want;
}

TEST_F(InvoiceEmail, AFailedSendMarksNothingAndIsTold) {
  // In "refuse" mode the server can be reached but takes no message, so the failure comes from the
  // sending itself and not from a missing host.
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "refuse");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  AddOrder(601, 1, {{"BAL", 120.55}});
  DEBTORINVOICE dialog(nullptr, 0);
  // Only the dialog's document writer is replaced. Its mailer is left alone, so the button really
  // tries the refusing server.
  dialog.printer.send = Printer().send;
  dialog.PDATE->setValue(Value(kProcess));
  dialog.EMAILBUTTON();
  EXPECT_EQ(sink.messages(), 0);
  EXPECT_EQ(dialog.printer.emailed.failed, (std::vector<int>{601}));
  EXPECT_TRUE(Invoiced(601).isBlank()) << "left for the next run";
  // Booked still stands at the fixture's 500.0 and current at nothing: no amount was moved for an
  // invoice that did not go.
  EXPECT_EQ(Amounts(1), std::make_pair(500.0, 0.0));
  // Every message shown is checked for not claiming success, and at least one has to name order
  // 601 as failed.
  bool told = false;
  for (const std::string& text : sink_.shown) {
    EXPECT_EQ(text.find("Email(s) Sent"), std::string::npos) << "never told as sent";
    told = told || text.find("Failed To Email Invoice(s): 601") != std::string::npos;
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{"601 Failed To Email - Invoice(s) Attached"}));
}

TEST_F(InvoiceEmail, BatchesHoldTheFilesPerEmailAndGoByAddress) {
  struct Case {
    const char* what;
    int filesPerEmail;
    std::vector<std::string> addresses;  // of the rows, in list order
    std::vector<std::string> messages;   // address and attachment count of each e-mail, in sending order
  };
  // Six rows at five a message split into 5 and 1. A limit of 0 is taken as one file a message. In
  // the last case the rows m, b, m are grouped by address, so b goes first and the two m rows
  // share one e-mail though they were not next to each other.
  const std::vector<Case> cases = {
      {"six for one address, five a message", 5, {"a@x", "a@x", "a@x", "a@x", "a@x", "a@x"}, {"a@x 5", "a@x 1"}},
      {"none a message: one each", 0, {"a@x", "a@x"}, {"a@x 1", "a@x 1"}},
      {"a later client's address sorting first goes first", 5, {"m@x", "b@x", "m@x"}, {"b@x 1", "m@x 2"}},
  };
  for (const Case& c : cases) {
    InvoicePrinter p = Printer();
    std::vector<std::string> got;
    // The mailer gets its message as an array. The cases read the attachment paths from element 0,
    // the text of an SMS from element 1, the subject from element 2 and the recipients from
    // element 3.
    p.mailer = [&got](const runtime::Array& params, MailWay) {
      got.push_back(params[3].array()[0].text() + " " + std::to_string(params[0].array().size()));
      return true;
    };
    double n = 0;
    // Each row gets a running number of its own, so rows with the same file and address still
    // count as separate invoices.
    for (const std::string& a : c.addresses) p.emailList.push_back({"f.pdf", a, 1, ++n, false});
    (void)p.EMAILSEND(c.filesPerEmail);
    EXPECT_EQ(got, c.messages) << c.what;
  }
}

TEST_F(InvoiceEmail, TheTagDialogEmailsEachOrderOnceAndMarksOnlyWhatWent) {
  AddOrder(801, 1);
  AddItem(801, 41, 10.10);
  AddOrder(802, 2);
  AddItem(802, 42, 20.20);
  INVOICE inv;
  std::vector<uint32_t> recs;
  // The dialog is handed record numbers and not order numbers, so they are gathered by walking the
  // table.
  for (inv.goTop(); !inv.eof(); inv.skip()) recs.push_back(inv.recNo());
  DEBTORINVOICETAG dialog(nullptr, 0, recs);
  dialog.printer.send = Printer().send;
  std::vector<std::string> subjects;
  dialog.printer.mailer = [&subjects](const runtime::Array& params, MailWay) {
    subjects.push_back(params[2].text() + " to " + params[3].array()[0].text());
    // The answer depends on the address, so one run has an e-mail that goes and one that fails,
    // and the success of 801 must not mark 802.
    return params[3].array()[0].text() != "beta@example.com";  // beta's server refuses
  };
  dialog.PDATE->setValue(Value(kProcess));
  dialog.PRINTFROMARRAY(kEmailPdf);
  std::sort(subjects.begin(), subjects.end());
  EXPECT_EQ(subjects,
            (std::vector<std::string>{"Invoice No:801 to alpha@example.com", "Invoice No:802 to beta@example.com"}))
      << "one e-mail each";
  EXPECT_EQ(Invoiced(801), kProcess);
  EXPECT_TRUE(Invoiced(802).isBlank()) << "its e-mail failed";
  // The re-total comes before the sending and stays when the sending fails: 80 + 20.20 = 100.20 is
  // booked, while current remains 0 because 802 was not invoiced.
  EXPECT_EQ(Amounts(2), std::make_pair(100.2, 0.0)) << "its re-total booked what its lines make";
  EXPECT_EQ(dialog.printer.emailed.failed, (std::vector<int>{802}));
}

TEST_F(InvoiceEmail, TheReprintByCreationDateTakesTheOrdersOfThatDayAndMarksNothing) {
  // This is the INVDATE that AddOrder gives by default, so every order below belongs to the day
  // unless its cells say otherwise.
  const Date day = FirstOfThisMonth();
  const Date invoiced = Date::Today();          // this month's, not ahead of today
  AddOrder(1001, 1, {{"PRINTEDI", invoiced}});  // invoiced: re-issued
  AddItem(1001, 61, 10.0);
  AddOrder(1002, 1);  // never invoiced: issued, not marked
  AddItem(1002, 62, 20.0);
  AddOrder(1003, 1, {{"NCRREF", 4.0}});              // a remake: never
  AddOrder(1004, 3, {{"INVDATE", day.addDays(1)}});  // another day
  AddOrder(1005, 3);                                 // a post client's: printed
  AddItem(1005, 65, 30.0);
  struct Case {
    const char* what;
    int kind;
    int printed;
    std::vector<std::string> mails;
    bool oneJob = false;
    bool printFails = false;  // the send of a printed invoice fails, as with the layout missing
  };
  // Three are printed in the first two cases: 1001, 1002 and 1005. E-mailing does not lower that
  // count, because here the e-mailed invoices are printed as well. When the paper output fails the
  // count is 0, both for single prints and for one job.
  const std::vector<Case> cases = {
      {"print", kPrint, 3, {}},
      {"email: e-mail clients' invoices e-mailed and printed too",
       kEmailPdf,
       3,
       {"alpha@example.com Inv1001.pdf,Inv1002.pdf"}},
      {"print, none came out", kPrint, 0, {}, false, true},
      {"print as one job, which did not come out", kPrint, 0, {}, true, true},
  };
  // The cases run one after another on the same rows, so the checks at the end also show that
  // doing it again changes nothing: no order becomes marked, and a repeated re-total does not add
  // its amount a second time.
  for (const Case& c : cases) {
    InvoicePrinter p = Printer();
    p.processDate = day;
    if (c.printFails) {
      // The writer is copied first because p.send is then replaced by a wrapper that calls it.
      // Reaching it through p would make the wrapper call itself.
      const InvoiceSend send = p.send;
      p.send = [send](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf,
                      bool filePdf) { return kind == kEmailPdf && send(layout, kind, heads, pdf, filePdf); };
    }
    std::vector<std::string> mails;
    p.mailer = [&mails](const runtime::Array& params, MailWay) {
      std::vector<std::string> files;
      for (const Value& f : params[0].array()) files.push_back(fs::path(f.text()).filename().string());
      // The names are sorted so that the expected text does not depend on the sequence of the
      // attachments.
      std::sort(files.begin(), files.end());
      std::string joined;
      for (const std::string& f : files) joined += (joined.empty() ? "" : ",") + f;
      mails.push_back(params[3].array()[0].text() + " " + joined);
      return true;
    };
    EXPECT_EQ(p.PRINTBULKBYCREATION(c.kind, c.oneJob, 5), c.printed) << c.what;
    EXPECT_EQ(mails, c.mails) << c.what;
    EXPECT_TRUE(Invoiced(1002).isBlank()) << c.what << ": a re-print marks nothing";
    EXPECT_EQ(Invoiced(1001), invoiced) << c.what;
    EXPECT_TRUE(Invoiced(1005).isBlank()) << c.what;
    // The re-totals moved each order's account by what its value moved: the
    // open order's 20.00 booked, the invoiced one's 10.00 owed.
    EXPECT_EQ(Amounts(1), std::make_pair(520.0, 10.0)) << c.what;
  }
}

TEST_F(InvoiceEmail, SelectedInvoicesOfAClientAreEmailedAtOnce) {
  // One month back from the 1st and 19 days on is the 20th of last month, a date that cannot be
  // equal to the process date, so an overwritten PRINTEDI would show.
  const Date before = FirstOfThisMonth().addMonths(-1).addDays(19);
  AddOrder(1101, 1, {{"PRINTEDI", before}, {"BAL", 12.5}});  // invoiced before
  AddOrder(1102, 1);
  AddItem(1102, 71, 7.25);
  InvoicePrinter p = Printer();
  std::vector<std::string> mails;
  p.mailer = [&mails](const runtime::Array& params, MailWay) {
    mails.push_back(params[3].array()[0].text() + " " + std::to_string(params[0].array().size()));
    return true;
  };
  COMPANYPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
  // Order 4040 does not exist. It is passed over and the two orders around it still go out
  // together in one e-mail.
  const InvoiceEmailOutcome out = p.INVOICEPROCESSSELECTEDEMAIL(client, {1101, 4040, 1102}, kEmailPdf, 5);
  EXPECT_EQ(mails, (std::vector<std::string>{"alpha@example.com 2"})) << "an order not found is skipped";
  EXPECT_EQ(out.sent.size(), 2u);
  EXPECT_EQ(Invoiced(1101), before) << "an invoiced order keeps its date";
  EXPECT_EQ(Invoiced(1102), kProcess);
  const auto [booked, current] = Amounts(1);
  EXPECT_EQ(runtime::Round(booked, 2), 500.00) << "the re-total booked the order's 7.25 and its invoice took it";
  // Only the 7.25 of 1102 arrives in current. Order 1101 was invoiced before, and sending it again
  // does not bring its 12.5 in.
  EXPECT_EQ(runtime::Round(current, 2), 7.25);
}

// An invoice is e-mailed only with the PDF this render wrote: a file left
// by an earlier try (made before a price change) is never sent in its
// place, and a render that wrote nothing sends and marks nothing, the order
// counted as failed, and leaves the earlier file (the copy stored as sent)
// byte for byte.
TEST_F(InvoiceEmail, OnlyThePdfThisRenderMadeIsSent) {
  // The four cases combine an earlier file, there or not, with a render that succeeds or not, so a
  // leftover file cannot pass for a fresh one.
  const struct {
    const char* name;
    bool earlier;  // an earlier try's file is there
    bool renders;  // this render writes its PDF
  } cases[] = {{"an earlier PDF, render refused", true, false},
               {"no earlier PDF, render refused", false, false},
               {"an earlier PDF, render made", true, true},
               {"no earlier PDF, render made", false, true}};
  // Raised at the end of each round, so the cases use orders 1102 to 1105 and the PDF and invoice
  // date of one case are not found by the next.
  double order = 1102;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddOrder(order, 1);
    AddItem(order, order * 10, 55);
    const std::string file = folder_.path() + "tmp/Inv" + runtime::NTrim(order) + ".pdf";
    const std::string earlier = "%PDF-1.4 made before the price change\n";
    // The stream is a temporary that closes at the end of this statement, so the earlier file is
    // complete on disk before the printer runs.
    if (c.earlier) std::ofstream(file) << earlier;
    InvoicePrinter p = Printer();
    const InvoiceSend made = p.send;
    // These checks run in the middle of the render. The path handed over differs from the final
    // name, and the earlier file is still whole at that moment, so a render that fails halfway has
    // nothing to spoil.
    p.send = [&](const std::string& layout, int kind, const runtime::Array& heads, const std::string& pdf, bool f) {
      EXPECT_NE(pdf, file) << "the render writes a file of its own";
      if (c.earlier) {
        EXPECT_EQ(Read(file), earlier) << "the earlier file stands through the render";
      }
      // A refused render stops at the first operand: it writes no file and reports false.
      return c.renders && made(layout, kind, heads, pdf, f);
    };
    std::vector<std::string> sent;
    p.mailer = [&sent](const runtime::Array& params, MailWay) {
      // The contents are read while the mailer is being called, since what matters is the bytes
      // attached at that moment and not what the path holds afterwards.
      for (const Value& f : params[0].array()) {
        std::ifstream in(f.text());
        sent.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      return true;
    };
    COMPANYPARENT client;
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
    const InvoiceEmailOutcome out = p.INVOICEPROCESSSELECTEDEMAIL(client, {static_cast<int>(order)}, kEmailPdf, 5);
    if (c.renders) {
      EXPECT_EQ(sent, (std::vector<std::string>{"%PDF-1.4 invoice\n"})) << "this render's bytes";
      EXPECT_EQ(Read(file), "%PDF-1.4 invoice\n") << "stored in its place";
      EXPECT_EQ(out.sent, (std::vector<int>{static_cast<int>(order)}));
      EXPECT_EQ(Invoiced(order), kProcess);
    } else {
      EXPECT_TRUE(sent.empty()) << "nothing sent";
      EXPECT_EQ(out.failed, (std::vector<int>{static_cast<int>(order)})) << "named as failed";
      EXPECT_TRUE(Invoiced(order).isBlank()) << "not marked";
      if (c.earlier) {
        EXPECT_EQ(Read(file), earlier) << "the earlier file stays as it was";
      } else {
        EXPECT_FALSE(fs::exists(file));
      }
    }
    // This holds for all four cases: after a success as after a refusal, the temp directory has no
    // file left with "-part" in its name.
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
      EXPECT_EQ(e.path().filename().string().find("-part"), std::string::npos) << "the render's own file is gone";
    order += 1;
  }
}

// In the run that e-mails and prints, an e-mail client's invoice whose PDF
// could not be made is told as failed and left as it was, as one whose
// e-mail failed: the print pass does not print it and mark it invoiced.
TEST_F(InvoiceEmail, ARunLeavesAnInvoiceWhosePdfCouldNotBeMadeUnprintedAndUnmarked) {
  AddOrder(1201, 1);
  AddItem(1201, 1211, 40.0);
  AddOrder(1202, 3);  // a post client's: printed
  AddItem(1202, 1212, 30.0);
  InvoicePrinter p = Printer();
  const InvoiceSend paperOnly = [send = p.send](const std::string& layout, int kind, const runtime::Array& heads,
                                                const std::string& pdf, bool filePdf) {
    // A call with a PDF path fails and a call for paper goes through. Order 1201 therefore loses
    // its e-mail document but could still be printed, which is just what the run must not do.
    return pdf.empty() && send(layout, kind, heads, pdf, filePdf);
  };
  p.send = paperOnly;
  int mails = 0;
  // The comma expression counts the call and then answers true, so a mail sent by mistake would
  // show in the count.
  p.mailer = [&mails](const runtime::Array&, MailWay) { return ++mails, true; };
  // The print pass leaves 1201 out because its PDF failed, so only 1202 is counted.
  EXPECT_EQ(p.PRINTBULK(kEmailPdf, false, 5, false), 1) << "the post client's invoice alone";
  EXPECT_EQ(mails, 0);
  EXPECT_EQ(p.emailed.failed, (std::vector<int>{1201}));
  EXPECT_TRUE(Invoiced(1201).isBlank()) << "told as not marked, and not marked";
  EXPECT_EQ(Invoiced(1202), kProcess);
}

// The order notifications, each message noted as "<way> <to> | <subject> |
// <attachment file>" with the sender answering as told.
class OrderNotification : public InvoiceEmail {
 protected:
  void SetUp() override {
    // The base comes first, as it creates the app_ that the lines below fill in.
    InvoiceEmail::SetUp();
    // Text messages need a sender name. With an empty one the notifier writes that no SMS was
    // sent, as the case with order 912 shows.
    app_->settings.CSMSNAME = "glasssms";
    app_->cEmailAddress = "production@clearview.example";
  }
  // The argument is the answer the mailer gives. A message is noted before that answer, so mails_
  // also holds the ones that count as failed.
  InvoicePrinter Notifier(bool went = true) {
    InvoicePrinter p = Printer();
    p.mailer = [this, went](const runtime::Array& params, MailWay way) {
      std::string to;
      for (const Value& d : params[3].array()) to += (to.empty() ? "" : ",") + d.text();
      const runtime::Array& files = params[0].array();
      // A text message is noted by its text and an e-mail by its subject. Only the first
      // attachment is named, and without one the note ends after the last bar.
      mails_.push_back(std::string(way == MailWay::kSms    ? "sms"
                                   : way == MailWay::kTold ? "told"
                                                           : "silent") +
                       " " + to + " | " + (way == MailWay::kSms ? params[1].text() : params[2].text()) + " | " +
                       (files.empty() ? "" : fs::path(files[0].text()).filename().string()));
      return went;
    };
    return p;
  }
  // The event bits still stored on the order. The notifier clears those it has dealt with, whether
  // or not a message went out.
  static double Flags(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("EMAILFLAG").number();
  }
  std::vector<std::string> mails_;
};

TEST_F(OrderNotification, EachEventItsTextsRecipientsAndHistory) {
  struct Case {
    const char* what;
    std::vector<Cell> order;
    int64_t bits;
    std::vector<std::string> mails;
    std::vector<std::string> history;
    double flagsAfter;
  };
  // Every text ends with this and the order number. PO-7 is the CUSTORDNO that the loop puts on
  // each order.
  const std::string refs = " - Your Reference : PO-7 ; Our Reference : ";
  // One value can ask for several messages: 0x81 is 0x1 for the e-mail and 0x80 for the SMS of the
  // same event. In 0x102 the production e-mail comes without a PDF, whereas 0x2 alone attaches the
  // order copy. In 0x810 the invoice goes out as a copy to the client's address, although the
  // order has a DELCOM.
  const std::vector<Case> cases = {
      {"received: one e-mail and one SMS",
       {{"TELEPHONE1", "0400 111 222"}},
       0x81,
       {"silent alpha@example.com | Order Received Notification" + refs + "901 | ",
        "sms 0400 111 222 | Hello from Clearview Glass. Order Received Notification" + refs + "901 | "},
       {"Via Email : alpha@example.com; Order Received Notification" + refs + "901",
        "Via SMS To : 0400 111 222 ; Order Received Notification" + refs + "901"},
       0x8},
      {"production group: the texts of 0x100, no PDF",
       {{"TELEPHONE1", "0400111222"}},
       0x102,
       {"silent alpha@example.com | Order In Production Notification" + refs + "902 | ",
        "sms 0400111222 | Hello from Clearview Glass. Order In Production Notification" + refs + "902 | "},
       {"Via Email : alpha@example.com; Order In Production Notification" + refs + "902",
        "Via SMS To : 0400111222 ; Order In Production Notification" + refs + "902"},
       0x8},
      {"invoice copy to the client's own address, dated as invoiced",
       {{"DELCOM", "site@x.com"}, {"PRINTEDI", Date::FromYmd(2026, 11, 2)}},
       0x810,
       {"silent alpha@example.com | Invoice Copy Request" + refs + "903 | Inv903.pdf"},
       {"Via Email : alpha@example.com; Invoice Copy Request" + refs + "903"},
       0x8},
      {"a remake e-mails nothing; its SMS still goes",
       {{"NCRREF", 3.0}, {"TELEPHONE1", "0400111222"}},
       0x204,
       {"sms 0400111222 | Hello from Clearview Glass. Order Ready For Delivery Notification" + refs + "904 | "},
       {"Email not sent - NCR.", "Via SMS To : 0400111222 ; Order Ready For Delivery Notification" + refs + "904"},
       0x8},
      {"no mobile on the order: the client's",
       {},
       0x400,
       {"sms 0411 999 888 | Hello from Clearview Glass. Order Delivered Notification" + refs + "905 | "},
       {"Via SMS To : 0411 999 888 ; Order Delivered Notification" + refs + "905"},
       0x8},
      {"delivery date change names the order twice",
       {{"ESTDEL", Date::FromYmd(2026, 12, 24)}},
       0x2000,
       {"silent alpha@example.com | Order Estimated Delivery Date Change Notification - Order : 906" + refs + "906 | "},
       {"Via Email : alpha@example.com; Order Estimated Delivery Date Change Notification - Order : 906" + refs +
        "906"},
       0x8},
  };
  COMPANYPARENT alpha;
  ASSERT_TRUE(alpha.setOrder("CLREF") && alpha.seek(Value(1.0)));
  // The loop counts up before use, so the cases get orders 901 to 906. The expected texts contain
  // these numbers, so a case put in the middle shifts all that follow.
  double number = 900;
  for (const Case& c : cases) {
    std::vector<Cell> cells = c.order;
    cells.push_back({"CUSTORDNO", "PO-7"});
    cells.push_back({"EMAILFLAG", Value(static_cast<double>(c.bits | 0x8))});  // 0x8 stays: not passed
    ++number;
    AddOrder(number, 1, cells);
    mails_.clear();
    // History rows build up over the cases, so the count taken here lets the loop below look at
    // the new ones only.
    const std::size_t before = HistoryTexts().size();
    Notifier().EMAILORDERNOTIFICATION(number, c.bits, false);
    EXPECT_EQ(mails_, c.mails) << c.what;
    std::vector<std::string> history;
    const std::vector<std::string> all = HistoryTexts();
    // HistoryTexts puts the order number in front, so the text is taken from after the first
    // space: "901 Via Email : ..." becomes "Via Email : ...".
    for (std::size_t i = before; i < all.size(); ++i) history.push_back(all[i].substr(all[i].find(' ') + 1));
    EXPECT_EQ(history, c.history) << c.what;
    EXPECT_EQ(Flags(number), c.flagsAfter) << c.what << ": exactly the bits dealt with are cleared";
  }
  EXPECT_EQ(Invoiced(903), Date::FromYmd(2026, 11, 2)) << "a copy changes no invoice date";
}

TEST_F(OrderNotification, WhatCannotBeSentIsToldInTheHistory) {
  // Adding 0.0 turns the integer constant into the double that the cell needs.
  AddOrder(911, 5, {{"EMAILFLAG", 0x281f + 0.0}});  // a client without any address or mobile
  Notifier().EMAILORDERNOTIFICATION(911, 0x81, false);
  EXPECT_TRUE(mails_.empty());
  EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{"911 Email not sent - no client email address.",
                                                      "911 SMS not sent - no client mobile number."}));
  // Of the bits passed, 0x80 is not set in 0x281f, so clearing 0x81 takes away just 0x1 and leaves
  // 0x281e.
  EXPECT_EQ(Flags(911), 0x281f - 0x1);
  // There is no order 999, yet the note is written under the number asked for, so the request
  // leaves a trace.
  Notifier().EMAILORDERNOTIFICATION(999, 0x1, false);
  EXPECT_EQ(HistoryTexts().back(), "999 Email not sent - order not found.") << "and no bit cleared anywhere";
  app_->settings.CSMSNAME = "";
  // The value 128 is 0x80, the SMS for a received order. The order has a mobile number, so the
  // empty sender name alone stops the message, and the bit is cleared all the same.
  AddOrder(912, 1, {{"TELEPHONE1", "0400111222"}, {"EMAILFLAG", 128.0}});
  Notifier().EMAILORDERNOTIFICATION(912, 0x80, false);
  EXPECT_EQ(HistoryTexts().back(), "912 SMS not sent - no client mobile number.") << "no SMS sender name";
  EXPECT_EQ(Flags(912), 0.0);
}

TEST_F(OrderNotification, AnInvoiceEmailMarksTheOrderOnlyOnceItHasGone) {
  // The order carries the same 45.45 as its item, so a re-total finds no difference and books
  // nothing more. The value 2048 is 0x800, the invoice e-mail.
  AddOrder(921, 1, {{"EMAILFLAG", 2048.0}, {"COST", 45.45}, {"BAL", 45.45}});
  AddItem(921, 51, 45.45);
  Notifier(false).EMAILORDERNOTIFICATION(921, 0x800, false);
  EXPECT_EQ(mails_, (std::vector<std::string>{"silent alpha@example.com | Invoice - Your Reference :  ; Our "
                                              "Reference : 921 | Inv921.pdf"}));
  EXPECT_TRUE(Invoiced(921).isBlank()) << "the send failed";
  EXPECT_EQ(Amounts(1), std::make_pair(500.0, 0.0));
  EXPECT_EQ(HistoryTexts().back(), "921 Email Failed : Invoice - Your Reference :  ; Our Reference : 921");
  EXPECT_EQ(Flags(921), 0.0) << "tried once";
  // The flag on the order is already 0 after the first try. The bits passed in decide what is
  // sent, so the same call works again and this time marks the order.
  Notifier(true).EMAILORDERNOTIFICATION(921, 0x800, false);
  EXPECT_EQ(Invoiced(921), kProcess);
  const auto [booked, current] = Amounts(1);
  // With no re-total difference to book first, the invoice takes its amount out of the opening
  // balance: 500 - 45.45 = 454.55.
  EXPECT_EQ(runtime::Round(booked, 2), 454.55);
  EXPECT_EQ(runtime::Round(current, 2), 45.45);
}

// The invoice and order-copy notifications carry only the document this
// render wrote: one that could not be made sends nothing and marks
// nothing, noted in the history; an earlier try's file is never sent.
TEST_F(OrderNotification, ADocumentThatCouldNotBeMadeIsNeverSentWithAnEarlierFile) {
  const struct {
    // The bit 0x800 makes the invoice, Inv931.pdf, and 0x2 the order copy, Ord931.pdf. Both rounds
    // use the same order, so the first must leave it unmarked.
    int64_t bits;
    const char* file;
  } cases[] = {{0x800, "Inv"}, {0x2, "Ord"}};
  const double order = 931;
  AddOrder(order, 1, {{"COST", 45.45}, {"BAL", 45.45}});
  AddItem(order, 9311, 45.45);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    const std::string file = folder_.path() + "tmp/" + c.file + runtime::NTrim(order) + ".pdf";
    std::ofstream(file) << "%PDF-1.4 an earlier try\n";
    InvoicePrinter p = Notifier(true);
    // Every render fails here. The mailer would answer true, so an empty mails_ means it was not
    // called, and not that a sending failed.
    p.send = [](const std::string&, int, const runtime::Array&, const std::string&, bool) { return false; };
    mails_.clear();
    p.EMAILORDERNOTIFICATION(order, c.bits, false);
    EXPECT_TRUE(mails_.empty()) << "nothing sent";
    // An invoice date is at stake only for the invoice event, so only that round checks it.
    if (c.bits == 0x800) {
      EXPECT_TRUE(Invoiced(order).isBlank()) << "not marked invoiced";
    }
    EXPECT_EQ(HistoryTexts().back(), runtime::NTrim(order) + " Email not sent - the document could not be made.");
    EXPECT_EQ(Read(file), "%PDF-1.4 an earlier try\n") << "the earlier file stays as it was";
  }
}

TEST_F(OrderNotification, TheDocketPressConfirmationSendsOneEmailThroughTheServer) {
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  AddOrder(931, 1, {{"CUSTORDNO", "JOB 12"}, {"EMAILFLAG", 2.0}});
  {
    // The confirmation reaches the printer through this service, which stands for the inner block.
    // Its lambda uses the fixture, so it must not stay registered beyond the case.
    gui::ScopedService notifier(didodevo::orders::kOrderNotifier, [this](double order, int64_t bits, bool interactive) {
      // Printer is used and not Notifier, so the mailer is not replaced and the message travels
      // through the local server.
      InvoicePrinter p = Printer();
      p.EMAILORDERNOTIFICATION(order, bits, interactive);
    });
    // As the press asks for an e-mail press's confirmation.
    didodevo::orders::SENDEMAILCONFIRMATION(931, 2, true);
  }
  ASSERT_EQ(sink.messages(), 1) << "one e-mail per press";
  EXPECT_NE(sink.envelope(0).find("alpha@example.com"), std::string::npos);
  // The production address set in SetUp must be in the envelope next to the client's. That is
  // still one message, not two.
  EXPECT_NE(sink.envelope(0).find("production@clearview.example"), std::string::npos) << sink.envelope(0);
  EXPECT_NE(sink.message(0).find("Ord931.pdf"), std::string::npos);
  EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{"931 Via Email : alpha@example.com; Order In Production "
                                                      "Notification - Your Reference : JOB 12 ; Our Reference : 931"}));
  EXPECT_EQ(Flags(931), 0.0);
}

TEST_F(OrderNotification, TheSalesPersonIsToldOnlyWhenTheyWantIt) {
  folder_.Create(USERS::Description());
  {
    // The block closes both table objects before the notifier opens the tables for itself.
    USERS u;
    AddTo(u, {{"PAY_NO", 7.0}, {"EFLAG", true}, {"EMAIL", "rep@clearview.example"}});
    AddTo(u, {{"PAY_NO", 8.0}, {"EFLAG", false}, {"EMAIL", "quiet@clearview.example"}});
    CLIENT c;
    // PAY_NO ties a client to a user: client 6 belongs to user 7, whose EFLAG is set, and client 7
    // to user 8, whose EFLAG is not. Neither client has an address, so an e-mail here can come
    // only from the user's row.
    AddTo(c, {{"CLIENTREF", 6.0}, {"SEARCHNAME", "ZETA SHOPFITTERS"}, {"PAY_NO", 7.0}});
    AddTo(c, {{"CLIENTREF", 7.0}, {"SEARCHNAME", "ETA"}, {"PAY_NO", 8.0}});
  }
  AddOrder(961, 6, {{"CUSTORDNO", "Z-1"}, {"EMAILFLAG", 4096.0}});
  AddOrder(962, 7, {{"EMAILFLAG", 4096.0}});
  // The value 4096 on the orders is 0x1000, the event that goes to the sales person and not to the
  // client.
  Notifier().EMAILORDERNOTIFICATION(961, 0x1000, false);
  Notifier().EMAILORDERNOTIFICATION(962, 0x1000, false);
  EXPECT_EQ(mails_, (std::vector<std::string>{"silent rep@clearview.example | ZETA SHOPFITTERS - Order Received "
                                              "Notification | "}));
  EXPECT_TRUE(HistoryTexts().empty()) << "the staff e-mail writes no history";
  EXPECT_EQ(Flags(961), 0.0);
  EXPECT_EQ(Flags(962), 0.0) << "cleared though nothing was sent";
}

TEST_F(OrderNotification, TheProgramInstallsTheNotifier) {
  gui::Commands commands;
  // Besides filling in the commands, this call registers the order notifier as a service, which is
  // what the case depends on.
  didodevo::AddSubsystemCommands(commands);
  AddOrder(951, 1, {{"EMAILFLAG", 1.0}});
  // No server is set: the send fails, and says so, instead of going unheard.
  didodevo::orders::SENDEMAILCONFIRMATION(951, 1, false);
  // The shell's services outlive the fixture, so the notifier is withdrawn and later cases do not
  // find it.
  gui::Services::shell().withdraw(didodevo::orders::kOrderNotifier.name);
  EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{"951 Email Failed : Order Received Notification - Your "
                                                      "Reference :  ; Our Reference : 951"}));
  EXPECT_EQ(Flags(951), 0.0);
}

// The client orders page's Email Selected Invoices goes through the program's
// invoice e-mail: true and the order invoiced once the server took it; a
// refused server is false and leaves the order as it was.
TEST_F(OrderNotification, TheProgramEmailsTheClientPagesSelectedInvoices) {
  gui::Commands commands;
  didodevo::AddSubsystemCommands(commands);
  // The mailer is looked up by its service key, as a client page would reach it. The ASSERT stops
  // the case if nothing was registered, before the empty function could be called.
  const auto mail = gui::Services::shell().find(didodevo::clients::kSelectedInvoicesMailer);
  ASSERT_TRUE(mail);
  AddOrder(971, 1);
  AddItem(971, 71, 7.25);
  AddOrder(972, 1);
  AddItem(972, 71, 3.0);
  // The real invoice layout, rendered to the PDF the e-mail carries.
  fs::create_directories(folder_.path() + "layouts");
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repinv.rpt", folder_.path() + "layouts/repinv.rpt");
  pel3dll::SetRptPath(folder_.path() + "layouts/");
  COMPANYPARENT client;
  ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(1.0)));
  {
    // The refusing server lives for this block only. The port is then changed to the accepting
    // one, while the host stays as set here.
    smtp_testing::SmtpSink refusing(folder_.path() + "refused", "refuse");
    app_->cREmoteHost = "127.0.0.1";
    app_->nREmotePort = refusing.port();
    EXPECT_FALSE(mail(client, {972}));
    EXPECT_TRUE(Invoiced(972).isBlank());
  }
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  app_->nREmotePort = sink.port();
  EXPECT_TRUE(mail(client, {971}));
  EXPECT_EQ(sink.messages(), 1);
  // The mailer chooses its own process date, so the case checks that there is one and not which.
  // Order 972 was not in this call and keeps its blank date from the refused one.
  EXPECT_FALSE(Invoiced(971).isBlank());
  EXPECT_TRUE(Invoiced(972).isBlank());
  // Both services registered above are withdrawn from the shared shell, as they would otherwise
  // stand for the cases that follow.
  gui::Services::shell().withdraw(didodevo::clients::kSelectedInvoicesMailer.name);
  gui::Services::shell().withdraw(didodevo::orders::kOrderNotifier.name);
}

TEST_F(OrderNotification, ARefusedServerIsRecordedAsFailedNeverAsSent) {
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "refuse");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  AddOrder(941, 1, {{"EMAILFLAG", 1.0}});
  InvoicePrinter p = Printer();
  // The last argument asks for the interactive way, in which the user may be shown messages. The
  // loop below makes sure that none of them speaks of something sent.
  p.EMAILORDERNOTIFICATION(941, 0x1, true);
  EXPECT_EQ(sink.messages(), 0);
  EXPECT_EQ(HistoryTexts(), (std::vector<std::string>{"941 Email Failed : Order Received Notification - Your "
                                                      "Reference :  ; Our Reference : 941"}));
  for (const std::string& text : sink_.shown) EXPECT_EQ(text.find("Sent"), std::string::npos) << text;
}

}  // namespace
}  // namespace didodevo::reports
