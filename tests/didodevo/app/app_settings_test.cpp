// The settings the application object loads from the two settings records,
// the getters that hand them out, the caption start-up composes, and the
// shell commands' own tables (report layouts, data files, order lists).
#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/app/corvan_app.h"
#include "didodevo/app/data_file_catalogue.h"
#include "didodevo/app/report_layouts.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/app/shell_commands.h"
#include "platform/runtime/strfuncs.h"
#include "didodevo/data/reports/reptax.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/report/report.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/app/shell_fixture.h"

namespace didodevo {
namespace {

// A settings record of the columns given; any other column is missing.
class Record : public SettingsSource {
 public:
  // The keys are stored as written while has and get look up the upper-cased name, so the columns
  // in the braces must be given in upper case to be found at all.
  Record(std::initializer_list<std::pair<const std::string, runtime::Value>> values) : values_(values) {}
  bool has(std::string_view column) const override { return values_.count(runtime::Upper(column)) != 0; }
  // A missing column gives a default Value and no failure; has is the way to tell it from a column
  // that is stored but blank.
  runtime::Value get(std::string_view column) const override {
    auto it = values_.find(runtime::Upper(column));
    return it == values_.end() ? runtime::Value() : it->second;
  }
  // Copies owned by the record, as the braces' own array is gone once the constructor's caller has
  // finished its statement.
  std::map<std::string, runtime::Value> values_;
};

// Each row fills the two records and checks only the settings its rule speaks of. Empty braces
// make a record in which every column is missing.
TEST(AppSettings, LoadFollowsTheRulesOfEachSetting) {
  struct Case {
    const char* rule;
    // The first braces of a row fill gcp and the second glass, the order in which LoadAppSettings
    // takes them below.
    Record gcp, glass;
    std::function<void(const AppSettings&)> check;
  };
  const Case cases[] = {
      {"both cost-variance limits 0: both 999.999",
       {},
       {{"VARIMIN", 0.0}, {"VARIMAX", 0.0}},
       [](const AppSettings& s) {
         EXPECT_DOUBLE_EQ(s.NCOSTVARMIN, 999.999);
         EXPECT_DOUBLE_EQ(s.NCOSTVARMAX, 999.999);
       }},
      {"one limit set: both as stored",
       {},
       {{"VARIMIN", 0.0}, {"VARIMAX", 12.5}},
       [](const AppSettings& s) {
         // A single zero is kept as a limit of its own: VARIMIN 0.0 beside VARIMAX 12.5 stays 0.0,
         // and only two zeros together turn into 999.999.
         EXPECT_DOUBLE_EQ(s.NCOSTVARMIN, 0.0);
         EXPECT_DOUBLE_EQ(s.NCOSTVARMAX, 12.5);
       }},
      {"charge type 1: the stored label",
       {{"DELCHGTYPE", 1}, {"DELCHGLAB", "Freight"}},
       {},
       [](const AppSettings& s) { EXPECT_EQ(s.CDELLABEL, "Freight"); }},
      {"charge type 0: Delivery",
       {{"DELCHGTYPE", 0}, {"DELCHGLAB", "Freight"}},
       {},
       [](const AppSettings& s) { EXPECT_EQ(s.CDELLABEL, "Delivery"); }},
      {"labels 4 and 6 filled: their numbers do not close up",
       {{"DELCHGL1", "Metro"},
        {"DELCHGL2", "Country"},
        {"DELCHGL3", "Site"},
        {"DELCHGL4", "Crane"},
        {"DELCHGL5", "   "},
        {"DELCHGL6", "Barge"}},
       {},
       [](const AppSettings& s) {
         // Percentage always takes number 4, so labels 4 to 6 are numbered one higher than their
         // column: Crane from DELCHGL4 is 5, Barge from DELCHGL6 is 7. The blank DELCHGL5 drops
         // out of the list and its number 6 stays unused, so a number keeps its meaning when a
         // label is blanked.
         const std::vector<ChargeChoice> expected = {{"No Charge", 0},  {"Metro", 1}, {"Country", 2}, {"Site", 3},
                                                     {"Percentage", 4}, {"Crane", 5}, {"Barge", 7}};
         EXPECT_EQ(s.ADELCHGLABEL, expected);
       }},
      {"no corvanip column: the default server",
       {},
       {},
       [](const AppSettings& s) {
         EXPECT_EQ(s.ACORVANIP, (ServerAddress{kMakerServer, 6060}));
       }},
      {"a blank corvanip: the default server",
       {{"CORVANIP", "    "}},
       {},
       [](const AppSettings& s) {
         // The column exists here, so has answers true; the default has to come from the text
         // being blank.
         EXPECT_EQ(s.ACORVANIP, (ServerAddress{kMakerServer, 6060}));
       }},
      {"a stored corvanip: it, on 6060",
       {{"CORVANIP", "10.1.2.3 "}, {"CORVANREF", 4411}},
       {},
       [](const AppSettings& s) {
         // The trailing blank of the stored address is cut, and the port is 6060 although no
         // column gives one.
         EXPECT_EQ(s.ACORVANIP, (ServerAddress{"10.1.2.3", 6060}));
         EXPECT_EQ(s.NCORVANREF, 4411);
       }},
      {"headoffice without hoipaddr: no head office",
       {{"HEADOFFICE", true}, {"HOIPPORT", 80}},
       {},
       [](const AppSettings& s) {
         // The flag alone is not enough: with HEADOFFICE true and port 80 stored but no address,
         // the flag itself is loaded as false and the address stays empty.
         EXPECT_FALSE(s.LHEADOFFICE);
         EXPECT_FALSE(s.AHEADOFFICE.has_value());
       }},
      {"headoffice with its address",
       {{"HEADOFFICE", true}, {"HOIPADDR", "10.0.0.9"}, {"HOIPPORT", 8080}},
       {},
       [](const AppSettings& s) {
         EXPECT_TRUE(s.LHEADOFFICE);
         // An empty optional never equals a plain address, so this also checks that there is one.
         EXPECT_EQ(s.AHEADOFFICE, (ServerAddress{"10.0.0.9", 8080}));
       }},
      {"scan frequency, charge type and the item-deletion settings are loaded",
       {{"SCANFREQ", 90}, {"DELCHGTYPE", 4}, {"DELIVPC", 7.5}},
       {{"ITEMDEL", "3"}, {"OEITEMDEL", true}},
       [](const AppSettings& s) {
         EXPECT_EQ(s.SCANFREQUENCY, 90);
         EXPECT_EQ(s.NDELCHARGETYPE, 4);
         EXPECT_DOUBLE_EQ(s.NDELCHARGEPC, 7.5);
         EXPECT_EQ(s.CITEMDEL, "3");
         EXPECT_TRUE(s.LOEITEMDEL);
       }},
      {"thickness bands and their services",
       {{"RAREF", 11}, {"RAREF4", 15}},
       {{"SWID1", 4.0}, {"SWID2", 6.0}, {"SWID5", 12.5}},
       [](const AppSettings& s) {
         // Stops the case here when bands are missing, since the lines below index up to 4.
         ASSERT_EQ(s.thicknessBands.size(), 5u);
         // The text is six characters wide with three decimals, so 4.0 becomes " 4.000" and 12.5
         // fills the width as "12.500". The last member is the band's number as text, counted from
         // 1.
         EXPECT_EQ(s.thicknessBands[0], (ThicknessBand{4.0, " 4.000", "1"}));
         // SWID3 and SWID4 are missing, yet SWID5 is still at index 4: an unset band keeps its
         // place.
         EXPECT_EQ(s.thicknessBands[4], (ThicknessBand{12.5, "12.500", "5"}));
         ASSERT_EQ(s.ARARRIS.size(), 5u);
         // The service columns start without a number, so they run one behind the widths: RAREF
         // goes with SWID1 (11 and 4.0), RAREF4 with SWID5 (15 and 12.5).
         EXPECT_EQ(s.ARARRIS[0], (ServiceBand{11, 4.0}));
         EXPECT_EQ(s.ARARRIS[4], (ServiceBand{15, 12.5}));
       }},
      {"texts trimmed, the SMS account without its domain",
       {},
       {{"COMPANY", "  Harbour Glass  "}, {"EMAILACC", " acc@h.example "}, {"GRAPH", "harbour  "}},
       [](const AppSettings& s) {
         EXPECT_EQ(s.cLicenceName, "Harbour Glass");
         EXPECT_EQ(s.cEmailAccount, "acc@h.example");
         EXPECT_EQ(s.CSMSNAME, "harbour");
         // The setting holds the bare account; SmsName adds the domain when it is asked. The
         // built-in domain is expected, so GLASS_SMS_DOMAIN must not be set here.
         EXPECT_EQ(SmsName(s.CSMSNAME), std::string("harbour@") + kSmsDomain);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Every case loads a fresh AppSettings, so no value of one row can reach the next.
    c.check(LoadAppSettings(c.gcp, c.glass));
  }
}

// The gateway domain and the support server are the installation's own,
// with today's values when it sets none.
TEST(AppSettings, SmsDomainAndSupportServerAreSettings) {
  // The process may have been started with these set, and the two checks of the defaults need them
  // gone.
  unsetenv("GLASS_SMS_DOMAIN");
  unsetenv("GLASS_MAKER_SERVER");
  EXPECT_EQ(SmsName(" harbour "), std::string("harbour@") + kSmsDomain);
  EXPECT_EQ(MakerServer(""), (ServerAddress{kMakerServer, 6060}));
  setenv("GLASS_SMS_DOMAIN", " sms.carrier.example.net ", 1);
  setenv("GLASS_MAKER_SERVER", "support.example.org", 1);
  EXPECT_EQ(SmsName("harbour"), "harbour@sms.carrier.example.net");
  // A server of blanks only counts as none stored, so the environment's server is taken, again on
  // port 6060.
  EXPECT_EQ(MakerServer("  "), (ServerAddress{"support.example.org", 6060}));
  EXPECT_EQ(MakerServer("10.1.2.3"), (ServerAddress{"10.1.2.3", 6060})) << "a stored server still wins";
  setenv("GLASS_SMS_DOMAIN", "   ", 1);
  EXPECT_EQ(SmsDomain(), kSmsDomain) << "blank: the default";
  // The environment belongs to the whole process; left set, these would change the defaults that
  // other tests of the same run expect.
  unsetenv("GLASS_SMS_DOMAIN");
  unsetenv("GLASS_MAKER_SERVER");
}

TEST(AppSettings, CompanyEmailHeader) {
  const runtime::Array empty =
      CompanyEmailHeader("Harbour Glass", Record{{"PHONE", "02 5550 1234"}, {"FAX", "02 5550 1235"}});
  // The header is read by position, so its length is settled first: 0 is the company, 1 its
  // numbers, 4 phone and fax, 5 the logo, 7 a logical.
  ASSERT_EQ(empty.size(), 10u);
  EXPECT_EQ(empty[0].text(), "Harbour Glass");
  EXPECT_EQ(empty[1].text(), "  ") << "no ACN, no ABN: two blanks";
  EXPECT_EQ(empty[4].text(), "PHONE 02 5550 1234    FAX 02 5550 1235");
  EXPECT_FALSE(empty[7].logic());
  const runtime::Array both =
      CompanyEmailHeader("H", Record{{"ACN", "123456789"}, {"ABN", "55 123"}, {"LOGO1", " a.png "}});
  EXPECT_EQ(both[1].text(), "A.C.N. 123456789    A.B.N. 55 123");
  EXPECT_EQ(both[5].text(), "a.png");
  // Stored padded, as the settings columns are: no gaps inside the lines.
  const runtime::Array padded = CompanyEmailHeader("H", Record{{"ACN", "123456789      "},
                                                               {"ABN", "55 123         "},
                                                               {"PHONE", "02 5550 1234        "},
                                                               {"FAX", "02 5550 1235        "}});
  // Each column has to be trimmed before the line is put together; trimming the finished line
  // would leave the blanks that follow the A.C.N.
  EXPECT_EQ(padded[1].text(), "A.C.N. 123456789    A.B.N. 55 123");
  EXPECT_EQ(padded[4].text(), "PHONE 02 5550 1234    FAX 02 5550 1235");
}

TEST(AppSettings, RulesOfTheGetters) {
  // The first argument picks among the other three: 2 gives the third argument (1), 3 gives the
  // fourth (3), and any other kind, negative ones too, the second (5).
  EXPECT_EQ(PriorityOrder(2, 5, 1, 3), 1);
  EXPECT_EQ(PriorityOrder(3, 5, 1, 3), 3);
  for (int kind : {0, 1, 4, -2}) EXPECT_EQ(PriorityOrder(kind, 5, 1, 3), 5) << kind;
  // Four different amounts, so that each result below shows which entry it came from. The kinds
  // are bits that can be joined: 2 | 4 gives 80 and 4 | 8 gives 90, the largest minimum of the
  // kinds present and not their sum.
  const std::array<double, 4> minimums = {50, 80, 70, 90};
  EXPECT_DOUBLE_EQ(InvoiceMinimum(0, minimums), 50) << "no kind counts as plain glass";
  EXPECT_DOUBLE_EQ(InvoiceMinimum(4 | 8, minimums), 90) << "the larger of laminated and toughened";
  EXPECT_DOUBLE_EQ(InvoiceMinimum(2 | 4, minimums), 80);
  // The last member marks the default account. Only account 2 has it, so the unknown number 9 gets
  // that account's details.
  const std::vector<BankAccount> accounts = {{1, "062-000", "1111", false}, {2, "063-000", "2222", true}};
  EXPECT_EQ(BankDetails(accounts, 1), std::make_pair(std::string("062-000"), std::string("1111")));
  EXPECT_EQ(BankDetails(accounts, 9), std::make_pair(std::string("063-000"), std::string("2222")))
      << "unknown: default";
  // With no account marked as default an unknown number gives two empty texts, not the first
  // account of the list.
  EXPECT_EQ(BankDetails({{1, "062-000", "1111", false}}, 9), std::make_pair(std::string(), std::string()));
  EXPECT_EQ(EmailAccount("", " prod@h.example "), "prod@h.example");
  EXPECT_EQ(EmailAccount("acc@h.example", "prod@h.example"), "acc@h.example");
}

TEST(AppSettings, GettersReadTheRunningApplication) {
  // Has to come before app is made: the getters take no application and find the running one
  // themselves.
  EXPECT_DOUBLE_EQ(GETDELCHGPC(), 0.0) << "no application: initial values";
  CORVANAPP app;
  app.settings.NDELCHARGEPC = 7.5;
  // The setting is read as bits. 2 alone asks for invoices while storage is off, so both getters
  // say no; 3 adds the bit 1 that turns storage on, and then invoices are stored but DOCSTORECUT
  // still says no.
  app.settings.NDOCSTORE = 2;
  EXPECT_DOUBLE_EQ(GETDELCHGPC(), 7.5) << "the stored decimals, not the whole number";
  EXPECT_FALSE(DOCSTOREON());
  EXPECT_FALSE(DOCSTOREINV()) << "store invoices without storage on";
  app.settings.NDOCSTORE = 3;
  EXPECT_TRUE(DOCSTOREINV());
  EXPECT_FALSE(DOCSTORECUT());
  // One bit of the security mask grants one override only: the total limit's, not the month's.
  app.nSecurity = 0x8000000;
  EXPECT_TRUE(CREDITLIMITTOTALOVERRIDE());
  EXPECT_FALSE(CREDITLIMITMONTHOVERRIDE());
  app.settings.NGST = 10;
  EXPECT_DOUBLE_EQ(GSTRATEPC(), 0.1);
  // The header needs its ten slots before the getter is called, as the getter's text is put in the
  // last one, index 9.
  app.settings.AEMAILHEADER = runtime::Array(10);
  EXPECT_EQ(GETEMAILHEADER("first")[9].text(), "first");
  // Bound as a reference so that the address check below can show that the setting itself is
  // handed out, not a copy. A caller that keeps it sees the text of whichever call came last.
  const runtime::Array& second = GETEMAILHEADER("second");
  EXPECT_EQ(app.settings.AEMAILHEADER[9].text(), "second") << "kept in the setting";
  EXPECT_EQ(&second, &app.settings.AEMAILHEADER);
}

TEST(AppSettings, ThicknessBandCacheKeepsTheBands) {
  const std::vector<ThicknessBand> bands = ThicknessBands({4, 6, 8, 10, 12});
  THICKBANDCACHE(bands);
  EXPECT_EQ(THICKBANDCACHE(), bands) << "an empty call does not clear them";
  // An empty list passed outright is treated like no argument: it reads the five bands and does
  // not replace them.
  EXPECT_EQ(THICKBANDCACHE({}).size(), 5u);
}

TEST(StartCaption, ByEditionMemoryAndDictionary) {
  struct Case {
    uint32_t id;
    uint32_t memory;
    bool dictionary;
    const char* caption;
  };
  const Case cases[] = {
      {2048, 4, false, " V1.0 B17 - 01/01/2024    [128mbD]"},
      {1, 4, false, "Corvan Glass V10.12 B01 19/04/2026    [128mbD]"},
      {1, 8, false, "Corvan Glass V10.12 B01 19/04/2026    [256mbD]"},
      {16, 4, true, "Corvan Glass V10.12 B01 19/04/2026    [128mbDDD]"},
  };
  // The memory figure is shown times 32, so 4 reads 128mb and 8 reads 256mb. With a dictionary the
  // bracket ends in DDD and not D.
  for (const Case& c : cases) EXPECT_EQ(StartCaption(c.id, c.memory, "DBFCDX", c.dictionary), c.caption);
  EXPECT_EQ(EditionTextsOf(2048).helpFile, "1288.chm");
  EXPECT_EQ(EditionTextsOf(1).helpFile, "glass.chm");
}

TEST(StandardReportLayouts, EightyTwoTitlesTwoSharedLayouts) {
  const peldll::ReportTitles& layouts = StandardReportLayouts();
  ASSERT_EQ(layouts.size(), 82u);
  EXPECT_EQ(layouts.front(), std::make_pair(std::string("Assembly Station Labels"), std::string("replabelA")));
  EXPECT_EQ(layouts.back(), std::make_pair(std::string("Top 50 Clients"), std::string("reptop50")));
  std::set<std::string> titles;
  std::map<std::string, int> files;
  for (const auto& [title, file] : layouts) {
    // Folded to upper case, so two titles that differ only in case count as the same and fail the
    // count below.
    titles.insert(runtime::Upper(title));
    ++files[file];
  }
  EXPECT_EQ(titles.size(), 82u) << "every title once";
  // 82 titles with two files used twice leave 80 different files. Indexing the map would add a
  // name it lacks, so these two checks come before the size check only because both names are
  // expected to be there.
  EXPECT_EQ(files["repcspsl"], 2);
  EXPECT_EQ(files["reptop50"], 2);
  EXPECT_EQ(files.size(), 80u);
}

TEST(DataFileCatalogue, RowsByEdition) {
  const std::vector<DataFileRow> full = FilesArray(1, "/d/", "/r/");
  ASSERT_EQ(full.size(), 70u);
  // Rows 57 to 61, both included, are the five that lie in the report folder; the other 65 lie in
  // the data folder.
  for (std::size_t i = 0; i < full.size(); ++i) {
    const bool report = i >= 57 && i <= 61;
    EXPECT_EQ(full[i].folder, report ? "/r/" : "/d/") << full[i].title;
    EXPECT_EQ(full[i].reserved, 0);
  }
  EXPECT_EQ(full[10].baseName, "INvoice") << "as stored, mixed case";
  EXPECT_EQ(full[5].keyField, "") << "speed payments have no key";
  EXPECT_EQ(full[62].title, "Suppliers");
  const std::vector<DataFileRow> selection = FilesArray(2048, "/d/", "/r/");
  // The other edition has a list of its own, so positions do not carry over: Suppliers is row 62
  // of the full list and row 3 of this one.
  ASSERT_EQ(selection.size(), 11u);
  EXPECT_EQ(selection[0].tableClass, "SPAN1288");
  EXPECT_EQ(selection[3].title, "Suppliers");
  EXPECT_EQ(selection.back().title, "Item Rack Slot");
}

TEST(ShellCommands, OrderListKindsAndSelectionWindowColours) {
  // The order lists the bars open are the orders library's views.
  auto kindOf = [](std::string_view symbol) {
    // A kind may have no symbol, and comparing a string_view with a null pointer would read
    // through it, so the null test comes first. A symbol that is not in the list gives 0.
    for (const orders::ListKind& k : orders::ListKinds())
      if (k.symbol != nullptr && k.symbol == symbol) return k.kind;
    return 0;
  };
  EXPECT_EQ(kindOf("ORDERLISTSCHED"), 7);
  EXPECT_EQ(kindOf("ORDERLISTSCHEDND"), 6);
  EXPECT_EQ(kindOf("NCRLISTMETHOD"), 0);
  // Compares the characters, as equal tags need not share one address.
  EXPECT_STREQ(orders::ListKindOf(6).tag, orders::ListKindOf(7).tag) << "both scheduled lists in one order";
  EXPECT_EQ(Win1288Colour(0), 0) << "the first window takes the settings' colour";
  EXPECT_EQ(Win1288Colour(1), 95);
  EXPECT_EQ(Win1288Colour(2), 371);
  EXPECT_EQ(Win1288Colour(10), 211);
  // Windows 1 to 10 run through ten colours and 11 begins again with the colour of window 1.
  // Window 0 stands outside the round.
  EXPECT_EQ(Win1288Colour(11), 95) << "the list starts again";
}

}  // namespace
}  // namespace didodevo

namespace didodevo {
namespace {

// The tax report's layout is shipped with the others: it binds to REPTAX,
// whose rows no window of the system writes, and prints what a row holds.
class TaxReportLayout : public shelltest::ProgramShell {};

TEST_F(TaxReportLayout, BindsToItsWorkTableAndPrintsItsRows) {
  ASSERT_TRUE(Start());
  CopyLayouts({"reptax"});
  {
    // The inner block closes the work table before the report opens the same file.
    REPTAX work;  // made empty in the report folder, as every work table
    ASSERT_TRUE(work.isOpen());
    for (const auto& [client, order, tax] :
         {std::tuple{"Harbour Glaziers", 1042.0, 12.5}, std::tuple{"Bay Windows", 1043.0, 30.25}}) {
      pel2dll::RecordEdit edit(work, pel2dll::EditMode::kAppend);
      // The puts are chained, so the first one that fails ends the row and the test before a
      // half-filled record is committed.
      ASSERT_TRUE(edit && edit.put("CLIENT", runtime::Value(std::string(client))) &&
                  edit.put("INVDATE", runtime::Value(runtime::Date::FromYmd(2026, 12, 7))) &&
                  edit.put("ORDER", runtime::Value(order)) && edit.put("RATE", runtime::Value(10.0)) &&
                  edit.put("TAX", runtime::Value(tax)));
      ASSERT_TRUE(edit.commit(0));
    }
  }
  report::Report r;
  report::Status s = r.open(pel3dll::SetRptPath() + "reptax.rpt", pel3dll::SetRepPath());
  // Connects only after a good open, so that the message printed below belongs to the step that
  // failed first.
  if (s.ok()) s = r.connect();
  ASSERT_TRUE(s.ok()) << s.message();
  r.setVariable("head1", runtime::Value(std::string("Demo Glass Co")));
  r.setVariable("head2", runtime::Value(std::string("Tax Report")));
  const std::string pdf = pel3dll::SetTempPath() + "reptax.pdf";
  ASSERT_TRUE(r.exportTo(report::ExportKind::kPdf, pdf, "Tax Report").ok());
  r.close();
  const std::string text = shelltest::PdfText(pdf);
  // 42.75 stands in no row: it is the total the layout adds up, 12.50 + 30.25. The date is printed
  // day first, so 7 December 2026 reads 07/12/2026.
  for (const char* shown : {"Demo Glass Co", "Tax Report", "Harbour Glaziers", "Bay Windows", "07/12/2026", "1042",
                            "10.00", "12.50", "30.25", "Total Tax", "42.75"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
}

}  // namespace
}  // namespace didodevo
