/*
 * Lists the stock held at one date, with one row per item for types 2 and 3 and one row per active
 * size for the rest. RunStockOnHand walks the stock table, filters by type and department, and
 * takes quantities from the item itself when it was counted on that date, or from the stored level
 * of each size. The window reads its choices into criteria as ProcessButton starts, and
 * PrintReport later sends the listed rows through the work table REPSOH.
 */
#include "didodevo/reports/windows/stock_on_hand.h"

#include "didodevo/data/reports/repsoh.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_level.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/data/stock/store.h"
#include "didodevo/stock/stock_balances.h"
#include "didodevo/stock/windows/stock_report_common.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/tables/column_formats.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::reports {

namespace {

using runtime::Value;

// Positions within a row, which must follow the columns of OnHandShape one for one: kCost is 5,
// and COST is the sixth column. A column added in one place alone would put later values under the
// wrong headings.
enum Column { kName, kThick, kSize, kDepart, kPieces, kCost, kMetres, kValue, kMin, kMax, kReorder, kOnOrder };

}  // namespace

const peldll::ReportStructure& OnHandShape() {
  using peldll::ReportColumn;
  static const peldll::ReportStructure shape = {
      ReportColumn("STOCKNAME", 'C', 50, 0, "Stock").Width(185),
      ReportColumn("THICK", 'C', 8, 0, "Thick"),
      ReportColumn("SIZE", 'C', 15, 0, "Size"),
      ReportColumn("DEPART", 'C', 20, 0, "Department"),
      ReportColumn("PIECES", 'N', 8, 0, "Quantity").Spec(peldll::Numeric8).Total(1),
      ReportColumn("COST", 'N', 12, 2, "Cost").Spec(peldll::Dollar12).Total(0),
      ReportColumn("METRES", 'N', 12, 4, "Volume").Spec(peldll::Percent12).Total(1),
      ReportColumn("VALUE", 'N', 12, 2, "Value").Spec(peldll::Dollar12).Total(1),
      ReportColumn("MINQTY", 'N', 8, 0, "Minimum").Spec(peldll::Numeric8).Total(0),
      ReportColumn("MAXQTY", 'N', 8, 0, "Maximum").Spec(peldll::Numeric8).Total(0),
      ReportColumn("REORDER", 'N', 8, 0, "Re Order").Spec(peldll::Numeric8).Total(0),
      ReportColumn("ONORDER", 'N', 8, 0, "On Order").Spec(peldll::Numeric8).Total(1),
  };
  return shape;
}

peldll::ReportRows RunStockOnHand(const OnHandCriteria& c, const peldll::RunProgress& progress) {
  peldll::ReportRows out;
  didodevo::STOCKLOOKUP stock;
  didodevo::STOCKLEVEL ledger;
  didodevo::STORE store;
  if (!stock.isOpen() || !stock.setOrder("PTTYPE")) return out;
  // A store table that cannot be used does not end the run: items of types 2 and 3 are then listed
  // without quantities, and sizes are not affected.
  const bool takes = store.isOpen() && store.setOrder("STOCKT2");
  const runtime::Array& departments = didodevo::ASTOCKDEPARTMENT();
  const unsigned count = stock.keyCount();
  unsigned position = 0;
  for (bool more = stock.goTop(); more && !stock.eof(); more = stock.skip(1)) {
    if (!progress(++position, count)) {
      // The rows gathered before the stop are still returned, with the flag to tell them from a
      // full list.
      out.aborted = true;
      break;
    }
    const double type = didodevo::stock::Number(stock, "TYPE");
    const double depart = didodevo::stock::Number(stock, "DEPART");
    if (didodevo::stock::Inactive(stock) || !didodevo::stock::Chosen(c.types, static_cast<int>(type)) ||
        !stock::Chosen(c.departments, static_cast<int>(depart)))
      continue;
    const double ref = didodevo::stock::Number(stock, "PRODUCTREF");
    const double stakeValue = didodevo::stock::Number(stock, "STAKEVAL");
    // A STAKEVAL other than zero decides the cost of the item and all its sizes. Otherwise a
    // size's level price comes first and PURCHASE last: with PURCHASE 20 and a level price of 25 a
    // size costs 25, but with STAKEVAL 18 it costs 18.
    const double itemCost = stakeValue != 0 ? stakeValue : didodevo::stock::Number(stock, "PURCHASE");
    const std::string name = runtime::AllTrim(stock.STOCKDISPLAY(true));
    const std::string departName = stock::CodeText(departments, static_cast<int>(depart));
    if (type == 2 || type == 3) {
      // The row is added whether or not a count is found, so an uncounted item shows its name,
      // department and cost, with the other columns as BlankRow left them. The zero and last stock
      // take options are not consulted for these types.
      peldll::ReportRow row = stock::BlankRow(OnHandShape());
      row[kName] = Value(name);
      row[kDepart] = Value(departName);
      row[kCost] = Value(itemCost);
      // Counted on the day: the item's own quantities stand.
      if (takes && store.seek(Value(runtime::Str(ref, 4) + runtime::DTOS(c.asAt)))) {
        const double quantity = didodevo::stock::Number(stock, "QUANTITY");
        row[kPieces] = Value(quantity);
        // These types have no area or length to apply, so the volume is the quantity itself.
        row[kMetres] = Value(quantity);
        row[kValue] = Value(runtime::Round(quantity * itemCost, 2));
        row[kMin] = Value(didodevo::stock::Number(stock, "MINQTY"));
        row[kMax] = Value(didodevo::stock::Number(stock, "MAXQTY"));
        row[kReorder] = Value(didodevo::stock::Number(stock, "REORDER"));
        row[kOnOrder] = Value(didodevo::stock::Number(stock, "ONORDER"));
      }
      out.rows.push_back(std::move(row));
      continue;
    }
    const std::string thick = didodevo::stock::ThickText(didodevo::stock::Number(stock, "THICK"));
    didodevo::ISTOCKSIZE sizes(ref);
    if (!sizes.isOpen()) continue;
    // The table is used from where its constructor left it, with no goTop, and is walked just once
    // per item.
    for (bool on = !sizes.eof(); on && !sizes.eof(); on = sizes.skip(1)) {
      if (stock::Inactive(sizes)) continue;
      const stock::LevelOn level =
          stock::StoredLevelOn(ledger, c.asAt, stock::Number(sizes, "ITEMCODE"), c.lastTake, false);
      // Only a balance of exactly zero is dropped; a negative one is listed and gives a negative
      // value.
      if (level.balance == 0 && !c.includeZero) continue;
      // A level's price is its own size's: a size without one falls back on
      // the item's cost, not on the price of the size listed before it.
      const double cost = stakeValue == 0 && level.price != 0 ? level.price : itemCost;
      // The volume starts as the plain balance and is replaced for types measured by area or
      // length: 8 pieces of type 4 with a LENGTH of 6500 give 8 * 6500 * 0.001 = 52.
      double volume = level.balance;
      if (type == 1 || type == 5) volume = level.balance * sizes.GETAREA();
      if (type == 4) volume = level.balance * stock::Number(sizes, "LENGTH") * 0.001;
      peldll::ReportRow row = stock::BlankRow(OnHandShape());
      row[kName] = Value(name);
      row[kThick] = Value(thick);
      row[kSize] = Value(runtime::AllTrim(sizes.SIZESTRING()));
      row[kDepart] = Value(departName);
      row[kCost] = Value(cost);
      row[kPieces] = Value(level.balance);
      row[kMetres] = Value(runtime::Round(volume, 4));
      // The value is worked from the unrounded volume: 1.23456 at 1000 gives 1234.56, although the
      // volume shown is 1.2346. A zero volume leaves the value as BlankRow set it.
      if (volume != 0) row[kValue] = Value(runtime::Round(volume * cost, 2));
      row[kMin] = Value(stock::Number(sizes, "MINQTY"));
      row[kMax] = Value(stock::Number(sizes, "MAXQTY"));
      row[kReorder] = Value(stock::Number(sizes, "REORDER"));
      row[kOnOrder] = Value(stock::Number(sizes, "ONORDER"));
      out.rows.push_back(std::move(row));
    }
  }
  return out;
}

STOCKONHAND::STOCKONHAND(QObject* owner) : ReportCentre(owner) {
  setObjectName("STOCKONHAND");
  setWindowTitle("Stock On Hand");
  cReportName = kOnHandLayout;
  cExportName = "Stock On Hand";
  lNoGraph = true;
  SetCheckBox1("As At Last Stock Take");
  SetCheckBox2("Include $0 Value");
  runtime::Array types = stock::StockTypeChoices(true);
  SetListBox2("Stock Type", types, 0);
  runtime::Array departments = didodevo::ASTOCKDEPARTMENT();
  SetListBox3("Department", departments, 0);
  SetDateLastMonth();
  Box1(false);
}

OnHandCriteria STOCKONHAND::Criteria() {
  OnHandCriteria c;
  // The end date is the one date the report uses; PrintReport reads it again for its "As At" line.
  c.asAt = eDate();
  c.lastTake = Box1();
  c.includeZero = Box2();
  c.types = stock::Codes(ListBoxSelection2());
  c.departments = stock::Codes(ListBoxSelection3());
  return c;
}

void STOCKONHAND::ProcessButton() {
  // The choices are copied once before the run, so the walk works from one fixed set of criteria
  // throughout.
  const OnHandCriteria criteria = Criteria();
  (void)Run(OnHandShape(), [&](const peldll::RunProgress& progress) { return RunStockOnHand(criteria, progress); });
}

bool STOCKONHAND::PrintReport(int mode) {
  // The work table must be in place before the base method is called, and both ways out reset it,
  // so none outlives the call.
  oReportServer = std::make_unique<didodevo::REPSOH>();
  if (!ReportCentre::PrintReport(mode)) {
    oReportServer.reset();
    return false;
  }
  peldll::AEmailgoprint({Value(std::string("Stock On Hand"))}, 1, cReportName, mode,
                        {Value(peldll::LicenceName()), Value(std::string("Stock On Hand")),
                         Value("As At : " + runtime::DTOC(eDate())), Value(std::string("Units")), Value(std::string())},
                        cReportName, 1, false);
  oReportServer.reset();
  return true;
}

}  // namespace didodevo::reports
