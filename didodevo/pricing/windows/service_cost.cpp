/*
 * Builds one page of service prices as a grid of cells, with headings from the branch settings and
 * row labels from the caller. The constructor settles the row count and prefixes first, because
 * binding a cell asks ColumnOf for its column. On a levels page, focus leaving a level-2 cell
 * reaches eventFilter, which calls SLSETSERVICEPC to work out the band from the settings'
 * percentages and fill its cells. That changes the cells alone; saving belongs to the window
 * around the page.
 */
#include "didodevo/pricing/windows/service_cost.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/pricing/price_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

std::string Trimmed(const std::string& s) { return runtime::AllTrim(s); }

}  // namespace

std::array<double, 5> BandLimits() {
  std::array<double, 5> limits{};
  didodevo::GLASS glass;
  if (!glass.isOpen() || glass.eof()) return limits;
  for (int i = 0; i < 5; ++i) limits[i] = Num(glass.fieldGet("SWID" + std::to_string(i + 1)));
  return limits;
}

std::array<std::string, 5> BandCaptions(const std::array<double, 5>& limits) {
  std::array<std::string, 5> out;
  for (int i = 0; i < 5; ++i) {
    // The last heading shows the fifth limit, not the fourth again. Str pads to six places, so 7
    // becomes " 7.000", which explains the double space in "<=  7.000mm".
    out[i] = (i < 4 ? "<= " : "> ") + runtime::Str(limits[i], 6, 3) + "mm";
  }
  return out;
}

std::array<std::string, 5> BandCaptions() { return BandCaptions(BandLimits()); }

std::array<double, 8> SettingsPercentages() {
  std::array<double, 8> pc{};
  didodevo::GCP gcp;
  if (!gcp.isOpen() || gcp.eof()) return pc;
  // The first column's name ends in T rather than a digit, so it is read apart from the numbered
  // seven.
  pc[0] = Num(gcp.fieldGet("STOCKMART"));
  for (int i = 1; i < 8; ++i) pc[i] = Num(gcp.fieldGet("STOCKMAR" + std::to_string(i)));
  return pc;
}

SERVICECOST::SERVICECOST(peldll::PageOf page, bool isNew, std::vector<std::string> prefixes,
                         std::vector<std::string> captions, Mapping mapping)
    : PelDataWindow(page, {isNew}), mapping_(mapping) {
  setWindowTitle("Service Details");
  // Captions beyond the matrix's rows are ignored, and fewer captions leave the remaining rows
  // hidden.
  nRows_ = std::min<int>(static_cast<int>(captions.size()), mapping == Mapping::kManufactured ? 3 : 9);
  if (prefixes.size() > 1) {
    prefix_ = std::move(prefixes);
  } else {
    // A single prefix is repeated for all nine rows, with "AN" when none is given. A list of
    // several is kept as it is and must cover the rows in use, since ColumnOf indexes it by row.
    prefix_.assign(9, prefixes.empty() ? std::string("AN") : prefixes.front());
  }
  auto* grid = new QGridLayout(this);
  const auto headings = BandCaptions();
  for (int b = 1; b <= 5; ++b) {
    auto* w = new peldll::PelFixedTextB(this, QString::fromStdString(headings[b - 1]));
    w->setObjectName(QStringLiteral("W%1").arg(b));
    w->setAlignment(Qt::AlignCenter);
    bands_[b - 1] = w;
    grid->addWidget(w, 0, b);
  }
  for (int l = 1; l <= 9; ++l) {
    auto* label =
        new peldll::PelFTBlack(this, l <= nRows_ ? QString::fromStdString(Trimmed(captions[l - 1])) : QString());
    label->setObjectName(QStringLiteral("AN%1").arg(l));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows_[l - 1] = label;
    grid->addWidget(label, l, 0);
    // Cells are made for hidden rows too, so cell() has a widget for every level and
    // SLSETSERVICEPC can set all nine without checking. Hidden cells are left unbound.
    for (int b = 1; b <= 5; ++b) {
      auto* c = new quil::quillet(this);
      const std::string digits = std::to_string(l) + std::to_string(b);
      c->setObjectName(QString::fromStdString("MAN" + digits));
      // Level 1 and level 2 bands 1-4 show thousands, as their columns do.
      const bool grouped = l == 1 || (l == 2 && b <= 4);
      c->SetFieldSpec({"AN" + digits, 'N', 7, 2}, grouped ? "9,999.99" : "");
      c->setToolTip(QString::fromStdString("An" + digits + ":"));
      cells_[l - 1][b - 1] = c;
      grid->addWidget(c, l, b);
      if (l > nRows_) {
        c->hide();
      } else {
        Bind(c, ColumnOf(l, b));
      }
      if (l == 2 && mapping_ == Mapping::kLevels) c->installEventFilter(this);
    }
    if (l > nRows_) label->hide();
  }
  // Row 10 and column 6 lie just outside the matrix and take up the spare space, so the cells keep
  // together at the top left.
  grid->setRowStretch(10, 1);
  grid->setColumnStretch(6, 1);
  PostInit();
}

// Prefix "Tough" at level 2, band 3 gives "TOUGH23". In the manufactured matrix the prefix already
// names the row, so the band comes first and a zero follows.
std::string SERVICECOST::ColumnOf(int level, int band) const {
  if (level < 1 || level > nRows_ || band < 1 || band > 5) return {};
  const std::string& p = prefix_[level - 1];
  if (mapping_ == Mapping::kManufactured) return runtime::Upper(p) + std::to_string(band) + "0";
  return runtime::Upper(p) + std::to_string(level) + std::to_string(band);
}

void SERVICECOST::SLSETSERVICEPC(int band) {
  if (mapping_ != Mapping::kLevels || band < 1 || band > 5) return;
  const double level2 = Num(cell(2, band)->value());
  const auto levels = DeriveServiceLevels(level2, SettingsPercentages());
  // A level the cell cannot hold is refused, not cut: the band stays as it was.
  for (int l = 1; l <= 9; ++l) {
    // The name is built here because ColumnOf returns an empty one for hidden rows, and their
    // levels are checked as well.
    const std::string column = runtime::Upper(prefix_[l - 1]) + std::to_string(l) + std::to_string(band);
    const peldll::TableDesc& desc = didodevo::SERVICE::Description();
    // ColumnPos counts from 1 and gives 0 for an unknown column, which is then not checked. A
    // level of 10500 does not fit an N 7.2 column, whose largest value is 9999.99.
    if (const int pos = desc.ColumnPos(column); pos != 0 && levels[l - 1] > ColumnMax(desc, column)) {
      const peldll::ColumnDesc& c = desc.columns[static_cast<size_t>(pos - 1)];
      pel2dll::WarningMessage(peldll::FitProblem(runtime::Value(levels[l - 1]), {column, c.type, c.width, c.decimals}));
      return;
    }
  }
  // Reached only when all nine levels passed, so a band is never left half old and half new.
  for (int l = 1; l <= 9; ++l) cell(l, band)->setValue(levels[l - 1]);
}

// The band is derived on each loss of focus, whether or not level 2 was edited, and replaces
// prices typed into its other levels. The event still goes on to the base class, which the cell's
// normal handling needs.
bool SERVICECOST::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !lSuspend) {
    for (int b = 1; b <= 5; ++b) {
      if (watched == cell(2, b)) SLSETSERVICEPC(b);
    }
  }
  return PelDataWindow::eventFilter(watched, event);
}

}  // namespace didodevo::pricing
