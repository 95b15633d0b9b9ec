/*
 * Edits the stock pricing settings of the GCP record through eight radio groups for the markup
 * modes, four pairs of flag boxes and eight discount fields. The boxes and discounts are bound to
 * their columns and left to the base window, while the radio groups are carried by hand through
 * Mode, SetMode and loadedModes_. GetData has to run before SaveData, because a save compares each
 * group with the choice remembered at loading. Saved then makes the stored choices the new point
 * of comparison.
 */
#include "didodevo/pricing/windows/stock_price_defaults.h"

#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "didodevo/data/settings/gcp.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "platform/gui/scrolling_body.h"

namespace didodevo::pricing {

namespace {

// The column, caption and object name arrays run in parallel, so an entry moved in one has to move
// in all three. Index 4, for example, is STOCKXBLO, "Stock Sizes - Bulk" and BULK.
constexpr const char* kModeColumns[8] = {"STOCKXCUT", "STOCKXWAS", "STOCKXMAR", "STOCKXMAN",
                                         "STOCKXBLO", "STOCKXSIZ", "STOCKXTOU", "STOCKXPRO"};
constexpr const char* kGroupCaptions[8] = {
    "Cutting",   "Wastage",          "Margin", "Manufactured", "Stock Sizes - Bulk", "Stock Sizes - Sheets",
    "Toughened", "Processed - (CTS)"};
constexpr const char* kGroupNames[8] = {"CUTTINGGROUP", "WASTAGE", "MARGIN", "MANUFACTURED",
                                        "BULK",         "SHEETS",  "TOUGH",  "PROCESS"};
// The groups of price kinds (groups 4 to 7) and their flag columns.
constexpr const char* kTradeColumns[4] = {"STOCKBLOL", "STOCKSIZL", "STOCKTOUL", "STOCKPROL"};
constexpr const char* kPreviousColumns[4] = {"STOCKBLOL1", "STOCKSIZL1", "STOCKTOUL1", "STOCKPROL1"};
constexpr const char* kBoxNames[4] = {"USETDBLO", "USETDSIZ", "USETDTOU", "USETDPRO"};
// Index 0 goes with the retail row and 1 to 7 with the numbered discounts. Trade has no column,
// which is why nine row captions share eight columns.
constexpr const char* kDiscountColumns[8] = {"STOCKMART", "STOCKMAR1", "STOCKMAR2", "STOCKMAR3",
                                             "STOCKMAR4", "STOCKMAR5", "STOCKMAR6", "STOCKMAR7"};
constexpr const char* kRowCaptions[9] = {
    "Retail (eg -150):", "Trade:",        "Discount # 1:", "Discount # 2:", "Discount # 3:",
    "Discount # 4:",     "Discount # 5:", "Discount # 6:", "Discount # 7:"};

}  // namespace

std::vector<std::pair<std::string, int>> ASTOCKPRICEROUNDUP() {
  return {{"No Rounding", 1},
          {"Round To 10 Cents", 2},
          {"Round To 20 Cents", 3},
          {"Round To 50 Cents", 4},
          {"Round To $1.00", 5}};
}

STOCKPRICEDEFAULTS::STOCKPRICEDEFAULTS(QObject* owner) : PelDataWindow(owner, std::make_unique<didodevo::GCP>()) {
  setWindowTitle("Stock Pricing Defaults");
  // Taller than a small screen's room: the groups scroll.
  auto* grid = new QGridLayout(gui::AddScrollingBody(this));
  grid->setContentsMargins(0, 0, 0, 0);
  for (int g = 0; g < 8; ++g) {
    auto* group = new peldll::PelRadioButtonGroup(this, kGroupCaptions[g]);
    group->setObjectName(kGroupNames[g]);
    group->addButton("Use $ Markup");
    group->addButton("Use % Markup");
    group->addButton("Use Unit Price");
    // Mode and SetMode pair a button with its code by index, so these entries have to keep the
    // order of the addButton calls.
    group->ButtonPopulate({{"Use $ Markup", runtime::Value(std::string("1"))},
                           {"Use % Markup", runtime::Value(std::string("2"))},
                           {"Use Unit Price", runtime::Value(std::string("3"))}});
    if (g >= 4) {
      const int k = g - 4;
      trade[k] = new peldll::PelCheckBox(group, "Use Trade Discount %:");
      trade[k]->setObjectName(kBoxNames[k]);
      previous[k] = new peldll::PelCheckBox(group, "Use Previous Discount %:");
      previous[k]->setObjectName(QString(kBoxNames[k]) + "1");
      group->layout()->addWidget(trade[k]);
      group->layout()->addWidget(previous[k]);
      // Both ways of deriving the levels cannot hold together.
      connect(trade[k], &QCheckBox::clicked, this, [this, k](bool on) {
        if (on) previous[k]->setChecked(false);
      });
      // Qt emits clicked for a user's click but not for setChecked, so the two handlers do not set
      // each other off and loading a record does not clear a box.
      connect(previous[k], &QCheckBox::clicked, this, [this, k](bool on) {
        if (on) trade[k]->setChecked(false);
      });
    }
    groups[g] = group;
    // Groups fill the grid downwards: 0 to 3 stand in the left column and 4 to 7 in the next.
    // Group 5 lands in row 1, column 1.
    grid->addWidget(group, g % 4, g / 4);
  }
  auto* column = new QGridLayout;
  auto* header = new peldll::PelFixedTextB(this, "Discount %");
  header->setAlignment(Qt::AlignCenter);
  column->addWidget(header, 0, 1);
  for (int row = 0; row < 9; ++row) {
    auto* label = new peldll::PelFixedTextR(this, kRowCaptions[row]);
    levelNames[row] = label;
    column->addWidget(label, row + 1, 0);
    if (row == 1) continue;  // trade has no discount
    // Skipping the trade row shifts the numbered discounts by one: row 5, captioned "Discount #
    // 4:", takes index 4, which is STOCKMAR4.
    const int d = row == 0 ? 0 : row - 1;
    auto* e = new quil::quillet(this);
    e->setObjectName(QString("M") + kDiscountColumns[d]);
    e->SetFieldSpec({kDiscountColumns[d], 'N', 7, 2}, "");
    discounts[d] = e;
    column->addWidget(e, row + 1, 1);
  }
  saveButton = new peldll::ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);
  column->addWidget(saveButton, 10, 0);
  column->addWidget(cancelButton, 10, 1);
  column->setRowStretch(11, 1);
  grid->addLayout(column, 0, 2, 4, 1);
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  // Bound: a save writes only the discounts and ticks the user changed.
  for (int d = 0; d < 8; ++d) Bind(discounts[d], kDiscountColumns[d]);
  for (int k = 0; k < 4; ++k) {
    Bind(trade[k], kTradeColumns[k]);
    Bind(previous[k], kPreviousColumns[k]);
  }
  PostInit();
}

std::string STOCKPRICEDEFAULTS::Mode(int g) const {
  const auto& buttons = groups[g]->buttons();
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (buttons[i]->isChecked()) return groups[g]->valueOf(i).text();
  }
  return {};
}

// A code that belongs to no button leaves the group as it stands.
void STOCKPRICEDEFAULTS::SetMode(int g, const std::string& code) {
  const auto& buttons = groups[g]->buttons();
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (groups[g]->valueOf(i).text() == code) buttons[i]->setChecked(true);
  }
}

void STOCKPRICEDEFAULTS::GetData() {
  xbase::DataServer* s = server();
  if (!s || s->eof()) return;
  for (int g = 0; g < 8; ++g) {
    const runtime::Value v = s->fieldGet(kModeColumns[g]);
    SetMode(g, v.isText() ? runtime::AllTrim(v.text()) : std::string());
    // Read back from the buttons and not from the record. If the stored code matches no button,
    // the remembered choice is still what the group shows, so SaveData sees no change and keeps
    // the stored code.
    loadedModes_[g] = Mode(g);
  }
  PelDataWindow::GetData();
  // The level names of the code table replace the captions set in the constructor. The table
  // counts from 1, so row 0 takes entry 1.
  const runtime::Array names = pel3dll::TableExpand("CUT TO SIZE PRICING", 2);
  for (int row = 0; row < 9; ++row) levelNames[row]->setText(QString::fromStdString(pel3dll::TableGet(names, row + 1)));
}

// The modes go first; a refused fieldPut ends the save before the base window writes the bound
// fields.
bool STOCKPRICEDEFAULTS::SaveData(xbase::DataServer& s) {
  for (int g = 0; g < 8; ++g) {
    // A group with no choice, or the choice it was loaded with, keeps what
    // the record holds.
    const std::string mode = Mode(g);
    if (!mode.empty() && mode != loadedModes_[g] && !s.fieldPut(kModeColumns[g], runtime::Value(mode))) return false;
  }
  return PelDataWindow::SaveData(s);
}

void STOCKPRICEDEFAULTS::Saved() {
  // Without this, a group changed and saved, then set back to its first choice, would look
  // unchanged to the next save and the record would keep the wrong code.
  for (int g = 0; g < 8; ++g) loadedModes_[g] = Mode(g);
}

}  // namespace didodevo::pricing
