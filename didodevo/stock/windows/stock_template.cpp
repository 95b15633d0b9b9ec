/*
 * Builds a page of check boxes from one table that gives each its text, object name and column.
 * The constructor creates and binds them in table order before calling PostInit, and Box finds one
 * again by its object name.
 */
#include "didodevo/stock/windows/stock_template.h"

#include <QGridLayout>

#include "peldll/windows/styled_labels.h"

namespace didodevo::stock {

namespace {

// The order matters: the index decides the place in the grid and the slot in boxes, which has room
// for exactly these twelve.
const struct {
  const char* text;
  const char* name;
  const char* field;
} kBoxes[] = {
    {"Use Template Form in Order Entry", "MLUSETEMP", "LUSETEMP"},
    {"Use Size Of First Component For All Components", "MLUSESIZE", "LUSESIZE"},
    {"Allow Additional Components", "MLTCOMPNO", "LTCOMPNO"},
    {"Show GPO Column", "MLTGPO", "LTGPO"},
    {"Show RC Column", "MLTRC", "LTRC"},
    {"Show Hole Column", "MLTHOLE", "LTHOLE"},
    {"Show Cut Out Column", "MLTCOUT", "LTCOUT"},
    {"Show SCO Column", "MLTSCO", "LTSCO"},
    {"Allow Quantity Field Edit", "MLTQTY", "LTQTY"},
    {"Allow Rate Field Edit", "MLTRATE", "LTRATE"},
    {"Use Template Pricing", "MLTEMPPRICE", "LTEMPPRICE"},
    {"Consolidate Item Debits To Header:", "MCONSOLCOST", "CONSOLCOST"},
};

}  // namespace

STOCKTEMPLATE::STOCKTEMPLATE(peldll::PageOf page) : PelDataWindow(page, {}) {
  setObjectName("STOCKTEMPLATE");
  setWindowTitle("Stock Details");
  auto* grid = new QGridLayout(this);
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    auto* box = new peldll::PelCheckBox(this, kBoxes[i].text);
    box->setObjectName(kBoxes[i].name);
    box->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    // Ten down the left, the two pricing settings at the top right.
    const int row = i < 10 ? static_cast<int>(i) : static_cast<int>(i) - 10;
    // Index 9 goes to row 9 on the left, 10 to row 0 and 11 to row 1 on the right.
    grid->addWidget(box, row, i < 10 ? 0 : 1, Qt::AlignLeft);
    Bind(box, kBoxes[i].field);
    boxes[i] = box;
  }
  // Row 10 and column 2 hold no box and take up the spare space, which keeps the boxes together at
  // the top left.
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(2, 1);
  PostInit();
}

// Gives null when no check box has that name.
QCheckBox* STOCKTEMPLATE::Box(const char* name) const { return findChild<QCheckBox*>(name); }

}  // namespace didodevo::stock
