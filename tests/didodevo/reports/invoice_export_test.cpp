// Reports > Export > Invoices and Receipts and Credits through the running
// program: the sales of the invoiced-date range in date order (remakes only
// when asked), each sale's amount before tax, and the file with an empty line
// after each line; the payments window listing nothing and failing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "didodevo/clients/client_rules.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/invexp.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/reports/invoice_export_run.h"
#include "didodevo/reports/windows/client_export.h"
#include "didodevo/reports/windows/invoice_export.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/menu_line.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/didodevo/app/shell_picture.h"
#include "helpers/pel3dll/record_lock.h"
#include "platform/xbase/read_failure.h"
#include "tests/support/account_check.h"
#include "tests/support/damaged_index.h"
#include "tests/support/held_elsewhere.h"
#include "tests/support/refused_writes.h"
#include "tests/support/unreadable_table.h"

namespace didodevo::reports {
namespace {

using runtime::Date;
using runtime::Value;

struct Sale {
  double order;
  Date invoiced;
  double cost, delivery, tax, ncr;
  Date promised;
};

class InvoiceExport : public shelltest::ProgramShell {
 protected:
  // Its invoices are written as rows.
  glass_test::AccountsLeftOff leftOff_{"Its invoices are written as rows."};

 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    peldll::ModuleID(didodevo::clients::kModuleAccounts);
    temp_ = folder_.sub("tmp");
    pel3dll::SetTempPath(temp_);
    {
      CLIENT c;
      pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("CLIENTREF", Value(7.0)) &&
                  add.put("SEARCHNAME", Value(std::string("Harbour Glass, North"))));
      ASSERT_TRUE(add.commit());
    }
    const Date feb = Date::FromYmd(2026, 2, 1);
    const Sale sales[] = {
        {601, feb.addDays(2), 100, 15.5, 11.55, 0, feb.addDays(9)},
        {602, feb.addDays(9), 40, 0, 4, 5, feb.addDays(12)},  // a remake
        {603, feb.addDays(-2), 10, 0, 1, 0, Date()},          // invoiced in January
        {604, Date(), 20, 0, 2, 0, Date()},                   // not invoiced
        {605, feb.addDays(27), 50, 0, 5, 0, Date()},
    };
    INVOICE orders;
    for (const Sale& s : sales) {
      pel2dll::RecordEdit add(orders, pel2dll::EditMode::kAppend);
      ASSERT_TRUE(add && add.put("ORDER", Value(s.order)) && add.put("CLIENTREF", Value(7.0)) &&
                  add.put("PRINTEDI", Value(s.invoiced)) && add.put("COST", Value(s.cost)) &&
                  add.put("DELIVCHG", Value(s.delivery)) && add.put("STAX", Value(s.tax)) &&
                  add.put("NCRREF", Value(s.ncr)) && add.put("TOBEDEL", Value(s.promised)) &&
                  add.put("CUSTORDNO", Value(std::string("PO ") + runtime::NTrim(s.order))));
      ASSERT_TRUE(add.commit());
    }
  }
  void TearDown() override { peldll::ModuleID(-1); }
  static std::vector<double> Column(const peldll::ReportRows& rows, const char* name) {
    const peldll::ReportStructure& shape = SalesFileShape();
    const auto at = std::find_if(shape.begin(), shape.end(), [&](const auto& c) { return c.name == name; });
    std::vector<double> out;
    for (const peldll::ReportRow& r : rows.rows) out.push_back(r[static_cast<size_t>(at - shape.begin())].number());
    return out;
  }
  template <class W>
  W* Open(const char* symbol) {
    EXPECT_EQ(Shell().runCommand(symbol), gui::Answered::kCreated);
    QMdiSubWindow* frame = Shell().mdiArea()->activeSubWindow();
    return frame ? qobject_cast<W*>(frame->widget()) : nullptr;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  const Date first_ = Date::FromYmd(2026, 2, 1), last_ = Date::FromYmd(2026, 2, 28);
  std::string temp_;
};

TEST_F(InvoiceExport, TheRangesSalesInDateOrderTheRemakesWhenAsked) {
  const struct {
    bool ncrs;
    std::vector<double> orders;
  } cases[] = {{false, {601, 605}}, {true, {601, 602, 605}}};
  for (const auto& c : cases) {
    const peldll::ReportRows rows = RunSalesFile({first_, last_, c.ncrs}, peldll::NoProgress);
    EXPECT_EQ(Column(rows, "Invoice"), c.orders) << c.ncrs;
  }
  const peldll::ReportRows rows = RunSalesFile({first_, last_, false}, peldll::NoProgress);
  EXPECT_EQ(Column(rows, "Debit"), (std::vector<double>{115.5, 50})) << "goods and delivery before tax";
}

TEST_F(InvoiceExport, TheFileHasAnEmptyLineAfterEachLine) {
  auto* w = Open<EXPORTINVOICES>("EXPORTINVOICES");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Export Invoices - CSV");
  EXPECT_FALSE(w->Box1()) << "Include NCRs";
  EXPECT_EQ(w->eDate(), Date::Today().addDays(-Date::Today().day())) << "last month";
  w->sDate(first_);
  w->eDate(last_);
  w->ProcessButton();
  ASSERT_NE(w->Table(), nullptr);
  EXPECT_EQ(w->Table()->recCount(), 2u) << (sink_.texts().empty() ? "" : sink_.texts().back());
  w->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv");
  const std::string file = Read(path);
  ASSERT_FALSE(file.empty()) << path;
  std::vector<std::string> lines;
  for (size_t from = 0, at; (at = file.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(file.substr(from, at - from));
  ASSERT_EQ(lines.size(), 6u) << file;
  for (size_t i = 1; i < lines.size(); i += 2) EXPECT_EQ(lines[i], "") << i;
  EXPECT_EQ(lines[0].rfind("Co./Last Name,First Name,Addr 1 - Line 1,", 0), 0u) << lines[0];
  EXPECT_EQ(lines[2].rfind("Harbour Glass  North,,", 0), 0u) << lines[2];
  EXPECT_NE(lines[2].find(",601,03/02/2026,PO 601,,A,Invoice From CorvanGlass,41100,115.50,"), std::string::npos)
      << lines[2];
  EXPECT_NE(lines[4].find(",41100,50.00,,,,,," + runtime::DTOC(Date()) + ","), std::string::npos)
      << "an empty promised date: " << lines[4];
  EXPECT_EQ(lines[4].substr(lines[4].size() - 4), ",7,2") << "card id and record id";
  EXPECT_EQ(sink_.texts().back(), path + " Created Successfully! - 2 record(s).");
}

// Invoices in a written sales file are marked and left out of the next run,
// so the package never posts one twice; listing alone, or a file that was
// not written, marks nothing.
TEST_F(InvoiceExport, AnInvoiceWrittenOnceIsNotExportedAgain) {
  auto* w = Open<EXPORTINVOICES>("EXPORTINVOICES");
  ASSERT_NE(w, nullptr);
  w->sDate(first_);
  w->eDate(last_);
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv");
  { std::ofstream(path) << "older file\r\n"; }
  sink_.answer = false;  // keep the older file: nothing is written
  w->ProcessButton();
  w->ExportBrowserButton();
  EXPECT_EQ(Read(path), "older file\r\n");
  EXPECT_EQ(Column(RunSalesFile({first_, last_, true}, peldll::NoProgress), "Invoice"),
            (std::vector<double>{601, 602, 605}))
      << "nothing marked";
  sink_.answer = true;
  w->ProcessButton();
  ASSERT_TRUE(w->Table()->goTop());
  w->ExportBrowserButton();
  EXPECT_EQ(sink_.texts().back(), path + " Created Successfully! - 2 record(s).");
  EXPECT_EQ(Column(RunSalesFile({first_, last_, true}, peldll::NoProgress), "Invoice"), (std::vector<double>{602}))
      << "only the remake, never written, is left";
  w->ProcessButton();
  EXPECT_EQ(w->Table()->recCount(), 0u) << "a second export of the range posts nothing again";
  EXPECT_EQ(StampInvoicesExported({601, 602}, first_), 1) << "601 keeps its first mark";
}

// Two workstations list one month's invoices, then each writes its file:
// the second reads the marks again as it writes, holds no invoice the first
// wrote and says so, so the package never posts a sale twice.
TEST_F(InvoiceExport, TwoWindowsListingOneMonthWriteEachInvoiceOnce) {
  auto* a = Open<EXPORTINVOICES>("EXPORTINVOICES");
  auto* b = Open<EXPORTINVOICES>("EXPORTINVOICES");
  ASSERT_TRUE(a && b && a != b);
  for (EXPORTINVOICES* w : {a, b}) {
    w->sDate(first_);
    w->eDate(last_);
    w->ProcessButton();
    ASSERT_EQ(w->Table()->recCount(), 2u);
  }
  const std::string name = "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv";
  a->ExportBrowserButton();
  EXPECT_EQ(sink_.texts().back(), pel3dll::CreateFilePath(temp_, name) + " Created Successfully! - 2 record(s).");
  const std::string other = folder_.sub("tmp2");  // the second workstation's own temporary folder
  pel3dll::SetTempPath(other);
  sink_.boxes.clear();
  b->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(other, name);
  EXPECT_EQ(sink_.texts(),
            (std::vector<std::string>{"2 Invoice(s) Left Out - Exported On Another Workstation Meanwhile: 601, 605",
                                      path + " Created Successfully! - 0 record(s)."}));
  const std::string file = Read(path);
  EXPECT_EQ(file.find(",601,"), std::string::npos) << file;
  EXPECT_EQ(file.find(",605,"), std::string::npos) << file;
}

// The marks, the invoices or their clients unreadable (another workstation
// holding the table exclusively, as a Re-index or a Pack holds it, or an
// index of it damaged): the run lists nothing and says which table, rather
// than list again invoices already posted, or leave some out; a damaged
// index the walk does not meet gives exactly the sound folder's rows.
TEST_F(InvoiceExport, AnUnreadableTableIsRefusedNamingItAndListsNothing) {
  for (const double ref : {8.0, 9.0}) {
    CLIENT c;
    pel2dll::RecordEdit add(c, pel2dll::EditMode::kAppend);
    ASSERT_TRUE(add && add.put("CLIENTREF", Value(ref)) && add.put("SEARCHNAME", Value(std::string("Other"))));
    ASSERT_TRUE(add.commit());
  }
  ASSERT_EQ(StampInvoicesExported({601, 603, 605}, first_), 3);
  const std::vector<double> sound{602};
  ASSERT_EQ(Column(RunSalesFile({first_, last_, true}, peldll::NoProgress), "Invoice"), sound);
  const std::string folder = data_ + "/";
  const struct {
    const peldll::TableDesc* table;
    const char* tag;
  } tables[] = {
      {&INVEXP::Description(), "ORDER"}, {&INVOICE::Description(), "IDATE"}, {&CLIENT::Description(), "CLREF"}};
  for (const auto& t : tables) {
    const std::string name = glass_testing::HeldName(*t.table);
    const std::string dbf = os::FindFileNoCase(folder + t.table->Spec().file);
    ASSERT_FALSE(dbf.empty()) << name;
    {
      SCOPED_TRACE(name + " held elsewhere");
      glass_testing::HeldElsewhere other(dbf);
      ASSERT_TRUE(other.held());
      const peldll::ReportRows rows = RunSalesFile({first_, last_, true}, peldll::NoProgress);
      EXPECT_TRUE(rows.rows.empty());
      EXPECT_NE(rows.refused.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
          << rows.refused;
    }
    const std::string cdx = os::FindFileNoCase(std::filesystem::path(dbf).replace_extension(".cdx").string());
    ASSERT_FALSE(cdx.empty()) << name;
    const std::string intact = Read(cdx);
    uint32_t records = 0;
    {
      xbase::Table table;
      ASSERT_TRUE(table.open(dbf, {.readOnly = true, .structuralIndex = false}).ok());
      records = table.recCount();
    }
    for (const glass_testing::TagDamage damage :
         {glass_testing::TagDamage::kRootPastTheEnd, glass_testing::TagDamage::kKeysOutOfOrder,
          glass_testing::TagDamage::kRecordPastTheTable, glass_testing::TagDamage::kKeyCountLowered,
          glass_testing::TagDamage::kRecordsSwapped, glass_testing::TagDamage::kEntryTakenOut}) {
      SCOPED_TRACE(name + "'s order " + t.tag + " with " + glass_testing::TagDamageName(damage));
      ASSERT_TRUE(glass_testing::DamageTag(cdx, t.tag, damage, records));
      xbase::ClearReadFailures();  // the run: a command of its own
      peldll::ReportRows rows = RunSalesFile({first_, last_, true}, peldll::NoProgress);
      // The report window shows, in place of the rows, a read that stands
      // failed (a tag short of its table is told as its order is chosen).
      if (rows.refused.empty()) rows.refused = pel3dll::ReadFailureText();
      if (!rows.refused.empty()) rows.rows.clear();
      if (damage == glass_testing::TagDamage::kRecordsSwapped && std::string(t.tag) == "ORDER") {
        EXPECT_FALSE(rows.refused.empty()) << "the marks' seeks land on other invoices' marks";
      }
      if (rows.refused.empty()) {
        EXPECT_EQ(Column(rows, "Invoice"), sound) << "neither refused nor the sound folder's rows";
      } else {
        EXPECT_TRUE(rows.rows.empty());
        EXPECT_NE(rows.refused.find("File : " + name + " Could Not Be Read"), std::string::npos) << rows.refused;
        EXPECT_NE(rows.refused.find("glass-setup --repair"), std::string::npos) << rows.refused;
      }
      std::ofstream(cdx, std::ios::binary | std::ios::trunc) << intact;
    }
  }
  // The marks held elsewhere: nothing is marked, and the window says why.
  const std::string marks = os::FindFileNoCase(folder + INVEXP::Description().Spec().file);
  const std::string before = Read(marks);
  {
    glass_testing::HeldElsewhere other(marks);
    ASSERT_TRUE(other.held());
    sink_.boxes.clear();
    EXPECT_EQ(StampInvoicesExported({602}, first_), 0);
    ASSERT_FALSE(sink_.texts().empty());
    EXPECT_NE(sink_.texts().back().find("File : INVEXP Is In Use On Another Workstation"), std::string::npos)
        << sink_.texts().back();
  }
  EXPECT_EQ(Read(marks), before);
}

// Every table of the folder made unreadable in turn: the run refuses
// naming it, or gives exactly the sound folder's rows.
TEST_F(InvoiceExport, EveryTableMadeUnreadableInTurnIsRefusedByNameOrReadsAsSound) {
  ASSERT_EQ(StampInvoicesExported({601}, first_), 1);
  const auto text = [](const peldll::ReportRows& rows) {
    std::vector<std::string> out;
    for (const peldll::ReportRow& r : rows.rows) {
      std::string line;
      for (const Value& v : r)
        line += (v.isNumber() ? runtime::NTrim(v.number())
                 : v.isDate() ? runtime::DTOS(v.date())
                 : v.isText() ? v.text()
                              : std::string()) +
                "|";
      out.push_back(line);
    }
    return out;
  };
  const std::vector<std::string> sound = text(RunSalesFile({first_, last_, true}, peldll::NoProgress));
  ASSERT_EQ(sound.size(), 2u);
  for (const std::string& file : glass_testing::FolderTables(data_)) {
    const std::string name = glass_testing::TableName(file);
    SCOPED_TRACE(name + " unreadable");
    glass_testing::UnreadableTable gone(file);
    const peldll::ReportRows rows = RunSalesFile({first_, last_, true}, peldll::NoProgress);
    if (rows.refused.empty()) {
      EXPECT_EQ(text(rows), sound);
    } else {
      EXPECT_TRUE(rows.rows.empty());
      EXPECT_NE(rows.refused.find("File : " + name + " Is In Use On Another Workstation"), std::string::npos)
          << rows.refused;
    }
  }
}

TEST_F(InvoiceExport, ThePaymentsWindowListsNothingAndItsFileFailsNothing) {
  auto* w = Open<EXPORTPAYMENTS>("EXPORTPAYMENTS");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Export Payments - CSV");
  w->ProcessButton();
  w->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanPayments" + DATEYMD(Date::Today()) + ".txt.csv");
  EXPECT_EQ(Read(path), "");
  EXPECT_EQ(sink_.texts().back(), path + " Created Successfully! - 0 record(s).");
}

// Export To CSV with the marks' writes refused (the data disk full after
// Process, or filled part way through the marks): every invoice in a file
// told done is marked, or no file is left and the user is told once why;
// the next export lists exactly what no finished file holds.
TEST_F(InvoiceExport, AFileIsToldDoneOnlyWhenEveryInvoiceInItIsMarked) {
  const struct {
    const char* name;
    int passed;  // writes into INVEXP let through; -1: none refused
  } cases[] = {{"the data disk full after Process", 0}, {"a mark refused part way", 1}, {"marks written", -1}};
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv");
  const std::vector<double> listed{601, 605};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = Open<EXPORTINVOICES>("EXPORTINVOICES");
    ASSERT_NE(w, nullptr);
    w->sDate(first_);
    w->eDate(last_);
    w->ProcessButton();
    ASSERT_EQ(w->Table()->recCount(), 2u);
    sink_.boxes.clear();
    {
      glass_testing::RefusedWrites full("INVEXP", c.passed);
      w->ExportBrowserButton();
      if (c.passed >= 0) {
        EXPECT_GT(full.asked(), c.passed) << "the refusal was met";
      }
    }
    const std::vector<double> rest = Column(RunSalesFile({first_, last_, false}, peldll::NoProgress), "Invoice");
    const bool told = !sink_.texts().empty() && sink_.texts().back() == path + " Created Successfully! - 2 record(s).";
    EXPECT_EQ(told, c.passed < 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    if (told) {
      const std::string file = Read(path);
      for (const double o : listed) EXPECT_NE(file.find("," + runtime::NTrim(o) + ","), std::string::npos) << o;
      EXPECT_TRUE(rest.empty()) << "every invoice in the file is marked";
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

// An invoice re-totalled on another workstation between Process and Export
// goes out at its amount as it stands, told; the others as listed.
TEST_F(InvoiceExport, AnInvoiceReTotalledSinceProcessGoesOutAtItsAmountNow) {
  auto* w = Open<EXPORTINVOICES>("EXPORTINVOICES");
  ASSERT_NE(w, nullptr);
  w->sDate(first_);
  w->eDate(last_);
  w->ProcessButton();
  ASSERT_EQ(w->Table()->recCount(), 2u);
  {
    INVOICE other;  // written as the re-total writes it
    for (bool more = other.goTop(); more && !other.eof(); more = other.skip(1)) {
      if (other.fieldGet("ORDER").number() != 601) continue;
      ASSERT_TRUE(other.table().lockRecord());
      ASSERT_TRUE(other.fieldPut("COST", Value(140.0)) && other.fieldPut("STAX", Value(15.55)));
      ASSERT_TRUE(other.table().commit().ok());
      other.table().unlock();
    }
  }
  sink_.boxes.clear();
  w->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(temp_, "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv");
  const std::string file = Read(path);
  EXPECT_NE(file.find(",601,03/02/2026,PO 601,,A,Invoice From CorvanGlass,41100,155.50,"), std::string::npos) << file;
  EXPECT_NE(file.find(",41100,50.00,"), std::string::npos) << file;
  EXPECT_EQ(sink_.texts(),
            (std::vector<std::string>{"1 Invoice(s) Re-totalled Since Process - Written At Their Amount Now: 601",
                                      path + " Created Successfully! - 2 record(s)."}));
}

// The work table takes each column by its name, which the table knows
// without letter case: no two columns of a file may share one.
TEST_F(InvoiceExport, EachColumnHasAFieldNameOfItsOwn) {
  for (const peldll::ReportStructure* shape : {&SalesFileShape(), &ClientCardShape()}) {
    std::set<std::string> names;
    for (const peldll::ReportColumn& c : *shape) EXPECT_TRUE(names.insert(runtime::Upper(c.name)).second) << c.name;
  }
}

// Reports > Export > Invoices and Receipts and Credits on the Accounts
// Receivable bar of the full edition, chosen as a user chooses them (the
// sales file pictured after a run).
class InvoiceExportLine : public InvoiceExport {
 protected:
  InvoiceExportLine() { edition_ = didodevo::kFullEdition; }
};

TEST_F(InvoiceExportLine, OpenFromTheirLinesOnTheAccountsBar) {
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  Shell().move(0, 0);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("EXPORTPAYMENTS"));
  ASSERT_TRUE(shelltest::ChooseLine("EXPORTINVOICES"));
  auto* w = OpenedWindow<EXPORTINVOICES>();
  EXPECT_NE(OpenedWindow<EXPORTPAYMENTS>(), nullptr);
  ASSERT_NE(w, nullptr);
  w->sDate(first_);
  w->eDate(last_);
  w->Box1(true);
  w->ProcessButton();
  EXPECT_EQ(w->Table()->recCount(), 3u);
  w->parentWidget()->resize(1250, 560);
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(shelltest::ShellPicture(Shell()).save(QString("%1/export-invoices.png").arg(dir), "PNG"));
  }
}

// A lost file or a failed import: "Include Exported Invoices"
// lists the range's marked invoices again and the file holds them, their
// marks keeping their first day; off, the marks are read again as the file
// is written, so another workstation's run still posts none twice.
TEST_F(InvoiceExportLine, AnExportedPeriodIsListedAndWrittenAgainWhenAsked) {
  ASSERT_EQ(StampInvoicesExported({601}, first_), 1);  // a sales file written on 1 February, then lost
  ASSERT_EQ(Shell().runCommand("MODULEAR"), gui::Answered::kShell);
  shelltest::Activate(Shell());
  ASSERT_TRUE(shelltest::ChooseLine("EXPORTINVOICES"));
  auto* a = OpenedWindow<EXPORTINVOICES>();
  ASSERT_TRUE(shelltest::ChooseLine("EXPORTINVOICES"));
  auto* b = OpenedWindow<EXPORTINVOICES>();  // the other workstation's
  ASSERT_TRUE(a && b && a != b);
  auto* box = a->findChild<QCheckBox*>("Box2");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "Include Exported Invoices : ");
  {
    // The room the style leaves for the caption beside the box holds it.
    QStyleOptionButton o;
    o.initFrom(box);
    o.text = box->text();
    const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, box);
    EXPECT_GE(room.width(), box->fontMetrics().size(Qt::TextShowMnemonic, box->text()).width()) << "its caption cut";
  }
  EXPECT_FALSE(a->Box2()) << "off at opening";
  const auto listed = [](EXPORTINVOICES* w) {
    std::vector<double> orders;
    xbase::MemTable* t = w->Table();
    for (bool at = t && t->goTop(); at && !t->eof(); at = t->skip(1)) orders.push_back(t->fieldGet("INVOICE").number());
    return orders;
  };
  const struct {
    bool again;
    std::vector<double> orders;
  } cases[] = {{false, {605}}, {true, {601, 605}}};
  for (const auto& c : cases) {
    a->sDate(first_);
    a->eDate(last_);
    a->Box2(c.again);
    a->ProcessButton();
    EXPECT_EQ(listed(a), c.orders) << c.again;
  }
  b->sDate(first_);
  b->eDate(last_);
  b->ProcessButton();
  ASSERT_EQ(listed(b), (std::vector<double>{605}));
  b->Box2(true);  // ticked after its rows were listed: they stand as listed

  const std::string name = "CorvanInvoices" + DATEYMD(Date::Today()) + ".txt.csv";
  sink_.boxes.clear();
  a->ExportBrowserButton();
  const std::string path = pel3dll::CreateFilePath(temp_, name);
  EXPECT_EQ(sink_.texts(), (std::vector<std::string>{path + " Created Successfully! - 2 record(s)."}))
      << "nothing left out for being marked";
  const std::string file = Read(path);
  EXPECT_NE(file.find(",601,"), std::string::npos) << file;
  EXPECT_NE(file.find(",605,"), std::string::npos) << file;
  {
    INVEXP marks;
    ASSERT_TRUE(marks.isOpen() && marks.setOrder("ORDER"));
    for (const auto& [order, day] : {std::pair{601.0, first_}, std::pair{605.0, Date::Today()}}) {
      ASSERT_TRUE(marks.seek(Value(order))) << order;
      EXPECT_EQ(marks.fieldGet("MYOBEXP").date(), day) << order << ": a mark keeps its first day";
    }
    EXPECT_EQ(marks.recCount(), 2u);
  }

  const std::string other = folder_.sub("tmp2");
  pel3dll::SetTempPath(other);
  sink_.boxes.clear();
  b->ExportBrowserButton();
  EXPECT_EQ(sink_.texts(),
            (std::vector<std::string>{"1 Invoice(s) Left Out - Exported On Another Workstation Meanwhile: 605",
                                      pel3dll::CreateFilePath(other, name) + " Created Successfully! - 0 record(s)."}));
}

}  // namespace
}  // namespace didodevo::reports
