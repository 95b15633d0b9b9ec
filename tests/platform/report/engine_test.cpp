// The layout engine's placing rules on small layouts of a 100 mm page: a
// group header moves with its first row, page totals, growing text, forced
// page breaks, the page header left off the first page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/page_painter.h"

#include <QTemporaryDir>

#include <algorithm>

#include "platform/report/layout_json.h"
#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"
#include "tests/platform/report/report_fixture.h"

using namespace report;
using namespace report_test;

namespace {

class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    folder_ = dir_.path().toStdString();
  }

  // Rows of (group, number, text).
  void rows(const std::vector<std::tuple<std::string, int, std::string>>& rows) {
    Rows t;
    t.fields = {{"G", 'C', 10, 0}, {"N", 'N', 5, 0}, {"T", 'M', 10, 0}};
    for (const auto& [g, n, text] : rows)
      t.rows.push_back({runtime::Value(g), runtime::Value(n), runtime::Value(text)});
    WriteTable(folder_ + "/rows.dbf", t);
  }

  // Renders a layout of a 100 x 100 mm page with 10 mm margins over rows.dbf;
  // body is the JSON of the body section, rest more top-level keys.
  Document render(const std::string& body, const std::string& rest = "") {
    const std::string json = R"json({"glassReport": 1, "page": {"size": "custom", "width": 100, "height": 100},
      "sources": [{"alias": "R", "file": "rows.dbf"}],)json" +
                             rest + R"json( "body": )json" + body + "}";
    Layout layout;
    const Status parsed = ParseLayout(json, "test.rpt", &layout);
    EXPECT_TRUE(parsed.ok()) << parsed.message();
    Report r;
    r.openLayout(layout, folder_ + "/test.rpt", folder_);
    const Status s = r.connect();
    EXPECT_TRUE(s.ok()) << s.message();
    Document doc;
    r.render(&doc);
    return doc;
  }

  // The texts on page p (0-based), top to bottom.
  static std::vector<std::string> texts(const Document& doc, size_t p) {
    std::vector<std::pair<double, std::string>> at;
    for (const Item& item : doc.pages.at(p).items) {
      if (const auto* t = std::get_if<TextItem>(&item)) at.emplace_back(t->box.y, runtime::AllTrim(t->text));
    }
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [y, t] : at) out.push_back(t);
    return out;
  }
  static const TextItem* find(const Document& doc, const std::string& text) {
    for (const Page& p : doc.pages) {
      for (const Item& item : p.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && runtime::AllTrim(t->text) == text) return t;
      }
    }
    return nullptr;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

const char* kGrouped = R"json({"source": "R",
  "groups": [{"name": "g", "expression": "G",
              "header": {"height": 10, "elements": [{"type": "expression", "expression": "\"Group \" + G"}]}}],
  "detail": {"height": 10, "elements": [{"type": "expression", "expression": "\"Row \" + NTRIM(N)"}]}})json";

TEST_F(Engine, AGroupHeaderMovesToTheNextPageWithItsFirstRow) {
  // 80 mm of body: header A and six rows fill 70 mm; header B would fit in
  // the last 10 mm but its first row would not.
  rows({{"A", 1, ""}, {"A", 2, ""}, {"A", 3, ""}, {"A", 4, ""}, {"A", 5, ""}, {"A", 6, ""}, {"B", 7, ""}});
  const Document doc = render(kGrouped);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(texts(doc, 0).back(), "Row 6");
  EXPECT_EQ(texts(doc, 1), (std::vector<std::string>{"Group B", "Row 7"}));
}

TEST_F(Engine, PageTotalsStartAgainOnEveryPage) {
  std::vector<std::tuple<std::string, int, std::string>> r;
  for (int n = 1; n <= 10; ++n) r.emplace_back("A", n, "");
  rows(r);
  // Body 80 mm less a 10 mm footer: seven rows of 10 mm to a page.
  const Document doc = render(
      R"json({"source": "R", "detail": {"height": 10, "elements": [{"type": "field", "field": "N"}]}})json",
      R"json( "totals": [{"name": "pageSum", "expression": "N", "reset": "page"}, {"name": "all", "expression": "N"}],
          "pageFooter": {"height": 10, "elements": [
            {"type": "expression", "expression": "\"Page sum \" + NTRIM(pageSum) + \" of \" + NTRIM(all)", "w": 80}]},)json");
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(texts(doc, 0).back(), "Page sum 28 of 28");  // 1 + ... + 7
  EXPECT_EQ(texts(doc, 1).back(), "Page sum 27 of 55");  // 8 + 9 + 10
}

TEST_F(Engine, GrowingTextPushesWhatIsBelowItAndItsBand) {
  const std::string longText = "A note long enough to need several lines in a box only thirty millimetres wide.";
  rows({{"A", 1, longText}, {"A", 2, "short"}});
  const Document doc = render(R"json({"source": "R", "detail": {"height": 12, "elements": [
      {"type": "field", "field": "T", "x": 0, "y": 0, "w": 30, "h": 5, "grow": true},
      {"type": "expression", "expression": "\"under \" + NTRIM(N)", "x": 0, "y": 6, "w": 30, "h": 5}]}})json");
  const TextItem* note = find(doc, longText);
  const TextItem* under1 = find(doc, "under 1");
  const TextItem* under2 = find(doc, "under 2");
  ASSERT_TRUE(note && under1 && under2);
  const double growth = note->box.h - 5;
  EXPECT_GT(growth, 5);  // more than one extra line
  EXPECT_NEAR(under1->box.y, note->box.y + 6 + growth, 1e-9);
  // The second row's band starts below the grown first one.
  EXPECT_NEAR(find(doc, "short")->box.y, note->box.y + 12 + growth, 1e-9);
  EXPECT_NEAR(find(doc, "short")->box.h, 5, 1e-9);  // short text keeps its box
}

// Notes are kept as RTF: a field, an expression over it and the sheet all
// show the note's text, never its markup; plain text shows as it stands.
TEST_F(Engine, ARichTextNotePrintsAsItsText) {
  struct Case {
    const char* name;
    std::string stored;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"rtf note", R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\pard\f0\fs20 Deliver to rear entrance\par})",
       "Deliver to rear entrance"},
      {"formatted", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard{\b Fragile} \'96 {\i call first}\par})",
       "Fragile \xe2\x80\x93 call first"},
      {"braces as text", R"({\rtf1\ansi\pard Gate \{B\}\par})", "Gate {B}"},
      {"plain", "{not rtf} stays", "{not rtf} stays"},
  };
  std::vector<std::tuple<std::string, int, std::string>> r;
  for (const Case& c : cases) r.emplace_back("A", static_cast<int>(r.size()), c.stored);
  rows(r);
  const Document doc = render(R"json({"source": "R", "detail": {"height": 12, "elements": [
      {"type": "field", "field": "T", "x": 0, "y": 0, "w": 80, "h": 5, "caption": "Note"},
      {"type": "expression", "expression": "ALLTRIM(T)", "x": 0, "y": 6, "w": 80, "h": 5, "caption": "Again"}]}})json");
  const std::vector<std::string> shown = texts(doc, 0);
  ASSERT_EQ(shown.size(), 2 * cases.size());
  ASSERT_EQ(doc.sheet.rows.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(shown[2 * i], cases[i].shown) << cases[i].name << " (field)";
    EXPECT_EQ(shown[2 * i + 1], cases[i].shown) << cases[i].name << " (expression)";
    EXPECT_EQ(runtime::AllTrim(doc.sheet.rows[i].cells.at(0).text()), cases[i].shown) << cases[i].name << " (sheet)";
  }
}

// A field that asks for it prints the note's formatting: the page keeps the
// stored RTF beside the text it reads, and the bold and the larger size
// are drawn; a plain text in such a field prints as it stands.
TEST_F(Engine, ARichTextFieldPrintsTheNotesFormattingWhenTheLayoutAsks) {
  const std::string note = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f0\fs40{\b FRAGILE} call first\par})";
  rows({{"A", 1, note}, {"A", 2, "plain words"}});
  const auto page = [&](bool rich) {
    return render(std::string(R"json({"source": "R", "detail": {"height": 20, "elements": [
      {"type": "field", "field": "T", "x": 0, "y": 0, "w": 120, "h": 15, "richText": )json") +
                  (rich ? "true" : "false") + "}]}}");
  };
  const Document rich = page(true);
  const TextItem* formatted = find(rich, "FRAGILE call first");
  ASSERT_NE(formatted, nullptr) << "the text it reads stays for the sheet and the searches";
  EXPECT_EQ(formatted->rtf, note);
  const TextItem* plain = find(rich, "plain words");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->rtf.empty());
  const Document flat = page(false);
  ASSERT_NE(find(flat, "FRAGILE call first"), nullptr);
  EXPECT_TRUE(find(flat, "FRAGILE call first")->rtf.empty()) << "only where the layout asks";
  // Drawn: the 20-point note with its bold word inks far more than in the
  // layout's small plain font.
  const auto ink = [](const Page& p) {
    QImage img(static_cast<int>(p.width * 4), static_cast<int>(p.height * 4), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    PaintPageScaled(painter, p, 4);
    painter.end();
    long dark = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    return dark;
  };
  EXPECT_GT(ink(rich.pages.at(0)), 2 * ink(flat.pages.at(0)));
}

TEST_F(Engine, ABandAsksForItsOwnPage) {
  rows({{"A", 1, ""}, {"B", 2, ""}, {"C", 3, ""}});
  const Document doc = render(R"json({"source": "R",
    "groups": [{"name": "g", "expression": "G",
                "footer": {"height": 5, "newPageAfter": true, "elements": [{"type": "text", "text": "end"}]}}],
    "detail": {"height": 5, "elements": [{"type": "field", "field": "G"}]}})json");
  // One group a page, and no empty page after the last.
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(texts(doc, 1), (std::vector<std::string>{"B", "end"}));
}

TEST_F(Engine, ThePageHeaderCanBeLeftOffTheFirstPage) {
  std::vector<std::tuple<std::string, int, std::string>> r;
  for (int n = 1; n <= 12; ++n) r.emplace_back("A", n, "");
  rows(r);
  const Document doc =
      render(R"json({"source": "R", "detail": {"height": 10, "elements": [{"type": "field", "field": "N"}]}})json",
             R"json( "pageHeaderOnFirstPage": false,
          "pageHeader": {"height": 10, "elements": [{"type": "page", "text": "continued, page {page} of {pages}", "w": 80}]},)json");
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(texts(doc, 0).front(), "1");
  EXPECT_EQ(texts(doc, 1).front(), "continued, page 2 of 2");
}

TEST_F(Engine, AnEmptyReportStillPrintsItsFrame) {
  rows({});
  const Document doc =
      render(kGrouped, R"json( "reportFooter": {"height": 5, "elements": [{"type": "text", "text": "No rows"}]},)json");
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(texts(doc, 0), std::vector<std::string>{"No rows"});
}

// Pages reach an output as each is finished, numbered with the count of the
// whole document, and an output that fails stops the rendering there.
TEST_F(Engine, PagesGoOutOneByOneAndAFailedOutputStopsThem) {
  std::vector<std::tuple<std::string, int, std::string>> r;
  for (int n = 1; n <= 30; ++n) r.emplace_back("A", n, "");
  rows(r);
  const std::string json = R"json({"glassReport": 1, "page": {"size": "custom", "width": 100, "height": 100},
    "sources": [{"alias": "R", "file": "rows.dbf"}],
    "pageHeader": {"height": 10, "elements": [{"type": "page", "text": "{page}/{pages}", "w": 80}]},
    "body": {"source": "R", "detail": {"height": 10, "elements": [{"type": "field", "field": "N"}]}}})json";
  Layout layout;
  ASSERT_TRUE(ParseLayout(json, "test.rpt", &layout).ok());
  Report rep;
  rep.openLayout(layout, folder_ + "/test.rpt", folder_);
  ASSERT_TRUE(rep.connect().ok());

  struct Sink : DocumentSink {
    bool begin(const std::string&, const Sheet&) override { return true; }
    bool page(Page&& p) override {
      seen.push_back(texts(Document{"", {std::move(p)}, {}}, 0).front());
      return static_cast<int>(seen.size()) < stopAfter;
    }
    bool sheetRow(SheetRow&&) override {
      ++sheetRows;
      return true;
    }
    int stopAfter = 1000;
    int sheetRows = 0;
    std::vector<std::string> seen;
  } all, first;
  ASSERT_TRUE(rep.source()(all));
  // 80 mm of body: a 10 mm header and 7 rows a page.
  EXPECT_EQ(all.seen, (std::vector<std::string>{"1/5", "2/5", "3/5", "4/5", "5/5"}));
  EXPECT_EQ(all.sheetRows, 30);
  first.stopAfter = 1;
  EXPECT_FALSE(rep.source()(first));
  EXPECT_EQ(first.seen, std::vector<std::string>{"1/5"});
  EXPECT_LT(first.sheetRows, 30) << "rendering went on after the output failed";
}

}  // namespace
