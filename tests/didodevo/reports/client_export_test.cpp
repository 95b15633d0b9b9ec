// Reports > Export > "Clients" through the running program: which clients a
// run lists and how each card reads, the stamp that keeps a client from the
// next run of new clients (not on a client held elsewhere), and the file the
// accounting package imports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdlib>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/client_export_run.h"
#include "didodevo/reports/export_fields.h"
#include "didodevo/reports/windows/client_export.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "tests/support/refused_writes.h"

namespace didodevo::reports {
namespace {

using runtime::Date;
using runtime::Value;

struct Client {
  double ref;
  const char* name;
  double limit;
  Date exported;
};

class ClientExport : public shelltest::ProgramShell {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    pel3dll::SetLockPause([](int) {});
    temp_ = folder_.sub("tmp") + "/";
    std::filesystem::create_directories(temp_);
    pel3dll::SetTempPath(temp_);
    const Client rows[] = {
        {1, "Smith, J & Co", 0, Date()},
        {2, "Closed Glass", -1, Date()},
        {3, "Alpha Glazing", 5000, Date::FromYmd(2025, 6, 30)},
    };
    CLIENT c;
    for (const Client& r : rows) {
      pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(r.ref)) && add.put("SEARCHNAME", Value(std::string(r.name))) &&
                  add.put("LIMIT", Value(r.limit)) && add.put("MYOBEXP", Value(r.exported)) &&
                  add.put("POSTCODE", Value(800.0)) && add.put("ABN", Value(std::string("12 345 678 901"))) &&
                  add.put("STREET1", Value(std::string("1 Quay St"))) &&
                  add.put("SUBURB", Value(std::string("Darwin"))) && add.put("COUNTRY", Value(std::string("NT"))));
      ASSERT_TRUE(add.commit());
    }
  }
  void TearDown() override {
    pel3dll::SetLockPause({});
    peldll::ModuleID(-1);
  }
  // Every client's MYOBEXP back as the fixture wrote it.
  static void ResetStamps() {
    CLIENT c;
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1)) {
      pel2dll::RecordEdit edit(c, pel2dll::EditMode::kLock);
      const bool before = c.fieldGet("CLIENTREF").number() == 3;
      ASSERT_TRUE(edit && edit.put("MYOBEXP", Value(before ? Date::FromYmd(2025, 6, 30) : Date())));
      ASSERT_TRUE(edit.commit());
    }
  }
  static Date Exported(double ref) {
    CLIENT c;
    for (bool more = c.goTop(); more && !c.eof(); more = c.skip(1))
      if (c.fieldGet("CLIENTREF").number() == ref) return c.fieldGet("MYOBEXP").date();
    return Date();
  }
  // A column's value in each row of a run.
  static std::vector<std::string> ColumnOf(const peldll::ReportRows& rows, const char* name) {
    const peldll::ReportStructure& shape = ClientCardShape();
    size_t at = 0;
    while (at < shape.size() && shape[at].name != name) ++at;
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : rows.rows) out.push_back(at < r.size() ? r[at].text() : "?");
    return out;
  }
  EXPORTCLIENTS* Open() {
    EXPECT_EQ(Shell().runCommand("EXPORTCLIENTS"), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<EXPORTCLIENTS*>(frame->widget()) : nullptr;
  }
  std::string temp_;
};

TEST_F(ClientExport, TheDateOfTheFileName) {
  EXPECT_EQ(DATEYMD(Date::FromYmd(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(DATEYMD(Date::FromYmd(2026, 12, 31)), "2026-12-31");
}

// Which clients a run takes, by the two boxes; listing stamps nobody.
TEST_F(ClientExport, TheBoxesChooseTheClientsAndListingStampsNone) {
  struct Case {
    const char* name;
    bool inactive;
    bool newOnly;
    std::vector<std::string> listed;
    std::vector<std::string> status;
  };
  const Case cases[] = {
      {"new active clients", false, true, {"Smith  J & Co"}, {"N"}},
      {"with the inactive ones", true, true, {"Closed Glass", "Smith  J & Co"}, {"Y", "N"}},
      {"exported before too", false, false, {"Alpha Glazing", "Smith  J & Co"}, {"N", "N"}},
      {"every client", true, false, {"Alpha Glazing", "Closed Glass", "Smith  J & Co"}, {"N", "Y", "N"}},
  };
  const Date stamp = Date::FromYmd(2026, 2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStamps();
    const peldll::ReportRows rows = RunClientCards({c.inactive, c.newOnly}, peldll::NoProgress);
    EXPECT_EQ(ColumnOf(rows, "Clientname"), c.listed);
    EXPECT_EQ(ColumnOf(rows, "CardStatus"), c.status);
    std::vector<std::string> counter;
    for (size_t i = 1; i <= c.listed.size(); ++i) counter.push_back(std::to_string(i));
    EXPECT_EQ(ColumnOf(rows, "recordid"), counter) << "numbered from 1 in each run";
  }
  // Listed but never written: still new to the next run.
  ResetStamps();
  EXPECT_EQ(RunClientCards({true, true}, peldll::NoProgress).rows.size(), 2u);
  EXPECT_TRUE(Exported(1).isBlank());
  EXPECT_TRUE(Exported(2).isBlank());
  // The stamp, once given, keeps a client from the next run of new clients.
  EXPECT_EQ(StampClientsExported({1, 2}, stamp), 2);
  EXPECT_EQ(Exported(1), stamp);
  EXPECT_EQ(Exported(2), stamp);
  EXPECT_EQ(Exported(3), Date::FromYmd(2025, 6, 30)) << "not named, not stamped";
  EXPECT_TRUE(RunClientCards({true, true}, peldll::NoProgress).rows.empty());
}

TEST_F(ClientExport, ACardCarriesTheClientAsTheImportReadsIt) {
  const peldll::ReportRows rows = RunClientCards({true, false}, peldll::NoProgress);
  ASSERT_EQ(rows.rows.size(), 3u);
  const std::pair<const char*, const char*> closed[] = {
      {"Clientref", "2"},     {"AddrPostcode", "800"}, {"ABN", "12345678901"}, {"AddrLine1", "1 Quay St"},
      {"AddrCity", "Darwin"}, {"AddrState", "NT"},     {"TaxCode", "GST"},     {"firstname", ""},
  };
  for (const auto& [column, value] : closed) EXPECT_EQ(ColumnOf(rows, column)[1], value) << column;
  const peldll::ReportStructure& shape = ClientCardShape();
  const auto limit = std::find_if(shape.begin(), shape.end(), [](const auto& c) { return c.name == "Limit"; });
  ASSERT_NE(limit, shape.end());
  EXPECT_EQ(rows.rows[1][static_cast<size_t>(limit - shape.begin())].number(), -1) << "the credit limit as it stands";
}

// A client another workstation holds is listed; the stamps are all written
// or none: it and the others named keep their dates, and the lock's
// refusal is told.
TEST_F(ClientExport, AHeldClientIsListedAndKeepsItsDate) {
  CLIENT other;
  for (bool more = other.goTop(); more && !other.eof() && other.fieldGet("CLIENTREF").number() != 1;)
    more = other.skip(1);
  ASSERT_FALSE(other.eof());
  pel3dll::RecordEdit held(other, pel3dll::EditMode::kLock, [](const std::string&, bool) {});
  ASSERT_TRUE(held);
  const size_t told = sink_.boxes.size();
  const peldll::ReportRows rows = RunClientCards({false, true}, peldll::NoProgress);
  EXPECT_EQ(ColumnOf(rows, "Clientname"), (std::vector<std::string>{"Smith  J & Co"}));
  EXPECT_EQ(StampClientsExported({1, 2}, Date::FromYmd(2026, 2, 1)), 0);
  EXPECT_TRUE(Exported(1).isBlank());
  EXPECT_TRUE(Exported(2).isBlank()) << "a file holding both cards is not told done with one stamped";
  ASSERT_GT(sink_.boxes.size(), told);
  EXPECT_NE(sink_.texts().back().find("Record In Use"), std::string::npos) << sink_.texts().back();
}

TEST_F(ClientExport, TheWindowWritesTheFileOfItsDay) {
  EXPORTCLIENTS* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Export Clients - CSV");
  EXPECT_FALSE(w->Box1()) << "Include Inactive Clients";
  EXPECT_TRUE(w->Box2()) << "Export New Clients Only";
  EXPECT_EQ(w->oBox1->text(), "Include Inactive Clients : ");
  for (QWidget* b : {static_cast<QWidget*>(w->oPreviewButton), static_cast<QWidget*>(w->oPrintButton),
                     static_cast<QWidget*>(w->oExportButton)})
    EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
  w->Box1(true);
  w->ProcessButton();
  EXPECT_TRUE(Exported(1).isBlank()) << "nothing is exported before the file is written";
  w->ExportBrowserButton();
  EXPECT_EQ(Exported(1), Date::Today());
  EXPECT_EQ(Exported(2), Date::Today());
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanClients-" + DATEYMD(Date::Today()) + ".txt.csv");
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  const std::string heading =
      "Co./Last Name,First Name,Card Id,Card Status,Addr 1 - Line 1,Addr 1 - Line 2,Addr 1 - Line 3,Addr 1 - Line "
      "4,Addr 1 - City,Addr 1 - State,Addr 1 - Postcode,Addr 1 - Country,Addr 1 - Phone No. 1,Addr 1 - Phone No. "
      "2,Addr 1 - Phone No. 3,Addr 1 - Fax No.,Addr 1 - Email,Addr 1 - WWW,Addr 1 - Contact Name,Addr 1 - "
      "Salutation,Notes,Tax Code,Credit Limit,Tax Id No.,Payment Method,Name On Card,Card Number,BSB,Account "
      "Number,Account Name,A.B.N.,A.B.N. Branch,Account,Comment,Record Id,Custom List 2\r\n";
  const std::string cards =
      "Closed Glass,,2,Y,1 Quay St,,,,Darwin,NT,800,,,,,,,,,,,GST,-1,,,,,,,,12345678901,,,,1,\r\n"
      "Smith  J & Co,,1,N,1 Quay St,,,,Darwin,NT,800,,,,,,,,,,,GST,0,,,,,,,,12345678901,,,,2,\r\n";
  EXPECT_EQ(file, heading + cards) << "the heading, then the new clients by name; no empty lines";
  EXPECT_EQ(sink_.texts().back(), path + " Created Successfully! - 2 record(s).");
}

// Two workstations list the new clients, then each writes its file: the
// second reads the stamps again as it writes and leaves out the cards the
// first wrote, told, so the package never imports a card twice.
TEST_F(ClientExport, TwoWindowsListingTheNewClientsWriteEachCardOnce) {
  EXPORTCLIENTS* a = Open();
  EXPORTCLIENTS* b = Open();
  ASSERT_TRUE(a && b && a != b);
  for (EXPORTCLIENTS* w : {a, b}) {
    w->Box1(true);
    w->ProcessButton();
    ASSERT_EQ(w->Table()->recCount(), 2u);
  }
  a->ExportBrowserButton();
  // Unticked after listing: its rows were still listed as new.
  b->Box2(false);
  // The second workstation's own temporary folder.
  const std::string other = folder_.sub("tmp2") + "/";
  std::filesystem::create_directories(other);
  pel3dll::SetTempPath(other);
  sink_.boxes.clear();
  b->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(other, "CorvanClients-" + DATEYMD(Date::Today()) + ".txt.csv");
  EXPECT_EQ(sink_.texts(),
            (std::vector<std::string>{"2 Client(s) Left Out - Exported On Another Workstation Meanwhile: 2, 1",
                                      path + " Created Successfully! - 0 record(s)."}));
  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(file.find("Closed Glass"), std::string::npos) << file;
  EXPECT_EQ(file.find("Smith"), std::string::npos) << file;
}

// Export To CSV of the new clients with the stamps' writes refused (the
// data disk full after Process, or filled part way through the stamps):
// every card in a file told done is stamped, or no file is left and the
// user is told once why; the next export lists exactly what no finished
// file holds.
TEST_F(ClientExport, AFileIsToldDoneOnlyWhenEveryCardInItIsStamped) {
  const struct {
    const char* name;
    int passed;  // writes into CLIENT let through; -1: none refused
  } cases[] = {{"the data disk full after Process", 0}, {"a stamp refused part way", 1}, {"stamps written", -1}};
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanClients-" + DATEYMD(Date::Today()) + ".txt.csv");
  const std::vector<std::string> listed{"Closed Glass", "Smith  J & Co"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPORTCLIENTS* w = Open();
    ASSERT_NE(w, nullptr);
    w->Box1(true);
    w->ProcessButton();
    ASSERT_EQ(w->Table()->recCount(), 2u);
    sink_.boxes.clear();
    {
      glass_testing::RefusedWrites full("CLIENT", c.passed);
      w->ExportBrowserButton();
      if (c.passed >= 0) {
        EXPECT_GT(full.asked(), c.passed) << "the refusal was met";
      }
    }
    const std::vector<std::string> rest = ColumnOf(RunClientCards({true, true}, peldll::NoProgress), "Clientname");
    const bool told = !sink_.texts().empty() && sink_.texts().back() == path + " Created Successfully! - 2 record(s).";
    EXPECT_EQ(told, c.passed < 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    if (told) {
      std::ifstream in(path, std::ios::binary);
      const std::string file{std::istreambuf_iterator<char>(in), {}};
      for (const std::string& name : listed) EXPECT_NE(file.find(name), std::string::npos) << name;
      EXPECT_TRUE(rest.empty()) << "every card in the file is stamped";
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << "no file is left as done";
      EXPECT_EQ(rest, listed) << "the next export lists them all again";
      ASSERT_EQ(sink_.texts().size(), 1u) << "told once";
      EXPECT_EQ(sink_.texts()[0].find("Already in Use"), std::string::npos) << sink_.texts()[0];
      EXPECT_NE(sink_.texts()[0].find("No Space Left On Device"), std::string::npos) << sink_.texts()[0];
    }
    w->parentWidget()->close();
  }
}

// A file kept (the overwrite refused) writes nothing, so no client counts as
// exported; the next run lists them again.
TEST_F(ClientExport, NoClientIsStampedWhenTheFileIsNotWritten) {
  EXPORTCLIENTS* w = Open();
  ASSERT_NE(w, nullptr);
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanClients-" + DATEYMD(Date::Today()) + ".txt.csv");
  { std::ofstream(path) << "older file\r\n"; }
  sink_.answer = false;
  w->ProcessButton();
  w->ExportBrowserButton();
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "older file\r\n");
  EXPECT_TRUE(Exported(1).isBlank());
  EXPECT_EQ(RunClientCards({false, true}, peldll::NoProgress).rows.size(), 1u) << "still new";
}

// A line break, tab or other control character typed into a client's
// fields never reaches the file: each card stays one line.
TEST_F(ClientExport, ControlCharactersAreDroppedFromEveryCell) {
  CLIENT c;
  pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
  ASSERT_TRUE(add && add.put("CLIENTREF", Value(4.0)) && add.put("SEARCHNAME", Value(std::string("Bay\r\nGlass"))) &&
              add.put("STREET1", Value(std::string("2 Wharf\tRd\x01"))) &&
              add.put("EMAIL", Value(std::string("a@b.au\n"))));
  ASSERT_TRUE(add.commit());
  const peldll::ReportRows rows = RunClientCards({false, true}, peldll::NoProgress);
  EXPECT_EQ(ColumnOf(rows, "Clientname"), (std::vector<std::string>{"BayGlass", "Smith  J & Co"}));
  EXPECT_EQ(ColumnOf(rows, "AddrLine1")[0], "2 WharfRd");
  EXPECT_EQ(ColumnOf(rows, "Email")[0], "a@b.au");
  EXPECT_EQ(ExportField("x\x1f\x7fy").text(), "xy");
}

TEST_F(ClientExport, IsRefusedWithoutTheAccountsModule) {
  app_->nSecurity = static_cast<int32_t>(didodevo::rights::kOrderEntry);
  EXPECT_EQ(Shell().runCommand("EXPORTCLIENTS"), gui::Answered::kRefused);
}

// Reports > Export > Clients on the Accounts Receivable bar of the full
// edition, chosen as a user chooses it (and pictured there after a run).
class ClientExportLine : public ClientExport {
 protected:
  ClientExportLine() { edition_ = didodevo::kFullEdition; }
};

TEST_F(ClientExportLine, OpensFromItsLineOnTheAccountsBar) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("EXPORTCLIENTS"));
  auto* w = OpenedWindow<EXPORTCLIENTS>();
  ASSERT_NE(w, nullptr);
  w->Box1(true);
  w->ProcessButton();
  EXPECT_EQ(w->Table()->recCount(), 2u) << "the new clients, the inactive one included";
  w->parentWidget()->resize(1250, 560);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/%2").arg(dir, "export-clients.png"), "PNG"));
  }
}

}  // namespace
}  // namespace didodevo::reports
