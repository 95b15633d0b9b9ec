// The six optimiser layouts written for one fixture job and compared byte
// for byte with files typed from the layouts' column tables
// (fixtures/make_optimiser_files.py), and the rules of their fields.
#include "didodevo/documents/optimiser_layouts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>

#include "didodevo/documents/optimised_file.h"
#include "platform/runtime/strfuncs.h"
#include "tests/support/test_paths.h"

namespace didodevo::documents {
namespace {

// Binary mode keeps CR LF pairs as they are, which a byte for byte comparison needs. A file that
// can't be opened gives an empty string, so the caller checks for that before comparing.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(GLASS_SOURCE_DIR) + "/tests/didodevo/documents/fixtures/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts nothing between the pieces, so line ends and separators have to be part of the pieces
// themselves.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string s;
  for (const std::string& p : pieces) s += p;
  return s;
}

// The number and key letter form the file names expected below, such as Opt123.txt and K123.ASC.
// The folder ends in a slash because it is joined directly to a shape's file name.
OptimiserJob Job() {
  OptimiserJob job;
  job.number = 123;
  job.keyChar = "K";
  job.productRef = 12;
  job.thick = 6.38;
  job.stockOp4 = "CLR638";
  job.materialCode = "LAMINATE 6-  12";
  job.folder = "/srv/opt/";
  job.itemCount = 4;
  return job;
}

// Today is a fixed date, as the output could otherwise change with the day the test runs. The
// fixture files were made for these values, so a change here needs new fixtures.
OptimiserSettings Settings() {
  OptimiserSettings s;
  s.today = runtime::Date::FromYmd(2026, 12, 27);
  s.licenceName = "Corvan Glass Pty Ltd";
  s.userName = "Anna";
  s.labelDued = true;
  s.opDelref = true;
  return s;
}

// Four items of three orders: a plain one with one service, a shaped and
// toughened one with seven services (one kept off the labels) and a
// ten-digit reference, one whose order is gone, and a shaped one of
// another order without services.
std::vector<JobItem> Items() {
  OptimiserItem a;
  a.order = 5001;
  a.delref = 900001;
  a.pieces = 2;
  a.blocks = 1;
  a.length = 800;
  // The allowance is added to the size on output: the CSV line further down shows 602 and 802 for
  // this 600 by 800 item.
  a.olength = 2;
  a.width = 600;
  a.owidth = 2;
  a.metres = 0.96;
  a.weight = 15.3;
  a.descript = "Kitchen window";
  a.stockRaw = a.stockText = "6.38mm Clear Laminate";
  a.sizeString = "800 x 600";
  a.department = "LAMINATE";
  a.nextRack = "R1";
  a.areaName = "North";
  a.searchName = "SMITH GLAZING SERVICES";
  a.custOrdNo = "PO-77";
  a.tobedel = runtime::Date::FromYmd(2027, 1, 5);
  a.cutFamily = "LAM";
  a.labelLetter = "B";
  a.services = {{"Arris", "edges", false, "E", 2}};

  // Starts as a copy of a, so what isn't set again, such as the order, customer and rack area,
  // stays the same. Fields meant to be empty must be cleared explicitly.
  OptimiserItem b = a;
  b.delref = 1234567890;
  b.pieces = 5;
  b.blocks = 2;
  b.length = 1200;
  b.olength = 0;
  b.width = 900;
  b.owidth = 0;
  b.metres = 0;
  b.weight = 12.0;
  b.descript = "";
  b.stockText = "6.38mm Clear Laminate T";
  b.sizeString = "1200 x 900";
  b.shapeFile = "ARCH1.DSG";
  b.nextRack = "";
  b.labelLetter = "";
  b.toughened = true;
  // The true flag on Hidden keeps it off the labels, and the last number is the sequence that the
  // label letters are sorted by. With Hidden aside six services are left, one more than the labels
  // take.
  b.services = {{"Hole", "10mm", false, "H", 3}, {"Hidden", "x", true, "X", 1}, {"Polish", "", false, "P", 4},
                {"Bevel", "15", false, "V", 5},  {"Cutout", "", false, "C", 6}, {"Notch", "", false, "N", 7},
                {"Extra", "", false, "Z", 8}};

  OptimiserItem c = a;
  c.order = 5002;
  c.delref = 77;

  // Built from a blank item and not from a copy, so its allowances, services and order texts keep
  // their defaults. Its shape name has no extension, unlike that of b.
  OptimiserItem d;
  d.order = 5003;
  d.delref = 42;
  d.pieces = 1;
  d.blocks = 1;
  d.length = 500;
  d.width = 400;
  d.metres = 0.2;
  d.weight = 2.1;
  d.descript = "Door panel with a long descrip";
  d.stockRaw = d.stockText = "6.38mm Clear Laminate";
  d.sizeString = "500 x 400";
  d.shapeFile = "arch2";
  d.searchName = "JONES";
  // The flag beside each item tells whether its order was found. The false one must be left out of
  // the output and its order, 5002, reported.
  return {{a, true}, {b, true}, {c, false}, {d, true}};
}

TEST(OptimiserLayouts, EachLayoutWritesTheFixtureJobByteForByte) {
  struct Case {
    int code;
    const char* fixture;
    const char* fileName;
    const char* name;
  } cases[] = {
      {kEasyCut, "job123-easycut.txt", "Opt123.txt", "Easy Cut"},
      {kOptima, "job123-optima.ASC", "K123.ASC", "Optima"},
      {kOptimaV4, "job123-optimav4.ASC", "K123.ASC", "Optima V4"},
      {kPerfectCut, "K123.imp", "K123.imp", "Perfect Cut"},
      {kFastCut, "K123.cut", "K123.cut", "FastCUT"},
      {kGyGlassCutCsv, "K123.csv", "K123.csv", "GYGlassCutCSV"},
  };
  for (const Case& c : cases) {
    OptimiserFile file;
    ASSERT_TRUE(ComposeOptimiserFile(c.code, Job(), Items(), Settings(), file)) << c.name;
    const std::string expected = Fixture(c.fixture);
    ASSERT_FALSE(expected.empty()) << c.fixture;
    const std::string got = Joined(file.pieces);
    EXPECT_EQ(got, expected) << c.name;
    // Where the texts part, for a readable failure.
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    // The equality check above is the one that decides: here got also passes when it is merely a
    // shorter beginning of the expected text. The four-iterator mismatch stops at the shorter end,
    // so unequal lengths are no danger.
    EXPECT_EQ(diff.first, got.end()) << c.name << " differs at byte " << (diff.first - got.begin());
    EXPECT_EQ(file.fileName, c.fileName);
    EXPECT_EQ(file.name, c.name);
    // These are positions in the list passed in, not references, so the gap at 2 is the item whose
    // order is gone.
    EXPECT_EQ(file.written, (std::vector<std::size_t>{0, 1, 3}))
        << c.name << ": the item without its order is left out";
    EXPECT_EQ(file.missingOrders, std::vector<int>{5002}) << c.name;
  }
}

TEST(OptimiserLayouts, AnUnknownCodeComposesNothing) {
  for (int code : {0, 7, -1}) {
    OptimiserFile file;
    EXPECT_FALSE(ComposeOptimiserFile(code, Job(), Items(), Settings(), file)) << code;
    EXPECT_TRUE(file.pieces.empty());
  }
}

TEST(OptimiserLayouts, WithNoItemWrittenOnlyTheHeadersRemain) {
  std::vector<JobItem> gone = Items();
  for (JobItem& j : gone) j.orderFound = false;
  // Composing still succeeds here, and the count is that of the header pieces: two for both Optima
  // layouts, one for Perfect Cut and FastCUT, and none for Easy Cut and the CSV, whose files
  // consist of items alone.
  struct Case {
    int code;
    std::size_t pieces;
  } cases[] = {{kEasyCut, 0}, {kOptima, 2}, {kOptimaV4, 2}, {kPerfectCut, 1}, {kFastCut, 1}, {kGyGlassCutCsv, 0}};
  for (const Case& c : cases) {
    OptimiserFile file;
    ASSERT_TRUE(ComposeOptimiserFile(c.code, Job(), gone, Settings(), file));
    EXPECT_EQ(file.pieces.size(), c.pieces) << OptimiserName(c.code);
    EXPECT_TRUE(file.written.empty());
  }
  OptimiserFile fast;
  ComposeOptimiserFile(kFastCut, Job(), {}, Settings(), fast);
  // An empty item list still produces the header, so index 0 exists.
  EXPECT_TRUE(fast.pieces[0].ends_with(",1,6,")) << "the header alone ends the file";
}

TEST(OptimiserLayouts, ACancelKeepsTheItemsReadSoFar) {
  int asked = 0;
  OptimiserFile file;
  // The callback says go on at its first call and stop at its second, so one item gets through.
  // Its line reads order 5001, reference 900001, width 600 + 2, length 800 + 2 and 2 pieces.
  ComposeOptimiserFile(kGyGlassCutCsv, Job(), Items(), Settings(), file, [&] { return ++asked <= 1; });
  EXPECT_EQ(file.written, std::vector<std::size_t>{0});
  EXPECT_EQ(Joined(file.pieces), "5001:900001,602,802,2\r\n");
}

TEST(OptimiserLayouts, EasyCutMaterialTextTakesTheLetterAfterMmAndTheTextBeforeThePoint) {
  // In the first row the letter after "mm " is C and the text before the point is 6, which gives
  // C6. The second has no point, so its whole text follows the letter. Both letters stand three
  // places after the start of "mm"; counting a missing "mm" as place 0 leads to the third
  // character, the e of Clear.
  struct Case {
    const char* stock;
    const char* text;
  } cases[] = {
      {"6.38mm Clear Laminate", "C6"},
      {"4mm Clear Float", "C4mm Clear Float"},
      {"Clear", "eClear"},  // no "mm": the third character
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EasyCutMaterialText(c.stock), c.text) << c.stock;
}

TEST(OptimiserLayouts, EasyCutShapeFilesGetTheirExtensionOnlyWhenTheyLackIt) {
  // An extension is recognised in either case and kept as typed. A bare name gets the lower-case
  // .dsg, and each name is preceded by the job's folder.
  struct Case {
    const char* shape;
    const char* dsg;
  } cases[] = {
      {"ARCH1.DSG", "<DSG>/srv/opt/ARCH1.DSG<NT1>"},
      {"arch1", "<DSG>/srv/opt/arch1.dsg<NT1>"},
      {"arch1.dsg", "<DSG>/srv/opt/arch1.dsg<NT1>"},
  };
  const OptimiserJob job = Job();
  for (const Case& c : cases) {
    EasyCutWriter w(job);
    // A copy, because Items() returns a temporary vector and a reference into it would dangle
    // after this line.
    OptimiserItem item = Items()[0].item;
    item.shapeFile = c.shape;
    w.Add(item);
    EXPECT_NE(Joined(w.Finish()).find(c.dsg), std::string::npos) << c.shape;
  }
}

TEST(OptimiserLayouts, V4LabelLettersFollowTheSettings) {
  OptimiserItem item = Items()[1].item;
  // The blanks around A2 are trimmed off, as the expected texts begin with A2 directly.
  item.assemLabel = " A2 ";
  item.labelLetter = "L";
  item.stations = {{"T", 6}, {"", 1}, {"D", 9}};
  // Without station letters the text is the assembly label, the label letter and then the
  // toughened mark: yes or no in words, or T or a blank when opToughT is set. With station letters
  // those parts give way to letters sorted by sequence. There X is missing because its service is
  // kept off the labels, and Z because it would be the sixth.
  struct Case {
    bool stationLetters, toughT, toughened;
    const char* letters;
  } cases[] = {
      {false, false, true, "A2Lyes"},
      {false, false, false, "A2Lno"},
      {false, true, true, "A2LT"},
      {false, true, false, "A2L "},
      // sequences: blank 1, H 3, P 4, V 5, C 6 and T 6 (item first), N 7, D 9;
      // the service kept off the labels and the sixth service give none
      {true, false, true, " HPVTCND"},
  };
  for (const Case& c : cases) {
    OptimiserSettings s = Settings();
    s.useStationLetters = c.stationLetters;
    s.opToughT = c.toughT;
    item.toughened = c.toughened;
    EXPECT_EQ(OptimaV4LabelLetters(item, s), runtime::PadR(c.letters, 32)) << c.letters;
  }
}

TEST(OptimiserLayouts, V4FieldsKeepTheirWidths) {
  // Both forms are 32 characters wide: 8 with the asterisks plus 24 blanks, or 6 plus 26.
  EXPECT_EQ(OptimaV4ItemReference(123456, true), "*123456*" + std::string(24, ' '));
  EXPECT_EQ(OptimaV4ItemReference(123456, false), "123456" + std::string(26, ' '));
  // A shape name is cut at the first point, then trimmed or padded to eight characters, so A.B.C
  // leaves A and seven blanks.
  EXPECT_EQ(OptimaV4ShapeName("LONGSHAPENAME.DSG"), "LONGSHAP");
  EXPECT_EQ(OptimaV4ShapeName("A.B.C"), "A       ");
  OptimiserItem item = Items()[0].item;
  OptimiserSettings s = Settings();
  s.labelDued = false;
  item.pieces = 0;  // an area with no pieces shows the whole area
  EXPECT_EQ(runtime::Trim(OptimaV4SizeText(item, s)), "800 x 600  0.96");
  item.services.clear();
  const std::vector<std::string> record = OptimaV4Record("X", 1, item, s);
  ASSERT_EQ(record.size(), 1u) << "no shape line without a shape file";
  EXPECT_EQ(record[0].size(), 827u) << "825 characters and the line end";
  // The slice covers 32 blanks, five numbers of eight characters each and 160 more blanks: 32 + 40
  // + 160 = 232. With the services cleared the text columns are blank, while the number columns
  // still print 0.0.
  EXPECT_EQ(record[0].substr(465, 232), std::string(32, ' ') + std::string(5, ' ') + "0.0" + std::string(5, ' ') +
                                            "0.0" + std::string(5, ' ') + "0.0" + std::string(5, ' ') + "0.0" +
                                            std::string(5, ' ') + "0.0" + std::string(160, ' '));
}

// A FastCUT quoted field read back by the CSV rules it is written by.
std::vector<std::string> CsvFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::string f;
    if (text[i] == '"') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          f += '"';
          ++i;
        } else if (text[i] == '"') {
          ++i;
          break;
        } else {
          f += text[i];
        }
      }
    } else {
      for (; i < text.size() && text[i] != ','; ++i) f += text[i];
    }
    out.push_back(f);
    // Steps over the separator. A comma at the very end adds no empty field, since the loop
    // finishes there; the clean and the changed file are split alike, so their counts can still be
    // compared.
    if (i < text.size() && text[i] == ',') ++i;
  }
  return out;
}

// Whatever a client's name, an order number, a description, a stock text
// or the user holds (a line end, the format's separator, its quote, a tag,
// letters beyond Latin), each item stays one record of its format and the
// file's record count is the item count.
TEST(OptimiserLayouts, EveryRecordStaysOneRecordWhateverItsTextsHold) {
  // Each text carries something that one of the formats uses as structure: a semicolon or N= for
  // Perfect Cut, a quote for FastCUT, an angle bracket for Easy Cut and line ends for the
  // line-based files.
  const struct {
    const char* name;
    std::string text;
  } texts[] = {{"a line break", "PO 77\r\nURGENT"}, {"a lone LF", "SMITH\nJONES"},  {"a semicolon", "SMITH; JONES"},
               {"a second key", "X;N=50"},          {"a quote", "6mm 1/4\" Clear"}, {"a tag", "A<HALT_ORD>B"},
               {"non-Latin letters", "Ærø Glas ΔΩ"}};
  const struct {
    const char* name;
    // Setters receive both the item and the settings because the user name lives in the settings
    // while the other texts belong to an item.
    std::function<void(OptimiserItem&, OptimiserSettings&, const std::string&)> put;
  } fields[] = {
      {"client name", [](OptimiserItem& i, OptimiserSettings&, const std::string& t) { i.searchName = t; }},
      {"order number", [](OptimiserItem& i, OptimiserSettings&, const std::string& t) { i.custOrdNo = t; }},
      {"description", [](OptimiserItem& i, OptimiserSettings&, const std::string& t) { i.descript = t; }},
      {"stock text", [](OptimiserItem& i, OptimiserSettings&, const std::string& t) { i.stockRaw = i.stockText = t; }},
      {"user", [](OptimiserItem&, OptimiserSettings& s, const std::string& t) { s.userName = t; }},
  };
  // Counts matches that don't overlap. The text searched for must not be empty, as the position
  // would then never advance.
  auto count = [](const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
  };
  for (const auto& t : texts)
    for (const auto& f : fields) {
      SCOPED_TRACE(std::string(t.name) + " in the " + f.name);
      std::vector<JobItem> items = Items();
      OptimiserSettings settings = Settings();
      for (JobItem& j : items) f.put(j.item, settings, t.text);
      // Both objects are handed to several layouts in turn, so the counts below depend on each
      // call replacing the pieces of the one before.
      OptimiserFile clean, dirty;
      ASSERT_TRUE(ComposeOptimiserFile(kOptimaV4, Job(), Items(), Settings(), clean));
      // Optima V4: as many line ends as the plain job, every record its full width.
      ASSERT_TRUE(ComposeOptimiserFile(kOptimaV4, Job(), items, settings, dirty));
      EXPECT_EQ(count(Joined(dirty.pieces), "\n"), count(Joined(clean.pieces), "\n"));
      EXPECT_EQ(count(Joined(dirty.pieces), "\r"), count(Joined(clean.pieces), "\r"));
      std::istringstream back(Joined(dirty.pieces));
      // Three items have an order, so three records must come back. A line end let through from a
      // text would split a record and change this number.
      EXPECT_EQ(ReadOptimisedFile(back, kMaxLabelsPerLine).size(), 3u) << "every piece's label line read back";
      // Perfect Cut: one line an item, each with its 18 separators.
      ASSERT_TRUE(ComposeOptimiserFile(kPerfectCut, Job(), items, settings, dirty));
      // Piece 0 is the header, so the items start at 1.
      for (std::size_t i = 1; i < dirty.pieces.size(); ++i) {
        EXPECT_EQ(count(dirty.pieces[i], "\n"), 1u) << dirty.pieces[i];
        // A semicolon in a text would add a nineteenth separator and shift the fields behind it.
        EXPECT_EQ(count(dirty.pieces[i], ";"), 18u) << dirty.pieces[i];
        EXPECT_EQ(count(dirty.pieces[i], ";N="), 1u) << "the pieces' key once: " << dirty.pieces[i];
      }
      // Easy Cut: the plain job's lines and tags.
      ASSERT_TRUE(ComposeOptimiserFile(kEasyCut, Job(), Items(), Settings(), clean));
      ASSERT_TRUE(ComposeOptimiserFile(kEasyCut, Job(), items, settings, dirty));
      EXPECT_EQ(count(Joined(dirty.pieces), "\n"), count(Joined(clean.pieces), "\n"));
      EXPECT_EQ(count(Joined(dirty.pieces), "<"), count(Joined(clean.pieces), "<"));
      // FastCUT: read back by CSV rules, the same number of fields, the user whole.
      ASSERT_TRUE(ComposeOptimiserFile(kFastCut, Job(), Items(), Settings(), clean));
      ASSERT_TRUE(ComposeOptimiserFile(kFastCut, Job(), items, settings, dirty));
      // The FastCUT file is one run of fields without line ends, so a break inside a text must not
      // survive.
      EXPECT_EQ(count(Joined(dirty.pieces), "\n"), 0u);
      const std::vector<std::string> read = CsvFields(Joined(dirty.pieces));
      EXPECT_EQ(read.size(), CsvFields(Joined(clean.pieces)).size());
      // Texts with a line break are excluded, since the break can't be kept in this format. The
      // others, quotes included, must come back unchanged from field 7.
      if (std::string(f.name) == "user" && t.text.find_first_of("\r\n") == std::string::npos) {
        EXPECT_EQ(read[7], t.text) << "the user's name reads back as stored";
      }
    }
}

TEST(OptimisedFile, TheWrittenV4FileReadsBackEachPiecesReference) {
  std::istringstream in(Fixture("job123-optimav4.ASC"));
  const std::vector<OptimisedLine> lines = ReadOptimisedFile(in, kMaxLabelsPerLine);
  ASSERT_EQ(lines.size(), 3u) << "the headers and shape lines are not records";
  EXPECT_EQ(lines[0].delref, 900001);
  EXPECT_EQ(lines[0].quantity, 2);
  EXPECT_EQ(lines[1].delref, 1234567890) << "a ten-digit reference whole, not its first digits";
  EXPECT_EQ(lines[1].quantity, 5);
  EXPECT_EQ(lines[2].delref, 42);
  EXPECT_EQ(lines[2].quantity, 1);
}

TEST(OptimisedFile, LinesAreCheckedBeforeTheyAreRead) {
  // Builds a record of blanks with the quantity in the 4 characters from offset 69 and the
  // reference in the 32 from offset 761. The quantity must be four characters long, or the later
  // columns would shift.
  auto line = [](std::string qty, std::string ref, std::size_t length = 825) {
    std::string s(length, ' ');
    s.replace(69, 4, qty);
    // The reference column ends at 761 + 32 = 793. A shorter record leaves it out, because
    // replacing from a position beyond the string's end throws.
    if (length >= 793) s.replace(761, 32, (ref + std::string(32, ' ')).substr(0, 32));
    return s;
  };
  // Labels are the expected pairs of reference and quantity; an empty list means that the line is
  // rejected or the reading ended before it. A blank quantity is accepted as 0, whereas a missing
  // or zero reference rejects the line.
  struct Case {
    std::string text;
    std::vector<std::pair<std::int64_t, int>> labels;
    const char* rule;
  } cases[] = {
      {line("   3", "****1234  "), {{1234, 3}}, "asterisks and blanks aside"},
      {line("    ", "55"), {{55, 0}}, "a blank quantity is 0"},
      {line("  3x", "55"), {}, "a quantity that is not digits"},
      {line("   3", "12ab"), {}, "a reference that is not digits"},
      {line("   3", "0"), {}, "reference 0"},
      {line("   3", ""), {}, "no reference"},
      {line("   3", "12345678901"), {}, "more digits than a reference holds"},
      {line("9999", "7"), {{7, kMaxLabelsPerLine}}, "the labels of a line are capped"},
      {line("   3", "", 501), {}, "a record too short to hold the reference"},
      {std::string(500, '1'), {}, "500 characters are not a record"},
      {line("   2", "8") + "\n\n" + line("   1", "9"), {{8, 2}}, "a blank line ends the reading"},
      {line("   2", "8") + "\r\n" + line("   1", "9") + "\r\n", {{8, 2}, {9, 1}}, "CR LF line ends"},
      {line("   2", "8") + "\n" + line("   1", "9") + "\n", {{8, 2}, {9, 1}}, "LF line ends"},
      {line("   2", "8") + "\r" + line("   1", "9") + "\r", {{8, 2}, {9, 1}}, "CR line ends"},
      {line("   2", "8") + "\r\r" + line("   1", "9"), {{8, 2}}, "a blank CR line ends the reading"},
      {"\xEF\xBB\xBF" + line("   2", "8") + "\r\n" + line("   1", "9"),
       {{8, 2}, {9, 1}},
       "a byte-order mark before the first line"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    std::vector<std::pair<std::int64_t, int>> got;
    for (const OptimisedLine& l : ReadOptimisedFile(in, kMaxLabelsPerLine)) got.emplace_back(l.delref, l.quantity);
    EXPECT_EQ(got, c.labels) << c.rule;
  }
}

// A line longer than the longest record is no record: it is named, and
// the records after it are read; a cut last line is named too.
TEST(OptimisedFile, ALongOrCutLineIsNamedAndTheRestIsRead) {
  // Replaces as many characters as the reference has, so the record stays 825 long.
  auto record = [](std::string qty, std::string ref) {
    std::string s(825, ' ');
    s.replace(69, 4, qty);
    s.replace(761, ref.size(), ref);
    return s;
  };
  // Counted from 1, the lines are the header, record 11, the 3000 characters, record 12 and a
  // record cut at 700. The cut one ends before offset 761 and so has lost its reference. The
  // header is not a record either, but it isn't reported as unused.
  std::istringstream in("header\r\n" + record("   2", "11") + "\r\n" + std::string(3000, 'x') + "\r\n" +
                        record("   1", "12") + "\r\n" + record("   4", "13").substr(0, 700));
  const OptimisedRead read = ReadOptimisedFileWhole(in, kMaxLabelsPerLine);
  std::vector<std::pair<std::int64_t, int>> got;
  for (const OptimisedLine& l : read.lines) got.emplace_back(l.delref, l.quantity);
  EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, int>>{{11, 2}, {12, 1}}));
  EXPECT_EQ(read.unused, (std::vector<int>{3, 5})) << "the long line and the cut last line";
  // Zero means that the input was read to its end.
  EXPECT_EQ(read.stoppedAt, 0);
}

// A line longer than any file holds ends the reading there: the records
// before it stay, and no more of it is read into memory.
TEST(OptimisedFile, AnOverlongLineIsNotReadIntoMemory) {
  // An endless line after one good record, counting what is taken from it.
  class Endless : public std::streambuf {
   public:
    // The get area must point into the member and not the parameter, which is gone after
    // construction. The first reads are served from this text, and underflow takes over once it is
    // used up.
    explicit Endless(std::string head) : head_(std::move(head)) {
      setg(head_.data(), head_.data(), head_.data() + head_.size());
    }
    std::size_t taken = 0;

   protected:
    // Called when the get area is empty: it offers the same 4096 characters again and counts them,
    // so taken measures the endless line without the first record.
    int_type underflow() override {
      // Ends the stream after 64 MiB, so a reader without a limit fails the check below and does
      // not run forever.
      if (taken > (std::size_t(64) << 20)) return traits_type::eof();
      taken += chunk_.size();
      setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
      return traits_type::to_int_type(chunk_[0]);
    }

   private:
    std::string head_;
    std::string chunk_ = std::string(4096, 'x');
  };
  std::string record(825, ' ');
  record.replace(69, 4, "   2");
  record.replace(761, 2, "77");
  Endless source(record + "\r\n");
  std::istream in(&source);
  std::vector<std::pair<std::int64_t, int>> got;
  for (const OptimisedLine& l : ReadOptimisedFile(in, kMaxLabelsPerLine)) got.emplace_back(l.delref, l.quantity);
  EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, int>>{{77, 2}}));
  // The limit is 1 MiB with room for two more chunks, since the stream is drawn on in blocks of
  // 4096 and may be a little ahead of the reader.
  EXPECT_LE(source.taken, (std::size_t(1) << 20) + 8192u) << "read no further than the longest line allowed";
  // A fresh source, because the first has been read past its record.
  Endless again(record + "\r\n");
  std::istream in2(&again);
  EXPECT_EQ(ReadOptimisedFileWhole(in2, kMaxLabelsPerLine).stoppedAt, 2) << "told where the reading stopped";
}

}  // namespace
}  // namespace didodevo::documents
