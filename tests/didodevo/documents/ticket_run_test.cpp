// The ticket run on a fixture order: the document tables filled (header,
// lines with their services and notes), the order stamped in the modes
// that put it into production and left alone by a proof, and a run whose
// order or item is held elsewhere filling and changing nothing.
#include "didodevo/documents/windows/ticket_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <fstream>
#include <sstream>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/clients/history.h"
#include "didodevo/data/settings/security_word.h"
#include "tests/didodevo/accounts/account_measure.h"
#include "helpers/pel3dll/counters.h"
#include "didodevo/data/clients/payment.h"
#include "didodevo/data/documents/oecut.h"
#include "didodevo/data/documents/oeitem.h"
#include "didodevo/data/documents/oenotes.h"
#include "didodevo/data/documents/oeserv.h"
#include "tests/didodevo/data/documents/turn_holder.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/documents/windows/docket_dialog.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/documents/windows/docket_press.h"
#include "didodevo/documents/windows/docket_print.h"
#include "didodevo/documents/windows/item_label_window.h"
#include "didodevo/documents/windows/label_file_window.h"
#include "didodevo/documents/windows/label_run.h"
#include "didodevo/data/production/ncr.h"
#include "didodevo/data/production/runarea.h"
#include "didodevo/data/production/station.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/tables.h"
#include "platform/xbase/write_hook.h"
#include "tests/support/crash_points.h"
#include "tests/support/no_room.h"
#include "tests/support/pdf_file_layouts.h"
#include "tests/support/refused_table.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/proditem.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/business/app_settings.h"
#include "didodevo/orders/order_delivery.h"
#include "peldll/app/report_print.h"
#include "peldll/app/colour_schemes.h"
#include "peldll/app/corvan_app_base.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "helpers/pel3dll/record_lock.h"
#include "tests/didodevo/app/pdf_text.h"
#include "tests/didodevo/documents/ticket_run_fixture.h"
#include "tests/didodevo/production/production_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/unreadable_table.h"

namespace didodevo::documents {
namespace ticket_run_test {

using didodevo::testing::AddTo;
using runtime::Date;
using runtime::Value;

// Adds nothing to the shared tables; deriving gives the cases in this program a suite name of
// their own.
class TicketRun : public tickettest::TicketTables {};

// A first Print on a full disk, its document header not made yet: refused in
// words naming the table and why, nothing stamped, no empty table left; an
// empty header left by an older program is made again and the Print goes.
TEST_F(TicketRun, ADocketWhoseHeaderCannotBeMadeIsRefusedAndLeavesNoEmptyTable) {
  const std::string header = report_ + "OECUT.DBF";
  // Lists what is left of the document header under its stem in upper or lower case. The .USE file
  // is passed over, so that one may stay after a refused run.
  const auto headerFiles = [this] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(report_))
      if (runtime::Upper(e.path().stem().string()) == "OECUT" && e.path().extension() != ".USE")
        names.push_back(e.path().filename());
    return names;
  };
  {
    // The lack of room lasts for this block. The refusal must carry the system's own words for
    // EFBIG, the error of a write beyond the permitted file size, so the cause reaches the user.
    const glass_testing::NoRoom full;
    const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input(true));
    EXPECT_FALSE(r.filled);
    EXPECT_NE(r.refusal.find("OECUT.DBF"), std::string::npos) << r.refusal;
    EXPECT_NE(r.refusal.find(std::strerror(EFBIG)), std::string::npos) << r.refusal;
  }
  // The order is read after the refusal: a run that stamped first and filled its tables afterwards
  // would show a date here.
  EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << "not into production";
  EXPECT_EQ(headerFiles(), std::vector<std::string>{}) << "no empty header left";
  // The temporary stream creates the file and closes it at once, leaving zero bytes. Such a file
  // is no table, so the run has to make it again before it can open it.
  std::ofstream{header};
  const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input(true));
  EXPECT_TRUE(r.ran && r.filled) << r.refusal;
  xbase::Table cut;
  ASSERT_TRUE(cut.open(header).ok());
  EXPECT_EQ(cut.recCount(), 1u);
}

TEST_F(TicketRun, APrintFillsTheDocumentAndPutsTheOrderIntoProduction) {
  const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input(true));
  ASSERT_TRUE(r.ran && r.filled);
  EXPECT_EQ(r.lines, 3);
  // Pieces are summed over the items, 2 + 1 + 4, while lines counts the items themselves.
  EXPECT_EQ(r.pieces, 7);
  EXPECT_TRUE(r.firstPrint);
  // The terms passed in are "C.O.D. Strictly", and the run recognises cash on delivery from them.
  EXPECT_TRUE(r.cod);

  xbase::Table cut;
  ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
  cut.goTop();
  ASSERT_FALSE(cut.eof());
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("CLIENT")).text()), "SMITH");
  // The terms are put in upper case and cut to ten characters: "C.O.D. Strictly" becomes "C.O.D.
  // STR".
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("REFNUM")).text()), "C.O.D. STR");
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("INVTO1")).text()), "1 High St") << "the delivery address";
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("QUOTEREQ")).text()), "Yes");
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("TELEPHONE")).text()), "5550101");
  EXPECT_EQ(cut.fieldGet(cut.fieldPos("QUANTITY")).number(), 7);
  // The items all measure 800 by 600, so a piece has an edge of (800 + 600) x 2 = 2800, and seven
  // pieces give 19600.
  EXPECT_EQ(cut.fieldGet(cut.fieldPos("LINMETRE")).number(), (800 + 600) * 2 * 7);

  xbase::Table lines;
  ASSERT_TRUE(lines.open(report_ + "OEITEM.DBF").ok());
  std::vector<std::pair<double, double>> refs;  // DELREF, ITEMREF
  std::vector<double> blocks;
  for (lines.goTop(); !lines.eof(); lines.skip()) {
    refs.emplace_back(lines.fieldGet(lines.fieldPos("DELREF")).number(),
                      lines.fieldGet(lines.fieldPos("ITEMREF")).number());
    blocks.push_back(lines.fieldGet(lines.fieldPos("BLOCKS")).number());
  }
  // A document line has a negative DELREF of its own, counting down from -2, and keeps the item's
  // real reference in ITEMREF. Services and notes below are tied to the negative number, so the
  // three tables must be filled together.
  EXPECT_EQ(refs, (std::vector<std::pair<double, double>>{{-2, 1001}, {-3, 1002}, {-4, 1003}}));
  EXPECT_EQ(blocks, (std::vector<double>{1, 2, 3})) << "renumbered from 1";

  xbase::Table services;
  ASSERT_TRUE(services.open(report_ + "OESERV.DBF").ok());
  std::vector<std::pair<double, double>> costs;
  for (services.goTop(); !services.eof(); services.skip())
    costs.emplace_back(services.fieldGet(services.fieldPos("DELREF")).number(),
                       services.fieldGet(services.fieldPos("COST")).number());
  // Both services belong to item 1001, hence -2 twice. The first is 2 units at a rate of 0, so its
  // stored cost of 8 is not carried over; the second is 1 x 5.
  EXPECT_EQ(costs, (std::vector<std::pair<double, double>>{{-2, 0}, {-2, 5}})) << "units at no rate cost nothing";

  xbase::Table notes;
  ASSERT_TRUE(notes.open(report_ + "oenotes.dbf").ok());
  notes.goTop();
  ASSERT_FALSE(notes.eof());
  // -4 is the line of item 1003. Item 1001 has no note, and the note of 1002 is RTF that holds a
  // paragraph mark but no text, so neither leaves a row.
  EXPECT_EQ(notes.fieldGet(notes.fieldPos("DELREF")).number(), -4) << "blank rich text gives no row";
  EXPECT_EQ(notes.fieldGet(notes.fieldPos("NOTES")).text(), "Mind the edge");
  notes.skip();
  EXPECT_TRUE(notes.eof());

  EXPECT_EQ(Blocks(), (std::vector<double>{1, 2, 3}));
  // Renumbering resets the counter from 9 to the last number given, so the next item added would
  // follow on from 3.
  EXPECT_EQ(OrderNum("ITEMCNT"), 3);
  EXPECT_EQ(OrderDate("PRINTEDC"), Date::Today());
  EXPECT_EQ(OrderDate("TOBEDEL"), Date::Today().addDays(5));
}

TEST_F(TicketRun, AProofFillsTheTicketsAndChangesNothing) {
  // Renumbering is asked for on purpose: a proof has to ignore it for the stored items although it
  // still fills the three ticket lines.
  const TicketRunResult r = PRINTTICKETS(Call(kProof), Input(true));
  ASSERT_TRUE(r.ran && r.filled);
  EXPECT_EQ(r.lines, 3);
  EXPECT_FALSE(r.firstPrint);
  EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9}));
  EXPECT_EQ(OrderNum("ITEMCNT"), 9) << "the counter is not reset";
  EXPECT_TRUE(OrderDate("TOBEDEL").isBlank()) << "the due date does not move";
  EXPECT_TRUE(OrderDate("PRINTEDC").isBlank());
}

TEST_F(TicketRun, WithoutRenumberingOnlyItemsWithoutANumberGetOne) {
  {
    DELIVERY d;
    d.goTop();
    ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
    // The first item, 1001, loses its number 3. The run must not reuse the gap: it takes the next
    // number after the counter's 9, so the items read 10, 7, 9 and the counter moves to 10.
    ASSERT_TRUE(d.fieldPut("BLOCKS", Value(0.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
  }
  ASSERT_TRUE(PRINTTICKETS(Call(kIntoProduction), Input(false)).ran);
  EXPECT_EQ(Blocks(), (std::vector<double>{10, 7, 9}));
  EXPECT_EQ(OrderNum("ITEMCNT"), 10);
  EXPECT_FALSE(std::filesystem::exists(report_ + "OECUT.DBF")) << "a production run opens no document table";
}

TEST_F(TicketRun, AnOrderOrItemHeldElsewhereStopsTheRunWithNothingFilled) {
  // A proof stamps nothing, so the order is still new for the rounds below, while the tables
  // already hold a docket and filled must be judged from the run's own result.
  ASSERT_TRUE(PRINTTICKETS(Call(kProof), Input()).filled);  // an earlier docket in the tables
  for (const char* held : {"order", "item"}) {
    sink_.shown.clear();
    INVOICE inv;
    DELIVERY d;
    if (std::string(held) == "order") {
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
      ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    } else {
      // The second item is held, not the first. A run that renumbered as it went would already
      // have turned the first item's 3 into 1; the unchanged 3, 7, 9 shows that nothing is kept
      // from a run that stops halfway.
      d.goTop();
      d.skip();
      ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
    }
    const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input(true));
    EXPECT_FALSE(r.ran) << held;
    EXPECT_FALSE(r.filled) << held;
    // The sink was emptied at the start of the round, so a message found here belongs to this
    // refusal and not to the one before.
    EXPECT_FALSE(sink_.shown.empty()) << held << ": the user is told why";
    EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9})) << held;
    EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << held;
  }
}

using shelltest::PdfText;
using tickettest::GuiApp;

TEST_F(TicketRun, TheCuttingTicketRendersToPdfFromTheFilledTables) {
  GuiApp();
  // The renderer reads the tables in the report folder, so the run has to fill them first; the
  // headings are handed over separately.
  const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input());
  ASSERT_TRUE(r.filled);
  DocketHeadingInput h;
  h.company = "Corvan Glass";
  h.abn = "12 345";
  h.date = Date::FromYmd(2027, 1, 5);
  h.ampm = "AM";
  h.label = "Cutting";
  h.kind = 1;
  h.pieces = r.pieces;
  const runtime::Array heads = DocketHeadings(h);
  // The layouts pick the headings by position, so their number and order are fixed. Index 1 is the
  // business number line and index 5 the date with its weekday and half of the day.
  ASSERT_EQ(heads.size(), 18u);
  EXPECT_EQ(heads[1].text(), "A.B.N. 12 345");
  EXPECT_EQ(heads[5].text(), "Tuesday, 05/01/2027 - AM");
  // The first flag chooses the layout for cash on delivery: the order's terms give oecutg.rpt,
  // where ordinary terms give oecutb.rpt. The second, for a remake, would add an r before the
  // extension.
  const std::string layout = CuttingTicketLayout(r.cod, false);
  EXPECT_EQ(layout, "oecutg.rpt");
  const std::string pdf = folder_.path() + "Cut500.pdf";
  std::string why;
  ASSERT_TRUE(RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, report_, heads, pdf, &why))
      << why;
  const std::string text = PdfText(pdf);
  // The texts come from different tables: the client and order from the header, the services with
  // their plus sign from the service rows, the note from the notes table and the item references
  // from the lines.
  for (const char* shown : {"Corvan Glass", "Cutting", "C.O.D.", "Order: 500", "SMITH", "PO-77", "+ Polish", "+ Hole",
                            "Mind the edge", "Pieces: 7", "1001", "1003"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

// Dockets whose command met a table it could not read were gathered short:
// no file is made, and the refusal names the table.
TEST_F(TicketRun, NoDocketFileIsMadeBesideATableThatDidNotOpen) {
  GuiApp();
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).filled);
  const std::string layout = std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/oecutg.rpt";
  const std::string pdf = folder_.path() + "Cut500.pdf";
  std::string why;
  {
    // While this object lives the order table can't be read. Opening INVOICE inside the block is
    // what makes the current command count as one that met an unreadable table.
    const glass_testing::UnreadableTable held("INVOICE.DBF");
    didodevo::INVOICE orders;
    EXPECT_FALSE(orders.isOpen());
    // The document tables themselves are whole, so the render could have gone through; it is
    // refused because of the failed opening above, and no file may appear.
    EXPECT_FALSE(RenderDocketPdf(layout, report_, {}, pdf, &why));
    EXPECT_NE(why.find("INVOICE"), std::string::npos) << why;
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
  // With the block left, the same call with the same arguments succeeds, so the refusal doesn't
  // stick to later commands.
  EXPECT_TRUE(RenderDocketPdf(layout, report_, {}, pdf, &why)) << why;
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

// A note typed in the notes editor is kept as RTF; the docket prints what it
// reads, pictured into GLASS_SCREENSHOT_DIR when set.
TEST_F(TicketRun, ARichTextNotePrintsOnTheCuttingDocketAsItsText) {
  GuiApp();
  // The note splits its sentence over a bold group, so the words must be joined across the
  // formatting. The plain note of item 1003 stays in the same run to show that both kinds print.
  AddItem(1004, 4, 1,
          R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil Arial;}}\pard\f0\fs20 Deliver to rear )"
          R"({\b entrance}\par})");
  const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input());
  ASSERT_TRUE(r.filled);
  DocketHeadingInput h;
  h.company = "Corvan Glass";
  h.date = Date::FromYmd(2027, 1, 5);
  h.label = "Cutting";
  h.kind = 1;
  h.pieces = r.pieces;
  const std::string pdf = folder_.path() + "Cut500.pdf";
  std::string why;
  ASSERT_TRUE(RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/oecutb.rpt", report_,
                              DocketHeadings(h), pdf, &why))
      << why;
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Deliver to rear entrance"), std::string::npos) << text;
  EXPECT_NE(text.find("Mind the edge"), std::string::npos) << text;
  // The control words and the font table are part of the stored text; finding either in the PDF
  // would mean the RTF had been printed raw.
  EXPECT_EQ(text.find("rtf1"), std::string::npos) << text;
  EXPECT_EQ(text.find("fonttbl"), std::string::npos) << text;
  // The picture is made when the variable names a folder; without it the case runs to its end with
  // no need of the external pdftoppm.
  if (const char* dir = std::getenv("GLASS_SCREENSHOT_DIR")) {
    EXPECT_EQ(std::system(("pdftoppm -r 80 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + dir +
                           "/documents-cutting-docket-rich-note'")
                              .c_str()),
              0);
  }
}

// Every cutting layout's header shows the whole address the docket holds,
// the post code and the client's phone; an NCR's long action wraps whole.
TEST_F(TicketRun, TheDocketHeaderShowsTheWholeAddressPhoneAndNcr) {
  GuiApp();
  {
    INVOICE inv;
    // The second street line is written before the run, because the header is copied from the
    // order when the tickets are filled and the renders below read that copy.
    ASSERT_TRUE(inv.goTop());
    ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(inv.fieldPut("STREET2", Value(std::string("Gate 4, Rear Lane"))));
    ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
  }
  const TicketRunResult r = PRINTTICKETS(Call(kPrint), Input());
  ASSERT_TRUE(r.filled);
  const std::string action = "Remake both panels in toughened glass and deliver before the site inspection";
  // One filled docket is rendered through four layouts: ordinary and cash on delivery, plain and
  // for a remake. Nothing has to be filled again between them.
  for (const char* layout : {"oecutb.rpt", "oecutg.rpt", "oecutbr.rpt", "oecutgr.rpt"}) {
    SCOPED_TRACE(layout);
    DocketHeadingInput h;
    h.company = "Corvan Glass";
    h.date = Date::FromYmd(2027, 1, 5);
    h.label = "Cutting";
    h.kind = 1;
    h.ncrReason = "Chipped";
    h.ncrAction = action;
    const std::string pdf = folder_.path() + "header.pdf";
    std::string why;
    std::string file = GLASS_SOURCE_DIR;
    file += "/didodevo/layouts/";
    file += layout;
    ASSERT_TRUE(RenderDocketPdf(file, report_, DocketHeadings(h), pdf, &why)) << why;
    const std::string text = PdfText(pdf);
    for (const char* shown : {"1 High St", "Gate 4, Rear Lane", "Northside", "2000", "5550101"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    // Just the two remake names, oecutbr.rpt and oecutgr.rpt, contain "r.rpt", so the report's
    // action is looked for in those. Finding its first and its last word shows that the text wraps
    // and isn't cut off.
    if (std::string(layout).find("r.rpt") != std::string::npos) {
      EXPECT_NE(text.find("Remake"), std::string::npos) << text;
      EXPECT_NE(text.find("inspection"), std::string::npos) << "the action is not cut:\n" << text;
    }
  }
}

TEST_F(TicketRun, GlassLabelsCarryTheSafetyStampOnlyOnToughenedPieces) {
  GuiApp();
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)));
    ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
    // A toughening station on the item is what makes it count as toughened; item 1003 is left
    // without one and serves as the contrast.
    ASSERT_TRUE(d.fieldPut("TOUGHSTAT", Value(30.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
  }
  struct Case {
    std::int64_t delref;
    int labels;
    bool stamp;
    const char* piece;
  } cases[] = {{1001, 2, true, "500/3x2/2"}, {1003, 4, false, "500/9x4/4"}};
  for (const Case& c : cases) {
    LabelRunRequest request;
    request.order = 500;
    request.delrefs = {c.delref};
    request.licenceName = "Corvan Glass";
    // Labels are made one to a piece here, so the count equals the item's pieces. The table is
    // filled again for the second item, so its PDF must not show the first item's stamp.
    EXPECT_EQ(FillGlassLabels(request), c.labels) << c.delref;
    const std::string pdf = folder_.path() + "labels" + std::to_string(c.delref) + ".pdf";
    std::string why;
    ASSERT_TRUE(RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + kGlassLabelLayout, report_, {},
                                pdf, &why))
        << why;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find(c.piece), std::string::npos) << text;
    EXPECT_NE(text.find("SMITH"), std::string::npos) << text;
    // Comparing the search result with the flag tests both directions at once: the stamp must be
    // present on the toughened item and absent on the other. The certificate and the standard
    // follow the same rule.
    EXPECT_EQ(text.find("Toughened") != std::string::npos, c.stamp) << c.delref << "\n" << text;
    EXPECT_EQ(text.find("SAI123") != std::string::npos, c.stamp) << c.delref;
    EXPECT_EQ(text.find("AS2208") != std::string::npos, c.stamp) << c.delref;
  }
  LabelRunRequest one;
  one.order = 500;
  // With no item references the request covers the whole order, and without one label per piece
  // the seven pieces shrink to three labels.
  one.perPiece = false;
  EXPECT_EQ(FillGlassLabels(one), 3) << "one label per line item";
}

// Sets the order's stored label choice under a record lock, so that a case starts from a known
// value. A failed step ends this helper and marks the case as failed, but the caller goes on.
void SetLabels(double order, const char* labels) {
  INVOICE inv;
  ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
  ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(inv.fieldPut("LABELS", Value(labels)));
  ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
}

// A line of an optimised file: the quantity at 70-73, the reference at 762.
std::string OptimisedLine(const char* qty, const char* ref) {
  std::string s(825, ' ');
  // The positions count from zero, so 69 is column 70 and 761 is column 762. The quantity must be
  // four characters long, as the replaced stretch is, or the reference would land in the wrong
  // column.
  s.replace(69, 4, qty);
  s.replace(761, std::string(ref).size(), ref);
  return s + "\r\n";
}

TEST_F(TicketRun, LabelsFromAnOptimisationFileFollowItsLines) {
  GuiApp();
  // Deeper than the 150 characters of a stored document's path: the window
  // reads the file by its whole path.
  const std::string deep = folder_.path() + std::string(160, 'd') + "/";
  std::filesystem::create_directories(deep);
  const std::string file = deep + "K123.opt";
  // The first line is a heading and is passed over. References come with asterisks around them or
  // without, the second one names no item, and the empty line stands before an item that must not
  // be reached.
  std::ofstream(file, std::ios::binary) << "header line\r\n"
                                        << OptimisedLine("   3", "*1003*") << OptimisedLine("   1", "*424242*")
                                        << OptimisedLine("   2", "1001") << "\r\n"
                                        << OptimisedLine("   5", "1002");
  PRINTLABELSOPTIMISER w;
  std::vector<std::pair<int, int>> printed;  // mode, labels in the table
  w.print = [&](const LabelJob& job) {
    // The table is counted inside the callback, since the next line of the file fills it again
    // with that item's labels.
    xbase::Table t;
    int rows = 0;
    if (t.open(report_ + "Label.dbf").ok())
      for (t.goTop(); !t.eof(); t.skip()) ++rows;
    printed.emplace_back(job.mode, rows);
    EXPECT_EQ(job.layout, "replabel") << "the item's own layout, here the default";
  };
  w.MFILE->setText(QString::fromStdString(file));
  w.previewButton->click();
  // The quantity comes from the file and not from the item: 3 labels for 1003, which has 4 pieces,
  // and 2 for 1001. The 5 for 1002 lie behind the blank line.
  EXPECT_EQ(printed, (std::vector<std::pair<int, int>>{{1, 3}, {1, 2}})) << "a blank line ends the file";
  ASSERT_EQ(sink_.shown.size(), 2u);
  EXPECT_EQ(sink_.shown[0], "Item Reference : 424242 Not Found");
  // Three lines were read before the blank one and two of them led to an item, so the unknown
  // reference is counted as a line but not as printed.
  EXPECT_EQ(sink_.shown[1], "Labels Printed For 2 Of 3 Line(s) Of " + file) << "the count is told";
  printed.clear();
  const std::string missing = folder_.path() + "missing.opt";
  // The second file does not exist. It is told in one message and the callback stays silent, so a
  // wrong path can't pass for a file without labels.
  w.MFILE->setText(QString::fromStdString(missing));
  w.printButton->click();
  EXPECT_TRUE(printed.empty()) << "no such file: nothing printed";
  ASSERT_EQ(sink_.shown.size(), 3u);
  EXPECT_EQ(sink_.shown[2], "File Not Found : " + missing + " - No Labels Printed");
}

// Collects what a press sends out, so that the cases can check order, layout and copies without a
// printer or a mailer.
struct Recorded {
  std::vector<std::tuple<int, std::string, std::string, int>> prints;  // mode, layout, head7, copies
  int confirmations = 0;
  std::vector<bool> filedExisting;  // whether each filed PDF had been rendered
};

// The callbacks hold a reference to the record, so it must outlive the press. Printing and
// confirming are merely noted, while rendering is real and reads the tables of the folder given.
DocketOutputs Recording(Recorded& r, const std::string& folder) {
  DocketOutputs o;
  o.print = [&r](int mode, const std::string& layout, const runtime::Array& heads, int copies) {
    // Heading 6 is the ticket's name, such as Cutting or Despatch, and tells the kinds apart where
    // several share one layout.
    r.prints.emplace_back(mode, layout, heads[6].text(), copies);
    return true;
  };
  o.confirm = [&r](double, bool) { ++r.confirmations; };
  o.render = [folder](const std::string& layout, const runtime::Array& heads, const std::string& pdf,
                      std::string* why) {
    return RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/" + layout, folder, heads, pdf, why);
  };
  o.file = [&r](const std::string& pdf) {
    // Whether the file exists is noted at the moment of filing, which proves that the render came
    // first. Returning the path unchanged stands for a successful filing.
    r.filedExisting.push_back(std::filesystem::exists(pdf));
    return pdf;
  };
  return o;
}

TEST_F(TicketRun, APressPrintsEachKindWithItsCopiesAndFilesTheRenderedCuttingTicket) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  DocketOptions options;
  options.copies = {2, 0, 0, 1, 3, 0, 1};  // cut, services, bevel, tough, despatch, invoice, job
  // Five flags, one for each ticket kind in the order of the copies. The fourth moves the
  // toughening ticket into a call of its own, apart from the cutting and despatch tickets.
  options.routing.filterManufactured = {false, false, false, true, false};
  options.terms = "30 Days";
  options.docStore = true;
  Recorded rec;
  const PressResult r = PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
  EXPECT_FALSE(r.refused);
  // The two routing flags can be combined in 2 x 2 = 4 ways and the press makes a call for each,
  // even where a combination has no tickets. Here two calls carry some.
  EXPECT_EQ(r.calls, 4);
  using P = std::tuple<int, std::string, std::string, int>;
  EXPECT_EQ(rec.prints, (std::vector<P>{{kPrint, "oecutb.rpt", "Tough", 1},
                                        {kPrint, "oecutb.rpt", "Cutting", 2},
                                        {kPrint, "oecutb.rpt", "Despatch", 3},
                                        {kPrint, "repjobt.rpt", "Job Ticket", 1}}))
      << "the filtered kind in its own call first, the job ticket with the last";
  // Two files for three printed kinds: filing goes by call, and the toughening call and the call
  // with cutting and despatch tickets make one each.
  EXPECT_EQ(rec.filedExisting, (std::vector<bool>{true, true})) << "each call with tickets files a rendered copy";
  EXPECT_EQ(rec.confirmations, 0);
}

// Another workstation prints an invoice over the same report folder: the
// docket waits for the document tables' turn, is told it cannot have it,
// stamps, fills and prints nothing, and the invoice's rows stay its own.
TEST_F(TicketRun, ADocketLeavesAnotherWorkstationsInvoiceInTheTables) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 1};  // cut and the job ticket
  Recorded rec;
  sink_.shown.clear();
  {
    // The invoice holds the document tables for as long as this object lives. The holder has to be
    // confirmed first, or the press below would be refused, or not, for another reason.
    glass_testing::InvoiceHeldElsewhere invoice(7001);
    ASSERT_TRUE(invoice.holding());
    const PressResult r = PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(rec.prints.empty());
    // The temporary table object stands on the folder's single order after opening, so this reads
    // the stamp afresh from disk.
    EXPECT_TRUE(INVOICE().fieldGet("PRINTEDC").isEmpty()) << "the order is not put into production";
    // Header and lines are both checked against the other order's number: a docket that emptied or
    // filled either table before it had its turn would show up here.
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::CutOrders(), std::vector<double>{7001});
    EXPECT_EQ(glass_testing::InvoiceHeldElsewhere::LineOrders(), std::vector<double>{7001});
    EXPECT_EQ(sink_.shown, std::vector<std::string>{kDocumentTurnRefusedText});
  }
  // The same options pass once the tables are free, with the cutting ticket and the job ticket as
  // the two prints, so the refusal left nothing behind that blocks the order.
  const PressResult r = PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
  EXPECT_FALSE(r.refused) << "the invoice done, the docket prints";
  EXPECT_EQ(rec.prints.size(), 2u);
  EXPECT_FALSE(INVOICE().fieldGet("PRINTEDC").isEmpty());
}

// A docket line its table refuses stops the docket: told, never printed a
// line short.
TEST_F(TicketRun, ADocketItsTablesCannotHoldWholeIsToldAndNotPrinted) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  xbase::SetWriteHook([](xbase::WriteKind kind, const std::string& file) {
    // The hook fails record writes to the line table and lets others through, so the header is
    // written and the docket breaks off in the middle. The name is compared in upper case, as its
    // spelling on disk may differ.
    const bool lines = runtime::Upper(file).find("OEITEM.DBF") != std::string::npos;
    return kind == xbase::WriteKind::kRecord && lines ? xbase::Status(xbase::Code::kIo, "Disk Full")
                                                      : xbase::Status::Ok();
  });
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 0};
  Recorded rec;
  sink_.shown.clear();
  // A preview is used to show that the rule isn't tied to stamping: an incomplete docket may not
  // be shown on the screen either.
  const PressResult r = PRINTDOCKET(500, kPreview, options, Recording(rec, report_));
  // The hook is global to the process, so it is removed before the checks; left in place it would
  // fail the writes of later cases.
  xbase::SetWriteHook(nullptr);
  EXPECT_TRUE(r.refused);
  EXPECT_TRUE(rec.prints.empty()) << "nothing printed";
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_NE(sink_.shown.back().find("Docket Not Printed"), std::string::npos) << sink_.shown.back();
}

// The job ticket's history and the glass labels stop the same way when
// their work table refuses a row: told, nothing printed or counted.
TEST_F(TicketRun, AJobTicketOrLabelsTheirTablesCannotHoldAreToldAndNotPrinted) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  HISTORY h;
  // The entry is marked as the user's own, so the job ticket has a row to write. Without it the
  // refused history table would not be touched and the press would go through.
  AddTo(h, {{"CLIENTREF", 1.0},
            {"ORDER", 500.0},
            {"EVENTDATE", Date::Today()},
            {"EVENTTIME", "10:30:00"},
            {"DESCRIPT", "Gate code 4411"},
            {"INTFLAG", true}});
  {
    glass_testing::RefusedTable refused("OEHIST.DBF");
    DocketOptions options;
    options.copies = {0, 0, 0, 0, 0, 0, 1};  // the job ticket alone
    Recorded rec;
    sink_.shown.clear();
    const PressResult r = PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(rec.prints.empty()) << "no job ticket without its history";
    ASSERT_FALSE(sink_.shown.empty());
    // Searching backwards from position 0 can match at the start alone, so this demands that the
    // message begins with the phrase, with the reason after it.
    EXPECT_EQ(sink_.shown.back().rfind("Docket Not Printed - ", 0), 0u) << sink_.shown.back();
    std::string why;
    (void)FillOrderHistory(500, &why);
    EXPECT_FALSE(why.empty()) << "the fill says why";
  }
  LabelRunRequest request;
  request.order = 500;
  request.licenceName = "Corvan Glass";
  {
    glass_testing::RefusedTable refused("LABEL.DBF");
    sink_.shown.clear();
    // A count of 0 tells the caller that there is nothing to print, the same as for no items, and
    // the difference is in the message shown.
    EXPECT_EQ(FillGlassLabels(request), 0) << "no rows to print";
    ASSERT_FALSE(sink_.shown.empty());
    EXPECT_EQ(sink_.shown.back().rfind("Labels Not Printed - ", 0), 0u) << sink_.shown.back();
  }
  // Whole again once the table takes its rows.
  EXPECT_GT(FillGlassLabels(request), 0);
}

// The despatch copies print the layout the branch settings name, with the
// NCR suffix, and the cutting layout of their kind without one.
TEST_F(TicketRun, TheDespatchTicketPrintsTheLayoutOfTheSettingWithTheNcrSuffix) {
  // The report table is created but left empty. The rows with 77 still get the remake layout, so
  // the suffix follows from the order's number and not from a report being found.
  folder_.Create(NCR::Description());
  folder_.Create(peldll::Tables::Description());
  struct Case {
    const char* setting;
    const char* terms;
    double ncr;
    const char* layout;
  } cases[] = {
      {"", "30 Days", 0, "oecutb.rpt"},
      {"", "C.O.D.", 0, "oecutg.rpt"},
      {"", "30 Days", 77, "oecutbr.rpt"},
      {"despatch.rpt", "30 Days", 0, "despatch.rpt"},
      {"despatch.rpt", "C.O.D.", 77, "despatchr.rpt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.terms + " " + std::to_string(c.ncr));
    // Writes one column of a table's first record under a lock. Both tables it is used on hold a
    // single record, so the first is the right one.
    auto set = [](peldll::dbServerData& table, const char* column, const Value& value) {
      ASSERT_TRUE(table.goTop());
      ASSERT_TRUE(pel3dll::TryLock(table, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(table.fieldPut(column, value));
      ASSERT_TRUE(pel3dll::ReleaseTable(table, 0).ok);
    };
    // The tables keep their values from round to round, so setting and number are written anew for
    // each row, the empty and zero ones too.
    GLASS glass;
    set(glass, "FILERPT5", Value(std::string(c.setting)));
    INVOICE inv;
    set(inv, "NCRREF", Value(c.ncr));
    DocketOptions options;
    options.copies = {0, 0, 0, 0, 1, 0, 0};
    options.terms = c.terms;
    Recorded rec;
    (void)PRINTDOCKET(500, kDespatchOnly, options, Recording(rec, report_));
    ASSERT_EQ(rec.prints.size(), 1u);
    EXPECT_EQ(std::get<1>(rec.prints[0]), c.layout);
    EXPECT_EQ(std::get<2>(rec.prints[0]), "Despatch");
  }
}

TEST_F(TicketRun, AnInvoiceCopyHandsTheOrderToTheInvoicePrinterOnceWithTheDialogsChoices) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  struct Case {
    int mode;
    int invoices;
    int expected;
  } cases[] = {{kPrint, 1, 1}, {kPreview, 2, 1}, {kPrint, 0, 0}, {kProof, 1, 0}, {kIntoProduction, 1, 0}};
  for (const Case& c : cases) {
    DocketOptions options;
    options.copies = {1, 0, 0, 1, 0, c.invoices, 1};  // cut, services, bevel, tough, despatch, invoice, job
    // The toughening ticket gets its own call, so the press carries tickets in two calls and a
    // hand-over made per call would show as two invoices.
    options.routing.filterManufactured = {false, false, false, true, false};
    options.markInvoicePrinted = true;
    options.suppressDuplicate = false;
    // The three choices are given as true, false, true so that neighbours swapped on their way to
    // the printer would be noticed.
    options.markDelivered = true;
    Recorded rec;
    DocketOutputs outputs = Recording(rec, report_);
    std::vector<std::tuple<int, int, bool, bool, bool>> invoices;
    outputs.invoice = [&invoices](int order, int mode, bool marked, bool suppress, bool delivered) {
      invoices.emplace_back(order, mode, marked, suppress, delivered);
    };
    const PressResult r = PRINTDOCKET(500, c.mode, options, outputs);
    ASSERT_FALSE(r.refused) << c.mode;
    ASSERT_EQ(static_cast<int>(invoices.size()), c.expected) << "mode " << c.mode << ", " << c.invoices << " copies";
    EXPECT_EQ(r.invoices, c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(invoices[0], std::make_tuple(500, c.mode, true, false, true)) << "the dialog's choices pass through";
    }
  }
}

TEST_F(TicketRun, AnEmailPressSendsOneConfirmationWhenTheOrderAsksForIt) {
  struct Case {
    bool clientWantsEmail, clientWantsText;
    double flagBefore;
    int confirmations;
    double flagAfter;
  } cases[] = {
      {true, false, 0, 1, 2},    // the client's wish is added, then sent
      {false, true, 0, 0, 256},  // a text message only: no e-mail
      {false, false, 0, 0, 0},   // neither: nothing added, nothing sent
      {false, false, 2, 1, 2},   // the order already waits to send it
      {true, true, 16, 1, 274},  // the order's other bits stay
  };
  for (const Case& c : cases) {
    {
      CLIENT cl;
      ASSERT_TRUE(cl.setOrder("CLREF") && cl.seek(Value(1.0)));
      ASSERT_TRUE(pel3dll::TryLock(cl, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(cl.fieldPut("EMAILIP", Value(c.clientWantsEmail)) && cl.fieldPut("SMSIP", Value(c.clientWantsText)));
      ASSERT_TRUE(pel3dll::ReleaseTable(cl, 0).ok);
      INVOICE inv;
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
      ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(inv.fieldPut("EMAILFLAG", Value(c.flagBefore)));
      ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
    }
    DocketOptions options;
    options.copies = {1, 1, 1, 1, 1, 0, 0};
    // Together with the kinds' default for the other flag this spreads the tickets over more than
    // one call, so a confirmation sent per call or per kind would be counted twice.
    options.routing.hideRebatch = {true, false, true, false, false};
    Recorded rec;
    const PressResult r = PRINTDOCKET(500, kEmail, options, Recording(rec, report_));
    EXPECT_EQ(r.calls, 4);
    EXPECT_EQ(rec.confirmations, c.confirmations) << "one confirmation a press, not one a kind: " << c.flagAfter;
    // The bit is still set after the confirmation, because the recording callback sends nothing
    // and the press leaves the flag as it is.
    EXPECT_EQ(OrderNum("EMAILFLAG"), c.flagAfter);
    EXPECT_TRUE(rec.prints.empty());
  }
}

TEST_F(TicketRun, AReprintLeavesADuplicateLinePerKindAndAProofLeavesNone) {
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    // The job reference is stored on the order so that the history lines can be checked for
    // carrying it along.
    ASSERT_TRUE(inv.fieldPut("COST", Value(0.0)) && inv.fieldPut("JOBREF", Value(31.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
  }
  // Collects the history lines that begin with "Duplicate ", with their job reference, and checks
  // on the way that they are not marked as a user's own entry. The table is opened again at each
  // call to see new rows.
  auto duplicates = [] {
    std::vector<std::pair<std::string, double>> lines;
    HISTORY h;
    for (h.goTop(); !h.eof(); h.skip()) {
      const std::string text = runtime::Trim(h.fieldGet("DESCRIPT").text());
      if (text.rfind("Duplicate ", 0) != 0) continue;
      lines.emplace_back(text, h.fieldGet("JOBREF").number());
      EXPECT_FALSE(h.fieldGet("INTFLAG").logic()) << text;
    }
    return lines;
  };
  DocketOptions options;
  options.copies = {1, 0, 0, 2, 0, 0, 1};
  // The label is given with blanks around it; the history line must read "Duplicate Tough Ticket
  // Printed" without them.
  options.kindLabels[3] = "  Tough  ";
  Recorded rec;
  PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
  EXPECT_TRUE(duplicates().empty()) << "the first print is no duplicate";

  using L = std::vector<std::pair<std::string, double>>;
  // One line for a kind, not for a copy: toughening has two copies and one line. The job ticket is
  // printed as well and leaves none.
  const L twoKinds{{"Duplicate Cutting Ticket Printed", 31}, {"Duplicate Tough Ticket Printed", 31}};
  struct Case {
    int mode;
    L lines;
  } cases[] = {{kProof, {}}, {kDespatchOnly, {}}, {kPreview, {}}, {kPrint, twoKinds}};
  for (const Case& c : cases) {
    // The history grows through the loop, so the rows present before the press are counted and
    // left out of the comparison.
    const std::size_t before = duplicates().size();
    Recorded again;
    PRINTDOCKET(500, c.mode, options, Recording(again, report_));
    const L all = duplicates();
    EXPECT_EQ(L(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.lines) << c.mode;
  }
}

TEST_F(TicketRun, APressPrintsOrDefersTheLabelsAndAsksForTheInProductionNotices) {
  {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    // The client wants e-mail, which is what turns the first print into a request for the
    // in-production notice checked at the end.
    ASSERT_TRUE(c.fieldPut("EMAILIP", Value(true)));
    ASSERT_TRUE(pel3dll::ReleaseTable(c, 0).ok);
  }
  auto labels = [](double order) {
    INVOICE inv;
    EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(order)));
    return std::pair{runtime::AllTrim(inv.fieldGet("LABELS").text()), inv.fieldGet("EMAILFLAG").number()};
  };
  struct Case {
    bool later, perUnit;
    std::vector<std::tuple<int, int, bool>> runs;  // order, mode, per unit
    const char* stored;
  } cases[] = {
      {true, true, {}, "2"},
      {true, false, {}, "1"},
      {false, true, {{500, kPrint, true}}, ""},
  };
  for (const Case& c : cases) {
    DocketOptions options;
    options.copies = {1, 0, 0, 0, 0, 0, 0};
    options.labels = true;
    options.labelsLater = c.later;
    options.labelsPerUnit = c.perUnit;
    Recorded rec;
    DocketOutputs outputs = Recording(rec, report_);
    std::vector<std::tuple<int, int, bool>> runs;
    outputs.labels = [&runs](int order, int mode, bool perUnit) { runs.emplace_back(order, mode, perUnit); };
    // The choice is cleared first, so a value found after the press was written by this press.
    SetLabels(500, "");
    const PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
    EXPECT_EQ(runs, c.runs) << c.stored;
    EXPECT_EQ(r.labelsDeferred, c.later);
    EXPECT_EQ(labels(500).first, c.stored) << "the label choice waits for the bulk label print";
  }
  // Bit 2 was added by the first press; the two that follow are reprints and leave it as it was.
  EXPECT_EQ(labels(500).second, 2) << "the first print asks for the client's in-production e-mail";
}

// An application object holding the settings the dialog reads.
struct SettingsApp : peldll::CorvanAppBase, didodevo::AppSettingsHolder {};

TEST_F(TicketRun, ACounterPaymentIsOneChangeAndARefusalLeavesNothingBehind) {
  folder_.Create(PAYMENT::Description());
  SettingsApp app;
  // The right to receive payments is needed for the counter payment to be taken at all, and the
  // application object has to live as long as the case uses it.
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  {
    CLIENT c;
    ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
    ASSERT_TRUE(pel3dll::TryLock(c, pel3dll::LockKind::kRecord, false));
    // The client owes 300 before the payment, so that the 120 taken below must leave 180.
    ASSERT_TRUE(c.fieldPut("CURRENTA", Value(300.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(c, 0).ok);
  }
  auto rows = [](xbase::DataServer& t) { return t.recCount(); };
  DELIVERY lines;
  PAYMENT payments;
  // The table still holds the order's items alone; the count is the measure for a blank row left
  // behind by a refusal.
  const std::uint32_t linesBefore = rows(lines);

  // The client held elsewhere: no payment, no payment line, no number used.
  CLIENT other;
  ASSERT_TRUE(other.setOrder("CLREF") && other.seek(Value(1.0)));
  ASSERT_TRUE(pel3dll::TryLock(other, pel3dll::LockKind::kRecord, false));
  // A result of 0 means no payment was made. The client's record is held by the other table
  // object, and the refusal must come before a row is kept in either table.
  EXPECT_EQ(RecordCounterPayment(500, 120.0, 2, Date::Today()), 0);
  EXPECT_EQ(rows(lines), linesBefore) << "no blank line left in the order's items";
  EXPECT_EQ(rows(payments), 0u) << "no blank payment left";
  EXPECT_FALSE(sink_.shown.empty()) << "the refusal is told";
  ASSERT_TRUE(pel3dll::ReleaseTable(other, 0).ok);

  const double paidBefore = OrderNum("PAID");
  // The first payment taken gets reference 1, which shows that the refused try above didn't use up
  // a number.
  EXPECT_EQ(RecordCounterPayment(500, 120.0, 2, Date::Today()), 1);
  ASSERT_EQ(rows(payments), 1u);
  payments.goTop();
  EXPECT_EQ(payments.fieldGet("AMOUNT").number(), 120);
  EXPECT_EQ(payments.fieldGet("ALLOCATED").number(), 120);
  EXPECT_EQ(payments.fieldGet("PTYPE").number(), 2);
  EXPECT_EQ(payments.fieldGet("CLIENTREF").number(), 1);
  ASSERT_EQ(rows(lines), linesBefore + 1);
  // New records are added at the end, so the payment's line is the one after the earlier count.
  // Its TRANTYPE is 1, where the order's goods have 3.
  ASSERT_TRUE(lines.goTo(linesBefore + 1));
  EXPECT_EQ(lines.fieldGet("TRANTYPE").number(), 1);
  // The line in the order points at the payment by its reference, and the amount stands in CREDIT;
  // the order's paid total rises by the same 120.
  EXPECT_EQ(lines.fieldGet("PAYREF").number(), 1);
  EXPECT_EQ(lines.fieldGet("ORDER").number(), 500);
  EXPECT_EQ(lines.fieldGet("CREDIT").number(), 120);
  EXPECT_EQ(OrderNum("PAID"), paidBefore + 120);
  CLIENT c;
  ASSERT_TRUE(c.setOrder("CLREF") && c.seek(Value(1.0)));
  EXPECT_EQ(didodevo::accounts::measure::Owing(1), 180) << "what the client owes falls by the payment";
  EXPECT_EQ(c.fieldGet("LASTPAYA").number(), 120);
  EXPECT_EQ(c.fieldGet("LPAYDATEA").date(), Date::Today());
}

// Taking money at the counter needs the payment entry's right, and the
// client's history records it with the pay number of the user who took it.
TEST_F(TicketRun, ACounterPaymentNeedsThePaymentRightAndNamesWhoTookIt) {
  folder_.Create(PAYMENT::Description());
  SettingsApp app;
  // The logged-on user; no other case of this program reads the number.
  pel3dll::SetPayno(17);
  // The first right concerns altering printed invoices and isn't enough to take money; the second
  // one is.
  struct Case {
    uint32_t rights;
    bool taken;
  } cases[] = {{didodevo::rights::kAlterInvoicePostPrinting, false}, {didodevo::rights::kAccountsReceivable, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    app.nSecurity = static_cast<int32_t>(c.rights);
    sink_.shown.clear();
    PAYMENT payments;
    // Both tables are counted in each round, so the expected growth is none after a refusal and a
    // single record after a payment.
    const std::uint32_t before = payments.recCount();
    HISTORY history;
    const std::uint32_t lines = history.recCount();
    const double ref = RecordCounterPayment(500, 50.0, 1, Date::Today());
    // The result is zero or the payment's reference, so comparing it with zero tells whether money
    // was taken.
    EXPECT_EQ(ref != 0, c.taken);
    EXPECT_EQ(payments.recCount(), before + (c.taken ? 1u : 0u));
    if (!c.taken) {
      ASSERT_FALSE(sink_.shown.empty());
      EXPECT_EQ(sink_.shown.back(), "Access Denied");
      // A refused payment must not leave a history line either, or the history would speak of
      // money that was not received.
      EXPECT_EQ(history.recCount(), lines);
      continue;
    }
    ASSERT_EQ(history.recCount(), lines + 1);
    ASSERT_TRUE(history.goTo(lines + 1));
    EXPECT_EQ(history.fieldGet("PAY_NO").number(), 17) << "the user who took it";
    EXPECT_EQ(history.fieldGet("CLIENTREF").number(), 1);
    EXPECT_EQ(history.fieldGet("ORDER").number(), 500);
    EXPECT_NE(history.fieldGet("DESCRIPT").text().find("Counter Payment Taken : Payment " + runtime::NTrim(ref)),
              std::string::npos)
        << history.fieldGet("DESCRIPT").text();
  }
}

// A counter payment's history line is the payment's own: killed at any
// write (and put back by the next opening of the folder), or with any
// write refused, the money is taken with its line or neither is, and a
// refused line is told as the payment not taken, never as taken.
TEST_F(TicketRun, ACounterPaymentKilledOrRefusedAtAnyWriteIsTakenWithItsHistoryLineOrNeither) {
  // As the program reads: a rolled-back append left deleted is no row.
  xbase::SetDeletedHidden(true);
  // Hiding deleted records is a global setting. A destructor takes it back, so it is restored even
  // when an ASSERT leaves the case early.
  struct Shown {
    ~Shown() { xbase::SetDeletedHidden(false); }
  } shown;
  folder_.Create(PAYMENT::Description());
  SettingsApp app;
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  const std::string data = folder_.path();
  const double paidBefore = OrderNum("PAID");
  // Looks for a payment with reference 1 that isn't deleted. The case makes one payment, so the
  // answer tells whether the money was taken.
  const auto taken = [] {
    PAYMENT p;
    for (bool more = p.goTop(); more && !p.eof(); more = p.skip(1))
      if (!p.deleted() && p.fieldGet("PAYREF").number() == 1) return true;
    return false;
  };
  // The rule that must hold at any moment: a payment has one history line and 50 more paid on the
  // order, and without a payment there is neither. It is built from what the tables say, so it
  // fits both outcomes.
  const auto check = [&] {
    const bool made = taken();
    int lines = 0;
    HISTORY h;
    for (bool more = h.goTop(); more && !h.eof(); more = h.skip(1))
      if (!h.deleted() && h.fieldGet("DESCRIPT").text().find("Counter Payment Taken : Payment 1") != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, made ? 1 : 0) << "the history line with the money";
    EXPECT_EQ(OrderNum("PAID"), paidBefore + (made ? 50 : 0));
  };
  // What the press calls for the credit typed in the docket dialog.
  const auto op = [] { return RecordCounterPayment(500, 50.0, 1, Date::Today()) != 0; };
  glass_testing::RefusalTable r;
  r.folder = data;
  r.op = op;
  r.told = [this] { return sink_.shown; };
  // After a refused write the journals are played back, and none may be left over as one that
  // could not be put back.
  r.recover = [&] { EXPECT_TRUE(xbase::RecoverJournals(data).kept.empty()); };
  r.check = check;
  // The state is compared without times, so two runs that wrote the same data at different moments
  // count as equal.
  r.state = [&] { return glass_testing::FolderStateTimeless(data); };
  const glass_testing::RefusalRun refused = glass_testing::RefuseEveryWrite(r);
  // More than half of the writes must have led to a refusal, so the table can't pass by failing
  // writes that don't matter to the payment.
  EXPECT_GT(refused.refused, refused.writes / 2);
  EXPECT_FALSE(taken()) << "the folder put back between tries";
  glass_testing::KillTable t;
  t.folder = data;
  t.op = [&] {
    // Nothing needs to be told in this part, as the messages were checked in the one before; the
    // sink is taken away ahead of the payment.
    pel2dll::SetMessageSink(nullptr);
    return op();
  };
  t.check = check;
  t.state = r.state;
  // Tells the kill table whether the payment stands after a recovery, which is the other state it
  // accepts beside the untouched one.
  t.made = [&](const std::string&) { return taken(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  // Guards against an empty pass: a payment spread over several tables has to offer more than
  // three places to be killed at.
  EXPECT_GT(run.killed, 3);
  EXPECT_TRUE(run.wholeEachTime()) << "before, or taken with its line: nothing between";
  // The table ends with a run that was not killed, so the payment stands now and the rule is
  // checked a last time on it.
  EXPECT_TRUE(taken());
  check();
}

TEST_F(TicketRun, ARemakeOrdersTicketsCarryTheReportsReasonAndAction) {
  folder_.Create(NCR::Description());
  folder_.Create(peldll::Tables::Description());
  {
    peldll::Tables codes;
    // A code list is one record: its title, the number of entries and the entries in A1, A2 and so
    // on. The report stores the entry's number, so reason 2 gives "Wrong size" and action 1 gives
    // "Remake".
    AddTo(codes, {{"TITLE", "NCR REASON"}, {"ELEMENTS", 2.0}, {"A1", "Chipped"}, {"A2", "Wrong size"}});
    AddTo(codes, {{"TITLE", "NCR ACTION"}, {"ELEMENTS", 1.0}, {"A1", "Remake"}});
    NCR reports;
    AddTo(reports, {{"NCRREF", 77.0}, {"NCRREASON", 2.0}, {"NCRACTION", 1.0}});
  }
  struct Case {
    double ncr;
    std::pair<std::string, std::string> texts;
  } cases[] = {{77, {"Wrong size", "Remake"}}, {78, {"Not Specified", "Not Specified"}}};
  for (const Case& c : cases) EXPECT_EQ(NcrTexts(c.ncr), c.texts) << c.ncr;
}

TEST_F(TicketRun, APressWhoseOrderIsHeldPrintsNothingAndTheDatesLineIsWrittenOnce) {
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    // An order dated three days ahead is printed before it was created, which is what the history
    // line complains of.
    ASSERT_TRUE(inv.fieldPut("INVDATE", Value(Date::Today().addDays(3))));
    ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
  }
  DocketOptions options;
  options.copies = {1, 1, 1, 1, 1, 0, 0};
  options.routing.filterManufactured = {true, false, false, false, false};
  // Read with the line above, the first kind has both flags, the second just this one and the
  // other three neither, so three of the four calls carry tickets.
  options.routing.hideRebatch = {true, true, false, false, false};
  Recorded rec;
  PRINTDOCKET(500, kPrint, options, Recording(rec, report_));
  HISTORY history;
  int lines = 0;
  for (history.goTop(); !history.eof(); history.skip())
    if (runtime::Trim(history.fieldGet("DESCRIPT").text()) == "Incorrect Dates - Created > Ticket Printed") {
      ++lines;
      EXPECT_FALSE(history.fieldGet("INTFLAG").logic()) << "not a user's own entry: kept off the job ticket";
    }
  // The check of the dates belongs to the press; made in each call with tickets it would have
  // written three lines.
  EXPECT_EQ(lines, 1) << "one line a press, though three calls carry tickets";

  INVOICE held;
  ASSERT_TRUE(held.setOrder("IORDER") && held.seek(Value(500.0)));
  // The order is now held by another table object. The press must stop at its first call, as later
  // calls would meet the same lock and tell the user again.
  ASSERT_TRUE(pel3dll::TryLock(held, pel3dll::LockKind::kRecord, false));
  Recorded none;
  const PressResult r = PRINTDOCKET(500, kPrint, options, Recording(none, report_));
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.calls, 1) << "the first held call ends the press";
  EXPECT_TRUE(none.prints.empty());
}

TEST_F(TicketRun, TheJobTicketCarriesOnlyTheUsersOwnEntriesInTimeOrder) {
  GuiApp();
  HISTORY h;
  // The later entry is added first, so the order on the ticket has to come from the time and not
  // from the record number.
  AddTo(h, {{"CLIENTREF", 1.0},
            {"ORDER", 500.0},
            {"EVENTDATE", Date::Today()},
            {"EVENTTIME", "10:30:00"},
            {"DESCRIPT", "Gate code 4411"},
            {"INTFLAG", true}});
  AddTo(h, {{"CLIENTREF", 1.0},
            {"ORDER", 500.0},
            {"EVENTDATE", Date::Today()},
            {"EVENTTIME", "09:00:00"},
            {"DESCRIPT", "Dog on site"},
            {"INTFLAG", true}});
  AddTo(h, {{"CLIENTREF", 1.0},
            {"ORDER", 500.0},
            {"EVENTDATE", Date::Today()},
            {"EVENTTIME", "11:00:00"},
            {"DESCRIPT", "Ticket printed by the system"},
            {"INTFLAG", false}});
  AddTo(h, {{"CLIENTREF", 1.0},
            {"ORDER", 500.0},
            {"EVENTDATE", Date::Today()},
            {"EVENTTIME", "12:00:00"},
            {"DESCRIPT", "Hidden note"},
            {"INTFLAG", true},
            {"HIDEIT", true}});
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).filled);
  // Of four entries two remain: the one without INTFLAG was written by the program, and the one
  // with HIDEIT is kept from view.
  EXPECT_EQ(FillOrderHistory(500), 2);
  const std::string pdf = folder_.path() + "job.pdf";
  std::string why;
  ASSERT_TRUE(RenderDocketPdf(std::string(GLASS_SOURCE_DIR) + "/didodevo/layouts/repjobt.rpt", report_, {}, pdf, &why))
      << why;
  const std::string text = PdfText(pdf);
  const auto dog = text.find("Dog on site"), gate = text.find("Gate code 4411");
  ASSERT_NE(dog, std::string::npos) << text;
  ASSERT_NE(gate, std::string::npos) << text;
  // The text is read from the PDF in reading order, so the smaller position is the entry printed
  // higher up.
  EXPECT_LT(dog, gate) << "in time order";
  EXPECT_EQ(text.find("Ticket printed by the system"), std::string::npos);
  EXPECT_EQ(text.find("Hidden note"), std::string::npos);
  EXPECT_NE(text.find("Order: 500"), std::string::npos);
}

TEST_F(TicketRun, TheDialogOpensWithItsDefaultsAndAButtonPressesAndEndsIt) {
  GuiApp();
  // The window has no parent and reads the order's own record for its defaults. No application
  // object with settings exists in this case, so the user counts as one without rights.
  DOCKETPRINT dialog(nullptr, 500);
  EXPECT_EQ(dialog.windowTitle(), "Print Dockets");
  EXPECT_EQ(dialog.CLIENT->text(), "SMITH");
  EXPECT_EQ(dialog.ORDER->text().trimmed(), "500");
  EXPECT_EQ(dialog.MOETOUGH->value(), 0) << "no toughened item";
  EXPECT_FALSE(dialog.paidNil->parentWidget()->isEnabled()) << "not cash on delivery by its terms";
  EXPECT_TRUE(dialog.paidNil->isChecked());
  EXPECT_FALSE(dialog.DUPINVOICE->isEnabled()) << "without the right the suppression is not offered";
  // Qt lets code tick a box that is disabled, which the user can't. The getter must therefore ask
  // for the right itself and not trust the box.
  dialog.DUPINVOICE->setChecked(true);
  EXPECT_FALSE(dialog.suppressDuplicate()) << "and is tested again at the print";
  EXPECT_TRUE(dialog.perUnit->isChecked());
  EXPECT_FALSE(dialog.perUnit->parentWidget()->isEnabled());
  // The choice between labels per unit and per line opens with the tick for labels; until then it
  // shows its default but can't be changed.
  dialog.PRINTLABELS->setChecked(true);
  EXPECT_TRUE(dialog.perUnit->parentWidget()->isEnabled());

  Recorded rec;
  dialog.outputs = Recording(rec, report_);
  dialog.MOECUT->setValue(2);
  // The button's handler is called directly. It presses with the values in the window and ends the
  // dialog, so the result and the press can be read afterwards.
  dialog.PRINTBUTTON();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Four calls are made as for a press without a dialog, though a single ticket kind has copies.
  EXPECT_EQ(dialog.lastPress().calls, 4);
  ASSERT_EQ(rec.prints.size(), 1u);
  EXPECT_EQ(std::get<3>(rec.prints[0]), 2) << "the cutting copies as entered";
  EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9})) << "numbered items keep their numbers";
  EXPECT_EQ(OrderDate("PRINTEDC"), Date::Today());
}

// The dialog's Preview shows the tickets a print would give (the item
// numbers and the due date it would set) and stamps nothing: the order
// stays out of production until the Print.
TEST_F(TicketRun, ThePreviewButtonShowsWhatAPrintWouldGiveAndStampsNothing) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  DOCKETPRINT dialog(nullptr, 500);
  Recorded rec;
  dialog.outputs = Recording(rec, report_);
  std::vector<std::string> dates;  // head6 of each ticket
  // The recording callback is replaced by one that also keeps heading 5, the date line, since the
  // stored order can't show the date a preview works with.
  dialog.outputs.print = [&](int mode, const std::string& layout, const runtime::Array& heads, int copies) {
    rec.prints.emplace_back(mode, layout, heads[6].text(), copies);
    dates.push_back(heads[5].text());
    return true;
  };
  dialog.MOECUT->setValue(1);
  dialog.RENUMBERFLAG->setChecked(true);
  // The button has no member to reach it by, so it is found by its text; a changed caption would
  // leave the pointer null and stop the case here.
  QPushButton* preview = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == "Preview") preview = b;
  ASSERT_NE(preview, nullptr);
  preview->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(rec.prints.size(), 1u);
  EXPECT_EQ(std::get<0>(rec.prints[0]), kPreview);

  xbase::Table lines;
  ASSERT_TRUE(lines.open(report_ + "OEITEM.DBF").ok());
  std::vector<double> shown;
  // The lines in the report folder are the preview's own: they hold the new numbers although the
  // items on file keep 3, 7, 9, as checked further down.
  for (lines.goTop(); !lines.eof(); lines.skip()) shown.push_back(lines.fieldGet(lines.fieldPos("BLOCKS")).number());
  lines.close();  // the print's docket fills the table again
  EXPECT_EQ(shown, (std::vector<double>{1, 2, 3})) << "the numbers a print would give";
  ASSERT_EQ(dates.size(), 1u);
  // The date line starts with the weekday and a comma. A blank date has no weekday, so it would
  // begin with the comma; both that and an empty line are ruled out.
  EXPECT_FALSE(dates[0].empty() || dates[0][0] == ',') << "the due date a print would set: " << dates[0];

  EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << "not into production";
  EXPECT_TRUE(OrderDate("TOBEDEL").isBlank()) << "the due date does not move";
  EXPECT_TRUE(OrderDate("ESTDEL").isBlank());
  EXPECT_EQ(OrderNum("ITEMCNT"), 9) << "the counter stays";
  EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9})) << "the items keep their numbers";

  // A second dialog on the same order, with the same two entries, differs from the first in the
  // button alone, so the stamps that follow come from the print.
  DOCKETPRINT again(nullptr, 500);
  again.outputs = Recording(rec, report_);
  again.MOECUT->setValue(1);
  again.RENUMBERFLAG->setChecked(true);
  again.PRINTBUTTON();
  EXPECT_EQ(OrderDate("PRINTEDC"), Date::Today()) << "the print puts it into production";
  EXPECT_EQ(Blocks(), (std::vector<double>{1, 2, 3}));
}

// Nor does a preview take money, file a copy or leave the order waiting
// for its labels; a print does each.
TEST_F(TicketRun, APreviewTakesNoPaymentFilesNothingAndDefersNoLabels) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  folder_.Create(PAYMENT::Description());
  SettingsApp app;
  app.nSecurity = static_cast<int32_t>(didodevo::rights::kAccountsReceivable);
  // Everything a print could do beside its tickets is asked for at once: a payment of 25, a filed
  // copy and labels for later. The rows below expect either all of it or none.
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 1, 0};
  options.credit = 25;
  options.paymentType = 1;
  options.docStore = true;
  options.labels = true;
  options.labelsLater = true;
  SetLabels(500, "");
  struct Case {
    int mode;
    bool stamps;
  } cases[] = {{kPreview, false}, {kPrint, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Recorded rec;
    const PressResult r = PRINTDOCKET(500, c.mode, options, Recording(rec, report_));
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(rec.prints.size(), 1u) << "the ticket shows either way";
    EXPECT_EQ(r.payRef != 0, c.stamps);
    // The table is counted whole: none after the preview, and one after both presses, so the
    // preview can't have added a row unseen.
    EXPECT_EQ(PAYMENT().recCount(), c.stamps ? 1u : 0u);
    EXPECT_EQ(rec.filedExisting.size(), c.stamps ? 1u : 0u);
    EXPECT_EQ(r.labelsDeferred, c.stamps);
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    EXPECT_EQ(runtime::AllTrim(inv.fieldGet("LABELS").text()), c.stamps ? "2" : "");
  }
}

// A Print whose tickets cannot come out (here no layout in the report
// folder) is told and does nothing: no production, no item numbers, no
// history line; once it can print, the same press prints and stamps.
TEST_F(TicketRun, APrintThatCannotComeOutStampsNothing) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 1};
  options.renumber = true;
  // The default outputs keep their own check whether a layout can be printed, and just the
  // printing is replaced. The check looks for the layouts where this case has put none.
  DocketOutputs outputs = DefaultDocketOutputs("SMITH", 1);
  int printed = 0;
  outputs.print = [&printed](int, const std::string&, const runtime::Array&, int) {
    ++printed;
    return true;
  };
  sink_.shown.clear();
  const PressResult refused = PRINTDOCKET(500, kPrint, options, outputs);
  EXPECT_TRUE(refused.refused);
  // The printing callback would have reported success, so a count of 0 shows that the check came
  // first and for the whole press, not ticket by ticket.
  EXPECT_EQ(printed, 0);
  EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << "not into production";
  EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9}));
  EXPECT_EQ(OrderNum("ITEMCNT"), 9);
  ASSERT_FALSE(sink_.shown.empty());
  EXPECT_NE(sink_.shown.back().find("Not Found - Cannot Print"), std::string::npos) << sink_.shown.back();

  std::vector<std::string> asked;
  // The check is replaced by one that agrees and notes its questions, which turns the same press
  // into one that can come out.
  outputs.canPrint = [&asked](int, const std::string& layout) {
    asked.push_back(layout);
    return true;
  };
  const PressResult printedPress = PRINTDOCKET(500, kPrint, options, outputs);
  EXPECT_FALSE(printedPress.refused);
  EXPECT_EQ(asked, (std::vector<std::string>{"oecutb.rpt", "repjobt.rpt"})) << "each layout the press prints";
  // The cutting ticket and the job ticket are printed once each; the refused press above has added
  // nothing to the count.
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(OrderDate("PRINTEDC"), Date::Today());
}

// A Print to a layout whose printer is "PDF file", its file unwritable (a
// full disk, a folder no file can be made in): told why, nothing stamped, no
// empty file left; the same press to a folder that takes it prints and stamps.
TEST_F(TicketRun, APrintWhoseFileCannotBeWrittenStampsNothing) {
  GuiApp();
  folder_.Create(peldll::Reports::Description());
  ASSERT_TRUE(
      glass_testing::LayoutsPrintToPdfFile(folder_.path() + "layouts/", {"oecutb.rpt", "repjobt.rpt"}, "Dockets"));
  const std::string temp = folder_.path() + "temp/";
  std::filesystem::create_directory(temp);
  // The helper gives an empty path where a folder closed to writing can't be had, and the loop
  // then passes over that row.
  const std::string locked = glass_testing::FolderThatCannotBeWritten(folder_.path() + "locked");
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 1};
  options.renumber = true;
  // Counts the PDF files of a folder. The error code keeps a folder that can't be read from
  // throwing; it counts as 0.
  const auto pdfs = [](const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".pdf") ++n;
    return n;
  };
  struct Case {
    const char* name;
    bool full;           // the disk is full while the dockets print
    bool lockedFolder;   // the PDF's folder takes no file
    const char* reason;  // in the message
  } cases[] = {
      {"a full disk", true, false, "Cannot write"},
      {"a folder that cannot be written", false, true, "Cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockedFolder && locked.empty()) continue;  // no such folder on this machine
    pel3dll::SetTempPath(c.lockedFolder ? locked : temp);
    DocketOutputs outputs = DefaultDocketOutputs("SMITH", 1);
    // The real printing callback is copied before it is replaced, since the wrapper has to call
    // the original and not itself.
    const auto print = outputs.print;
    if (c.full)
      outputs.print = [print](int mode, const std::string& layout, const runtime::Array& heads, int copies) {
        // Space runs out just while the ticket is printed. The tables are filled before that and
        // the stamps must still be put back after it, both with room to write.
        const glass_testing::NoRoom full;
        return print(mode, layout, heads, copies);
      };
    sink_.shown.clear();
    const PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
    EXPECT_TRUE(r.refused);
    // The file fails at the very end of the press, after the order was ready to be stamped, so the
    // date, the due date, the item numbers and the counter are each checked for having stayed.
    EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << "not into production";
    EXPECT_TRUE(OrderDate("TOBEDEL").isBlank()) << "the due date does not move";
    EXPECT_EQ(Blocks(), (std::vector<double>{3, 7, 9}));
    EXPECT_EQ(OrderNum("ITEMCNT"), 9);
    ASSERT_FALSE(sink_.shown.empty()) << "told";
    EXPECT_NE(sink_.shown.back().find("Unable To Print - "), std::string::npos) << sink_.shown.back();
    EXPECT_NE(sink_.shown.back().find(c.reason), std::string::npos) << sink_.shown.back();
    // A file opened for writing exists before its first byte; the failed print has to remove it,
    // or the user would find an empty docket.
    EXPECT_EQ(pdfs(temp), 0) << "no empty file left";
  }
  pel3dll::SetTempPath(temp);
  // The default outputs are made again after the folder is set, and with room to write the same
  // options go through on the order the refusals left untouched.
  const PressResult printed = PRINTDOCKET(500, kPrint, options, DefaultDocketOutputs("SMITH", 1));
  EXPECT_FALSE(printed.refused);
  EXPECT_EQ(OrderDate("PRINTEDC"), Date::Today());
  EXPECT_EQ(pdfs(temp), 2) << "the cutting ticket and the job ticket";
}

TEST_F(TicketRun, TheHeaderNamesTheDeliveryAreaAndTheJobsCodedChoices) {
  folder_.Create(RUNAREA::Description());
  folder_.Create(peldll::Tables::Description());
  {
    peldll::Tables codes;
    // The order stores the number of the entry, so job type 1 prints as A1, "Commercial"; the
    // delivery area is found by its reference in a table of its own.
    AddTo(codes, {{"TITLE", "JOB TYPE"}, {"ELEMENTS", 2.0}, {"A1", "Commercial"}, {"A2", "Domestic"}});
    RUNAREA areas;
    AddTo(areas, {{"AREAREF", 5.0}, {"AREANAME", "North Shore"}});
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(inv.fieldPut("AREAREF", Value(5.0)));
    ASSERT_TRUE(inv.fieldPut("JOBTYPE", Value(1.0)));
    ASSERT_TRUE(inv.fieldPut("THICKNESS", Value(1.0)));  // a list its first look-up makes
    ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
  }
  // A proof is enough, because the header is filled the same way without stamping the order.
  ASSERT_TRUE(PRINTTICKETS(Call(kProof), Input()).filled);
  xbase::Table cut;
  ASSERT_TRUE(cut.open(report_ + "OECUT.DBF").ok());
  cut.goTop();
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("REFER")).text()), "North Shore");
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("JOBTYPE")).text()), "Commercial");
  // FRAMETYPE was not set on the order, while THICKNESS was set to 1 for a list that doesn't exist
  // yet. Both print as blank, for different reasons.
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("FRAMETYPE")).text()), "") << "no choice: no text";
  EXPECT_EQ(runtime::Trim(cut.fieldGet(cut.fieldPos("THICKNESS")).text()), "") << "a placeholder never prints";
}

TEST_F(TicketRun, APrintSchedulesTheItemsNotYetInProductionAndAProofDoesNot) {
  {
    STATION st;
    // Two stations are enough for a route: cutting first and despatch last, as their STATSEQ of 1
    // and 9 puts them.
    AddTo(st, {{"STATIONREF", 10.0}, {"DESCRIPT", "Cutter"}, {"STATTYPE", "1"}, {"STATSEQ", 1.0}});
    AddTo(st, {{"STATIONREF", 40.0}, {"DESCRIPT", "Despatch"}, {"STATTYPE", "4"}, {"STATSEQ", 9.0}});
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF"));
    // Both items get the same route. Item 1003 also has a current station, which marks it as being
    // worked on, so its dates must be left alone.
    for (double delref : {1001.0, 1003.0}) {
      ASSERT_TRUE(d.seek(Value(delref)));
      ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(d.fieldPut("CUTSTAT", Value(10.0)));
      ASSERT_TRUE(d.fieldPut("DESSTAT", Value(40.0)));
      if (delref == 1003.0) {
        ASSERT_TRUE(d.fieldPut("STATCURR", Value(10.0)));  // in production already
      }
      ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
    }
  }
  auto cutSched = [](double delref) {
    DELIVERY d;
    EXPECT_TRUE(d.setOrder("DELREF") && d.seek(Value(delref)));
    return d.fieldGet("CUTSCHED").date();
  };
  TicketRunInput in = Input();
  in.proposedDue = Date::Today().addDays(20);
  // The proof comes first; after a print the dates would be filled and their blankness could no
  // longer be tested.
  ASSERT_TRUE(PRINTTICKETS(Call(kProof), in).ran);
  EXPECT_TRUE(cutSched(1001).isBlank()) << "a proof schedules nothing";
  EXPECT_TRUE(OrderDate("ESTDEL").isBlank());
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), in).ran);
  EXPECT_FALSE(cutSched(1001).isBlank());
  EXPECT_TRUE(cutSched(1003).isBlank()) << "an item in production keeps its schedule";
  // The expected date comes from the schedule of the items, so it is checked as a range: later
  // than today and at most a day beyond the proposed date twenty days off.
  EXPECT_GT(OrderDate("ESTDEL"), Date::Today()) << "expected when its last item is";
  EXPECT_LE(OrderDate("ESTDEL"), in.proposedDue.addDays(1));
}

TEST_F(TicketRun, LeavingTheInvoiceAndTougheningCountsOpensTheirOptions) {
  GuiApp();
  SettingsApp app;
  // The highest positive value of a signed 32-bit number has every bit but the sign set, so the
  // user holds all the rights the dialog may ask for.
  app.nSecurity = 0x7FFFFFFF;
  app.settings.LDEFINVTAG = true;
  app.settings.LPTLAB = true;
  {
    GLASS glass;
    glass.goTop();
    ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
    ASSERT_TRUE(glass.fieldPut("SECTAG", Value(true)));
    // The settings ask for one invoice copy by default, so the tag that marks the invoice printed
    // is open as soon as the window shows.
    ASSERT_TRUE(glass.fieldPut("OEINVOICE", Value(1.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
  }
  DOCKETPRINT dialog(nullptr, 500);
  dialog.show();
  EXPECT_TRUE(dialog.TAG->isEnabled());
  EXPECT_TRUE(dialog.TAG->isChecked()) << "the default of marking the invoice printed";
  struct Case {
    int invoices;
    int module;
    bool open;
  } cases[] = {{0, 0, false}, {1, 0, true}, {0, 32, true}};
  for (const Case& c : cases) {
    // The module number is global. Zero in a row stands for no module and is passed on as -1;
    // module 32 opens the invoice options even with no copies.
    peldll::ModuleID(c.module == 0 ? -1 : c.module);
    dialog.MOEINVOICE->setValue(c.invoices);
    // Leaving a field is played by calling the handler with that field, so the case does not
    // depend on the window system giving the focus.
    dialog.EDITFOCUSCHANGE(dialog.MOEINVOICE);
    EXPECT_EQ(dialog.TAG->isEnabled(), c.open) << c.invoices << " in module " << c.module;
    EXPECT_EQ(dialog.DUPINVOICE->isEnabled(), c.open) << "with the right, the suppression follows";
  }
  // The module is set back before the toughening checks, and because later cases in this program
  // share the number.
  peldll::ModuleID(-1);
  EXPECT_FALSE(dialog.PRINTLABELS->isChecked());
  dialog.MOETOUGH->setValue(0);
  dialog.EDITFOCUSCHANGE(dialog.MOETOUGH);
  EXPECT_FALSE(dialog.PRINTLABELS->isChecked()) << "no toughening copies";
  // Going from no toughening copies to two ticks the labels, as the setting LPTLAB was switched on
  // above; zero copies left the box alone.
  dialog.MOETOUGH->setValue(2);
  dialog.EDITFOCUSCHANGE(dialog.MOETOUGH);
  EXPECT_TRUE(dialog.PRINTLABELS->isChecked());
  EXPECT_FALSE(dialog.perUnit->parentWidget()->isEnabled()) << "the label choices keep their defaults, closed";
  // The rights are changed while the window is open. The suppression closes at the next leave of
  // the field, so the right is read each time and not kept from the start.
  app.nSecurity = 0x1;
  dialog.MOEINVOICE->setValue(1);
  dialog.EDITFOCUSCHANGE(dialog.MOEINVOICE);
  EXPECT_TRUE(dialog.TAG->isEnabled());
  EXPECT_FALSE(dialog.DUPINVOICE->isEnabled()) << "without the right the suppression stays shut";
}

// The first item cut from stock size 55, which holds 10 pieces; the
// settings put the items into optimiser jobs.
void CutFromStockSize55(const didodevo::testing::DataFolder& folder) {
  // These tables join the ones of the shared fixture, because taking stock and filling optimiser
  // jobs needs sizes, movements, levels, production items and jobs.
  for (const peldll::TableDesc* d : {&STOCKSIZE::Description(), &STORE::Description(), &STOCKLEVEL::Description(),
                                     &PRODITEM::Description(), &OPTJOB::Description()})
    folder.Create(*d);
  {
    STOCKSIZE sizes;
    AddTo(sizes, {{"ITEMCODE", 55.0}, {"QUANTITY", 10.0}});
    STOCK stock;
    AddTo(stock, {{"PRODUCTREF", 7.0}, {"PRODUCT", "CLEAR FLOAT"}, {"THICK", 6.0}, {"OPTIMISE", true}});
    GLASS glass;
    glass.goTop();
    ASSERT_TRUE(pel3dll::TryLock(glass, pel3dll::LockKind::kRecord, false));
    // This setting makes a print put its items into optimiser jobs; the stock above is marked as
    // one to be optimised, which an item needs as well.
    ASSERT_TRUE(glass.fieldPut("AUTOOP", Value(true)));
    ASSERT_TRUE(pel3dll::ReleaseTable(glass, 0).ok);
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)));
    ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
    // The item code ties the item to the stock size, the product to the stock record, and the
    // cutting station to the job it will join.
    ASSERT_TRUE(d.fieldPut("ITEMCODE", Value(55.0)));
    ASSERT_TRUE(d.fieldPut("PRODUCTREF", Value(7.0)));
    ASSERT_TRUE(d.fieldPut("CUTSTAT", Value(10.0)));
    ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
  }
}

double StockSize55() {
  // The table is opened anew at each call, so the quantity is the one on disk, even after the
  // folder was put back to an earlier state.
  STOCKSIZE sizes;
  EXPECT_TRUE(sizes.setOrder("ITEMCODE") && sizes.seek(Value(55.0)));
  return sizes.fieldGet("QUANTITY").number();
}

TEST_F(TicketRun, APrintTakesStockPutsItemsIntoJobsAndSendsAStockOrderToDespatch) {
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  app.settings.LSTOCKDEC = true;
  CutFromStockSize55(folder_);
  const auto quantity = StockSize55;
  // The proof runs before the print and must leave the 10 pieces alone. The item has 2 pieces, so
  // the print then takes the size from 10 to 8.
  ASSERT_TRUE(PRINTTICKETS(Call(kProof), Input()).ran);
  EXPECT_EQ(quantity(), 10) << "a proof takes no stock";
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran);
  EXPECT_EQ(quantity(), 8) << "the item's two pieces";
  DELIVERY d;
  // The item is looked up after the print, since the run wrote the job number through a table
  // object of its own.
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1001.0)));
  EXPECT_NE(d.fieldGet("OPTJOB").number(), 0) << "into the open job of its stock and station";
  EXPECT_EQ(OrderDate("DINDESP"), Date::Today()) << "no item waits at a station";
  for (const bool pressedAsReprint : {true, false}) {
    // false: a press that read the order before another workstation's print
    // stamped it; the run finds it printed under the order's lock.
    TicketCall again = Call(kPrint);
    // The caller's word for a reprint is set both ways; in either case the order already has its
    // print date, and that has to decide.
    again.reprint = pressedAsReprint;
    const TicketRunResult run = PRINTTICKETS(again, Input());
    ASSERT_TRUE(run.ran);
    // The run reports what it found on the order once it had the lock. The value is optional, so
    // the comparison also demands that it was set at all.
    EXPECT_EQ(run.printedBefore, std::optional<bool>(true));
    EXPECT_EQ(quantity(), 8) << "a reprint takes no stock again, pressed as one: " << pressedAsReprint;
  }
}

// Two workstations, each with a report folder of its own, press Print on
// the same new order at once: the second's press waits for the order while
// the first prints, then finds it printed. Its tickets are duplicates, with
// their history line, and the pieces leave stock once.
TEST_F(TicketRun, TheSameOrderPrintedAtTwoWorkstationsAtOnceTakesItsStockOnce) {
  GuiApp();
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  app.settings.LSTOCKDEC = true;
  CutFromStockSize55(folder_);
  pel3dll::SetTempPath(folder_.path());
  DocketOptions options;
  options.copies = {1, 0, 0, 0, 0, 0, 0};
  // The two workstations share the data folder but fill document tables in separate report
  // folders, so they meet at the order's lock and not at the tables.
  const std::string otherReports = folder_.path() + "rep-other/";
  std::filesystem::create_directory(otherReports);
  // One pipe tells that the first workstation has reached its printing, the other tells it to go
  // on; a byte on each is the whole exchange.
  int printing[2], go[2];
  ASSERT_EQ(::pipe(printing), 0);
  ASSERT_EQ(::pipe(go), 0);
  // Output still in the buffers would be copied into the child and could be written twice, so it
  // is flushed before the fork.
  std::fflush(nullptr);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    // The first workstation: its print holds the order until told to go on.
    ::close(printing[0]);
    ::close(go[1]);
    // The report path is set in the child process alone and leaves the parent's untouched.
    pel3dll::SetRepPath(otherReports);
    Recorded rec;
    DocketOutputs outputs = Recording(rec, otherReports);
    const auto print = outputs.print;
    outputs.print = [&](int mode, const std::string& layout, const runtime::Array& heads, int copies) {
      char c = 'p';
      // Writes its byte and then waits for the answer while the press still holds the order. If a
      // pipe fails the print reports failure, and the child's exit status shows it.
      if (::write(printing[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) return false;
      return print(mode, layout, heads, copies);
    };
    // The child can't pass its checks on as test failures, so it sums them up in its exit status:
    // not refused, one print, and 10 - 2 = 8 pieces left.
    const PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
    ::_exit(!r.refused && rec.prints.size() == 1 && StockSize55() == 8 ? 0 : 1);
  }
  // Only the other's ends open there: its end is seen, not waited for.
  ::close(printing[1]);
  ::close(go[0]);
  char c = 0;
  // Blocks until the child is inside its print, so the order is held for certain when the second
  // press starts. A child that died early gives 0 bytes and stops the case.
  ASSERT_EQ(::read(printing[0], &c, 1), 1) << "the first workstation prints";
  int status = -1;
  // The second's first try finds the order held: the first then goes on
  // and ends, and the next try has it.
  pel3dll::SetLockPause([&](int) {
    // The pause is called between tries for the lock. The first call releases the child and waits
    // for its end; later calls find the status set and return at once.
    if (status != -1) return;
    char g = 'g';
    (void)::write(go[1], &g, 1);
    (void)::waitpid(first, &status, 0);
  });
  std::vector<double> duplicates;
  Recorded rec;
  DocketOutputs outputs = Recording(rec, report_);
  outputs.print = [&](int, const std::string&, const runtime::Array& heads, int) {
    // Heading 13 is 1 on a duplicate. This press read the order before it knew of the other print,
    // so the heading must follow what it found under the lock.
    duplicates.push_back(heads[13].number());
    return true;
  };
  const PressResult r = PRINTDOCKET(500, kPrint, options, outputs);
  // The pause refers to variables of this case, so the one that does nothing is put back before
  // they go.
  pel3dll::SetLockPause([](int) {});
  // If the second press never had to wait, the child is still standing at its pipe. It is let go
  // and collected here, so no process is left hanging.
  if (status == -1) {
    char g = 'g';
    (void)::write(go[1], &g, 1);
    (void)::waitpid(first, &status, 0);
  }
  for (int fd : {printing[0], go[1]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first workstation printed and took the stock";
  EXPECT_FALSE(r.refused);
  EXPECT_EQ(duplicates, std::vector<double>{1}) << "the second's cutting ticket is a duplicate";
  EXPECT_EQ(StockSize55(), 8) << "the item's two pieces, once";
  int lines = 0;
  HISTORY h;
  for (h.goTop(); !h.eof(); h.skip())
    lines += runtime::Trim(h.fieldGet("DESCRIPT").text()) == "Duplicate Cutting Ticket Printed";
  // One duplicate line: the child's print was the first one and wrote none, the parent's wrote its
  // own.
  EXPECT_EQ(lines, 1);
}

// Items 1001 (2 pieces) and 1002 (1) cut from stock size 55 (10 in
// stock): an order put into production and delivered leaves 7, whatever
// the setting says at each step.
void CutTwoLinesFromStockSize55(const didodevo::testing::DataFolder& folder) {
  // Adds the second item to the first one's set-up, with the same size, product and station. The
  // two items together take 2 + 1 = 3 pieces, and they can share one job.
  CutFromStockSize55(folder);
  DELIVERY d;
  ASSERT_TRUE(d.setOrder("DELREF") && d.seek(Value(1002.0)));
  ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
  ASSERT_TRUE(d.fieldPut("ITEMCODE", Value(55.0)));
  ASSERT_TRUE(d.fieldPut("PRODUCTREF", Value(7.0)));
  ASSERT_TRUE(d.fieldPut("CUTSTAT", Value(10.0)));
  ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
}

// The optimiser jobs: "pieces in the job / the items' job numbers" of each.
std::string Jobs() {
  // Sums the jobs up as text, so a case can compare quantity and members at once: 3 pieces held by
  // 2 items read "3/2;", and no job gives an empty string.
  std::string shown;
  OPTJOB jobs;
  for (jobs.goTop(); !jobs.eof(); jobs.skip()) {
    if (jobs.deleted()) continue;
    const double number = jobs.fieldGet("OPTJOB").number();
    int items = 0;
    DELIVERY d;
    // The items are counted from their own side by the job number they carry, so a job with a
    // quantity but no items, or the reverse, is noticed.
    for (d.goTop(); !d.eof(); d.skip()) items += d.fieldGet("OPTJOB").number() == number;
    shown += runtime::NTrim(jobs.fieldGet("QUANTITY").number()) + "/" + std::to_string(items) + ";";
  }
  return shown;
}

// The order's stock movements (a rolled-back append, deleted, left out).
int OrderMoves() {
  STORE moves;
  int n = 0;
  // Counts the stock movements that name order 500. One is written for each item whose pieces
  // leave, so both items give 2.
  for (moves.goTop(); !moves.eof(); moves.skip()) n += !moves.deleted() && moves.fieldGet("ORDER").number() == 500;
  return n;
}

// An order is in production once it has a print date; the record is read afresh, so the answer
// also fits after a kill and a recovery.
bool InProduction() {
  INVOICE inv;
  EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
  return !inv.fieldGet("PRINTEDC").date().isBlank();
}

// Marks the order delivered today, as the delivery would. The stock setting is read at this
// moment, so a case can switch it between the ticket and this call.
orders::OrderTag TagDelivered() {
  DELIVERY lines;
  INVOICE inv;
  EXPECT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
  return orders::TagOrderDelivered(lines, inv, Date::Today(), false, GETSTOCKDECREMENT());
}

// A Print killed at each of its writes, put back, and printed again: the
// order is in production with its pieces taken once, or neither.
TEST_F(TicketRun, APrintKilledAtAnyWriteIsInProductionWithItsStockOrNeither) {
  // As the program reads: a rolled-back append left deleted is no row.
  xbase::SetDeletedHidden(true);
  struct Shown {
    ~Shown() { xbase::SetDeletedHidden(false); }
  } shown;
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  app.settings.LSTOCKDEC = true;
  CutTwoLinesFromStockSize55(folder_);
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [this] {
    // The messages are switched off for the killed runs; what counts is the state of the folder
    // afterwards.
    pel2dll::SetMessageSink(nullptr);
    return PRINTTICKETS(Call(kPrint), Input()).ran;
  };
  // The rule ties three tables to the print date. Printed means 10 - 3 = 7 pieces, 2 movements and
  // one job of 3 pieces for 2 items; not printed means 10, none and no job.
  const auto whole = [] {
    EXPECT_EQ(StockSize55(), InProduction() ? 7 : 10) << "in production: " << InProduction();
    EXPECT_EQ(OrderMoves(), InProduction() ? 2 : 0);
    EXPECT_EQ(Jobs(), InProduction() ? "3/2;" : "") << "both items in one job with their pieces";
  };
  t.check = whole;
  // The kill table accepts the folder as it was or as finished, and the print date tells the two
  // apart.
  t.made = [](const std::string&) { return InProduction(); };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  // By now the order is printed, so this run is a reprint. The same rule must still hold, which
  // shows that no pieces are taken a second time.
  const TicketRunResult again = PRINTTICKETS(Call(kPrint), Input());
  ASSERT_TRUE(again.ran);
  EXPECT_TRUE(InProduction());
  whole();
}

// An order printed while stock was taken at delivery, the setting then
// switched to the cutting ticket: its reprint, killed at each of its
// writes and put back, takes the pieces that never left, once, or nothing.
TEST_F(TicketRun, AReprintKilledAtAnyWriteTakesWhatNeverLeftOnceOrNothing) {
  xbase::SetDeletedHidden(true);
  struct Shown {
    ~Shown() { xbase::SetDeletedHidden(false); }
  } shown;
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  CutTwoLinesFromStockSize55(folder_);
  // The stock setting is still off, so this print puts the order into production and leaves the 10
  // pieces where they are.
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran);
  ASSERT_TRUE(InProduction());
  ASSERT_EQ(StockSize55(), 10);
  // From here a ticket takes stock. The reprint sees that no movement exists for the items and
  // makes up for it, in one change that a kill must not split.
  app.settings.LSTOCKDEC = true;
  glass_testing::KillTable t;
  t.folder = folder_.path();
  t.op = [this] {
    pel2dll::SetMessageSink(nullptr);
    return PRINTTICKETS(Call(kPrint), Input()).ran;
  };
  const auto whole = [] {
    EXPECT_TRUE(InProduction());
    // The order was in production before, so its date can't tell the outcome here. The quantity
    // does: 8 or 9 would mean that just one of the items was taken.
    EXPECT_TRUE(StockSize55() == 10 || StockSize55() == 7) << StockSize55();
    EXPECT_EQ(OrderMoves(), StockSize55() == 7 ? 2 : 0);
  };
  t.check = whole;
  t.made = [](const std::string&) { return StockSize55() == 7; };
  const glass_testing::KillRun run = glass_testing::KillAtEveryWrite(t);
  EXPECT_TRUE(run.finished);
  EXPECT_GT(run.killed, 3);
  // A further print after the finished one finds both movements, so the quantity stays at 7 and
  // the count at 2.
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran);
  EXPECT_EQ(StockSize55(), 7);
  EXPECT_EQ(OrderMoves(), 2);
}

// A stock size another workstation holds refuses the Print whole, told,
// nothing stamped; the next Print takes the pieces once.
TEST_F(TicketRun, APrintBesideAHeldStockSizeIsRefusedInWordsWithNothingStamped) {
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  app.settings.LSTOCKDEC = true;
  CutTwoLinesFromStockSize55(folder_);
  {
    STOCKSIZE other;
    // The size's record is locked directly on the table and stays locked until the unlock below,
    // so the print can read the quantity but not change it.
    ASSERT_TRUE(other.setOrder("ITEMCODE") && other.seek(Value(55.0)) && other.table().lockRecord());
    bool printed = false;
    TicketRunInput in = Input();
    // The callback notes its call and reports success. As it isn't called, the refusal came before
    // a ticket was printed and nobody holds a docket for an order that was not stamped.
    in.print = [&](const TicketRunResult&) { return printed = true; };
    const TicketRunResult r = PRINTTICKETS(Call(kPrint), in);
    EXPECT_FALSE(r.ran);
    EXPECT_FALSE(printed) << "no docket comes out of a Print refused";
    EXPECT_FALSE(sink_.shown.empty()) << "the refusal is told";
    ASSERT_TRUE(other.table().unlock());
  }
  EXPECT_FALSE(InProduction());
  EXPECT_EQ(StockSize55(), 10);
  sink_.shown.clear();
  // The messages are added to a failure, since a refusal here would otherwise leave no trace of
  // its cause.
  ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran) << ::testing::PrintToString(sink_.shown);
  EXPECT_TRUE(InProduction());
  EXPECT_EQ(StockSize55(), 7);
  EXPECT_EQ(OrderMoves(), 2);
}

// The setting switched between the ticket and the delivery, either way, or
// a reprint after it was switched on: each line's pieces leave once, as
// its own usage records tell.
TEST_F(TicketRun, EachLinesStockLeavesOnceWhateverTheSettingSaysAtEachStep) {
  SettingsApp app;
  app.nSecurity = 0x7FFFFFFF;
  CutTwoLinesFromStockSize55(folder_);
  struct Case {
    const char* name;
    bool atTicket, atDelivery, reprintBetween;
  };
  const Case cases[] = {{"off at the ticket, on at delivery", false, true, false},
                        {"on at the ticket, off at delivery", true, false, false},
                        {"off at the ticket, on for a reprint", false, true, true},
                        {"on throughout", true, true, true},
                        {"off throughout", false, false, true}};
  // The folder is saved once it is ready and put back for each row, so the order is new and the
  // size holds 10 pieces every time.
  const glass_testing::FolderSnapshot fresh(folder_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh.restore();
    app.settings.LSTOCKDEC = c.atTicket;
    ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran);
    // With the setting on, the ticket takes 3 of the 10 pieces; with it off they wait for a
    // reprint or for the delivery.
    EXPECT_EQ(StockSize55(), c.atTicket ? 7 : 10);
    app.settings.LSTOCKDEC = c.atDelivery;
    if (c.reprintBetween) {
      ASSERT_TRUE(PRINTTICKETS(Call(kPrint), Input()).ran);
      // The reprint takes the pieces if the setting was on at either step. In the last row it is
      // off at both, so 10 remain until the order is delivered.
      EXPECT_EQ(StockSize55(), c.atTicket || c.atDelivery ? 7 : 10) << "a reprint takes what never left";
    }
    EXPECT_EQ(TagDelivered(), orders::OrderTag::kTagged);
    // Whatever the path, the delivery ends at 7 pieces and 2 movements: it takes what has not left
    // yet and skips the lines that already have a movement.
    EXPECT_EQ(StockSize55(), 7);
    EXPECT_EQ(OrderMoves(), 2);
  }
}

// The order list's despatch dockets: the despatch ticket twice, no invoice,
// and the order not put into production by it.
TEST_F(TicketRun, TheOrderListPrintsTheDespatchDocketTwiceAndNoInvoice) {
  GuiApp();
  Recorded rec;
  const DocketOutputs outputs = Recording(rec, report_);
  // The outputs are passed as a pointer, so the list's button can leave them out; the case hands
  // in its own to keep the printer out of it.
  const PressResult r = PressDespatchDockets(nullptr, 500, &outputs);
  EXPECT_FALSE(r.refused);
  // One call of the printing callback with two copies, not two prints of one copy each.
  ASSERT_EQ(rec.prints.size(), 1u);
  EXPECT_EQ(std::get<2>(rec.prints[0]), "Despatch");
  EXPECT_EQ(std::get<3>(rec.prints[0]), 2);
  EXPECT_TRUE(OrderDate("PRINTEDC").isBlank()) << "a despatch docket puts nothing into production";
}

// A cash client's delivery from its orders page: the despatch docket twice
// and one invoice.
TEST_F(TicketRun, ACashClientsDeliveryPrintsItsInvoiceToo) {
  GuiApp();
  Recorded rec;
  DocketOutputs outputs = Recording(rec, report_);
  std::vector<int> invoices;
  outputs.invoice = [&invoices](int order, int, bool, bool, bool) { invoices.push_back(order); };
  // The last argument is the number of invoice copies. The despatch docket has to be the same with
  // none and with one, so both are pressed on the same order.
  for (int copies : {0, 1}) {
    SCOPED_TRACE(copies);
    rec.prints.clear();
    invoices.clear();
    const PressResult r = PressDespatchDockets(nullptr, 500, &outputs, copies);
    EXPECT_FALSE(r.refused);
    ASSERT_EQ(rec.prints.size(), 1u);
    EXPECT_EQ(std::get<2>(rec.prints[0]), "Despatch");
    EXPECT_EQ(std::get<3>(rec.prints[0]), 2);
    // The invoice is asked for once and by the order's number; without a copy the list stays empty
    // and the press counts 0.
    EXPECT_EQ(invoices, copies ? std::vector<int>{500} : std::vector<int>{});
    EXPECT_EQ(r.invoices, copies);
  }
}

TEST_F(TicketRun, ItemLabelsByReferenceFollowTheOrdersLabelChoice) {
  GuiApp();
  PRINTITEMLABELS w;
  std::vector<int> rows;
  // The window's printing is replaced by a callback that counts the rows in the label table while
  // they are still those of the item just entered.
  w.print = [&](const LabelJob& job) {
    EXPECT_EQ(job.mode, 1) << "previewed";
    xbase::Table t;
    int n = 0;
    if (t.open(report_ + "Label.dbf").ok())
      for (t.goTop(); !t.eof(); t.skip()) ++n;
    rows.push_back(n);
  };
  // Typed keys pass the field's validator, which drops the x. Setting the text from code would
  // bypass it and prove nothing.
  QTest::keyClicks(w.MDELREF, "10x03");
  EXPECT_EQ(w.MDELREF->text(), "1003") << "only digits reach the reference";
  w.PRINTBUTTON();
  // The reference goes back to 0 after the labels are made, so the next one can be entered and the
  // button doesn't repeat the last item by accident.
  EXPECT_EQ(w.MDELREF->text(), "0");
  {
    INVOICE inv;
    ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
    ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
    // "2" is the stored choice of one label per unit. Item 1003 has 4 pieces, yet the window asks
    // for a count of 1, and that count wins.
    ASSERT_TRUE(inv.fieldPut("LABELS", Value("2")));
    ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
  }
  w.MDELREF->setText("1003");
  w.PRINTBUTTON();
  EXPECT_EQ(rows, (std::vector<int>{1, 1})) << "one label for a count of 1, per piece or not";
  w.MDELREF->setText("424242");
  w.PRINTBUTTON();
  ASSERT_EQ(sink_.shown.size(), 1u);
  // An unknown reference is told and makes no job, so the list of rows keeps its two entries.
  EXPECT_EQ(sink_.shown[0], "Item Reference : 424242 Not Found");
  EXPECT_EQ(rows.size(), 2u);
}

TEST_F(TicketRun, ALabelByReferencePrintsThroughTheItemsOwnLayout) {
  GuiApp();
  STATION st;
  AddTo(st, {{"STATIONREF", 10.0}, {"LABELLET", "C"}, {"STATSEQ", 1.0}, {"LABELFILEC", "cutlabel"}});
  // This station's layout name leads out of the layout folder. A name with a folder in it isn't
  // used, so the item falls back to the default layout.
  AddTo(st, {{"STATIONREF", 11.0}, {"LABELLET", "D"}, {"STATSEQ", 2.0}, {"LABELFILEC", "../elsewhere"}});
  {
    DELIVERY d;
    ASSERT_TRUE(d.setOrder("DELREF"));
    for (const auto& [delref, station] : {std::pair{1001.0, 10.0}, std::pair{1002.0, 11.0}}) {
      ASSERT_TRUE(d.seek(Value(delref)));
      ASSERT_TRUE(pel3dll::TryLock(d, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(d.fieldPut("CUTSTAT", Value(station)));
      ASSERT_TRUE(pel3dll::ReleaseTable(d, 0).ok);
    }
  }
  struct Case {
    std::int64_t delref;
    int mode, count;
    std::vector<std::tuple<std::int64_t, std::string, int, int>> jobs;  // item, layout, mode, rows
  } cases[] = {
      {1001, 2, 3, {{1001, "cutlabel", 2, 3}}},  // the cutting station's layout
      {1002, 1, 1, {{1002, "replabel", 1, 1}}},  // a layout name with a folder is passed over
      {424242, 2, 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::tuple<std::int64_t, std::string, int, int>> jobs;
    PRINTLABEL(c.delref, c.mode, c.count, "Corvan",
               [&](const LabelJob& job) { jobs.emplace_back(job.delref, job.layout, job.mode, job.rows); });
    EXPECT_EQ(jobs, c.jobs) << c.delref;
  }
  EXPECT_EQ(sink_.shown.back(), "Item Reference : 424242 Not Found");
  int modeSeen = 0;
  // The callable's parameter picks the overload: one that takes a job is told item, layout, mode
  // and rows, while one that takes a number is told the mode and finds the rows in the table.
  EXPECT_TRUE(PRINTLABEL(1001, 2, 1, "Corvan", [&](int mode) { modeSeen = mode; }))
      << "the caller with a layout of its own still gets the rows alone";
  EXPECT_EQ(modeSeen, 2);
}

// Another workstation prints labels over the same report folder: an item's
// labels wait for the label table's turn, are told they cannot have it and
// write and print nothing, and the other's label stays its own.
TEST_F(TicketRun, AnItemsLabelsLeaveAnotherWorkstationsLabelsInTheTable) {
  GuiApp();
  int printed = 0;
  const auto print = [&](const LabelJob&) { ++printed; };
  sink_.shown.clear();
  {
    glass_testing::LabelsHeldElsewhere other("ORDER 7001");
    // Without this check a holder that failed to take its turn would let the labels through and
    // the case would blame the wrong code.
    ASSERT_TRUE(other.holding());
    (void)PRINTLABEL(1001, 2, 2, "Corvan", print);
    EXPECT_EQ(printed, 0);
    // The table still holds the other's one row, so the item's run didn't empty it before asking
    // for its turn.
    EXPECT_EQ(glass_testing::LabelsHeldElsewhere::FirstLines(), std::vector<std::string>{"ORDER 7001"});
    EXPECT_EQ(sink_.shown, std::vector<std::string>{kLabelTurnRefusedText});
  }
  (void)PRINTLABEL(1001, 2, 2, "Corvan", print);
  EXPECT_EQ(printed, 1) << "the other's labels done, the item's print";
  // The count asked for was 2, and the table now holds those two rows in place of the other
  // workstation's single one.
  EXPECT_EQ(glass_testing::LabelsHeldElsewhere::FirstLines().size(), 2u);
}

TEST_F(TicketRun, TheProposedDateCountsTheLongestItemOverItsStations) {
  STATION st;
  // The first station handles 4 metres a day with a lead of 1 day, the second has a lead of 5 and
  // no rate, and the third has the same rate as the first with a lead of 4.
  AddTo(st,
        {{"STATIONREF", 1.0}, {"STATSEQ", 1.0}, {"LEADDAYS", 1.0}, {"SHIFTHOURS", 1.0}, {"UPD1", 4.0}, {"UPD5", 4.0}});
  AddTo(st, {{"STATIONREF", 2.0}, {"STATSEQ", 2.0}, {"LEADDAYS", 5.0}});
  AddTo(st,
        {{"STATIONREF", 3.0}, {"STATSEQ", 3.0}, {"LEADDAYS", 4.0}, {"SHIFTHOURS", 1.0}, {"UPD1", 4.0}, {"UPD5", 4.0}});
  struct Case {
    const char* what;
    std::vector<std::tuple<double, double, double>> items;  // cutting, toughening station, metres
    int days;
  } cases[] = {
      {"no items", {}, 0},
      {"no stations", {{0, 0, 10}}, 0},
      {"10 m at 4 a day outlasts a lead of 1", {{1, 0, 10}}, 3},
      {"a lead of 4 outlasts 10 m at 4 a day", {{3, 0, 10}}, 4},
      {"the stations add up", {{1, 2, 10}}, 8},
      {"the longest item counts, not the sum", {{1, 0, 10}, {3, 2, 2}, {0, 0, 0}}, 9},
  };
  double order = 600;
  double delref = 6000;
  for (const Case& c : cases) {
    // Each row gets an order number of its own, so the items of the rows before don't count
    // towards it.
    ++order;
    for (const auto& [cut, tough, metres] : c.items) {
      DELIVERY d;
      AddTo(d, {{"ORDER", order},
                {"DELREF", ++delref},
                {"PIECES", 1.0},
                {"CUTSTAT", cut},
                {"TOUGHSTAT", tough},
                {"METRES", metres}});
    }
    EXPECT_EQ(OrderProcessingDays(static_cast<int>(order)), c.days) << c.what;
  }
}

// How many rows a table of the report folder holds at this moment.
int RowsNow(const std::string& file) {
  // A table that can't be opened counts as 0 rows, the same as an empty one. The caller compares
  // with an exact number, so either would be noticed.
  xbase::Table t;
  int n = 0;
  if (t.open(file).ok())
    for (t.goTop(); !t.eof(); t.skip()) ++n;
  return n;
}

// The tickets read the lines their call filled: the invoice and the order
// confirmation, which fill the document tables again, come after them, and
// the confirmation comes once a press, from the first call.
TEST_F(TicketRun, TheTicketsPrintBeforeTheInvoiceAndAPressPrintsOneConfirmation) {
  GuiApp();
  pel3dll::SetTempPath(folder_.path());
  struct Case {
    const char* what;
    int mode;
    DocketCopies copies;  // cut, services, bevel, tough, despatch, invoice, job
    bool confirmation;
    std::vector<std::string> events;
  } cases[] = {
      {"a print over two calls",
       kPrint,
       {1, 0, 0, 1, 0, 1, 0},
       true,
       {"confirmation 2", "Tough 3", "Cutting 3", "invoice 2"}},
      {"without the tick", kPrint, {1, 0, 0, 1, 0, 1, 0}, false, {"Tough 3", "Cutting 3", "invoice 2"}},
      {"despatch only", kDespatchOnly, {0, 0, 0, 0, 2, 1, 0}, true, {"Despatch 3", "invoice 100", "confirmation 100"}},
      {"a proof", kProof, {1, 0, 0, 0, 0, 0, 0}, true, {"Proof Only 3", "confirmation 99"}},
      {"into production prints nothing", kIntoProduction, {1, 0, 0, 0, 0, 1, 0}, true, {}},
  };
  for (const Case& c : cases) {
    DocketOptions options;
    options.copies = c.copies;
    // Toughening goes into a call of its own, so the rows with both kinds test that the invoice
    // waits for the last call's tickets.
    options.routing.filterManufactured = {false, false, false, true, false};
    options.orderConfirmation = c.confirmation;
    std::vector<std::string> events;
    DocketOutputs outputs;
    outputs.print = [&](int, const std::string&, const runtime::Array& heads, int) {
      // The rows are counted while the ticket prints. If the invoice had come before it, the table
      // would have been emptied and the event would read 0 and not 3.
      events.push_back(heads[6].text() + " " + std::to_string(RowsNow(report_ + "OEITEM.DBF")));
      return true;
    };
    // Both fill the document tables for themselves: opening them empties them.
    outputs.invoice = [&](int, int mode, bool, bool, bool) {
      // Opening this table class clears the table, which is all that the real invoice does to the
      // tickets' lines as far as this case needs it.
      OEITEM lines;
      events.push_back("invoice " + std::to_string(mode));
    };
    outputs.confirmation = [&](int order, int mode, bool) {
      EXPECT_EQ(order, 500);
      OEITEM lines;
      events.push_back("confirmation " + std::to_string(mode));
    };
    const PressResult r = PRINTDOCKET(500, c.mode, options, outputs);
    ASSERT_FALSE(r.refused) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    // A run into production has no papers, so the tick for a confirmation is ignored there; in the
    // other modes it counts once however many calls are made.
    EXPECT_EQ(r.orderConfirmations, c.confirmation && c.mode != kIntoProduction ? 1 : 0) << c.what;
  }
}

// The e-mail way of a press hands the order's in-production e-mail to the
// notification mailer once, however many calls and kinds the press has.
TEST_F(TicketRun, AnEmailPressCallsTheOrderNotifierOnce) {
  struct Case {
    bool clientWantsEmail, preview;
    std::vector<std::tuple<double, std::int64_t, bool>> calls;  // order, bits, sent at once
  } cases[] = {
      {true, true, {{500, 2, false}}},
      {true, false, {{500, 2, true}}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    {
      CLIENT cl;
      ASSERT_TRUE(cl.setOrder("CLREF") && cl.seek(Value(1.0)));
      ASSERT_TRUE(pel3dll::TryLock(cl, pel3dll::LockKind::kRecord, false));
      ASSERT_TRUE(cl.fieldPut("EMAILIP", Value(c.clientWantsEmail)));
      ASSERT_TRUE(pel3dll::ReleaseTable(cl, 0).ok);
      INVOICE inv;
      ASSERT_TRUE(inv.setOrder("IORDER") && inv.seek(Value(500.0)));
      ASSERT_TRUE(pel3dll::TryLock(inv, pel3dll::LockKind::kRecord, false));
      // The flag is cleared for each round, so the bit handed to the notifier comes from the
      // client's wish and not from the press before.
      ASSERT_TRUE(inv.fieldPut("EMAILFLAG", Value(0.0)));
      ASSERT_TRUE(pel3dll::ReleaseTable(inv, 0).ok);
    }
    std::vector<std::tuple<double, std::int64_t, bool>> calls;
    // Takes the notifier's place for the length of the round. The press finds it by name, so the
    // default outputs are tested up to the mailer's door and no mail goes out.
    gui::ScopedService notifier(orders::kOrderNotifier, [&calls](double order, std::int64_t bits, bool flag) {
      calls.emplace_back(order, bits, flag);
    });
    DocketOptions options;
    options.copies = {1, 1, 1, 1, 1, 0, 1};
    // Kinds spread over all four calls of the press.
    options.routing.filterManufactured = {true, true, false, false, false};
    options.routing.hideRebatch = {true, false, true, false, false};
    options.previewEmail = c.preview;
    // The default outputs are kept for the confirmation, which is the part under test. The others
    // are replaced or set to null, so a null callback has to be skipped by the press.
    DocketOutputs outputs = DefaultDocketOutputs("SMITH", 1);
    outputs.print = [](int, const std::string&, const runtime::Array&, int) { return true; };
    outputs.render = nullptr;
    outputs.file = nullptr;
    outputs.labels = nullptr;
    outputs.invoice = nullptr;
    outputs.confirmation = nullptr;
    const PressResult r = PRINTDOCKET(500, kEmail, options, outputs);
    EXPECT_EQ(r.calls, 4);
    // Client without the wish: no call at all. With it there is one call with bit 2, and the last
    // value is true when the mail goes at once and false when it is to be previewed first.
    EXPECT_EQ(calls, c.calls) << "wants e-mail " << c.clientWantsEmail << ", preview " << c.preview;
  }
}

// A station's tag-out label goes through the item's own label run: one
// label for the line, an assembly's listing its components, and nothing for
// a line that is not an order item.
TEST_F(TicketRun, ATagOutLabelIsTheItemsOwnLabelForItsLine) {
  {
    DELIVERY d;
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", 1010.0}, {"TRANTYPE", 3.0}, {"CUTFLAG", true}, {"PIECES", 2.0}});
    // This item is a component: DELREFA points at the assembly 1010 above. It must not get a label
    // of its own when the assembly's is printed.
    AddTo(d, {{"ORDER", 500.0},
              {"DELREF", 1011.0},
              {"TRANTYPE", 3.0},
              {"DELREFA", 1010.0},
              {"ITEMFLAG", true},
              {"PIECES", 2.0}});
    AddTo(d, {{"ORDER", 500.0}, {"DELREF", 1020.0}, {"TRANTYPE", 1.0}, {"PIECES", 1.0}});  // a payment line
  }
  struct Case {
    std::int64_t delref;
    int prints, rows;
  } cases[] = {{1003, 1, 1}, {1010, 1, 1}, {1020, 0, 0}};
  for (const Case& c : cases) {
    int prints = 0, rows = 0;
    // The call reports success for the payment line too: having nothing to print for it isn't a
    // failure, so a station can tag it out without a message.
    EXPECT_TRUE(PRINTLABEL(c.delref, 2, 1, "Corvan", [&](int mode) {
      EXPECT_EQ(mode, 2);
      ++prints;
      // The rows are read inside the callback, when the label table is filled for this item; they
      // stay at 0 when the callback isn't called.
      rows = RowsNow(report_ + "Label.dbf");
    }));
    EXPECT_EQ(prints, c.prints) << c.delref;
    EXPECT_EQ(rows, c.rows) << c.delref;
  }
}

}  // namespace ticket_run_test
}  // namespace didodevo::documents
