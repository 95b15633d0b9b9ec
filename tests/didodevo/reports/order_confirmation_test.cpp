// The order confirmation a docket press asks for, printed by the invoice
// printer through its own layout over the order's tables and read back
// from the PDF: the order, its delivery address, services and notes, no
// tax invoice, and the order left uninvoiced.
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

}  // namespace
}  // namespace didodevo::documents
