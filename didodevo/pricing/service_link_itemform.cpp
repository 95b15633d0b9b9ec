#include "didodevo/pricing/service_link_itemform.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

#include "didodevo/data/services/service_pricing.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace pricing {

namespace {

double Num(xbase::DataServer* s, std::string_view column) {
  if (!s || s->eof()) return 0;
  const int pos = s->fieldPos(column);
  if (pos < 0) return 0;
  const runtime::Value v = s->fieldGet(pos);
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

constexpr const char* kSizeRefused = "Service Cannot Be Performed - Item Size Incorrect";

}  // namespace

SERVICELINKFORMITEMFORM::SERVICELINKFORMITEMFORM(QObject* owner, bool adding, ServiceBuffer& buffer, size_t row,
                                                 ItemFormTables tables)
    : PelDialog(owner), adding_(adding), buffer_(buffer), row_(row), t_(tables),
      services_(std::make_unique<didodevo::SERVICELIST>()),
      specials_(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  setWindowTitle("Services");
  mSERVICEREF = new peldll::PelcomboBox(this);
  mSERVICEREF->setObjectName("MSERVICEREF");
  std::vector<std::pair<std::string, double>> names;
  for (bool more = services_->isOpen() && services_->goTop(); more && !services_->eof(); more = services_->skip(1)) {
    names.emplace_back(runtime::Trim(Text(*services_, "TYPE")), Num(services_.get(), "SERVICEREF"));
  }
  std::sort(names.begin(), names.end());
  for (const auto& [name, ref] : names) mSERVICEREF->addItem(QString::fromStdString(name), ref);
  services_->setOrder("servref");
  mSERVCOST = NumberBox(this, "MSERVCOST", 12, 2, "9,999,999.99");
  EDGEBOX = new peldll::PelcomboBox(this);
  EDGEBOX->setObjectName("EDGEBOX");
  edgeTexts_ = pel3dll::TableExpand("LINEAR SERVICES", 2);
  for (const runtime::Value& pair : edgeTexts_) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    EDGEBOX->addItem(QString::fromStdString(runtime::AllTrim(pair.array()[0].text())), pair.array()[1].number());
  }
  mUNITS = NumberBox(this, "MUNITS", 12, 4, "");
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
  nQTY = NumberBox(this, "NQTY", 4, 0, "");
  nQTY->setEnabled(false);
  mILENGTH = NumberBox(this, "MILENGTH", 4, 0, "");
  mILENGTH->setEnabled(false);
  mIWIDTH = NumberBox(this, "MIWIDTH", 4, 0, "");
  mIWIDTH->setEnabled(false);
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
  g->addWidget(mILENGTH, 1, 3);
  g->addWidget(mIWIDTH, 1, 4);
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

  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(mCOST)}) {
    w->installEventFilter(this);
  }
  connect(mSERVICEREF, &QComboBox::activated, this, [this] { ServiceChosen(); });
  connect(EDGEBOX, &QComboBox::activated, this, [this](int index) { ChooseEdges(EDGEBOX->itemData(index).toInt()); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  if (adding_ || row_ >= buffer_.size()) {
    adding_ = true;
    REINIT();
  } else {
    const ServiceBufferRow& r = buffer_[row_];
    mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(r.serviceRef));
    if (services_->seek(runtime::Value(r.serviceRef)) && !services_->eof()) {
      const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
      serviceComment_ = comment.empty() ? runtime::PadR(Text(*services_, "TYPE"), 50) : Text(*services_, "COMMENTS");
      serviceComment2_ = Text(*services_, "COMMENT2");
    }
    mSERVCOST->setValue(r.servCost);
    mUNITS->setValue(r.units);
    mCOST->setValue(r.cost);
    EDGEBOX->setCurrentIndex(EDGEBOX->findData(r.edges));
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(r.comments)));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(r.comment2)));
    lenAllow_ = r.olength;
    widAllow_ = r.owidth;
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
    saveAddButton->setEnabled(false);
  }
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(EDGEBOX), static_cast<QWidget*>(mCOST),
                     static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
  unitsComment_ = false;
}

SERVICELINKFORMITEMFORM::~SERVICELINKFORMITEMFORM() = default;

double SERVICELINKFORMITEMFORM::ItemNum(const char* column) const { return Num(t_.item, column); }

void SERVICELINKFORMITEMFORM::PUTVARIABLES(const ItemEntry& entry, int edges, double units) {
  entry_ = entry;
  entry_.band = std::clamp(entry.band, 1, 5);
  nQTY->setValue(entry.pieces);
  mILENGTH->setValue(entry.length);
  mIWIDTH->setValue(entry.width);
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(edges));
  mUNITS->setValue(units);
}

void SERVICELINKFORMITEMFORM::CAPTIONPUT(const std::string& caption, double pieces) {
  itemText->setText(QString::fromStdString(caption));
  nQTY->setValue(pieces);
}

void SERVICELINKFORMITEMFORM::REINIT() {
  mSERVICEREF->setCurrentIndex(-1);
  mSERVCOST->setValue(0.0);
  mUNITS->setValue(0.0);
  mCOST->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  mSERVICEREF->setFocus();
}

bool SERVICELINKFORMITEMFORM::SizeFits() {
  const char* column = entry_.toughened ? "STATIONT" : "STATIONREF";
  return services_->STATIONSIZESCHECK(column, static_cast<long>(ItemNum("LENGTH")),
                                      static_cast<long>(ItemNum("WIDTH")));
}

void SERVICELINKFORMITEMFORM::ChooseService(double serviceRef) {
  mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(serviceRef));
  ServiceChosen();
}

bool SERVICELINKFORMITEMFORM::ServiceChosen() {
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return false;
  const double ref = mSERVICEREF->currentData().toDouble();
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  lenAllow_ = widAllow_ = 0;
  EDGEBOX->setCurrentIndex(-1);
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return false;
  }
  const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
  serviceComment_ = comment.empty() ? runtime::PadR(Text(*services_, "TYPE"), 50) : Text(*services_, "COMMENTS");
  serviceComment2_ = Text(*services_, "COMMENT2");
  const int method = static_cast<int>(Num(services_.get(), "PRICING"));
  SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(EDGEBOX), static_cast<QWidget*>(mCOST),
                     static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
  mCOST->setValue(0.0);
  if (!SizeFits()) {
    pel2dll::WarningMessage(kSizeRefused);
    return false;
  }
  nQTY->setValue(entry_.pieces);
  mSERVCOST->setEnabled(true);
  mCOST->setEnabled(true);
  switch (method) {
    case kEach:
    case kFlatPerItem:
      mUNITS->setEnabled(true);
      mLEN->setEnabled(true);
      mWID->setEnabled(true);
      mUNITS->setValue(method == kEach ? 0.0 : 1.0);
      if (method == kFlatPerItem) nQTY->setValue(1);
      unitsComment_ = true;
      break;
    case kArea:
      if (ItemNum("LENGTH") != 0 && ItemNum("WIDTH") != 0) {
        mUNITS->setValue(static_cast<double>(entry_.length) * entry_.width / 1e6);
      }
      break;
    case kLineal:
      EDGEBOX->setEnabled(true);
      mUNITS->setValue(0.0);
      EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
      break;
    default: mUNITS->setValue(1.0); break;
  }
  if (mCOMMENTS->text().trimmed().isEmpty()) {
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
  }
  if (mCOMMENT2->text().trimmed().isEmpty()) {
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
  }
  edgeAllow_ = static_cast<int>(Num(services_.get(), "ALLOWS" + std::to_string(entry_.band)));
  mSERVCOST->setValue(GETSERVICECOST());
  return true;
}

double SERVICELINKFORMITEMFORM::GETSERVICECOST() {
  const auto kind = didodevo::services::GlassKindOf(entry_.toughened, entry_.laminated);
  const char* rateColumn = kind == didodevo::services::GlassKind::kToughened ? "SERVT1"
                           : kind == didodevo::services::GlassKind::kLaminated ? "SERVL1"
                                                                               : "SERV1";
  int level = static_cast<int>(Num(t_.client, rateColumn));
  if (level < 1 || level > 9) level = 2;
  return didodevo::services::ClientServicePrice(*specials_, *services_, Num(t_.client, "CLIENTREF"), kind, level,
                                                entry_.band);
}

void SERVICELINKFORMITEMFORM::COSTCALCULATE() {
  if (services_->eof()) return;
  const std::string minColumn = "MINPRICE" + std::to_string(static_cast<int>(ItemNum("NTYPE")));
  const CostResult r = pricing::COSTCALCULATE({.method = static_cast<int>(Num(services_.get(), "PRICING")),
                                               .rate = BoxNum(mSERVCOST),
                                               .units = BoxNum(mUNITS),
                                               .pieces = BoxNum(nQTY),
                                               .minimum = Num(services_.get(), minColumn),
                                               .docKind = t_.docKind,
                                               .itemDebit = ItemNum("DEBIT"),
                                               .itemNett = ItemNum("NETT"),
                                               .orderCost = Num(t_.header, "COST"),
                                               .zeroCost = ZEROCOST->isChecked(),
                                               .cost = BoxNum(mCOST)});
  if (!r.changed) return;
  mUNITS->setValue(r.units);
  mCOST->setValue(r.cost);
}

void SERVICELINKFORMITEMFORM::ChooseEdges(int code) {
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(code));
  const LineComments comments = EdgeComments(serviceComment_, serviceComment2_, pel3dll::TableGet(edgeTexts_, code));
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(comments.first)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(comments.second)));
  SETEDGE();
}

// An item without a size yet has no edges to measure.
void SERVICELINKFORMITEMFORM::SETEDGE() {
  if (entry_.length == 0 || entry_.width == 0) return;
  edgeAllow_ = static_cast<int>(Num(services_.get(), "ALLOWS" + std::to_string(entry_.band)));
  const int code = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  const EdgeWork w = EdgeRule(code, entry_.length, entry_.width, edgeAllow_);
  lenAllow_ = w.lengthAllowance;
  widAllow_ = w.widthAllowance;
  mLEN->setValue(lenAllow_);
  mWID->setValue(widAllow_);
  mUNITS->setValue(w.units);
  COSTCALCULATE();
}

void SERVICELINKFORMITEMFORM::LeaveUnits() {
  COSTCALCULATE();
  if (unitsComment_ && std::trunc(BoxNum(mUNITS)) != 0) {
    mCOMMENTS->setText(QString::fromStdString(
        runtime::Trim(UnitsComment(BoxNum(mUNITS), serviceComment_, mCOMMENTS->text().toStdString()))));
  }
}

bool SERVICELINKFORMITEMFORM::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == mUNITS) {
      LeaveUnits();
    } else if (watched == mSERVCOST || watched == mCOST) {
      COSTCALCULATE();
    }
  }
  return PelDialog::eventFilter(watched, event);
}

bool SERVICELINKFORMITEMFORM::LISTBOXREMOTE() {
  if (adding_) return false;
  const ServiceBufferRow& row = buffer_[row_];
  if (!services_->seek(runtime::Value(row.serviceRef)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return false;
  }
  if (!SizeFits()) {
    pel2dll::WarningMessage(kSizeRefused);
    return false;
  }
  const int method = static_cast<int>(Num(services_.get(), "PRICING"));
  const double rate = GETSERVICECOST();
  edgeAllow_ = static_cast<int>(Num(services_.get(), "ALLOWS" + std::to_string(entry_.band)));
  // The same rule as the user's choice: "Each" keeps its units, "Flat Per
  // Item" is one of one, "Area" counts its pieces once, the percentages
  // and minimums apply.
  const RepricedLine r = RepriceServiceLine(
      {.method = method, .rate = rate, .units = row.units, .pieces = entry_.pieces,
       .length = static_cast<double>(entry_.length), .width = static_cast<double>(entry_.width),
       .edges = row.edges == 0 ? 8 : row.edges, .allowance = edgeAllow_,
       .minimum = Num(services_.get(), "MINPRICE" + std::to_string(static_cast<int>(ItemNum("NTYPE")))),
       .docKind = t_.docKind, .itemDebit = ItemNum("DEBIT"), .itemNett = ItemNum("NETT"),
       .orderCost = Num(t_.header, "COST")});
  mSERVCOST->setValue(rate);
  mUNITS->setValue(r.cost.units);
  mCOST->setValue(r.cost.changed ? r.cost.cost : 0.0);
  if (method == kLineal) {
    lenAllow_ = r.edges.lengthAllowance;
    widAllow_ = r.edges.widthAllowance;
    mLEN->setValue(lenAllow_);
    mWID->setValue(widAllow_);
  }
  return true;
}

bool SERVICELINKFORMITEMFORM::SAVESERVICE() {
  if (services_->eof()) return false;
  if (adding_) {
    buffer_.emplace_back();
    row_ = buffer_.size() - 1;
  }
  ServiceBufferRow& r = buffer_[row_];
  const auto noLabel = services_->fieldGet("LNOLABEL");
  r.serviceRef = Num(services_.get(), "SERVICEREF");
  r.servCost = BoxNum(mSERVCOST);
  r.units = BoxNum(mUNITS);
  if (EDGEBOX->currentIndex() >= 0) r.edges = EDGEBOX->currentData().toInt();
  r.cost = BoxNum(mCOST);
  r.comments = runtime::PadR(mCOMMENTS->text().toStdString(), 50);
  r.comment2 = runtime::PadR(mCOMMENT2->text().toStdString(), 50);
  r.priority = Num(t_.header, "PRIORITY");
  r.olength = static_cast<int>(BoxNum(mLEN));
  r.owidth = static_cast<int>(BoxNum(mWID));
  r.noLabel = noLabel.isLogic() && noLabel.logic();
  return true;
}

bool SERVICELINKFORMITEMFORM::SaveButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  if (!SAVESERVICE()) return false;
  accept();
  return true;
}

bool SERVICELINKFORMITEMFORM::SaveAddButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  if (!SAVESERVICE()) return false;
  REINIT();
  return true;
}

int RepriceServiceBuffer(ServiceBuffer& buffer, const ItemEntry& entry, const ItemFormTables& tables) {
  int refused = 0;
  for (size_t i = 0; i < buffer.size(); ++i) {
    SERVICELINKFORMITEMFORM form(nullptr, false, buffer, i, tables);
    form.PUTVARIABLES(entry, buffer[i].edges, buffer[i].units);
    if (!form.LISTBOXREMOTE() || !form.SAVESERVICE()) ++refused;
  }
  return refused;
}

}  // namespace pricing
