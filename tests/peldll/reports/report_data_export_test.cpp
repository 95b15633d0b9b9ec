// The report grid's files: "Export To CSV" (RFC 4180 quoting, the heading,
// the selected rows, every failure told) and the report data file (".csr")
// exported, mailed and imported again by a window of the same report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "peldll/app/web_engine_request.h"
#include "peldll/reports/report_data_export.h"
#include "peldll/tables/tables.h"
#include "platform/runtime/crypt.h"
#include "tests/peldll/reports/report_centre_fixture.h"

namespace {

using namespace report_testing;

// Binary mode keeps "\r\n" and cipher bytes exactly as stored. A file that cannot be opened gives
// an empty string, so a missing export shows up as a failed comparison instead of an exception.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A report with a text, a number, a date and a logical column whose texts
// hold what files find hard: separators, quotes, line breaks, "</E>".
class NotesReport : public StockReport {
 public:
  // The title travels with the data: it becomes the "#Head" element of the report data file and
  // the start of that file's name, and an import compares it with its own window's title.
  NotesReport() { setWindowTitle("Stock Notes"); }
  std::vector<std::string> notes;
  void ProcessButton() override {
    // The first heading holds a comma, so the heading line needs quoting under "," just as a value
    // does. The order matters too: the data file names fields by position, "#1" for NOTE up to
    // "#4" for DONE.
    aStructure = {peldll::ReportColumn("NOTE", 'C', 60, 0, "Note, Text"), peldll::ReportColumn("QTY", 'N', 8, 2, "Qty"),
                  peldll::ReportColumn("DUE", 'D', 8, 0, "Due"), peldll::ReportColumn("DONE", 'L', 1, 0, "Done")};
    xbase::MemTable* t = BrowserCreate();
    // Each row's values follow from its position: record 3 (i = 2) gets 12.5 * 3 = 37.50,
    // 03/07/2024 and True. The day is i + 1 of July, so notes must stay within 31 entries.
    for (size_t i = 0; i < notes.size(); ++i) {
      // A false answer stops the filling early, and the rows appended so far still go to the grid.
      if (!AdvanceBar(0)) break;
      EXPECT_TRUE(t->append());
      EXPECT_TRUE(t->fieldPut("NOTE", runtime::Value(notes[i])));
      EXPECT_TRUE(t->fieldPut("QTY", runtime::Value(12.5 * double(i + 1))));
      EXPECT_TRUE(t->fieldPut("DUE", runtime::Value(runtime::Date::FromYmd(2024, 7, int(i) + 1))));
      EXPECT_TRUE(t->fieldPut("DONE", runtime::Value(i % 2 == 0)));
    }
    BrowserInit(t);
  }
};

class DataExport : public ReportCentreTest {
 protected:
  // The cipher key outlives a single test, so it is set to the default before each one and again
  // in the destructor. Without that, a test that changes the key would leave the next one reading
  // files under the wrong key.
  DataExport() { peldll::WebCipherKey(peldll::kDefaultWebCipherKey); }
  ~DataExport() override { peldll::WebCipherKey(peldll::kDefaultWebCipherKey); }
  std::string Csv(const peldll::ReportCentre& w) { return peldll::CsvFileName(pel3dll::SetTempPath(), w.cExportName); }
  // The position in this list is the record number less one: record 2 holds the comma, record 3
  // the quotes, record 4 the line break and record 5 the closing tag that would end an element of
  // the data file too soon.
  const std::vector<std::string> tricky_{"plain", "a, comma", "say \"hi\"", "two\r\nlines", "odd </E> end", "50% <b>"};
};

TEST_F(DataExport, CsvQuotesWhatWouldBreakALine) {
  auto& sink = Record();
  NotesReport w;
  w.show();
  w.notes = tricky_;
  w.ProcessButton();
  // Records are picked out of table order so that the file shows which order is used: record 4
  // comes first, with 12.5 * 4 = 50.00, the 4th of July and False for i = 3.
  Select(w, {4, 2, 1, 3});
  w.ExportBrowserButton();
  // A comma, a quote or a line break puts a field in quotes and an inner quote is doubled, while
  // "plain" stays bare. The line break within the quoted note is kept as it is.
  EXPECT_EQ(Slurp(Csv(w)),
            "\"Note, Text\",Qty,Due,Done\r\n"
            "\"two\r\nlines\",50.00,04/07/2024,False\r\n"
            "\"a, comma\",25.00,02/07/2024,False\r\n"
            "plain,12.50,01/07/2024,True\r\n"
            "\"say \"\"hi\"\"\",37.50,03/07/2024,True\r\n");
  // The message counts records, not lines: the file has six physical lines, one of them the
  // heading and two belonging to record 4.
  EXPECT_EQ(sink.texts(), std::vector<std::string>{Csv(w) + " Created Successfully! - 4 record(s)."});
  EXPECT_TRUE(w.lCanClose) << "the window may close at once";
  EXPECT_TRUE(w.oProcessButton->isVisible());
}

TEST_F(DataExport, CsvWithAnotherSeparatorTakesTheRowsAPrintTakes) {
  Record();
  NotesReport w;
  w.show();
  w.notes = {"a;b", "a,b"};
  w.ProcessButton();
  // An empty argument gives back the comma, and a new separator is returned as set. From then on
  // "a;b" needs quotes, while "a,b" and the heading "Note, Text" go out bare.
  EXPECT_EQ(w.SetFieldSeparator(""), ",");
  EXPECT_EQ(w.SetFieldSeparator(";"), ";");
  w.ExportBrowserButton();
  EXPECT_EQ(Slurp(Csv(w)), "Note, Text;Qty;Due;Done\r\n\"a;b\";12.50;01/07/2024;True\r\na,b;25.00;02/07/2024;False\r\n")
      << "no row selected: every row, as a print takes them";
  Select(w, {2, 1});
  auto& sink = Record();
  // The first export's success message is cleared away so that front() is the question raised by
  // the second export, which finds the file the first one left.
  sink.boxes.clear();
  sink.answer = true;
  w.ExportBrowserButton();
  EXPECT_EQ(Slurp(Csv(w)), "Note, Text;Qty;Due;Done\r\na,b;25.00;02/07/2024;False\r\n\"a;b\";12.50;01/07/2024;True\r\n")
      << "the selected rows in selection order";
  EXPECT_EQ(sink.boxes.front().text, Csv(w) + " Already Exists - Overwrite?");
}

TEST_F(DataExport, FormulaCellsOpenAsText) {
  Record();
  NotesReport w;
  w.show();
  w.notes = {"=HYPERLINK(\"http://x.example\",\"click\")", "+1+1", "-2+3", "@SUM(A1)", "\tTAB", "plain - text"};
  w.ProcessButton();
  // fieldPut writes to the current record, so the table is moved first. Record 3 then holds the
  // text "-2+3" beside the number -4.5, which shows in a single row that the column's type decides
  // and not the leading minus.
  w.Table()->goTo(3);
  ASSERT_TRUE(w.Table()->fieldPut("QTY", runtime::Value(-4.5)));
  Select(w, {1, 2, 3, 4, 5, 6});
  w.ExportBrowserButton();
  // Spreadsheets read a cell that begins with =, +, -, @ or a tab as a formula, so such a text
  // gets a leading apostrophe and is put in quotes even when it holds no separator: +1+1 becomes
  // "'+1+1". The minus inside "plain - text" changes nothing.
  EXPECT_EQ(Slurp(Csv(w)),
            "\"Note, Text\",Qty,Due,Done\r\n"
            "\"'=HYPERLINK(\"\"http://x.example\"\",\"\"click\"\")\",12.50,01/07/2024,True\r\n"
            "\"'+1+1\",25.00,02/07/2024,False\r\n"
            "\"'-2+3\",-4.50,03/07/2024,True\r\n"
            "\"'@SUM(A1)\",50.00,04/07/2024,False\r\n"
            "\"'\tTAB\",62.50,05/07/2024,True\r\n"
            "plain - text,75.00,06/07/2024,False\r\n")
      << "a negative number stays a number";
  // Only the first character counts, so an equals sign further in leaves the text bare.
  EXPECT_EQ(peldll::CsvTextField("=1", ";"), "\"'=1\"");
  EXPECT_EQ(peldll::CsvTextField("a=1", ";"), "a=1");
}

TEST_F(DataExport, DecliningTheOverwriteKeepsTheOldFile) {
  auto& sink = Record();
  sink.answer = false;
  NotesReport w;
  w.show();
  w.notes = tricky_;
  w.ProcessButton();
  // An ofstream does not create folders, so the temporary folder must exist before the old file is
  // put there.
  std::filesystem::create_directories(pel3dll::SetTempPath());
  std::ofstream(Csv(w)) << "old";
  w.ExportBrowserButton();
  EXPECT_EQ(Slurp(Csv(w)), "old");
  // The question is the only box: declining is told neither as an error nor as a success.
  EXPECT_EQ(sink.texts(), std::vector<std::string>{Csv(w) + " Already Exists - Overwrite?"});
}

TEST_F(DataExport, CsvFailuresAreToldAndNeverReportedAsSuccess) {
  auto& sink = Record();
  NotesReport w;
  w.show();
  w.notes = tricky_;
  w.ProcessButton();
  Select(w, {1, 2});
  // A full disk: the heading's write fails.
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // ExportData takes an open descriptor and uses the name only for its message, which lets the
  // device stand in for a file. Writes to /dev/full fail with ENOSPC, number 28 on Linux, and the
  // result is 0 records.
  EXPECT_EQ(w.ExportData(full, "/dev/full"), 0);
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"ERROR WRITING /dev/full.....DOS ERROR 28"});
  // The disk filled as the file is written: no half file is left under its
  // name, the older file stays as it was.
  sink.boxes.clear();
  std::filesystem::create_directories(pel3dll::SetTempPath());
  std::ofstream(Csv(w)) << "older file";
  sink.answer = true;  // replace it
  {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // A write beyond the file size limit raises SIGXFSZ, which ends the process by default. With
    // the signal ignored the write fails with an error instead, and that is the path tested here.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // The heading line alone takes 27 bytes, so a limit of 10 makes the export fail at its start.
    // Only the soft limit is lowered, because a process may raise that again without special
    // rights.
    small.rlim_cur = 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    w.ExportBrowserButton();
    // The limit holds for the whole process, so it is put back before anything else writes a file.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, signal);
  }
  // Two boxes are expected, the overwrite question and then the write error, with no success
  // message after them.
  ASSERT_EQ(sink.texts().size(), 2u);
  EXPECT_EQ(sink.texts()[1].substr(0, 14), "ERROR WRITING ") << sink.texts()[1];
  EXPECT_EQ(Slurp(Csv(w)), "older file");
  // The ".part" file beside the real name must be gone as well, so the failed export leaves the
  // folder as it found it.
  EXPECT_FALSE(std::filesystem::exists(Csv(w) + ".part"));
  // A temporary folder that cannot hold files.
  sink.boxes.clear();
  // A plain file used as a folder makes the path impossible to open: the system answers ENOTDIR,
  // number 20 on Linux. The failure therefore comes at creation, before there is any file to write
  // to.
  const std::string notAFolder = data_.path() + "plainfile";
  std::ofstream(notAFolder) << "x";
  pel3dll::SetTempPath(notAFolder + "/");
  w.ExportBrowserButton();
  ASSERT_EQ(sink.texts().size(), 1u);
  EXPECT_EQ(sink.texts()[0].substr(0, 15), "ERROR CREATING ");
  EXPECT_NE(sink.texts()[0].find(".....DOS ERROR 20"), std::string::npos) << sink.texts()[0];
}

TEST_F(DataExport, AnAbortedCsvExportSaysItIsIncomplete) {
  auto& sink = Record();
  NotesReport w;
  w.show();
  w.notes = tricky_;
  w.ProcessButton();
  Select(w, {1, 2, 3, 4});
  // A queued click waits in the event queue and is delivered once the export lets events run, so
  // it arrives during the export and not before it. Here that is before the first record, hence
  // the count of 0 below.
  QMetaObject::invokeMethod(w.oAbortButton, "click", Qt::QueuedConnection);
  w.ExportBrowserButton();
  EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Processing Aborted - Data May Not Be Complete.",
                                                    Csv(w) + " Is Not Complete - Export Aborted After 0 record(s)."}));
  EXPECT_TRUE(w.lCanClose);
}

TEST_F(DataExport, AnEmptyLineIsCountedButNotWritten) {
  auto& sink = Record();
  NotesReport w;
  w.show();
  // A single column is needed for this case: with two or more, the separators would keep the line
  // of a blank record from being empty. The structure is set before BrowserCreate, in the same
  // order as ProcessButton does it.
  w.aStructure = {peldll::ReportColumn("NOTE", 'C', 20, 0, "Note")};
  xbase::MemTable* t = w.BrowserCreate();
  for (const char* note : {"Float", "", "Laminated"}) {
    EXPECT_TRUE(t->append());
    EXPECT_TRUE(t->fieldPut("NOTE", runtime::Value(note)));
  }
  w.BrowserInit(t);
  Select(w, {1, 2, 3});
  w.ExportBrowserButton();
  EXPECT_EQ(Slurp(Csv(w)), "Note\r\nFloat\r\nLaminated\r\n");
  // The blank record counts although it has no line, so the message says 3 while the file holds
  // two rows below the heading.
  EXPECT_EQ(sink.texts(), std::vector<std::string>{Csv(w) + " Created Successfully! - 3 record(s)."});
}

TEST_F(DataExport, TheCsvNameHasOneSeparatorBeforeTheName) {
  const std::string dir = data_.path() + "temp";
  struct Case {
    // Each case joins folder and name with exactly one slash: a missing one is added, an existing
    // one is not doubled and blanks around the folder are dropped. A slash within the name turns
    // into a dash.
    std::string folder, name, full;
  } cases[] = {
      {dir + "/", "Stock 20240701", dir + "/Stock 20240701.csv"},
      {dir, "Stock 20240701", dir + "/Stock 20240701.csv"},
      {"  " + dir + "/  ", "Stock 20240701", dir + "/Stock 20240701.csv"},
      {dir + "/", "Sales/Returns 20240701", dir + "/Sales-Returns 20240701.csv"},  // no subfolder from a caption
  };
  for (const Case& c : cases) EXPECT_EQ(peldll::CsvFileName(c.folder, c.name), c.full) << c.folder << c.name;
}

// A report window's own line writer is reached by "Export To CSV".
class FixedLines : public NotesReport {
 public:
  // The one method writes both kinds of line and is told by the flag which is wanted. A short
  // write returns false, as a failed one does, so the caller can stop and report it.
  bool SetExportBuffer(int fd, const std::string&, bool heading) override {
    const std::string line = heading ? "HEAD\r\n" : "ROW\r\n";
    return ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  }
};

TEST_F(DataExport, AReplacedLineWriterIsReachedByTheExport) {
  auto& sink = Record();
  FixedLines w;
  w.show();
  w.notes = {"a", "b"};
  w.ProcessButton();
  Select(w, {1, 2});
  w.ExportBrowserButton();
  EXPECT_EQ(Slurp(Csv(w)), "HEAD\r\nROW\r\nROW\r\n");
  EXPECT_EQ(sink.texts(), std::vector<std::string>{Csv(w) + " Created Successfully! - 2 record(s)."});
}

// --- the report data file

TEST_F(DataExport, ReportDataTravelsIntactToAWindowOfTheSameReport) {
  auto& sink = Record();
  // Without this address ExportButton writes no file and sends no mail, so every test that exports
  // report data sets it first.
  app_.cEmailReport = "reports@harbour.example";
  app_.cEmailAccount = "office@harbour.example";
  NotesReport w;
  w.show();
  w.notes = tricky_;
  w.ProcessButton();
  w.ExportButton();
  // Success is silent here, unlike the CSV export, which confirms with a message.
  EXPECT_TRUE(sink.boxes.empty()) << sink.boxes[0].text;
  const std::string file = w.ReportDataFileName();
  const std::string name = "Stock Notes-" + runtime::DTOS(runtime::Date::Today());
  EXPECT_EQ(file, pel3dll::SetTempPath() + name + ".csr");
  ASSERT_EQ(w.mailed.size(), 1u);
  // The arguments of the mail are checked by position. The first and fourth are arrays, for the
  // files and the recipients, so their first entry is read.
  const runtime::Array& p = w.mailed[0];
  EXPECT_EQ(p[0].array()[0].text(), file);
  EXPECT_EQ(p[1].text(), "Please See Attached Report " + name);
  EXPECT_EQ(p[2].text(), "Report " + name);
  EXPECT_EQ(p[3].array()[0].text(), "reports@harbour.example");
  EXPECT_EQ(p[4].text(), "Harbour Glass");
  EXPECT_EQ(p[5].text(), "office@harbour.example");
  // Enciphered under the setting's key, nothing in the clear.
  const std::string stored = Slurp(file);
  EXPECT_EQ(stored.find("GHeader"), std::string::npos);
  // The 36 characters reach just into the closing header tag, which proves that the title is the
  // first and only element of the header.
  EXPECT_EQ(runtime::CryptOpen(stored, peldll::kDefaultWebCipherKey).text.substr(0, 36),
            "<GHeader><E>#Head=Stock Notes</E></G");

  NotesReport other;
  // Case and outer blanks are ignored when the titles are compared, so this window still counts as
  // the same report.
  other.setWindowTitle("  STOCK notes ");
  other.show();
  // No notes are set, so this only builds an empty grid, and the rows counted below can come from
  // the file alone.
  other.ProcessButton();
  ASSERT_TRUE(other.ImportReportData(file));
  xbase::MemTable* t = other.Table();
  ASSERT_EQ(t->recCount(), tricky_.size());
  size_t i = 0;
  for (t->goTop(); !t->eof(); t->skip(1), ++i) {
    // The field is 60 characters wide and padded with blanks, hence the trim. "odd </E> end" comes
    // back whole only because the export escapes the tag and the import undoes it.
    EXPECT_EQ(runtime::Trim(t->fieldGet("NOTE").text()), tricky_[i]) << "row " << i + 1;
    EXPECT_EQ(t->fieldGet("QTY").number(), 12.5 * double(i + 1));
    EXPECT_EQ(t->fieldGet("DUE").date(), runtime::Date::FromYmd(2024, 7, int(i) + 1));
    EXPECT_EQ(t->fieldGet("DONE").logic(), i % 2 == 0);
  }
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(DataExport, AFileOfAnotherReportOrKeyIsRefused) {
  auto& sink = Record();
  app_.cEmailReport = "reports@harbour.example";
  NotesReport w;
  w.show();
  w.notes = {"one"};
  w.ProcessButton();
  w.ExportButton();
  const std::string file = w.ReportDataFileName();

  StockReport stock;
  stock.show();
  stock.ProcessButton();
  EXPECT_FALSE(stock.ImportReportData(file));
  // One byte changed: refused, never imported as an altered value.
  std::string altered = Slurp(file);
  // One bit flips and the length stays the same, so the refusal cannot come from a file that is
  // merely too short.
  altered[altered.size() - 10] ^= 0x01;
  const std::string alteredFile = data_.path() + "altered.csr";
  std::ofstream(alteredFile, std::ios::binary) << altered;
  EXPECT_FALSE(w.ImportReportData(alteredFile)) << "altered";
  peldll::WebCipherKey("Another Key Entirely");
  EXPECT_FALSE(w.ImportReportData(file)) << "enciphered under another key";
  EXPECT_FALSE(w.ImportReportData(data_.path() + "missing.csr"));
  // Another report, a changed byte and another key all give the same message, while a file that
  // does not exist is told as an empty one.
  EXPECT_EQ(sink.texts(),
            (std::vector<std::string>{"Report File : " + file + " is not compatible with this report",
                                      "Report File : " + alteredFile + " is not compatible with this report",
                                      "Report File : " + file + " is not compatible with this report",
                                      "Empty Report File : " + data_.path() + "missing.csr"}));
  EXPECT_EQ(stock.Table()->recCount(), 0u);
  EXPECT_EQ(w.Table()->recCount(), 1u) << "nothing imported";
}

TEST_F(DataExport, TheCipherKeyIsTheSetting) {
  Record();
  app_.cEmailReport = "reports@harbour.example";
  peldll::WebCipherKey("Branch Shared Key");
  NotesReport w;
  w.show();
  w.notes = {"one", "two"};
  w.ProcessButton();
  w.ExportButton();
  const std::string stored = Slurp(w.ReportDataFileName());
  EXPECT_EQ(runtime::CryptOpen(stored, "Branch Shared Key").text.substr(0, 9), "<GHeader>");
  // The window takes in its own file: 2 rows already there and 2 imported make the 4 below.
  ASSERT_TRUE(w.ImportReportData(w.ReportDataFileName()));
  EXPECT_EQ(w.Table()->recCount(), 4u) << "imported rows follow the rows there";
}

TEST_F(DataExport, AnOldFileOfPlainValuesStillImports) {
  Record();
  NotesReport w;
  w.show();
  w.ProcessButton();
  // As files were always written: unescaped values, the fields by position.
  const std::string plain =
      "<GHeader><E>#Head=Stock Notes</E></GHeader>\r\n"
      "<GItem><E>#1=Clear = float</E><E>#2=12.50</E><E>#3=05/07/2024</E><E>#4=true</E></GItem>\r\n"
      "<GItem><E>#1=Laminated</E><E>#2=</E><E>#3=</E><E>#4=FALSE</E></GItem>\r\n";
  const std::string file = data_.path() + "old.csr";
  // Sealing the text directly, without the exporter, lets the import meet the values exactly as
  // typed above, including the unescaped "=".
  std::ofstream(file, std::ios::binary) << runtime::CryptSeal(plain, peldll::kDefaultWebCipherKey);
  ASSERT_TRUE(w.ImportReportData(file));
  xbase::MemTable* t = w.Table();
  ASSERT_EQ(t->recCount(), 2u);
  t->goTop();
  // Only the first "=" of an element parts the name from the value, so "#1=Clear = float" keeps
  // its second one.
  EXPECT_EQ(runtime::Trim(t->fieldGet("NOTE").text()), "Clear = float");
  EXPECT_EQ(t->fieldGet("QTY").number(), 12.5);
  EXPECT_EQ(t->fieldGet("DUE").date(), runtime::Date::FromYmd(2024, 7, 5));
  EXPECT_TRUE(t->fieldGet("DONE").logic()) << "true in any case";
  t->skip(1);
  // Empty elements are accepted: the number becomes 0 and the date blank, and the row is still
  // imported.
  EXPECT_EQ(t->fieldGet("QTY").number(), 0);
  EXPECT_TRUE(t->fieldGet("DUE").date().isBlank());
  // The writer keeps plain values byte for byte as they were.
  EXPECT_EQ(peldll::ReportElement("GItem", {{"#1", " Clear = float "}, {"#2", "12.50"}}),
            "<GItem><E>#1=Clear = float</E><E>#2=12.50</E></GItem>\r\n");
}

TEST_F(DataExport, BlankValuesComeBackBlank) {
  Record();
  app_.cEmailReport = "reports@harbour.example";
  NotesReport w;
  w.show();
  w.ProcessButton();
  EXPECT_TRUE(w.Table()->append());  // nothing put: every field blank
  w.ExportButton();
  const std::string plain = runtime::CryptOpen(Slurp(w.ReportDataFileName()), peldll::kDefaultWebCipherKey).text;
  // The blank number is written with the column's two decimals as 0.00, and the blank text as an
  // empty element that still holds its place.
  EXPECT_NE(plain.find("<GItem><E>#1=</E><E>#2=0.00</E>"), std::string::npos) << plain;
  NotesReport other;
  other.show();
  other.ProcessButton();
  ASSERT_TRUE(other.ImportReportData(w.ReportDataFileName()));
  xbase::MemTable* t = other.Table();
  ASSERT_EQ(t->recCount(), 1u);
  t->goTop();
  EXPECT_EQ(runtime::AllTrim(t->fieldGet("NOTE").text()), "");
  EXPECT_EQ(t->fieldGet("QTY").number(), 0);
  EXPECT_TRUE(t->fieldGet("DUE").date().isBlank());
  EXPECT_FALSE(t->fieldGet("DONE").logic());
}

TEST_F(DataExport, AnEmptyGridTravelsAsTheHeaderAndOpensTheBranchColumn) {
  Create(peldll::Tables::Description());
  {
    peldll::Tables t;
    ASSERT_TRUE(t.table().append());
    // Two branches are listed and the shell is set to the second before either window opens, which
    // gives the import a branch to show.
    Write(t, {{"TITLE", "COMPANY BRANCH"}, {"ELEMENTS", 2}, {"A1", "Head Office"}, {"A2", "Harbour"}});
  }
  Shell().nBranch = 2;
  auto& sink = Record();
  app_.cEmailReport = "reports@harbour.example";
  NotesReport w;
  w.show();
  w.ProcessButton();
  w.ExportButton();
  // Without rows the file is the header alone, and the import below still accepts it.
  EXPECT_EQ(runtime::CryptOpen(Slurp(w.ReportDataFileName()), peldll::kDefaultWebCipherKey).text,
            "<GHeader><E>#Head=Stock Notes</E></GHeader>\r\n");

  NotesReport other;
  // The freeze column is named before the grid is built, so the grid starts with NOTE as its one
  // frozen column.
  other.cFreezeColumn = "NOTE";
  other.show();
  other.notes = {"kept"};
  other.ProcessButton();
  grid::GlassGrid* g = other.oBBROWSER1;
  ASSERT_EQ(g->frozenColumns(), 1);
  ASSERT_EQ(g->getOpenColumn("BRANCH"), nullptr);
  ASSERT_TRUE(other.ImportReportData(w.ReportDataFileName()));
  EXPECT_EQ(other.Table()->recCount(), 1u) << "no rows added, none removed";
  // Positions count from 1 and BRANCH opens in front of NOTE. The frozen count must grow from 1 to
  // 2, otherwise NOTE would slide into the scrolling part.
  ASSERT_NE(g->getOpenColumn(1), nullptr);
  EXPECT_EQ(g->getOpenColumn(1)->name(), "BRANCH");
  EXPECT_EQ(g->frozenColumns(), 2) << "the frozen part keeps its columns";
  // A second import finds the column open: the frozen part stays as it is.
  ASSERT_TRUE(other.ImportReportData(w.ReportDataFileName()));
  EXPECT_EQ(g->frozenColumns(), 2);
  EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(DataExport, WithoutAReportAddressNothingIsExported) {
  auto& sink = Record();
  NotesReport w;
  w.show();
  w.notes = {"one"};
  w.ProcessButton();
  w.ExportButton();
  EXPECT_TRUE(w.mailed.empty());
  // The address is checked before anything is written, so no data file is left behind.
  EXPECT_FALSE(std::filesystem::exists(w.ReportDataFileName()));
  EXPECT_EQ(sink.texts(), std::vector<std::string>{"No Report E-mail Address Is Set - Report Not Exported"});
}

}  // namespace
