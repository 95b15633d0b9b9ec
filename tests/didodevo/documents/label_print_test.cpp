// The label run and the "Print Labels" dialog on a fixture order: every
// item its own print job through its own layout, glass, manufactured and
// assembly labels with their lines, the rack slots one per label, the
// layout choice (plain names only), and the dialog's counts and choices.
#include "didodevo/documents/windows/label_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/documents/windows/add_commands.h"
#include "didodevo/documents/windows/docket_print.h"
#include "didodevo/documents/windows/label_bulk.h"
#include "didodevo/documents/windows/label_print_dialog.h"
#include "didodevo/orders/document_services.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "peldll/tables/reports.h"
#include "platform/gui/commands.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/documents/answering_sink.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/refused_table.h"
#include "tests/support/test_paths.h"

namespace didodevo::documents {
namespace label_print_test {

using didodevo::testing::AddTo;
using runtime::Value;

// One QApplication serves the whole process and is never deleted; its arguments are static because
// it goes on referring to them. Only the tests that build widgets or render a PDF call this.
void GuiApp() {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

using shelltest::PdfText;

// What a print job found in LABEL when it was printed.
struct Printed {
  // A copy, so the job can be checked after the print call has returned.
  LabelJob job;
  std::vector<std::vector<std::string>> rows;  // LINE1..LINE20, RACK, SLOT, GLASSTYPE, CERTID, STAMPPOS
};

// Sets up order 700 for client SMITH, order 701, three stations and five stock products, without
// any items: each test enters its own with Item. Recorder then keeps every print job with the
// label rows it found, in printed_.
class LabelPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    pel2dll::SetMessageSink(&sink_);
    // The pause does nothing, so a test that meets a record locked elsewhere is not held up by it.
    pel3dll::SetLockPause([](int) {});
    // The tables must exist in the data folder before the rows below can be added.
    for (const peldll::TableDesc* d :
         {&INVOICE::Description(), &DELIVERYBASE::Description(), &DELSERV::Description(), &CLIENT::Description(),
          &GLASS::Description(), &GCP::Description(), &STATION::Description(), &STOCK::Description(),
          &RACKSLOT::Description(), &SLOTS::Description(), &RACKS::Description(), &RUNAREA::Description(),
          &peldll::Reports::Description()})
      folder_.Create(*d);
    report_ = folder_.path() + "rep/";
    std::filesystem::create_directory(report_);
    pel3dll::SetRepPath(report_);
    GLASS glass;
    // The company name ends in blanks on purpose: an assembly label must show it trimmed, as
    // "Corvan Glass Pty".
    AddTo(glass, {{"LABELMAX", 0.0}, {"COMPANY", "Corvan Glass Pty  "}});
    GCP gcp;
    AddTo(gcp, {{"CERTID", "SAI123"}, {"ASSTANDARD", "AS2208"}, {"GLASSGRADE", "Grade A"}});
    CLIENT c;
    // LABELTEMP is the client's own layout; the dialog offers it as "Client Specific Label".
    AddTo(c, {{"CLIENTREF", 1.0}, {"SEARCHNAME", "SMITH"}, {"LABELTEMP", "smithlab"}});
    INVOICE inv;
    AddTo(inv, {{"ORDER", 700.0}, {"CLIENTREF", 1.0}, {"CUSTORDNO", "PO-9"}, {"AREAREF", 5.0}});
    AddTo(inv, {{"ORDER", 701.0}, {"CLIENTREF", 1.0}});
    RUNAREA areas;
    AddTo(areas, {{"AREAREF", 5.0}, {"AREANAME", "North Shore"}});
    STATION st;
    // The letters and sequences make up the station line of a label: C, E, A in the order 1, 2, 5.
    // Station 10 names its layout in LABELFILEC, the one used for the cutting station, and station
    // 50 in LABELFILE, used for the assembly station.
    AddTo(st, {{"STATIONREF", 10.0}, {"LABELLET", "C"}, {"STATSEQ", 1.0}, {"LABELFILEC", "cutlabel"}});
    AddTo(st, {{"STATIONREF", 20.0}, {"LABELLET", "E"}, {"STATSEQ", 2.0}});
    // Mixed case and a trailing blank, so the test can see the name arrive as "framelab".
    AddTo(st, {{"STATIONREF", 50.0}, {"LABELLET", "A"}, {"STATSEQ", 5.0}, {"LABELFILE", "FrameLab "}});
    STOCK stock;
    // TYPE tells the label kinds apart: products of TYPE 1 get glass labels, the one of TYPE 3 a
    // manufactured label.
    AddTo(stock, {{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", "Clear Float"}, {"THICK", 6.0}});
    AddTo(stock, {{"PRODUCTREF", 2.0}, {"TYPE", 3.0}, {"PRODUCT", "Shower Screen"}, {"THICK", 10.0}});
    // LABELBAR keeps this product off labels altogether.
    AddTo(stock, {{"PRODUCTREF", 3.0}, {"TYPE", 1.0}, {"PRODUCT", "Offcut"}, {"LABELBAR", true}});
    AddTo(stock, {{"PRODUCTREF", 4.0}, {"TYPE", 1.0}, {"PRODUCT", "Mirror"}, {"LABELFILE", "mirrorlab"}});
    // A layout name must be a plain name; one with a folder in it has to be passed over for the
    // next choice.
    AddTo(stock, {{"PRODUCTREF", 5.0}, {"TYPE", 1.0}, {"PRODUCT", "Tinted"}, {"LABELFILE", "../../etc/evil"}});
  }
  void TearDown() override {
    pel2dll::SetMessageSink(nullptr);
    pel3dll::SetLockPause({});
    pel3dll::SetRepPath("");
  }
  // An order item; returns its record number.
  static std::uint32_t Item(double order, double delref, double stock, double pieces,
                            std::initializer_list<didodevo::testing::Cell> more = {}) {
    // BLOCKS is the delref less 2000, so item 2001 of order 700 is item 1 and its labels read
    // "700/1x...". The defaults are 1000 by 500 with TRANTYPE 3, an ordinary item.
    DELIVERY d;
    EXPECT_TRUE(d.table().append());
    for (const auto& [column, value] : std::initializer_list<didodevo::testing::Cell>{{"ORDER", Value(order)},
                                                                                      {"DELREF", Value(delref)},
                                                                                      {"BLOCKS", Value(delref - 2000)},
                                                                                      {"PRODUCTREF", Value(stock)},
                                                                                      {"PIECES", Value(pieces)},
                                                                                      {"LENGTH", Value(1000.0)},
                                                                                      {"WIDTH", Value(500.0)},
                                                                                      {"TRANTYPE", Value(3.0)}})
      EXPECT_TRUE(d.fieldPut(column, value)) << column;
    // Put after the defaults, so a cell given by the test wins, such as TRANTYPE 1 for a payment
    // line.
    for (const auto& [column, value] : more) EXPECT_TRUE(d.fieldPut(column, value)) << column;
    EXPECT_TRUE(d.table().commit().ok());
    return d.recNo();
  }
  // A print hook that reads what each job's LABEL holds.
  std::function<void(const LabelJob&)> Recorder() {
    // Reads the table while the job is being printed, because LABEL holds only that job's rows and
    // the next item fills it anew. If the table cannot be opened the job is still kept, with no
    // rows, and the row counts in the tests fail.
    return [this](const LabelJob& job) {
      Printed p{job, {}};
      xbase::Table t;
      if (t.open(report_ + "Label.dbf").ok())
        for (t.goTop(); !t.eof(); t.skip()) {
          std::vector<std::string> row;
          // LINE1 lands at index 0, so label line n is row[n - 1] in the checks.
          for (int i = 1; i <= 20; ++i) row.push_back(runtime::Trim(t.fieldGet("LINE" + std::to_string(i)).text()));
          row.push_back(runtime::Trim(t.fieldGet("RACK").text()));
          // A label without a slot reads "0" here, not an empty string.
          row.push_back(std::to_string(static_cast<int>(t.fieldGet("SLOT").number())));
          row.push_back(runtime::Trim(t.fieldGet("GLASSTYPE").text()));
          row.push_back(runtime::Trim(t.fieldGet("CERTID").text()));
          row.push_back(runtime::Trim(t.fieldGet("STAMPPOS").text()));
          p.rows.push_back(std::move(row));
        }
      printed_.push_back(std::move(p));
    };
  }
  // The columns after the 20 lines, in the order Recorder adds them.
  static constexpr std::size_t kRack = 20, kSlot = 21, kType = 22, kCert = 23;

  didodevo::testing::DataFolder folder_;
  didodevo::testing::ShownSink sink_;
  std::string report_;
  std::vector<Printed> printed_;
};

TEST_F(LabelPrint, EveryItemIsItsOwnPrintJobThroughItsOwnLayout) {
  Item(700, 2001, 1, 2, {{"CUTSTAT", Value(10.0)}});  // the cutting station's layout
  Item(700, 2002, 4, 1, {{"CUTSTAT", Value(10.0)}});  // the stock's own layout comes first
  Item(700, 2003, 3, 5);                              // label-barred: nothing
  Item(700, 2004, 5, 1);                              // a layout path from a record is not used
  Item(700, 2005, 2, 3);                              // manufactured
  Item(700, 2006, 1, 4, {{"TRANTYPE", Value(1.0)}});  // a payment line: no label
  Item(700, 2007, 1, 2, {{"TRANTYPE", Value(4.0)}});  // a contract item is labelled
  Item(701, 2101, 1, 9);                              // another order
  // Without a list of records the printer takes the whole order.
  LabelPrinter printer(700);
  printer.print = Recorder();
  // Mode 1 is a preview and mode 2 a print; true asks for one label per piece, false for one per
  // line item.
  printer.PRINTALL(1, true);
  // 2003, 2006 and 2101 must give no job at all. 2004 and 2007 have no cutting station and no
  // usable layout of their own, so they fall to "replabel", as does the manufactured 2005.
  struct Want {
    std::int64_t delref;
    const char* layout;
    std::size_t rows;
  } want[] = {{2001, "cutlabel", 2},
              {2002, "mirrorlab", 1},
              {2004, "replabel", 1},
              {2005, "replabel", 3},
              {2007, "replabel", 2}};
  ASSERT_EQ(printed_.size(), std::size(want));
  for (std::size_t i = 0; i < printed_.size(); ++i) {
    EXPECT_EQ(printed_[i].job.delref, want[i].delref);
    EXPECT_EQ(printed_[i].job.layout, want[i].layout) << want[i].delref;
    EXPECT_EQ(printed_[i].rows.size(), want[i].rows) << want[i].delref << ": only this item's rows";
    EXPECT_EQ(printed_[i].job.mode, 1);
    EXPECT_EQ(printed_[i].job.copies, 1);
  }

  // The dialog's choice, then an override, win over the stock and station.
  printed_.clear();
  // The trailing blank must be trimmed before the name is used.
  printer.layoutChoice = "chosen ";
  printer.PRINTALL(2, false);
  ASSERT_EQ(printed_.size(), 5u);
  for (const Printed& p : printed_) {
    EXPECT_EQ(p.job.layout, "chosen");
    EXPECT_EQ(p.rows.size(), 1u) << "one label per line item";
    EXPECT_EQ(p.job.mode, 2);
  }
  printed_.clear();
  // The second SETLABEL does not leave "tagout" standing, and the choice with a backslash is
  // refused as well. With both out of the way item 2001 falls back to its cutting station's
  // "cutlabel".
  printer.SETLABEL("tagout");
  printer.SETLABEL("/tmp/elsewhere");  // a folder is refused: the override is cleared
  printer.layoutChoice = "..\\up";
  printer.PRINTALL(2, false);
  ASSERT_FALSE(printed_.empty());
  EXPECT_EQ(printed_[0].job.layout, "cutlabel");
  printed_.clear();
  // A good override wins over the dialog's choice, which still holds the refused name here.
  printer.SETLABEL("tagout");
  printer.PRINTALL(2, false);
  ASSERT_FALSE(printed_.empty());
  EXPECT_EQ(printed_[0].job.layout, "tagout");
}

TEST_F(LabelPrint, TheListedItemsGetTheCountAskedForInTheirListOrder) {
  const std::uint32_t a = Item(700, 2001, 1, 6);
  const std::uint32_t b = Item(700, 2002, 1, 10);
  // CUTFLAG makes the item an assembly, which is labelled by its own rules.
  const std::uint32_t asm_ = Item(700, 2003, 1, 4, {{"CUTFLAG", Value(true)}});
  struct Case {
    int count;
    std::vector<std::pair<std::int64_t, std::size_t>> jobs;  // delref, rows
    const char* rule;
  } cases[] = {
      {6, {{2002, 6}, {2001, 6}, {2003, 4}}, "the count applies to every listed item"},
      {0, {{2003, 4}}, "no sheets: only the assembly, which counts its own pieces"},
  };
  // With a count of 6, the item of 10 pieces gets 6 labels and the assembly keeps its 4. The jobs
  // come in the order b, a, assembly as listed, not in record order.
  for (const Case& c : cases) {
    printed_.clear();
    LabelPrinter printer(700, {b, a, asm_});
    printer.print = Recorder();
    printer.PRINTONE(2, true, c.count);
    ASSERT_EQ(printed_.size(), c.jobs.size()) << c.rule;
    for (std::size_t i = 0; i < c.jobs.size(); ++i) {
      EXPECT_EQ(printed_[i].job.delref, c.jobs[i].first) << c.rule;
      EXPECT_EQ(printed_[i].rows.size(), c.jobs[i].second) << c.rule;
    }
  }
}

// A label row LABEL refuses stops that item's labels: told, no job sent
// short; a glass item and an assembly alike.
TEST_F(LabelPrint, LabelsTheirTableCannotHoldAreToldAndNotPrinted) {
  const std::uint32_t sheet = Item(700, 2001, 1, 3);
  const std::uint32_t assembly = Item(700, 2003, 1, 2, {{"CUTFLAG", Value(true)}});
  // In force until the end of the test, so both items below meet a label table that takes no rows.
  glass_testing::RefusedTable refused("Label.dbf");
  for (const std::uint32_t rec : {sheet, assembly}) {
    printed_.clear();
    sink_.shown.clear();
    LabelPrinter printer(700, {rec});
    printer.print = Recorder();
    printer.PRINTONE(2, true, 3);
    // No job may go out at all, rather than one with fewer labels than asked for.
    EXPECT_TRUE(printed_.empty()) << rec;
    ASSERT_FALSE(sink_.shown.empty()) << rec;
    // rfind from position 0 finds the text only at the very start, so this checks how the message
    // begins.
    EXPECT_EQ(sink_.shown.back().rfind("Labels Not Printed - ", 0), 0u) << sink_.shown.back();
  }
}

TEST_F(LabelPrint, TheGlassLabelsLinesRackSlotsAndStamp) {
  GCP gcp;
  gcp.goTop();
  ASSERT_TRUE(pel3dll::TryLock(gcp, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(gcp.fieldPut("USESTATLAB", Value(true)));
  ASSERT_TRUE(pel3dll::ReleaseTable(gcp, 0).ok);
  // Toughened at station 50, so the label carries the stamp and the letter A besides the C of its
  // cutting station. Item 2002 is cut only and must stay without a stamp.
  Item(700, 2001, 1, 5, {{"CUTSTAT", Value(10.0)}, {"TOUGHSTAT", Value(50.0)}});
  Item(700, 2002, 1, 2, {{"CUTSTAT", Value(10.0)}});
  DELSERV services;
  AddTo(services, {{"DELREF", 2001.0}, {"COMMENTS", "Polish"}, {"COMMENT2", "all edges"}, {"STATIONREF", 20.0}});
  AddTo(services, {{"DELREF", 2001.0}, {"COMMENTS", "Hidden"}, {"LNOLABEL", true}, {"STATIONREF", 10.0}});
  RACKS racks;
  AddTo(racks, {{"RACKREF", 1.0}, {"RACKNAME", "A-Frame 1"}});
  SLOTS slotRows;
  // Slot references 101, 102 and 103 carry the numbers 10, 20 and 30; a label shows the number,
  // not the reference.
  for (double s : {1.0, 2.0, 3.0}) AddTo(slotRows, {{"RACKREF", 1.0}, {"SLOTREF", 100 + s}, {"SLOTNUMBER", s * 10}});
  RACKSLOT rs;
  // Three slots for five pieces, so labels 4 and 5 must come out without a rack.
  for (double s : {101.0, 102.0, 103.0}) AddTo(rs, {{"DELREF", 2001.0}, {"SLOT", s}});
  // Shares slot 101 with the first item, and covers only one of its two pieces.
  AddTo(rs, {{"DELREF", 2002.0}, {"SLOT", 101.0}});
  LabelPrinter printer(700);
  printer.licenceName = "Corvan";
  printer.print = Recorder();
  printer.PRINTALL(1, true);
  ASSERT_EQ(printed_.size(), 2u);
  const auto& rows = printed_[0].rows;
  ASSERT_EQ(rows.size(), 5u);
  const std::vector<std::string>& first = rows[0];
  EXPECT_EQ(first[0], "Corvan");
  EXPECT_EQ(first[1], "SMITH");
  EXPECT_EQ(first[2], "PO-9");
  // 1000 mm by 500 mm is 0.50 square metres.
  EXPECT_EQ(first[4], "1000 x 500  0.50");
  // Order 700, item 1, 5 pieces, label 1; the fourth label differs only in its last number.
  EXPECT_EQ(first[5], "700/1x5/1");
  EXPECT_EQ(rows[3][5], "700/1x5/4");
  EXPECT_EQ(first[7], "North Shore") << "the order's delivery area";
  EXPECT_EQ(first[9], "Polish all edges");
  EXPECT_EQ(first[10], "") << "a service kept off labels";
  EXPECT_EQ(first[18], "CEA") << "own stations and printed services' stations, by sequence";
  EXPECT_EQ(first[19], "2001");
  // Labels 1 to 3 take slots 10, 20 and 30 in turn; the rest read blank and "0". The stamp is on
  // all five.
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_EQ(rows[j][kRack], j < 3 ? "A-Frame 1" : "") << "label " << j + 1;
    EXPECT_EQ(rows[j][kSlot], j < 3 ? std::to_string((j + 1) * 10) : "0") << "label " << j + 1;
    EXPECT_EQ(rows[j][kType], "Toughened");
    EXPECT_EQ(rows[j][kCert], "SAI123");
  }
  const auto& annealed = printed_[1].rows;
  ASSERT_EQ(annealed.size(), 2u);
  EXPECT_EQ(annealed[0][kType], "") << "annealed glass carries no stamp";
  EXPECT_EQ(annealed[0][kCert], "");
  EXPECT_EQ(annealed[0][kRack], "A-Frame 1");
  // The slots left over from item 2001's list belong to that item, even though this label has
  // none.
  EXPECT_EQ(annealed[1][kRack], "") << "another item's rack slots are not handed out";
}

// The program's own layout of that name.
std::string LayoutFile(const std::string& name) {
  std::string path = GLASS_SOURCE_DIR;
  path += "/didodevo/layouts/";
  path += name;
  path += ".rpt";
  return path;
}

// Counts matches that do not overlap, since the search goes on after the whole needle. The needle
// must not be empty, or the search would never move on.
int Count(const std::string& hay, const std::string& needle) {
  int n = 0;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size())) ++n;
  return n;
}

// The printed label shows the piece's rack and its slot in the rack.
TEST_F(LabelPrint, TheLabelPrintsTheRackAndTheSlot) {
  GuiApp();
  Item(700, 2001, 1, 2);
  RACKS racks;
  AddTo(racks, {{"RACKREF", 1.0}, {"RACKNAME", "A-Frame 1"}});
  SLOTS slotRows;
  for (double s : {1.0, 2.0}) AddTo(slotRows, {{"RACKREF", 1.0}, {"SLOTREF", 100 + s}, {"SLOTNUMBER", s * 10}});
  RACKSLOT rs;
  for (double s : {101.0, 102.0}) AddTo(rs, {{"DELREF", 2001.0}, {"SLOT", s}});
  LabelPrinter printer(700);
  std::string text;
  const std::string pdf = folder_.path() + "label.pdf";
  // Draws the PDF inside the hook, while LABEL holds this job's rows. One item means one job, so a
  // single text is enough.
  printer.print = [&](const LabelJob& job) {
    std::string why;
    ASSERT_TRUE(RenderDocketPdf(LayoutFile(job.layout), report_, {}, pdf, &why)) << why;
    text = PdfText(pdf);
  };
  printer.PRINTALL(2, true);
  // Once for each of the two labels.
  EXPECT_EQ(Count(text, "A-Frame 1"), 2) << text;
  EXPECT_NE(text.find("Slot 10"), std::string::npos) << text;
  EXPECT_NE(text.find("Slot 20"), std::string::npos) << text;
}

TEST_F(LabelPrint, TheCertificateNumberIsPrintedWhole) {
  // The company's certificate number is 20 characters wide: a label that
  // kept six would print a number no certificate has.
  const std::string cert = "SAI-GL-2208-004417-X";
  // Makes sure the sample fills the column's whole width; a shorter one would not show a number
  // cut off at the end.
  ASSERT_EQ(cert.size(), 20u);
  GCP gcp;
  gcp.goTop();
  ASSERT_TRUE(pel3dll::TryLock(gcp, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(gcp.fieldPut("CERTID", Value(cert)));
  ASSERT_TRUE(pel3dll::ReleaseTable(gcp, 0).ok);
  // Needs the toughening station, because glass that is not toughened gets no certificate number.
  Item(700, 2001, 1, 1, {{"CUTSTAT", Value(10.0)}, {"TOUGHSTAT", Value(50.0)}});
  LabelPrinter printer(700);
  printer.print = Recorder();
  printer.PRINTALL(1, true);
  ASSERT_EQ(printed_.size(), 1u);
  ASSERT_EQ(printed_[0].rows.size(), 1u);
  EXPECT_EQ(printed_[0].rows[0][kCert], cert);
}

TEST_F(LabelPrint, ManufacturedLabelsCarryNoAreaWeightOrDateLine) {
  Item(700, 2001, 2, 2, {{"TOUGHSTAT", Value(50.0)}, {"LABELLET", Value("Q")}});
  LabelPrinter printer(700);
  printer.print = Recorder();
  printer.PRINTALL(2, true);
  ASSERT_EQ(printed_.size(), 1u);
  ASSERT_EQ(printed_[0].rows.size(), 2u);
  const std::vector<std::string>& row = printed_[0].rows[0];
  EXPECT_EQ(row[4], "") << "no size or area";
  EXPECT_EQ(row[8], "") << "no weight";
  EXPECT_EQ(row[16], "") << "no date line";
  EXPECT_EQ(row[18], "TQ");
  EXPECT_EQ(row[kRack], "");
}

TEST_F(LabelPrint, AnAssemblyListsTheComponentsThatFollowIt) {
  // Linked to the assembly through DELREFA but standing before it in the table. It is Mirror, so
  // if it were listed a line would differ from "6.00mm Clear Float".
  Item(700, 2000, 4, 1, {{"DELREFA", Value(2001.0)}});  // entered before: not listed
  const std::uint32_t assembly =
      Item(700, 2001, 1, 4, {{"CUTFLAG", Value(true)}, {"ASSEMSTAT", Value(50.0)}, {"LENGTH", Value(2000.0)}});
  for (int i = 0; i < 9; ++i) {
    Item(700, 2010 + i, 1, 1, {{"DELREFA", Value(2001.0)}});
    if (i == 1) Item(700, 2100, 2, 1, {{"DELREFA", Value(2999.0)}});  // another assembly's row is passed over
  }
  // Four pieces are either one row printed in 4 copies or 4 rows printed once; both make 4 labels.
  // With no pieces there is no job.
  struct Case {
    bool perPiece;
    double pieces;
    std::size_t rows;
    int copies;
  } cases[] = {{false, 4, 1, 4}, {true, 4, 4, 1}, {true, 0, 0, 0}};
  for (const Case& c : cases) {
    {
      // The same assembly record is given the case's number of pieces before each run.
      DELIVERY d;
      ASSERT_TRUE(d.goTo(assembly));
      ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(d.fieldPut("PIECES", Value(c.pieces)));
      ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
    }
    printed_.clear();
    LabelPrinter printer(700, {assembly});
    printer.print = Recorder();
    // The count of 1 does not matter to an assembly: the labels follow its pieces.
    printer.PRINTONE(2, c.perPiece, 1);
    if (c.rows == 0) {
      EXPECT_TRUE(printed_.empty()) << "no pieces: nothing printed";
      continue;
    }
    ASSERT_EQ(printed_.size(), 1u);
    const Printed& p = printed_[0];
    EXPECT_TRUE(p.job.assembly);
    EXPECT_EQ(p.job.layout, "framelab") << "the assembly station's layout, lower case";
    EXPECT_EQ(p.job.copies, c.copies);
    ASSERT_EQ(p.rows.size(), c.rows);
    EXPECT_EQ(static_cast<double>(p.rows.size()) * p.job.copies, c.pieces) << "one label per piece";
    const std::vector<std::string>& row = p.rows[0];
    EXPECT_EQ(row[0], "Corvan Glass Pty") << "the company, not the licence";
    EXPECT_EQ(row[5], "700/1x4/1");
    // 2 m by 0.5 m is 1 square metre; glass weighs about 2.5 kg per square metre for each
    // millimetre, so 6 mm gives 15 kg.
    EXPECT_EQ(row[8], "15") << "one 2 m x 0.5 m piece of 6 mm";
    // The seven component lines, at indexes 9 to 15, are all filled.
    for (int line = 9; line <= 15; ++line) EXPECT_EQ(row[line], "6.00mm Clear Float") << "line " << line + 1;
    EXPECT_EQ(row[16], "");
    EXPECT_EQ(row[18], "");
  }
  // Without an assembly station, the assembly layout.
  DELIVERY d;
  ASSERT_TRUE(d.goTo(assembly));
  ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(d.fieldPut("ASSEMSTAT", Value(0.0)));
  // The last case left the pieces at 0, which would print nothing, so they are put back to 4.
  ASSERT_TRUE(d.fieldPut("PIECES", Value(4.0)));
  ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
  printed_.clear();
  LabelPrinter printer(700, {assembly});
  printer.print = Recorder();
  printer.PRINTONE(2, false, 1);
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].job.layout, "replabela");
}

TEST_F(LabelPrint, LabelsPrintedToPdfStampOnlyTheToughenedPiece) {
  GuiApp();
  Item(700, 2001, 1, 1, {{"TOUGHSTAT", Value(50.0)}});
  // The same glass without a toughening station, to set beside the stamped one.
  Item(700, 2002, 1, 1);
  LabelPrinter printer(700);
  printer.licenceName = "Corvan";
  std::vector<std::string> texts;
  printer.print = [&](const LabelJob& job) {
    // Named after the item, so the second job does not write over the first one's PDF.
    const std::string pdf = folder_.path() + "label" + std::to_string(job.delref) + ".pdf";
    std::string why;
    ASSERT_TRUE(RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + job.layout + ".rpt", report_, {},
                                pdf, &why))
        << why;
    texts.push_back(PdfText(pdf));
  };
  printer.PRINTALL(2, true);
  ASSERT_EQ(texts.size(), 2u);
  // Each text is checked for its item number first, so a missing stamp on the second cannot simply
  // mean that an empty page was drawn.
  EXPECT_NE(texts[0].find("700/1x1/1"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("Toughened"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("SAI123"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("700/2x1/1"), std::string::npos) << texts[1];
  EXPECT_EQ(texts[1].find("Toughened"), std::string::npos) << texts[1];
  EXPECT_EQ(texts[1].find("SAI123"), std::string::npos) << texts[1];
}

// What a scanner reads from the first page of a PDF (pdftoppm, then zbarimg
// of zbar-tools); the picture is kept as png.
std::string Scanned(const std::string& pdf, const std::string& png) {
  // With -singlefile, pdftoppm adds ".png" to the base name itself, so the last four characters
  // are taken off; png must therefore end in ".png".
  const std::string base = png.substr(0, png.size() - 4);
  // Also fails when the tool is not installed; the empty result then fails the comparison in the
  // test.
  if (std::system(("pdftoppm -r 300 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + base + "'").c_str()) != 0) return "";
  std::string out;
  // zbarimg prints the kind of code and its content, such as "CODE-39:2001", and a line end, which
  // is trimmed below.
  if (FILE* f = popen(("zbarimg -q '" + png + "' 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
  return out;
}

// With "Export Delref ... With '*'" on, line 20 reads "*2001*"; either way
// the bar code is drawn and a scanner reads the item's reference.
TEST_F(LabelPrint, TheBarCodeScansAsTheReferenceWithTheOptionOnAndOff) {
  GuiApp();
  // Each case adds its item to the same order 700, so by the fourth case the order has four items
  // and four jobs.
  struct Case {
    double delref;
    bool opDelref;
    const char* line20;
  } cases[] = {{2001, false, "2001"}, {2002, true, "*2002*"}, {2903, false, "2903"}, {2904, true, "*2904*"}};
  const char* pictures = std::getenv("GLASS_SCREENSHOT_DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line20);
    GLASS glass;
    glass.goTop();
    ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(glass.fieldPut("OPDELREF", Value(c.opDelref)));
    ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
    Item(700, c.delref, 1, 1);
    LabelPrinter printer(700);
    std::vector<std::pair<std::string, std::string>> read;  // line 20, scanned
    printer.print = [&](const LabelJob& job) {
      // Items left by earlier cases are printed again as well; only this case's own item is read.
      if (job.delref != static_cast<std::int64_t>(c.delref)) return;
      xbase::Table t;
      ASSERT_TRUE(t.open(report_ + "Label.dbf").ok());
      t.goTop();
      const std::string line20 = runtime::AllTrim(t.fieldGet("LINE20").text());
      // The table is closed before the renderer is given the same folder.
      t.close();
      const std::string pdf = folder_.path() + "label.pdf";
      std::string why;
      ASSERT_TRUE(RenderDocketPdf(LayoutFile(job.layout), report_, {}, pdf, &why)) << why;
      read.emplace_back(line20, Scanned(pdf, folder_.path() + "label.png"));
      // One picture is enough, the one of a reference with stars.
      if (pictures && c.delref == 2904)
        std::filesystem::copy_file(folder_.path() + "label.png",
                                   std::string(pictures) + "/documents-label-bar-code.png",
                                   std::filesystem::copy_options::overwrite_existing);
    };
    printer.PRINTALL(2, true);
    // Catches both an item that was not printed and a hook that stopped at a failed ASSERT.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].first, c.line20);
    // In Code 39 the star is the start and stop sign and is not part of what a scanner reports, so
    // "*2002*" and "2002" both have to scan as 2002.
    EXPECT_EQ(read[0].second, "CODE-39:" + std::to_string(static_cast<long long>(c.delref))) << "what the scanner read";
  }
}

// The Items page asks for "Print Labels" by name: the dialog it gets
// labels the records it named and counts from its current row.
TEST_F(LabelPrint, TheDialogAskedForByNameLabelsTheRecordsNamed) {
  GuiApp();
  gui::Commands commands;
  // Registers the documents' services, among them the one asked for below.
  AddCommands(commands);
  const std::uint32_t a = Item(700, 2001, 1, 6);
  const std::uint32_t b = Item(700, 2002, 1, 10);
  const struct {
    const char* rule;
    std::vector<std::uint32_t> records;
    std::uint32_t current;
    const char* sheets;
  } cases[] = {{"two highlighted, standing on the first", {a, b}, a, "6"}, {"the current row alone", {b}, b, "10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // When no window answers to the name the result is empty and becomes a null pointer, which the
    // check after the cast catches.
    QWidget* shown =
        gui::Services::shell().ask(orders::kOpenLabelPrint, nullptr, 700, c.records, c.current).value_or(nullptr);
    auto* dialog = qobject_cast<LABELPRINT*>(shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->printer().recnos(), c.records);
    // With both rows highlighted the count is 6, from the current row, and not 10 or 16.
    EXPECT_EQ(dialog->MSHEETS->text().toStdString(), c.sheets);
    delete dialog;
  }
}

TEST_F(LabelPrint, TheDialogCountsFromTheCurrentRowAndOffersTheLabelLayouts) {
  GuiApp();
  {
    peldll::Reports reports;
    // Two label layouts and one that is none. With the client's own layout the list has three
    // entries, sorted by title: Big, Client Specific, Small.
    AddTo(reports, {{"TITLE", "Small Label"}, {"ORIGNAME", "small"}, {"LABELFILE", true}});
    AddTo(reports,
          {{"TITLE", "Big Label"}, {"ORIGNAME", "big"}, {"USERNAME", "ubig"}, {"LCUSTOM", true}, {"LABELFILE", true}});
    AddTo(reports, {{"TITLE", "Invoice"}, {"ORIGNAME", "invoice"}});
  }
  const std::uint32_t a = Item(700, 2001, 1, 6);
  const std::uint32_t b = Item(700, 2002, 1, 10);
  // Not among the records given to the dialog, so it is printed only by the button for the whole
  // order.
  Item(700, 2003, 1, 3);

  LABELPRINT dialog(nullptr, 700, {a, b}, a);
  EXPECT_EQ(dialog.windowTitle(), "Print Labels");
  EXPECT_EQ(dialog.MSHEETS->text(), "6") << "the pieces of the current row";
  EXPECT_EQ(dialog.MCASES->text(), "0");
  EXPECT_FALSE(dialog.PREVIEW->isChecked());
  // Cancel is the default button, so a stray Enter does not start a print run.
  EXPECT_TRUE(dialog.cancelButton->isDefault());
  ASSERT_EQ(dialog.MLABELFILE->count(), 3);
  EXPECT_EQ(dialog.MLABELFILE->itemText(0), "Big Label");
  EXPECT_EQ(dialog.MLABELFILE->itemData(0).toString(), "ubig") << "the customised copy under the same title";
  EXPECT_EQ(dialog.MLABELFILE->itemText(1), "Client Specific Label");
  EXPECT_EQ(dialog.MLABELFILE->itemData(1).toString(), "smithlab");
  EXPECT_EQ(dialog.MLABELFILE->itemText(2), "Small Label");
  EXPECT_EQ(dialog.layoutValue(), "") << "blank leaves the choice to the stock and station";
  // An entry picked from the list stands for the layout name kept in its data, while typed text is
  // itself the name.
  dialog.MLABELFILE->setCurrentIndex(0);
  EXPECT_EQ(dialog.layoutValue(), "ubig");
  dialog.MLABELFILE->setEditText("typedlab");
  EXPECT_EQ(dialog.layoutValue(), "typedlab");

  // Set before the click, so the jobs go to the recorder.
  dialog.printer().print = Recorder();
  dialog.PREVIEW->setChecked(true);
  dialog.show();
  dialog.printOneButton->click();
  // Item 2002 has 10 pieces but gets 6 labels too, as the count on show goes for both.
  ASSERT_EQ(printed_.size(), 2u);
  for (const Printed& p : printed_) {
    EXPECT_EQ(p.rows.size(), 6u) << "the sheets of the current row for every highlighted item";
    EXPECT_EQ(p.job.mode, 1) << "previewed";
    EXPECT_EQ(p.job.layout, "typedlab");
  }
  EXPECT_FALSE(dialog.isVisible()) << "a print button ends the dialog";

  // Cases above 0 become the label count; the whole order prints each
  // item's own pieces.
  struct Case {
    // "2" cases replace the 6 sheets on show for both items. With the whole order, the items get
    // 6, 10 and 3 labels, their own pieces.
    const char* cases;
    bool all;
    std::vector<std::size_t> rows;
  } cases[] = {{"2", false, {2, 2}}, {"0", true, {6, 10, 3}}};
  for (const Case& c : cases) {
    printed_.clear();
    // A new dialog for each case, since a print button ends the one it is on.
    LABELPRINT d(nullptr, 700, {a, b}, a);
    d.printer().print = Recorder();
    d.MCASES->setText(c.cases);
    (c.all ? d.printAllButton : d.printOneButton)->click();
    ASSERT_EQ(printed_.size(), c.rows.size()) << c.cases;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(printed_[i].rows.size(), c.rows[i]) << c.cases;
      EXPECT_EQ(printed_[i].job.mode, 2) << "printed";
    }
  }

  // Enter is Cancel, and prints nothing.
  printed_.clear();
  LABELPRINT keys(nullptr, 700, {a}, a);
  keys.printer().print = Recorder();
  keys.show();
  // Return presses the default button, which is Cancel.
  QTest::keyClick(&keys, Qt::Key_Return);
  EXPECT_FALSE(keys.isVisible());
  EXPECT_TRUE(printed_.empty());
}

// Looks the order up afresh through the IORDER index, so it sees what is stored in the table and
// not what the list window holds.
std::string Labels(double order) {
  INVOICE inv;
  EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
  return runtime::AllTrim(inv.fieldGet("LABELS").text());
}

// Marks the order's labels as pending: "1" for one label per line item, "2" for one per unit,
// blank for none.
void SetLabels(double order, const char* labels) {
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
  ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(inv.fieldPut("LABELS", Value(labels)));
  ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
}

TEST_F(LabelPrint, BulkLabelsPrintTheSelectedOrdersAndClearThemOnlyWhenConfirmed) {
  GuiApp();
  // Takes the place of the fixture's sink for this test, because printing asks questions and this
  // one gives the answers lined up in it. It is local, so the fixture's sink is put back at the
  // end.
  AnsweringSink sink;
  pel2dll::SetMessageSink(&sink);
  {
    INVOICE inv;
    AddTo(inv, {{"ORDER", 702.0}, {"CLIENTREF", 1.0}, {"LABELS", "1"}});
    // LABELS is blank, so this order must not be in the list.
    AddTo(inv, {{"ORDER", 703.0}, {"CLIENTREF", 1.0}});
  }
  SetLabels(700, "1");
  SetLabels(701, "2");
  Item(700, 2001, 1, 3);
  Item(700, 2002, 1, 2);
  Item(701, 2101, 1, 4);
  Item(702, 2201, 1, 5);
  // The grid is selected by record number, so an order number has to be looked up first.
  auto rowOf = [](double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return inv.recNo();
  };
  // Opened after the orders have been marked, so they are in the list.
  LABELBULK list(nullptr);
  EXPECT_EQ(list.windowTitle(), "List of Orders - Labels To Be Printed");
  list.print = Recorder();
  std::vector<double> shown;
  list.oGrid->forEachRow([&](xbase::DataServer& s) { shown.push_back(s.fieldGet("ORDER").number()); });
  EXPECT_EQ(shown, (std::vector<double>{700, 701, 702})) << "only orders with labels pending";

  list.PRINTCUTTINGTICKET();
  EXPECT_TRUE(sink.asked.empty()) << "nothing highlighted: nothing asked";
  EXPECT_TRUE(printed_.empty());

  // Highlighted in reverse; printed in the list's order, each by its rule.
  list.oGrid->selectRecord(rowOf(701), true);
  list.oGrid->selectRecord(rowOf(700), true);
  // Yes to printing, no to the labels having come out right.
  sink.answers = {true, false};
  list.PRINTCUTTINGTICKET();
  ASSERT_EQ(sink.asked.size(), 2u);
  EXPECT_EQ(sink.asked[0], "Confirm Print Labels For Selected Orders");
  EXPECT_EQ(sink.asked[1], "Hit Continue If Labels Printed Correctly - Orders Will Be Deleted From List");
  EXPECT_EQ(list.lastPrinted(), (std::vector<int>{700, 701}));
  // Order 700 gives two jobs of one label each, for its 3 and 2 pieces, and order 701 one job of 4
  // labels for its 4 pieces.
  ASSERT_EQ(printed_.size(), 3u);
  EXPECT_EQ(printed_[0].rows.size(), 1u) << "\"1\": one label per line item";
  EXPECT_EQ(printed_[1].rows.size(), 1u);
  EXPECT_EQ(printed_[2].rows.size(), 4u) << "\"2\": one label per unit";
  for (const Printed& p : printed_) EXPECT_EQ(p.job.mode, 2);
  EXPECT_EQ(Labels(700), "1") << "not confirmed: still pending";
  EXPECT_EQ(Labels(701), "2");

  // Confirmed: cleared, except an order held elsewhere.
  sink.asked.clear();
  printed_.clear();
  sink.answers = {true, true};
  // A second opening of the table holds order 701's record, as another user would, so its mark
  // cannot be cleared.
  INVOICE other;
  ASSERT_TRUE(other.setOrder("IORDER") && other.seek(Value(701.0)));
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  list.oGrid->selectRecord(rowOf(701), true);
  list.oGrid->selectRecord(rowOf(700), true);
  list.PRINTCUTTINGTICKET();
  EXPECT_EQ(Labels(700), "");
  EXPECT_EQ(Labels(701), "2") << "held elsewhere: stays in the list";
  EXPECT_EQ(Labels(702), "1") << "not highlighted";
  EXPECT_FALSE(sink.shown.empty()) << "the lock's warning";
  // Released only after the checks, as the lock had to last through the whole print run.
  ASSERT_TRUE(pel3dll::ReleaseTable(other, 0).ok);

  // The invoice preview of the current order marks nothing.
  std::vector<std::tuple<int, int, bool, bool, bool>> invoices;
  // Notes the arguments in place of printing an invoice.
  list.invoice = [&invoices](int order, int mode, bool marked, bool duplicate, bool delivered) {
    invoices.emplace_back(order, mode, marked, duplicate, delivered);
  };
  // The invoice goes by the row the list stands on, not by the highlighted ones.
  ASSERT_TRUE(list.orders().goTo(rowOf(702)));
  list.PRINTDEBTORINVOICE();
  EXPECT_EQ(invoices, (std::vector<std::tuple<int, int, bool, bool, bool>>{{702, 1, false, false, false}}));

  // Refusing the first question prints nothing.
  printed_.clear();
  // One answer is enough: after a no to the first question the second must not come.
  sink.answers = {false};
  list.oGrid->selectRecord(rowOf(702), true);
  list.PRINTCUTTINGTICKET();
  EXPECT_TRUE(printed_.empty());
  EXPECT_EQ(Labels(702), "1");
  // The local sink is about to go out of scope, so the program must not be left pointing at it.
  pel2dll::SetMessageSink(&sink_);
}

// The label print dialog, pictured into GLASS_SCREENSHOT_DIR (skipped without it).
TEST_F(LabelPrint, Screenshots) {
  const char* dir = std::getenv("GLASS_SCREENSHOT_DIR");
  if (dir == nullptr) GTEST_SKIP() << "GLASS_SCREENSHOT_DIR is not set";
  GuiApp();
  const std::uint32_t a = Item(700, 2001, 1, 6);
  LABELPRINT dialog(nullptr, 700, {a}, a);
  dialog.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  // Asked only after the dialog has been shown and its events handled.
  EXPECT_EQ(dialog.focusWidget(), dialog.MCASES) << "the first field has the focus";
  EXPECT_TRUE(dialog.grab().save(QString(dir) + "/documents-label-print.png"));
}

}  // namespace label_print_test
}  // namespace didodevo::documents
