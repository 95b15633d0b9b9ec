// The production batch print: the rows of each station kind's sheet (the
// cutting batch's rack and slot read through the rack-slot lines), the
// assembly cutting sheet's places, the layouts, a sheet printed to PDF and
// read back, a batch made through the dialog (whole or not at all), its
// labels, and the dialog opened from the batch window's menu line.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/machine.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/racks.h"
#include "didodevo/data/production/rackslot.h"
#include "didodevo/data/production/slots.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/purchase_order.h"
#include "didodevo/data/reports/repprsch.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/orders/document_services.h"
#include "didodevo/production/windows/batch_print_dialog.h"
#include "didodevo/production/batch_print_rows.h"
#include "didodevo/production/windows/batch_window.h"
#include "didodevo/production/production_batch.h"
#include "didodevo/production/rack_allocation.h"
#include "didodevo/production/windows/station_schedule.h"
#include "didodevo/production/windows/station_stats_page.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/corvan_menu.h"
#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"
#include "tests/didodevo/app/shell_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::production {
namespace batch_print_test {

namespace fs = std::filesystem;
using runtime::Value;

// One column to write and its value. The column name is a bare pointer, so callers pass string
// literals that outlive the call.
struct Cell {
  const char* column;
  Value value;
};

// Appends a record, writes the given cells and commits, leaving the server on that record, which
// lets the caller go on writing to it. Failures are recorded with EXPECT, so the test carries on
// after one and the failed column is named in the output. The record number returned is what the
// dialog and the preview take as their selection; it is not the DELREF.
template <class T>
uint32_t AddTo(T& server, std::initializer_list<Cell> cells) {
  EXPECT_TRUE(server.table().append());
  for (const Cell& c : cells) EXPECT_TRUE(server.fieldPut(c.column, c.value)) << c.column;
  EXPECT_TRUE(server.table().commit().ok());
  return server.recNo();
}

// Reads the whole file at once. A file that cannot be opened gives an empty string, so the
// searches made in the text afterwards fail and show it.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A row as "order|client|product|qty|size|rack/slot|delref|delrefa|line|service".
std::string Shown(const BatchRow& r) {
  // Each text is trimmed, so padding is invisible in this form; the width of the order column is
  // checked separately on the raw row. Item 1 in the cutting batch comes out as "500|Acme
  // Glass|Non Stock Item|2|1200 x 800|2/3|1|0|0|arris top".
  return runtime::AllTrim(r.order) + "|" + runtime::AllTrim(r.client) + "|" + runtime::AllTrim(r.product) + "|" +
         runtime::NTrim(r.quantity) + "|" + runtime::AllTrim(r.size) + "|" + runtime::NTrim(r.rack) + "/" +
         runtime::NTrim(r.slot) + "|" + runtime::NTrim(r.delref) + "|" + runtime::NTrim(r.delrefa) + "|" +
         runtime::NTrim(r.lineno) + "|" + runtime::AllTrim(r.service);
}

// Keeps the order of the rows, so comparing with an expected list also checks the sort order of
// the sheet.
std::vector<std::string> ShownAll(const std::vector<BatchRow>& rows) {
  std::vector<std::string> out;
  for (const BatchRow& r : rows) out.push_back(Shown(r));
  return out;
}

// The opener's arguments: a batch to print again, or the records of a new one.
StationBatchArgs Args(double station, const std::string& field, double batch, std::vector<uint32_t> records = {}) {
  // A batch above zero makes the dialog a reprint that keeps its number. Zero with a list of
  // record numbers asks for a new batch of those items.
  StationBatchArgs a;
  a.station = station;
  a.batchField = field;
  a.batch = batch;
  a.records = std::move(records);
  return a;
}

// Both the copying in SetUp and the binding test run over this list, so a layout left out is
// neither available to the tests nor checked.
constexpr const char* kLayouts[] = {"reppbat.rpt",  "reppbat2.rpt", "reppbat3.rpt",
                                    "reppbat4.rpt", "reppbata.rpt", "reppbatacs.rpt"};

// Stations: 10 cutting, 30 toughening, 20 servicing, 50 assembly (cutting
// sheet from the assembly), 70 washing; the assembly station's two racks
// of four slots. Order 500 of client 7 "Acme Glass".
// Batches: 5 cutting (items 1 to 3), 6 toughening (item 1), 7 servicing
// (service of item 2), 8 assembly (IGU 10 with panes 11, 12; pane 9
// stored before it), 9 the assembly's cutting batch (panes 11, 12 and
// IGU 20's panes 21, 22).
class BatchPrint : public shelltest::ProgramShell {
 protected:
  // Builds the settings and master records that the tests share; items are left to Batches or to
  // the test itself, because several tests need stations and racks with other items or none. A
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    edition_ = didodevo::kFullEdition;
    ASSERT_TRUE(Start());
    // The pause for a held lock becomes a call that returns at once, so the tests that keep a
    // counter record locked on purpose do not wait. It is process-wide state, as is the module
    // number below, so TearDown puts both back.
    pel3dll::SetLockPause([](int) {});
    peldll::ModuleID(4);
    for (const char* l : kLayouts)
      fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + l, pel3dll::SetRptPath() + l,
                    fs::copy_options::overwrite_existing);
    STATION s;
    AddTo(s, {{"STATIONREF", 10.0}, {"DESCRIPT", "Alpha Cutter"}, {"STATTYPE", "1"}});
    AddTo(s, {{"STATIONREF", 30.0}, {"DESCRIPT", "Furnace"}, {"STATTYPE", "3"}});
    AddTo(s, {{"STATIONREF", 20.0}, {"DESCRIPT", "Edger"}, {"STATTYPE", "2"}});
    AddTo(s, {{"STATIONREF", 50.0}, {"DESCRIPT", "IGU Line"}, {"STATTYPE", "5"}, {"CUTFROMASS", true}});
    AddTo(s, {{"STATIONREF", 70.0}, {"DESCRIPT", "Washer"}, {"STATTYPE", "7"}});
    MACHINE m;
    // The machine belongs to station 10, and batch headers name it by reference 3; the dialog and
    // the printed heading turn that into "Bottero Table".
    AddTo(m, {{"MACHINEREF", 3.0}, {"DESCRIPT", "Bottero Table"}, {"STATIONREF", 10.0}});
    CLIENT c;
    AddTo(c, {{"CLIENTREF", 7.0}, {"SEARCHNAME", "Acme Glass"}});
    INVOICE inv;
    // The customer's order number is kept on the order and not on the items, so finding PO-77 in a
    // row shows that the order was looked up.
    AddTo(inv, {{"ORDER", 500.0}, {"CLIENTREF", 7.0}, {"CUSTORDNO", "PO-77"}});
    SERVICE sv;
    // LCUTATTACH is the difference between the two services. The cutting sheet shows service 4's
    // text on item 1 and passes over service 5, even though the service 5 line comes first.
    AddTo(sv, {{"SERVICEREF", 4.0}, {"TYPE", "Arris"}, {"LCUTATTACH", true}});
    AddTo(sv, {{"SERVICEREF", 5.0}, {"TYPE", "Polish"}});
    RACKS r;
    AddTo(r, {{"RACKREF", 901.0}, {"RACKNAME", "IGU A"}, {"STATIONREF", 50.0}});
    AddTo(r, {{"RACKREF", 902.0}, {"RACKNAME", "IGU B"}, {"STATIONREF", 50.0}});
    SLOTS sl;
    // The slot reference is built from rack and number: rack 901 gives 101 to 104 and rack 902
    // gives 201 to 204. The expected values below depend on this, for instance 203 is the second
    // rack's third slot.
    for (double rack : {901.0, 902.0})
      for (double n = 1; n <= 4; ++n)
        AddTo(sl, {{"RACKREF", rack}, {"SLOTREF", (rack - 900) * 100 + n}, {"SLOTNUMBER", n}});
  }
  void TearDown() override {
    // Undoes the process-wide settings of SetUp so that they do not reach tests of other fixtures.
    peldll::ModuleID(-1);
    pel3dll::SetLockPause({});
  }
  // The items and lines of every batch above.
  static void Batches() {
    // One server is shared by all the item calls through the lambda's reference. The items are
    // stored in the order written here, and that order matters to the assembly cases.
    DELIVERY d;
    // Works in two commits: AddTo stores the columns common to the items and stays on the new
    // record, then the item's own columns are put on that same record and committed again.
    const auto item = [&](double delref, std::initializer_list<Cell> more) {
      AddTo(d, {{"DELREF", delref}, {"ORDER", 500.0}, {"TRANTYPE", 3.0}});
      for (const Cell& c : more) EXPECT_TRUE(d.fieldPut(c.column, c.value)) << c.column;
      EXPECT_TRUE(d.table().commit().ok());
    };
    // One item in two batches, so that each kind is seen to read its own batch column. The
    // quantity shown is 3 pieces less 1 re-batched, which is 2. The cut size adds the oversizes:
    // 1200 + 10 by 800 + 5 gives "1210 x 805".
    item(1, {{"PIECES", 3.0},
             {"PIECESRB", 1.0},
             {"LENGTH", 1200.0},
             {"WIDTH", 800.0},
             {"OLENGTH", 10.0},
             {"OWIDTH", 5.0},
             {"PRODBATCHC", 5.0},
             {"PRODBATCHT", 6.0},
             {"DESCRIPT", "Kitchen"}});
    item(2, {{"PIECES", 2.0}, {"LENGTH", 600.0}, {"WIDTH", 400.0}, {"PRODBATCHC", 5.0}});
    // Without a width the size is shown as the length alone, "500", with no "x".
    item(3, {{"PIECES", 1.0}, {"LENGTH", 500.0}, {"PRODBATCHC", 5.0}});
    // An IGU of two panes, a pane of it stored before it.
    item(9, {{"PIECES", 2.0}, {"DELREFA", 10.0}, {"ITEMFLAG", true}, {"LENGTH", 900.0}, {"WIDTH", 900.0}});
    // The IGU is found by PRODBATCHA, while its panes carry no assembly batch and are reached
    // through DELREFA. The BLOCKS values 4, 5 and 6 of the IGU and its two panes come back as the
    // line numbers of the rows.
    item(10, {{"PIECES", 2.0},
              {"CUTFLAG", true},
              {"PRODBATCHA", 8.0},
              {"BLOCKS", 4.0},
              {"LENGTH", 900.0},
              {"WIDTH", 900.0}});
    item(11, {{"PIECES", 2.0},
              {"DELREFA", 10.0},
              {"ITEMFLAG", true},
              {"PRODBATCHC", 9.0},
              {"BLOCKS", 5.0},
              {"LENGTH", 900.0},
              {"WIDTH", 900.0}});
    item(12, {{"PIECES", 2.0},
              {"DELREFA", 10.0},
              {"ITEMFLAG", true},
              {"PRODBATCHC", 9.0},
              {"BLOCKS", 6.0},
              {"LENGTH", 900.0},
              {"WIDTH", 900.0}});
    // There is no item 20 stored, only panes that refer to it. The cutting sheet still groups them
    // as one unit by DELREFA and puts them side by side.
    item(21, {{"PIECES", 1.0}, {"DELREFA", 20.0}, {"ITEMFLAG", true}, {"PRODBATCHC", 9.0}, {"LENGTH", 700.0}});
    item(22, {{"PIECES", 1.0}, {"DELREFA", 20.0}, {"ITEMFLAG", true}, {"PRODBATCHC", 9.0}, {"LENGTH", 700.0}});
    DELSERV s;
    // Item 1: a plain service first, then one attached to the cutting batch.
    AddTo(s, {{"DELREF", 1.0}, {"STATSEQ", 1.0}, {"SERVICEREF", 5.0}, {"COMMENTS", "polish all"}});
    // The two comment columns are joined with a blank between them, giving "arris top" in the row.
    AddTo(s, {{"DELREF", 1.0}, {"STATSEQ", 2.0}, {"SERVICEREF", 4.0}, {"COMMENTS", "arris"}, {"COMMENT2", "top"}});
    // For servicing, the batch number is on the service line and not on the item, so the same item
    // can be in a cutting batch and a servicing batch at once.
    AddTo(s, {{"DELREF", 2.0}, {"STATSEQ", 1.0}, {"SERVICEREF", 5.0}, {"COMMENTS", "flat"}, {"PRODBATCH", 7.0}});
    // Item 1's pieces: the first taken out already, the second in rack
    // IGU B (the station's second) slot 3; item 2 in a slot no rack has.
    RACKSLOT l;
    // A filled TAGGED date marks the piece as taken out, so the sheet skips this line and shows
    // the next one: slot 203, printed as "2/3".
    AddTo(l, {{"DELREF", 1.0}, {"SLOT", 201.0}, {"ITEMREF", 1.0}, {"TAGGED", runtime::Date::Today()}});
    AddTo(l, {{"DELREF", 1.0}, {"SLOT", 203.0}, {"ITEMREF", 2.0}});
    // A slot reference that matches no stored slot must still give a row for the item, with "0/0"
    // for its place.
    AddTo(l, {{"DELREF", 2.0}, {"SLOT", 999.0}, {"ITEMREF", 3.0}});
  }
  // Matches the whole text of a message collected by the fixture, so a message that merely
  // contains the words does not count.
  bool Told(const std::string& text) const {
    const std::vector<std::string> t = sink_.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // Opens its own server on each call, so it reads the item without moving the record of any
  // server the test is using. An item that is not found gives -1, which cannot be mistaken for the
  // 0 of an item in no batch.
  static double ItemField(double delref, const char* field) {
    DELIVERY d;
    return d.setOrder("DELREF") && d.seek(Value(delref)) ? d.fieldGet(field).number() : -1;
  }
};

TEST_F(BatchPrint, EachKindsRowsComeFromItsBatch) {
  Batches();
  // Each case is one call of BatchSheetRows with its complete expected result, including the row
  // order. The last two pin that a kind without a sheet and an unknown batch give an empty list
  // and not an error.
  struct Case {
    const char* name;
    const char* kind;
    double batch;
    bool cuttingSheet;
    SheetSize size;
    std::vector<std::string> rows;
  } cases[] = {
      {"cutting: padded order, pieces less re-batched, the piece still in a slot, the cut-attached service",
       "1",
       5,
       false,
       SheetSize::kFinished,
       {"500|Acme Glass|Non Stock Item|2|1200 x 800|2/3|1|0|0|arris top",
        "500|Acme Glass|Non Stock Item|2|600 x 400|0/0|2|0|0|", "500|Acme Glass|Non Stock Item|1|500|0/0|3|0|0|"}},
      {"toughening: cut size, no racks or services",
       "3",
       6,
       false,
       SheetSize::kCut,
       {"500|Acme Glass|Non Stock Item|2|1210 x 805|0/0|1|0|0|"}},
      {"servicing: a row per service with its item",
       "2",
       7,
       false,
       SheetSize::kFinished,
       {"500|Acme Glass|Non Stock Item|2|600 x 400|0/0|2|0|0|flat"}},
      {"assembly: the IGU, then its panes stored after it, under its reference",
       "5",
       8,
       false,
       SheetSize::kFinished,
       {"500|Acme Glass|Non Stock Item|2|900 x 900|0/0|10|0|4|", "500||Non Stock Item|2|900 x 900|0/0|10|0|5|",
        "500||Non Stock Item|2|900 x 900|0/0|10|0|6|"}},
      {"assembly cutting sheet: a row per piece, units side by side",
       "5",
       9,
       true,
       SheetSize::kFinished,
       {"500|Acme Glass|Non Stock Item|1|900 x 900|1/1|11|10|5|",
        "500|Acme Glass|Non Stock Item|1|900 x 900|1/3|11|10|5|",
        "500|Acme Glass|Non Stock Item|1|900 x 900|1/2|12|10|6|",
        "500|Acme Glass|Non Stock Item|1|900 x 900|1/4|12|10|6|", "500|Acme Glass|Non Stock Item|1|700|2/1|21|20|0|",
        "500|Acme Glass|Non Stock Item|1|700|2/2|22|20|0|"}},
      {"washing: no rows", "7", 5, false, SheetSize::kFinished, {}},
      {"a batch without items: no rows", "1", 404, false, SheetSize::kFinished, {}},
  };
  {
    // Four slots a rack decide the places of the assembly cutting sheet. IGU 10's two units of two
    // panes fill rack 1, so pane 11 gets 1/1 and 1/3 and pane 12 gets 1/2 and 1/4; IGU 20's panes
    // then start rack 2 at 2/1 and 2/2. The scope closes the control record before the sheets are
    // read.
    GCP g;
    pel2dll::RecordEdit edit(g, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    edit.put("SLOTS", Value(4.0));
    ASSERT_TRUE(edit.commit(0));
  }
  for (const Case& c : cases) {
    EXPECT_EQ(ShownAll(BatchSheetRows(c.kind, c.batch, c.cuttingSheet, c.size)), c.rows) << c.name;
  }
  // The columns the sheets show beside.
  const std::vector<BatchRow> cut = BatchSheetRows("1", 5, false, SheetSize::kCut);
  // Fatal, because the checks below index the first row.
  ASSERT_EQ(cut.size(), 3u);
  // Five blanks and three digits. The comparison above cannot see this, since Shown trims the
  // order.
  EXPECT_EQ(cut[0].order, "     500") << "right-aligned in 8";
  // Only the start is compared, so blanks filling up the column do not matter.
  EXPECT_EQ(cut[0].custordno.substr(0, 5), "PO-77");
  EXPECT_EQ(cut[0].size, "1210 x 805") << "the cut size chosen";
  // Both sizes are filled whichever one was chosen; the choice only decides what the plain size
  // column holds.
  EXPECT_EQ(cut[0].sizef, "1200 x 800");
  EXPECT_EQ(cut[0].sizec, "1210 x 805");
  EXPECT_EQ(runtime::Trim(cut[0].descript), "Kitchen");
  // The assembly sheet gives the order number unpadded, unlike the cutting sheet, so the two must
  // not be matched as raw text.
  EXPECT_EQ(BatchSheetRows("5", 8, false, SheetSize::kFinished).front().order, "500") << "without blanks";
}

// The assembly station's two racks of four slots (101 to 104, 201 to 204):
// each unit of an assembly takes the first run of free slots, one per
// glass pane, within one rack.
TEST_F(BatchPrint, EachUnitOfAnAssemblyTakesAdjacentFreeSlotsInOneRack) {
  // In the first case each unit needs two slots, so the units take 101-102, 103-104 and 201-202.
  // In the second, three are needed while 103, 104, 201, 202 and 204 are free: 103, 104, 201 would
  // follow each other but cross from one rack to the next, so nothing is placed.
  struct Case {
    const char* name;
    std::vector<int> types;  // NTYPE of each pane, in record order
    int units;
    std::vector<double> taken;  // slots another piece holds
    int placed;
    std::string holders;  // "slot:pane" of every slot a pane of this assembly holds
    // One number for each piece of glass, placed or not: two panes in three units take 6, and the
    // unit that finds no run still takes 3. Panes with NTYPE 4 take none, so types 1 and 4 in two
    // units take 2.
    double pieceNumbers;  // taken from the counter
  } cases[] = {
      {"two panes, three units: rack 1 full, the third unit in rack 2",
       {1, 5},
       3,
       {},
       6,
       "101:1 102:2 103:1 104:2 201:1 202:2",
       6},
      {"free slots at the end of one rack and the start of the next are no run",
       {1, 1, 1},
       1,
       {101, 102, 203},
       0,
       "",
       3},
      {"a pane of another stock type takes no slot", {1, 4}, 2, {}, 2, "101:1 102:1", 2},
      {"no glass pane: nothing placed, no number taken", {4, 4}, 2, {}, 0, "", 0},
  };
  // Raised by 100 before each case, so the cases never share item references. The first case has
  // assembly 1100 with panes 1101 and 1102, which the checks after the loop rely on.
  double assembly = 1000;
  for (const Case& c : cases) {
    assembly += 100;
    {
      SLOTS s;
      // Rewrites every slot before each case, so the panes placed by the previous case do not
      // count as taken. Only DELREF is reset.
      for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
        pel2dll::RecordEdit edit(s, pel2dll::EditMode::kLock);
        ASSERT_TRUE(edit);
        const bool held = std::find(c.taken.begin(), c.taken.end(), s.fieldGet("SLOTREF").number()) != c.taken.end();
        // 9999 is the reference of no item in this test, so it stands for a piece that must not be
        // displaced; 0 makes the slot free.
        edit.put("DELREF", Value(held ? 9999.0 : 0.0));
        ASSERT_TRUE(edit.commit(0));
      }
      DELIVERY d;
      // The assembly and its panes have the same number of pieces, one pane of each kind to a
      // unit. ASSEMSTAT on the panes leads to the station whose racks are used.
      AddTo(d, {{"DELREF", assembly}, {"ORDER", 600.0}, {"PIECES", double(c.units)}, {"CUTFLAG", true}});
      for (size_t i = 0; i < c.types.size(); ++i)
        AddTo(d, {{"DELREF", assembly + double(i) + 1},
                  {"DELREFA", assembly},
                  {"ORDER", 600.0},
                  {"PIECES", double(c.units)},
                  {"NTYPE", double(c.types[i])},
                  {"ASSEMSTAT", 50.0}});
    }
    GCP g;
    ASSERT_TRUE(g.goTop());
    // The piece number counter is remembered rather than assumed to be zero, since earlier cases
    // have already advanced it.
    const double before = g.fieldGet("ITEMREF").number();
    // The call is given the first pane, not the assembly, yet the expected holders include the
    // other panes: one call places the whole assembly. The return value counts pieces placed, so
    // three units of two panes give 6.
    EXPECT_EQ(SETRACKS(assembly + 1, c.units), c.placed) << c.name;
    std::string holders;
    SLOTS s;
    (void)s.setOrder("rack");
    for (bool more = s.goTop(); more && !s.eof(); more = s.skip(1)) {
      // Turns the slot's reference back into the pane's place in this assembly. Free slots give a
      // negative number and 9999 a number far above 9, so the next line passes over both.
      const double pane = s.fieldGet("DELREF").number() - assembly;
      if (pane < 1 || pane > 9) continue;
      holders +=
          (holders.empty() ? "" : " ") + runtime::NTrim(s.fieldGet("SLOTREF").number()) + ":" + runtime::NTrim(pane);
      EXPECT_EQ(s.fieldGet("DELREFA").number(), assembly) << c.name;
      EXPECT_GT(s.fieldGet("ITEMNUMBER").number(), before) << c.name;
    }
    EXPECT_EQ(holders, c.holders) << c.name;
    // Read through a second server opened after the placing, so the value is not the one the first
    // server read before it.
    GCP after;
    ASSERT_TRUE(after.goTop());
    EXPECT_EQ(after.fieldGet("ITEMREF").number() - before, c.pieceNumbers) << c.name;
    for (double slot : c.taken) {
      SLOTS held;
      ASSERT_TRUE(held.setOrder("SLOT") && held.seek(Value(slot)));
      EXPECT_EQ(held.fieldGet("DELREF").number(), 9999) << c.name << ": another piece's slot kept";
    }
  }
  // The first case's panes hold the last unit's place; each placement has
  // its rack-slot line with the pane's place in the assembly.
  EXPECT_EQ(ItemField(1102, "RACK"), 902);
  EXPECT_EQ(ItemField(1102, "SLOT"), 202);
  RACKSLOT lines;
  std::vector<std::string> shown;
  // Seeks the pane's first line and walks while the lines are still its own. There is one line per
  // unit, so unlike the item these keep all three places; the leading 2 is the pane's position in
  // the assembly.
  for (bool more = lines.setOrder("delref") && lines.seek(Value(1102.0));
       more && !lines.eof() && lines.fieldGet("DELREF").number() == 1102; more = lines.skip(1))
    shown.push_back(runtime::NTrim(lines.fieldGet("ITEMNO").number()) + " " +
                    runtime::NTrim(lines.fieldGet("SLOT").number()));
  EXPECT_EQ(shown, (std::vector<std::string>{"2 102", "2 104", "2 202"}));
}

// A cutting batch's sheet places the assemblies' panes first and shows each
// pane's rack (its place at the station) and slot of its first unit.
TEST_F(BatchPrint, TheCuttingSheetPlacesTheAssemblyPanesFirst) {
  {
    // Two units of two panes fill the first rack: unit one takes 101 and 102, unit two takes 103
    // and 104. Nothing is placed in advance, so the places seen below come from making the sheet.
    DELIVERY d;
    AddTo(d, {{"DELREF", 60.0}, {"ORDER", 500.0}, {"PIECES", 2.0}, {"CUTFLAG", true}});
    for (double pane : {61.0, 62.0})
      AddTo(d, {{"DELREF", pane},
                {"DELREFA", 60.0},
                {"ORDER", 500.0},
                {"PIECES", 2.0},
                {"NTYPE", 1.0},
                {"ASSEMSTAT", 50.0},
                {"PRODBATCHC", 77.0}});
  }
  std::vector<std::string> places;
  for (const BatchRow& r : BatchSheetRows("1", 77, false, SheetSize::kFinished))
    places.push_back(runtime::NTrim(r.delref) + " " + runtime::NTrim(r.rack) + "/" + runtime::NTrim(r.slot));
  // Rack 901 is printed as 1, its position at the station. These are the places of unit one,
  // whereas the item itself ends up with those of unit two, as the next check shows.
  EXPECT_EQ(places, (std::vector<std::string>{"61 1/1", "62 1/2"}));
  EXPECT_EQ(ItemField(61, "SLOT"), 103) << "the last unit's slot";
  // A reprint places nothing again.
  GCP g;
  ASSERT_TRUE(g.goTop());
  // Making the sheet writes to the tables the first time, so the counter is taken after that. A
  // second sheet that placed the panes again would take new piece numbers and move it.
  const double counter = g.fieldGet("ITEMREF").number();
  (void)BatchSheetRows("1", 77, false, SheetSize::kFinished);
  GCP after;
  ASSERT_TRUE(after.goTop());
  EXPECT_EQ(after.fieldGet("ITEMREF").number(), counter);
}

// CutPlaces works on plain values and needs no tables. It deals out one continuous run of places,
// unit by unit, and the result has one list per entry, in the order of the input. In the first
// case units of assembly 2 start at place 7, and the second unit gets 1/10, 2/1 and 2/2: here a
// unit may cross into the next rack, which SETRACKS does not allow.
TEST(BatchSheetPlaces, UnitsTakeAdjacentPlacesAndRacksFillInTurn) {
  struct Case {
    const char* name;
    std::vector<CutEntry> entries;
    int perRack;
    std::vector<std::vector<std::pair<int, int>>> places;
  } cases[] = {
      {"two assemblies over ten slots a rack",
       {{1, 3}, {1, 3}, {2, 2}, {2, 2}, {2, 2}},
       10,
       {{{1, 1}, {1, 3}, {1, 5}}, {{1, 2}, {1, 4}, {1, 6}}, {{1, 7}, {1, 10}}, {{1, 8}, {2, 1}}, {{1, 9}, {2, 2}}}},
      {"one slot a rack: a rack per piece", {{4, 2}, {4, 1}}, 1, {{{1, 1}, {3, 1}}, {{2, 1}}}},
      {"sorted by assembly, stored order kept within one",
       {{9, 1}, {3, 1}, {9, 1}},
       10,
       {{{1, 2}}, {{1, 1}}, {{1, 3}}}},
      {"no slots per rack: no places", {{1, 2}}, 0, {{}}},
      {"no pieces: no places", {{1, 0}}, 10, {{}}},
  };
  // The third case gives assembly 3 the first place although it comes second in the input. In the
  // second case the entries have 2 and 1 pieces, so the second unit consists of the first entry
  // alone and takes rack 3.
  for (const Case& c : cases) EXPECT_EQ(CutPlaces(c.entries, c.perRack), c.places) << c.name;
}

// The sort order matters only for the ordinary sheets. An assembly gets its own layout even with
// sort "2", its cutting sheet another even with sort "4", and the cutting sheet flag changes
// nothing for kind "1". An empty sort falls back to the first layout.
TEST(BatchSheetLayouts, TheKindAndSortOrderPickTheLayout) {
  struct Case {
    const char* kind;
    bool cuttingSheet;
    const char* sort;
    const char* layout;
  } cases[] = {
      {"1", false, "1", "reppbat.rpt"},   {"1", false, "2", "reppbat2.rpt"}, {"3", false, "3", "reppbat3.rpt"},
      {"4", false, "4", "reppbat4.rpt"},  {"2", false, "", "reppbat.rpt"},   {"5", false, "2", "reppbata.rpt"},
      {"5", true, "4", "reppbatacs.rpt"}, {"1", true, "1", "reppbat.rpt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BatchSheetLayout(c.kind, c.cuttingSheet, c.sort), c.layout) << c.kind << " " << c.sort;
}

TEST_F(BatchPrint, EveryLayoutBindsToTheWorkTable) {
  { REPPRSCH work; }  // makes the work table in the report folder
  // Opens and connects each layout without printing, so a layout that no longer fits the table is
  // named here and not discovered at print time.
  for (const char* l : kLayouts) {
    report::Report r;
    report::Status s = r.open(pel3dll::SetRptPath() + l, pel3dll::SetRepPath());
    // Connects only after a successful open, so the message reported is that of the step that
    // failed first.
    if (s.ok()) s = r.connect();
    EXPECT_TRUE(s.ok()) << l << ": " << s.message();
  }
}

TEST_F(BatchPrint, AReprintOfACuttingBatchReadsBackFromItsPdf) {
  Batches();
  PRODBAT b;
  AddTo(b, {{"PRODBATCH", 5.0}, {"STATIONREF", 10.0}, {"MACHINEREF", 3.0}, {"DESCRIPT", "Monday run"}});
  // The dialog is never shown; the test works on its controls and calls PRINTREPORT directly.
  STATIONBATCHREPORT dialog(nullptr, Args(10, "PRODBATCHC", 5));
  EXPECT_EQ(dialog.windowTitle(), "Production Batch Report");
  EXPECT_EQ(dialog.printButton->text(), "Print");
  EXPECT_EQ(dialog.MMACHINE->currentText(), "Bottero Table") << "the header's machine";
  EXPECT_EQ(dialog.MDESCRIPT->text(), "Monday run");
  // Asks for visibility relative to the dialog, because isVisible is false for every control of a
  // dialog that has not been shown and would prove nothing.
  EXPECT_FALSE(dialog.PRINTCUTTINGSHEET->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.PRINTBATCH->isChecked());
  EXPECT_FALSE(dialog.MCREATEPO->isEnabled()) << "a station without a supplier";
  dialog.setRepType("2");
  // Argument 3 writes the sheet to a PDF in the temporary folder. The other tests use 1 for the
  // preview and 2 for printing.
  dialog.PRINTREPORT(3);
  EXPECT_EQ(dialog.lastLayout(), "reppbat2.rpt");
  const runtime::Array heads = dialog.Headings();
  // Fatal, so that the headings below are not read past the end. The batch number is compared as
  // text, "5", without blanks or decimals.
  ASSERT_EQ(heads.size(), 7u);
  EXPECT_EQ(heads[1].text(), "Alpha Cutter");
  EXPECT_EQ(heads[2].text(), "Bottero Table");
  EXPECT_EQ(heads[3].text(), "5");
  EXPECT_EQ(heads[5].text(), "Monday run");
  // The PDF takes its name from the layout, here the one picked by sort order "2".
  const std::string pdf = pel3dll::SetTempPath() + "reppbat2.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << pdf;
  // Needs the pdftotext program on the machine; if it is absent the shell returns an error and the
  // test fails at the next line. The -layout option keeps words of one line together, which the
  // search for phrases needs.
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(pdf + ".txt");
  for (const char* shown : {"Production Batch", "Alpha Cutter", "Bottero Table", "Monday run", "Acme Glass", "PO-77",
                            "1200 x 800", "arris top", "Due Date Order", "Kitchen"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  EXPECT_EQ(dialog.batch(), 5) << "a reprint takes no number";
}

TEST_F(BatchPrint, ABatchWithoutItemsSaysSoAndPrintsNothing) {
  PRODBAT b;
  AddTo(b, {{"PRODBATCH", 12.0}, {"STATIONREF", 70.0}});
  // Two ways to an empty sheet: the kind of station 70 has no rows at all, and station 10 has rows
  // but none for batch 12.
  for (double station : {70.0, 10.0}) {
    // Clears the messages of the first pass, which would otherwise satisfy the check in the
    // second.
    sink_.boxes.clear();
    STATIONBATCHREPORT dialog(nullptr, Args(station, "PRODBATCHC", 12));
    dialog.PRINTREPORT(3);
    EXPECT_TRUE(Told("No Items Found.")) << station;
    EXPECT_FALSE(fs::exists(pel3dll::SetTempPath() + "reppbat.pdf")) << station;
  }
}

TEST_F(BatchPrint, TheDialogMakesTheBatchOnceWholeOrNotAtAll) {
  Batches();
  uint32_t recs[2] = {};
  {
    DELIVERY d;
    // One free item and one already in batch 99, both in the selection, to show that making a
    // batch stamps only the free one.
    recs[0] = AddTo(d, {{"DELREF", 40.0}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"TOUGHSTAT", 30.0}});
    recs[1] =
        AddTo(d, {{"DELREF", 41.0}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"TOUGHSTAT", 30.0}, {"PRODBATCHT", 99.0}});
    GCP g;
    pel2dll::RecordEdit edit(g, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    // Sets the last number used, so the batch to be made is 701.
    edit.put("PRODBATCH", Value(700.0));
    ASSERT_TRUE(edit.commit(0));
  }
  STATIONBATCHREPORT dialog(nullptr, Args(30, "PRODBATCHT", 0, {recs[0], recs[1]}));
  EXPECT_EQ(dialog.windowTitle(), "Station Batch Report");
  EXPECT_EQ(dialog.printButton->text(), "Print Selected Items");
  EXPECT_FALSE(dialog.PRINTLABEL->isEnabled()) << "no labels at a furnace";
  dialog.MMACHINE->setCurrentIndex(0);
  dialog.MDESCRIPT->setText("Rush");
  // With the sheet switched off, PRINTREPORT still makes the batch and stamps the items but prints
  // nothing.
  dialog.PRINTBATCH->setChecked(false);
  {
    // Another workstation holds the counter: nothing is made or marked.
    GCP other;
    // A lock taken through a second server is enough to refuse the dialog's own. It lasts until
    // the scope ends, so the same dialog can succeed on the next try.
    ASSERT_TRUE(other.goTop() && other.table().lockRecord());
    dialog.PRINTREPORT(2);
    EXPECT_EQ(dialog.batch(), 0);
    EXPECT_EQ(ItemField(40, "PRODBATCHT"), 0);
    PRODBAT b;
    // Number, items and header are checked one by one, since a failure halfway could leave any of
    // them behind.
    EXPECT_FALSE(b.setOrder("prodbatch") && b.seek(Value(701.0)));
  }
  dialog.PRINTREPORT(2);
  EXPECT_EQ(dialog.batch(), 701);
  EXPECT_EQ(ItemField(40, "PRODBATCHT"), 701);
  // The item keeps its old batch silently: it does not stop the rest of the selection from being
  // batched.
  EXPECT_EQ(ItemField(41, "PRODBATCHT"), 99) << "an item in a batch stays in it";
  {
    PRODBAT b;
    ASSERT_TRUE(b.setOrder("prodbatch") && b.seek(Value(701.0)));
    EXPECT_EQ(b.fieldGet("STATIONREF").number(), 30);
    EXPECT_EQ(runtime::Trim(b.fieldGet("DESCRIPT").text()), "Rush");
  }
  // The dialog remembers the batch it made, so running it again reprints 701. Without that, each
  // further print would use up a number.
  dialog.PRINTREPORT(1);
  GCP g;
  ASSERT_TRUE(g.goTop());
  EXPECT_EQ(g.fieldGet("PRODBATCH").number(), 701) << "a second run prints the same batch";
}

// Preview shows the items a new batch would take and makes nothing: no
// batch number, no stamped item, no purchase order; Print then makes the
// batch, and a batch refused after its purchase order was raised leaves
// none behind.
TEST_F(BatchPrint, APreviewMakesNothingAndARefusedBatchLeavesNoPurchaseOrder) {
  // Items 9 to 12 from here are needed for the assembly preview further down; the toughening items
  // are added separately.
  Batches();
  {
    STATION s;
    // The supplier reference and LCREATEPO are what enable and tick the purchase order box in the
    // dialog.
    AddTo(s, {{"STATIONREF", 60.0},
              {"DESCRIPT", "Toughener Ltd"},
              {"STATTYPE", "3"},
              {"SREFNUM", 8.0},
              {"LCREATEPO", true}});
    GLASS g;
    pel2dll::RecordEdit glass(g, pel2dll::EditMode::kLock);
    ASSERT_TRUE(glass);
    // The purchase order counter is on the GLASS record and the batch counter on the GCP record.
    // They are separate locks, so a test can hold one and leave the other free.
    glass.put("PREFNUM", Value(300.0));
    ASSERT_TRUE(glass.commit(0));
    GCP c;
    pel2dll::RecordEdit counter(c, pel2dll::EditMode::kLock);
    ASSERT_TRUE(counter);
    counter.put("PRODBATCH", Value(700.0));
    ASSERT_TRUE(counter.commit(0));
  }
  // Opens both records anew on each call and returns the purchase order number first, then the
  // batch number.
  const auto counters = [] {
    GLASS g;
    GCP c;
    EXPECT_TRUE(g.goTop() && c.goTop());
    return std::pair{g.fieldGet("PREFNUM").number(), c.fieldGet("PRODBATCH").number()};
  };
  // Counts the records that are not marked deleted, since an order that was taken back may remain
  // in the table as a deleted record.
  const auto orders = [] {
    PURCHASEORDER po;
    int n = 0;
    for (bool more = po.goTop(); more && !po.eof(); more = po.skip(1)) n += po.deleted() ? 0 : 1;
    return n;
  };
  uint32_t recs[2] = {};
  {
    DELIVERY d;
    recs[0] = AddTo(d, {{"DELREF", 61.0},
                        {"ORDER", 500.0},
                        {"PIECES", 2.0},
                        {"LENGTH", 1000.0},
                        {"WIDTH", 500.0},
                        {"TOUGHSTAT", 60.0}});
    // This item is in batch 99, so the preview leaves it out. Below, the selection is given as 62,
    // 61, 61 and yields one row: a record that appears twice is listed once.
    recs[1] =
        AddTo(d, {{"DELREF", 62.0}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"TOUGHSTAT", 60.0}, {"PRODBATCHT", 99.0}});
  }
  // The rows a preview prints: the free item only, batch number 0.
  EXPECT_EQ(
      ShownAll(PreviewSheetRows("3", "PRODBATCHT", false, {recs[1], recs[0], recs[0]}, false, SheetSize::kFinished)),
      (std::vector<std::string>{"500|Acme Glass|Non Stock Item|2|1000 x 500|0/0|61|0|0|"}));
  // The assembly's preview lists the IGU and its panes; its cutting sheet
  // the panes it would put into cutting (9 has no cutting batch yet).
  DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(9.0)));
  const uint32_t pane = d.recNo();
  // The selection is a pane and not the IGU. The last argument is the number of slots in a rack,
  // which a preview is given because it has no stored batch to place.
  EXPECT_EQ(PreviewSheetRows("5", "PRODBATCHA", false, {pane}, true, SheetSize::kFinished, 4).size(), 2u)
      << "pane 9's two pieces; 11 and 12 are in cutting batch 9 already";
  {
    STATIONBATCHREPORT dialog(nullptr, Args(60, "PRODBATCHT", 0, {recs[0], recs[1]}));
    ASSERT_TRUE(dialog.MCREATEPO->isEnabled() && dialog.MCREATEPO->isChecked());
    // The preview is modal: closed as soon as it shows.
    QTimer watch;
    int previews = 0;
    QObject::connect(&watch, &QTimer::timeout, [&previews] {
      QWidget* w = QApplication::activeModalWidget();
      // Goes by the class name, so other modal windows are left open and are not counted.
      if (w && w->inherits("report::PreviewWindow")) {
        ++previews;
        w->close();
      }
    });
    watch.start(20);
    // Run twice, to show that the first preview leaves the dialog still without a batch and able
    // to preview again.
    dialog.PRINTREPORT(1);
    dialog.PRINTREPORT(1);
    watch.stop();
    EXPECT_EQ(previews, 2) << "each preview showed the sheet";
    EXPECT_EQ(dialog.batch(), 0) << "a preview makes no batch";
    EXPECT_EQ(ItemField(61, "PRODBATCHT"), 0) << "nor stamps an item";
    EXPECT_EQ(counters(), (std::pair{300.0, 700.0})) << "nor takes a number";
    EXPECT_EQ(orders(), 0) << "nor raises a purchase order";
    EXPECT_EQ(dialog.purchaseOrder(), 0);
    EXPECT_FALSE(Told("No Items Found.")) << "the preview showed the free item";
    // Print makes it, with its purchase order.
    dialog.PRINTBATCH->setChecked(false);
    // The same dialog goes on from preview to print, so the numbers taken are the very next ones:
    // batch 701 and purchase order 301.
    dialog.PRINTREPORT(2);
    EXPECT_EQ(dialog.batch(), 701);
    EXPECT_EQ(ItemField(61, "PRODBATCHT"), 701);
    EXPECT_EQ(dialog.purchaseOrder(), 301);
    EXPECT_EQ(orders(), 1);
  }
  {
    // The batch counter held elsewhere: the purchase order raised in the
    // batch's change goes with the batch that could not be made.
    DELIVERY more;
    // A new item is needed because 61 now belongs to batch 701.
    const uint32_t rec = AddTo(more, {{"DELREF", 63.0}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"TOUGHSTAT", 60.0}});
    STATIONBATCHREPORT dialog(nullptr, Args(60, "PRODBATCHT", 0, {rec}));
    dialog.PRINTBATCH->setChecked(false);
    GCP other;
    // Only the batch counter is locked. The purchase order can therefore still get its number, and
    // what is tested is that it is withdrawn when the batch fails.
    ASSERT_TRUE(other.goTop() && other.table().lockRecord());
    dialog.PRINTREPORT(2);
    EXPECT_EQ(dialog.batch(), 0);
    EXPECT_EQ(dialog.purchaseOrder(), 0);
    // The number is cleared from the entry field too, so it does not point to an order that no
    // longer stands.
    EXPECT_EQ(dialog.MPREFNUM->text(), "");
    EXPECT_EQ(orders(), 1) << "only the first batch's purchase order stands";
    PURCHASEORDER po;
    // Passes both when there is no order 302 and when it exists but is deleted.
    EXPECT_FALSE(po.setOrder("PPREFNUM") && po.seek(Value(302.0)) && !po.deleted());
  }
}

// A station done by a supplier raises the batch's purchase order with the
// batch when asked; a refused counter raises none and the batch is made.
TEST_F(BatchPrint, ASuppliersBatchRaisesItsPurchaseOrderWhenAsked) {
  {
    STATION s;
    AddTo(s, {{"STATIONREF", 60.0},
              {"DESCRIPT", "Toughener Ltd"},
              {"STATTYPE", "3"},
              {"SREFNUM", 8.0},
              {"LCREATEPO", true},
              {"LEMAILPO", true}});
    GLASS g;
    pel2dll::RecordEdit edit(g, pel2dll::EditMode::kLock);
    ASSERT_TRUE(edit);
    edit.put("PREFNUM", Value(300.0));
    ASSERT_TRUE(edit.commit(0));
  }
  // The two refusals differ: a held purchase order counter costs only the order and the batch is
  // made with 0 in its header, while a held batch counter, as in the test before, takes both.
  struct Case {
    const char* name;
    bool asked;
    bool counterHeld;
    const char* typed;
    double order;    // the purchase order raised, 0 none
    double prefnum;  // the batch header's
  } cases[] = {
      {"asked: the next number, on the header too", true, false, "", 301, 301},
      {"not asked: the number typed", false, false, "55", 0, 55},
      {"asked, the counter held elsewhere: none, the batch made", true, true, "", 0, 0},
  };
  // Advanced for each case, giving items 81, 82 and 83, because an item stamped by one case could
  // not be batched by the next.
  double delref = 80;
  for (const Case& c : cases) {
    DELIVERY d;
    const uint32_t rec = AddTo(d, {{"DELREF", ++delref}, {"ORDER", 500.0}, {"PIECES", 1.0}, {"TOUGHSTAT", 60.0}});
    STATIONBATCHREPORT dialog(nullptr, Args(60, "PRODBATCHT", 0, {rec}));
    EXPECT_TRUE(dialog.MCREATEPO->isEnabled() && dialog.MCREATEPO->isChecked()) << "from the station";
    EXPECT_TRUE(dialog.MEMAILPO->isChecked());
    // Each dialog starts with the station's own setting, which is on, so the choice has to be made
    // again for every case.
    dialog.MCREATEPO->setChecked(c.asked);
    dialog.MPREFNUM->setText(c.typed);
    dialog.PRINTBATCH->setChecked(false);
    {
      // Declared in a scope of its own, so the lock ends before the batch is looked up and before
      // the next case needs the counter.
      GLASS other;
      if (c.counterHeld) {
        ASSERT_TRUE(other.goTop() && other.table().lockRecord());
      }
      dialog.PRINTREPORT(2);
    }
    EXPECT_EQ(dialog.purchaseOrder(), c.order) << c.name;
    ASSERT_GT(dialog.batch(), 0) << c.name;
    PRODBAT b;
    ASSERT_TRUE(b.setOrder("prodbatch") && b.seek(Value(dialog.batch()))) << c.name;
    EXPECT_EQ(b.fieldGet("PREFNUM").number(), c.prefnum) << c.name;
    // The supplier is on the header in all three cases, even without a purchase order.
    EXPECT_EQ(b.fieldGet("SREFNUM").number(), 8) << c.name;
  }
  PURCHASEORDER po;
  ASSERT_TRUE(po.setOrder("PPREFNUM") && po.seek(Value(301.0)));
  EXPECT_EQ(po.fieldGet("SREFNUM").number(), 8);
  EXPECT_EQ(po.fieldGet("DATEENT").date(), runtime::Date::Today());
  GLASS g;
  ASSERT_TRUE(g.goTop());
  // Started at 300, and only the first of the three cases moved it.
  EXPECT_EQ(g.fieldGet("PREFNUM").number(), 301) << "one number taken";
}

// A schedule page's "Create Production Batch": the dialog takes the rows
// ticked when it first prints; the page shows the rest when it closes.
TEST_F(BatchPrint, ASchedulePageBatchesTheRowsTickedWhenItPrints) {
  {
    // Three items available, assigned to station 10 and scheduled for today, so that the page
    // lists them as waiting for a batch.
    DELIVERY d;
    for (double delref : {91.0, 92.0, 93.0})
      AddTo(d, {{"DELREF", delref},
                {"ORDER", 500.0},
                {"PIECES", 1.0},
                {"CSAVAIL", 1.0},
                {"CUTSTAT", 10.0},
                {"CUTSCHED", runtime::Date::Today()}});
  }
  STATIONSCHEDULE page(nullptr, 10, "1", 4, "Alpha Cutter - Schedule");
  xbase::DataServer* rows = page.grid()->server();
  ASSERT_NE(rows, nullptr);
  // Captures the pointer by reference, so after rows is set again below it walks the new list.
  // Calling it moves the list's current record.
  const auto shown = [&] {
    std::vector<double> refs;
    for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1))
      refs.push_back(rows->fieldGet("DELREF").number());
    return refs;
  };
  ASSERT_EQ(shown(), (std::vector<double>{91, 92, 93}));
  page.PRODUCTIONBATCHPRINT();
  // A guarded pointer, which turns null when the dialog is destroyed; the check after closing
  // depends on it.
  QPointer<STATIONBATCHREPORT> dialog = qobject_cast<STATIONBATCHREPORT*>(page.batchDialog());
  ASSERT_TRUE(dialog);
  // Ticked after the dialog opened: the first print takes them.
  for (bool more = rows->goTop(); more && !rows->eof(); more = rows->skip(1))
    if (rows->fieldGet("DELREF").number() != 92) page.grid()->selectRecord(rows->recNo(), true);
  dialog->PRINTBATCH->setChecked(false);
  dialog->PRINTREPORT(2);
  ASSERT_GT(dialog->batch(), 0);
  EXPECT_EQ(ItemField(91, "PRODBATCHC"), dialog->batch());
  EXPECT_EQ(ItemField(92, "PRODBATCHC"), 0) << "not ticked";
  EXPECT_EQ(ItemField(93, "PRODBATCHC"), dialog->batch());
  dialog->close();
  // Deletion requested with deleteLater waits for an event loop that the test does not run, so the
  // pending deletions are sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog);
  // Fetched again and not reused, because the page may have put another server behind the grid
  // when it refreshed.
  rows = page.grid()->server();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(shown(), std::vector<double>{92}) << "the batched rows leave the list waiting for a batch";
}

TEST_F(BatchPrint, LabelsFollowTheLabelTypeAndAssembliesTheirPieces) {
  Batches();
  // Type "1" asks for a label per line item and "2" for one per unit, but an assembly is labelled
  // per unit even with type "1". The count is the full number of pieces: item 1 has 3 here,
  // although the sheet shows 2 after the re-batched one.
  struct Case {
    const char* name;
    double station;
    double batch;
    const char* labelType;
    std::vector<std::string> jobs;  // "delref mode perUnit count"
  } cases[] = {
      {"one per line item", 10, 5, "1", {"1 1 0 3", "2 1 0 2", "3 1 0 1"}},
      {"one per unit", 10, 5, "2", {"1 1 1 3", "2 1 1 2", "3 1 1 1"}},
      {"the assembly's made-up items, one label a piece", 50, 8, "1", {"10 1 1 2"}},
  };
  for (const Case& c : cases) {
    STATIONBATCHREPORT dialog(nullptr, Args(c.station, "", c.batch));
    std::vector<std::string> jobs;
    // Stands in for the label printing service while the scope lasts, so the calls are recorded
    // and nothing is printed. The record number is turned back into a DELREF to make the expected
    // jobs readable.
    gui::ScopedService labels(
        didodevo::orders::kPrintItemLabels, [&](int order, uint32_t record, int mode, bool perUnit, int count) {
          DELIVERY d;
          ASSERT_TRUE(d.goTo(record));
          EXPECT_EQ(d.fieldGet("ORDER").number(), order);
          jobs.push_back(runtime::NTrim(d.fieldGet("DELREF").number()) + " " + std::to_string(mode) + " " +
                         (perUnit ? "1" : "0") + " " + std::to_string(count));
        });
    dialog.PRINTBATCH->setChecked(false);
    ASSERT_TRUE(dialog.PRINTLABEL->isEnabled()) << c.name;
    // The label type can be chosen only once labels are ticked, so the test ticks the box before
    // it sets the type.
    EXPECT_FALSE(dialog.LABELTYPE->isEnabled()) << "until labels are asked for";
    dialog.PRINTLABEL->setChecked(true);
    EXPECT_TRUE(dialog.LABELTYPE->isEnabled());
    dialog.setLabelType(c.labelType);
    // The sheet is switched off, so this run only asks for labels and no preview opens that would
    // have to be closed.
    dialog.PRINTREPORT(1);
    EXPECT_EQ(jobs, c.jobs) << c.name;
  }
}

// From Production Batches > Print on the batch window, activated in the
// shell; with GLASS_SCREENSHOT_DIR set, a picture of the dialog.
TEST_F(BatchPrint, TheBatchWindowsPrintLineOpensTheReprint) {
  Batches();
  PRODBAT b;
  AddTo(b, {{"PRODBATCH", 5.0}, {"STATIONREF", 10.0}, {"MACHINEREF", 3.0}, {"DESCRIPT", "Monday run"}});
  // The menu's answers depend on the active window, so the shell is shown and activated before any
  // command is run.
  Shell().show();
  Shell().activateWindow();
  (void)QTest::qWaitForWindowActive(&Shell());
  ASSERT_EQ(Shell().runCommand("MODULEPROD"), gui::Answered::kShell);
  peldll::CorvanMenu* bar = Shell().Menu();
  ASSERT_NE(bar, nullptr);
  // Finds the menu line by the method it calls and not by its caption, so a change of wording does
  // not break the test.
  QAction* list = bar->actionOf(bar->GetIDByMethod("PRODBATLIST"));
  ASSERT_NE(list, nullptr);
  list->trigger();
  QApplication::processEvents();
  auto* batches = qobject_cast<PRODBATLIST*>(Shell().mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(batches, nullptr);
  // SHOWITEM opens the current record of the list, so the list's own server is first placed on
  // batch 5.
  ASSERT_TRUE(batches->batches().setOrder("ProdBatch") && batches->batches().seek(Value(5.0)));
  batches->SHOWITEM();
  QApplication::processEvents();
  QPointer<PRODUCTIONBATCHDETAILS> details = batches->details();
  ASSERT_TRUE(details);
  // The list opened the details window, which must be the active one for the Print line to reach
  // it. Its parent widget is the MDI frame, and that is what the area activates.
  Shell().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(details->parentWidget()));
  QApplication::processEvents();
  QAction* print = bar->actionOf(bar->GetIDByMethod("PRODUCTIONBATCHPRINT"));
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->isEnabled()) << "the batch window answers Print";
  print->trigger();
  QApplication::processEvents();
  QPointer<STATIONBATCHREPORT> dialog = details->printDialog();
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Production Batch Report");
  EXPECT_EQ(dialog->batch(), 5);
  EXPECT_EQ(dialog->MDESCRIPT->text(), "Monday run");
  EXPECT_TRUE(dialog->PRINTLABEL->isEnabled()) << "a cutting station prints labels";
  // Off unless the variable is set, so ordinary runs neither wait nor write a file. The short wait
  // gives the dialog time to be painted before the picture is taken.
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    dialog->activateWindow();
    QTest::qWait(300);
    dialog->grab().save(QDir(dir).filePath("production-batch-print.png"));
  }
  QTest::keyClick(dialog, Qt::Key_Escape);
  QApplication::processEvents();
  // Escape closes the dialog but its deletion is deferred, so it is sent here before the pointer
  // is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog) << "Escape leaves it";
}

}  // namespace batch_print_test
}  // namespace didodevo::production
