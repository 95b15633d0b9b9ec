/*
 * Builds one row of money per chosen department by walking the stock table once and letting a
 * visitor add amounts to that department's months. Walk does the filtering, progress, stopping and
 * rounding; the purchase and value runs supply the visitor, which positions its own store, size or
 * level tables for each item. The windows turn their lists into criteria, start one of the two
 * runs and print through a shared base, where the virtual Headings lets a window add lines. The
 * month order is shared by kMonths, Sums and DepartmentShape, so they must change together.
 */
#include "didodevo/reports/windows/stock_department_reports.h"

#include <array>
#include <map>

#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/reports/reptop50.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "helpers/pel3dll/dates.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// The columns in July to June order.
const char* const kMonths[12] = {"JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER",
                                 "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE"};

// A quantity of a size in the unit its stock is reckoned in.
double Measure(int type, double quantity, didodevo::STOCKSIZE& size) {
  // Types 1 and 5 are measured by area and type 4 by length: 10 pieces with a LENGTH of 6000 give
  // 10 * 6000 * 0.001 = 60. Other types keep the plain quantity. The size table must already stand
  // on the size concerned.
  if (type == 1 || type == 5) return quantity * size.GETAREA();
  if (type == 4) return quantity * stock::Number(size, "LENGTH") * 0.001;
  return quantity;
}

// One row's twelve month buckets, July first, and their running total. The year is not kept, so a
// period longer than twelve months adds both Julys into the same bucket.
struct Sums {
  std::array<double, 12> months{};
  double total = 0;
  // Both runs pass amounts already rounded to cents, so the total agrees with the months beside
  // it.
  void add(runtime::Date d, double amount) {
    months[MonthFromJuly(d.month())] += amount;
    total += amount;
  }
};

// Walks the counted items: visit(stock, its row's sums).
template <class Visit>
peldll::ReportRows Walk(const DepartmentCriteria& c, const peldll::RunProgress& progress, Visit visit) {
  peldll::ReportRows out;
  std::vector<Sums> sums(c.departments.size());
  std::map<int, size_t> rowOf;
  // The first row with a code keeps it: for codes 3, 5, 3 the stock of department 3 goes to row 0
  // and the last row stays at zero.
  for (size_t i = 0; i < c.departments.size(); ++i) rowOf.try_emplace(c.departments[i].second, i);
  didodevo::STOCK stock;
  // When the table or its order is not available the walk is skipped, but the rows below are still
  // made, all zero.
  if (stock.isOpen() && stock.setOrder("PTTYPE")) {
    const unsigned count = stock.keyCount();
    unsigned position = 0;
    for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1)) {
      if (!progress(++position, count)) {
        // Stopping leaves the loop but not the function: the sums reached so far are still
        // returned, marked as aborted.
        out.aborted = true;
        break;
      }
      const int depart = static_cast<int>(didodevo::stock::Number(stock, "DEPART"));
      const auto row = rowOf.find(depart);
      // Zero is tested apart from the lookup because Criteria gives code 0 to a list entry without
      // a number, so rowOf may hold it.
      if (depart == 0 || row == rowOf.end() || didodevo::stock::Inactive(stock) ||
          !didodevo::stock::Chosen(c.types, static_cast<int>(didodevo::stock::Number(stock, "TYPE"))))
        continue;
      // The visitor gets the table standing on this item and must not move it, since the loop
      // skips on from there.
      visit(stock, sums[row->second]);
    }
  }
  // Rows follow the order of the criteria, and a department without stock still gets one. The
  // fifteen values (name, twelve months, total, code) must match the columns of DepartmentShape.
  for (size_t i = 0; i < c.departments.size(); ++i) {
    peldll::ReportRow row{Value(c.departments[i].first)};
    for (double m : sums[i].months) row.emplace_back(runtime::Round(m, 2));
    row.emplace_back(runtime::Round(sums[i].total, 2));
    row.emplace_back(static_cast<double>(c.departments[i].second));
    out.rows.push_back(std::move(row));
  }
  return out;
}

// Both ends of the period count. A blank date is ruled out first, so undated moves are left out.
bool InPeriod(const DepartmentCriteria& c, runtime::Date d) { return !d.isBlank() && d >= c.start && d <= c.end; }

}  // namespace

const peldll::ReportStructure& DepartmentShape() {
  static const peldll::ReportStructure shape = [] {
    using peldll::ReportColumn;
    // The field named CLIENT holds the department's name here; its code is in the closed column
    // DEPART at the end.
    peldll::ReportStructure s{ReportColumn("CLIENT", 'C', 40, 0, "Department")};
    for (const char* m : kMonths) {
      s.push_back(ReportColumn(m, 'N', 12, 2, runtime::Proper(m)).Spec(peldll::Dollar12).Total(1));
    }
    s.push_back(ReportColumn("TOTAL", 'N', 12, 2, "Total").Spec(peldll::Dollar12).Total(1));
    s.push_back(ReportColumn("DEPART", 'N', 6, 0, "Department").Spec(peldll::Numeric6).Closed().Total(0));
    return s;
  }();
  return shape;
}

// From 15 July to 20 September this gives 31 July and 31 August; 30 September falls after the end,
// so the last part month has no date. A blank start or end gives no dates.
std::vector<runtime::Date> ValueDates(runtime::Date start, runtime::Date end) {
  std::vector<runtime::Date> dates;
  if (start.isBlank() || end.isBlank()) return dates;
  // Each month's date from its own first day: a date carried on from the
  // last would keep a short month's day number (30 October after 30
  // September).
  const runtime::Date first = runtime::Date::FromYmd(start.year(), start.month(), 1);
  for (int k = 0;; ++k) {
    const runtime::Date d = didodevo::settings::ENDOFMONTH(first.addMonths(k));
    if (d > end) break;
    dates.push_back(d);
  }
  return dates;
}

peldll::ReportRows RunDepartmentPurchases(const DepartmentCriteria& c, const peldll::RunProgress& progress) {
  didodevo::STORE byProduct, byItem;
  // Two handles on the same table, each in its own order, let moves be found by product or by
  // size. If one cannot be set up, just the types that depend on it add nothing.
  const bool products = byProduct.isOpen() && byProduct.setOrder("STOCKIN");
  const bool items = byItem.isOpen() && byItem.setOrder("STOCKITEMI");
  return Walk(c, progress, [&](didodevo::STOCK& stock, Sums& sums) {
    const int type = static_cast<int>(didodevo::stock::Number(stock, "TYPE"));
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    if (type == 2 || type == 3) {
      if (!products) return;
      for (bool on = byProduct.seek(Value(runtime::Str(ref, 4))); on && !byProduct.eof(); on = byProduct.skip(1)) {
        // The seek finds the first move of the product and the order keeps its moves together, so
        // a different reference means they are done. Without this test the loop would run on into
        // other products.
        if (stock::Number(byProduct, "PRODUCTREF") != ref) break;
        const runtime::Date d = byProduct.fieldGet("MOVEDATE").date();
        if (InPeriod(c, d))
          sums.add(d, runtime::Round(stock::Number(byProduct, "QUANTITY") * stock::Number(byProduct, "STOCKRATE"), 2));
      }
      return;
    }
    if (!items) return;
    didodevo::ISTOCKSIZE sizes(ref);
    // The loop relies on the constructor having placed the table on the item's first size, as
    // there is no goTop here.
    for (bool size = sizes.isOpen() && !sizes.eof(); size && !sizes.eof(); size = sizes.skip(1)) {
      if (stock::Inactive(sizes)) continue;
      const double code = stock::Number(sizes, "ITEMCODE");
      for (bool on = byItem.seek(Value(runtime::Str(code, 6))); on && !byItem.eof(); on = byItem.skip(1)) {
        if (stock::Number(byItem, "ITEMCODE") != code) break;
        const runtime::Date d = byItem.fieldGet("MOVEDATE").date();
        const double quantity = stock::Number(byItem, "QUANTITY");
        if (!InPeriod(c, d) || quantity == 0) continue;
        const double measure = Measure(type, quantity, sizes);
        // Each move is rounded before it is added: 3 pieces of 2.5 square metres at 12.345 make
        // 92.5875, added as 92.59.
        if (measure != 0) sums.add(d, runtime::Round(measure * stock::Number(byItem, "STOCKRATE"), 2));
      }
    }
  });
}

peldll::ReportRows RunDepartmentValues(const DepartmentCriteria& c, const peldll::RunProgress& progress) {
  didodevo::STORE takes;
  const bool counted = takes.isOpen() && takes.setOrder("STOCKT2");
  didodevo::STOCKLEVEL ledger;
  const std::vector<runtime::Date> dates = ValueDates(c.start, c.end);
  return Walk(c, progress, [&](didodevo::STOCK& stock, Sums& sums) {
    const int type = static_cast<int>(didodevo::stock::Number(stock, "TYPE"));
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    if (type == 2 || type == 3) {
      // Valued only on a day the item was counted, at its quantity now.
      for (const runtime::Date d : dates) {
        // The key joins the reference in four places and the date as year, month, day: item 57 on
        // 31 July 2024 is "  57" followed by "20240731". Finding the record is enough; nothing is
        // read from it.
        if (counted && takes.seek(Value(runtime::Str(ref, 4) + runtime::DTOS(d))))
          sums.add(d, runtime::Round(
                          didodevo::stock::Number(stock, "QUANTITY") * didodevo::stock::Number(stock, "PURCHASE"), 2));
      }
      return;
    }
    didodevo::ISTOCKSIZE sizes(ref);
    if (!sizes.isOpen()) return;
    for (const runtime::Date d : dates) {
      // A size's level price stands for the item's later sizes on that date.
      double price = didodevo::stock::Number(stock, "PURCHASE");
      // The same sizes are walked again for each date, so each walk must go back to the top;
      // otherwise the second date would start at the end of the table.
      for (bool size = sizes.goTop(); size && !sizes.eof(); size = sizes.skip(1)) {
        if (stock::Inactive(sizes)) continue;
        const stock::LevelOn level = stock::StoredLevelOn(ledger, d, stock::Number(sizes, "ITEMCODE"), false, false);
        // This comes before the price is taken, so a size with no stock does not pass its price on
        // to later sizes.
        if (level.balance == 0) continue;
        // With a PURCHASE of 20 and level prices of 0, 25 and 0, three sizes in stock are valued
        // at 20, 25 and 25. The next date starts from 20 again.
        if (level.price != 0) price = level.price;
        const double measure = Measure(type, level.balance, sizes);
        if (measure != 0) sums.add(d, runtime::Round(measure * price, 2));
      }
    }
  });
}

REPSTOCKDEPARTMENTBASE::REPSTOCKDEPARTMENTBASE(QObject* owner) : ReportCentre(owner) {
  cReportName = kDepartmentLayout;
  lNoGraph = true;
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox2("Department", departments, 0);
  runtime::Array types = stock::StockTypeChoices(true);
  SetListBox3("Stock Type", types, 0);
  SetDatesThisYear();
}

DepartmentCriteria REPSTOCKDEPARTMENTBASE::Criteria() {
  DepartmentCriteria c;
  c.start = sDate();
  c.end = eDate();
  const runtime::Array chosen = ListBoxSelection2();
  // Walks the list itself and not the chosen values, because the row needs the entry's text as
  // well as its code, in list order.
  for (int i = 0; i < oListBox2->count(); ++i) {
    const Value v = peldll::ListItemValue(oListBox2->item(i));
    if (!peldll::IsInList(v, chosen)) continue;
    c.departments.emplace_back(runtime::Trim(oListBox2->item(i)->text().toStdString()),
                               v.isNumber() ? static_cast<int>(v.number()) : 0);
  }
  c.types = stock::Codes(ListBoxSelection3());
  return c;
}

runtime::Array REPSTOCKDEPARTMENTBASE::Headings() {
  return {Value(windowTitle().toStdString()), Value(runtime::DTOC(sDate()) + " to " + runtime::DTOC(eDate()))};
}

bool REPSTOCKDEPARTMENTBASE::PrintReport(int mode) {
  oReportServer = std::make_unique<didodevo::REPTOP50>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  runtime::Array headings{Value(peldll::LicenceName())};
  // Headings is virtual, so the purchase window prints licence name, branch, title and period, and
  // the value window the same without the branch.
  for (const Value& h : Headings()) headings.push_back(h);
  // The layout's base name names an exported file.
  peldll::AEmailgoprint({Value(windowTitle().toStdString())}, 1, cReportName, mode, headings, "repsps", 1, false);
  oReportServer.reset();
  return true;
}

REPSTOCKDEPARTMENTPURCHASE::REPSTOCKDEPARTMENTPURCHASE(QObject* owner) : REPSTOCKDEPARTMENTBASE(owner) {
  setObjectName("REPSTOCKDEPARTMENTPURCHASE");
  setWindowTitle("Stock - Purchases");
  cExportName = "Stock - Purchases";
}

void REPSTOCKDEPARTMENTPURCHASE::ProcessButton() {
  const DepartmentCriteria criteria = Criteria();
  (void)Run(DepartmentShape(),
            [&](const peldll::RunProgress& progress) { return RunDepartmentPurchases(criteria, progress); });
}

bool REPSTOCKDEPARTMENTPURCHASE::PrintReport(int mode) {
  SELECTAll();
  return REPSTOCKDEPARTMENTBASE::PrintReport(mode);
}

runtime::Array REPSTOCKDEPARTMENTPURCHASE::Headings() {
  // Without a branch list or a current entry the line is empty but still present, which keeps the
  // title and period in their places.
  const QListWidgetItem* branch = oListBox1 != nullptr ? oListBox1->currentItem() : nullptr;
  runtime::Array h{Value(branch != nullptr ? branch->text().trimmed().toStdString() : std::string())};
  for (const Value& v : REPSTOCKDEPARTMENTBASE::Headings()) h.push_back(v);
  return h;
}

REPSTOCKDEPARTMENTVALUE::REPSTOCKDEPARTMENTVALUE(QObject* owner) : REPSTOCKDEPARTMENTBASE(owner) {
  setObjectName("REPSTOCKDEPARTMENTVALUE");
  setWindowTitle("Stock - Value");
  cExportName = "Stock - Value";
}

void REPSTOCKDEPARTMENTVALUE::ProcessButton() {
  const DepartmentCriteria criteria = Criteria();
  (void)Run(DepartmentShape(),
            [&](const peldll::RunProgress& progress) { return RunDepartmentValues(criteria, progress); });
}

}  // namespace didodevo::reports
