// The printing path over a recording report kit: the register, the modes,
// the variables, the printer and bin, and what is warned.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/app_state.h"
#include "peldll/app/report_kit.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/reports.h"
#include "platform/runtime/strfuncs.h"
#include "tests/peldll/app/app_fixture.h"
#include "platform/xbase/read_failure.h"
#include "platform/xbase/table.h"
#include "tests/support/no_room.h"
#include "tests/support/unreadable_table.h"

namespace {

// What the kit was asked, in order.
struct KitLog {
  // Entries are whole strings such as "copies 3" or "pdf " plus a file name, and the tests compare
  // them literally, so a change of wording in FakeJob has to be matched in the tests. The
  // questions whose answers come from the flags below are not logged.
  std::vector<std::string> calls;
  std::map<std::string, runtime::Value> variables;
  // The defaults describe a print that succeeds. A test switches off one flag to reach one
  // failure, and FakeJob reads the flags when it is asked, so they may be changed between two
  // prints.
  bool valid = true;
  bool connects = true;
  bool printerValid = true;
  bool printed = true;
  bool exported = true;  // an export file written
  std::vector<std::string> printers{"Front Office"};
  // The blank after "Tray 1 " is deliberate: the register holds "Tray 1", and the two meet only
  // when the names are trimmed before they are compared.
  std::vector<std::pair<std::string, int>> bins{{"Tray 1 ", 1}, {"Tray 2", 2}};
};

// A job that prints nothing: it writes down what it is told and answers from the flags in the log.
// It holds the log by reference, so the log has to outlive it.
class FakeJob : public peldll::ReportJob {
 public:
  // The opening is logged in the constructor, so an empty call list proves that no job was opened
  // at all.
  FakeJob(KitLog& log, std::string file) : log_(log) { log_.calls.push_back("open " + file); }
  bool IsValid() const override { return log_.valid; }
  void SetCaption(const std::string& c) override { log_.calls.push_back("caption " + c); }
  bool Connect2Source() override { return log_.connects; }
  // Only a known name is logged, and the match is exact, so a name still padded with blanks would
  // be refused like an unknown one.
  bool SetPrinterByName(const std::string& p) override {
    bool known = std::find(log_.printers.begin(), log_.printers.end(), p) != log_.printers.end();
    if (known) log_.calls.push_back("printer " + p);
    return known;
  }
  std::vector<std::pair<std::string, int>> GetPaperBins() override { return log_.bins; }
  void SetDefaultPaperSource(int bin) override { log_.calls.push_back("bin " + std::to_string(bin)); }
  void SetCopies(int n) override { log_.calls.push_back("copies " + std::to_string(n)); }
  void SetCollateCopies(bool) override {}
  bool PrinterIsValid() override { return log_.printerValid; }
  void SetVariableValue(const std::string& name, const runtime::Value& v) override { log_.variables[name] = v; }
  // Printing returns nothing here. Whether the paper came out is answered afterwards by Printed().
  void Print(const std::string&) override { log_.calls.push_back("print"); }
  bool Printed() const override { return log_.printed; }
  void PrintPreview(const std::string&, const std::string&) override { log_.calls.push_back("preview"); }
  // No file is written and the error argument is left alone, so a test that finds a file knows the
  // caller made it, and the reason for a failure comes from LastError(). A kind that is neither
  // PDF nor HTML is logged as "xls ".
  bool PrintExport(const std::string&, peldll::ExportKind kind, const std::string& file, std::string*) override {
    const char* k = kind == peldll::ExportKind::kPdf ? "pdf " : kind == peldll::ExportKind::kHtml ? "html " : "xls ";
    log_.calls.push_back(k + file);
    return log_.exported;
  }
  // The text follows the exported flag alone. When valid or connects is off it stays empty, which
  // leads to the plain "Try Again" messages.
  std::string LastError() const override { return log_.exported ? std::string() : "Cannot write: disk full"; }
  bool Close() override {
    log_.calls.push_back("close");
    return true;
  }

 private:
  KitLog& log_;
};

// Every job opened here shares the one log, which lives in the kit and so survives the jobs. Calls
// of several prints add up until a test clears them.
class FakeKit : public peldll::ReportKit {
 public:
  KitLog log;
  std::unique_ptr<peldll::ReportJob> Open(QWidget*, const std::string& file, const std::string&) override {
    return std::make_unique<FakeJob>(log, file);
  }
};

class ReportPrint : public apptest::AppTest {
 protected:
  // The register table is created before a test can look a layout up in it. The path functions,
  // called without an argument, give the current folder; file names are joined straight on to it,
  // so it has to end in a separator.
  void SetUp() override {
    Create(peldll::Reports::Description());
    peldll::SetReportKit(&kit_);
    layouts_ = pel3dll::SetRptPath();
    temp_ = pel3dll::SetTempPath();
  }
  // The kit is a member of the fixture and dies with it, so the global pointer has to be cleared
  // or the next test would print through a dead object.
  void TearDown() override { peldll::SetReportKit(nullptr); }
  // Only the presence of the file counts, as the recording kit does not read it. The temporary
  // stream closes at the end of the statement, before the code under test looks for the file.
  void Layout(const std::string& name) { std::ofstream(layouts_ + name) << "layout"; }
  // The register is opened afresh for each count, so the number comes from the table and not from
  // a record buffer held by the test.
  int Rows() {
    peldll::Reports r;
    int n = 0;
    for (r.goTop(); !r.eof(); r.skip()) ++n;
    return n;
  }
  // The whole entry has to match, so "print" is not found in "printer Front Office".
  bool Called(const std::string& call) const {
    return std::find(kit_.log.calls.begin(), kit_.log.calls.end(), call) != kit_.log.calls.end();
  }

  FakeKit kit_;
  std::string layouts_;
  std::string temp_;
};

TEST_F(ReportPrint, RegistersALayoutOnceAndFindsItOnItsWholeName) {
  // All three agree in their first ten characters, "statements".
  Layout("statementsall.rpt");
  Layout("statementsbyarea.rpt");
  Layout("statementsbybranch.rpt");
  auto& sink = Record();
  // The first pass adds the rows and the second has to find them again. With a key cut to
  // "statements" the second and third layouts would have met the row of the first.
  for (int i = 0; i < 2; ++i) {
    for (const char* name : {"statementsall.rpt", "statementsbyarea.rpt", "statementsbybranch.rpt"}) {
      peldll::ReportFile f = peldll::RPTFileGet(name, std::string("Title ") + name);
      EXPECT_EQ(f.file, layouts_ + name) << name << " print " << i + 1;
    }
  }
  EXPECT_EQ(Rows(), 3) << "layouts that share ten characters stay apart";
  EXPECT_TRUE(sink.boxes.empty());
}

// "reppbatAcs" is "reppbatAcsXYZ" cut to ten characters, and no layout file has the short name, so
// the row is taken over and its key rewritten. The second pass then finds it by the whole name.
TEST_F(ReportPrint, ARowUnderTheOldTenCharacterKeyMovesToTheWholeName) {
  Layout("reppbatAcsXYZ.rpt");
  Layout("UreppbatAcsXYZ.rpt");
  Layout("shortname.rpt");
  {
    // The block ends the test's own use of the register before RPTFileGet works on it.
    peldll::Reports r;
    ASSERT_TRUE(r.table().append());
    Write(r, {{"TITLE", "Batch Costs"},
              {"ORIGNAME", "reppbatAcs"},
              {"USERNAME", "UreppbatAcsXYZ"},
              {"LCUSTOM", true},
              {"PNAME", "Works Printer"},
              {"PBIN", "Tray 3"}});
    ASSERT_TRUE(r.table().append());
    Write(r, {{"TITLE", "Short"}, {"ORIGNAME", "shortname"}, {"PNAME", "Front Office"}});
  }
  for (int i = 0; i < 2; ++i) {
    // USERNAME was stored without an extension and the file still comes back with ".rpt". The
    // customised copy test below stores it with one, and both forms have to work.
    peldll::ReportFile f = peldll::RPTFileGet("reppbatAcsXYZ.rpt", "Batch Costs");
    EXPECT_EQ(f.file, layouts_ + "UreppbatAcsXYZ.rpt") << "the customised copy is kept, print " << i + 1;
    EXPECT_EQ(runtime::AllTrim(f.printer), "Works Printer");
    // Neither this bin nor the printer above is known to the recording kit. The lookup hands back
    // what the register holds, and matching it to a device is left to the print.
    EXPECT_EQ(runtime::AllTrim(f.bin), "Tray 3");
  }
  EXPECT_EQ(Rows(), 2) << "no second row";
  peldll::Reports r;
  r.goTop();
  EXPECT_EQ(runtime::AllTrim(r.fieldGet("ORIGNAME").text()), "reppbatAcsXYZ") << "moved to the whole name";
  // A name that fits ten characters has no older key to look for.
  EXPECT_EQ(runtime::AllTrim(peldll::RPTFileGet("shortname.rpt", "").printer), "Front Office");
  EXPECT_EQ(Rows(), 2);
}

// The counterpart of the test above: here "statements.rpt" exists, so the ten-character row
// belongs to that layout and must not be moved. The longer name gets a new row without a printer.
TEST_F(ReportPrint, AnOldKeyRowOfALayoutOfItsOwnStaysWithIt) {
  Layout("statements.rpt");
  Layout("statementsbyarea.rpt");
  {
    peldll::Reports r;
    ASSERT_TRUE(r.table().append());
    Write(r, {{"TITLE", "Statements"}, {"ORIGNAME", "statements"}, {"PNAME", "Laser"}});
  }
  // The longer name is asked for first, while the old row is the only one there and could be taken
  // by mistake.
  EXPECT_EQ(runtime::AllTrim(peldll::RPTFileGet("statementsbyarea.rpt", "By Area").printer), "");
  EXPECT_EQ(runtime::AllTrim(peldll::RPTFileGet("statements.rpt", "").printer), "Laser");
  EXPECT_EQ(Rows(), 2);
}

// Customised copies are named with a leading U, so "usage" could be misread as the copy of a
// layout called "sage". The first call adds the row, and the later ones have to find it under its
// full name.
TEST_F(ReportPrint, ALayoutBeginningWithUPrintsEveryTime) {
  Layout("usage.rpt");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(peldll::RPTFileGet("usage.rpt", "Stock Usage").file, layouts_ + "usage.rpt");
  peldll::Reports r;
  r.goTop();
  EXPECT_EQ(runtime::AllTrim(r.fieldGet("ORIGNAME").text()), "usage");
  EXPECT_EQ(runtime::AllTrim(r.fieldGet("TITLE").text()), "Stock Usage");
  EXPECT_EQ(r.fieldGet("ADDED").date(), runtime::Date::Today());
}

TEST_F(ReportPrint, TheCustomisedCopyPrintsWhenChosenAndPresent) {
  Layout("repbank.rpt");
  // This call is made for its side effect: it adds the row that is edited next. Later calls can
  // pass an empty title because the row exists.
  peldll::RPTFileGet("repbank.rpt", "Banking");
  {
    peldll::Reports r;
    r.goTop();
    Write(r, {{"USERNAME", "URepBank.rpt"}, {"LCUSTOM", true}, {"PNAME", "Front Office"}, {"PBIN", "Tray 2"}});
  }
  // The copy is missing: the original prints, silently.
  EXPECT_EQ(peldll::RPTFileGet("repbank.rpt", "").file, layouts_ + "repbank.rpt");
  // Nothing in the register changes here. The file appearing is enough to switch the answer from
  // the original to the copy.
  Layout("URepBank.rpt");
  peldll::ReportFile f = peldll::RPTFileGet("repbank.rpt", "");
  EXPECT_EQ(f.file, layouts_ + "URepBank.rpt");
  EXPECT_EQ(runtime::AllTrim(f.printer), "Front Office");
  // The copy's own name finds its original's row.
  EXPECT_EQ(peldll::RPTFileGet("URepBank.rpt", "").file, layouts_ + "URepBank.rpt");
  // Asking by the copy's name must not register the copy as a layout of its own.
  EXPECT_EQ(Rows(), 1);
}

// A path goes past the register altogether: no row is added, no printer is proposed, and the file
// may lie outside the layouts folder.
TEST_F(ReportPrint, ANameWithAFolderIsUsedAsItIs) {
  apptest::TempFolder elsewhere;
  std::ofstream(elsewhere.path() + "X.rpt") << "x";
  peldll::ReportFile f = peldll::RPTFileGet(elsewhere.path() + "X.rpt", "");
  EXPECT_EQ(f.file, elsewhere.path() + "X.rpt");
  EXPECT_TRUE(f.printer.empty());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ReportPrint, AMissingLayoutIsWarnedAndNothingPrints) {
  auto& sink = Record();
  EXPECT_FALSE(peldll::AEmailgoprint({"Banking"}, 1, "nosuch.rpt", 2, {}, "", 1, false));
  // The count is asserted, not just expected, because the next line reads the first message and
  // would fail badly on an empty list.
  ASSERT_EQ(sink.texts().size(), 1u);
  EXPECT_EQ(sink.texts()[0], "Report Definition File " + layouts_ + "nosuch.rpt Not Found - Cannot Print");
  // The file is looked for before the kit is used, so a missing layout leaves neither an opened
  // job nor, as the next line checks, a row.
  EXPECT_TRUE(kit_.log.calls.empty());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(ReportPrint, PrintsWithTheRegisteredPrinterBinCopiesAndVariables) {
  Layout("repbank.rpt");
  peldll::RPTFileGet("repbank.rpt", "Banking");
  {
    peldll::Reports r;
    r.goTop();
    // The register's "Tray 1" has to find the kit's "Tray 1 ", whose number is 1, which gives the
    // entry "bin 1" below.
    Write(r, {{"PNAME", "Front Office"}, {"PBIN", "Tray 1"}});
  }
  Record();
  runtime::Array reports;
  reports.emplace_back(runtime::Array{"Banking", "x"});
  // The three headings become head1 to head3 by position. The output name is given but has no
  // effect on a plain print, since the last argument asks for no PDF copy.
  peldll::AEmailgoprint(reports, 1, "repbank.rpt", 2, {"Glass Co", "Banking", "May"}, "C:\\Reports\\repbank.RPT", 3,
                        false);
  EXPECT_TRUE(Called("printer Front Office"));
  EXPECT_TRUE(Called("bin 1")) << "bin names compare trimmed";
  EXPECT_TRUE(Called("copies 3"));
  EXPECT_TRUE(Called("print"));
  EXPECT_EQ(kit_.log.calls.back(), "close");
  EXPECT_EQ(kit_.log.variables["head1"].text(), "Glass Co");
  EXPECT_EQ(kit_.log.variables["head3"].text(), "May");
  // Counting does not add a key, whereas reading head4 with square brackets would create an empty
  // entry in the map.
  EXPECT_EQ(kit_.log.variables.count("head4"), 0u);
  EXPECT_EQ(kit_.log.variables["pelfooter"].text(), runtime::Trim(peldll::SetPelFooter()) + " - repbank");
}

// "Tray 1" does exist in the kit, so the missing "bin 1" shows that a bin is applied only after
// its printer was accepted.
TEST_F(ReportPrint, AnUnknownPrinterPrintsOnTheDefaultWithoutAMessage) {
  Layout("repbank.rpt");
  peldll::RPTFileGet("repbank.rpt", "Banking");
  {
    peldll::Reports r;
    r.goTop();
    Write(r, {{"PNAME", "Gone"}, {"PBIN", "Tray 1"}});
  }
  auto& sink = Record();
  peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false);
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_TRUE(Called("print"));
  EXPECT_FALSE(Called("bin 1"));
}

// One row of the mode table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. The texts carry folder marks because the rows are
// built before a fixture has its folders.
struct ModeCase {
  const char* name;
  int mode;
  const char* output;
  bool pdfCopy;
  std::vector<std::string> outputs;  // the kit's output calls, in order
  std::vector<std::string> messages;
};

// ReportPrint is already a test class, so only the parameter interface is added to it; deriving
// from TestWithParam as well would bring in a second test base.
class ReportModes : public ReportPrint, public ::testing::WithParamInterface<ModeCase> {};

// "$TEMP/" is the temporary folder, "$DATA/" the data folder.
std::string Expand(std::string s, const std::string& temp, const std::string& data) {
  for (const auto& [mark, folder] : {std::pair{std::string("$TEMP/"), temp}, std::pair{std::string("$DATA/"), data}}) {
    // The mark takes its slash with it because the folders end in one: for "$TEMP/INV1.pdf" six
    // characters are replaced and "INV1.pdf" follows directly.
    size_t at = s.find(mark);
    if (at != std::string::npos) s.replace(at, mark.size(), folder);
  }
  return s;
}

TEST_P(ReportModes, ProduceTheirOutput) {
  const ModeCase& c = GetParam();
  Layout("repbank.rpt");
  auto& sink = Record();
  peldll::AEmailgoprint({}, 0, "repbank.rpt", c.mode, {}, Expand(c.output, temp_, data_.path()), 1, c.pdfCopy);
  std::vector<std::string> outputs;
  for (const std::string& call : kit_.log.calls) {
    // Asking rfind for position 0 is a test for a beginning. "print" is compared whole, so the
    // printer, bin, copies and close entries drop out and only the output remains, in order.
    if (call == "print" || call == "preview" || call.rfind("pdf ", 0) == 0 || call.rfind("xls ", 0) == 0 ||
        call.rfind("html ", 0) == 0) {
      outputs.push_back(call);
    }
  }
  std::vector<std::string> expected, messages;
  for (const std::string& o : c.outputs) expected.push_back(Expand(o, temp_, data_.path()));
  for (const std::string& m : c.messages) messages.push_back(Expand(m, temp_, data_.path()));
  EXPECT_EQ(outputs, expected);
  EXPECT_EQ(sink.texts(), messages);
}

// A bare name lands in the temporary folder with the mode's extension, while a path is kept. Modes
// 3 and 9 both write a PDF, but only 9 says so. Modes 4 and 7 without a name put out nothing. The
// extra PDF copy follows a print, silently; a mode that already writes a PDF does not write it
// twice.
INSTANTIATE_TEST_SUITE_P(
    Modes, ReportModes,
    ::testing::Values(
        ModeCase{"Print", 2, "", false, {"print"}, {}}, ModeCase{"Preview", 1, "", false, {"preview"}, {}},
        ModeCase{"PdfNamed", 3, "INV1", false, {"pdf $TEMP/INV1.pdf"}, {}},
        ModeCase{"PdfUnnamed", 4, "", false, {}, {}},
        ModeCase{"PdfSaid", 9, "INV1", false, {"pdf $TEMP/INV1.pdf"}, {"$TEMP/INV1.pdf Exported."}},
        ModeCase{"SpreadsheetQuiet", 8, "sales", false, {"xls $TEMP/sales.xls"}, {}},
        ModeCase{"HtmlUnnamed", 7, "", false, {}, {}},
        ModeCase{"Html", 7, "sales", false, {"html $TEMP/sales.html"}, {}},
        ModeCase{"PrintWithPdfCopyAtAPath", 2, "$DATA/filed/inv7.pdf", true, {"print", "pdf $DATA/filed/inv7.pdf"}, {}},
        ModeCase{"PrintWithPdfCopyBare", 2, "INV1", true, {"print", "pdf $TEMP/INV1.pdf"}, {}},
        ModeCase{"PdfModeMakesNoSecondCopy", 3, "INV1", true, {"pdf $TEMP/INV1.pdf"}, {}}),
    [](const auto& info) { return info.param.name; });

// Mode 6 makes up a name when none is given. Three exports in quick succession must not get the
// same one.
TEST_F(ReportPrint, EachUnnamedSpreadsheetExportHasAFileOfItsOwn) {
  Layout("repbank.rpt");
  auto& sink = Record();
  std::vector<std::string> files;
  for (int i = 0; i < 3; ++i) peldll::AEmailgoprint({}, 0, "repbank.rpt", 6, {}, "", 1, false);
  for (const std::string& call : kit_.log.calls) {
    // The four characters dropped are "xls ", leaving the path alone.
    if (call.rfind("xls ", 0) == 0) files.push_back(call.substr(4));
  }
  ASSERT_EQ(files.size(), 3u);
  std::set<std::string> distinct(files.begin(), files.end());
  EXPECT_EQ(distinct.size(), 3u) << "one export must not overwrite another";
  std::vector<std::string> said;
  for (const std::string& f : files) {
    EXPECT_EQ(f.rfind(temp_ + "repbank-", 0), 0u) << f << ": named after the report, not hidden";
    EXPECT_EQ(f.substr(f.size() - 4), ".xls") << f;
    // The recording kit writes nothing, so a file found here was created by the code that chose
    // the name. That holds the name against the next export.
    EXPECT_TRUE(std::filesystem::exists(f)) << f << ": the name is taken when it is chosen";
    said.push_back(f + " Exported.");
  }
  EXPECT_EQ(sink.texts(), said);
  // An empty name with only the extension added would give this file.
  EXPECT_FALSE(std::filesystem::exists(temp_ + ".xls"));
}

// Each row turns off a single flag, so that its message can be tied to one cause.
struct FailureCase {
  const char* name;
  bool valid, connects, printerValid;
  const char* message;
};

class ReportFailures : public ReportPrint, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReportFailures, WarnAndPrintNothing) {
  const FailureCase& c = GetParam();
  Layout("repbank.rpt");
  kit_.log.valid = c.valid;
  kit_.log.connects = c.connects;
  kit_.log.printerValid = c.printerValid;
  auto& sink = Record();
  // The copy is asked for too, yet one message is expected and no second one about the copy.
  EXPECT_FALSE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "INV1", 1, true)) << "a failure is no success";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{c.message});
  EXPECT_FALSE(Called("print"));
  // A job that was opened has to be closed on each of these failing ways out as well.
  EXPECT_EQ(kit_.log.calls.back(), "close");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReportFailures,
    ::testing::Values(FailureCase{"Invalid", false, true, true, "Unable To Print - Try Again"},
                      FailureCase{"NoSource", true, false, true, "Unable To Connect To Data Source - Try Again"},
                      FailureCase{"NoPrinter", true, true, false, "Selected Printer Is Not Valid"}),
    [](const auto& info) { return info.param.name; });

// With the printer invalid a print would stop at "Selected Printer Is Not Valid"; an export must
// not ask that question.
TEST_F(ReportPrint, ExportsNeedNoPrinter) {
  Layout("repbank.rpt");
  kit_.log.printerValid = false;
  auto& sink = Record();
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 9, {}, "INV1", 1, false));
  EXPECT_EQ(sink.texts(), std::vector<std::string>{temp_ + "INV1.pdf Exported."});
  EXPECT_TRUE(Called("pdf " + temp_ + "INV1.pdf"));
}

TEST_F(ReportPrint, APrintToThePdfFilePrinterWritesAPdfWithoutAPrinter) {
  Layout("repbank.rpt");
  peldll::RPTFileGet("repbank.rpt", "Banking");
  {
    peldll::Reports r;
    r.goTop();
    // This printer name is a special one: a print in mode 2 to it becomes a PDF export, with the
    // same message as mode 9, although no PDF copy is asked for.
    Write(r, {{"PNAME", "PDF file"}});
  }
  // An invalid printer would stop a normal print, so success below shows that the check is passed
  // over.
  kit_.log.printerValid = false;
  auto& sink = Record();
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "INV1", 1, false));
  EXPECT_EQ(sink.texts(), std::vector<std::string>{temp_ + "INV1.pdf Exported."});
  EXPECT_TRUE(Called("pdf " + temp_ + "INV1.pdf"));
  EXPECT_FALSE(Called("print")) << "no printer is asked";
  // Without an output name the file is one of its own, named after the layout.
  kit_.log.calls.clear();
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false));
  ASSERT_EQ(sink.texts().size(), 2u);
  // The sink still holds the message of the first print, so the second one is at index 1.
  EXPECT_EQ(sink.texts()[1].rfind(temp_ + "repbank-", 0), 0u) << sink.texts()[1];
}

TEST_F(ReportPrint, SaysWhetherThePrintHappened) {
  Layout("repbank.rpt");
  Record();
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false));
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 1, {}, "", 1, false)) << "a preview";
  // The job is valid and has its printer, but reports after printing that nothing came out. That
  // answer alone has to turn the result to false.
  kit_.log.printed = false;
  EXPECT_FALSE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false)) << "the printer refused the job";
  // Switched back on so that the next false can come only from the invalid printer.
  kit_.log.printed = true;
  kit_.log.printerValid = false;
  EXPECT_FALSE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false));
  EXPECT_FALSE(peldll::AEmailgoprint({}, 0, "missing.rpt", 2, {}, "", 1, false));
}

// The PDF copy filed beside a print that could not be written is told; the
// print itself came out.
TEST_F(ReportPrint, APdfCopyThatWasNotFiledIsTold) {
  Layout("repbank.rpt");
  auto& sink = Record();
  // The fake's print still succeeds; only the export fails, and its reason is what LastError()
  // gives for the message.
  kit_.log.exported = false;
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "INV1", 1, true)) << "the print came out";
  ASSERT_EQ(sink.texts().size(), 1u);
  EXPECT_EQ(sink.texts()[0], "The PDF Copy " + temp_ + "INV1.pdf Was Not Filed - Cannot write: disk full");
  kit_.log.exported = true;
}

// A print whose command met a table it could not read gathered its rows
// short: no output of any kind comes out, and the user is told which table.
TEST_F(ReportPrint, NothingComesOutBesideATableThatDidNotOpen) {
  Layout("repbank.rpt");
  const std::string held = data_.path() + "HELD.DBF";
  ASSERT_TRUE(xbase::Table::Create(held, {"HELD.DBF", {{"NAME", 'C', 10, 0}}, {}}).ok());
  auto& sink = Record();
  // A print, a preview, and PDF, spreadsheet and HTML exports: the refusal has to come before the
  // mode is considered.
  for (const int mode : {2, 1, 3, 6, 7}) {
    SCOPED_TRACE(mode);
    kit_.log.calls.clear();
    // Starts a new command, so each pass depends on its own failed open and not on one left from
    // the pass before. It has to stand before that open.
    const xbase::CommandStart command;
    // The table cannot be read while this object lives, and it ends with the pass.
    const glass_testing::UnreadableTable other(held);
    {
      // The failed open is itself the setup: it is what the print later learns of, though the two
      // share no object.
      xbase::Table t;
      EXPECT_FALSE(t.open(held).ok());
    }
    EXPECT_FALSE(peldll::AEmailgoprint({}, 0, "repbank.rpt", mode, {}, "INV1", 1, true));
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(kit_.log.calls.empty()) << kit_.log.calls.front();
    ASSERT_FALSE(sink.texts().empty());
    EXPECT_NE(sink.texts().back().find("HELD"), std::string::npos) << sink.texts().back();
  }
  // The next command reads it and prints.
  const xbase::CommandStart command;
  EXPECT_TRUE(peldll::AEmailgoprint({}, 0, "repbank.rpt", 2, {}, "", 1, false));
  EXPECT_TRUE(Called("print"));
}

// The platform's report kit, from a layout file to the PDF.
class ReportKitPrint : public apptest::AppTest {
 protected:
  // The layout "repbank.rpt" over a work table of one row, and the register.
  void BankLayout() {
    // Call this before anything that looks a layout up, as the register is created at its end. It
    // returns void because gtest's ASSERT macros leave the function with a bare return.
    const std::string reports = pel3dll::SetRepPath();
    xbase::TableSpec spec;
    spec.fields = {xbase::FieldSpec{"NAME", 'C', 20, 0}};
    ASSERT_TRUE(xbase::Table::Create(reports + "repbank.dbf", spec).ok());
    {
      // The row is committed and the table closed by the end of the block, before the kit opens
      // the same file.
      xbase::Table t;
      ASSERT_TRUE(t.open(reports + "repbank.dbf").ok());
      ASSERT_TRUE(t.append());
      ASSERT_TRUE(t.fieldPut("NAME", "Harbour Glass"));
      ASSERT_TRUE(t.commit().ok());
    }
    std::ofstream(pel3dll::SetRptPath() + "repbank.rpt") << R"({
      "glassReport": 1, "title": "Banking",
      "sources": [ { "alias": "BANK", "file": "repbank.dbf" } ],
      "pageHeader": { "height": 8, "elements": [
        { "type": "variable", "variable": "head1", "x": 0, "y": 0, "w": 120, "h": 6 } ] },
      "body": { "source": "BANK", "detail": { "height": 6, "elements": [
        { "type": "field", "name": "name", "field": "NAME", "x": 0, "y": 0, "w": 80, "h": 5 } ] } },
      "pageFooter": { "height": 6, "elements": [
        { "type": "variable", "variable": "pelfooter", "x": 0, "y": 0, "w": 150, "h": 5 } ] }
    })";
    // The layout's "file" names the work table in the reports folder, and its body reads it
    // through the alias "BANK". The variables head1 and pelfooter are filled by the print itself.
    Create(peldll::Reports::Description());
  }
};

TEST_F(ReportKitPrint, WritesThePdfOfALayoutOverItsWorkTable) {
  BankLayout();
  peldll::SetPelFooter("Created by Tests");
  auto& sink = Record();
  // The one heading, "Banking Sheet", becomes head1 and is looked for in the page text below.
  peldll::AEmailgoprint({"Banking"}, 1, "repbank.rpt", 9, {"Banking Sheet"}, "bank", 1, false);
  const std::string pdf = pel3dll::SetTempPath() + "bank.pdf";
  EXPECT_EQ(sink.texts(), std::vector<std::string>{pdf + " Exported."});
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = data_.path() + "bank.txt";
  // The machine needs the pdftotext program. Reading the text back shows that the content reached
  // the page, which the existence of the file would not.
  ASSERT_EQ(std::system(("pdftotext " + pdf + " " + text).c_str()), 0);
  std::ifstream in(text);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("Banking Sheet"), std::string::npos);
  EXPECT_NE(content.find("Harbour Glass"), std::string::npos);
  const std::string footer = runtime::AllTrim(peldll::SetPelFooter());
  // Ten characters are enough to recognise the footer; of "Created by Tests" they are "Created
  // by".
  EXPECT_NE(content.find(footer.substr(0, 10)), std::string::npos) << "the footer variable";
}

// A print to the "PDF file" printer, or a PDF export, whose file cannot be
// written whole is false, says why, and leaves no file.
TEST_F(ReportKitPrint, AnOutputThatCannotBeWrittenIsToldAndLeavesNoFile) {
  BankLayout();
  peldll::RPTFileGet("repbank.rpt", "Banking");
  {
    peldll::Reports r;
    ASSERT_TRUE(r.goTop() && !r.eof());
    // The row is changed under a lock, and the commit is asserted because without the new printer
    // the print cases below would take another path.
    pel2dll::RecordEdit edit(r, pel2dll::EditMode::kLock, false);
    edit.put("PNAME", std::string(peldll::kPdfFilePrinter));
    ASSERT_TRUE(edit.commit());
  }
  const std::string temp = pel3dll::SetTempPath();
  const std::string locked = glass_testing::FolderThatCannotBeWritten(data_.path() + "locked");
  // The error_code form does not throw for a folder that cannot be opened; the count is then 0.
  const auto pdfs = [](const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".pdf") ++n;
    return n;
  };
  struct Case {
    const char* name;
    bool full;
    bool lockedFolder;
    int mode;
    const char* output;
  } cases[] = {
      {"print to a PDF file, a full disk", true, false, 2, ""},
      {"print to a named PDF file, a full disk", true, false, 2, "bank"},
      {"PDF export, a full disk", true, false, 9, "bank"},
      {"print to a PDF file, a folder that cannot be written", false, true, 2, ""},
      {"PDF export, a folder that cannot be written", false, true, 9, "bank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockedFolder && locked.empty()) continue;  // no such folder on this machine
    // Set on each pass, since the one before may have left the path on the locked folder.
    pel3dll::SetTempPath(c.lockedFolder ? locked : temp);
    auto& sink = Record();
    // The sink may already hold messages of earlier passes, so the check is for exactly one more.
    const size_t told = sink.texts().size();
    bool went = true;
    {
      // The shortage lasts only while the optional holds a value, and the block ends it before the
      // checks look at the disk.
      std::optional<glass_testing::NoRoom> full;
      if (c.full) full.emplace();
      went = peldll::AEmailgoprint({"Banking"}, 1, "repbank.rpt", c.mode, {"Banking Sheet"}, c.output, 1, false);
    }
    EXPECT_FALSE(went);
    ASSERT_EQ(sink.texts().size(), told + 1);
    EXPECT_EQ(sink.texts().back().rfind("Unable To Print - Cannot write ", 0), 0u) << sink.texts().back();
    EXPECT_EQ(pdfs(temp), 0) << "no empty file left";
  }
}

// The file exists, so the check for a missing layout passes and the kit has to refuse it. The user
// gets the same message as for an invalid job.
TEST_F(ReportKitPrint, ALayoutThatDoesNotReadIsRefused) {
  std::ofstream(pel3dll::SetRptPath() + "broken.rpt") << "{ not json";
  Create(peldll::Reports::Description());
  auto& sink = Record();
  peldll::AEmailgoprint({}, 0, "broken.rpt", 3, {}, "x", 1, false);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"Unable To Print - Try Again"});
  EXPECT_FALSE(std::filesystem::exists(pel3dll::SetTempPath() + "x.pdf"));
}

// Names are trimmed, and ".rpt" is added unless it is there in lower case. A definition name keeps
// only its last part. An output name goes to the temporary folder unless it has a folder, and gets
// the extension only when its last part has none, so "INV1.xlsx" stays as it is even when ".pdf"
// is asked for.
TEST_F(ReportPrint, FileNameHelpers) {
  EXPECT_EQ(peldll::ReportDefFileName("  repbank "), "repbank.rpt");
  EXPECT_EQ(peldll::ReportDefFileName("repbank.rpt"), "repbank.rpt");
  EXPECT_EQ(peldll::ReportDefFileName("REPBANK.RPT"), "REPBANK.RPT.rpt");
  EXPECT_EQ(peldll::ReportDefFullFileName("repbank"), layouts_ + "repbank.rpt");
  EXPECT_EQ(peldll::ReportDefFullFileName("../../etc/passwd"), layouts_ + "passwd.rpt") << "stays in the folder";
  EXPECT_EQ(peldll::ReportProSetFile(" INV1 ", ".pdf"), temp_ + "INV1.pdf");
  EXPECT_EQ(peldll::ReportProSetFile("INV1.xlsx", ".pdf"), temp_ + "INV1.xlsx");
  EXPECT_EQ(peldll::ReportProSetFile("/srv/out/a", ".pdf"), "/srv/out/a.pdf");
  EXPECT_EQ(peldll::ReportProSetFile("/home/j.smith/125Stock", ".pdf"), "/home/j.smith/125Stock.pdf")
      << "a dot in a folder is no extension";
  EXPECT_EQ(peldll::ReportProSetFile("/home/j.smith/a.txt", ".pdf"), "/home/j.smith/a.txt");
}

}  // namespace
