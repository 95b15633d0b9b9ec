/*
 * Shows a template's components as up to ten editable lines, prices them for the client and turns
 * them into rows of the caller's panel array. The calculations are free functions on plain
 * TemplateLine values; the dialog reads its controls into such values with Lines, passes them on
 * and writes carried sizes back. The constructor reads the template's settings first, then builds
 * the controls, then fills them, since filling needs both. Leaving a product box reprices its
 * line, and leaving a size box of the first line may resize the others. Saving appends rows, so
 * one opening can yield several items.
 */
#include "didodevo/orders/windows/item_template.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/settings/windows/text_date_helpers.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/money.h"
#include "didodevo/data/services/prices.h"
#include "didodevo/orders/special_check.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/app/decision.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::orders {

namespace {

bool Logic(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isLogic() && v.logic();
}
// Text comes back trimmed; a column that isn't text gives an empty string.
std::string Text(xbase::DataServer& s, std::string_view column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isText() ? runtime::Trim(v.text()) : std::string();
}

// Any fraction is cut off, and a box that holds no number counts as 0.
int IntOf(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? static_cast<int>(v.number()) : 0;
}
double NumOf(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}
// No selection reads as 0, which the rows then carry as the code.
int ComboValue(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }
// A code that is not in the list gives index -1 from findData, which clears the selection. Setting
// 0 uses this to empty the stamp position, whose codes start at 1.
void SetCombo(QComboBox* c, int value) { c->setCurrentIndex(c->findData(value)); }

// The two lists run in step: index k names the component's service column here and the count box
// for the same service below. Reordering one alone would show the wrong boxes.
constexpr const char* kServiceColumns[5] = {"SERVGPO", "SERVRCS", "SERVHOLE", "SERVCOUT", "SERVSCO"};
constexpr const char* kCountNames[5] = {"MGPO", "RCS", "HOLE", "COUT", "SCO"};

}  // namespace

// --- the rules

int MaxLength(const std::vector<TemplateLine>& lines) {
  // Starts from 0, so no lines give 0. Lines without a product count too, although they get no row
  // of their own.
  int m = 0;
  for (const TemplateLine& l : lines) m = std::max(m, l.length);
  return m;
}

int MaxWidth(const std::vector<TemplateLine>& lines) {
  int m = 0;
  for (const TemplateLine& l : lines) m = std::max(m, l.width);
  return m;
}

// Builds one row for the whole item, then one per used component line. Both kinds have 23 columns
// told apart by position alone, so a column added to one must be added to the other at the same
// place.
std::vector<runtime::Array> TemplateRows(const TemplateHeader& h, const std::vector<TemplateLine>& lines) {
  std::vector<runtime::Array> rows;
  // No pieces means no item, and not even the main row is made.
  if (h.pieces == 0) return rows;
  using runtime::Value;
  const auto num = [](double v) { return Value(v); };
  runtime::Array main = {num(h.stockType),      num(h.templateRef),   num(h.pieces),
                         num(MaxLength(lines)), num(MaxWidth(lines)), num(h.templatePrice ? h.price : 0)};
  // Columns 7 to 11 hold the service counts on a component row; the main row fills them with
  // zeros.
  for (int i = 7; i <= 11; ++i) main.push_back(num(0));
  // Column 12 tells the rows apart: false for the whole item, true for a component.
  main.push_back(Value(false));
  // Columns 13 to 18 stand for the five services and the sold code of a component row.
  for (int i = 13; i <= 18; ++i) main.push_back(num(0));
  main.push_back(num(h.stationA));
  main.push_back(Value(h.descript));
  // Column 21 is the cutting station on a component row; the main row has -1 there, followed by
  // zeros for the component's DELREF and stamp position.
  main.push_back(num(-1));
  main.push_back(num(0));
  main.push_back(num(0));
  rows.push_back(std::move(main));
  for (const TemplateLine& l : lines) {
    if (l.productRef == 0 || l.pieces == 0) continue;
    // A line's pieces are per item: 2 pieces on the line and 3 items ordered give 6.
    runtime::Array row = {num(l.stockType), num(l.productRef), num(l.pieces * h.pieces),
                          num(l.length),    num(l.width),      num(l.cost)};
    for (int c : l.counts) row.push_back(num(c));
    row.push_back(Value(true));
    for (int s : l.services) row.push_back(num(s));
    row.push_back(num(l.sold));
    row.push_back(num(h.stationA));
    row.push_back(Value(l.descript));
    row.push_back(num(l.cutStation));
    row.push_back(num(l.delref));
    row.push_back(num(l.stampPos));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Spreads the first line's size over the others after one of its two sides was edited; lengthLeft
// says which. The first line itself is not changed.
void CarrySize(std::vector<TemplateLine>& lines, bool lengthLeft) {
  if (lines.empty()) return;
  const int length = lines[0].length, width = lines[0].width;
  for (size_t i = 1; i < lines.size(); ++i) {
    TemplateLine& l = lines[i];
    // A line sold by both sides takes over just the side that was edited, so a different value
    // typed in its other side stays.
    if (l.sold == 1) {
      (lengthLeft ? l.length : l.width) = lengthLeft ? length : width;
    } else if (l.listType == 4 && l.cutToSize) {
      // A cut to size component stands on two lines: part 1 follows the length and part 2 the
      // width, both written to the line's length. At 1000 by 600, leaving the length sets part 1
      // to 1000 and leaves part 2 alone.
      if (l.part == (lengthLeft ? 1 : 2)) l.length = lengthLeft ? length : width;
    } else if (l.listType == 4) {
      // Lengths not cut to size get the full run round the first line, whichever side was edited:
      // 1000 by 600 gives 3200.
      l.length = (length + width) * 2;
    }
  }
}

// The first price that applies wins: cost level, then special, then the client's level. A special
// price of 0 counts as none and falls through, but a cost level price of 0 is taken as it stands.
double TemplateLinePrice(const LinePriceFacts& f) {
  if (f.costLevelPrice) return *f.costLevelPrice;
  if (f.special && *f.special != 0) return *f.special;
  return f.levelPrice;
}

// Collects the prices TemplateLinePrice chooses from. The stock, prices and client servers must
// already stand on their records; prices and client may be null or at the end, and then add
// nothing.
LinePriceFacts LineFacts(xbase::DataServer& stock, xbase::DataServer* prices, xbase::DataServer* client, int stockType,
                         int templateType, int costLevel) {
  using items::PriceKindId;
  items::StockBreaks b;
  auto breaks = [&](const char* prefix, bool ten, std::array<double, 9>& out) {
    for (int i = 1; i <= 9; ++i) {
      // Builds the nine column names of a price row: IGUTVAL10 to IGUTVAL90 when ten is set,
      // SHEETVAL01 to SHEETVAL09 when not. A column the table doesn't have gives 0.
      const std::string col = std::string(prefix) + (ten ? std::to_string(i) + "0" : "0" + std::to_string(i));
      out[static_cast<size_t>(i - 1)] = stock.fieldPos(col) != 0 ? Num(stock, col) : 0;
    }
  };
  breaks("IGUTVAL", true, b.iguTough);
  breaks("IGUVAL", true, b.igu);
  breaks("SHEETVAL", false, b.sheet);
  breaks("CTSVAL", true, b.cutToSize);
  breaks("TOUGHVAL", true, b.tough);
  LinePriceFacts f;
  // A cost level from 1 to 9 settles the price alone, so the special and client prices are not
  // looked at. Level 3 for stock type 5 takes TOUGHVAL30, held at index 2; other types take
  // CTSVAL30.
  if (costLevel >= 1 && costLevel <= 9) {
    const auto& row = stockType == 5 ? b.tough : b.cutToSize;
    f.costLevelPrice = row[static_cast<size_t>(costLevel - 1)];
    return f;
  }
  // Template type 7 switches both the special price column and the kind of level price to the IGU
  // ones, whatever the component's own type.
  const bool igu = templateType == 7;
  if (prices && !prices->eof()) {
    if (igu) {
      f.special = Num(*prices, stockType == 5 ? "IGUTOUGH" : "IGUANN");
    } else {
      f.special = Num(*prices, stockType == 5 ? "TOUGH1" : "SHEETS");
    }
  }
  items::ClientLevels levels;
  if (client && !client->eof()) {
    auto level = [&](const char* c) { return didodevo::PriceLevel(Num(*client, c)); };
    // Filled by position, so this order must follow the order of the members of ClientLevels.
    levels = {level("IGUT1"), level("IGU1"),  level("BULK1"), level("SHEET1"), level("CTSA1"),
              level("CTSD1"), level("CTSA4"), level("CTSA2"), level("CTSA3")};
  }
  PriceKindId kind = PriceKindId::kNone;
  if (igu) {
    kind = stockType == 5 ? PriceKindId::kIguTough : PriceKindId::kIgu;
  } else {
    switch (stockType) {
      case 1:
      case 12:
        kind = PriceKindId::kCutToSize;
        break;
      case 5:
        kind = PriceKindId::kToughened;
        break;
      case 3:
        kind = PriceKindId::kManufactured;
        break;
      case 4:
        kind = PriceKindId::kLengths;
        break;
      case 2:
        kind = PriceKindId::kUnits;
        break;
      default:
        break;
    }
  }
  // A stock type with no kind above leaves the level price untouched.
  if (kind != PriceKindId::kNone) f.levelPrice = items::LevelPriceOf(kind, b, levels);
  return f;
}

// --- the dialog

ITEMTEMPLATEFORM::ITEMTEMPLATEFORM(QObject* owner, const TemplateOpening& opening, std::vector<runtime::Array>& apanels,
                                   int* ownerPieces)
    : PelDataDialog(owner, nullptr), apanels_(apanels), ownerPieces_(ownerPieces) {
  setObjectName("ITEMTEMPLATEFORM");
  PREINIT(opening);
  BuildControls();
  POSTINIT(opening);
}

void ITEMTEMPLATEFORM::PREINIT(const TemplateOpening& o) {
  oClient = o.client;
  oComponents = o.components;
  oStock = o.stock;
  nTemplateRef = o.templateRef;
  // Read now, while the stock server still stands on the template. Filling the lines later seeks
  // each component in the same server and moves it away.
  if (oStock && !oStock->eof()) {
    lUseSize = Logic(*oStock, "LUSESIZE");
    nCostLevel = static_cast<int>(Num(*oStock, "TEMPLCOST"));
    lTemplatePrice = Logic(*oStock, "LTEMPPRICE");
    lCompNo = Logic(*oStock, "LTCOMPNO");
    lRate = Logic(*oStock, "LTRATE");
    lQty = Logic(*oStock, "LTQTY");
    nStationA = static_cast<int>(Num(*oStock, "STATIONA"));
    nStockType = static_cast<int>(Num(*oStock, "TYPE"));
  }
  aCutStations.fill(0);
  oSpecialPrices = o.specialPrices;
  // The whole item at the client's cut-to-size level.
  if (lTemplatePrice && oStock && !oStock->eof())
    nTemplatePrice = LineFacts(*oStock, nullptr, oClient, 1, 0, 0).levelPrice;
}

// Grid row 0 holds the item's product, pieces and description, row 1 the headings, and rows 2 to
// 11 the ten lines.
void ITEMTEMPLATEFORM::BuildControls() {
  const auto number = [this](const char* name, int width) {
    auto* e = new quil::quillet(this);
    e->SetFieldSpec({name, 'N', width, 0});
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    return e;
  };
  auto* grid = new QGridLayout;
  const QStringList heads = {"Item",           "Stock Type", "Stock", "Quantity", "Size",  "",      "Unit Rate $",
                             "Stamp Position", "Mark Glass", "GPO",   "RCS",      "Holes", "C/OUT", "SCO"};
  QFont bold = font();
  bold.setBold(true);
  MPRODUCTREF0 = new didodevo::stock::BCESTOCK(this);
  MPRODUCTREF0->setObjectName("MPRODUCTREF0");
  MPIECES0 = number("MPIECES0", 4);
  MDESCRIPT = new quil::quillet(this);
  MDESCRIPT->SetFieldSpec({"MDESCRIPT", 'C', 30, 0});
  MDESCRIPT->setObjectName("MDESCRIPT");
  grid->addWidget(MPRODUCTREF0, 0, 2);
  grid->addWidget(MPIECES0, 0, 3);
  grid->addWidget(MDESCRIPT, 0, 8);
  // The size heading spans the length and width columns, so the empty heading after it is skipped.
  for (int c = 0; c < heads.size(); ++c) {
    if (heads[c].isEmpty()) continue;
    auto* l = new QLabel(heads[c], this);
    l->setFont(bold);
    grid->addWidget(l, 1, c, 1, heads[c] == "Size" ? 2 : 1);
  }
  const std::vector<didodevo::settings::CodePair> types = didodevo::settings::ASTOCKTYPES(true);
  const runtime::Array positions = pel3dll::TableExpand("Stamp Position", 2);
  for (int n = 1; n <= 10; ++n) {
    Line& l = lines_[static_cast<size_t>(n - 1)];
    const std::string s = std::to_string(n);
    auto* label = new QLabel(QString::number(n) + ":", this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(bold);
    grid->addWidget(label, n + 1, 0);
    l.STYPE = new QComboBox(this);
    l.STYPE->setObjectName(QString::fromStdString("STYPE" + s));
    std::vector<didodevo::settings::CodePair> sorted = types;
    // Sorting by text is just for the eye: the code travels as item data, so finding a type by
    // code does not depend on its place in the list.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    for (const auto& t : sorted) l.STYPE->addItem(QString::fromStdString(t.text), t.code);
    l.STYPE->setCurrentIndex(-1);
    l.MPRODUCTREF = new didodevo::stock::BCESTOCK(this);
    l.MPRODUCTREF->setObjectName(QString::fromStdString("MPRODUCTREF" + s));
    l.MPIECES = number(("MPIECES" + s).c_str(), 4);
    l.MLENGTH = number(("MLENGTH" + s).c_str(), 4);
    l.MWIDTH = number(("MWIDTH" + s).c_str(), 4);
    l.MCOST = new quil::quillet(this);
    l.MCOST->SetFieldSpec({"MCOST" + s, 'N', 12, 2}, "999,999,999.99");
    l.MCOST->setObjectName(QString::fromStdString("MCOST" + s));
    l.MCOST->setAlignment(Qt::AlignRight);
    l.STAMPPOS = new QComboBox(this);
    l.STAMPPOS->setObjectName(QString::fromStdString("STAMPPOS" + s));
    for (size_t i = 0; i < positions.size(); ++i) {
      const runtime::Value& p = positions[i];
      // A table entry may be an array with the text in its first element, or plain text; anything
      // else gives an empty entry, which still takes up its number.
      const std::string text = p.isArray() && !p.array().empty() && p.array()[0].isText() ? p.array()[0].text()
                               : p.isText()                                               ? p.text()
                                                                                          : std::string();
      // The stored code is the entry's place counted from 1, which leaves 0 free to mean no stamp
      // position.
      l.STAMPPOS->addItem(QString::fromStdString(runtime::Trim(text)), static_cast<int>(i + 1));
    }
    l.STAMPPOS->setCurrentIndex(-1);
    l.MDESCRIPT = new quil::quillet(this);
    l.MDESCRIPT->SetFieldSpec({"MDESCRIPT" + s, 'C', 30, 0});
    l.MDESCRIPT->setObjectName(QString::fromStdString("MDESCRIPT" + s));
    for (int k = 0; k < 5; ++k) l.counts[static_cast<size_t>(k)] = number((kCountNames[k] + s).c_str(), 4);
    // Columns 1 to 8 take these controls and 9 to 13 the counts, in the order of the headings; a
    // control moved here needs its heading moved too.
    int c = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{l.STYPE, l.MPRODUCTREF, l.MPIECES, l.MLENGTH, l.MWIDTH, l.MCOST,
                                                      l.STAMPPOS, l.MDESCRIPT})
      grid->addWidget(w, n + 1, c++);
    for (quil::quillet* e : l.counts) grid->addWidget(e, n + 1, c++);
    l.MPRODUCTREF->installEventFilter(this);
    // The activated signal comes when the user picks an entry, not when code sets the index, so
    // filling the form does not trigger it.
    connect(l.STYPE, QOverload<int>::of(&QComboBox::activated), this, [this, w = l.STYPE](int) { LISTBOXSELECT(w); });
  }
  // The first line's size leads the others, so no other size boxes are watched.
  lines_[0].MLENGTH->installEventFilter(this);
  lines_[0].MWIDTH->installEventFilter(this);
  grid->setColumnMinimumWidth(2, 200);
  grid->setColumnMinimumWidth(8, 160);
  saveButton = new QPushButton("Save And Exit", this);
  saveButton->setObjectName("SAVEBUTTON");
  saveAddButton = new QPushButton("Save Add Another", this);
  saveAddButton->setObjectName("SAVEADDBUTTON");
  cancelButton = new QPushButton("Cancel", this);
  cancelButton->setObjectName("CANCELBUTTON");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {saveButton, saveAddButton, cancelButton}) {
    // Keeps Enter in a box from pressing one of the buttons and saving half-filled lines.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  connect(saveButton, &QPushButton::clicked, this, &ITEMTEMPLATEFORM::SAVEBUTTON);
  connect(saveAddButton, &QPushButton::clicked, this, &ITEMTEMPLATEFORM::SAVEADDBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &ITEMTEMPLATEFORM::CANCELBUTTON);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(buttons);
}

void ITEMTEMPLATEFORM::POSTINIT(const TemplateOpening& o) {
  const std::string name = oClient && !oClient->eof() ? Text(*oClient, "SEARCHNAME") : std::string();
  setWindowTitle(QString::fromStdString(runtime::AllTrim(o.display) + " Details - " + name));
  MPRODUCTREF0->setText(QString::fromStdString(o.display));
  // The caller's array is emptied when the form opens, so after closing it holds just the rows
  // saved in this opening.
  apanels_.clear();
  aServices.clear();
  int n = 1;
  // The order CONSTRUC is sought by the template's number, and the walk ends when PRODUCTREF
  // changes or the ten lines are used up.
  if (oComponents && oComponents->setOrder("CONSTRUC") && oComponents->seek(runtime::Value(double(nTemplateRef)))) {
    for (; !oComponents->eof() && Num(*oComponents, "PRODUCTREF") == nTemplateRef && n <= 10; oComponents->skip(1)) {
      const int p2ref = static_cast<int>(Num(*oComponents, "P2REF"));
      std::string text = "n/a";
      int sold = 0, stationT = 0;
      if (oStock) {
        // This seek moves the stock server to the component, so the sold code and STATIONT below
        // are the component's own. If nothing is found they stay 0.
        text = oStock->STOCKDISPLAYSEEK(p2ref, false, false, true);
        if (!oStock->eof()) {
          sold = static_cast<int>(Num(*oStock, "PRODTYPE"));
          stationT = static_cast<int>(Num(*oStock, "STATIONT"));
        }
      }
      int type = static_cast<int>(Num(*oComponents, "PRODTYPE"));
      // A component without a type of its own becomes type 5 when toughened and type 1 otherwise.
      if (type == 0) type = Logic(*oComponents, "TOUGHENED") ? 5 : 1;
      const bool cts = Logic(*oComponents, "CUTTOSIZE");
      // A cut to size component takes two lines, and each gets twice its pieces: 1 piece becomes 2
      // on part 1 and 2 on part 2, enough for both pairs of sides.
      const int parts = cts ? 2 : 1;
      std::array<int, 5> services{};
      for (int k = 0; k < 5; ++k)
        services[static_cast<size_t>(k)] = static_cast<int>(Num(*oComponents, kServiceColumns[k]));
      for (int p = 1; p <= parts && n <= 10; ++p, ++n) {
        Line& l = lines_[static_cast<size_t>(n - 1)];
        SetCombo(l.STYPE, type);
        l.MPRODUCTREF->NTYPE(type);
        l.MPRODUCTREF->PRODUCTREF(p2ref);
        l.MPRODUCTREF->STATIONREF(static_cast<int>(Num(*oComponents, "CUTSTAT")));
        l.MPRODUCTREF->STATIONT(stationT);
        l.MPRODUCTREF->NDELREF(static_cast<int>(Num(*oComponents, "DELREF")));
        l.MPRODUCTREF->NSOLD(sold);
        l.MPRODUCTREF->COST(Num(*oComponents, "COST"));
        l.MPRODUCTREF->setText(QString::fromStdString(text));
        l.MPIECES->setValue(runtime::Value(Num(*oComponents, "PIECES") * parts));
        l.MLENGTH->setValue(runtime::Value(Num(*oComponents, "LENGTH")));
        l.MWIDTH->setValue(runtime::Value(Num(*oComponents, "WIDTH")));
        l.MDESCRIPT->setValue(runtime::Value(Text(*oComponents, "DESCRIPT")));
        l.cutToSize = cts;
        l.part = p;
        SetCombo(l.STAMPPOS, type == 5 ? didodevo::GETDEFAULTSTAMPPOS() : 0);
        // Sold code 1 opens both sides for editing, code 3 the length alone, and other codes
        // neither.
        l.MLENGTH->setEnabled(sold == 1 || sold == 3);
        l.MWIDTH->setEnabled(sold == 1);
        // One entry is pushed for each filled line, so the index in aServices matches the line's
        // index, which Lines relies on.
        aServices.push_back(services);
        for (int k = 0; k < 5; ++k) l.counts[static_cast<size_t>(k)]->setVisible(services[static_cast<size_t>(k)] != 0);
        l.MCOST->setEnabled(lRate);
        l.MPIECES->setEnabled(lQty);
        // Needs the type and product set above, as it reads both from the controls to find the
        // price.
        CHECKSPECIALBULK(n);
        aCutStations[static_cast<size_t>(n - 1)] = static_cast<int>(Num(*oComponents, "CUTSTAT"));
      }
    }
  }
  filled_ = n - 1;
  // Without LTCOMPNO the lines beyond the components are hidden, so the user can't add further
  // ones.
  if (!lCompNo) {
    for (int i = n; i <= 10; ++i) {
      Line& l = lines_[static_cast<size_t>(i - 1)];
      for (QWidget* w : std::initializer_list<QWidget*>{l.STYPE, l.MPRODUCTREF, l.MPIECES, l.MLENGTH, l.MWIDTH, l.MCOST,
                                                        l.STAMPPOS, l.MDESCRIPT})
        w->hide();
      for (quil::quillet* e : l.counts) e->hide();
    }
  }
  MPIECES0->setFocus();
}

// Returns an entry for each screen line, unused ones too, so an index here is also the index in
// lines_. Unused lines have no product and are dropped later by TemplateRows.
std::vector<TemplateLine> ITEMTEMPLATEFORM::Lines() const {
  std::vector<TemplateLine> out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    TemplateLine t;
    t.stockType = ComboValue(l.STYPE);
    t.productRef = l.MPRODUCTREF->PRODUCTREF();
    t.sold = l.MPRODUCTREF->NSOLD();
    t.delref = l.MPRODUCTREF->NDELREF();
    t.pieces = IntOf(l.MPIECES);
    t.length = IntOf(l.MLENGTH);
    t.width = IntOf(l.MWIDTH);
    t.cost = NumOf(l.MCOST);
    for (size_t k = 0; k < 5; ++k) t.counts[k] = IntOf(l.counts[k]);
    // Lines the user added beyond the filled ones have no entry in aServices and keep the default.
    if (i < aServices.size()) t.services = aServices[i];
    const runtime::Value d = l.MDESCRIPT->value();
    t.descript = d.isText() ? runtime::Trim(d.text()) : std::string();
    t.stampPos = ComboValue(l.STAMPPOS);
    t.cutStation = aCutStations[i];
    t.cutToSize = l.cutToSize;
    t.part = l.part;
    // The type held by the product box, which CarrySize goes by; stockType above is the one shown
    // in the list. LISTBOXSELECT brings the two together when the user picks a type.
    t.listType = l.MPRODUCTREF->NTYPE();
    out.push_back(std::move(t));
  }
  return out;
}

void ITEMTEMPLATEFORM::SAVEDATA() {
  TemplateHeader h;
  h.stockType = nStockType;
  h.templateRef = nTemplateRef;
  h.pieces = IntOf(MPIECES0);
  const runtime::Value d = MDESCRIPT->value();
  h.descript = d.isText() ? runtime::Trim(d.text()) : std::string();
  h.stationA = nStationA;
  h.templatePrice = lTemplatePrice;
  h.price = nTemplatePrice;
  // With no pieces nothing is appended, and the owner's piece count keeps its value.
  if (h.pieces == 0) return;
  // Each save overwrites this, so after several items the owner has the pieces of the last one.
  if (ownerPieces_) *ownerPieces_ = h.pieces;
  for (runtime::Array& row : TemplateRows(h, Lines())) apanels_.push_back(std::move(row));
}

void ITEMTEMPLATEFORM::SAVEBUTTON() {
  SAVEDATA();
  accept();
}

// The controls are not cleared, so the next item starts from the values just saved.
void ITEMTEMPLATEFORM::SAVEADDBUTTON() {
  SAVEDATA();
  peldll::SuccesfulMessage("Item Added");
  MPIECES0->setFocus();
}

// Rows already added through SAVEADDBUTTON stay in the caller's array.
void ITEMTEMPLATEFORM::CANCELBUTTON() { reject(); }

void ITEMTEMPLATEFORM::CHECKSPECIALBULK(int n) {
  // When the template is priced as a whole, the price sits on the main row and the component costs
  // are not looked up.
  if (lTemplatePrice) return;
  Line& l = lines_[static_cast<size_t>(n - 1)];
  const int ref = l.MPRODUCTREF->PRODUCTREF();
  if (ref == 0) return;
  l.MCOST->setValue(runtime::Value(CHECKSPECIAL(ref, ComboValue(l.STYPE))));
}

double ITEMTEMPLATEFORM::CHECKSPECIAL(int productRef, int stockType) {
  if (!oStock) return 0;
  // The seek below moves the stock server, so its record is remembered and gone back to before
  // returning.
  const uint32_t at = oStock->recNo();
  (void)oStock->STOCKDISPLAYSEEK(productRef);
  double price = 0;
  if (!oStock->eof()) {
    // If the opening passed no price lookup, or a server of another kind, this is null and the
    // price comes from the cost level or the client's level.
    auto* prices = dynamic_cast<didodevo::PRICELOOKUP*>(oSpecialPrices);
    const double clientRef = oClient && !oClient->eof() ? Num(*oClient, "CLIENTREF") : 0;
    if (prices) (void)prices->PRICESEEK(clientRef, productRef, stockType, nStockType == 7 ? 1 : 0);
    // Reached when the product was found; otherwise the price stays 0.
    price = TemplateLinePrice(LineFacts(*oStock, prices, oClient, stockType, nStockType, nCostLevel));
  }
  (void)oStock->goTo(at);
  return price;
}

void ITEMTEMPLATEFORM::LISTBOXSELECT(QWidget* control) {
  for (Line& l : lines_) {
    if (l.STYPE == control) l.MPRODUCTREF->NTYPE(ComboValue(l.STYPE));
  }
}

void ITEMTEMPLATEFORM::EDITFOCUSCHANGE(QWidget* control) {
  for (int n = 1; n <= 10; ++n) {
    if (lines_[static_cast<size_t>(n - 1)].MPRODUCTREF == control) {
      // Leaving a product box prices the line anew, replacing a cost typed in before.
      CHECKSPECIALBULK(n);
      return;
    }
  }
  const bool length = control == lines_[0].MLENGTH;
  // Sizes are carried just when the template asks for it and the box left is one of the first
  // line's two.
  if (!lUseSize || (!length && control != lines_[0].MWIDTH)) return;
  const std::vector<TemplateLine> before = Lines();
  std::vector<TemplateLine> l = before;
  CarrySize(l, length);
  // Compares with the state before, so that boxes whose size did not change are not written again.
  for (size_t i = 1; i < lines_.size(); ++i) {
    if (l[i].length != before[i].length) lines_[i].MLENGTH->setValue(runtime::Value(double(l[i].length)));
    if (l[i].width != before[i].width) lines_[i].MWIDTH->setValue(runtime::Value(double(l[i].width)));
  }
}

// Acts on the loss of focus and still passes the event on, so the control handles it as usual.
bool ITEMTEMPLATEFORM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) EDITFOCUSCHANGE(qobject_cast<QWidget*>(watched));
  return PelDataDialog::eventFilter(watched, event);
}

}  // namespace didodevo::orders
