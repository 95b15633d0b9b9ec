// A purchase order's document: the document tables as the layouts read
// them (the header, the lines, services at the item's quantity, amounts
// left out for "Print Total Only"), the layout by the supplier's choice,
// the duplicate mark, a preview that stamps nothing while printing and the
// PDF for e-mail stamp today, the PDF read back, and Email PDF opening the
// e-mail to the supplier with the PDF attached.
#include "didodevo/purchasing/windows/purchase_order_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "didodevo/business/windows/glass_senders.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oeserv.h"
#include "didodevo/purchasing/windows/purchase_order_print_dialog.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_print.h"
#include "tests/didodevo/data/documents/turn_holder.h"
#include "tests/didodevo/purchasing/purchasing_fixture.h"
#include "tests/support/test_paths.h"

namespace didodevo::purchasing {
namespace {

namespace fs = std::filesystem;
using namespace purchasing_testing;

// What one call of the recording send was given. The heads are numbered from one in these names,
// so head7 is heads[6] and head10 is heads[9].
struct Sent {
  std::string layout;
  int mode = 0;
  std::string head7, head10, pdf;
};

// Order 300 belongs to a supplier with an e-mail address and has one line with one service; order
// 301 has no lines and belongs to a supplier with POFLAG set. Prints go to a recording send unless
// a test wants the real one, so layout, mode and heads can be checked without a printer.
class PurchaseOrderPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder's path ends in a separator: the subfolder names are joined straight onto it here
    // and in the tests.
    const std::string root = data_.folder().path();
    for (const char* sub : {"rep", "layouts", "temp"}) fs::create_directories(root + sub);
    // These functions both set and give a path: with an argument they set it, and the tests call
    // them without one to read it back.
    pel3dll::SetRepPath(root + "rep/");
    pel3dll::SetRptPath(root + "layouts/");
    pel3dll::SetTempPath(root + "temp/");
    // The document tables live in the report folder, not in the data folder, so they are created
    // here directly from their specs.
    for (const peldll::TableDesc* d : {&OECUT::Description(), &OEITEM::Description(), &OESERV::Description()}) {
      xbase::TableSpec spec = d->Spec();
      ASSERT_TRUE(xbase::Table::Create(root + "rep/" + spec.file, spec).ok());
    }
    {
      peldll::Supplier s;
      AddRow(s, {{"SREFNUM", 4.0},
                 {"SUPPNAME", std::string("Alpha Glass")},
                 {"ADDRESS", std::string("9 Quay Rd")},
                 {"COUNTRY", std::string("NSW")},
                 {"POST", 2000.0},
                 {"EMAIL", std::string("orders@alpha.example")}});
      // POFLAG is what picks the alternate layout: an order of this supplier goes to "reppoo"
      // where supplier 4's goes to "reppol".
      AddRow(s, {{"SREFNUM", 5.0}, {"SUPPNAME", std::string("Overseas Co")}, {"POFLAG", true}});
    }
    data_.AddStock({{"PRODUCTREF", 1.0}, {"TYPE", 1.0}, {"PRODUCT", std::string("Clear Float")}, {"THICK", 6.0}});
    // The order's GST of 9.5 differs on purpose from its line's 9.2, so a check on the document's
    // tax tells which of the two was used.
    data_.AddOrder({{"PREFNUM", 300.0},
                    {"SREFNUM", 4.0},
                    {"REQUEST", std::string("REQ-9")},
                    {"QORDER", 12.0},
                    {"GST", 9.5},
                    {"DATEENT", runtime::Value(kCreated)}});
    data_.AddOrder({{"PREFNUM", 301.0}, {"SREFNUM", 5.0}});
    // The first line added is record 1, and the tests below rely on it when they pass a literal 1
    // as the item's record. Its figures agree: 4 pieces of 2 m2 are 8 metres, at 11.50 that is
    // 92.00, and a tenth of it is 9.20.
    data_.AddItem({{"PREFNUM", 300.0},
                   {"DELREF", 77.0},
                   {"PRODUCTREF", 1.0},
                   {"QUANT", 4.0},
                   {"LENGTH", 2000.0},
                   {"WIDTH", 1000.0},
                   {"METRES", 8.0},
                   {"UCOST", 11.5},
                   {"CREDIT", 92.0},
                   {"GSTCR", 9.2},
                   {"MARKGLASS", std::string("Kitchen")}});
    DELSERVPO services;
    AddRow(services,
           {{"DELREF", 77.0}, {"COMMENTS", std::string("Arris")}, {"UNITS", 2.5}, {"COST", 3.0}, {"SERVCOST", 1.2}});
  }
  // Makes a send that notes its arguments and answers with goes, so false plays a print that did
  // not go out. The call is recorded either way. It captures the fixture, so it must not be kept
  // beyond the test.
  PurchaseOrderSend Recording(bool goes = true) {
    return [this, goes](const std::string& layout, int mode, const runtime::Array& heads, const std::string& pdf) {
      sent_.push_back({layout, mode, heads[6].text(), heads[9].text(), pdf});
      return goes;
    };
  }
  // Opens the order table anew on each call, so it reads the stored date and not one held by a
  // window. An order that is not found gives a blank date, as an unprinted one does.
  runtime::Date Printed(double prefnum) {
    PURCHASEORDER o;
    return o.setOrder("PPREFNUM") && o.seek(runtime::Value(prefnum)) ? DateOf(o, "PRINTED") : runtime::Date();
  }

  static inline const runtime::Date kCreated = runtime::Date::FromYmd(2026, 5, 4);
  PurchasingFolder data_;
  windows_testing::RecordingSink sink_;
  std::vector<Sent> sent_;
};

TEST_F(PurchaseOrderPrint, TheDocumentTablesHoldTheOrderItsLinesAndServices) {
  // The second pass fills the same tables again, so the first rows read below must be those of the
  // new fill: amounts of 92 left from the first pass would fail the total-only check.
  for (bool totalOnly : {false, true}) {
    SCOPED_TRACE(totalOnly);
    PurchaseOrderPrintOptions options;
    options.totalOnly = totalOnly;
    ASSERT_EQ(FillPurchaseOrderPrint(300, options, kCreated), 1);
    // Read as the layouts read them (a document table object empties its file).
    xbase::Table cut, lines, services;
    ASSERT_TRUE(cut.open(pel3dll::SetRepPath() + OECUT::Description().Spec().file).ok());
    ASSERT_TRUE(lines.open(pel3dll::SetRepPath() + OEITEM::Description().Spec().file).ok());
    ASSERT_TRUE(services.open(pel3dll::SetRepPath() + OESERV::Description().Spec().file).ok());
    ASSERT_TRUE(cut.goTop() && !cut.eof());
    EXPECT_EQ(runtime::AllTrim(cut.fieldGet("CLIENT").text()), "Alpha Glass");
    // The supplier's COUNTRY and POST share one address line, three blanks between them.
    EXPECT_EQ(runtime::AllTrim(cut.fieldGet("INVTO3").text()), "NSW   2000");
    // The reference joins QORDER and PREFNUM, here 12 and 300.
    EXPECT_EQ(runtime::AllTrim(cut.fieldGet("REFER").text()), "12/300");
    EXPECT_EQ(runtime::AllTrim(cut.fieldGet("CUSTORDNO").text()), "REQ-9");
    EXPECT_EQ(Num(cut, "STAX"), 9.5) << "the order's GST, also for the total only";
    EXPECT_EQ(DateOf(cut, "PRINTEDI"), kCreated);
    ASSERT_TRUE(lines.goTop() && !lines.eof());
    EXPECT_EQ(Num(lines, "DELIVERED"), 4);
    EXPECT_NE(lines.fieldGet("STOCK").text().find("Clear Float"), std::string::npos);
    EXPECT_EQ(Num(lines, "CREDIT"), totalOnly ? 0 : 92);
    EXPECT_EQ(Num(lines, "COST"), totalOnly ? 0 : 11.5);
    EXPECT_EQ(Num(lines, "SERVICES"), totalOnly ? 0 : 3);
    ASSERT_TRUE(services.goTop() && !services.eof());
    EXPECT_EQ(Num(services, "UNITS"), 10) << "2.5 a piece on 4 pieces";
    // The cost stays at the stored 3 and is not multiplied by the pieces as the units are; the
    // total-only option blanks it but leaves the units.
    EXPECT_EQ(Num(services, "COST"), totalOnly ? 0 : 3);
  }
}

TEST_F(PurchaseOrderPrint, PreviewStampsNothingPrintAndEmailStampToday) {
  // The rows depend on their order, as the first four share order 300. The preview leaves it
  // unprinted, so the first print has head 7 at "0" and stamps it; the next print finds the stamp
  // and gets "1"; the suppressed one gets "0" although the stamp is there.
  const struct {
    const char* what;
    double prefnum;
    int mode;
    bool suppress;
    std::string layout, head7;
    bool stamped;
  } cases[] = {
      {"first preview", 300, 1, false, "reppol", "0", false},
      {"first print", 300, 2, false, "reppol", "0", true},
      {"a second print is a duplicate", 300, 2, false, "reppol", "1", true},
      {"suppressed", 300, 3, true, "reppol", "0", true},
      {"the alternate layout", 301, 1, false, "reppoo", "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sent_.clear();
    PurchaseOrderPrintOptions options;
    options.suppressDuplicate = c.suppress;
    // Read before printing, since a preview must leave whatever date was there, blank or not.
    const runtime::Date before = Printed(c.prefnum);
    const PurchaseOrderPrintResult r = PrintPurchaseOrder(c.prefnum, c.mode, options, Recording());
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].layout, c.layout);
    EXPECT_EQ(sent_[0].mode, c.mode);
    EXPECT_EQ(sent_[0].head7, c.head7);
    EXPECT_EQ(Printed(c.prefnum), c.stamped ? runtime::Date::Today() : before);
    // Mode 3 makes a PDF, named after the order's number in the temporary folder.
    if (c.mode == 3) {
      EXPECT_EQ(r.pdf, pel3dll::SetTempPath() + "PO300.pdf");
    }
  }
}

// A print or PDF that did not go out (its layout missing, no printer)
// leaves the order unprinted; the real printing path without the layout
// says why and stamps nothing either.
TEST_F(PurchaseOrderPrint, APrintThatFailsStampsNothing) {
  // Both modes that stamp on success are tried with a send that answers false; the order starts
  // unprinted, so a blank date shows that neither stamped it.
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    const PurchaseOrderPrintResult r = PrintPurchaseOrder(300, mode, {}, Recording(false));
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(Printed(300).isBlank());
  }
  // No send is passed, so the real one runs. The fixture's layouts folder is empty, which is why
  // the layout is not found.
  const PurchaseOrderPrintResult r = PrintPurchaseOrder(300, 3, {});
  EXPECT_FALSE(r.printed);
  EXPECT_TRUE(Printed(300).isBlank());
  ASSERT_FALSE(sink_.boxes.empty());
  EXPECT_NE(sink_.boxes.back().text.find("Not Found - Cannot Print"), std::string::npos) << sink_.boxes.back().text;
}

TEST_F(PurchaseOrderPrint, ThePdfReadsBackAndEmailPdfAddressesTheSupplier) {
  const std::string root = data_.folder().path();
  // The real printing path looks for its layouts in the folder set by the fixture, so both are
  // copied there from the source tree first.
  for (const char* layout : {"reppol.rpt", "reppoo.rpt"})
    fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, root + "layouts/" + layout);
  PURCHASEORDERPRINT dialog(nullptr, 300);
  EXPECT_EQ(dialog.windowTitle(), "Print Purchase Order");
  EXPECT_EQ(dialog.PRINTREPORT(3), 0);
  const std::string pdf = root + "temp/PO300.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  // Needs the pdftotext program on the machine; without it the command's status is not zero and
  // the test stops here. The -layout option keeps words that stand side by side together, which
  // the search for "2000 x 1000" relies on.
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + root + "po.txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(root + "po.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* shown : {"PURCHASE ORDER", "Purchase Order: 300", "Alpha Glass", "Clear Float", "2000 x 1000",
                            "+ Arris", "REQ-9", "92.00"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  // PRINTREPORT(3) above opened this window. The cast gives null for none or for another kind of
  // window, so the assertion covers both.
  auto* mail = qobject_cast<EMAILSENDGLASS*>(dialog.mailWindow());
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->aAttachments, std::vector<std::string>{pdf});
  EXPECT_EQ(mail->aDestinations, std::vector<std::string>{"orders@alpha.example"});
  EXPECT_EQ(mail->mSubject(), "Purchase ORDER No:300");
  mail->close();
}

}  // namespace
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace {

// Another workstation prints labels over the same report folder: the
// purchase order's labels wait for the label table's turn, are told they
// cannot have it and write nothing, and the other's label stays its own.
TEST_F(PurchaseOrderPrint, LabelsLeaveAnotherWorkstationsLabelsInTheTable) {
  {
    // The other workstation's hold lasts to the end of this block; the print after it must find
    // the label table free.
    glass_testing::LabelsHeldElsewhere other("ORDER 7001");
    ASSERT_TRUE(other.holding());
    EXPECT_EQ(PrintPurchaseOrderLabels({1}, 2, "Alpha Glass", 1), 0);
    EXPECT_EQ(glass_testing::LabelsHeldElsewhere::FirstLines(), std::vector<std::string>{"ORDER 7001"});
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].text, didodevo::documents::kLabelTurnRefusedText);
  }
  // One item at two copies gives two labels, and they replace the other workstation's row.
  EXPECT_EQ(PrintPurchaseOrderLabels({1}, 2, "Alpha Glass", 1), 2) << "the other's labels done, these print";
  EXPECT_EQ(glass_testing::LabelsHeldElsewhere::FirstLines(), (std::vector<std::string>{"Alpha Glass", "Alpha Glass"}));
}

TEST_F(PurchaseOrderPrint, LabelsForTheSelectedItemsInTheirOrder) {
  // Added after record 1 but passed before it below, so labels that come out in record order would
  // fail the size checks.
  const uint32_t plain = data_.AddItem({{"PREFNUM", 300.0}, {"DELREF", 78.0}, {"QUANT", 2.0}, {"LENGTH", 2400.0}});
  // Two items at three copies each make six labels; the items' own quantities of 2 and 4 do not
  // multiply them.
  EXPECT_EQ(FillPurchaseOrderLabels({plain, 1}, 3, "Alpha Glass  "), 6);
  xbase::Table labels;
  ASSERT_TRUE(labels.open(pel3dll::SetRepPath() + "Label.dbf").ok());
  std::vector<std::string> sizes;
  for (bool more = labels.goTop(); more && !labels.eof(); more = labels.skip(1)) {
    EXPECT_EQ(runtime::Trim(labels.fieldGet("LINE1").text()), "Alpha Glass");
    sizes.push_back(runtime::Trim(labels.fieldGet("LINE3").text()));
  }
  ASSERT_EQ(sizes.size(), 6u);
  // Labels 0 to 2 belong to the first item passed and 3 to 5 to the second, so index 3 is the
  // first label of record 1.
  EXPECT_EQ(sizes[0], "2400") << "the length alone without a width";
  EXPECT_EQ(sizes[3], "2000 x 1000");
  ASSERT_TRUE(labels.goTop());
  EXPECT_TRUE(runtime::AllTrim(labels.fieldGet("LINE2").text()).empty()) << "no stock item";
  // The order number is padded to six places. Trim takes off trailing blanks alone, which is why
  // AllTrim is not used here.
  EXPECT_EQ(runtime::Trim(labels.fieldGet("LINE6").text()), "   300") << "leading blanks kept";
  EXPECT_EQ(FillPurchaseOrderLabels({plain}, 0, "Alpha Glass"), 0);
  // The layout prints them.
  const std::string root = data_.folder().path();
  // Fills the table again, as the call above asked for no copies. Record 1 has a stock item and a
  // quantity of 4, which the text searched for below needs.
  FillPurchaseOrderLabels({1}, 1, "Alpha Glass");
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reppolab.rpt", root + "layouts/reppolab.rpt");
  peldll::AEmailgoprint({runtime::Value(std::string("Labels"))}, 1, "reppolab.rpt", 3, {}, root + "lab.pdf", 1, false);
  ASSERT_TRUE(fs::exists(root + "lab.pdf")) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  ASSERT_EQ(std::system(("pdftotext '" + root + "lab.pdf' '" + root + "lab.txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(root + "lab.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* shown : {"Alpha Glass", "Clear Float", "Purchase Order: 300", "Qty: 4"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

}  // namespace
}  // namespace didodevo::purchasing

namespace didodevo::purchasing {
namespace {

TEST_F(PurchaseOrderPrint, TheHeaderSheetHasARowPerContainerAndItsItemsUnderIt) {
  {
    CONTAINER c;
    AddRow(c, {{"CONTAINREF", 5.0}, {"PREFNUM", 300.0}, {"NUMBER", std::string("MSCU1234567")}});
    AddRow(c, {{"CONTAINREF", 6.0}, {"PREFNUM", 300.0}, {"NUMBER", std::string("EMPTY01")}});
    PITEMS items;
    // The row is locked before the field is written and released after it; the chain stops at the
    // first step that fails, and the assertion then ends the test.
    ASSERT_TRUE(items.goTo(1) && peldll::LockRow(items.table()) && items.fieldPut("CONTAINREF", 5.0) &&
                peldll::Release(items.table()));
  }
  data_.AddItem({{"PREFNUM", 300.0}, {"DELREF", 79.0}, {"QUANT", 1.0}});  // in no container
  EXPECT_EQ(FillPurchaseOrderHeaderSheet(300), 3) << "two containers, one item packed";
  const std::string root = data_.folder().path();
  fs::copy_file(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/reppoh.rpt", root + "layouts/reppoh.rpt");
  EXPECT_EQ(PrintPurchaseOrderHeaderSheet(300, 3, root + "head.pdf"), 3);
  ASSERT_TRUE(fs::exists(root + "head.pdf")) << (sink_.boxes.empty() ? "" : sink_.boxes.back().text);
  ASSERT_EQ(std::system(("pdftotext -layout '" + root + "head.pdf' '" + root + "head.txt' 2>/dev/null").c_str()), 0);
  std::ifstream in(root + "head.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // "EMPTY01" must show although nothing is packed in that container.
  for (const char* shown : {"CONTAINER HEADER SHEET", "MSCU1234567", "EMPTY01", "Clear Float", "Alpha Glass"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

// Another workstation prints an invoice over the same report folder: the
// purchase order and its header sheet wait for the document tables' turn,
// are told they cannot have it, fill, send and stamp nothing, and the
// invoice's rows stay its own.
TEST_F(PurchaseOrderPrint, APurchaseOrderLeavesAnotherWorkstationsInvoiceInTheTables) {
  {
    // With a container the header sheet has something to print, so the 0 returned below comes from
    // the refusal and not from an order without containers.
    CONTAINER c;
    AddRow(c, {{"CONTAINREF", 5.0}, {"PREFNUM", 300.0}, {"NUMBER", std::string("MSCU1234567")}});
  }
  const std::string root = data_.folder().path();
  {
    glass_testing::InvoiceHeldElsewhere invoice(7001);
    ASSERT_TRUE(invoice.holding());
    const PurchaseOrderPrintResult r = PrintPurchaseOrder(300, 2, {}, Recording());
    EXPECT_FALSE(r.printed);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(Printed(300).isBlank());
    EXPECT_EQ(PrintPurchaseOrderHeaderSheet(300, 3, root + "head.pdf"), 0);
    EXPECT_FALSE(fs::exists(root + "head.pdf"));
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{7001});
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::LineOrders(), std::vector<double>{7001});
    // Two boxes, one for the order and one for its header sheet: each command is refused and tells
    // it once.
    ASSERT_EQ(sink_.boxes.size(), 2u);
    for (const auto& box : sink_.boxes) EXPECT_EQ(box.text, didodevo::documents::kDocumentTurnRefusedText);
  }
  EXPECT_TRUE(PrintPurchaseOrder(300, 2, {}, Recording()).printed) << "the invoice done, the order prints";
  // The order's number in place of 7001 shows that the fill cleared the invoice's row before
  // writing its own.
  EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{300});
}

}  // namespace
}  // namespace didodevo::purchasing
