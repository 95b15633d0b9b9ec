// Printing a running sheet: the charges once a client, the invoice e-mail
// marks, the work table's rows, and a preview that changes nothing.
#include "didodevo/delivery/sheet_print.h"
#include "didodevo/delivery/windows/sheet_layout_print.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "didodevo/app/corvan_app.h"
#include "didodevo/data/delivery/reprun.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/runningsheet.h"
#include "didodevo/delivery/windows/sheet_print_dialog.h"
#include "didodevo/orders/order_delivery.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/weight.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/reports.h"
#include "platform/report/printers.h"
#include "tests/didodevo/orders/orders_fixture.h"
#include "tests/peldll/windows/windows_fixture.h"
#include "tests/support/no_room.h"
#include "tests/support/test_paths.h"

namespace didodevo::delivery {
namespace sheet_print_test {

namespace fs = std::filesystem;
using orders_testing::AddRow;
using orders_testing::Num;
using orders_testing::Text;
using runtime::Date;
using runtime::Value;

// Stands for an invoice or production date wherever one is needed. The checks here only ask
// whether such a date is blank, so the day itself does not matter.
const Date kPrinted = Date::FromYmd(2026, 3, 2);

// Each test starts with sheet 120 carrying eight orders and one item, with no layout file in
// place, so a print fails until PrintableLayouts is called. The static readers open the order
// table afresh on each call, so they see what the code under test wrote and not a row held from
// before.
class SheetPrint : public orders_testing::OrdersFolder {
 protected:
  void SetUp() override {
    OrdersFolder::SetUp();
    folder_.Create(didodevo::RUNNINGSHEET::Description());
    folder_.Create(didodevo::RUNAREA::Description());
    windows_testing::App();
    const std::string root = folder_.path();
    for (const char* sub : {"rep", "layouts", "temp"}) fs::create_directories(root + sub);
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetTempPath(root + "temp/");  // where a print to a PDF file goes
    pel3dll::SetRptPath(root + "layouts/");
    app_ = std::make_unique<didodevo::CORVANAPP>();
    app_->nSecurity = 0x7FFFFFFF;
    // With goods of 100 on every order, a GST of 10 gives tax of 10 without a delivery charge and
    // 12.50 with the charge of 25.
    app_->settings.NGST = 10;
    app_->settings.NDELCHARGE = {25, 30, 35, 40, 45, 50, 55, 60, 65};
    AddClient(7, {{"SEARCHNAME", "ACME GLASS"}});
    AddClient(8);
    AddRow<didodevo::RUNAREA>({{"AREAREF", 5.0}, {"AREANAME", "North"}});
    AddRow<didodevo::RUNNINGSHEET>({{"RUNREF", 120.0},
                                    {"AREAREF", 5.0},
                                    {"REGO", "ABC123"},
                                    {"DRINAME", "Ann"},
                                    {"RUNDATE", Value(Date::FromYmd(2026, 3, 10))}});
    // {order, client, sequence, more}: every order a flat charge of 25.
    const struct {
      // The sequence goes to PACKREF and differs from the order numbers for client 7: 12 comes
      // first, then 13, then 11. A charge or a listing that went by order number would therefore
      // show up as wrong.
      double order, client, seq;
      orders_testing::Cells more;
    } orders[] = {
        {11, 7, 3, {{"DELIVCHG", 9.0}}},
        {12, 7, 1, {{"DELCHGFLAG", true}, {"DELIVCHG", 5.0}}},
        {13, 7, 2, {}},
        {21, 8, 4, {{"PRINTEDI", Value(kPrinted)}, {"DELIVCHG", 7.0}}},
        {22, 8, 5, {}},
        {31, 0, 6, {}},
        {32, 0, 7, {}},
        {41, 7, 8, {{"NCRREF", 3.0}, {"DELIVCHG", 4.0}}},
    };
    for (const auto& o : orders) {
      orders_testing::Cells cells = {{"CLIENTREF", o.client}, {"RUNREF", 120.0},
                                     {"PACKREF", o.seq},      {"COST", 100.0},
                                     {"DELCHGTYPE", 1.0},     {"CUSTORDNO", "PO" + runtime::NTrim(o.order)}};
      cells.insert(cells.end(), o.more.begin(), o.more.end());
      AddOrder(o.order, cells);
    }
    AddRow<didodevo::DELIVERYBASE>(
        {{"ORDER", 13.0}, {"DELREF", 1234567890.0}, {"PIECES", 4.0}, {"PIECESRB", 1.0}, {"RUNREF", 120.0}});
  }
  void TearDown() override {
    // The app was made after the base class had set up its folder, so it is destroyed before that
    // folder is taken down.
    app_.reset();
    OrdersFolder::TearDown();
  }
  // Gives -1 for an order that is not found, so a test expecting 0 cannot pass because the row is
  // missing. The order IORDER must be set before the seek, which looks rows up by order number.
  static double Cell(double order, const char* column) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    return o.seek(Value(order)) && !o.eof() ? Num(o, column) : -1;
  }
  static bool Invoiced(double order) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    if (!o.seek(Value(order)) || o.eof()) return false;
    const Value v = o.fieldGet("PRINTEDI");
    return v.isDate() && !v.date().isBlank();
  }
  static bool Delivered(double order) {
    didodevo::INVOICE o;
    (void)o.setOrder("IORDER");
    if (!o.seek(Value(order)) || o.eof()) return false;
    const Value v = o.fieldGet("DELDATE");
    return v.isDate() && !v.date().isBlank();
  }
  // The work table as the report kit reads it: "CLIENT|ORDER|CUSTORDNO|QUANTITY|DELREF|PRODUCT".
  std::vector<std::string> WorkRows() const {
    std::vector<std::string> rows;
    xbase::Table t;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(t.open(folder_.path() + "rep/REPRUN.DBF").ok());
    // No index is chosen, so the rows come back as they were written and the tests can check the
    // order of filling. An empty table gives an empty list.
    for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
      rows.push_back(runtime::AllTrim(t.fieldGet("CLIENT").text()) + "|" +
                     runtime::NTrim(t.fieldGet("ORDER").number()) + "|" +
                     runtime::AllTrim(t.fieldGet("CUSTORDNO").text()) + "|" +
                     runtime::AllTrim(runtime::Str(t.fieldGet("QUANTITY").number(), 8, 0)) + "|" +
                     runtime::AllTrim(runtime::Str(t.fieldGet("DELREF").number(), 10, 0)));
    return rows;
  }

  // The sheet's layouts in place, the sheet printed to a PDF file.
  void PrintableLayouts() {
    const std::string root = folder_.path();
    for (const char* layout : {"reprun.rpt", "repruni.rpt"})
      fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, root + "layouts/" + layout,
                    fs::copy_options::skip_existing);
    // The reports table is made once in a test, while the layouts are looked at on every call. A
    // test may thus delete a layout and call this again to put back just that file.
    if (!reportsMade_) folder_.Create(peldll::Reports::Description());
    reportsMade_ = true;
    Printer(peldll::kPdfFilePrinter);
  }
  // Sets the printer by editing the first row of the reports table, so RPTFileGet has to run
  // before the table is opened. A failed ASSERT in here ends this helper only; the calling test
  // goes on.
  static void Printer(const std::string& name) {
    (void)peldll::RPTFileGet("reprun.rpt", "Running Sheet");
    peldll::Reports r;
    ASSERT_TRUE(r.goTop() && !r.eof());
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
    edit.put("PNAME", name);
    ASSERT_TRUE(edit.commit());
  }

  windows_testing::RecordingSink sink_;
  std::unique_ptr<didodevo::CORVANAPP> app_;
  // No invoice mailer, so a marked invoice stays marked: the running
  // program's, offered by a case before in the same process, is put aside.
  gui::ScopedService<void(double, int64_t, bool)> noMailer_{didodevo::orders::kOrderNotifier, {}};
  // The test framework builds a new fixture object for each test, so this starts false every time,
  // as does the folder without its reports table.
  bool reportsMade_ = false;
};

TEST_F(SheetPrint, EachClientIsChargedOnceOnItsFirstUnfixedOrderAndPrintedInvoicesStay) {
  // Five is the eight orders less the fixed 12, the invoiced 21 and the remake 41. Order 11 is
  // counted although its charge drops from 9 to 0.
  EXPECT_EQ(ApplySheetCharges(120), 5);
  const struct {
    double order;
    double charge;
    const char* why;
  } cases[] = {
      {12, 5, "fixed: kept, the charge falls on the client's next order"},
      {13, 25, "the lowest sequence of client 7 not fixed"},
      {11, 0, "a further order of client 7"},
      {21, 7, "invoiced: not changed"},
      {22, 25, "client 8's first order not invoiced"},
      {31, 25, "client 0: each order"},
      {32, 25, "client 0: each order"},
      {41, 4, "a remake takes no part"},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Cell(c.order, "DELIVCHG"), c.charge) << c.order << ": " << c.why;
  EXPECT_DOUBLE_EQ(Cell(13, "STAX"), 12.5) << "re-totalled: GST on goods and charge";
  EXPECT_DOUBLE_EQ(Cell(11, "STAX"), 10);
  // The charge of 25 written to order 13 by the first run must not make it count as fixed, or the
  // second run would pass the charge on to order 11. The count is again of the orders covered, not
  // of values that changed.
  EXPECT_EQ(ApplySheetCharges(120), 5) << "a second run gives the same charges";
  EXPECT_DOUBLE_EQ(Cell(13, "DELIVCHG"), 25);
  EXPECT_DOUBLE_EQ(Cell(11, "DELIVCHG"), 0);
}

TEST_F(SheetPrint, InvoicesAreMarkedForEmailButARemakeIsNeitherMarkedNorStampedInvoiced) {
  // Seven of the eight orders: only 41, which has an NCRREF, is left out. Order 21 is marked
  // although it is already invoiced, unlike in the charges, where an invoiced order is passed
  // over.
  EXPECT_EQ(MarkSheetInvoicesForEmail(120), 7);
  for (double order : {11.0, 12.0, 13.0, 21.0, 22.0, 31.0, 32.0})
    EXPECT_EQ(static_cast<int64_t>(Cell(order, "EMAILFLAG")) & kEmailInvoiceBit, kEmailInvoiceBit) << order;
  EXPECT_EQ(Cell(41, "EMAILFLAG"), 0);
  EXPECT_FALSE(Invoiced(41));
}

TEST_F(SheetPrint, TheWorkTableHoldsTheOrdersInSequenceThenTheItems) {
  // Client 55 is not on file, so this order must be listed as n/a just like those of client 0. It
  // has no customer order number either, and its sequence of 9 puts it last among the orders.
  AddOrder(99, {{"CLIENTREF", 55.0}, {"RUNREF", 120.0}, {"PACKREF", 9.0}});
  // Nine orders and one item. Order 13 appears twice: its own row has the 3 pieces and a reference
  // of 0, and the item's row has 4 - 1 = 3 pieces with the reference.
  EXPECT_EQ(FillSheetReport(120), 10);
  const std::vector<std::string> expected = {
      "ACME GLASS|12|PO12|0|0", "ACME GLASS|13|PO13|3|0", "ACME GLASS|11|PO11|0|0", "CLIENT 8|21|PO21|0|0",
      "CLIENT 8|22|PO22|0|0", "n/a|31|PO31|0|0", "n/a|32|PO32|0|0", "ACME GLASS|41|PO41|0|0", "n/a|99||0|0",
      // The item: its pieces less those remade, its reference whole.
      "ACME GLASS|13|PO13|3|1234567890"};
  EXPECT_EQ(WorkRows(), expected);
  const runtime::Array heads = SheetHeadings(120);
  ASSERT_EQ(heads.size(), 18u);
  EXPECT_EQ(heads[8].number(), 120);
  EXPECT_EQ(heads[10].date(), Date::FromYmd(2026, 3, 10));
  EXPECT_EQ(heads[12].text(), "ABC123");
  EXPECT_EQ(heads[13].text(), "Ann");
  EXPECT_EQ(heads[17].text(), "North");
  // The ten rows of sheet 120 are still in the work table at this point, so an empty table
  // afterwards shows that even a sheet without orders clears it.
  EXPECT_EQ(FillSheetReport(130), 0) << "a sheet with nothing on it";
  EXPECT_TRUE(WorkRows().empty()) << "each print starts from an empty table";
}

TEST_F(SheetPrint, APreviewChangesNothingAndAPrintAppliesWhatWasTicked) {
  // After the sheet number comes the way of printing: 1 previews, 2 prints to the chosen printer
  // and 3 writes the file named last. The three flags are, in order, tag as delivered, apply the
  // charges and mark for e-mail. All three are on here, so any change would be the preview's
  // doing.
  PRINTSHEET(120, 1, true, true, true);
  EXPECT_TRUE(sink_.saw("Report Definition File " + folder_.path() + "layouts/reprun.rpt Not Found - Cannot Print"));
  EXPECT_DOUBLE_EQ(Cell(11, "DELIVCHG"), 9);
  EXPECT_EQ(Cell(11, "EMAILFLAG"), 0);
  didodevo::RUNNINGSHEET s;
  ASSERT_TRUE(s.goTop());
  EXPECT_EQ(Text(s, "RUNTIME"), std::string(8, ' ')) << "no time stamp on a preview";
  // Eight orders and one item: the work table is filled before the missing layout stops the
  // preview.
  EXPECT_EQ(WorkRows().size(), 9u) << "but the sheet is shown";

  PrintableLayouts();
  PRINTSHEET(120, 2, false, true, false);
  EXPECT_DOUBLE_EQ(Cell(11, "DELIVCHG"), 0);
  EXPECT_EQ(Cell(11, "EMAILFLAG"), 0) << "not ticked";
  // Goes to the row again so that the stamp written by the print is read, not the blank one seen
  // above.
  ASSERT_TRUE(s.goTop());
  const std::string stamped = Text(s, "RUNTIME");
  ASSERT_EQ(stamped.size(), 8u);
  EXPECT_EQ(stamped[2], ':');
  EXPECT_FALSE(StampRunTime(120, "01:02:03")) << "stamped once";

  // "Tag All Orders As Delivered": the orders in production, not yet invoiced.
  AddOrder(61, {{"RUNREF", 140.0}, {"PACKREF", 1.0}, {"PRINTEDC", Value(kPrinted)}});
  // Without a PRINTEDC date this order is not in production, and 63 below is in production but
  // invoiced, so each fails one condition and only 61 meets both.
  AddOrder(62, {{"RUNREF", 140.0}, {"PACKREF", 2.0}});
  AddOrder(63, {{"RUNREF", 140.0}, {"PACKREF", 3.0}, {"PRINTEDC", Value(kPrinted)}, {"PRINTEDI", Value(kPrinted)}});
  // The preview without its layout: the kit's preview window would wait for a click.
  fs::remove(folder_.path() + "layouts/reprun.rpt");
  PRINTSHEET(140, 1, true, false, false);
  EXPECT_FALSE(Delivered(61)) << "not on a preview";
  PrintableLayouts();
  PRINTSHEET(140, 2, true, false, false);
  EXPECT_TRUE(Delivered(61));
  EXPECT_FALSE(Delivered(62)) << "not in production";
  EXPECT_FALSE(Delivered(63)) << "invoiced";
}

TEST_F(SheetPrint, APrintThatDoesNotComeOutChangesNothing) {
  AddOrder(61, {{"RUNREF", 140.0}, {"PACKREF", 1.0}, {"PRINTEDC", Value(kPrinted)}});
  // Two sheets are needed to see everything: order 61 on sheet 140 is the one that could be
  // tagged, while order 11 on sheet 120 shows the charge and the e-mail mark. The time stamp is
  // read from sheet 120, the only row in the sheet table.
  const auto unchanged = [&](const char* why) {
    EXPECT_FALSE(Delivered(61)) << why;
    EXPECT_DOUBLE_EQ(Cell(11, "DELIVCHG"), 9) << why;
    EXPECT_EQ(Cell(11, "EMAILFLAG"), 0) << why;
    didodevo::RUNNINGSHEET s;
    ASSERT_TRUE(s.goTop());
    EXPECT_EQ(Text(s, "RUNTIME"), std::string(8, ' ')) << why;
  };
  PRINTSHEET(140, 2, true, true, true);
  PRINTSHEET(120, 2, true, true, true);
  EXPECT_TRUE(sink_.saw("Report Definition File " + folder_.path() + "layouts/reprun.rpt Not Found - Cannot Print"));
  unchanged("no layout");
  // The rest needs a machine without printers. The case of the missing layout has already been
  // checked when the test is skipped here.
  if (!report::PrinterNames().empty()) GTEST_SKIP() << "this machine has printers";
  PrintableLayouts();
  Printer("");
  PRINTSHEET(140, 2, true, true, true);
  PRINTSHEET(120, 2, true, true, true);
  EXPECT_TRUE(sink_.saw("Selected Printer Is Not Valid"));
  unchanged("no printer");
  // The same sheet to a PDF file comes out and tags.
  Printer(peldll::kPdfFilePrinter);
  // Shows that order 61 does qualify for tagging, so the checks above held because the prints
  // failed and not because of the order.
  PRINTSHEET(140, 2, true, false, false);
  EXPECT_TRUE(Delivered(61));
}

// The sheet printed to a "PDF file" that cannot be made (its folder takes
// no file): told why, no order tagged delivered.
TEST_F(SheetPrint, APrintWhoseFileCannotBeWrittenTagsNothing) {
  AddOrder(61, {{"RUNREF", 140.0}, {"PACKREF", 1.0}, {"PRINTEDC", Value(kPrinted)}});
  const std::string locked = glass_testing::FolderThatCannotBeWritten(folder_.path() + "locked");
  if (locked.empty()) GTEST_SKIP() << "no folder here refuses files";
  PrintableLayouts();
  // A print to a PDF file writes into the temp path, so pointing it at the locked folder makes the
  // write itself fail while layout and printer are in order.
  pel3dll::SetTempPath(locked);
  PRINTSHEET(140, 2, true, false, false);
  EXPECT_FALSE(Delivered(61));
  // Must stop the test if no message came, since back() on an empty list is undefined.
  ASSERT_FALSE(sink_.boxes.empty());
  // Searching backwards from position 0 can only match at the very start, so this compares the
  // beginning of the message and leaves the rest of it open.
  EXPECT_EQ(sink_.boxes.back().text.rfind("Unable To Print - Cannot write " + locked, 0), 0u)
      << sink_.boxes.back().text;
  pel3dll::SetTempPath(folder_.path() + "temp/");
  PRINTSHEET(140, 2, true, false, false);
  EXPECT_TRUE(Delivered(61)) << "once it can be written";
}

TEST_F(SheetPrint, TheDialogShowsTheSheetAndPrintsWithItsBoxes) {
  // Sheet 12345 is not on file; the dialog still opens and shows the number it was given.
  REPRUNNINGSHEET d(nullptr, 12345);
  EXPECT_EQ(d.windowTitle(), "Print Running Sheet");
  EXPECT_EQ(d.RSNUMBER->text(), "Running Sheet : 12345");
  REPRUNNINGSHEET sheet(nullptr, 120);
  EXPECT_FALSE(sheet.TAGDBOX->isChecked() || sheet.DELCHGBOX->isChecked() || sheet.EMAILINVBOX->isChecked());
  sheet.EMAILINVBOX->setChecked(true);
  // The layout is not in place yet, so the preview ends with a message instead of a window that
  // waits for a click.
  sheet.PREVIEWBUTTON();
  EXPECT_EQ(Cell(11, "EMAILFLAG"), 0) << "a preview marks nothing";
  PrintableLayouts();
  REPRUNNINGSHEET again(nullptr, 120);
  again.EMAILINVBOX->setChecked(true);
  again.PRINTBUTTON();
  EXPECT_EQ(Cell(11, "EMAILFLAG"), kEmailInvoiceBit);
  EXPECT_DOUBLE_EQ(Cell(11, "DELIVCHG"), 9) << "charges not ticked";
}

// A file that cannot be opened gives an empty string, which makes the searches in the tests fail.
std::string Slurp(const std::string& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SheetPrint, TheSheetPrintsToAPdfWithItsHeaderAndRows) {
  const std::string root = folder_.path();
  PrintableLayouts();
  PRINTSHEET(120, 3, false, false, false, root + "sheet.pdf");
  ASSERT_TRUE(fs::exists(root + "sheet.pdf")) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  const std::string cmd = "pdftotext -layout '" + root + "sheet.pdf' '" + root + "sheet.txt' 2>/dev/null";
  // pdftotext must be installed on the machine; without it the command returns a value other than
  // 0 and the test stops here.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(root + "sheet.txt");
  for (const char* shown :
       {"Running Sheet", "120", "North", "ABC123", "Ann", "ACME GLASS", "PO13", "1234567890", "n/a"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  EXPECT_EQ(FillItemListReport(120), 1) << "the item with pieces left";
}

// The item list prints each item's glass weight under its "Kg" heading.
TEST_F(SheetPrint, TheItemListPrintsEachItemsWeight) {
  // Two pieces of 1000 by 500 come to 2 x 0.5 = 1.0 square metre, the area the expected weight is
  // worked out from below.
  AddRow<didodevo::DELIVERYBASE>(
      {{"ORDER", 13.0}, {"DELREF", 1235.0}, {"PIECES", 2.0}, {"LENGTH", 1000.0}, {"WIDTH", 500.0}, {"RUNREF", 120.0}});
  const std::string root = folder_.path();
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repruni.rpt", root + "layouts/repruni.rpt");
  // The fixture's item with 3 pieces left, and the one added above.
  ASSERT_EQ(FillItemListReport(120), 2);
  PrintSheetLayout(120, "repruni.rpt", 3, root + "items.pdf");
  ASSERT_TRUE(fs::exists(root + "items.pdf")) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  const std::string cmd = "pdftotext -layout '" + root + "items.pdf' '" + root + "items.txt' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(root + "items.txt");
  const std::string weight = runtime::AllTrim(runtime::Str(pel3dll::WeightCalc(1.0, 0), 10, 1));
  std::string line;
  // Finds the row of the added item by its reference; the fixture's 1234567890 does not contain
  // 1235. The body runs once at most, since the line it takes holds the reference and so is not
  // empty.
  for (size_t at = text.find("1235"); at != std::string::npos && line.empty();) {
    // If no line break comes before the match, rfind gives npos, and adding 1 wraps it to 0, the
    // start of the text.
    const size_t start = text.rfind('\n', at) + 1;
    line = text.substr(start, text.find('\n', at) - start);
  }
  EXPECT_NE(text.find("Kg"), std::string::npos) << text;
  // Looks in the item's own row, because the same figure elsewhere on the page would prove nothing
  // about this item.
  EXPECT_NE(line.find(weight), std::string::npos) << "the item's row shows its weight " << weight << ": " << line;
}

}  // namespace sheet_print_test
}  // namespace didodevo::delivery
