// Printers and bins by name, and what a print job holds: copies, collation,
// the sheet's orientation. Jobs go to a PDF file so that they can be read.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>
#include <filesystem>
#include <optional>

#include "platform/report/printers.h"
#include "tests/platform/report/report_fixture.h"
#include "tests/support/no_room.h"

using namespace report;
using namespace report_test;

namespace {

// Three lines here name the keyword without giving a bin: the default, the order dependency and
// the longer keyword *InputSlotExtra. The four that remain keep the file's order. The <20> in Tray
// 2's text is a PPD hex escape, and 0x20 is a blank, hence "Tray 2 (Letterhead)".
TEST(PaperBins, AreReadFromThePrintersPpd) {
  const std::string ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*OpenUI *InputSlot/Media Source: PickOne\n"
      "*OrderDependency: 20 AnySetup *InputSlot\n"
      "*DefaultInputSlot: Auto\n"
      "*InputSlot Auto/Automatic Selection: \"\"\n"
      "*InputSlot Tray1/Tray 1: \"<</MediaPosition 0>>setpagedevice\"\n"
      "*InputSlot Tray2/Tray<20>2 (Letterhead): \"<</MediaPosition 1>>setpagedevice\"\n"
      "*InputSlot Manual: \"<</ManualFeed true>>setpagedevice\"\n"
      "*InputSlotExtra Foo/Not a bin: \"\"\n"
      "*CloseUI: *InputSlot\n";
  const std::vector<PaperBin> bins = PpdPaperBins(ppd);
  ASSERT_EQ(bins.size(), 4u);
  EXPECT_EQ(bins[0].name, "Automatic Selection");
  EXPECT_EQ(bins[1].name, "Tray 1");
  EXPECT_EQ(bins[1].key, "Tray1");
  EXPECT_EQ(bins[2].name, "Tray 2 (Letterhead)");
  EXPECT_EQ(bins[3].name, "Manual");  // no text of its own: its keyword
  // Ids start at 1, so the bin at index 3 has id 4.
  EXPECT_EQ(bins[3].id, 4);
}

TEST(Printers, AnUnknownPrinterLeavesTheSelectionAsItWas) {
  EnsureApp();
  PrinterSetup setup;
  const std::string before = setup.printerName();
  EXPECT_FALSE(setup.setPrinterByName("No Such Printer On This Desk"));
  EXPECT_FALSE(setup.setPrinterByName("   "));
  EXPECT_EQ(setup.printerName(), before);
  // The expected value is worked out from the machine, so the test holds with and without
  // printers: a setup is valid only when there are printers and one is selected.
  EXPECT_EQ(setup.isValid(), !PrinterNames().empty() && !before.empty());
}

TEST(Printers, WithoutAPrinterNothingIsPrinted) {
  EnsureApp();
  if (!PrinterNames().empty()) GTEST_SKIP() << "this machine has printers";
  PrinterSetup setup;
  EXPECT_FALSE(setup.isValid());
  EXPECT_TRUE(setup.paperBins().empty());
  Document doc;
  // The job has one page, so the refusal has to come from the printer and not from an empty
  // document.
  doc.pages.resize(1);
  const Status s = setup.print(doc, "job");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "Selected Printer Is Not Valid");
}

// A document of pages that say which they are.
Document Pages(int n, bool landscape = false) {
  Document doc;
  for (int i = 1; i <= n; ++i) {
    Page p;
    p.landscape = landscape;
    // The page carries its size apart from the flag, so the sides are swapped as well.
    if (landscape) std::swap(p.width, p.height);
    TextItem t;
    t.box = Rect{20, 20, 100, 10};
    t.text = "sheet-" + std::to_string(i);
    p.items.push_back(t);
    doc.pages.push_back(p);
  }
  return doc;
}

// Gives one entry per sheet. A sheet without a marker becomes "?", so a stray blank page shows up
// in the comparison. The seven characters taken are "sheet-" and one more, so markers must differ
// in that one: "sheet-10" would read as "sheet-1". When the page count is -1 the loop does not run
// and the list is empty.
std::vector<std::string> SheetsOf(const std::string& pdf) {
  std::vector<std::string> out;
  for (int p = 1; p <= PdfPageCount(pdf); ++p) {
    const std::string text = PdfPageText(pdf, p);
    const size_t at = text.find("sheet-");
    out.push_back(at == std::string::npos ? "?" : text.substr(at, 7));
  }
  return out;
}

TEST(Printers, CopiesComeCollatedOrPageByPage) {
  EnsureApp();
  QTemporaryDir dir;
  struct Case {
    int copies;
    bool collate;
    std::vector<std::string> sheets;
  } cases[] = {
      {1, true, {"sheet-1", "sheet-2"}},
      {2, true, {"sheet-1", "sheet-2", "sheet-1", "sheet-2"}},
      {2, false, {"sheet-1", "sheet-1", "sheet-2", "sheet-2"}},
      {0, true, {"sheet-1", "sheet-2"}},  // fewer than one is one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.copies) + (c.collate ? " collated" : " not collated"));
    const std::string pdf = dir.path().toStdString() + "/job.pdf";
    PrinterSetup setup;
    setup.setOutputFile(pdf);
    setup.setCopies(c.copies);
    setup.setCollate(c.collate);
    // Every case writes the same job.pdf, so a failed print must end the test here; otherwise the
    // sheets of the case before could be read.
    ASSERT_TRUE(setup.print(Pages(2), "job").ok());
    EXPECT_EQ(SheetsOf(pdf), c.sheets);
  }
}

TEST(Printers, SeveralDocumentsGoOutAsOneJob) {
  EnsureApp();
  QTemporaryDir dir;
  const std::string pdf = dir.path().toStdString() + "/both.pdf";
  Document job = Pages(1);
  Document second = Pages(2);
  // Pages(2) would start again at "sheet-1", so the second document gets letters. They are one
  // character long to suit SheetsOf. The expected order repeats the whole job, not each document,
  // and shows that a setup collates unless told otherwise.
  std::get<TextItem>(second.pages[0].items[0]).text = "sheet-a";
  std::get<TextItem>(second.pages[1].items[0]).text = "sheet-b";
  job.append(std::move(second));
  PrinterSetup setup;
  setup.setOutputFile(pdf);
  setup.setCopies(2);
  ASSERT_TRUE(setup.print(job, "both").ok());
  EXPECT_EQ(SheetsOf(pdf),
            (std::vector<std::string>{"sheet-1", "sheet-a", "sheet-b", "sheet-1", "sheet-a", "sheet-b"}));
}

// A print to a file that cannot be written whole fails with the reason and
// leaves no file, whether set up here or in the preview's print dialog.
TEST(Printers, APrintToAFileThatCannotBeWrittenFailsAndLeavesNoFile) {
  EnsureApp();
  QTemporaryDir dir;
  const std::string locked = glass_testing::FolderThatCannotBeWritten(dir.path().toStdString() + "/locked");
  struct Case {
    const char* name;
    bool full;
    std::string folder;
  } cases[] = {
      {"a full disk", true, dir.path().toStdString() + "/"},
      {"a folder that cannot be written", false, locked},
  };
  for (const Case& c : cases) {
    if (c.folder.empty()) continue;  // no such folder on this machine
    // Both ways to a file are tried in each folder: a QPrinter made outside the setup and handed
    // to PrintOn, and the setup's own output file.
    for (bool dialog : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dialog ? ", the print dialog's printer" : ", the setup's file"));
      const std::string pdf = c.folder + "job.pdf";
      Status s = Status::Ok();
      {
        // This lives only to the end of the block, so the checks below run after it is gone.
        std::optional<glass_testing::NoRoom> full;
        if (c.full) full.emplace();
        if (dialog) {
          QPrinter printer(QPrinter::HighResolution);
          printer.setOutputFormat(QPrinter::PdfFormat);
          printer.setOutputFileName(QString::fromStdString(pdf));
          s = PrinterSetup::PrintOn(printer, SourceOf(Pages(2)), 1, true);
        } else {
          PrinterSetup setup;
          setup.setOutputFile(pdf);
          s = setup.print(Pages(2), "job");
        }
      }
      EXPECT_FALSE(s.ok());
      EXPECT_NE(s.message().find("Cannot write " + pdf), std::string::npos) << s.message();
      EXPECT_FALSE(std::filesystem::exists(pdf)) << "no empty file";
    }
  }
}

TEST(Printers, LandscapePagesPrintOnTurnedSheets) {
  EnsureApp();
  QTemporaryDir dir;
  const std::string pdf = dir.path().toStdString() + "/wide.pdf";
  PrinterSetup setup;
  setup.setOutputFile(pdf);
  ASSERT_TRUE(setup.print(Pages(1, true), "wide").ok());
  // The fixture's readers give only text and page count, so pdfinfo is run here for the sheet
  // size. A4 is 297 by 210 mm; at 72 points to 25.4 mm that is about 842 by 595.
  FILE* p = popen(("pdfinfo '" + pdf + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096] = {};
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  const std::string info(buf, n);
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;  // A4 on its side
  EXPECT_EQ(SheetsOf(pdf), std::vector<std::string>{"sheet-1"});
}

}  // namespace
