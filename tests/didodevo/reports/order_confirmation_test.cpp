// The order confirmation a docket press asks for, printed by the invoice
// printer through its own layout over the order's tables and read back
// from the PDF: the order, its delivery address, services and notes, no
// tax invoice, and the order left uninvoiced. And the press's invoice
// marked as delivered through the invoice printer it is offered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "didodevo/documents/windows/docket_press.h"
#include "didodevo/documents/windows/docket_print.h"
#include "didodevo/reports/windows/invoice_print.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/report_print.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/documents/ticket_run_fixture.h"
#include "tests/support/no_room.h"
#include "tests/support/pdf_file_layouts.h"
#include "tests/support/test_paths.h"

namespace didodevo::documents {
namespace {

using shelltest::PdfText;
using tickettest::GuiApp;

class OrderConfirmation : public tickettest::TicketTables {};

TEST_F(OrderConfirmation, TheOrderConfirmationPrintsItsOwnLayoutFromTheInvoicePrinter) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  const std::string pdf = folder_.path() + "confirmation.pdf";
  std::vector<std::tuple<std::string, int, std::string>> sent;  // layout, kind, file name
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 0};
  options.orderConfirmation = true;
  DocketOutputs outputs;
  outputs.print = [](int, const std::string&, const runtime::Array&, int) { return true; };
  outputs.confirmation = [&](int order, int mode, bool) {
    reports::InvoicePrinter printer;
    printer.SETFORORDERCONFIMATION();
    printer.send = [&](const std::string& layout, int kind, const runtime::Array& heads, const std::string& file,
                       bool) {
      sent.emplace_back(layout, kind, std::filesystem::path(file).filename().string());
      std::string why;
      EXPECT_TRUE(
          RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + peldll::ReportDefFileName(layout),
                          report_, heads, pdf, &why))
          << why;
      return true;
    };
    EXPECT_TRUE(printer.PRINTONE(order, mode, false, false, false));
  };
  const PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
  ASSERT_EQ(r.orderConfirmations, 1);
  using S = std::tuple<std::string, int, std::string>;
  EXPECT_EQ(sent, (std::vector<S>{{"repordcon", kPrint, "Conf500.pdf"}}));
  const std::string text = PdfText(pdf);
  for (const char* shown : {"ORDER CONFIRMATION", "Order: 500", "SMITH", "PO-77", "Deliver To:", "1 High St",
                            "Northside", "+ Polish", "+ Hole", "Mind the edge"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
  EXPECT_EQ(text.find("TAX INVOICE"), std::string::npos) << text;
  EXPECT_TRUE(OrderDate("PRINTEDI").isBlank()) << "a confirmation invoices nothing";
  // Its first page as a picture, when asked for.
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    EXPECT_EQ(std::system(
                  ("pdftoppm -png -r 70 -singlefile '" + pdf + "' '" + dir + "/documents-order-confirmation'").c_str()),
              0);
  }
}

// A press with its invoice "Mark As Delivered", the invoice printed by the
// printer the reports offer the press, to "PDF file": the order is tagged
// delivered only when the invoice came out; into a folder no file can be
// made in it is told and the order stays undelivered and uninvoiced.
TEST_F(OrderConfirmation, TheInvoiceOfADocketPressMarkedAsDeliveredTagsOnlyOnceItCameOut) {
  GuiApp();
  folder_.Create(peldll::Reports::Description());
  ASSERT_TRUE(glass_testing::LayoutsPrintToPdfFile(folder_.path() + "layouts/", {"repinv.rpt"}, "Invoice"));
  const std::string temp = folder_.path() + "temp/";
  std::filesystem::create_directory(temp);
  const std::string locked = glass_testing::FolderThatCannotBeWritten(folder_.path() + "locked");
  if (locked.empty()) GTEST_SKIP() << "no folder here refuses a new file";
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 1, 0};  // a cutting ticket and the invoice
  options.markInvoicePrinted = true;
  options.markDelivered = true;
  DocketOutputs outputs;
  outputs.print = [](int, const std::string&, const runtime::Array&, int) { return true; };
  outputs.invoice = reports::DocketInvoicePrinter();
  const auto delivered = [] {
    DELIVERY d;
    std::vector<bool> lines;
    for (d.goTop(); !d.eof(); d.skip()) lines.push_back(!d.fieldGet("DELDATE").date().isBlank());
    return lines;
  };
  pel3dll::SetTempPath(locked);
  sink_.shown.clear();
  PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
  EXPECT_EQ(r.invoices, 1);
  EXPECT_EQ(OrderDate("PRINTEDC"), runtime::Date::Today()) << "the ticket came out";
  EXPECT_TRUE(OrderDate("DELDATE").isBlank()) << "delivered without its invoice";
  EXPECT_EQ(delivered(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(OrderDate("PRINTEDI").isBlank());
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_EQ(sink_.shown.back().rfind("Unable To Print - Cannot write ", 0), 0u) << sink_.shown.back();
  // Printed again into a folder that takes it: tagged and invoiced.
  pel3dll::SetTempPath(temp);
  r = PRINTDOCKET(500, kPrint, options, outputs);
  EXPECT_EQ(r.invoices, 1);
  EXPECT_FALSE(OrderDate("DELDATE").isBlank());
  EXPECT_EQ(delivered(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(OrderDate("PRINTEDI").isBlank());
}

}  // namespace
}  // namespace didodevo::documents
