#pragma once
// The report-centre tests' fixture: the application fixture's folders and
// boxes, a work folder with the templates, and a small report window of
// the tests' own ("Stock On Hand"): a stock-type list and a date range as
// criteria, a run over rows held by the test, a work table "reptest.dbf"
// and the layout "reptest" when a test writes it.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_centre.h"
#include "peldll/tables/column_formats.h"
#include "peldll/tables/report_server.h"
#include "peldll/tables/reports.h"
#include "peldll/tables/table_desc.h"
#include "peldll/tables/work_folder.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/peldll/app/app_fixture.h"

namespace report_testing {

inline constexpr peldll::ColumnFormat RepTest_PRODUCT = peldll::OwnFormat("PRODUCT", "Product", "", 'C', 30);
inline constexpr peldll::ColumnFormat RepTest_TYPE = peldll::OwnFormat("TYPE", "Type", "", 'N', 2);
inline constexpr peldll::ColumnFormat RepTest_QTY = peldll::OwnFormat("QTY", "Qty", "", 'N', 8);
inline constexpr peldll::ColumnFormat RepTest_VALUE = peldll::OwnFormat("VALUE", "Value", "", 'N', 12, 2);

// The work table of the tests' report.
class RepTest : public peldll::ReportServer {
 public:
  RepTest() : ReportServer(Description()) { Init(); }
  static const peldll::TableDesc& Description() {
    static const peldll::TableDesc desc{"RepTest",
                                        "reptest.dbf",
                                        peldll::Folder::Report,
                                        false,
                                        0,
                                        {peldll::Col("PRODUCT", RepTest_PRODUCT), peldll::Col("TYPE", RepTest_TYPE),
                                         peldll::Col("QTY", RepTest_QTY), peldll::Col("VALUE", RepTest_VALUE)},
                                        {}};
    return desc;
  }
};

struct StockRow {
  std::string product;
  int type;
  double qty;
  double value;
};

inline runtime::Array Pairs(std::initializer_list<std::pair<const char*, int>> pairs) {
  runtime::Array out;
  for (const auto& [text, value] : pairs) out.emplace_back(runtime::Array{runtime::Value(text), runtime::Value(value)});
  return out;
}

// The tests' report, as a report of the program is written: its criteria,
// its row shape, and its run (criteria in, rows out) beside the window.
struct StockCriteria {
  runtime::Array types;  // the chosen stock types; empty: every type
};

inline peldll::ReportStructure StockShape(int totalMode = 1) {
  return {
      peldll::ReportColumn("PRODUCT", 'C', 30, 0, "Product").Width(150),
      peldll::ReportColumn("TYPE", 'N', 2, 0, "Type").Total(0),
      peldll::ReportColumn("QTY", 'N', 8, 0, "Qty").Spec(peldll::Numeric8).Total(totalMode),
      peldll::ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(totalMode),
  };
}

inline peldll::ReportRows RunStock(const std::vector<StockRow>& source, const StockCriteria& criteria,
                                   const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  for (size_t i = 0; i < source.size(); ++i) {
    if (!progress(static_cast<unsigned>(i) + 1, static_cast<unsigned>(source.size()))) {
      out.aborted = true;
      break;
    }
    const StockRow& r = source[i];
    if (!peldll::IsInList(runtime::Value(r.type), criteria.types)) continue;
    out.rows.push_back(
        {runtime::Value(r.product), runtime::Value(r.type), runtime::Value(r.qty), runtime::Value(r.value)});
  }
  return out;
}

// The tests' report window.
class StockReport : public peldll::ReportCentre {
 public:
  explicit StockReport(QObject* owner = nullptr) : ReportCentre(owner) {
    setWindowTitle("Stock On Hand");
    cReportName = "reptest";
    runtime::Array types = Pairs({{"Float", 1}, {"Toughened", 2}, {"Laminated", 3}});
    SetListBox1("Stock Type", types, 0);
    SetDatesThisMOnth();
  }

  std::vector<StockRow> source;
  // Runs before each source record with its index (tests post events here).
  std::function<void(int)> beforeRecord;
  std::vector<runtime::Array> mailed;
  int printMode = -1;
  int totalMode = 1;  // of QTY and VALUE

  void ProcessButton() override {
    Run(StockShape(totalMode), [this](const peldll::RunProgress& progress) {
      // The selection is captured as the run starts (SetForProcess).
      return RunStock(source, StockCriteria{aListBoxSelection1}, [&](unsigned position, unsigned count) {
        if (beforeRecord) beforeRecord(static_cast<int>(position) - 1);
        return progress(0, count);
      });
    });
  }

  bool PrintReport(int mode) override {
    printMode = mode;
    oReportServer = std::make_unique<RepTest>();
    if (!ReportCentre::PrintReport(mode)) return false;
    peldll::AEmailgoprint({runtime::Value("Stock On Hand")}, 1, cReportName, mode,
                          {runtime::Value(peldll::LicenceName()), runtime::Value("Stock On Hand"),
                           runtime::Value(DateRangeLabel()), runtime::Value(cListBoxReportLabel)},
                          cReportName, 1, false);
    return true;
  }

  void ExportMail(const runtime::Array& params) override { mailed.push_back(params); }
};

class ReportCentreTest : public apptest::AppTest {
 protected:
  ReportCentreTest() {
    peldll::SetWorkFolder(data_.sub("work"));
    EXPECT_TRUE(peldll::MakeTemplate(RepTest::Description(), peldll::WorkFolder()).ok());
    app_.cLicenceName = "Harbour Glass";
  }

  // Six rows of three stock types.
  static std::vector<StockRow> Stock() {
    return {{"Clear 4mm", 1, 10, 100.5}, {"Clear 6mm", 1, 5, 80}, {"Tough 6mm", 2, 3, 120},
            {"Tough 10mm", 2, 1, 95.25}, {"Lam 6.38", 3, 7, 210}, {"Lam 10.38", 3, 2, 99.75}};
  }

  // The rows of a table in the report data folder: one text per row of the
  // named fields' trimmed values joined by "|".
  std::vector<std::string> WorkRows(const std::string& file, const std::vector<std::string>& fields) {
    xbase::Table t;
    EXPECT_TRUE(t.open(pel3dll::SetRepPath() + file).ok());
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip(1)) {
      std::string row;
      for (size_t i = 0; i < fields.size(); ++i) {
        const runtime::Value v = t.fieldGet(t.fieldPos(fields[i]));
        if (i > 0) row += "|";
        row += v.isNumber() ? runtime::NTrim(v.number()) : runtime::AllTrim(v.text());
      }
      rows.push_back(row);
    }
    return rows;
  }

  // The grid's rows as "PRODUCT|QTY".
  static std::vector<std::string> GridRows(peldll::ReportCentreBase& w) {
    std::vector<std::string> rows;
    xbase::MemTable* t = w.Table();
    if (!t) return rows;
    for (t->goTop(); !t->eof(); t->skip(1)) {
      rows.push_back(runtime::AllTrim(t->fieldGet(1).text()) + "|" + runtime::NTrim(t->fieldGet("QTY").number()));
    }
    return rows;
  }

  // Selects rows by record number, as the user's clicks do.
  static void Select(peldll::ReportCentreBase& w, const std::vector<uint32_t>& recnos) {
    for (uint32_t r : recnos) w.Browser()->selectRecord(r, true);
    w.RowSelect(w.Browser()->selectionRowCount());
  }
};

}  // namespace report_testing
