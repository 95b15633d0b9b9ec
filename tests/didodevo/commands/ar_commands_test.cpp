// The Accounts Receivable bulk commands on a fixture folder: the payment
// allocation scan (a table of cases, rows held by another workstation, a
// stop half way, the question and the right) and the web scanner started
// only by its configured path.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "didodevo/commands/windows/ar_commands.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/orders/delivery_base.h"
#include "peldll/app/app_state.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/tables/row_lock.h"
#include "platform/os/file_spec.h"
#include "platform/xbase/read_failure.h"
#include "tests/support/damaged_index.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/platform/gui/gui_script.h"

namespace didodevo::commands {
namespace ar_commands_test {

namespace fs = std::filesystem;
using didodevo::testing::AddRow;
using didodevo::testing::DataFolder;

// Added behind the cases so that a scan has many rows it must count but leave alone. Each filler
// payment already has 25.00 allocated against one line of 25.00, so it raises the payments count
// and never the changed count.
constexpr long kFiller = 2000;  // payments allocated as they should be

// One payment as stored before a scan, and what must be stored after it. linesAfter leaves out the
// lines of 0.00, which the scan deletes, so it can be smaller than lines.size().
struct Payment {
  long payref;
  double amount, allocated;
  std::vector<double> lines;  // the credits of its allocation lines
  double amountAfter, allocatedAfter;
  size_t linesAfter;
  const char* rule;
};

// The cases, each one payment.
const std::vector<Payment>& Cases() {
  // Order matters: the tests index this table by position, so entry i must stay payment i + 1, and
  // the stop test takes the first three as the payments reached. Five of the seven change
  // ALLOCATED (1, 2, 4, 6, 7). Lines of 0.00 number three: one on payment 3, two on payment 6. A
  // new case means new figures in the tests that expect 5 and 3.
  static const std::vector<Payment> cases = {
      {1, 100, 0, {60, 40}, 100, 100, 2, "the lines' credits are summed"},
      {2, 0, 0, {150}, 0, 150, 1, "no amount received: the amount is not made up from the lines"},
      {3, 50, 50, {50, 0}, 50, 50, 1, "a line of 0.00 is deleted"},
      {4, 0, 20, {}, 0, 0, 0, "no lines: nothing allocated"},
      {5, 80, 80, {80}, 80, 80, 1, "already right: untouched"},
      {6, 90, 10, {0, 0}, 90, 0, 0, "only lines of 0.00: all go, nothing allocated"},
      {7, 30, 0, {10.1, 10.2, 9.7}, 30, 30, 3, "the sum is rounded to cents"},
  };
  return cases;
}

class PaymentScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)guitest::App();
    // A process-wide setting, put back in TearDown so that later tests don't inherit it.
    xbase::SetDeletedHidden(true);
    folder_.Create(didodevo::PAYMENT::Description());
    folder_.Create(didodevo::DELIVERY::Description());
    didodevo::PAYMENT p;
    didodevo::DELIVERY d;
    long delref = 1;
    for (const Payment& c : Cases()) {
      // The record number is kept because the lock test goes to the row by number.
      rec_[c.payref] = AddRow(p, {{"PAYREF", c.payref}, {"AMOUNT", c.amount}, {"ALLOCATED", c.allocated}});
      for (double credit : c.lines) {
        const uint32_t r =
            AddRow(d, {{"DELREF", delref++}, {"ORDER", 500 + c.payref}, {"PAYREF", c.payref}, {"CREDIT", credit}});
        // A payment with several lines of 0.00 keeps the last one here, as payment 6 does. Payment
        // 3 has just one, so its entry is exact.
        if (credit == 0) zeroLine_[c.payref] = r;
      }
    }
    // Payrefs 1000 to 2999 and orders from 9000 keep the filler clear of the cases, which use
    // payrefs 1 to 7 and orders 501 to 507.
    for (long i = 0; i < kFiller; ++i) {
      const long payref = 1000 + i;
      AddRow(p, {{"PAYREF", payref}, {"AMOUNT", 25.0}, {"ALLOCATED", 25.0}});
      AddRow(d, {{"DELREF", delref++}, {"ORDER", 9000 + i}, {"PAYREF", payref}, {"CREDIT", 25.0}});
      // It has no PAYREF, so it belongs to no payment. The scan must neither sum it nor count it
      // among the lines of 0.00.
      AddRow(d, {{"DELREF", delref++}, {"ORDER", 9000 + i}, {"PIECES", 2}, {"NETT", 40.0}});  // a goods item
    }
  }
  void TearDown() override { xbase::SetDeletedHidden(false); }

  struct Now {
    double amount, allocated;
    size_t lines;
  };
  // Opens the tables afresh and compares PAYREF on each row instead of seeking it through a tag,
  // so the check does not lean on the lookup the scan uses. Deleted rows are skipped explicitly. A
  // payref that is not there gives 0, 0, 0.
  static Now Stored(long payref) {
    didodevo::PAYMENT p;
    didodevo::DELIVERY d;
    Now n{0, 0, 0};
    for (p.goTop(); !p.eof(); p.skip()) {
      if (!p.deleted() && p.fieldGet("PAYREF").number() == payref) {
        n.amount = p.fieldGet("AMOUNT").number();
        n.allocated = p.fieldGet("ALLOCATED").number();
      }
    }
    for (d.goTop(); !d.eof(); d.skip()) {
      if (!d.deleted() && d.fieldGet("PAYREF").number() == payref) ++n.lines;
    }
    return n;
  }
  void ExpectUnchanged(const Payment& c) {
    const Now n = Stored(c.payref);
    EXPECT_EQ(n.amount, c.amount) << c.rule;
    EXPECT_EQ(n.allocated, c.allocated) << c.rule;
    // Lines of 0.00 count here too: none may have been deleted.
    EXPECT_EQ(n.lines, c.lines.size()) << c.rule;
  }
  void ExpectAfter(const Payment& c) {
    const Now n = Stored(c.payref);
    EXPECT_EQ(n.amount, c.amountAfter) << c.rule;
    EXPECT_EQ(n.allocated, c.allocatedAfter) << c.rule;
    EXPECT_EQ(n.lines, c.linesAfter) << c.rule;
  }

  windows_testing::FastLocks fast_;
  DataFolder folder_;
  // Both are keyed by payref and hold record numbers: rec_ the payment's own row, zeroLine_ its
  // line of 0.00.
  std::map<long, uint32_t> rec_, zeroLine_;
};

TEST_F(PaymentScanTest, EachPaymentGetsTheSumOfItsLines) {
  didodevo::PAYMENT p;
  didodevo::DELIVERY d;
  // The last argument decides whether the scan writes. With false it gives the same figures but
  // leaves the rows alone.
  const PaymentScan plan = ScanPayments(p, d, false);
  EXPECT_EQ(plan.payments, Cases().size() + kFiller);
  EXPECT_EQ(plan.changed, 5u) << "payments 1, 2, 4, 6 and 7";
  for (const Payment& c : Cases()) ExpectUnchanged(c);  // counting changes nothing

  const PaymentScan done = ScanPayments(p, d, true);
  EXPECT_EQ(done.changed, 5u);
  EXPECT_EQ(done.zeroLines, 3u);
  // Payment 4 has no amount either, but it ends with nothing allocated, so only payment 2 is
  // listed.
  EXPECT_EQ(done.withoutAmount, std::vector<long>{2});
  EXPECT_TRUE(done.held.empty());
  // The scan must let go of each row it locked, or other workstations would stay shut out.
  EXPECT_TRUE(p.table().lockedRecords().empty() && d.table().lockedRecords().empty());
  for (const Payment& c : Cases()) ExpectAfter(c);
  EXPECT_EQ(Stored(1000 + kFiller - 1).allocated, 25.0);
  // A second run finds nothing to do.
  const PaymentScan again = ScanPayments(p, d, false);
  // Both counts are unsigned, so the sum is 0 only when each is 0.
  EXPECT_EQ(again.changed + again.zeroLines, 0u);
}

TEST_F(PaymentScanTest, ARowHeldOnAnotherWorkstationIsNamedAndLeft) {
  // Separate table objects in the same process play the other workstation: their locks must keep
  // out the scan's own objects.
  didodevo::PAYMENT otherPayments;  // another workstation
  didodevo::DELIVERY otherLines;
  ASSERT_TRUE(otherPayments.goTo(rec_[1]) && peldll::LockRow(otherPayments.table()));
  ASSERT_TRUE(otherLines.goTo(zeroLine_[3]) && peldll::LockRow(otherLines.table()));
  didodevo::PAYMENT p;
  didodevo::DELIVERY d;
  const PaymentScan done = ScanPayments(p, d, true);
  ASSERT_TRUE(peldll::Release(otherPayments.table()) && peldll::Release(otherLines.table()));
  // Rows are named in scan order. The payment is named by its payref, the line by its record
  // number and payment.
  EXPECT_EQ(done.held, (std::vector<std::string>{"Payment 1",
                                                 "Allocation line " + std::to_string(zeroLine_[3]) + " of Payment 3"}));
  ExpectUnchanged(Cases()[0]);
  const Now three = Stored(3);
  // Payment 3 fits neither helper's purpose here: its line stays, so ExpectAfter, which wants one
  // line, would fail. ALLOCATED is right all the same, since 50 + 0 is still 50.
  EXPECT_EQ(three.lines, 2u) << "the held line of 0.00 stays";
  EXPECT_EQ(three.allocated, 50.0);
  for (size_t i = 3; i < Cases().size(); ++i) ExpectAfter(Cases()[i]);
  ExpectAfter(Cases()[1]);
}

TEST_F(PaymentScanTest, AStopLeavesTheLaterPaymentsAsTheyWere) {
  didodevo::PAYMENT p;
  didodevo::DELIVERY d;
  int steps = 0;
  // The callback is asked before each payment and true means go on. Calls 1 to 3 return true and
  // call 4 returns false, so three payments are done in full, including the deletion of payment
  // 3's line of 0.00.
  const PaymentScan done = ScanPayments(p, d, true, [&] { return ++steps <= 3; });
  EXPECT_TRUE(done.stopped);
  EXPECT_EQ(done.payments, 3u);
  for (size_t i = 0; i < 3; ++i) ExpectAfter(Cases()[i]);
  for (size_t i = 3; i < Cases().size(); ++i) ExpectUnchanged(Cases()[i]);
}

TEST_F(PaymentScanTest, TheCommandAsksWithItsNumbersAndNeedsTheRight) {
  windows_testing::RecordingSink sink;
  {
    // The app object with limited rights lives only in this block. Once it is gone, the calls
    // below get as far as the question.
    peldll::CorvanAppBase app;
    app.nSecurity = 0x20;  // order entry only
    EXPECT_FALSE(PaymentReallocation(nullptr).done);
    EXPECT_TRUE(sink.saw("You Do Not Have Access To The Accounts Receivable Module"));
    EXPECT_TRUE(sink.questions.empty());
  }
  // Answering no must leave the rows as they were, although the counting has already been done for
  // the question.
  sink.answer = false;
  EXPECT_FALSE(PaymentReallocation(nullptr).done);
  ASSERT_EQ(sink.questions.size(), 1u);
  EXPECT_EQ(sink.questions[0].caption, "Payment Allocation");
  EXPECT_EQ(sink.questions[0].text, "5 payments of " + std::to_string(Cases().size() + kFiller) +
                                        " will get a new allocated amount and 3 allocation lines of 0.00 will be "
                                        "deleted. Continue?");
  for (const Payment& c : Cases()) ExpectUnchanged(c);
  sink.answer = true;
  const PaymentAnswer a = PaymentReallocation(nullptr);
  EXPECT_TRUE(a.done);
  EXPECT_EQ(a.told,
            "5 payments given a new allocated amount, 3 allocation lines of 0.00 deleted.\nPayments with no amount "
            "received, though allocated (enter the amount): 2.");
  for (const Payment& c : Cases()) ExpectAfter(c);
}

// DPAYREF lacking the entry of one of payment 1's lines (the leaf otherwise
// consistent, as another program writing with the index closed leaves it):
// the scan would sum the one line it finds into ALLOCATED. The command is
// refused naming DELIVERY and the tag before its question, nothing written.
TEST_F(PaymentScanTest, ALineItsIndexLacksIsToldAndNothingIsChanged) {
  uint32_t line = 0;
  {
    didodevo::DELIVERY d;
    // Payment 1 has a single line of 60, so this finds one row. The loop ends once line is set,
    // and the block closes the table before its index file is altered.
    for (d.goTop(); !d.eof() && line == 0; d.skip())
      if (d.fieldGet("PAYREF").number() == 1 && d.fieldGet("CREDIT").number() == 60) line = d.recNo();
  }
  ASSERT_NE(line, 0u);
  ASSERT_TRUE(glass_testing::TakeEntryOut(os::FindFileNoCase(folder_.path() + "DELIVERY.cdx"), "DPAYREF", line));
  windows_testing::RecordingSink sink;
  // Were the question asked after all, this yes would let the command write, and the checks below
  // would show it.
  sink.answer = true;
  const xbase::CommandStart command;
  const PaymentAnswer a = PaymentReallocation(nullptr);
  EXPECT_FALSE(a.done);
  EXPECT_TRUE(sink.questions.empty()) << "asked over a count made on part of the lines";
  // A result of 0 from rfind with start 0 means the text begins with these words.
  EXPECT_EQ(a.told.rfind("File : DELIVERY Could Not Be Read - ", 0), 0u) << a.told;
  EXPECT_NE(a.told.find("tag DPAYREF: holds no key for record " + std::to_string(line)), std::string::npos) << a.told;
  EXPECT_TRUE(sink.saw(a.told));
  for (const Payment& c : Cases()) ExpectUnchanged(c);
}

// Gives each test its own temporary folder as the program folder, where the settings file is
// looked for, and puts the former one back afterwards.
class WebScan : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glass-ws-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern has to be a modifiable
    // string and holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern + "/";
    before_ = peldll::ProgramFolder();
    peldll::SetProgramFolder(folder_);
  }
  void TearDown() override {
    peldll::SetProgramFolder(before_);
    fs::remove_all(folder_);
  }
  // Opening the stream truncates the file, so each call replaces the settings whole.
  void Settings(const std::string& text) { std::ofstream(folder_ + kWorkstationFile) << text; }
  std::string folder_, before_;
  windows_testing::RecordingSink sink_;
};

TEST_F(WebScan, OnlyTheConfiguredProgramStartsWithItsArguments) {
  const std::string script = folder_ + "scanner";
  const std::string out = folder_ + "arguments.txt";
  // The script prints one argument per line into a .part file and then renames it, so the wait
  // below can never read a half-written result.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << out << ".part && mv " << out << ".part " << out
                        << "\n";
  fs::permissions(script, fs::perms::owner_all);
  // A runnable program under the bare name sits in the program folder, so a search for that name
  // could find it. The refusal therefore comes from the missing path, not from a missing file.
  fs::copy_file(script, folder_ + "KORBLIN.EXE");
  struct Case {
    const char* name;
    std::string settings;
    std::string told;
  } cases[] = {
      {"no settings file", "",
       "The Web Scanner Is Not Set On This Workstation - Give Its Full Path In WebScanner= Of "
       "workstation.ini"},
      {"a bare name is never looked for", "WebScanner=KORBLIN.EXE\n",
       "The Web Scanner Is Not Set On This Workstation - Give Its Full Path In WebScanner= Of workstation.ini"},
      {"a path with nothing there", "WebScanner=" + folder_ + "missing\n",
       "The Web Scanner Was Not Found: " + folder_ + "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file; an empty settings text means that none is written.
    fs::remove(folder_ + kWorkstationFile);
    if (!c.settings.empty()) Settings(c.settings);
    std::string told;
    EXPECT_FALSE(RunWebScan(&told));
    EXPECT_EQ(told, c.told);
    EXPECT_TRUE(sink_.saw(c.told));
  }
  EXPECT_FALSE(fs::exists(out)) << "nothing ran";
  // Covers the forms the reader must accept: a comment line, blanks around the equals sign, CRLF
  // line ends and a repeated key, where each WebScannerArgument adds one argument.
  Settings("# this workstation's scanner\r\nWebScanner = " + script + "\r\nWebScannerArgument=--poll\r\n" +
           "WebScannerArgument=two words; touch " + folder_ + "pwned\r\n");
  ASSERT_TRUE(RunWebScan());
  // RunWebScan does not wait for the program to finish, so the result is polled for up to 5
  // seconds (500 times 10 ms).
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::stringstream text;
  text << std::ifstream(out).rdbuf();
  // Two lines prove two arguments: the blanks did not split the second one, and no shell acted on
  // its semicolon, or touch would have made the file checked next.
  EXPECT_EQ(text.str(), "--poll\ntwo words; touch " + folder_ + "pwned\n");
  EXPECT_FALSE(fs::exists(folder_ + "pwned"));
  {
    peldll::CorvanAppBase app;
    app.nSecurity = 0x20;
    // The settings are still valid here, so the refusal can come only from the missing right.
    EXPECT_FALSE(RunWebScan());
    EXPECT_TRUE(sink_.saw("You Do Not Have Access To The Accounts Receivable Module"));
  }
}

}  // namespace ar_commands_test
}  // namespace didodevo::commands
