// The client price list run over a data folder: each chosen stock type
// walked, the lists of two clients printed through the report centre's
// printing path into PDFs (read back with pdftotext) and e-mailed to a local
// SMTP server, the history line saying what happened, clients without an
// address listed, and the e-mail files kept in a private folder that goes
// when the message has gone.
#include "didodevo/pricing/windows/price_list_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <optional>
#include <fstream>
#include <sstream>

#include "didodevo/app/corvan_app.h"
#include "didodevo/app/subsystems.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/reports/repspl.h"
#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_kit.h"
#include "peldll/tables/tables.h"
#include "platform/gui/commands.h"
#include "platform/gui/services.h"
#include "platform/report/layout_json.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/data/services/services_fixture.h"
#include "tests/peldll/tables/smtp_sink.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::pricing {
namespace price_list_run_test {

namespace fs = std::filesystem;
using didodevo::testing::AddRow;
using runtime::Value;

// Reads in binary so that the "\r\n" line ends of the text files survive for an exact comparison.
// A file that can't be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The layout is taken from the source tree, so the tests run against the real repcspsl.rpt and not
// a cut-down one.
std::string Layout() { return std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repcspsl.rpt"; }

// The text of a PDF as pdftotext reads it (layout kept).
std::string PdfText(const std::string& pdf) {
  // The text is written beside the PDF. When pdftotext fails, the function returns a message in
  // place of the text, so the searches that follow fail and print the reason. The paths go into
  // single quotes in the shell command, so they must not hold a single quote themselves.
  const std::string txt = pdf + ".text";
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "(pdftotext failed on " + pdf + ")";
  return Slurp(txt);
}

// Every attachment of a received message, saved under its file name in dir.
std::vector<std::string> SaveAttachments(const std::string& eml, const std::string& dir) {
  // The script prints each file name as it meets it in the message, so the returned names keep the
  // order in which the files were attached, and the tests compare that order. The script and its
  // list of names are written into dir too, beside the attachments. If python fails, the result is
  // empty.
  fs::create_directories(dir);
  const std::string script =
      "import email,sys,os\n"
      "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
      "for p in m.walk():\n"
      "  n=p.get_filename()\n"
      "  if n:\n"
      "    open(os.path.join(sys.argv[2],n),'wb').write(p.get_payload(decode=True)); print(n)\n";
  const std::string py = dir + "/save.py";
  std::ofstream(py) << script;
  const std::string list = dir + "/names";
  const std::string cmd = "/usr/bin/python3 '" + py + "' '" + eml + "' '" + dir + "' > '" + list + "'";
  std::vector<std::string> names;
  if (std::system(cmd.c_str()) != 0) return names;
  std::istringstream in(Slurp(list));
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

// Each test gets a data folder of its own with the same small company in it. The expected prices
// and rows in the tests below are worked out from the rows added in SetUp, so a row added or
// changed here can change the expectations of several tests.
class PriceListRun : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_testing::App();
    didodevo::ForgetStockLists();
    const std::string root = folder_.path();
    for (const char* sub : {"rep", "layouts", "tmp"}) fs::create_directories(root + sub);
    // The layout is copied, not used in place, so that a test can delete it to see what a missing
    // layout does without touching the source tree.
    fs::copy_file(Layout(), root + "layouts/repcspsl.rpt");
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetRptPath(root + "layouts/");
    pel3dll::SetTempPath(root + "tmp/");
    // The tables start empty and are filled below. No GCP table is made here: the test that needs
    // a saved company default creates it itself, and the others work from NPLDEPART.
    folder_.Create(didodevo::CLIENT::Description());
    folder_.Create(didodevo::STOCK::Description());
    folder_.Create(didodevo::SPECIALPRICE::Description());
    folder_.Create(didodevo::CONSTRUC::Description());
    folder_.Create(didodevo::SERVICE::Description());
    folder_.Create(didodevo::SPECIALSERVICE::Description());
    folder_.Create(didodevo::HISTORY::Description());
    folder_.Create(peldll::Tables::Description());
    didodevo::testing::CreateStations(folder_);
    AddDepartments({"Glass", "Mirrors", "Hardware"});

    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->cLicenceName = "Clearview Glass";
    // The mask has one bit for each department, with department 1 as the lowest: 3 is binary 11,
    // so departments 1 and 2 show and department 3, Hardware, does not.
    app_->settings.NPLDEPART = 3;  // the company shows Glass and Mirrors
    app_->settings.cEmailAccount = "office@clearview.example";

    // ALPHA follows the company default, BETA sees Glass only, GAMMA has no address.
    alpha_ = Client(125, "ALPHA GLAZING", "alpha@example.com", 0, 3);
    // ALPHA's mask of 0 means "use the company's", not "nothing visible". BETA's mask of 1 is its
    // own choice, department 1 alone, and replaces the company default instead of adding to it.
    beta_ = Client(340, "BETA WINDOWS", "beta@example.com", 1, 0);
    gamma_ = Client(77, "GAMMA", "", 0, 0);

    // Clear Float is the one product with a sheet price and a name for its toughened form. It is
    // also the component of the template and the subject of ALPHA's special prices, so several
    // tests hang on its 40.00 and 25.00.
    Stock({{"PRODUCTREF", 11.0},
           {"PRODUCT", "Clear Float"},
           {"TYPE", 1.0},
           {"THICK", 6.0},
           {"DEPART", 1.0},
           {"CTSVAL20", 40.0},
           {"SHEETVAL02", 25.0},
           {"TOUGHNAME", "Clear Toughened"}});
    // In department 2, so it tells the masks apart: ALPHA sees it through the company default,
    // BETA does not.
    Stock({{"PRODUCTREF", 12.0},
           {"PRODUCT", "Bronze Mirror"},
           {"TYPE", 1.0},
           {"THICK", 4.0},
           {"DEPART", 2.0},
           {"CTSVAL20", 80.0}});
    Stock({{"PRODUCTREF", 13.0}, {"PRODUCT", "Door Handle"}, {"TYPE", 1.0}, {"DEPART", 3.0}, {"CTSVAL20", 9.0}});
    // INPRICEL set to true takes a product off the price list, as the expected rows show, although
    // its department is visible to both clients.
    Stock({{"PRODUCTREF", 14.0},
           {"PRODUCT", "Grey Float"},
           {"TYPE", 1.0},
           {"DEPART", 1.0},
           {"INPRICEL", true},
           {"CTSVAL20", 41.0}});
    // No THICK is given, so the text file shows this product with a thickness of 0.00.
    Stock({{"PRODUCTREF", 15.0}, {"PRODUCT", "Aluminium Channel"}, {"TYPE", 4.0}, {"DEPART", 1.0}, {"CTSVAL20", 12.5}});
    Stock({{"PRODUCTREF", 16.0}, {"PRODUCT", "Shower Screen"}, {"TYPE", 8.0}, {"DEPART", 1.0}, {"CTSVAL20", 99.0}});
    // A template sold as sheets, cut from Clear Float at 1000 x 500.
    Stock(
        {{"PRODUCTREF", 17.0}, {"PRODUCT", "Splashback Template"}, {"TYPE", 6.0}, {"PRODTYPE", 1.0}, {"DEPART", 1.0}});
    {
      didodevo::CONSTRUC k;
      // The lengths are in millimetres: 1000 x 500 is 0.5 square metres, and 0.5 x 40.00 from
      // Clear Float's price book gives the 20.00 expected for the template. ALPHA's special 33.50
      // plays no part in it, as that would give 16.75.
      AddRow(k, {{"PRODUCTREF", 17.0}, {"P2REF", 11.0}, {"LENGTH", 1000.0}, {"WIDTH", 500.0}});
    }
    {
      didodevo::SPECIALPRICE sp;
      // The field called SHEETS feeds the squares-cut-to-size column (rates[3]), not the sheets
      // column (rates[2]), which stays at the price book's 25.00. The blanks after LABEL1 are
      // there to show that labels are trimmed before they join the product name.
      AddRow(sp, {{"CLIENTREF", 125.0},
                  {"PRODUCTREF", 11.0},
                  {"PRODUCT", "Clear Float"},
                  {"SHEETS", 33.5},
                  {"LABEL1", "Up To 1m2   "},
                  {"TOUGH1", 70.0},
                  {"LABEL2", "Over 1m2"},
                  {"TOUGH2", 65.0}});
    }
    {
      didodevo::SERVICE s;
      // The AN21 to AN23 prices are the list prices of the annealed bands 1 to 3. The 7.00 of band
      // 3 never shows in these tests, since Request ticks only the first two bands.
      AddRow(s, {{"SERVICEREF", 1.0},
                 {"TYPE", "Edge Polish"},
                 {"PRICING", 3.0},
                 {"AN21", 5.0},
                 {"AN22", 6.0},
                 {"AN23", 7.0}});
      AddRow(s, {{"SERVICEREF", 2.0}, {"TYPE", "Drill Hole"}, {"PRICING", 1.0}, {"PLEXCLUDE", true}, {"AN21", 3.0}});
    }
    {
      // BETA polishes band 1 for nothing: 0 is a price; -1 no special price.
      didodevo::SPECIALSERVICE ss;
      AddRow(ss, {{"CLIENTREF", 340.0},
                  {"SERVICEREF", 1.0},
                  {"TYPE", "Edge Polish"},
                  {"AN11", 0.0},
                  {"AN12", -1.0},
                  {"AN13", -1.0},
                  {"AN14", -1.0},
                  {"AN15", -1.0}});
    }
  }
  void TearDown() override {
    app_.reset();
    didodevo::ForgetStockLists();
  }

  // Departments live in a single row of the Tables table, with the names in columns A1, A2 and so
  // on. The position in the list is the department number the stock rows and masks refer to:
  // "Mirrors", second, is department 2.
  void AddDepartments(const std::vector<std::string>& names) {
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    ASSERT_TRUE(t.fieldPut("TITLE", Value("PRODUCT DEPARTMENT")));
    ASSERT_TRUE(t.fieldPut("ELEMENTS", Value(static_cast<int>(names.size()))));
    for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(t.fieldPut("A" + std::to_string(i + 1), Value(names[i])));
    ASSERT_TRUE(t.table().unlock());
  }
  // Returns what AddRow gives back for the new row. That value, and not CLIENTREF, is how a
  // request names its clients; CLIENTREF appears in the file names and the history.
  uint32_t Client(double ref, const char* name, const char* email, double mask, double ctsLevel) {
    didodevo::CLIENT c;
    return AddRow(
        c, {{"CLIENTREF", ref}, {"SEARCHNAME", name}, {"EMAIL", email}, {"PLDEPART", mask}, {"CTSA1", ctsLevel}});
  }
  // A row sets just the fields its test case needs, so two products can differ in exactly the
  // point being checked.
  void Stock(didodevo::testing::Cells cells) {
    didodevo::STOCK s;
    AddRow(s, cells);
  }

  // Sheets and Lengths, the sheets and cut-to-size columns, every
  // department, the annealed services in bands 1 and 2.
  orders::PriceListRequest Request(std::vector<uint32_t> clients) const {
    orders::PriceListRequest r;
    r.clients = std::move(clients);
    // The order matters: the rows of the list come out type by type in this order, which is why
    // Aluminium Channel, of type 4, heads the lists before the sheets of type 1.
    r.stockTypes = {4, 1};  // as the sorted list holds them: "Lengths" before "Sheets"
    r.choice.columns[2] = r.choice.columns[3] = true;
    // Department 3 is ticked on purpose although neither client may see it: a product must pass
    // both the ticked departments and the client's mask.
    r.choice.departments = {1, 2, 3};
    r.kinds = {true, false, false};
    r.bands = {true, true, false, false, false};
    r.bandCaptions = ServiceBandCaptions({7, 13, 19, 25, 25});
    r.groupByStation = true;
    r.heading = "Trade Prices 2027";
    r.notes = "All prices exclude GST.";
    // A fixed date keeps the printed heading and the history lines the same on whatever day the
    // tests run.
    r.date = runtime::Date::FromYmd(2027, 1, 1);
    return r;
  }

  // Opens the history table from disk through a handle of its own, so it shows what the run has
  // really written. Each entry is the client's reference, a blank and the trimmed description, in
  // table order.
  std::vector<std::string> History() {
    std::vector<std::string> out;
    xbase::Table h;
    EXPECT_TRUE(h.open(folder_.path() + "CLIHIST.dbf").ok());
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      out.push_back(runtime::NTrim(h.fieldGet("CLIENTREF").number()) + " " +
                    runtime::AllTrim(h.fieldGet("DESCRIPT").text()));
    return out;
  }
  // What is left in the temporary-files folder.
  std::vector<std::string> TempFiles() const {
    // The iterator also yields folders, so a private folder left behind empty would be noticed
    // just like a forgotten file.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder_.path() + "tmp/")) out.push_back(e.path().string());
    return out;
  }

  // Declared first and so destroyed last: the members below are gone before the data folder is.
  didodevo::testing::DataFolder folder_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  // Collects the message boxes raised during a test, so that a test can assert that none came up
  // or read the text of the one it expects.
  windows_testing::RecordingSink boxes_;
  uint32_t alpha_ = 0, beta_ = 0, gamma_ = 0;
};

// Reduces each row to its product and its cut-to-size price, rates[3], with two decimals, so that
// one comparison covers which rows there are, their order and that price. The other columns must
// be checked separately.
std::vector<std::string> Names(const std::vector<PriceListRow>& rows) {
  std::vector<std::string> out;
  for (const PriceListRow& r : rows) out.push_back(r.product + " " + runtime::AllTrim(runtime::Str(r.rates[3], 12, 2)));
  return out;
}

TEST_F(PriceListRun, EveryChosenStockTypeIsWalkedInTurn) {
  didodevo::orders::ClientLists alpha;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(Request({alpha_}), alpha_, &alpha));
  // Lengths first (cut to size at the lengths level), then the sheets; the
  // special squares-cut-to-size price wins; Hardware is not visible to the
  // client and Grey Float is off the price lists.
  EXPECT_EQ(Names(alpha.stock),
            (std::vector<std::string>{"Aluminium Channel 12.50", "Bronze Mirror 80.00", "Clear Float 33.50"}));
  // Clear Float is the third row. Its special record has no price for the sheets column, so 25.00
  // from the stock row is used, while the cut-to-size column beside it takes the special 33.50.
  EXPECT_EQ(alpha.stock[2].rates[2], 25) << "sheets from the price book at the sheet level";
  didodevo::orders::ClientLists beta;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(Request({beta_}), beta_, &beta));
  // Without a special record BETA pays the 40.00 of the price book for Clear Float, where ALPHA
  // gets 33.50.
  EXPECT_EQ(Names(beta.stock), (std::vector<std::string>{"Aluminium Channel 12.50", "Clear Float 40.00"}))
      << "BETA's own set: Glass only";
  ASSERT_EQ(beta.services.size(), 1u) << "Drill Hole is left off price lists";
  EXPECT_EQ(beta.services[0].service, "Edge Polish - Lineal");
  EXPECT_EQ(beta.services[0].department, "Miscellaneous - Annealed");
  // Band 1 takes BETA's special 0. Band 2 has -1, which means no special price, so the list price
  // of 6.00 is used. Band 3 has a list price of 7.00 but is not ticked, so it stays 0.
  EXPECT_EQ(beta.services[0].rates, (std::array<double, 5>{0, 6, 0, 0, 0})) << "a special 0 is a price";

  didodevo::orders::PriceListRequest one = Request({beta_});
  one.stockTypes = {8};
  didodevo::orders::ClientLists shower;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(one, beta_, &shower));
  // The stock row has 99.00, yet the rate is 0.00. The product is still listed, since a price of 0
  // doesn't drop a row unless the request asks for non-zero prices only.
  EXPECT_EQ(Names(shower.stock), (std::vector<std::string>{"Shower Screen 0.00"})) << "no cut-to-size rule for type 8";
  one.choice.departments.clear();
  // The assignment empties the lists of the call before and then hands over their address, so an
  // empty result can't be mistaken for old rows or the other way round.
  ASSERT_TRUE(didodevo::orders::CollectClientLists(one, beta_, &(shower = {})));
  EXPECT_TRUE(shower.stock.empty()) << "no department chosen, no stock list";
}

TEST_F(PriceListRun, ACompanyDefaultSavedSinceStartUpCountsAtOnce) {
  folder_.Create(didodevo::GCP::Description());
  {
    didodevo::GCP gcp;
    // The mask 2 is binary 10, department 2 alone. ALPHA has no mask of its own, so the saved
    // record decides; had the start-up value of 3 been used, Aluminium Channel and Clear Float
    // would be listed as well.
    AddRow(gcp, {{"PLDEPART", 2.0}});  // Mirrors only, saved after start-up (NPLDEPART 3)
  }
  didodevo::orders::ClientLists alpha;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(Request({alpha_}), alpha_, &alpha));
  EXPECT_EQ(Names(alpha.stock), (std::vector<std::string>{"Bronze Mirror 80.00"}));
}

TEST_F(PriceListRun, TemplatesAndToughenedSizesReadTheirOwnTables) {
  didodevo::orders::PriceListRequest r = Request({alpha_});
  // Type 6 gives the templates and type 5 the labelled toughened sizes. Putting 6 first again
  // checks that the rows follow the order of the request and not of the numbers.
  r.stockTypes = {6, 5};
  didodevo::orders::ClientLists alpha;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(r, alpha_, &alpha));
  EXPECT_EQ(Names(alpha.stock),
            (std::vector<std::string>{"Splashback Template 20.00", "Clear Toughened - Up To 1m2 70.00",
                                      "Clear Toughened - Over 1m2 65.00"}))
      << "the component's cut-to-size price at half a square metre; then the client's labelled sizes";
  didodevo::orders::ClientLists beta;
  ASSERT_TRUE(didodevo::orders::CollectClientLists(r, beta_, &beta));
  // The toughened sizes exist only in a client's special record, so BETA, who has none, gets no
  // row for them; the template doesn't need one and keeps its 20.00.
  EXPECT_EQ(Names(beta.stock), (std::vector<std::string>{"Splashback Template 20.00"}))
      << "no special record: no sizes";
}

TEST_F(PriceListRun, CaptionsAndHeadsFollowTheChosenTypes) {
  didodevo::orders::PriceListRequest r = Request({});
  EXPECT_EQ(StockColumnCaptions(r.choice, r.stockTypes)[3], "Sqs Cts") << "lengths and sheets";
  // The same type twice counts as lengths alone. The caption turns on which types were chosen, not
  // on how many entries there are.
  EXPECT_EQ(StockColumnCaptions(r.choice, {4, 4})[2], "Lengths");
  EXPECT_EQ(StockColumnCaptions(r.choice, {2})[3], "Units");
  EXPECT_EQ(StockColumnCaptions(r.choice, {})[0], " ");
  // The heads go to the layout by position: element i becomes the variable "head" followed by i +
  // 1, so services[2] here is the head3 of the report. Moving an element therefore puts a text in
  // another place on the page.
  const runtime::Array stock = StockListHeads(r, "ALPHA GLAZING");
  ASSERT_EQ(stock.size(), 12u);
  EXPECT_EQ(stock[4].text(), "Sheets");
  EXPECT_EQ(stock[7].text(), "All prices exclude GST.");
  EXPECT_EQ(stock[9].text(), " ");
  const runtime::Array services = ServiceListHeads(r, "ALPHA GLAZING");
  ASSERT_EQ(services.size(), 9u);
  EXPECT_EQ(services[2].text(), "<=  7.000");
  // A band that isn't ticked gives an empty text, whereas an unused stock head is a single blank.
  EXPECT_EQ(services[4].text(), "") << "a band not ticked";
  // The text file has three fixed columns and then just the ticked ones, so its headings are a
  // shorter list than the report's heads.
  EXPECT_EQ(StockTextHeadings(r), (std::vector<std::string>{"Prod Id", "Thick", "Product", "Sheets", "Sqs Cts"}));
}

TEST_F(PriceListRun, TheShapeAgreesWithTheWorkTableAndTheLayout) {
  report::Layout layout;
  const xbase::Status read = report::ReadLayoutFile(Layout(), &layout);
  ASSERT_TRUE(read.ok()) << read.message();
  // Three descriptions of the report have to match: the shape in the code, the fields of the work
  // table and the layout file. Comparing with an empty list, rather than asking for emptiness,
  // makes a failure print the problems by name.
  EXPECT_EQ(
      peldll::ReportShapeProblems("repcspsl", PriceListShape(), didodevo::REPSPECIALPRICELIST::Description(), &layout),
      std::vector<std::string>{});
}

// The program's subsystems offer what they offer for the life of the
// scope; what was offered before stays.
class ProgramServices {
 public:
  // The names already offered are noted before the subsystems add theirs, so that the destructor
  // can tell the two apart. The commands object is only needed for the call and is dropped after
  // it; the services remain.
  ProgramServices() : before_(gui::Services::shell().names()) {
    gui::Commands commands;
    didodevo::AddSubsystemCommands(commands);
  }
  ~ProgramServices() {
    // Only names that weren't there at the start are withdrawn, so services offered by the
    // surrounding test set-up outlive this object.
    for (const QString& name : gui::Services::shell().names())
      if (!before_.contains(name)) (void)gui::Services::shell().withdraw(name);
  }

 private:
  QStringList before_;
};

// The default sender is the one the program offers by name.
TEST_F(PriceListRun, TwoClientsPrintedToPdfAndEmailed) {
  ProgramServices program;
  smtp_testing::SmtpSink sink(folder_.path() + "mail", "plain");
  ASSERT_GT(sink.port(), 0);
  // The mail settings are read from the application object, so pointing them at the local sink
  // before the run is enough to keep the messages on this machine.
  app_->cREmoteHost = "127.0.0.1";
  app_->nREmotePort = sink.port();
  std::vector<std::pair<unsigned, unsigned>> steps;
  // The 3 selects e-mailing; 2 prints and 1 previews, as the report kit test below shows. No
  // sender is passed, so the run falls back on the default one. The callback is called for each
  // client, GAMMA included, and returns true to carry on.
  const PriceListOutcome out = RunPriceLists(Request({alpha_, beta_, gamma_}), 3, [&](unsigned at, unsigned of) {
    steps.emplace_back(at, of);
    return true;
  });
  EXPECT_EQ(steps, (std::vector<std::pair<unsigned, unsigned>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(out.emailed, (std::vector<std::string>{"ALPHA GLAZING", "BETA WINDOWS"}));
  EXPECT_EQ(out.noAddress, (std::vector<std::string>{"GAMMA"})) << "said, not skipped silently";
  // Two lists each, stock and services, for the two clients with an address. GAMMA adds none.
  EXPECT_EQ(out.lists, 4);
  EXPECT_NE(out.Summary().find("Not Sent - No Email Address: GAMMA"), std::string::npos) << out.Summary();
  EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes.front().text;

  ASSERT_EQ(sink.messages(), 2);
  const std::string first = sink.message(0);
  EXPECT_NE(sink.envelope(0).find("alpha@example.com"), std::string::npos);
  EXPECT_NE(sink.envelope(1).find("beta@example.com"), std::string::npos);
  EXPECT_NE(first.find("Clearview Glass - Price List"), std::string::npos) << first.substr(0, 800);
  const std::string dir = folder_.path() + "got/";
  // Each list goes as a PDF and a text file, in that order, with the stock list before the
  // services. The names begin with CLIENTREF, 125.
  EXPECT_EQ(SaveAttachments(folder_.path() + "mail/msg0.eml", dir + "alpha"),
            (std::vector<std::string>{"125Stock.pdf", "125Stock.txt", "125Services.pdf", "125Services.txt"}));
  // One line for each product: reference, thickness, quoted name, then the ticked columns, here
  // sheets and squares cut to size. A missing price is written as 0.00, not left out, so that the
  // columns keep their places.
  EXPECT_EQ(Slurp(dir + "alpha/125Stock.txt"),
            "15,0.00,\"Aluminium Channel\",0.00,12.50\r\n12,4.00,\"Bronze Mirror\",0.00,80.00\r\n"
            "11,6.00,\"Clear Float\",25.00,33.50\r\n");
  const std::string stock = PdfText(dir + "alpha/125Stock.pdf");
  for (const char* want : {"ALPHA GLAZING", "Trade Prices 2027", "As At: 01/01/2027", "Prod Id", "Sqs Cts", "Mirrors",
                           "Bronze Mirror", "80.00", "Clear Float", "33.50", "All prices exclude GST."})
    EXPECT_NE(stock.find(want), std::string::npos) << want << " in\n" << stock;
  // The department's name must be absent along with its products, as ALPHA can't see department 3.
  EXPECT_EQ(stock.find("Hardware"), std::string::npos) << stock;
  EXPECT_EQ(stock.find("IGU"), std::string::npos) << "columns not ticked are left out\n" << stock;

  ASSERT_EQ(SaveAttachments(folder_.path() + "mail/msg1.eml", dir + "beta").size(), 4u);
  // Copies of the PDFs are kept only when this environment variable is set, for looking at the
  // result by eye; an ordinary run skips the block.
  if (const char* shots = std::getenv("GLASS_SCREENSHOT_DIR")) {
    fs::copy_file(dir + "alpha/125Stock.pdf", std::string(shots) + "/client-price-list-stock.pdf",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir + "beta/340Services.pdf", std::string(shots) + "/client-price-list-services.pdf",
                  fs::copy_options::overwrite_existing);
  }
  const std::string services = PdfText(dir + "beta/340Services.pdf");
  // The heading is looked for with one blank, although the head passed to the report holds two
  // before the 7.
  for (const char* want : {"BETA WINDOWS", "Service Id", "Miscellaneous - Annealed", "Edge Polish - Lineal", "<= 7.000",
                           "<= 13.000", "0.00", "6.00"})
    EXPECT_NE(services.find(want), std::string::npos) << want << " in\n" << services;
  EXPECT_EQ(services.find("Drill Hole"), std::string::npos);

  // One line for each client and not for each list or file. GAMMA gets no line, since nothing was
  // sent.
  EXPECT_EQ(History(), (std::vector<std::string>{"125 Stock And Services Price List:01/01/2027 emailed.",
                                                 "340 Stock And Services Price List:01/01/2027 emailed."}));
  EXPECT_EQ(TempFiles(), std::vector<std::string>{}) << "the private folders are gone after sending";
}

TEST_F(PriceListRun, AFailedSendIsRecordedAsFailedAndTheFilesAreKeptPrivate) {
  std::vector<std::string> seen;
  bool privateFolder = false;
  // The sender passed in replaces the mail server. Its argument holds the attachments in element
  // 0, the recipients in element 3 and the sending account in element 5.
  const PriceListOutcome out = RunPriceLists(Request({alpha_}), 3, peldll::NoProgress, [&](const runtime::Array& m) {
    for (const Value& a : m[0].array()) seen.push_back(fs::path(a.text()).filename().string());
    const fs::path folder = fs::path(m[0].array()[0].text()).parent_path();
    struct stat st {};
    // This has to be looked at inside the sender, as the folder is removed once the sender
    // returns. Mode 0700 leaves access to the owner alone, and the parent check shows that the
    // folder is a new one below the temporary-files folder.
    privateFolder = ::stat(folder.c_str(), &st) == 0 && (st.st_mode & 0777) == 0700 &&
                    folder.parent_path() == fs::path(folder_.path() + "tmp");
    EXPECT_EQ(m[3].array()[0].text(), "alpha@example.com");
    EXPECT_EQ(m[5].text(), "office@clearview.example");
    // False tells the run that sending failed, which puts the client under failed and changes the
    // wording of the history line.
    return false;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"125Stock.pdf", "125Stock.txt", "125Services.pdf", "125Services.txt"}));
  EXPECT_TRUE(privateFolder) << "a folder of its own, for the owner only, in the temporary-files folder";
  EXPECT_EQ(out.failed, (std::vector<std::string>{"ALPHA GLAZING"}));
  EXPECT_TRUE(out.emailed.empty());
  EXPECT_EQ(History(),
            (std::vector<std::string>{"125 Stock And Services Price List:01/01/2027 not emailed - sending failed."}));
  // The private folder goes after a failed send as well, so no price list is left lying in the
  // temporary files.
  EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

// The program's sender is asked for by name at each send: what it answers
// is the outcome, and none offered is a failed send.
TEST(PriceListSend, GoesThroughTheSenderOfferedByName) {
  const runtime::Array message{Value(runtime::Array{}), Value("Body"), Value("Price List")};
  struct Case {
    const char* name;
    std::optional<bool> answer;  // none: nothing offered
  } cases[] = {{"taken", true}, {"refused", false}, {"not offered", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    PriceListSender sender;
    if (c.answer) {
      // The answer is copied into the lambda, while calls is held by reference so that the count
      // can be read after the send.
      sender = [&, answer = *c.answer](const runtime::Array& m) {
        ++calls;
        EXPECT_EQ(m.size(), 3u);
        EXPECT_EQ(m[2].text(), "Price List");
        return answer;
      };
    }
    // In the third case sender is an empty function, which stands for no service offered. The
    // object has to live until after the send, and its end withdraws the name before the next case
    // begins.
    gui::ScopedService<bool(const runtime::Array&)> offered(kSendPriceListMail, sender);
    EXPECT_EQ(SendPriceListMail(message), c.answer.value_or(false));
    EXPECT_EQ(calls, c.answer ? 1 : 0);
  }
}

TEST_F(PriceListRun, AbortStopsBeforeTheNextClient) {
  int sends = 0;
  const PriceListOutcome out = RunPriceLists(
      Request({alpha_, beta_}), 3, [](unsigned at, unsigned) { return at < 2; },
      [&](const runtime::Array&) { return ++sends > 0; });
  EXPECT_TRUE(out.aborted);
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(out.emailed, (std::vector<std::string>{"ALPHA GLAZING"}));
}

// The report kit as the print path drives it, noting for each print the
// mode, the heads and the rows of the work table as the kit would read them.
class RecordingKit : public peldll::ReportKit {
 public:
  struct Printed {
    std::string how;
    std::map<std::string, runtime::Value> heads;
    std::vector<std::string> rows;
  };
  std::vector<Printed> printed;
  // Set when a job is opened and read by the job when it prints, to find the work table.
  std::string folder;

  std::unique_ptr<peldll::ReportJob> Open(QWidget*, const std::string&, const std::string& data) override {
    folder = data;
    return std::make_unique<Job>(*this);
  }

 private:
  class Job : public peldll::ReportJob {
   public:
    explicit Job(RecordingKit& kit) : kit_(kit) {}
    // The answers of this job are chosen so that a run gets as far as printing without a printer
    // or a layout being looked at.
    bool IsValid() const override { return true; }
    void SetCaption(const std::string&) override {}
    bool Connect2Source() override { return true; }
    bool SetPrinterByName(const std::string&) override { return false; }
    std::vector<std::pair<std::string, int>> GetPaperBins() override { return {}; }
    void SetDefaultPaperSource(int) override {}
    void SetCopies(int) override {}
    void SetCollateCopies(bool) override {}
    bool PrinterIsValid() override { return true; }
    // The heads gather in the job, and each Open makes a new job, so a head from one list can't
    // turn up in the record of the next.
    void SetVariableValue(const std::string& name, const runtime::Value& v) override { heads_[name] = v; }
    void Print(const std::string&) override { Note("print"); }
    void PrintPreview(const std::string&, const std::string&) override { Note("preview"); }
    bool PrintExport(const std::string&, peldll::ExportKind, const std::string&, std::string*) override {
      Note("export");
      return true;
    }
    bool Close() override { return true; }

   private:
    // Reads the work table at the moment of printing and copies the rows out, because the table is
    // used again for the next list. Opening it here through another handle also checks that the
    // run has let go of it.
    void Note(const std::string& how) {
      RecordingKit::Printed p{how, heads_, {}};
      xbase::Table t;
      EXPECT_TRUE(t.open(kit_.folder + "Repspl.dbf").ok()) << "the work table is closed before the print";
      for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
        p.rows.push_back(runtime::AllTrim(t.fieldGet("CLIENT").text()) + " " +
                         runtime::AllTrim(t.fieldGet("PRODUCT").text()));
      kit_.printed.push_back(p);
    }
    RecordingKit& kit_;
    std::map<std::string, runtime::Value> heads_;
  };
};

TEST_F(PriceListRun, PreviewAndPrintHandEachListToTheReportKit) {
  RecordingKit kit;
  peldll::SetReportKit(&kit);
  didodevo::orders::PriceListRequest r = Request({beta_, alpha_});
  r.kinds = {};  // no service list
  const PriceListOutcome printed = RunPriceLists(r, 2);
  const PriceListOutcome previewed = RunPriceLists(Request({beta_}), 1);
  // Taken back before the first ASSERT, because a failing ASSERT leaves the test at once and the
  // program would keep a pointer to a kit that no longer exists.
  peldll::SetReportKit(nullptr);
  EXPECT_EQ(printed.lists, 2);
  EXPECT_EQ(previewed.lists, 2);
  // The order is that of the runs: BETA's and ALPHA's stock lists printed, then BETA's stock and
  // services lists previewed.
  ASSERT_EQ(kit.printed.size(), 4u);
  EXPECT_EQ(kit.printed[0].how, "print");
  EXPECT_EQ(kit.printed[0].rows,
            (std::vector<std::string>{"BETA WINDOWS Aluminium Channel", "BETA WINDOWS Clear Float"}));
  EXPECT_EQ(kit.printed[0].heads["head1"].text(), "BETA WINDOWS");
  EXPECT_EQ(kit.printed[0].heads["head6"].text(), "Sqs Cts");
  EXPECT_EQ(kit.printed[0].heads["head12"].text(), " ");
  // With BETA's two rows still in the work table there would be five, so three proves that the
  // table is emptied between clients.
  EXPECT_EQ(kit.printed[1].rows.size(), 3u) << "ALPHA's own rows only";
  EXPECT_EQ(kit.printed[1].rows[0], "ALPHA GLAZING Aluminium Channel");
  EXPECT_EQ(kit.printed[2].how, "preview");
  EXPECT_EQ(kit.printed[3].rows, (std::vector<std::string>{"BETA WINDOWS Edge Polish - Lineal"}));
  EXPECT_EQ(kit.printed[3].heads["head3"].text(), "<=  7.000");
  EXPECT_TRUE(History().empty()) << "printing writes no history";
}

TEST_F(PriceListRun, AMissingLayoutIsToldAndOnlyTheTextFilesGo) {
  fs::remove(folder_.path() + "layouts/repcspsl.rpt");
  std::vector<std::string> seen;
  (void)RunPriceLists(Request({beta_}), 3, peldll::NoProgress, [&](const runtime::Array& m) {
    for (const Value& a : m[0].array()) seen.push_back(fs::path(a.text()).filename().string());
    return true;
  });
  // The PDFs can't be made without the layout, but the text files don't depend on it, so the
  // message still goes with those two.
  EXPECT_EQ(seen, (std::vector<std::string>{"340Stock.txt", "340Services.txt"}));
  ASSERT_FALSE(boxes_.boxes.empty());
  EXPECT_NE(boxes_.boxes[0].text.find("Not Found - Cannot Print"), std::string::npos) << boxes_.boxes[0].text;
}

}  // namespace price_list_run_test
}  // namespace didodevo::pricing
