/*
 * Lays out the company-wide options in two halves of a grid, driven by a table that gives each
 * option its caption, kind of control, name, record and column. The constructor lets MakeRow()
 * build each control, fills the rounding list and only then loads the values. There is no override
 * of loading or saving here, so both follow SettingsWindow unchanged.
 */
#include "didodevo/app/settings/system_defaults.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "peldll/windows/standard_buttons.h"

namespace didodevo {

namespace {
constexpr Record G = Record::kGcp;
}  // namespace

// The order matters: the constructor splits the halves and places the discount heading by index,
// so inserting or moving a row means checking 17, 19 and 25 there. The control name need not
// resemble its column, as with INVCOST, which edits NCRVALUE.
const SettingRow kSystemDefaultRows[25] = {
    {"Auto Create Client Folder For Attached Files", Kind::kBox, "CLIENTFOLDBOX", G, "CLIENTFOLD"},
    {"Production Priority - Normal :", Kind::kDigits, "MPNORMAL", G, "PNORMAL"},
    {"Production Priority - NCR :", Kind::kDigits, "MPNCR", G, "PNCR"},
    {"Production Priority - Rebatch :", Kind::kDigits, "MPREBATCH", G, "PREBATCH"},
    {"Production Priority - Increment :", Kind::kDigits, "MPTYMARGIN", G, "PTYMARGIN"},
    {"Assembly Racks :", Kind::kEdit, "MRACKS", G, "RACKS"},
    {"Slots Per Rack:", Kind::kEdit, "MSLOTS", G, "SLOTS"},
    {"Display Sales Person In Client List", Kind::kBox, "MLCLISTSALE", G, "LCLISTSALE"},
    {"NCRs - Use Cost To Customer - Not Manufactured Cost", Kind::kBox, "INVCOST", G, "NCRVALUE"},
    {"Use Piece Processing In Production", Kind::kBox, "MLPIECEPRO", G, "LPIECEPRO"},
    {"Allow Monitored Station Tagging By Pass In Production", Kind::kBox, "MMONSTATBP", G, "MONSTATBP"},
    {"Auto Tag Orders Delivered When\nPlaced On Running Sheet:", Kind::kBox, "MTAGINVRUN", G, "TAGINVRUN"},
    {"Auto Add Items To Running Sheet\nWhen Adding Orders", Kind::kBox, "MLITEMRUN", G, "LITEMRUN"},
    {"Display Next Monitored Station Only", Kind::kBox, "MLNEXTSTAT", G, "LNEXTSTAT"},
    {"Australian Standards Name (eg AS/NZS 2208) :", Kind::kEdit, "MASSTANDARD", G, "ASSTANDARD"},
    {"Certification ID:", Kind::kEdit, "MCERTID", G, "CERTID"},
    {"Glass Grade To Appear On Certification Label :", Kind::kEdit, "MGLASSGRADE", G, "GLASSGRADE"},
    {"Decrement Stock When Printing Cutting Ticket - Not When Tagging", Kind::kBox, "STOCKDECBOX", G, "STOCKDEC"},
    {"Use Station Label Letter On Cutting Labels", Kind::kBox, "MUSESTATLAB", G, "USESTATLAB"},
    {"Paid Before Invoicing:", Kind::kEdit, "MCPAYADV", G, "CPAYADV"},
    {"Paid Within 15 Days:", Kind::kEdit, "MCPAY15", G, "CPAY15"},
    {"Paid Within 30 Days:", Kind::kEdit, "MCPAY30", G, "CPAY30"},
    {"Stock Price Round Up:", Kind::kList, "MSTROUNDUP", G, "STROUNDUP"},
    {"Store And Display Negative Stock Totals", Kind::kBox, "MSTOCKNEG", G, "STOCKNEG"},
    {"Adjust Stock Purchase Price When Tagging Purchase Orders", Kind::kBox, "STOCKPRICEBOX", G, "STOCKPRICE"},
};

SYSTEMDEFAULTS::SYSTEMDEFAULTS(QObject* owner) : SettingsWindow(owner, {Record::kGcp}) {
  setObjectName("SYSTEMDEFAULTS");
  setWindowTitle("System Wide Settings");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // Left column: the options up to the labels; right column: stock and discounts.
  int left = 0, right = 0;
  // Each half has its own row counter, so the right one starts again at row 0 with index 17. The
  // heading uses up a right-hand row as well: indexes 17 and 18 take rows 0 and 1, the heading row
  // 2, and index 19 row 3.
  for (int i = 0; i < 25; ++i) {
    const SettingRow& r = kSystemDefaultRows[i];
    const bool rightSide = i >= 17;
    if (i == 19) grid->addWidget(MakeHeading(this, "On Time Payment Discounts"), right++, 2, 1, 2);
    QWidget* c = MakeRow(*this, *grid, r, rightSide ? right++ : left++, rightSide ? 1 : 0);
    // Every row that yields a combo box gets these rounding entries. The table has one such row,
    // STROUNDUP; a second list with other choices would need its own branch here.
    if (auto* list = qobject_cast<QComboBox*>(c)) {
      // The list stands sorted by text; the value is the entry's number.
      const std::pair<const char*, int> entries[] = {{"No Rounding", 1},
                                                     {"Round To $1.00", 5},
                                                     {"Round To 10 Cents", 2},
                                                     {"Round To 20 Cents", 3},
                                                     {"Round To 50 Cents", 4}};
      // The number travels as item data because the position differs from it: "Round To $1.00"
      // stands at index 1 but carries 5. Changing a number would change the meaning of values
      // already stored.
      for (const auto& [text, value] : entries) list->addItem(text, value);
    }
  }
  // The first row below the longer half takes the spare height, which keeps the options together
  // at the top. The left half ends at 17 and the right at 9, so row 17 stretches.
  grid->setRowStretch(std::max(left, right), 1);
  layout->addLayout(SaveCancelRow("Save And Exit"));
  // Comes last so that the controls and the list entries exist before stored values are put into
  // them.
  Load();
}

}  // namespace didodevo
