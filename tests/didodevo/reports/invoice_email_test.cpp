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
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/reports/invoice_dialog.h"
#include "didodevo/reports/invoice_print.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/peldll/tables/smtp_sink.h"

namespace didodevo::reports {
namespace {

namespace fs = std::filesystem;
using didodevo::testing::AddTo;
using didodevo::testing::Cell;
using runtime::Date;
using runtime::Value;

void App() {
  if (qApp) return;
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "invoicemail";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

const Date kProcess = Date::FromYmd(2026, 12, 10);

class InvoiceEmail : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    pel2dll::SetMessageSink(&sink_);
    pel3dll::SetLockPause([](int) {});
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CLIENT::Description(),
          &HISTORY::Description(), &PAYMENT::Description(), &STOCK::Description(), &GLASS::Description()})
      folder_.Create(*d);
    for (const char* sub : {"rep", "tmp"}) fs::create_directories(folder_.path() + sub);
    pel3dll::SetRepPath(folder_.path() + "rep/");
    pel3dll::SetTempPath(folder_.path() + "tmp/");
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->cLicenceName = "Clearview Glass";
    app_->settings.cEmailAccount = "accounts@clearview.example";
    CLIENT c;
    // Two e-mail clients ("1" and "2") and one by post.
    AddTo(c, {{"CLIENTREF", 1.0},
              {"SEARCHNAME", "ALPHA GLAZING"},
              {"EMAIL", "alpha@example.com"},
              {"FAXEMAIL", "1"},
              {"BOOKEDA", 500.0}});
    AddTo(c, {{"CLIENTREF", 2.0},
              {"SEARCHNAME", "BETA WINDOWS"},
              {"EMAIL", "beta@example.com"},
              {"FAXEMAIL", "2"},
              {"BOOKEDA", 80.0}});
    AddTo(c, {{"CLIENTREF", 3.0}, {"SEARCHNAME", "GAMMA POST"}, {"EMAIL", "gamma@example.com"}, {"FAXEMAIL", "0"}});
    AddTo(c, {{"CLIENTREF", 4.0},
              {"SEARCHNAME", "DELTA"},
              {"EMAIL", "delta@example.com"},
              {"EMAILPROD", "prod@example.com"}});
    AddTo(c, {{"CLIENTREF", 5.0}, {"SEARCHNAME", "EPSILON"}});
  }
  void TearDown() override {
    app_.reset();
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    pel3dll::SetRepPath("");
    pel3dll::SetTempPath("");
  }
  static void AddOrder(double order, double client, const std::vector<Cell>& more = {}) {
    INVOICE inv;
    ASSERT_TRUE(inv.table().append());
    for (const Cell& c : {Cell{"ORDER", Value(order)}, Cell{"CLIENTREF", Value(client)},
                          Cell{"INVDATE", Value(Date::FromYmd(2026, 12, 1))}, Cell{"DELDATE", Value(kProcess)}})
      ASSERT_TRUE(inv.fieldPut(c.column, c.value));
    for (const Cell& c : more) ASSERT_TRUE(inv.fieldPut(c.column, c.value)) << c.column;
    ASSERT_TRUE(inv.table().commit().ok());
  }
  // A printer whose documents are small files at their PDF paths (noted
  // with their output kind), that keeps each order's totals as stored.
  InvoicePrinter Printer() {
    InvoicePrinter p;
    p.processDate = kProcess;
    p.send = [this](const std::string&, int kind, const runtime::Array&, const std::string& pdf, bool) {
      if (!pdf.empty() && kind == kEmailPdf) std::ofstream(pdf) << "%PDF-1.4 invoice\n";
      outputs_.push_back(std::to_string(kind) + (pdf.empty() ? "" : " " + fs::path(pdf).filename().string()));
    };
    return p;
  }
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
  static Date Invoiced(double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.fieldGet("PRINTEDI").date();
  }
  static std::pair<double, double> Amounts(double client) {
    COMPANYPARENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(client)));
    return {c.BucketValue(COMPANYPARENT::Bucket::kBooked), c.BucketValue(COMPANYPARENT::Bucket::kCCurrent)};
  }
  static std::vector<std::string> HistoryTexts() {
    HISTORY h;
    std::vector<std::string> out;
    for (h.goTop(); !h.eof(); h.skip())
      out.push_back(runtime::NTrim(h.fieldGet("ORDER").number()) + " " +
                    runtime::AllTrim(h.fieldGet("DESCRIPT").text()));
    return out;
  }

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  std::vector<std::string> outputs_;
};

TEST_F(InvoiceEmail, RecipientsOfAnInvoiceAndOfAConfirmation) {
  struct Case {
    const char* what;
    std::vector<Cell> order;
    double client;
    bool confirmation;
    std::vector<std::string> to;
  };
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
  double number = 700;
  for (const Case& c : cases) {
    AddOrder(++number, c.client, c.order);
    INVOICE inv;
    COMPANYPARENT client;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(number)));
    ASSERT_TRUE(client.setOrder("CLREF") && client.seek(Value(c.client)));
    InvoicePrinter p = Printer();
    p.confirmation = c.confirmation;
    EXPECT_EQ(p.EMAILSENDTO(inv, client), c.to) << c.what;
  }
}

TEST_F(InvoiceEmail, TheRunEmailsTheEmailClientsAndPrintsTheRest) {
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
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
  const int printed = p.PRINTBULK(kEmailPdf, false, 5, false);
  EXPECT_EQ(printed, 1) << "only the post client's invoice is printed";
  for (const std::string& o : outputs_) EXPECT_EQ(o.find("Inv504"), std::string::npos) << "a remake has no PDF";
  std::vector<int> sent = p.emailed.sent;
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<int>{501, 502, 503}));
  EXPECT_TRUE(p.emailed.failed.empty());
  ASSERT_EQ(sink.messages(), 2) << "one e-mail per address";
  // Sorted by address: alpha's two invoices in one e-mail, then the site's.
  EXPECT_NE(sink.envelope(0).find("alpha@example.com"), std::string::npos) << sink.envelope(0);
  EXPECT_NE(sink.envelope(1).find("site@beta.example"), std::string::npos) << sink.envelope(1);
  const std::string first = sink.message(0);
  EXPECT_NE(first.find("Inv501.pdf"), std::string::npos);
  EXPECT_NE(first.find("Inv502.pdf"), std::string::npos);
  EXPECT_NE(first.find("Invoice(S) Attached"), std::string::npos) << first.substr(0, 600);
  EXPECT_NE(first.find("accounts@clearview.example"), std::string::npos);
  for (double n : {501.0, 502.0, 503.0, 504.0, 505.0}) EXPECT_EQ(Invoiced(n), kProcess) << n;
  // Each balance as the invoice re-totalled it (no tax in this folder),
  // moved from booked to current.
  struct Money {
    double client, booked, current;
  };
  for (const Money& m : {Money{1, 390.00, 110.00}, Money{2, 7.27, 72.73}, Money{3, -30.00, 30.00}}) {
    const auto [booked, current] = Amounts(m.client);
    EXPECT_EQ(runtime::Round(booked, 2), m.booked) << "client " << m.client;
    EXPECT_EQ(runtime::Round(current, 2), m.current) << "client " << m.client;
  }
  const std::vector<std::string> history = HistoryTexts();
  for (const char* want : {"501 Email Success - Invoice(s) Attached", "502 Email Success - Invoice(s) Attached",
                           "503 Email Success - Invoice(s) Attached"})
    EXPECT_NE(std::find(history.begin(), history.end(), want), history.end()) << want;
}

TEST_F(InvoiceEmail, AFailedSendMarksNothingAndIsTold) {
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "refuse");
  ASSERT_GT(sink.port(), 0);
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  AddOrder(601, 1, {{"BAL", 120.55}});
  DEBTORINVOICE dialog(nullptr, 0);
  dialog.printer.send = Printer().send;
  dialog.PDATE->setValue(Value(kProcess));
  dialog.EMAILBUTTON();
  EXPECT_EQ(sink.messages(), 0);
  EXPECT_EQ(dialog.printer.emailed.failed, (std::vector<int>{601}));
  EXPECT_TRUE(Invoiced(601).isBlank()) << "left for the next run";
  EXPECT_EQ(Amounts(1), std::make_pair(500.0, 0.0));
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
  const std::vector<Case> cases = {
      {"six for one address, five a message", 5, {"a@x", "a@x", "a@x", "a@x", "a@x", "a@x"}, {"a@x 5", "a@x 1"}},
      {"none a message: one each", 0, {"a@x", "a@x"}, {"a@x 1", "a@x 1"}},
      {"a later client's address sorting first goes first", 5, {"m@x", "b@x", "m@x"}, {"b@x 1", "m@x 2"}},
  };
  for (const Case& c : cases) {
    InvoicePrinter p = Printer();
    std::vector<std::string> got;
    p.mailer = [&got](const runtime::Array& params, MailWay) {
      got.push_back(params[3].array()[0].text() + " " + std::to_string(params[0].array().size()));
      return true;
    };
    double n = 0;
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
  for (inv.goTop(); !inv.eof(); inv.skip()) recs.push_back(inv.recNo());
  DEBTORINVOICETAG dialog(nullptr, 0, recs);
  dialog.printer.send = Printer().send;
  std::vector<std::string> subjects;
  dialog.printer.mailer = [&subjects](const runtime::Array& params, MailWay) {
    subjects.push_back(params[2].text() + " to " + params[3].array()[0].text());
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
  EXPECT_EQ(Amounts(2), std::make_pair(80.0, 0.0));
  EXPECT_EQ(dialog.printer.emailed.failed, (std::vector<int>{802}));
}

}  // namespace
}  // namespace didodevo::reports
