// The order exchange-file import on a small folder: files read strictly
// (each malformed one refused naming its line), the orders written to the
// cent or nothing at all, the files kept or deleted, and the window's
// question, progress and closing report.
#include <gtest/gtest.h>

#include "helpers/pelweb/peer_envelope.h"
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/orders/webimp.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/web/windows/add_commands.h"
#include "didodevo/web/exchange_file.h"
#include "didodevo/web/order_import.h"
#include "didodevo/web/windows/order_import_window.h"
#include "didodevo/web/web_order_writer.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/web_engine_request.h"
#include "peldll/tables/data_folder_recovery.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "tests/support/crash_points.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/unreadable_table.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/os/file_claim.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/crypt.h"
#include "tests/didodevo/orders/items/items_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"

namespace didodevo::web {
namespace order_import_test {

namespace fs = std::filesystem;
using items_testing::AddRow;
using items_testing::Num;
using runtime::Date;
using runtime::Value;

// Files are sealed and imported under this key unless a test passes another. SetUp also makes it
// the program's web cipher key, for the windows that are not handed a key.
constexpr char kKey[] = "Test Ring Fold Bell";

// One header as a single line ended by CR LF, so each call adds exactly one line to the file's
// line count. The extra fields in more follow the fixed ones, and repeating G006, G046, G045 or
// G050 there makes the file refused for a code given twice.
std::string Header(const std::string& client = "7", const std::string& more = "") {
  return "<GHeader><E>G006=" + client + "</E><E>G046=PO 55</E><E>G045=20/01/2027</E><E>G050=1 Glass Rd</E>" + more +
         "</GHeader>\r\n";
}
// Each piece is 1000 by 1000, one square metre, which keeps the expected prices easy to follow.
// G007, G011, G012, G048, G049 and G020 are already present, so a test needing another value for
// one of them passes pieces or writes its item by hand.
std::string Item(const std::string& product, const std::string& more = "", const std::string& pieces = "1") {
  return "<GItem><E>G007=" + product + "</E><E>G011=1000</E><E>G012=1000</E><E>G048=" + pieces +
         "</E><E>G049=MARK A</E><E>G020=1</E>" + more + "</GItem>\r\n";
}
// G082 and G056 are fixed here; a test that varies the units has to write the whole block itself.
std::string Service(const std::string& ref, const std::string& more = "") {
  return "<GService><E>G082=" + ref + "</E><E>G056=2</E>" + more + "</GService>\r\n";
}

// Covers in one file what the refusal tests do not: escapes, flags in mixed case, and which item a
// service is attached to.
TEST(ExchangeFile, AGoodFileReadsWhole) {
  const ExchangeRead r =
      ParseExchangeText("<GAct><E>G000=1</E></GAct>\r\n" + Header("7", "<E>G055=Cut %3Cfine%3E</E>") +
                        Item("1", "<E>G062=X</E><E>G087=True</E><E>G088=no</E>") + Service("21") +
                        Service("20", "<E>G060=top</E>") + Item("2"));
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(r.orders.size(), 1u);
  const ExchangeOrder& o = r.orders[0];
  EXPECT_EQ(o.clientRef, 7);
  EXPECT_EQ(o.due, Date::FromYmd(2027, 1, 20));
  EXPECT_EQ(o.cutCom, "Cut <fine>") << "escapes are read back";
  ASSERT_EQ(o.items.size(), 2u);
  EXPECT_TRUE(o.items[0].igu);
  EXPECT_TRUE(o.items[0].itemFlag) << "TRUE in any case";
  EXPECT_FALSE(o.items[0].cutFlag);
  ASSERT_EQ(o.items[0].services.size(), 2u);
  EXPECT_EQ(o.items[0].services[1].comments, "top");
  EXPECT_EQ(o.items[0].services[0].line, 4);
  // Both services come before the second item, so they belong to the first one and the second has
  // none.
  EXPECT_TRUE(o.items[1].services.empty());
}

// Each text has one fault and must give its own message, with no order handed back even where a
// good header or item comes before the fault.
TEST(ExchangeFile, AMalformedFileIsRefusedNamingTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // the start of the refusal
  };
  // Which check answers first matters here. "not a date" and "price type 6" add a code that Header
  // or Item already wrote, so the repeat is reported before the value is looked at. "bad date" and
  // "unknown price type" write their block by hand to reach the check of the value itself.
  const std::vector<Case> cases = {
      {"empty", "", kEmptyFileText},
      {"no header", "<GAct><E>G000=1</E></GAct>\r\n", "No Order Header In The File"},
      {"last line unended", Header() + "<GItem><E>G007=1</E></GItem>", "Line 2: the line does not end"},
      {"lone line feed", Header() + "<GItem><E>G007=1</E>\n</GItem>\r\n", "Line 2: a lone line break"},
      {"unknown block", Header() + "<GThing></GThing>\r\n", "Line 2: unknown block"},
      {"not closed", "<GHeader><E>G006=7</E></GItem>\r\n", "Line 1: block GHeader not closed"},
      {"text between fields", "<GHeader><E>G006=7</E>x</GHeader>\r\n", "Line 1: field not written"},
      {"field without =", "<GHeader><E>G006</E></GHeader>\r\n", "Line 1: field \"G006\" is not code=value"},
      {"code outside the vocabulary", "<GHeader><E>G999=1</E></GHeader>\r\n", "Line 1: field \"G999=1\""},
      {"code twice", "<GHeader><E>G006=7</E><E>G006=8</E></GHeader>\r\n", "Line 1: field G006 given twice"},
      {"client not a number", Header("7a"), "Line 1: the client reference (G006) \"7a\""},
      {"client missing", "<GHeader><E>G046=X</E></GHeader>\r\n", "Line 1: the client reference (G006) \"\""},
      {"not a date", Header("7", "<E>G045=31/02/2027</E>"), "Line 1: field G045 given twice"},
      {"bad date", "<GHeader><E>G006=7</E><E>G045=soon</E></GHeader>\r\n", "Line 1: the required date (G045)"},
      {"item before header", Item("1") + Header(), "Line 1: an item before the order header"},
      {"service before item", Header() + Service("21"), "Line 2: a service before its item"},
      {"no pieces", Header() + "<GItem><E>G007=1</E><E>G048=0</E></GItem>\r\n", "Line 2: the pieces (G048)"},
      {"half a piece", Header() + "<GItem><E>G007=1</E><E>G048=1.5</E></GItem>\r\n", "Line 2: the pieces (G048)"},
      {"price type 6", Header() + Item("1", "<E>G020=6</E>"), "Line 2: field G020 given twice"},
      {"unknown price type", Header() + "<GItem><E>G007=1</E><E>G048=1</E><E>G020=6</E></GItem>\r\n",
       "Line 2: the price type (G020) \"6\""},
      {"cost not a number", Header() + Item("1", "<E>G086=1,5</E>"), "Line 2: the unit cost (G086) \"1,5\""},
      {"service price", Header() + Item("1") + Service("21", "<E>G055=abc</E>"), "Line 3: the service price (G055)"},
  };
  for (const Case& c : cases) {
    const ExchangeRead r = ParseExchangeText(c.text);
    EXPECT_FALSE(r.ok) << c.name;
    // Only as much of the message as the case gives is compared, so a case can name the line and
    // field and leave out the rest.
    EXPECT_EQ(r.message.substr(0, c.message.size()), c.message) << c.name << ": " << r.message;
    EXPECT_TRUE(r.orders.empty()) << c.name;
  }
}

// Numbers of any length or form in each numeric field: each read exactly
// or the file refused naming its line, never thrown nor cut.
TEST(ExchangeFile, EveryNumberIsReadExactlyOrRefusedNamingItsLine) {
  // A one followed by n - 1 zeros, so digits(3) is "100". The count must be at least 1, since n -
  // 1 is unsigned and would wrap at zero.
  const auto digits = [](size_t n) { return "1" + std::string(n - 1, '0'); };
  struct Case {
    std::string text;
    bool read;
    double value;  // when read
  };
  // The long numbers sit around known limits: 20 digits pass a signed 64-bit integer, 309 digits
  // (1e308) still fit a double and 310 do not. The last case shows that length alone is no reason
  // to refuse: 400 zeros and a 7 read as 7.
  const std::vector<Case> cases = {
      {digits(20), false, 0},
      {digits(309), false, 0},
      {digits(310), false, 0},
      {digits(400), false, 0},
      {"1e5", false, 0},
      {".5", true, 0.5},
      {"-0", true, 0},
      {"12.34", true, 12.34},
      {"0x10", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"+1", false, 0},
      {"9999999.99", true, 9999999.99},
      {"1000000000", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1.2.3", false, 0},
      {std::string(400, '0') + "7", true, 7},
  };
  for (const Case& c : cases) {
    // The trace is cut to 30 characters because some of the numbers have 400 digits.
    SCOPED_TRACE(c.text.substr(0, 30));
    // The unit cost of an item (line 2) and the units of its service (line 3).
    const ExchangeRead cost = ParseExchangeText(Header() + Item("1", "<E>G086=" + c.text + "</E>"));
    EXPECT_EQ(cost.ok, c.read) << cost.message;
    if (c.read && cost.ok) {
      // Compared exactly, with no tolerance: a decimal read correctly gives the same double as the
      // literal in the table.
      EXPECT_EQ(cost.orders[0].items[0].unitCost, c.value);
    }
    if (!c.read) {
      EXPECT_EQ(cost.message.rfind("Line 2: the unit cost (G086)", 0), 0u) << cost.message;
    }
    // Written by hand because Service already carries G056, and a second one would be refused as a
    // repeat before its value was read.
    const ExchangeRead units =
        ParseExchangeText(Header() + Item("1") + "<GService><E>G082=21</E><E>G056=" + c.text + "</E></GService>\r\n");
    if (c.read) {
      EXPECT_TRUE(units.ok) << units.message;
    }
    if (!c.read) {
      EXPECT_EQ(units.message.rfind("Line 3: the units (G056)", 0), 0u) << units.message;
    }
    // Whole-number fields: the client (line 1) and the pieces (line 2).
    const ExchangeRead client = ParseExchangeText(Header(c.text) + Item("1"));
    // The range is tested before the cast, so the cast to int cannot overflow. Of the readable
    // values only 7 passes: 0.5 and -0 are below 1, 9999999.99 is above 999999, and 12.34 differs
    // from its whole part 12.
    const bool wholeClient = c.read && c.value >= 1 && c.value <= 999999 && c.value == static_cast<int>(c.value);
    EXPECT_EQ(client.ok, wholeClient) << client.message;
    if (!wholeClient) {
      EXPECT_EQ(client.message.rfind("Line 1: the client reference (G006)", 0), 0u) << client.message;
    }
    // Only the unreadable numbers are checked for the pieces. Readable ones such as 0.5 are left
    // out, as the refusal of a fraction or zero is covered by the malformed files above.
    const ExchangeRead pieces = ParseExchangeText(Header() + Item("1", "", c.text));
    if (!c.read) {
      EXPECT_EQ(pieces.message.rfind("Line 2: the pieces (G048)", 0), 0u) << pieces.message;
    }
  }
}

TEST(ExchangeFile, OnlyPlainExchangeFileNamesAreTaken) {
  EXPECT_TRUE(IsExchangeFileName("po 12.csi"));
  EXPECT_TRUE(IsExchangeFileName("PO12.CsI")) << "the extension in any case";
  // A wrong extension, a further extension after .csi, no name before the dot, a path with either
  // kind of slash, and no name at all.
  for (const char* name : {"po.csr", "po.csi.txt", ".csi", "../po.csi", "sub/po.csi", "sub\\po.csi", ""})
    EXPECT_FALSE(IsExchangeFileName(name)) << name;
}

// The folder of the order tests with an import folder inside it, a fixed key and a fixed date.
// Tests write sealed files with Write, run them through Import and compare the tables before and
// after with Counter, Count, Lines and ServiceCosts.
class ImportFolder : public items_testing::ItemsFolder {
 protected:
  void SetUp() override {
    ItemsFolder::SetUp();
    // Some of the tests build windows, and Qt needs its application object before the first
    // widget.
    windows_testing::App();
    // Ends in a slash because file names are appended to it directly here and in the tests.
    import_ = folder_.path() + "import/";
    fs::create_directories(import_);
    // The import windows take no folder from the tests, so the program's temporary folder is
    // pointed at this one.
    pel3dll::SetTempPath(import_);
    peldll::WebCipherKey(kKey);
    options_.rates = items_testing::kRates;
    // A fixed day lets a test name the order's date outright, as the header test does for INVDATE.
    options_.today = Date::FromYmd(2027, 1, 4);
  }
  void TearDown() override {
    // The key belongs to the program and not to this object, so it is put back here or it would
    // still hold in the tests that follow.
    peldll::WebCipherKey(peldll::kDefaultWebCipherKey);
    ItemsFolder::TearDown();
  }
  // Runs the window's closing: its timer, then the deletion.
  static void Settle() {
    QApplication::processEvents();
    // processEvents runs the timers but may leave deferred deletions waiting. Without this step a
    // window that has closed would still exist when the test asks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The key can be changed for files that come from a peer or a stranger.
  void Write(const std::string& name, const std::string& text, const std::string& key = kKey) {
    std::ofstream(import_ + name, std::ios::binary) << runtime::CryptSeal(text, key);
  }
  // Passes no progress function; the test of progress and stopping calls ImportExchangeFiles
  // itself.
  ImportReport Import(const std::vector<std::string>& names) {
    return ImportExchangeFiles(import_, names, kKey, {}, options_);
  }
  bool Kept(const std::string& name) const { return fs::exists(import_ + name); }
  // The last order number taken, read from the first settings record. The next order gets this
  // plus one, so an unchanged value shows that a refused file took no number. It hides the base
  // class's Counter, which gives the item counter and has to be called by its full name.
  static double Counter() {
    didodevo::GLASS g;
    g.goTop();
    return Num(g, "INVOICE");
  }
  // Changes client 7, the one Header names by default. The record is locked before its fields are
  // written and released after the commit, so the import that follows finds it free.
  static void SetClient(const items_testing::Cells& cells) {
    didodevo::CLIENTPARENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(7.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    for (const auto& [column, value] : cells) ASSERT_TRUE(c.fieldPut(column, value));
    ASSERT_TRUE(c.table().commit().ok());
    (void)pel3dll::ReleaseTable(c, 0);
  }
  // The parts of a saved order line that the tests compare.
  struct Line {
    double product, nett, cost;
    std::string descript;
  };
  // Walks the whole table with no index chosen, so the lines come in the order they were saved,
  // which the price lists of the tests depend on. Rows marked deleted are left out; an order with
  // no lines gives an empty list.
  static std::vector<Line> Lines(double order) {
    std::vector<Line> out;
    didodevo::DELIVERYLIST l;
    (void)l.setOrder(0);
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip(1))
      if (Num(l, "ORDER") == order && !l.table().deleted())
        out.push_back(
            {Num(l, "PRODUCTREF"), Num(l, "NETT"), Num(l, "COST"), runtime::AllTrim(l.fieldGet("DESCRIPT").text())});
    return out;
  }
  // The service rates of the order's lines, which hold them by item number.
  static std::vector<double> ServiceCosts(double order) {
    // Two passes are needed because a service row holds the number of its line and not of its
    // order: first the DELREF of each live line of the order, then the services whose DELREF is
    // among them.
    std::vector<double> delrefs, out;
    didodevo::DELIVERYLIST l;
    (void)l.setOrder(0);
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip(1))
      if (Num(l, "ORDER") == order && !l.table().deleted()) delrefs.push_back(Num(l, "DELREF"));
    didodevo::DELSERV s;
    (void)s.setOrder(0);
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1))
      if (std::find(delrefs.begin(), delrefs.end(), Num(s, "DELREF")) != delrefs.end() && !s.table().deleted())
        out.push_back(Num(s, "SERVCOST"));
    return out;
  }

  std::string import_;
  WebOrderOptions options_;
};

// The cases run one after another in the same folder, so each compares with the state just before
// it and not with an empty folder.
TEST_F(ImportFolder, EachFileIsMadeIntoItsOrdersOrLeftWhole) {
  struct Case {
    const char* name;
    std::string text;
    bool imported;
    std::string message;        // the start of the refusal
    std::vector<double> netts;  // the goods lines of the (last) order written
  };
  const std::vector<Case> cases = {
      {"priced for the client", Header() + Item("1") + Service("21") + Item("3"), true, "", {50, 70}},
      {"header only", Header(), true, "", {}},
      {"unknown client", Header("99") + Item("1"), false, "Client Not Found - Ref:99 - Line 1", {}},
      {"unknown stock after a good item",
       Header() + Item("1") + Item("44"),
       false,
       "Stock Item Not Found : 44 - Line 3",
       {}},
      {"unknown service", Header() + Item("1") + Service("77"), false, "Service Not Found : 77 - Line 3", {}},
      {"second order of the file unknown",
       Header() + Item("1") + Header("98"),
       false,
       "Client Not Found - Ref:98 - Line 3",
       {}},
      {"malformed", Header() + Item("1") + "<GItem>\r\n", false, "Line 3: block GItem not closed", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "case" + std::to_string(++n) + ".csi";
    Write(name, c.text);
    // Taken just before the import, so that the orders made by earlier cases do not count.
    const double counter = Counter();
    const int lines = Count<didodevo::DELIVERY>(), headers = Count<didodevo::INVOICE>();
    const ImportReport r = Import({name});
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].imported, c.imported) << c.name << ": " << r.files[0].message;
    EXPECT_EQ(Kept(name), !c.imported) << c.name << ": a file is deleted only once its orders are made";
    if (!c.imported) {
      EXPECT_EQ(r.files[0].message.substr(0, c.message.size()), c.message) << c.name << ": " << r.files[0].message;
      EXPECT_EQ(Counter(), counter) << c.name << ": no number is taken";
      EXPECT_EQ(Count<didodevo::INVOICE>(), headers) << c.name;
      EXPECT_EQ(Count<didodevo::DELIVERY>(), lines) << c.name;
      continue;
    }
    ASSERT_EQ(r.files[0].orders.size(), 1u) << c.name;
    const double order = static_cast<double>(r.files[0].orders[0]);
    // Orders are numbered on from the counter without a gap, even after the refused cases in
    // between.
    EXPECT_EQ(order, counter + 1) << c.name;
    std::vector<double> netts;
    for (const Line& l : Lines(order)) netts.push_back(l.nett);
    // Compares the number of lines as well as their prices and order; a file with only a header
    // must make an order with no goods lines.
    EXPECT_EQ(netts, c.netts) << c.name;
    FreshTotals(order);
  }
}

// An exchange file's import killed at each of its writes in turn, and then
// with each write refused in turn: put back by the next opening of the
// folder (or restored and its refusal reported once), the order is there
// with its lines, its service, its totals a fresh re-total's and the file's
// record and the client's history line, with the client booked and its
// number taken, or none of it; a
// file whose order was made is never made again. The client's history line
// is the order's.
TEST_F(ImportFolder, AnImportKilledOrRefusedAtAnyWriteMakesTheWholeOrderOrNone) {
  // Hides deleted rows for this test only. The destructor puts the setting back even when an
  // ASSERT leaves the test early; otherwise the tests after it would run with the rows hidden.
  struct Hidden {
    Hidden() { xbase::SetDeletedHidden(true); }
    ~Hidden() { xbase::SetDeletedHidden(false); }
  } hidden;
  const std::string text = Header() + Item("1") + Service("21") + Item("3");
  const std::string data = pel3dll::SetDataPath();
  const double counter = Counter(), booked = Booked();
  std::vector<std::string> reported;
  // The same sealed bytes each time: the file's record holds their digest.
  Write("web.csi", text);
  // A successful import deletes its file, so a copy is kept in a folder of its own, outside the
  // data folder that is snapshot and restored.
  const glass_testing::TempFolder aside;
  fs::copy_file(import_ + "web.csi", aside.file("web.csi"));
  // One attempt, run again and again by both tables below. The file is put back only when it has
  // gone, so one left by a killed import is met as it was left. Refusals are gathered in reported
  // for the checks on what the user was told.
  auto import = [&] {
    if (!Kept("web.csi")) fs::copy_file(aside.file("web.csi"), import_ + "web.csi");
    const ImportReport r = Import({"web.csi"});
    if (r.files.size() == 1 && !r.files[0].imported) reported.push_back(r.files[0].message);
    return r.files.size() == 1 && r.files[0].imported;
  };
  // Every count is stated as a multiple of the number of orders. With 0 orders all the other
  // tables must be unchanged; with 1 there must be one number taken, one file record, one history
  // line, two order lines and one service. A half-made order breaks at least one of these.
  auto sums = [&] {
    const int orders = Count<didodevo::INVOICE>();
    EXPECT_LE(orders, 1) << "made once";
    EXPECT_EQ(Counter(), counter + orders) << "the number with its order";
    EXPECT_EQ(Count<didodevo::WEBIMP>(), orders) << "the file's record with its order";
    EXPECT_EQ(Count<didodevo::HISTORY>(), orders) << "the client's history line with its order";
    EXPECT_EQ(Count<didodevo::DELIVERY>(), 2 * orders) << "every line or none";
    EXPECT_EQ(Count<didodevo::DELSERV>(), orders) << "the service with its line";
    // The client's booked value must have risen by the debits of the live lines, within half a
    // cent.
    double debits = 0;
    didodevo::DELIVERYLIST l;
    (void)l.setOrder(0);
    for (bool more = l.goTop(); more && !l.eof(); more = l.skip(1))
      if (!l.table().deleted()) debits += Num(l, "DEBIT");
    EXPECT_NEAR(Booked(), booked + debits, 0.005);
    // Only a made order has totals to compare; its number is the first after the starting counter.
    if (orders == 1) FreshTotals(counter + 1);
  };
  // Taken before any attempt, so the second half can start from the same folder as the first.
  const glass_testing::FolderSnapshot fresh(data);
  glass_testing::KillTable t;
  t.folder = data;
  t.op = import;
  // The full name is needed: plain Counter in this class reads the order number, while recovery
  // has to put back the item counter.
  const double itemCounter = ItemsFolder::Counter();
  t.recover = [&](int) {
    EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty());
    // Numbers a killed import took stay unused, never given again; the
    // counter is put back while no item holds one, so that each try numbers
    // its items as a run without a kill does.
    if (Count<didodevo::DELIVERY>() == 0) items_testing::SetSettings<didodevo::GCP>({{"DELREF", itemCounter}});
  };
  t.check = sums;
  // The item counter is held for its take only: a number a refused or
  // killed import took stays unused (never given again), left out here.
  t.state = [&] { return glass_testing::FolderStateTimeless(data, "GCP.dbf"); };
  // Killed past the commit: made (the file goes, or is refused as imported).
  const std::string before = t.stateNow();
  // Whether the order was made is judged by its header alone; sums then checks that everything
  // else agrees with it.
  t.made = [&](const std::string&) { return Count<didodevo::INVOICE>() == 1; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards against a run that passes because it hardly wrote anything.
  EXPECT_GT(run.killed, 10);
  EXPECT_EQ(Count<didodevo::INVOICE>(), 1);
  // The order exists by now, so this further attempt must be refused. It also adds its message to
  // reported, where the last check of this half finds it.
  EXPECT_FALSE(import()) << "a file made into its order is refused after a kill too";
  EXPECT_EQ(Count<didodevo::INVOICE>(), 1);
  EXPECT_FALSE(Kept("web.csi")) << "and the file the kill left beside its order is gone";
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), std::string(kAlreadyImportedText) + " 1 - " + kLeftBehindDeletedText);

  // The second half needs the folder without the order, and without a file left by the attempts
  // above, so that import copies a new one in.
  fresh.restore();
  fs::remove(import_ + "web.csi");
  // The files' table as the first import leaves it, whatever becomes of
  // that import.
  const xbase::TableSpec spec = didodevo::WEBIMP::Description().Spec();
  ASSERT_TRUE(xbase::Table::Create(pel3dll::CreateFilePath(data, spec.file), spec).ok());
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = import;
  // Hands over the messages gathered so far, so that a refused write can be checked against what
  // was reported.
  r.told = [&] { return reported; };
  r.recover = [&] { EXPECT_TRUE(peldll::RecoverDataFolder(data).kept.empty()); };
  r.check = sums;
  r.state = t.state;
  r.alsoMade = run.states;
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // More than half of the writes must end in a refusal. The division is whole, so of 21 writes at
  // least 11.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_GT(refused.kept, 0);
}

// A customer running this system seals the file it e-mails under the key
// we gave it: read with that peer's key, for the clients it acts for only.
TEST_F(ImportFolder, AFileSealedUnderAPeersKeyIsReadForTheClientsItActsFor) {
  // Both peers are set up, but each only for its own client, 7 or 9. All three files name client
  // 7, so they differ only in the key they are sealed under.
  pelweb::PeerSettings peers;
  peers.peers.push_back({"buyer-7", "the key of buyer seven", {7}, {"order"}});
  peers.peers.push_back({"buyer-9", "the key of buyer nine", {9}, {"order"}});
  pelweb::SetPeerSettings(peers);
  Write("seven.csi", Header() + Item("1"), "the key of buyer seven");
  Write("nine.csi", Header() + Item("1"), "the key of buyer nine");
  Write("stranger.csi", Header() + Item("1"), "a key nobody was given");
  const ImportReport r = Import({"seven.csi", "nine.csi", "stranger.csi"});
  // Cleared straight after the import and before the first ASSERT, so that a failing check cannot
  // leave the peers set for later tests.
  pelweb::SetPeerSettings({});
  ASSERT_EQ(r.files.size(), 3u);
  EXPECT_TRUE(r.files[0].imported) << r.files[0].message;
  EXPECT_FALSE(r.files[1].imported);
  // This file does open under its peer's key. It is refused because its header names client 7
  // while buyer-9 acts for client 9 only.
  EXPECT_EQ(r.files[1].message, "Order File Of Peer buyer-9 For A Client It Does Not Act For : nine.csi");
  EXPECT_FALSE(r.files[2].imported);
  EXPECT_EQ(r.files[2].message.rfind("Cannot Decipher : stranger.csi", 0), 0u) << r.files[2].message;
  EXPECT_TRUE(Kept("nine.csi"));
}

TEST_F(ImportFolder, TheHeaderCarriesTheFileAndTheClient) {
  // Values for the order to take over from the client: the pay number, the priority, and the
  // e-mail address, which is looked for in DELCOM.
  SetClient({{"PAY_NO", 12.0}, {"PRIORITY", 3.0}, {"EMAIL", std::string("buy@client.test")}, {"POINTS", 4.0}});
  Write("a.csi", Header("7", "<E>G047=Ann</E><E>G055=Handle with care</E>") + Item("1"));
  const ImportReport r = Import({"a.csi"});
  ASSERT_EQ(r.ordersMade(), 1) << r.Text();
  didodevo::INVOICE h;
  // Found by the number the report gives, which also shows that the report names a saved order.
  ASSERT_TRUE(h.setOrder("IORDER") && h.seek(Value(double(r.files[0].orders[0]))));
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("CUSTORDNO").text()), "PO 55");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("STREET1").text()), "1 Glass Rd");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("REFER").text()), "Ann");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("CUTCOM").text()), "Handle with care");
  // The due date comes from the file, where 20/01/2027 is read day first; the order's own date is
  // the day set in the options.
  EXPECT_EQ(h.fieldGet("TOBEDEL").date(), Date::FromYmd(2027, 1, 20));
  EXPECT_EQ(h.fieldGet("INVDATE").date(), Date::FromYmd(2027, 1, 4));
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("USERID").text()), "INet-WIP");
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("INTERNET").text()), "Internet");
  EXPECT_EQ(Num(h, "PAY_NO"), 12);
  EXPECT_EQ(Num(h, "PRIORITY"), 3);
  EXPECT_EQ(Num(h, "AREAREF"), 4);
  EXPECT_EQ(runtime::AllTrim(h.fieldGet("DELCOM").text()), "buy@client.test");
  EXPECT_EQ(Booked(), Num(h, "COST")) << "the client's booked value moves with the order's goods";
  didodevo::HISTORY history;
  int lines = 0;
  // Looks for the start of the text only and ignores other history rows, so that exactly one line
  // may belong to the order.
  for (bool more = history.goTop(); more && !history.eof(); more = history.skip(1))
    if (runtime::AllTrim(history.fieldGet("DESCRIPT").text()).rfind(kHistoryText, 0) == 0) ++lines;
  EXPECT_EQ(lines, 1) << "one history line per order";
}

TEST_F(ImportFolder, AClientOnItsOwnPricesKeepsTheFilesPrices) {
  SetClient({{"LUSEPOPC", true}});
  // Two pieces of a square metre: the line is the file's unit cost times the measure.
  Write("own.csi", Header() + Item("1", "<E>G086=12.34</E><E>G083=24.68</E>", "2") + Service("21", "<E>G055=4.5</E>"));
  const ImportReport r = Import({"own.csi"});
  ASSERT_EQ(r.ordersMade(), 1) << r.Text();
  const double order = double(r.files[0].orders[0]);
  const std::vector<Line> lines = Lines(order);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].cost, 12.34);
  // Two pieces of one square metre at 12.34 make 24.68. The same product is 50 for one piece in
  // the earlier test, where the client's prices apply, so a line priced the wrong way would show
  // here.
  EXPECT_DOUBLE_EQ(lines[0].nett, 24.68);
  // The service's rate is taken from the file's G055 as well.
  EXPECT_EQ(ServiceCosts(order), std::vector<double>{4.5});
  FreshTotals(order);
}

TEST_F(ImportFolder, TwoOrdersOfOneFileAndACopyImportedAgain) {
  // Each header starts a new order, so item 1 goes to the first order and item 3 to the second.
  const std::string text = Header() + Item("1") + Header("7") + Item("3");
  Write("two.csi", text);
  Write("copy.csi", text);
  // The files are taken in the order given: two.csi makes the orders and copy.csi is the one
  // refused. Swapped names would swap the results.
  const ImportReport r = Import({"two.csi", "copy.csi"});
  ASSERT_EQ(r.ordersMade(), 2) << r.Text();
  EXPECT_EQ(r.files[0].orders, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(r.files[1].orders, std::vector<int64_t>{}) << "a copy sealed and saved again is the same file";
  // The refusal lists every order made from the file, here 1 and 2.
  EXPECT_EQ(r.files[1].message, std::string(kAlreadyImportedText) + " 1 2");
  EXPECT_TRUE(Kept("copy.csi"));
  EXPECT_EQ(Lines(2).size(), 1u);
  EXPECT_EQ(Lines(2)[0].product, 3) << "items belong to the header before them";
  // The same file imported again: it was deleted, so nothing is made twice.
  const ImportReport again = Import({"two.csi"});
  EXPECT_EQ(again.ordersMade(), 0);
  // The name alone does not bring up the earlier import. The file was deleted, so there are no
  // contents to recognise and it is just unreadable.
  EXPECT_EQ(again.files[0].message, "Unable To Read : two.csi");
}

TEST_F(ImportFolder, AFileIsReadOnlyFromInsideTheFolderAndUnderTheKey) {
  Write("other.csi", Header() + Item("1"), "Another Key Here");
  // Sealed under the right key with a good order in it, so only its place outside the folder can
  // be the reason for refusing it.
  const std::string outside = folder_.path() + "outside.csi";
  std::ofstream(outside, std::ios::binary) << runtime::CryptSeal(Header() + Item("1"), kKey);
  // The link's own name is a proper one inside the folder, so the check of the name lets it
  // through and the reading has to refuse it.
  fs::create_symlink(outside, import_ + "link.csi");
  // Four files with four different reasons: a wrong key, a path in the name, a link leading out of
  // the folder, and a file that does not exist.
  const ImportReport r = Import({"other.csi", "../outside.csi", "link.csi", "absent.csi"});
  EXPECT_EQ(r.ordersMade(), 0);
  EXPECT_EQ(r.files[0].message.rfind("Cannot Decipher : other.csi", 0), 0u) << r.files[0].message;
  EXPECT_EQ(r.files[1].message, "Not An Order File : ../outside.csi");
  EXPECT_EQ(r.files[2].message, "Unable To Read : link.csi");
  EXPECT_EQ(r.files[3].message, "Unable To Read : absent.csi");
  EXPECT_TRUE(fs::exists(outside)) << "nothing outside the folder is deleted";
  EXPECT_TRUE(Kept("other.csi"));
}

// A file brought again with the same bytes, under any name (a killed import
// that had saved its orders but not yet deleted its file, or a user's
// copy), is refused: its orders are made once. The file a killed import
// left under its own name goes, as an imported file does, and the report
// says so; a copy under another name stays for the user to look at.
TEST_F(ImportFolder, AFileImportedBeforeIsRefusedUnderAnyName) {
  Write("po.csi", Header() + Item("1"));
  // Read before the import, which deletes the file; the later rounds write exactly these bytes
  // back.
  std::string bytes;
  {
    std::ifstream in(import_ + "po.csi", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const ImportReport first = Import({"po.csi"});
  ASSERT_EQ(first.ordersMade(), 1) << first.Text();
  didodevo::WEBIMP record;
  ASSERT_TRUE(record.goTop() && !record.eof());
  EXPECT_EQ(runtime::AllTrim(record.fieldGet("FILENAME").text()), "po.csi");
  // The recorded size is that of the sealed file on disk, while the digest below is taken from the
  // text inside it. This is why a copy sealed anew is still recognised.
  EXPECT_EQ(Num(record, "FILESIZE"), static_cast<double>(bytes.size()));
  EXPECT_EQ(runtime::AllTrim(record.fieldGet("DIGEST").text()), ExchangeFileDigest(Header() + Item("1")))
      << "the digest of what the file says";
  EXPECT_EQ(Num(record, "ORDER"), static_cast<double>(first.files[0].orders[0]));
  struct Again {
    const char* name;
    std::string message;
    bool kept;
  };
  const std::string refused = std::string(kAlreadyImportedText) + " 1";
  // The name decides what happens to the file. Under po.csi, the recorded name, it is deleted and
  // the message says so; under renamed.csi it is refused but stays. The third round repeats the
  // first, to show that refusing it once does not change the record.
  for (const Again& a :
       {Again{"po.csi", refused + " - " + kLeftBehindDeletedText, false}, Again{"renamed.csi", refused, true},
        Again{"po.csi", refused + " - " + kLeftBehindDeletedText, false}}) {
    std::ofstream(import_ + a.name, std::ios::binary) << bytes;
    const double counter = Counter();
    const ImportReport again = Import({a.name});
    EXPECT_EQ(again.ordersMade(), 0) << a.name;
    EXPECT_EQ(again.files[0].message, a.message) << a.name;
    EXPECT_NE(again.Text().find(a.message), std::string::npos) << "the report tells it: " << again.Text();
    EXPECT_EQ(Counter(), counter) << "no number taken";
    EXPECT_EQ(Kept(a.name), a.kept) << a.name;
  }
  EXPECT_EQ(Count<didodevo::INVOICE>(), 1);
}

// A file another workstation has claimed is skipped and kept.
TEST_F(ImportFolder, AFileClaimedElsewhereIsSkipped) {
  Write("held.csi", Header() + Item("1"));
  {
    // The claim lasts to the end of this block; the import after the block finds the file free.
    os::FileClaim other(import_ + "held.csi");
    ASSERT_EQ(other.outcome(), os::FileClaim::Outcome::kClaimed);
    const ImportReport r = Import({"held.csi"});
    EXPECT_EQ(r.ordersMade(), 0);
    EXPECT_EQ(r.files[0].message, kInUseText);
    EXPECT_TRUE(Kept("held.csi"));
  }
  EXPECT_EQ(Import({"held.csi"}).ordersMade(), 1) << "taken once the claim has gone";
}

// Two workstations importing one folder at once, three rounds: each file's
// orders are made once, by one of them.
TEST_F(ImportFolder, TwoWorkstationsImportingOneFolderMakeEachOrderOnce) {
  // Both processes will meet each other's locks, so each wait is made a short real sleep of 2 ms,
  // whatever length was asked for.
  pel3dll::SetLockPause([](int) { ::usleep(2000); });
  constexpr int kFiles = 12;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> names;
    for (int n = 0; n < kFiles; ++n) {
      // The round is part of the name, so no file of a later round repeats an earlier one; the
      // name also goes into the text.
      names.push_back("r" + std::to_string(round) + "-" + std::to_string(n) + ".csi");
      // Files of their own: each says something of its own.
      Write(names.back(), Header("7", "<E>G047=" + names.back() + "</E>") + Item("1") + Header() + Item("3"));
    }
    // Counted anew in each round, since the orders of earlier rounds stay in the folder.
    const int before = Count<didodevo::INVOICE>();
    std::vector<pid_t> pids;
    for (int w = 0; w < 2; ++w) {
      // Each child is a workstation of its own: a separate process, so the locks and claims
      // between the two are real.
      const pid_t pid = ::fork();
      if (pid == 0) {
        pel2dll::SetMessageSink(nullptr);
        const ImportReport r = Import(names);
        // The processes share no memory, so the child leaves its count in a file. It then ends
        // with _exit, which skips the exit handlers and static destructors it inherited from the
        // parent.
        std::ofstream(folder_.path() + "made" + std::to_string(w)) << r.ordersMade();
        ::_exit(0);
      }
      pids.push_back(pid);
    }
    int made = 0;
    for (size_t w = 0; w < pids.size(); ++w) {
      int status = 0;
      EXPECT_EQ(::waitpid(pids[w], &status, 0), pids[w]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      // A result file that is missing or empty leaves -1 here, which makes the total wrong instead
      // of passing unseen.
      int n = -1;
      std::ifstream(folder_.path() + "made" + std::to_string(w)) >> n;
      made += n;
    }
    // Each file holds two headers, so 12 files make 24 orders. The number reported and the number
    // saved are checked apart: an order made twice and an order reported by both would show in
    // different places.
    EXPECT_EQ(made, 2 * kFiles) << "the orders told made";
    EXPECT_EQ(Count<didodevo::INVOICE>() - before, 2 * kFiles) << "the orders on file";
    for (const std::string& name : names) EXPECT_FALSE(Kept(name)) << name;
  }
}

TEST_F(ImportFolder, ASettingsRecordInUseWritesNothingAndKeepsTheFile) {
  Write("busy.csi", Header() + Item("1"));
  // A second object on the settings table stands for the other workstation. It locks the record
  // that holds the order counter, which the import has to raise.
  didodevo::GLASS other;  // another workstation
  ASSERT_TRUE(other.goTop());
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  const ImportReport r = Import({"busy.csi"});
  (void)pel3dll::ReleaseTable(other, 0);
  EXPECT_FALSE(r.files[0].imported);
  EXPECT_TRUE(Kept("busy.csi"));
  EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
  EXPECT_EQ(Count<didodevo::DELIVERY>(), 0);
  // The same file must go through unchanged, which shows that the refused attempt left no claim or
  // record behind.
  const ImportReport later = Import({"busy.csi"});
  EXPECT_EQ(later.ordersMade(), 1) << "the file is imported once the record is free: " << later.Text();
}

// Each table the import reads or writes held exclusively by another
// workstation (a Re-index or a Pack) in turn: nothing is written, the file
// is kept and the refusal names the table; once free, the file is imported.
TEST_F(ImportFolder, ATableHeldExclusivelyWritesNothingNamesItAndKeepsTheFile) {
  Write("first.csi", Header() + Item("1") + Service("21"));
  // This first import makes the WEBIMP table, which has to exist before it can be held like the
  // others.
  ASSERT_EQ(Import({"first.csi"}).ordersMade(), 1) << "the imported files' table is made";
  // One table is held per round, so the refusal can be expected to name exactly that one.
  const peldll::TableDesc* held[] = {&didodevo::INVOICE::Description(),
                                     &didodevo::DELIVERYBASE::Description(),
                                     &didodevo::DELSERV::Description(),
                                     &didodevo::CLIENT::Description(),
                                     &didodevo::GCP::Description(),
                                     &didodevo::GLASS::Description(),
                                     &didodevo::STOCK::Description(),
                                     &didodevo::SERVICE::Description(),
                                     &didodevo::SPECIALSERVICE::Description(),
                                     &didodevo::SPECIALPRICE::Description(),
                                     &didodevo::DELSERVSTOCK::Description(),
                                     &didodevo::PSTREAM::Description(),
                                     &didodevo::STATION::Description(),
                                     &didodevo::WEBIMP::Description()};
  int n = 0;
  for (const peldll::TableDesc* d : held) {
    const std::string name = glass_testing::HeldName(*d);
    SCOPED_TRACE(name);
    const std::string file = "held" + std::to_string(++n) + ".csi";
    // The pieces differ in each round: first.csi has 1, held1.csi has 2, held2.csi has 3, and so
    // on. With equal texts the import after the release would be refused as already imported.
    Write(file, Header() + Item("1", "", std::to_string(n + 1)) + Service("21"));
    const double counter = Counter();
    const int headers = Count<didodevo::INVOICE>(), lines = Count<didodevo::DELIVERY>();
    const int services = Count<didodevo::DELSERV>();
    glass_testing::HeldElsewhere other(folder_.path() + d->Spec().file);
    ASSERT_TRUE(other.held());
    const ImportReport refused = Import({file});
    // Let go before the checks, because counting the rows opens the same tables.
    other.release();
    ASSERT_EQ(refused.files.size(), 1u);
    EXPECT_FALSE(refused.files[0].imported);
    EXPECT_NE(refused.files[0].message.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
        << refused.files[0].message;
    EXPECT_TRUE(Kept(file));
    EXPECT_EQ(Counter(), counter);
    EXPECT_EQ(Count<didodevo::INVOICE>(), headers);
    EXPECT_EQ(Count<didodevo::DELIVERY>(), lines);
    EXPECT_EQ(Count<didodevo::DELSERV>(), services);
    // The refused file is tried again with nothing else changed; one order and one service row
    // show that the first try left nothing half written.
    const ImportReport later = Import({file});
    EXPECT_EQ(later.ordersMade(), 1) << later.Text();
    EXPECT_EQ(Count<didodevo::DELSERV>(), services + 1) << "the item's service with it";
  }
}

// The imported files' index damaged as a torn write leaves it: a copy of a
// file already imported is refused, as "Already Imported" or naming the
// table and the repair, and never made into new orders.
TEST_F(ImportFolder, ACopyOverADamagedImportedFilesIndexMakesNoOrder) {
  // The four files have 2 to 5 pieces, so each has a digest and record of its own. Their bytes are
  // kept because the import deletes the files.
  std::vector<std::string> copies;
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "sent" + std::to_string(n) + ".csi";
    Write(name, Header() + Item("1", "", std::to_string(n + 1)));
    std::ifstream in(import_ + name, std::ios::binary);
    copies.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(Import({"sent1.csi", "sent2.csi", "sent3.csi", "sent4.csi"}).ordersMade(), 4);
  const std::string dbf = os::FindFileNoCase(folder_.path() + didodevo::WEBIMP::Description().Spec().file);
  const std::string cdx = os::FindFileNoCase(fs::path(dbf).replace_extension(".cdx").string());
  ASSERT_FALSE(cdx.empty());
  // The sound index, written back after every attempt so that each kind of damage starts from the
  // same state.
  std::string intact;
  {
    std::ifstream in(cdx, std::ios::binary);
    intact.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (const glass_testing::TagDamage damage :
       {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
        glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered,
        glass_testing::TagDamage::kRecordsSwapped}) {
    // Every copy is tried under every damage, since a damaged index may still find one record and
    // miss another.
    for (size_t n = 0; n < copies.size(); ++n) {
      SCOPED_TRACE(std::string("a copy of file ") + std::to_string(n + 1) + " over " +
                   glass_testing::TagDamageName(damage));
      ASSERT_TRUE(glass_testing::DamageTag(cdx, "DIGEST", damage, 4));
      std::ofstream(import_ + "again.csi", std::ios::binary) << copies[n];
      const double counter = Counter();
      const ImportReport again = Import({"again.csi"});
      // Put back before the checks, which go through the tables again, and before the next damage.
      std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
      ASSERT_EQ(again.files.size(), 1u);
      EXPECT_EQ(again.ordersMade(), 0) << again.Text();
      const std::string& told = again.files[0].message;
      // Two answers are accepted, depending on whether the damaged index still leads to the
      // record: the usual refusal, or one that names the table and the repair. Making the order is
      // not accepted.
      const bool already = told.rfind(kAlreadyImportedText, 0) == 0;
      const bool named = told.find("File : WEBIMP Could Not Be Read") != std::string::npos &&
                         told.find("glass-setup --repair") != std::string::npos;
      EXPECT_TRUE(already || named) << told;
      EXPECT_EQ(Counter(), counter) << "no number taken";
      EXPECT_EQ(Count<didodevo::INVOICE>(), 4);
      // The copy's name is not the recorded one, so the import leaves it there and the test
      // removes it.
      fs::remove(import_ + "again.csi");
    }
  }
}

// Each index the import finds its rows through, lacking one entry (the leaf
// otherwise consistent, as another program writing with the index closed
// leaves it): the file's client, its item, its service, and the imported
// files' record of a file brought again. The file is refused naming the
// table, nothing written and no number taken, or imported as on the sound
// folder; a copy of a file imported before is never made into orders again.
TEST_F(ImportFolder, AnIndexLackingOneEntryIsRefusedByNameOrImportsAsSound) {
  AddRow<didodevo::CLIENT>({{"CLIENTREF", 8.0}, {"SEARCHNAME", std::string("CLIENT 8")}, {"LIMIT", 100000.0}});
  const std::string sent = Header() + Item("1") + Service("21");
  Write("sent.csi", sent);
  Write("other.csi", Header() + Item("2"));
  // Two different files, so the imported files' table holds a second record beside the one whose
  // entry is taken out.
  ASSERT_EQ(Import({"sent.csi", "other.csi"}).ordersMade(), 2);
  // Names the index to harm and the row whose entry goes; the row is given by a column value
  // because its record number is not known beforehand.
  const struct Case {
    const char* table;  // its file's name
    const char* tag;
    const char* column;  // the entry of the row whose column holds value
    Value value;
    bool again;  // a copy of sent.csi brought again; else a new file
  } cases[] = {
      {"CLIENT", "CLREF", "CLIENTREF", Value(7.0), false},
      {"STOCK", "PPRODREF", "PRODUCTREF", Value(1.0), false},
      {"SERVICE", "SERVREF", "SERVICEREF", Value(21.0), false},
      {"WEBIMP", "DIGEST", "FILENAME", Value(std::string("sent.csi")), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.tag + " lacking one entry");
    const std::string dbf = os::FindFileNoCase(folder_.path() + c.table + ".dbf");
    const std::string cdx = os::FindFileNoCase(fs::path(dbf).replace_extension(".cdx").string());
    ASSERT_FALSE(cdx.empty());
    // Record numbers start at 1, so 0 stands for not found and also ends the search at the first
    // match.
    uint32_t rec = 0;
    {
      // The table is opened in a block of its own and closed again before its index file is
      // changed.
      xbase::Table t;
      ASSERT_TRUE(t.open(dbf).ok());
      for (bool more = t.goTop(); more && !t.eof() && rec == 0; more = t.skip(1)) {
        const Value v = t.fieldGet(c.column);
        // The cases hold either a number or a text. Texts are trimmed first because table fields
        // are padded with blanks.
        if (v.isNumber() ? v.number() == c.value.number() : runtime::AllTrim(v.text()) == c.value.text())
          rec = t.recNo();
      }
    }
    ASSERT_NE(rec, 0u);
    std::string intact;
    {
      std::ifstream in(cdx, std::ios::binary);
      intact.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string file = c.again ? std::string("again.csi") : "new" + std::to_string(++n) + ".csi";
    if (c.again) {
      Write(file, sent);
    } else {
      // New files get 2, 3 and 4 pieces while sent.csi has 1, so none of them is taken for a file
      // imported before.
      Write(file, Header() + Item("1", "", std::to_string(n + 1)) + Service("21"));
    }
    ASSERT_TRUE(glass_testing::TakeEntryOut(cdx, c.tag, rec));
    const double counter = Counter();
    const int headers = Count<didodevo::INVOICE>(), lines = Count<didodevo::DELIVERY>();
    const ImportReport r = Import({file});
    std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
    // Forgets the failures this case caused, so that they do not carry over into the next one.
    xbase::ClearReadFailures();
    ASSERT_EQ(r.files.size(), 1u);
    const std::string& told = r.files[0].message;
    // If the missing entry did no harm, the import must be complete, with one header and one line
    // more. For the copy this branch is a failure in itself.
    if (r.files[0].imported) {
      EXPECT_FALSE(c.again) << "a copy made into orders again";
      EXPECT_EQ(r.ordersMade(), 1);
      EXPECT_EQ(Count<didodevo::INVOICE>(), headers + 1);
      EXPECT_EQ(Count<didodevo::DELIVERY>(), lines + 1);
      continue;
    }
    const bool named = told.find("File : " + std::string(c.table) + " Could Not Be Read") != std::string::npos;
    // "Already Imported" is accepted only for the copy; a new file must be refused by the name of
    // the table.
    EXPECT_TRUE(named || (c.again && told.rfind(kAlreadyImportedText, 0) == 0)) << told;
    EXPECT_EQ(Counter(), counter) << "no number taken";
    EXPECT_EQ(Count<didodevo::INVOICE>(), headers);
    EXPECT_EQ(Count<didodevo::DELIVERY>(), lines);
    EXPECT_TRUE(Kept(file));
    fs::remove(import_ + file);
  }
}

// Every table of the folder made unreadable in turn: the file is refused
// naming it, nothing written and no number taken, or imported whole as on
// the sound folder.
TEST_F(ImportFolder, EveryTableMadeUnreadableInTurnIsRefusedByNameOrImportedWhole) {
  Write("first.csi", Header() + Item("1") + Service("21"));
  ASSERT_EQ(Import({"first.csi"}).ordersMade(), 1) << "the imported files' table is made";
  int n = 0;
  // Takes the tables from the folder itself and not from a list, so those the import does not use
  // are tried too. For these the file may simply be imported.
  for (const std::string& table : glass_testing::FolderTables(folder_.path())) {
    const std::string name = glass_testing::TableName(table);
    SCOPED_TRACE(name + " unreadable");
    const std::string file = "gone" + std::to_string(++n) + ".csi";
    Write(file, Header() + Item("1", "", std::to_string(n + 1)) + Service("21"));
    const double counter = Counter();
    const int headers = Count<didodevo::INVOICE>(), lines = Count<didodevo::DELIVERY>();
    const int services = Count<didodevo::DELSERV>();
    // Declared outside the block, so the result outlives the damage and the table can be read
    // again when the rows are counted.
    ImportReport r;
    {
      glass_testing::UnreadableTable gone(table);
      r = Import({file});
    }
    ASSERT_EQ(r.files.size(), 1u);
    // Either result is accepted as long as it is whole: header, line and service together, or none
    // of them with the file kept and the counter unchanged.
    if (r.files[0].imported) {
      EXPECT_EQ(r.ordersMade(), 1);
      EXPECT_EQ(Count<didodevo::INVOICE>(), headers + 1);
      EXPECT_EQ(Count<didodevo::DELIVERY>(), lines + 1);
      EXPECT_EQ(Count<didodevo::DELSERV>(), services + 1) << "the item's service with it";
    } else {
      EXPECT_NE(r.files[0].message.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
          << r.files[0].message;
      EXPECT_TRUE(Kept(file));
      EXPECT_EQ(Counter(), counter);
      EXPECT_EQ(Count<didodevo::INVOICE>(), headers);
      EXPECT_EQ(Count<didodevo::DELIVERY>(), lines);
      EXPECT_EQ(Count<didodevo::DELSERV>(), services);
    }
  }
}

TEST_F(ImportFolder, ProgressCountsTheFilesAndCanStop) {
  Write("1.csi", Header() + Item("1"));
  Write("2.csi", Header() + Item("1"));
  std::vector<int> seen;
  const ImportReport r = ImportExchangeFiles(
      import_, {"1.csi", "2.csi"}, kKey,
      [&](int done) {
        seen.push_back(done);
        // The function is asked before each file with the number already done. At 0 it says go on
        // and 1.csi is imported; at 1 it says stop, so 2.csi is not touched.
        return done < 1;
      },
      options_);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.ordersMade(), 1);
  EXPECT_TRUE(Kept("2.csi"));
  EXPECT_NE(r.Text().find("Import Stopped"), std::string::npos) << r.Text();
}

TEST_F(ImportFolder, TheWindowListsAsksImportsReportsAndCloses) {
  // Written in the reverse order of their names, so that finding a.csi first shows that the window
  // sorts its list.
  Write("b.csi", Header() + Item("1"));
  Write("a.csi", Header("99") + Item("1"));
  std::ofstream(import_ + "note.txt") << "not an order";
  windows_testing::RecordingSink sink;
  {
    auto* w = new ORDERIMPORT(nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Becomes null by itself when the window is deleted, so the test can ask whether it has gone
    // without touching a dead pointer.
    QPointer<ORDERIMPORT> alive(w);
    EXPECT_EQ(w->windowTitle(), "Order Import");
    ASSERT_EQ(w->files().recCount(), 2u) << "only the exchange files";
    ASSERT_TRUE(w->files().goTop());
    EXPECT_EQ(runtime::AllTrim(w->files().fieldGet("FILENAME").text()), "a.csi");
    EXPECT_GT(Num(w->files(), "FILESIZE"), 0);
    // Answers no to the question, so the files that are selected must stay where they are.
    sink.answer = false;
    w->oGrid->selectAll();
    w->ORDERSIMPORTADD();
    EXPECT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0].caption, "Confirm Import Selected Order(s)");
    Settle();
    EXPECT_TRUE(alive.isNull()) << "declined, the window closes";
    EXPECT_TRUE(Kept("a.csi") && Kept("b.csi"));
  }
  {
    auto* w = new ORDERIMPORT(nullptr);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ORDERIMPORT> alive(w);
    // Yes would be answered if anything were asked, so only the empty selection keeps the files
    // from being imported.
    sink.answer = true;
    w->ORDERSIMPORTADD();  // nothing selected
    Settle();
    EXPECT_TRUE(alive.isNull()) << "with no file selected the window closes";
    EXPECT_EQ(Count<didodevo::INVOICE>(), 0);
    EXPECT_TRUE(Kept("a.csi") && Kept("b.csi"));
  }
  auto* w = new ORDERIMPORT(nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ORDERIMPORT> alive(w);
  w->oGrid->selectAll();
  w->ORDERSIMPORTADD();
  // Copied before Settle, which deletes the window and its report with it.
  const ImportReport report = w->lastReport();
  EXPECT_EQ(report.ordersMade(), 1);
  ASSERT_FALSE(sink.boxes.empty());
  // The closing report is the last box shown. It must tell both results: the one order made, and
  // the file refused with the reason.
  const std::string text = sink.boxes.back().text;
  EXPECT_NE(text.find("Orders Created: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("a.csi - Client Not Found - Ref:99"), std::string::npos) << text;
  Settle();
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(Kept("a.csi"));
  EXPECT_FALSE(Kept("b.csi"));
}

TEST_F(ImportFolder, TheOrderListOpensTheImportOverItsGrid) {
  auto app = std::make_unique<didodevo::CORVANAPP>();
  app->nSecurity = 0x7FFFFFFF;
  Write("a.csi", Header() + Item("1"));
  // The web commands are added to the shell before the list's own command is called.
  didodevo::web::AddCommands(gui::Commands::shell());
  QWidget shell;
  auto* list = new didodevo::orders::ORDERLIST(&shell, 1);
  list->ORDERSIMPORT();
  ORDERIMPORT* w = nullptr;
  // ORDERSIMPORT gives back nothing, so the window it opened is looked for among all of the
  // application's widgets.
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* found = qobject_cast<ORDERIMPORT*>(widget)) w = found;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->files().recCount(), 1u);
  // Neither window closes by itself here. Both are deleted by hand before shell and app go; the
  // list then leaves its parent, which will not delete it a second time.
  delete w;
  delete list;
}

}  // namespace order_import_test
}  // namespace didodevo::web
