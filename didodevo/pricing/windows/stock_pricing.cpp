/*
 * Shows a stock item's prices as a grid of kinds, levels and three linked cells, and recalculates
 * when the focus leaves a cell. Fill loads the cells from the item's record under the GCP
 * settings, and GetData then copies them to shown_. Collect turns the cells into column and value
 * pairs, using loaded_ and shown_ to decide which ones belong in a save, and both CheckData and
 * SaveData work from that list. Between loading and saving, eventFilter hands each lost focus to
 * EditFocusChange, which writes its results back through SetLevel.
 */
#include "didodevo/pricing/windows/stock_pricing.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include "didodevo/data/column_number.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/price_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// The enum value is the index into cells_, headings_, loaded_ and shown_, and it also places the
// cells on the grid, so the kinds have to count from 0 to 5 without gaps.
int KindIndex(StockKind k) { return static_cast<int>(k); }

constexpr const char* kExcessive = "Pricing Appears Excessive - Data Not Saved.  Please Check And Try Again";

}  // namespace

STOCKPRICING::STOCKPRICING(peldll::PageOf page) : PelDataWindow(page), gcp_(std::make_unique<didodevo::GCP>()) {
  setWindowTitle("Pricing");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  const runtime::Array names = pel3dll::TableExpand("CUT TO SIZE PRICING", 2);
  // Two bands of three blocks; a band is a heading row, a header row and
  // nine level rows. Columns: the level names, then three per block.
  for (int band = 0; band < 2; ++band) {
    // Band 0 uses rows 0 to 10 and row 11 is the gap. Band 1 then has its headings in row 12, the
    // column headers in row 13 and its levels in rows 14 to 22.
    const int top = band * 12;
    for (int l = 1; l <= 9; ++l) {
      auto* label = new peldll::PelFixedTextL(this, QString::fromStdString(pel3dll::TableGet(names, l)));
      label->setObjectName(QStringLiteral("SC_CTS%1").arg(band * 9 + l));
      levels_[band * 9 + l - 1] = label;
      grid->addWidget(label, top + 1 + l, 0);
    }
    for (int block = 0; block < 3; ++block) {
      // Headings are placed by position in kStockKinds, the cells further down by enum value. The
      // two orders have to agree, or a heading would stand over another kind's cells.
      const StockKind kind = kStockKinds[band * 3 + block];
      // Blocks start at columns 1, 5 and 9 and fill three columns each, so the fourth stays empty
      // as a gap.
      const int left = 1 + block * 4;
      auto* h = new peldll::PelFixedTextB(
          this, QString::fromUtf8(KindInfo(kind).heading.data(), KindInfo(kind).heading.size()));
      h->setObjectName(QStringLiteral("HEADING%1").arg(band * 3 + block + 1));
      h->setAlignment(Qt::AlignCenter);
      headings_[KindIndex(kind)] = h;
      grid->addWidget(h, top, left, 1, 3);
      const char* captions[3] = {"%", "$", "Unit Price"};
      for (int c = 0; c < 3; ++c) {
        auto* header = new peldll::PelFixedTextB(this, captions[c]);
        header->setAlignment(Qt::AlignCenter);
        grid->addWidget(header, top + 1, left + c);
      }
    }
    if (band == 0) grid->setRowMinimumHeight(11, 12);
  }
  // The cells in tab order: kind by kind, level by level, %, $, unit price.
  for (StockKind kind : kStockKinds) {
    const int k = KindIndex(kind);
    const int top = (k / 3) * 12;
    const int left = 1 + (k % 3) * 4;
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns names = CellNames(kind, l);
      const LevelColumns columns = StockColumns(kind, l);
      const std::string* cellNames[3] = {&names.percent, &names.dollar, &names.unit};
      for (int c = 0; c < 3; ++c) {
        auto* e = new quil::quillet(this);
        e->setObjectName(QString::fromStdString(*cellNames[c]));
        if (c == kPercent) {
          e->SetFieldSpec({columns.percent, 'N', 8, 3}, (l == 6 || l == 8) ? "" : "9,999.999");
        } else {
          e->SetFieldSpec({c == kDollar ? columns.dollar : columns.unit, 'N', 10, 2}, "9,999,999.99");
        }
        // Wide enough for the largest value of the cell's picture.
        const QString widest = c == kPercent ? QStringLiteral("9,999.999") : QStringLiteral("9,999,999.99");
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(widest) + 14);
        // This is how the page hears that a cell lost the focus; a cell without the filter would
        // never start a recalculation.
        e->installEventFilter(this);
        cells_[k][l - 1][c] = e;
        grid->addWidget(e, top + 1 + l, left + c);
      }
    }
  }
  grid->setColumnStretch(13, 1);
  grid->setRowStretch(24, 1);
  PostInit();
}

STOCKPRICING::~STOCKPRICING() = default;

quil::quillet* STOCKPRICING::cell(StockKind kind, int level, Column column) const {
  if (level < 1 || level > 9) return nullptr;
  return cells_[KindIndex(kind)][level - 1][column];
}

quil::quillet* STOCKPRICING::cellNamed(const std::string& name) const {
  return findChild<quil::quillet*>(QString::fromStdString(name));
}

// The level has to be 1 to 9, as for SetLevel: cell answers nullptr outside that range and the
// result is used directly.
LevelCells STOCKPRICING::Level(StockKind kind, int level) const {
  return {Num(cell(kind, level, kPercent)->value()), Num(cell(kind, level, kDollar)->value()),
          Num(cell(kind, level, kUnit)->value())};
}

// The widths tested here repeat the field specs given to the cells in the constructor, so the two
// have to change together.
bool STOCKPRICING::SetLevel(StockKind kind, int level, const LevelCells& c) {
  // A value the cell cannot show is refused, not cut: the level stays.
  if (!FitsColumn(c.percent, 8, 3) || !FitsColumn(c.dollar, 10, 2) || !FitsColumn(c.unit, 10, 2)) {
    pel2dll::WarningMessage(kExcessive);
    return false;
  }
  cell(kind, level, kPercent)->setValue(c.percent);
  cell(kind, level, kDollar)->setValue(c.dollar);
  cell(kind, level, kUnit)->setValue(c.unit);
  return true;
}

// Without an open settings table standing on a record this answers 0; Flag answers false and Mode
// an empty text in the same case.
double STOCKPRICING::Setting(const char* column) const {
  return gcp_->isOpen() && !gcp_->eof() ? Num(gcp_->fieldGet(column)) : 0;
}

bool STOCKPRICING::Flag(std::string_view column) const {
  if (!gcp_->isOpen() || gcp_->eof()) return false;
  const runtime::Value v = gcp_->fieldGet(column);
  return v.isLogic() && v.logic();
}

std::string STOCKPRICING::Mode(std::string_view column) const {
  if (!gcp_->isOpen() || gcp_->eof()) return {};
  const runtime::Value v = gcp_->fieldGet(column);
  return v.isText() ? runtime::AllTrim(v.text()) : std::string();
}

// The amount the markups of a kind are reckoned from: the item's PURCHASE or its MARGINVAL, as the
// kind's info says, and 0 when there is no record.
double STOCKPRICING::CostBase(StockKind kind) const {
  if (!server() || server()->eof()) return 0;
  return Num(server()->fieldGet(KindInfo(kind).baseIsPurchase ? "PURCHASE" : "MARGINVAL"));
}

// The kind's stored mode and its two derive flags give each level its own mode through LevelMode,
// and that mode decides which of the three cells are closed.
void STOCKPRICING::MarkupDisable(StockKind kind) {
  const StockKindInfo& k = KindInfo(kind);
  const std::string mode = Mode(k.modeColumn);
  const bool derive = Flag(k.deriveFlag), chain = Flag(k.deriveFlagChain);
  for (int l : {2, 1, 3, 4, 5, 6, 7, 8, 9}) {
    const DisabledCells off = MARKUPDISABLE(LevelMode(mode, l, derive, chain));
    if (off.dollar) cell(kind, l, kDollar)->setEnabled(false);
    if (off.percent) cell(kind, l, kPercent)->setEnabled(false);
    if (off.unit) cell(kind, l, kUnit)->setEnabled(false);
  }
}

void STOCKPRICING::GetData() {
  Fill();
  for (StockKind kind : kStockKinds) {
    // Has to follow Fill, which sets every kind to zero before loading. For a kind left unloaded
    // the copy therefore holds zeros, and whatever differs from it later was entered on the page.
    for (int l = 1; l <= 9; ++l) shown_[KindIndex(kind)][l - 1] = Level(kind, l);
  }
}

void STOCKPRICING::Fill() {
  // Cleared before the early return, so that without a record no kind still counts as loaded from
  // an earlier one.
  loaded_.fill(false);
  if (!server() || server()->eof()) return;
  // A kind this record does not load shows empty cells, not another record's.
  for (StockKind kind : kStockKinds) {
    for (int l = 1; l <= 9; ++l) SetLevel(kind, l, {0, 0, 0});
  }
  xbase::DataServer& s = *server();
  // Flag and Mode read the record the settings table stands on, so it is positioned before the
  // first of them is asked.
  if (gcp_->isOpen()) gcp_->goTop();
  // The base counts only with fallback. With a base of 40, a stored markup of 25 percent and 10
  // dollars and no unit price, the unit cell shows 50.00; if the percent is 0 too, it stays 0.
  auto load = [&](StockKind kind, bool fallback, double base) {
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns c = StockColumns(kind, l);
      const double pc = Num(s.fieldGet(c.percent)), dollar = Num(s.fieldGet(c.dollar));
      double unit = Num(s.fieldGet(c.unit));
      // A unit price never stored but a markup set: base plus the markup.
      if (fallback && unit == 0 && pc != 0) unit = runtime::Round(base + dollar, 2);
      SetLevel(kind, l, {pc, dollar, unit});
    }
    loaded_[KindIndex(kind)] = true;
  };
  // Cut to size comes before the template test because it is the one kind that a template item
  // shows as well.
  MarkupDisable(StockKind::kCutToSize);
  load(StockKind::kCutToSize, false, 0);
  const runtime::Value tmpl = s.fieldGet("LTEMPPRICE");
  if (tmpl.isLogic() && tmpl.logic()) {
    heading(StockKind::kCutToSize)->setText("Template Cut To Size");
    // Starts at 1 to spare cut to size, which relies on that kind having index 0.
    for (int k = 1; k < 6; ++k) {
      headings_[k]->clear();
      for (int l = 1; l <= 9; ++l) {
        for (auto* e : cells_[k][l - 1]) e->setEnabled(false);
      }
    }
    // Leaving here keeps loaded_ false for the other five kinds, so a save does not overwrite
    // their stored prices with the zeros on the page.
    return;
  }
  for (StockKind kind : kStockKinds) {
    heading(kind)->setText(QString::fromUtf8(KindInfo(kind).heading.data(), KindInfo(kind).heading.size()));
    if (kind != StockKind::kCutToSize) MarkupDisable(kind);
  }
  const double purchase = Num(s.fieldGet("PURCHASE"));
  // The cost builds up step by step: a purchase of 100, cutting of 5 and waste of 10 give 115, and
  // a margin of 20 makes it 135. Sheets fall back on the first figure, blocks on the second and
  // the toughened kinds on the last.
  const double wasted = purchase + Num(s.fieldGet("CUTTING")) + Num(s.fieldGet("WASTE"));
  const double margined = wasted + Num(s.fieldGet("MARGIN"));
  // When blocks are skipped, their cells stay at zero and the kind stays unloaded, so Collect
  // leaves the stored block prices alone.
  if (!Flag("STOCKBLOL") && Num(s.fieldGet("BLOCKVAL20")) != 0) load(StockKind::kBlocks, true, wasted);
  load(StockKind::kIguAnnealed, false, 0);
  load(StockKind::kToughened, true, margined);
  load(StockKind::kSheets, true, purchase);
  load(StockKind::kIguToughened, true, margined);
}

std::vector<STOCKPRICING::Pair> STOCKPRICING::Collect() const {
  std::vector<Pair> pairs;
  for (StockKind kind : kStockKinds) {
    // A kind the page did not load holds no prices of this record: only the
    // cells the user changed are written, the stored others are kept.
    if (!loaded(kind)) {
      for (int l = 1; l <= 9; ++l) {
        const LevelColumns c = StockColumns(kind, l);
        const LevelCells v = Level(kind, l), was = shown_[KindIndex(kind)][l - 1];
        if (v.percent != was.percent) pairs.push_back({c.percent, v.percent});
        if (v.dollar != was.dollar) pairs.push_back({c.dollar, v.dollar});
        if (v.unit != was.unit) pairs.push_back({c.unit, v.unit});
      }
      continue;
    }
    // A loaded kind hands over all 27 values, changed or not: percent and dollar level by level,
    // then the nine unit prices.
    for (int l = 1; l <= 9; ++l) {
      const LevelColumns c = StockColumns(kind, l);
      const LevelCells v = Level(kind, l);
      pairs.push_back({c.percent, v.percent});
      pairs.push_back({c.dollar, v.dollar});
    }
    for (int l = 1; l <= 9; ++l) pairs.push_back({StockColumns(kind, l).unit, Level(kind, l).unit});
  }
  return pairs;
}

bool STOCKPRICING::CheckData() {
  if (!server()) return true;
  for (const Pair& p : Collect()) {
    // Position 0 means the table lacks the column, and such a value is passed over. The width
    // comes from the table itself, which may be narrower than the cell.
    const int pos = server()->fieldPos(p.column);
    if (pos == 0) continue;
    const xbase::FieldSpec& f = server()->field(pos);
    if (!FitsColumn(p.value, f.length, f.decimals)) {
      pel2dll::WarningMessage(kExcessive);
      return false;
    }
  }
  return true;
}

// Works in two passes: every value is measured before the first fieldPut, so a value too wide at
// the end of the list still leaves the record untouched.
bool STOCKPRICING::SaveData(xbase::DataServer& server) {
  const std::vector<Pair> pairs = Collect();
  for (const Pair& p : pairs) {
    const int pos = server.fieldPos(p.column);
    if (pos == 0) continue;
    const xbase::FieldSpec& f = server.field(pos);
    if (!FitsColumn(p.value, f.length, f.decimals)) {
      pel2dll::WarningMessage(kExcessive);
      return false;
    }
  }
  for (const Pair& p : pairs) {
    if (server.fieldPos(p.column) == 0) continue;
    if (!server.fieldPut(p.column, p.value)) return false;
  }
  return true;
}

void STOCKPRICING::EditFocusChange(StockKind kind, int level, Column column) {
  const double base = CostBase(kind);
  LevelCells c = Level(kind, level);
  // The column just left picks the rule that brings the level's three values into step over the
  // base.
  switch (column) {
    case kPercent:
      c = PercentLeft(c, base);
      break;
    case kDollar:
      c = DollarLeft(c, base);
      break;
    case kUnit:
      c = UnitLeft(c, base);
      break;
  }
  // The other levels derive from level 2 alone, so any other level is finished here, and so is a
  // level 2 whose new values were refused.
  if (!SetLevel(kind, level, c) || level != 2) return;
  const StockKindInfo& k = KindInfo(kind);
  if (!Flag(k.deriveFlag) && !Flag(k.deriveFlagChain)) return;
  LevelPercentages pc{};
  // Index 0 is STOCKMART and 1 to 7 are STOCKMAR1 to STOCKMAR7, the same order in which the
  // defaults window keeps its discounts.
  pc[0] = Setting("STOCKMART");
  for (int i = 1; i < 8; ++i) pc[i] = Setting(("STOCKMAR" + std::to_string(i)).c_str());
  const int roundCode = static_cast<int>(Setting("STROUNDUP"));
  const bool fromLevel2 = Flag(k.chainFlag);
  KindCells cells{};
  for (int l = 1; l <= 9; ++l) cells[l - 1] = Level(kind, l);
  // Index 1 is level 2. Emptying its unit price clears the kind: the others are derived over a
  // base of 0, and level 2 itself is set to zeros afterwards. A zero left in the percent or dollar
  // cell does not count as clearing.
  const bool cleared = column == kUnit && cells[1].unit == 0;
  cells = DeriveKind(cells, kind, cleared ? 0 : base, pc, roundCode, fromLevel2);
  if (cleared) cells[1] = {0, 0, 0};
  // All nine levels are measured before any is shown. Left to SetLevel, each level too wide would
  // raise its own warning, and the grid would end up with old and new prices mixed.
  for (const LevelCells& c : cells) {
    if (!FitsColumn(c.percent, 8, 3) || !FitsColumn(c.dollar, 10, 2) || !FitsColumn(c.unit, 10, 2)) {
      pel2dll::WarningMessage(kExcessive);
      return;
    }
  }
  for (int l = 1; l <= 9; ++l) SetLevel(kind, l, cells[l - 1]);
}

// While lSuspend is set, losing the focus calculates nothing. Whatever happens here, the event
// still goes on to the base class.
bool STOCKPRICING::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !lSuspend) {
    for (StockKind kind : kStockKinds) {
      for (int l = 1; l <= 9; ++l) {
        for (int c = 0; c < 3; ++c) {
          if (watched == cells_[KindIndex(kind)][l - 1][c]) {
            EditFocusChange(kind, l, static_cast<Column>(c));
            return PelDataWindow::eventFilter(watched, event);
          }
        }
      }
    }
  }
  return PelDataWindow::eventFilter(watched, event);
}

}  // namespace didodevo::pricing
