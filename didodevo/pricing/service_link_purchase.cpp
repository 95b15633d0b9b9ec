#include "didodevo/pricing/service_link_purchase.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

namespace {

double Num(xbase::DataServer& s, std::string_view column) {
  if (s.eof()) return 0;
  const int pos = s.fieldPos(column);
  if (pos < 0) return 0;
  const runtime::Value v = s.fieldGet(pos);
  return v.isNumber() ? v.number() : 0;
}

std::string Text(xbase::DataServer& s, std::string_view column) {
  const int pos = s.fieldPos(column);
  if (pos < 0) return {};
  const runtime::Value v = s.fieldGet(pos);
  return v.isText() ? v.text() : std::string();
}

double BoxNum(const quil::quillet* e) {
  const runtime::Value v = e->value();
  return v.isNumber() ? v.number() : 0;
}

quil::quillet* NumberBox(QWidget* parent, const char* name, int width, int decimals, const char* picture) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->SetFieldSpec({name, 'N', width, decimals}, picture);
  return e;
}

bool PutIf(pel3dll::RecordEdit& edit, xbase::DataServer& s, std::string_view column, const runtime::Value& v) {
  if (s.fieldPos(column) < 0) return true;
  return edit.put(column, v);
}

}  // namespace

PoItemTotals PoItemBalance(double credit, double services, double gstRate) {
  const double base = credit + services;
  PoItemTotals t;
  t.gst = base == 0 || gstRate == 0 ? 0 : runtime::Round(base * gstRate / 100, 2);
  t.total = runtime::Round(base + t.gst, 2);
  return t;
}

SERVICELINKFORMPO::SERVICELINKFORMPO(QObject* owner, bool adding, xbase::Table& lines, xbase::Table& item,
                                     xbase::Table& header)
    : PelDialog(owner), adding_(adding), lines_(lines), item_(item), header_(header),
      services_(std::make_unique<didodevo::SERVICELIST>()) {
  setWindowTitle("Services");
  mSERVICEREF = new peldll::PelcomboBox(this);
  mSERVICEREF->setObjectName("MSERVICEREF");
  std::vector<std::pair<std::string, double>> names;
  for (bool more = services_->isOpen() && services_->goTop(); more && !services_->eof(); more = services_->skip(1)) {
    names.emplace_back(runtime::Trim(Text(*services_, "TYPE")), Num(*services_, "SERVICEREF"));
  }
  std::sort(names.begin(), names.end());
  for (const auto& [name, ref] : names) mSERVICEREF->addItem(QString::fromStdString(name), ref);
  services_->setOrder("servref");
  mSERVCOST = NumberBox(this, "MSERVCOST", 8, 2, "99,999.99");
  EDGEBOX = new peldll::PelcomboBox(this);
  EDGEBOX->setObjectName("EDGEBOX");
  edgeTexts_ = pel3dll::TableExpand("LINEAR SERVICES", 2);
  for (const runtime::Value& pair : edgeTexts_) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    EDGEBOX->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
  }
  mUNITS = NumberBox(this, "MUNITS", 10, 4, "");
  mCOST = NumberBox(this, "MCOST", 12, 2, "9,999,999.99");
  mCOMMENTS = new QLineEdit(this);
  mCOMMENTS->setObjectName("MCOMMENTS");
  mCOMMENTS->setMaxLength(50);
  mCOMMENT2 = new QLineEdit(this);
  mCOMMENT2->setObjectName("MCOMMENT2");
  mCOMMENT2->setMaxLength(50);
  itemText = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  mLEN = NumberBox(this, "MLEN", 4, 0, "");
  mWID = NumberBox(this, "MWID", 4, 0, "");
  nQTY = NumberBox(this, "NQTY", 5, 0, "");
  nQTY->setEnabled(false);
  ZEROCOST = new QCheckBox("Zero Cost", this);
  ZEROCOST->setLayoutDirection(Qt::RightToLeft);
  saveButton = new peldll::ButtonSaveExit(this);
  saveAddButton = new peldll::ButtonSaveAdd(this);
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);

  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Item:", this), 0, 0);
  g->addWidget(itemText, 0, 1, 1, 4);
  g->addWidget(new QLabel("Pieces:", this), 1, 0);
  g->addWidget(nQTY, 1, 1);
  g->addWidget(new QLabel("Service:", this), 2, 0);
  g->addWidget(mSERVICEREF, 2, 1, 1, 2);
  g->addWidget(SERVICETYPE, 2, 3, 1, 2);
  g->addWidget(new QLabel("Unit Cost:", this), 3, 0);
  g->addWidget(mSERVCOST, 3, 1);
  g->addWidget(ZEROCOST, 3, 2);
  g->addWidget(new peldll::PelFixedTextC(this, "Cutting Allowance"), 3, 3, 1, 2);
  g->addWidget(new QLabel("Edges:", this), 4, 0);
  g->addWidget(EDGEBOX, 4, 1, 1, 2);
  g->addWidget(mLEN, 4, 3);
  g->addWidget(mWID, 4, 4);
  g->addWidget(new QLabel("Units:", this), 5, 0);
  g->addWidget(mUNITS, 5, 1);
  g->addWidget(new QLabel("Cost:", this), 6, 0);
  g->addWidget(mCOST, 6, 1);
  g->addWidget(new QLabel("Comments:", this), 7, 0);
  g->addWidget(mCOMMENTS, 7, 1, 1, 4);
  g->addWidget(mCOMMENT2, 8, 1, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(saveAddButton);
  buttons->addWidget(cancelButton);
  g->addLayout(buttons, 9, 1, 1, 4);
  g->setColumnStretch(2, 1);

  itemText->setText(QStringLiteral("%1 Pieces - %2 x %3")
                        .arg(static_cast<int>(ItemNum("QUANT")))
                        .arg(static_cast<int>(ItemNum("LENGTH")))
                        .arg(static_cast<int>(ItemNum("WIDTH"))));
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(mCOST)}) {
    w->installEventFilter(this);
  }
  connect(mSERVICEREF, &QComboBox::activated, this, [this] { ServiceChosen(); });
  connect(EDGEBOX, &QComboBox::activated, this, [this](int index) { ChooseEdges(EDGEBOX->itemData(index).toInt()); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  if (adding_) {
    REINIT();
  } else if (!lines_.eof()) {
    line_ = lines_.recNo();
    const double ref = Num(lines_, "SERVICEREF");
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(ref));
    if (services_->seek(runtime::Value(ref)) && !services_->eof()) {
      const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
      serviceComment_ = comment.empty() ? Text(*services_, "TYPE") : Text(*services_, "COMMENTS");
      serviceComment2_ = Text(*services_, "COMMENT2");
    }
    mSERVCOST->setValue(Num(lines_, "SERVCOST"));
    mUNITS->setValue(Num(lines_, "UNITS"));
    mCOST->setValue(Num(lines_, "COST"));
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(static_cast<int>(Num(lines_, "EDGES"))));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(Text(lines_, "COMMENTS"))));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(Text(lines_, "COMMENT2"))));
    saveAddButton->setEnabled(false);
  }
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(EDGEBOX), static_cast<QWidget*>(mCOST),
                     static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
  if (!adding_ && mSERVICEREF->currentIndex() >= 0) {
    const int method = static_cast<int>(Num(*services_, "PRICING"));
    SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
    unitsComment_ = method == kEach || method == kFlatPerItem;
    mSERVCOST->setEnabled(true);
    mCOST->setEnabled(true);
    mUNITS->setEnabled(method != kLineal);
    EDGEBOX->setEnabled(method == kLineal);
  }
  nQTY->setValue(ItemNum("QUANT"));
}

SERVICELINKFORMPO::~SERVICELINKFORMPO() = default;

double SERVICELINKFORMPO::ItemNum(const char* column) const { return Num(item_, column); }

void SERVICELINKFORMPO::REINIT() {
  mSERVICEREF->setCurrentIndex(-1);
  mSERVCOST->setValue(0.0);
  mUNITS->setValue(0.0);
  mCOST->setValue(0.0);
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  EDGEBOX->setCurrentIndex(-1);
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  unitsComment_ = false;
  mSERVICEREF->setFocus();
}

void SERVICELINKFORMPO::ChooseService(double serviceRef) {
  mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(serviceRef));
  ServiceChosen();
}

// No price is looked up: purchase costs are typed.
void SERVICELINKFORMPO::ServiceChosen() {
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return;
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return;
  }
  const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
  serviceComment_ = comment.empty() ? Text(*services_, "TYPE") : Text(*services_, "COMMENTS");
  serviceComment2_ = Text(*services_, "COMMENT2");
  const int method = static_cast<int>(Num(*services_, "PRICING"));
  SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
  const double pieceArea = runtime::Round(ItemNum("LENGTH") * ItemNum("WIDTH") / 1e6, 6);
  const StartingUnits start = UnitsForMethod(method, ItemNum("QUANT"), pieceArea);
  mUNITS->setValue(start.units);
  mCOST->setValue(0.0);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  mUNITS->setEnabled(method != kLineal);
  EDGEBOX->setEnabled(method == kLineal);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
  if (method == kLineal) ChooseEdges(8);
}

void SERVICELINKFORMPO::COSTCALCULATE() {
  const bool flat = Num(*services_, "PRICING") == kFlatPerItem;
  const CostResult r = pricing::COSTCALCULATE({.method = static_cast<int>(Num(*services_, "PRICING")),
                                               .rate = BoxNum(mSERVCOST),
                                               .units = BoxNum(mUNITS),
                                               .pieces = flat ? 1 : ItemNum("QUANT"),
                                               .docKind = 0,
                                               .itemDebit = ItemNum("CREDIT"),
                                               .itemNett = ItemNum("CREDIT"),
                                               .zeroCost = ZEROCOST->isChecked(),
                                               .cost = BoxNum(mCOST)});
  if (!r.changed) return;
  mUNITS->setValue(r.units);
  mCOST->setValue(r.cost);
}

// The comment is rebuilt from the service's own every time, so changing
// the edges replaces the edge text rather than adding another.
void SERVICELINKFORMPO::ChooseEdges(int code) {
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(code));
  const LineComments comments = EdgeComments(serviceComment_, serviceComment2_, pel3dll::TableGet(edgeTexts_, code));
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(comments.first)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(comments.second)));
  SETEDGE();
}

// Purchase lines store no cut sizes: the allowance per edge is 0 here.
void SERVICELINKFORMPO::SETEDGE() {
  const int code = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  const EdgeWork w = EdgeRule(code, ItemNum("LENGTH"), ItemNum("WIDTH"), 0);
  mLEN->setValue(w.lengthAllowance);
  mWID->setValue(w.widthAllowance);
  mUNITS->setValue(w.units);
  nQTY->setValue(ItemNum("QUANT"));
  COSTCALCULATE();
}

void SERVICELINKFORMPO::LeaveUnits() {
  nQTY->setValue(ItemNum("QUANT"));
  COSTCALCULATE();
  if (unitsComment_ && std::trunc(BoxNum(mUNITS)) != 0) {
    mCOMMENTS->setText(QString::fromStdString(
        runtime::Trim(UnitsComment(BoxNum(mUNITS), serviceComment_, mCOMMENTS->text().toStdString()))));
  }
}

bool SERVICELINKFORMPO::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == mUNITS) {
      LeaveUnits();
    } else if (watched == mSERVCOST || watched == mCOST) {
      nQTY->setValue(ItemNum("QUANT"));
      COSTCALCULATE();
    }
  }
  return PelDialog::eventFilter(watched, event);
}

bool SERVICELINKFORMPO::SAVEPOSERVICE() {
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return false;
  }
  double oldCost = 0;
  if (!adding_) {
    if (line_ == 0 || !lines_.goTo(line_) || lines_.eof()) return false;
    oldCost = Num(lines_, "COST");
  }
  // The line, the item and the header are all held before anything is
  // written; an appended line is taken back when another lock is refused.
  pel2dll::RecordEdit line(lines_, adding_ ? pel2dll::EditMode::kAppend : pel2dll::EditMode::kLock);
  if (!line) return false;
  pel2dll::RecordEdit item(item_, pel2dll::EditMode::kLock);
  if (!item) return false;
  pel2dll::RecordEdit header(header_, pel2dll::EditMode::kLock);
  if (!header) return false;
  const double cost = BoxNum(mCOST);
  const double services = runtime::Round(ItemNum("SERVICES") + cost - oldCost, 2);
  const double credit = ItemNum("CREDIT");
  const PoItemTotals totals = PoItemBalance(credit, services, ItemNum("GSTRATE"));
  const auto noLabel = services_->fieldGet("LNOLABEL");
  const int edges = EDGEBOX->currentIndex() < 0 ? 0 : EDGEBOX->currentData().toInt();
  bool ok = PutIf(item, item_, "SERVICES", services) && PutIf(item, item_, "GSTCR", totals.gst) &&
            PutIf(item, item_, "ITOTAL", totals.total);
  if (adding_) ok = ok && line.put("DELREF", ItemNum("DELREF"));
  ok = ok && line.put("SERVICEREF", ref) && line.put("SERVCOST", BoxNum(mSERVCOST)) &&
       line.put("UNITS", BoxNum(mUNITS)) && line.put("EDGES", static_cast<double>(edges)) &&
       line.put("COST", cost) && line.put("COMMENTS", runtime::PadR(mCOMMENTS->text().toStdString(), 50)) &&
       line.put("COMMENT2", runtime::PadR(mCOMMENT2->text().toStdString(), 50)) &&
       PutIf(line, lines_, "LNOLABEL", noLabel.isLogic() && noLabel.logic());
  if (!ok) return false;
  const uint32_t rec = line.recNo();
  if (!line.commit(adding_ ? xbase::kNotifyAppend : xbase::kNotifyRecordChange)) return false;
  if (!item.commit(xbase::kNotifyRecordChange) || !header.commit()) return false;
  saved_ = rec;
  lines_.goTo(rec);
  return true;
}

bool SERVICELINKFORMPO::SaveButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  if (!SAVEPOSERVICE()) return false;
  accept();
  return true;
}

bool SERVICELINKFORMPO::SaveAddButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  if (!SAVEPOSERVICE()) return false;
  REINIT();
  return true;
}

}  // namespace pricing
