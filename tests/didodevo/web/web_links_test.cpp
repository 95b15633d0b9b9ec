// The desktop side of the web links in the running program: the web
// scanner's passes over its two queues and its window from its line; the
// head-office and maker link settings with their connection tests over
// HTTPS; the support issue lists and the issue window with the maker's
// program answered by a stand-in.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "didodevo/orders/order_delivery.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/headoffice/windows/head_office_add.h"
#include "didodevo/headoffice/windows/head_office_link.h"
#include "didodevo/web/windows/maker_link.h"
#include "didodevo/web/windows/support_issues.h"
#include "didodevo/web/web_scan.h"
#include "didodevo/web/windows/web_scanner.h"
#include "helpers/pel3dll/record_lock.h"
#include "helpers/pelweb/field_record.h"
#include "helpers/pelweb/peer_envelope.h"
#include "peldll/app/web_engine_request.h"
#include "platform/runtime/crypt.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/write_hook.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"

namespace {

using runtime::Date;
using runtime::Value;

class WebLinks : public shelltest::ProgramShell {
 protected:
  // Set in the constructor because gtest builds the fixture before it calls SetUp, so the edition
  // is in place when Start runs.
  WebLinks() { edition_ = didodevo::kFullEdition; }
  void SetUp() override {
    ASSERT_TRUE(Start(1366, 768));
    Shell().move(0, 0);
    // The lock pause becomes a function that returns at once, so the tests that hold a record
    // against the program do not sit through real waits.
    pel3dll::SetLockPause([](int) {});
  }
  // The transports capture this fixture and are installed through free functions, so they would
  // outlive it. They are emptied here, before the fixture is destroyed, so that no later test can
  // call into a dead object or inherit a peer.
  void TearDown() override {
    peldll::SetWebTransport({});
    didodevo::headoffice::SetHeadOfficeTransport({});
    didodevo::headoffice::SetHeadOfficePeer(std::nullopt);
    pel3dll::SetLockPause({});
  }
  // Appends one record to table T, fills the named fields, commits, and returns its record number.
  // The checks are EXPECT because gtest's ASSERT can't be used in a function that returns a value;
  // a field that is refused is reported by name.
  template <class T>
  static uint32_t Row(const std::vector<std::pair<std::string, Value>>& cells) {
    T t;
    EXPECT_TRUE(t.table().append());
    for (const auto& [c, v] : cells) EXPECT_TRUE(t.fieldPut(c, v)) << c;
    EXPECT_TRUE(t.table().commit().ok());
    const uint32_t rec = t.recNo();
    // The record is let go here so that the code under test can lock the row itself when it clears
    // a flag.
    t.table().unlock();
    return rec;
  }
  // Looks the order up through an INVOICE object of its own on every call, so the answer comes
  // from the table and not from a record some other object has already loaded.
  static double Flag(double order) {
    didodevo::INVOICE o;
    EXPECT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
    return o.fieldGet("EMAILFLAG").number();
  }
  static double ClientFlag(double ref) {
    didodevo::CLIENT c;
    EXPECT_TRUE(c.setOrder("CLREF") && c.seek(Value(ref)));
    return c.fieldGet("EMAILFLAG").number();
  }
  // A partner that keeps what it was sent (deciphered) and answers reply.
  void Partner(const std::string& reply, bool reachable = true) {
    // The lambda copies reply and reachable, since it runs long after this call has returned. A
    // later call to Partner replaces the earlier transport.
    peldll::SetWebTransport([this, reply, reachable](const net::HttpRequest& r) {
      sent_ = r;
      // The request is recorded before reachability is looked at, so a test can check where a
      // request was bound and what it said even when the answer is a failed connection.
      request_ = runtime::CryptOpen(r.body, peldll::WebCipherKey()).text;
      if (!reachable) return peldll::WebReply{false, net::HttpStep::kConnect, 0, "", ""};
      return peldll::WebReply{true, net::HttpStep::kNone, 200, "application/octet-stream",
                              runtime::CryptSeal(reply, peldll::WebCipherKey())};
    });
  }
  // The head office, which runs this system: it opens only a request sealed
  // for this branch under its own key, and seals its reply for that request.
  void HeadOfficeAnswers(const std::string& reply) {
    const std::string key = "this branch's key at its head office";
    // Branch and head office must share the same id and key: the program seals with what is set
    // here, and the lambda below opens with the grant built from the same key.
    didodevo::headoffice::SetHeadOfficePeer(didodevo::headoffice::HeadOfficePeer{"branch1", key});
    didodevo::headoffice::SetHeadOfficeTransport([this, reply, key](const net::HttpRequest& r) {
      sent_ = r;
      pelweb::PeerSettings settings;
      pelweb::PeerGrant branch;
      branch.id = "branch1";
      branch.key = key;
      branch.actions = {"echo"};
      settings.peers.push_back(branch);
      // The process id in the name keeps two test runs on one machine from sharing a nonce store.
      const std::string nonces =
          (std::filesystem::temp_directory_path() / ("head-office-nonces-" + std::to_string(::getpid()))).string();
      const pelweb::OpenedRequest opened = pelweb::OpenPeerRequest(r.body, settings, nonces, std::time(nullptr));
      std::error_code ec;
      // The store is dropped after each request, so no nonce carries over to the next one. The
      // error_code form is used so that a failed removal does not throw out of the transport.
      std::filesystem::remove_all(nonces, ec);
      // A refused request leaves request_ empty, so a later check on its decoded fields fails
      // instead of passing on text from an earlier request.
      request_ = opened.ok ? opened.message : std::string();
      net::HttpResponse answer;
      answer.ok = true;
      answer.status = opened.ok ? 200 : 403;
      answer.contentType = "application/octet-stream";
      // The reply is sealed with the nonce of the request just opened, which ties it to that one
      // request. A refusal goes back as plain text with status 403.
      answer.body = opened.ok ? pelweb::SealPeerReply(branch, opened.nonce, reply) : "Request Refused";
      return answer;
    });
  }
  // Texts of the boxes shown so far, in a list that keeps growing. Tests clear sink_.boxes just
  // before the action they check, so that an exact comparison sees that action alone.
  std::vector<std::string> Told() const { return sink_.texts(); }

  net::HttpRequest sent_;
  std::string request_;
};

// --- the web scanner

const Date kToday = Date::FromYmd(2026, 3, 15);

TEST_F(WebLinks, AScanSendsWhatIsDueClearsWhatIsStaleAndSkipsWhatStaysQueued) {
  // The passes below run with a limit of 2 days from 15 March 2026. recent is 14 March, one day
  // old and still due; old is 12 March, three days old and stale.
  const Date recent = kToday.addDays(-1), old = kToday.addDays(-3);
  // 501 received long ago (cleared), 502 received today, 503 the invoice
  // whatever its dates, 504 an estimated date for a delivered order
  // (cleared), 505 the order the sender never clears, 506 and 507 behind.
  Row<didodevo::INVOICE>({{"ORDER", Value(501.0)}, {"INVDATE", Value(old)}, {"EMAILFLAG", Value(0x81 * 1.0)}});
  // The flag words are written as hex times 1.0 because the field takes a double. In rising order
  // they are 0x01 (502), 0x80 (505), 0x81 (501 and 506), 0x102 (507), 0x800 (503) and 0x2000
  // (504), which is the order the scan takes them in.
  Row<didodevo::INVOICE>({{"ORDER", Value(502.0)}, {"INVDATE", Value(recent)}, {"EMAILFLAG", Value(0x01 * 1.0)}});
  Row<didodevo::INVOICE>({{"ORDER", Value(503.0)}, {"INVDATE", Value(old)}, {"EMAILFLAG", Value(0x800 * 1.0)}});
  Row<didodevo::INVOICE>({{"ORDER", Value(504.0)}, {"DELDATE", Value(old)}, {"EMAILFLAG", Value(0x2000 * 1.0)}});
  Row<didodevo::INVOICE>({{"ORDER", Value(505.0)}, {"INVDATE", Value(recent)}, {"EMAILFLAG", Value(0x80 * 1.0)}});
  Row<didodevo::INVOICE>({{"ORDER", Value(506.0)}, {"INVDATE", Value(recent)}, {"EMAILFLAG", Value(0x81 * 1.0)}});
  Row<didodevo::INVOICE>({{"ORDER", Value(507.0)}, {"PRINTEDC", Value(recent)}, {"EMAILFLAG", Value(0x102 * 1.0)}});
  std::vector<std::pair<double, int64_t>> sent;
  didodevo::web::ScanSenders senders;
  senders.notify = [&sent](double order, int64_t bits) {
    // Recorded before the early return, so the list shows every hand-over, including the one that
    // clears nothing.
    sent.emplace_back(order, bits);
    if (order == 505) return;  // its client is gone: nothing cleared
    didodevo::INVOICE o;
    ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(order)));
    // With false as its third argument the call takes the bits out of the order's flag word; the
    // same call with true, further down, puts bits in. Clearing is the sender's work here, which
    // is why 505 stays queued when its sender returns early.
    ASSERT_TRUE(didodevo::orders::SETINVOICENOTIFICATION(o, bits, false, true));
  };
  senders.statement = [](double, Date) { return true; };
  didodevo::web::WebScan scan(senders);
  // The queue runs by flag word: 502, 505, 501, 506 and 507 first.
  const didodevo::web::ScanPass first = scan.Pass(kToday, 2);
  // The five are 502, 505, 501, 506 and 507. Order 501 counts although it was cleared unsent, and
  // it is also the one cleared group.
  EXPECT_EQ(first.orders, 5) << "five a pass";
  EXPECT_EQ(first.groupsCleared, 1);
  ASSERT_EQ(first.skipped.size(), 1u);
  EXPECT_EQ(first.skipped[0], "Order 505 - Notification Not Sent - Skipped");
  EXPECT_EQ(Flag(501), 0) << "received too long ago: cleared unsent";
  EXPECT_EQ(Flag(505), 0x80) << "left queued by its sender";
  EXPECT_EQ(Flag(506), 0);
  EXPECT_EQ(Flag(507), 0);
  // Still queued are 505, 503 and 504. Order 505 has the lowest flag word and comes first, yet it
  // is passed over without being counted, so the two orders are 503 (sent) and 504 (cleared).
  const didodevo::web::ScanPass second = scan.Pass(kToday, 2);
  EXPECT_EQ(second.orders, 2) << "the stuck order held back neither";
  EXPECT_EQ(second.groupsCleared, 1);
  EXPECT_EQ(Flag(503), 0);
  EXPECT_EQ(Flag(504), 0) << "an estimate for a delivered order: cleared unsent";
  // Orders 501 and 504 are missing because stale notices never reach the sender. Order 503 comes
  // last because its flag word put it beyond the first pass's five.
  const std::vector<std::pair<double, int64_t>> want = {
      {502, 0x01}, {505, 0x80}, {506, 0x81}, {507, 0x102}, {503, 0x800}};
  EXPECT_EQ(sent, want) << "505 handed over once, not on every pass; the invoice whatever its dates";
  EXPECT_EQ(scan.Pass(kToday, 2).orders, 0) << "nothing new: nothing handed over";
  // Queued anew, the stuck order is tried again.
  {
    didodevo::INVOICE o;
    ASSERT_TRUE(o.setOrder("IORDER") && o.seek(Value(505.0)));
    ASSERT_TRUE(didodevo::orders::SETINVOICENOTIFICATION(o, 0x800, true, true));
  }
  // The flag word of 505 is now 0x880, and it is handed over as two calls, 0x80 then 0x800.
  // Compare 506, whose 0x81 went as a single call: some bits travel together as one group, others
  // go separately.
  sent.clear();
  (void)scan.Pass(kToday, 2);
  EXPECT_EQ(sent, (std::vector<std::pair<double, int64_t>>{{505, 0x80}, {505, 0x800}}));
}

TEST_F(WebLinks, AScanEmailsTheStatementsAskedAndNeverOneTwice) {
  // ALPHA asked without a date, BETA's statement fails, GAMMA waits behind
  // it, DELTA's flag is not a statement's, EPSILON is closed.
  Row<didodevo::CLIENT>({{"CLIENTREF", Value(1.0)}, {"SEARCHNAME", Value("ALPHA")}, {"EMAILFLAG", Value(32.0)}});
  Row<didodevo::CLIENT>({{"CLIENTREF", Value(2.0)},
                         {"SEARCHNAME", Value("BETA")},
                         {"EMAILFLAG", Value(32.0)},
                         {"ATBDATEA", Value(Date::FromYmd(2026, 1, 31))}});
  // Flag 16 is not a request for a statement, so client 3 is never asked for and its flag is left
  // as it was.
  Row<didodevo::CLIENT>({{"CLIENTREF", Value(3.0)}, {"SEARCHNAME", Value("CHARLIE")}, {"EMAILFLAG", Value(16.0)}});
  // Client 4 comes after client 2, whose statement fails, and must still be served in the same
  // pass.
  Row<didodevo::CLIENT>({{"CLIENTREF", Value(4.0)}, {"SEARCHNAME", Value("DELTA")}, {"EMAILFLAG", Value(32.0)}});
  Row<didodevo::CLIENT>({{"CLIENTREF", Value(5.0)},
                         {"SEARCHNAME", Value("EPSILON")},
                         {"EMAILFLAG", Value(32.0)},
                         {"LIMIT", Value(-2.0)}});
  std::vector<std::pair<double, Date>> asked;
  didodevo::web::ScanSenders senders;
  senders.notify = [](double, int64_t) {};
  senders.statement = [&asked](double client, Date date) {
    asked.emplace_back(client, date);
    // False for client 2 means not sent: the flag stays at 32, the client is listed as skipped,
    // and it does not count. Three clients are asked for, but statements is 2.
    return client != 2;
  };
  didodevo::web::WebScan scan(senders);
  const didodevo::web::ScanPass first = scan.Pass(kToday, 0);
  EXPECT_EQ(first.statements, 2);
  EXPECT_EQ(first.skipped, std::vector<std::string>{"Client 2 - Statement Not Sent - Skipped"});
  // Clients 1 and 4 carry no date, so the date is worked out from the day of the pass: 15 March
  // 2026 gives the end of the month before, 28 February. Client 2 keeps its own 31 January.
  EXPECT_EQ(asked,
            (std::vector<std::pair<double, Date>>{
                {1, Date::FromYmd(2026, 2, 28)}, {2, Date::FromYmd(2026, 1, 31)}, {4, Date::FromYmd(2026, 2, 28)}}))
      << "no date: the last day of February; a closed account takes none";
  EXPECT_EQ(ClientFlag(1), 0);
  EXPECT_EQ(ClientFlag(2), 32) << "not sent: still asked";
  EXPECT_EQ(ClientFlag(3), 16);
  EXPECT_EQ(ClientFlag(4), 0);
  // A statement that went while its client was held elsewhere is not sent
  // again; its flag is cleared once the client is free.
  {
    didodevo::CLIENT c;
    // Asks for client 1's statement again, as the first pass cleared its flag. This lock is
    // released before the next object takes one, so that only holder stands in the scan's way.
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)) && c.table().lockRecord());
    ASSERT_TRUE(c.fieldPut("EMAILFLAG", Value(32.0)) && c.table().commit().ok());
    c.table().unlock();
  }
  didodevo::CLIENT holder;
  ASSERT_TRUE(holder.setOrder("CLREF") && holder.seek(Value(1.0)) && holder.table().lockRecord());
  asked.clear();
  (void)scan.Pass(kToday, 0);
  // Only client 1 is asked for, as client 2 is skipped from the first pass. The statement goes
  // out, but the held record cannot be written, so the flag is still 32 afterwards.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ClientFlag(1), 32);
  // With the record free, the next pass finds the flag still set but must only clear it. Sending
  // on the flag alone would give the client a second copy of the same statement.
  holder.table().unlock();
  asked.clear();
  (void)scan.Pass(kToday, 0);
  EXPECT_TRUE(asked.empty()) << "sent once already; BETA is skipped";
  EXPECT_EQ(ClientFlag(1), 0);
}

TEST_F(WebLinks, TheScannerOpensFromItsLineScansOnItsTimerAndStopsWhenClosed) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("STARTSCANNING"));
  auto* scanner = OpenedWindow<didodevo::web::WEBSCANNER>();
  ASSERT_NE(scanner, nullptr);
  EXPECT_EQ(scanner->windowTitle(), "Scanned Files");
  EXPECT_TRUE(scanner->timer().isActive());
  EXPECT_EQ(scanner->timer().interval(), 60 * 1000) << "no period set: a minute";
  // The row is dated from the real date, not from kToday, because here the window runs the pass
  // itself and the test does not pass it a date.
  Row<didodevo::INVOICE>(
      {{"ORDER", Value(600.0)}, {"INVDATE", Value(Date::Today().addDays(-9))}, {"EMAILFLAG", Value(0x81 * 1.0)}});
  scanner->SETFORSCANNING(1);
  // With the period set to 1, a wait of 1300 ms leaves room for one tick at one second, with some
  // slack.
  QTest::qWait(1300);
  EXPECT_EQ(Flag(600), 0) << "a tick cleared the stale notice";
  shelltest::SavePicture(Shell(), "web-scanner.png");
  sink_.boxes.clear();
  scanner->close();
  EXPECT_EQ(Told(), std::vector<std::string>{"Closing This Window Stops The Scanning"});
}

// Each pass its timer runs is a command of its own: a pass beside a client
// table another workstation held (as a Re-index holds it) leaves nothing
// standing against the passes after it, which send and clear as they
// would on a folder that was never held.
TEST_F(WebLinks, APassBesideAHeldTableIsNotHeldAgainstThePassesAfterIt) {
  for (const double ref : {7.0, 8.0})
    Row<didodevo::CLIENT>({{"CLIENTREF", Value(ref)}, {"SEARCHNAME", Value("CLIENT")}, {"EMAILFLAG", Value(32.0)}});
  std::vector<double> asked;
  didodevo::web::ScanSenders senders;
  senders.notify = [](double, int64_t) {};
  senders.statement = [&asked](double client, Date) {
    asked.push_back(client);
    return true;
  };
  // Built directly, not from its menu line, so that the test can pass in its own senders and see
  // who was asked for.
  didodevo::web::WEBSCANNER scanner(nullptr, senders);
  int passes = 0;
  QObject::connect(&scanner.timer(), &QTimer::timeout, [&passes] { ++passes; });
  // Runs the scanner's own timer at 10 ms until at least n ticks have been counted, giving up
  // after 5 seconds. The timer is stopped before returning so that no further pass runs while the
  // checks read the tables.
  const auto run = [&](int n) {
    passes = 0;
    scanner.timer().start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return passes >= n; }, 5000));
    scanner.timer().stop();
  };
  // The other workstation holds CLIENT; when it lets go, nothing in this
  // program hears of it.
  xbase::SetOpenHook([](const std::string& path) {
    // Only CLIENT.DBF is refused, compared in upper case so that the file name's case on disk does
    // not matter. Other tables open as usual, so the pass itself still runs.
    if (runtime::Upper(std::filesystem::path(path).filename().string()) != "CLIENT.DBF") return xbase::Status::Ok();
    return xbase::Status(xbase::Code::kLocked, "\"" + path + "\" is open exclusively elsewhere");
  });
  run(1);
  // The hook has to go before the checks, since ClientFlag opens the same table and would be
  // refused too.
  xbase::SetOpenHook({});
  EXPECT_TRUE(asked.empty()) << "no client read: none asked";
  EXPECT_EQ(ClientFlag(7), 32);
  // Three passes and not one, so that a repeat would show: the list of clients asked for must
  // still be just 7 and 8.
  run(3);
  EXPECT_EQ(asked, (std::vector<double>{7, 8})) << "each sent once, as on a sound folder";
  EXPECT_EQ(ClientFlag(7), 0) << "the pass that sent it cleared it";
  EXPECT_EQ(ClientFlag(8), 0);
  EXPECT_FALSE(xbase::CommandReadFailure()) << "a pass's failure is its own";
}

// --- the link settings

TEST_F(WebLinks, TheHeadOfficeLinkSavesWhatChangedAndTestsOverHttps) {
  shelltest::Activate(Shell());
  ASSERT_EQ(Shell().runCommand("MODULEU"), gui::Answered::kShell);
  EXPECT_TRUE(shelltest::LineEnabled("HEADOFFICEIP"));
  EXPECT_TRUE(shelltest::LineEnabled("CORVANIP"));
  {
    didodevo::headoffice::HEADOFFICEIP d(&Shell());
    EXPECT_EQ(d.windowTitle(), "Head Office IP ");
    EXPECT_FALSE(d.HEADOFFICEBOX->isChecked());
    d.HEADOFFICEBOX->setChecked(true);
    d.MHOIPADDR->setText("ho.example");
    d.MHOIPPORT->setText("8443");
    HeadOfficeAnswers("Connection Successful!");
    sink_.boxes.clear();
    // The test button runs before anything is saved, so the host and port checked below can only
    // have come from the boxes in the window.
    EXPECT_EQ(d.TESTBUTTON(), "Connection Successful!");
    EXPECT_EQ(Told(), std::vector<std::string>{"Connection Successful!"});
    EXPECT_TRUE(sent_.https) << "HTTPS only";
    EXPECT_EQ(sent_.host, "ho.example");
    EXPECT_EQ(sent_.port, 8443);
    EXPECT_EQ(sent_.path, "/Glass/CorvanCGI.exe");
    // The program's test message travels in the request header as G046. Finding it here shows that
    // the head office could open the request, as a refused one would have left request_ empty.
    EXPECT_EQ(pelweb::DeCodeValue("G046", pelweb::DeCodeElements(request_, "GHeader")), "Connection Successful!");
    // Pictures are taken only when the variable is set; the checks do not depend on them.
    if (std::getenv("GLASS_SCREENSHOT_DIR")) {
      d.show();
      d.move(Shell().geometry().center() - d.rect().center());
      shelltest::SavePicture(Shell(), "head-office-link.png");
    }
    d.SAVEBUTTON();
  }
  didodevo::GCP gcp;
  ASSERT_TRUE(gcp.goTop());
  EXPECT_TRUE(gcp.fieldGet("HEADOFFICE").logic());
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("HOIPADDR").text()), "ho.example");
  EXPECT_EQ(gcp.fieldGet("HOIPPORT").number(), 8443);
  // Held elsewhere: told, nothing saved, and a field another workstation
  // changed meanwhile is kept.
  {
    didodevo::headoffice::HEADOFFICEIP d(&Shell());
    {
      didodevo::GCP other;
      ASSERT_TRUE(other.goTop() && other.table().lockRecord());
      // The commit writes port 9443 but keeps the record locked, so the save below meets both a
      // changed field and a refused lock.
      ASSERT_TRUE(other.fieldPut("HOIPPORT", Value(9443.0)) && other.table().commit().ok());
      sink_.boxes.clear();
      d.MHOIPADDR->setText("elsewhere.example");
      // finished is emitted when a dialog closes, so a count of 0 shows that the refused save left
      // it open.
      QSignalSpy closed(&d, &QDialog::finished);
      d.SAVEBUTTON();
      EXPECT_FALSE(Told().empty()) << "the refused lock is told";
      EXPECT_EQ(closed.count(), 0) << "the window stays with what was typed";
      other.table().unlock();
    }
  }
  // goTop reads the record again; without it gcp could still show the values it loaded before the
  // refused save.
  ASSERT_TRUE(gcp.goTop());
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("HOIPADDR").text()), "ho.example");
  {
    didodevo::headoffice::HEADOFFICEIP d(&Shell());
    d.MHOIPADDR->setText("ho2.example");
    d.SAVEBUTTON();
  }
  ASSERT_TRUE(gcp.goTop());
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("HOIPADDR").text()), "ho2.example");
  EXPECT_EQ(gcp.fieldGet("HOIPPORT").number(), 9443) << "the other workstation's port stays";
}

TEST_F(WebLinks, TheMakerLinkSavesItsReferenceAndTestsOverHttps) {
  {
    didodevo::web::CORVANIP d(&Shell());
    EXPECT_EQ(d.windowTitle(), "Corvan IP Details");
    d.MCORVANIP->setText("support.example");
    d.MCORVANPORT->setText("7070");
    d.MCORVANREF->setText("4411");
    Partner("", false);
    sink_.boxes.clear();
    EXPECT_EQ(d.TESTBUTTON(), "Connection Failed");
    EXPECT_TRUE(sent_.https);
    EXPECT_EQ(sent_.path, "/Bugs/Mavrel.exe");
    EXPECT_EQ(sent_.port, 7070) << "the test uses the port typed";
    if (std::getenv("GLASS_SCREENSHOT_DIR")) {
      d.show();
      d.move(Shell().geometry().center() - d.rect().center());
      shelltest::SavePicture(Shell(), "maker-link.png");
    }
    // The failed connection test does not stand in the way of saving: the address, port and
    // reference are stored all the same.
    d.SAVEBUTTON();
  }
  didodevo::GCP gcp;
  ASSERT_TRUE(gcp.goTop());
  EXPECT_EQ(runtime::AllTrim(gcp.fieldGet("CORVANIP").text()), "support.example");
  EXPECT_EQ(gcp.fieldGet("CORVANPORT").number(), 7070);
  EXPECT_EQ(gcp.fieldGet("CORVANREF").number(), 4411);
}

TEST_F(WebLinks, TheHeadOfficeStockAddOpensFromTheStockListsAdd) {
  // This test only draws a picture and checks no values, so without a folder to put it in there is
  // nothing to do.
  if (!std::getenv("GLASS_SCREENSHOT_DIR")) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  didodevo::headoffice::STOCKHEADOFFICE d(&Shell(), nullptr);
  d.mPRODUCT->setText("Clear Low E");
  d.mTHICK->setText("4");
  d.show();
  d.move(Shell().geometry().center() - d.rect().center());
  shelltest::SavePicture(Shell(), "head-office-stock-add.png");
  d.CANCELBUTTON();
}

// --- support issues

std::string IssueLine(const std::string& ref, const std::string& subject, const std::string& fixed) {
  // Builds one issue line as the maker's program would send it. The fixed date decides the state:
  // blank gives Open, a date gives Closed. If the encoding fails the line is empty, and the row
  // count checked by the caller comes out short.
  return pelweb::EncodeItem({{"G130", ref},
                             {"G131", "02/03/2026"},
                             {"G132", subject},
                             {"G133", fixed.empty() ? "Open" : "Closed"},
                             {"G134", "It happens on Save"},
                             {"G135", "Corvan Glass"},
                             {"G136", "10.12"},
                             {"G137", "B01 19/04/2026"},
                             {"G138", "JANE"},
                             {"G139", "4411"},
                             {"G140", fixed}})
      .value_or("");
}

TEST_F(WebLinks, TheTwoIssueListsShowWhatTheySay) {
  app_->settings.ACORVANIP = {"support.example", 6060};
  app_->settings.NCORVANREF = 4411;
  const std::string reply = pelweb::EncodeHeader({{"G006", "4411"}}).value_or("") +
                            IssueLine("71", "Docket prints twice", "") + IssueLine("72", "Slow list", "05/03/2026") +
                            IssueLine("", "No reference", "") +
                            "<GItem><E>G130=99</E></GItem>";  // no CR LF: not a line
  Partner(reply);
  shelltest::Activate(Shell());
  EXPECT_TRUE(shelltest::LineEnabled("ISSUELISTO"));
  EXPECT_TRUE(shelltest::LineEnabled("ISSUELISTR"));
  const std::vector<didodevo::web::IssueRow> rows = didodevo::web::ExtractIssues(reply);
  // Four items are in the reply, but the last has no line ending and is not taken as a row,
  // leaving 71, 72 and the one without a reference.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].issueref, 0) << "no G130: 0";
  // The same reply feeds both lists, which divide it by the fixed date: 71 and the issue without a
  // reference have none and are outstanding, 72 has one and belongs to the other list.
  const struct {
    const char* symbol;
    std::vector<double> refs;
  } lists[] = {{"ISSUELISTO", {71, 0}}, {"ISSUELISTR", {72}}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.symbol);
    ASSERT_EQ(Shell().runCommand(l.symbol), gui::Answered::kCreated);
    auto* list = OpenedWindow<didodevo::web::ISSUELIST>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(sent_.https);
    EXPECT_EQ(sent_.path, "/Bugs/Mavrel.exe");
    EXPECT_EQ(sent_.port, 6060);
    EXPECT_EQ(pelweb::DeCodeValue("G006", pelweb::DeCodeElements(request_, "GHeader")), "4411");
    std::vector<double> refs;
    for (bool more = list->issues().goTop(); more && !list->issues().eof(); more = list->issues().skip(1))
      refs.push_back(list->issues().fieldGet("ISSUEREF").number());
    EXPECT_EQ(refs, l.refs);
    EXPECT_EQ(list->status().toStdString(), std::to_string(l.refs.size()) + " Issue(s)");
    if (l.refs.size() == 2) shelltest::SavePicture(Shell(), "issues-outstanding.png");
    // Closed before the next turn so that OpenedWindow does not find this list in place of the new
    // one.
    list->close();
  }
  // Without a reference nothing is asked.
  app_->settings.NCORVANREF = 0;
  // The loop above left its last request here; it must be emptied, or the check that nothing was
  // asked would look at old text.
  request_.clear();
  sink_.boxes.clear();
  ASSERT_EQ(Shell().runCommand("ISSUELISTO"), gui::Answered::kCreated);
  EXPECT_TRUE(request_.empty());
  auto* empty = OpenedWindow<didodevo::web::ISSUELIST>();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->status(), "Corvan Internet Credentials Imcomplete - Cannot Retrieve Data");
  EXPECT_TRUE(Told().empty()) << "told in the list, no box as it opens";
}

TEST_F(WebLinks, AnIssueNotSentKeepsItsWindowAndWhatWasTyped) {
  app_->settings.ACORVANIP = {"support.example", 6060};
  app_->settings.NCORVANREF = 4411;
  Partner("");
  ASSERT_EQ(Shell().runCommand("ISSUELISTO"), gui::Answered::kCreated);
  auto* list = OpenedWindow<didodevo::web::ISSUELIST>();
  ASSERT_NE(list, nullptr);
  list->ADDRECORD();
  // A QPointer turns null when its window is deleted, so testing w tells whether the window
  // survived a save. The cast also gives null if the window opened is of another class.
  QPointer<didodevo::web::ISSUEWINDOW> w = qobject_cast<didodevo::web::ISSUEWINDOW*>(list->lastWindow());
  ASSERT_TRUE(w);
  // The form belongs to the window, so f may be used only while w is still set. After the last
  // save only the request and the boxes are looked at.
  didodevo::web::ISSUEFORM* f = w->form();
  EXPECT_EQ(f->MCONTACT->text(), "System") << "nobody logged on";
  EXPECT_EQ(f->MVERSION->text(), "10.12");
  // No title: told, the window and the description kept.
  f->MDESCRIPT->setPlainText("The docket prints twice");
  sink_.boxes.clear();
  w->SAVEBUTTON();
  // The event loop is given a few turns first, so that a window on its way to being closed and
  // deleted would be gone before w is tested.
  shelltest::Settle(3);
  ASSERT_TRUE(w);
  EXPECT_EQ(Told(), std::vector<std::string>{"Please Provide A Title For The Issue"});
  EXPECT_EQ(f->MDESCRIPT->toPlainText(), "The docket prints twice");
  // The maker unreachable: told, kept.
  f->MBRIEF->setText("Docket twice");
  // Chosen by its stored data and not by its position in the list; the value 1 is what arrives as
  // G133 below.
  f->MCLASSIFY->setCurrentIndex(f->MCLASSIFY->findData(1));
  Partner("", false);
  sink_.boxes.clear();
  w->SAVEBUTTON();
  shelltest::Settle(3);
  ASSERT_TRUE(w) << "a send that failed keeps the window";
  EXPECT_EQ(Told(), std::vector<std::string>{"Connection Failed"});
  EXPECT_EQ(f->MBRIEF->text(), "Docket twice");
  shelltest::SavePicture(Shell(), "issue-details.png");
  // Delivered: the reply shown, the window closed.
  Partner("Issue 73 Logged");
  sink_.boxes.clear();
  // Nothing is typed again before this save, so the values checked in the request also show that
  // the two failed attempts lost none of them.
  w->SAVEBUTTON();
  shelltest::Settle(3);
  EXPECT_FALSE(w);
  EXPECT_EQ(Told(), std::vector<std::string>{"Issue 73 Logged"});
  const pelweb::PairList item = pelweb::DeCodeElements(request_, "GItem");
  EXPECT_EQ(pelweb::DeCodeValue("G132", item), "Docket twice");
  // In an issue sent to the maker G133 carries the chosen classification, whereas in the lists
  // received it holds the state, Open or Closed.
  EXPECT_EQ(pelweb::DeCodeValue("G133", item), "1");
  EXPECT_EQ(pelweb::DeCodeValue("G134", item), "The docket prints twice");
  EXPECT_EQ(pelweb::DeCodeValue("G139", item), "4411");
  EXPECT_EQ(pelweb::DeCodeValue("G000", pelweb::DeCodeElements(request_, "GAct")), "8");
}

}  // namespace
