#include "didodevo/pricing/service_link_bulk.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <algorithm>
#include <cmath>

#include "didodevo/data/services/service_pricing.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/pricing/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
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

bool DateSet(xbase::DataServer* s, std::string_view column) {
  if (!s || s->eof() || s->fieldPos(column) < 0) return false;
  const runtime::Value v = s->fieldGet(column);
  return v.isDate() && !v.isEmpty();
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

std::string BulkSelectionWarning(size_t selected, uint32_t listRows) {
  if (selected >= 2 || selected >= listRows) return {};
  return "Please Note - Only " + std::to_string(selected) + " Item(s) Selected";
}

SERVICELINKFORMBULK::SERVICELINKFORMBULK(QObject* owner, BulkContext context)
    : PelDialog(owner), c_(std::move(context)),
      services_(std::make_unique<didodevo::SERVICELIST>()),
      specials_(std::make_unique<didodevo::SPECIALSERVICELOOKUP>()) {
  setWindowTitle("Bulk Services");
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
  SERVICETYPE = new peldll::PelFTBlackOnWhite(this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  mLEN = NumberBox(this, "MLEN", 4, 0, "");
  mWID = NumberBox(this, "MWID", 4, 0, "");
  ZEROCOST = new QCheckBox("Zero Cost", this);
  ZEROCOST->setLayoutDirection(Qt::RightToLeft);
  saveButton = new peldll::ButtonSaveExit(this);
  saveAddButton = new peldll::ButtonSaveAdd(this);
  deleteButton = new QPushButton("Delete", this);
  deleteButton->setObjectName("DELETESERVICESBUTTON");
  deleteButton->setToolTip("Delete Service From Selected Item(s)");
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);

  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel("Service:", this), 0, 0);
  g->addWidget(mSERVICEREF, 0, 1, 1, 2);
  g->addWidget(SERVICETYPE, 0, 3, 1, 2);
  g->addWidget(new QLabel("Unit Cost:", this), 1, 0);
  g->addWidget(mSERVCOST, 1, 1);
  g->addWidget(ZEROCOST, 1, 2);
  g->addWidget(new peldll::PelFixedTextC(this, "Cutting Allowance"), 1, 3, 1, 2);
  g->addWidget(new QLabel("Edges:", this), 2, 0);
  g->addWidget(EDGEBOX, 2, 1, 1, 2);
  g->addWidget(mLEN, 2, 3);
  g->addWidget(mWID, 2, 4);
  g->addWidget(new QLabel("Units:", this), 3, 0);
  g->addWidget(mUNITS, 3, 1);
  g->addWidget(new QLabel("Cost:", this), 4, 0);
  g->addWidget(mCOST, 4, 1);
  g->addWidget(new QLabel("Comments:", this), 5, 0);
  g->addWidget(mCOMMENTS, 5, 1, 1, 4);
  g->addWidget(mCOMMENT2, 6, 1, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(saveButton);
  buttons->addWidget(saveAddButton);
  buttons->addWidget(deleteButton);
  buttons->addWidget(cancelButton);
  g->addLayout(buttons, 7, 1, 1, 4);
  g->setColumnStretch(2, 1);

  for (QWidget* w : {static_cast<QWidget*>(mUNITS), static_cast<QWidget*>(EDGEBOX)}) w->installEventFilter(this);
  connect(mSERVICEREF, &QComboBox::activated, this, [this] { ServiceChosen(); });
  connect(EDGEBOX, &QComboBox::activated, this, [this](int index) { ChooseEdges(EDGEBOX->itemData(index).toInt()); });
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(saveAddButton, &QPushButton::clicked, this, [this] { SaveAddButton(); });
  connect(deleteButton, &QPushButton::clicked, this, [this] { DELETESERVICESBUTTON(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  warning_ = BulkSelectionWarning(c_.selected.size(), c_.listRows);
  if (!warning_.empty()) pel2dll::WarningMessage(warning_);
  REINIT();
}

SERVICELINKFORMBULK::~SERVICELINKFORMBULK() = default;

void SERVICELINKFORMBULK::REINIT() {
  mSERVICEREF->setCurrentIndex(-1);
  mSERVCOST->setValue(0.0);
  mUNITS->setValue(0.0);
  mCOST->setValue(0.0);
  mCOMMENTS->clear();
  mCOMMENT2->clear();
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(8));
  mLEN->setValue(0.0);
  mWID->setValue(0.0);
  unitsComment_ = false;
  for (QWidget* w : {static_cast<QWidget*>(mSERVCOST), static_cast<QWidget*>(mUNITS),
                     static_cast<QWidget*>(EDGEBOX), static_cast<QWidget*>(mCOST),
                     static_cast<QWidget*>(mLEN), static_cast<QWidget*>(mWID)}) {
    w->setEnabled(false);
  }
  mSERVICEREF->setFocus();
}

void SERVICELINKFORMBULK::ChooseService(double serviceRef) {
  mSERVICEREF->setCurrentIndex(mSERVICEREF->findData(serviceRef));
  ServiceChosen();
}

// The rate is not looked up here: each item takes its own price at the
// save unless one is typed.
void SERVICELINKFORMBULK::ServiceChosen() {
  unitsComment_ = false;
  if (mSERVICEREF->currentIndex() < 0) return;
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) {
    pel2dll::WarningMessage("Unable to locate service");
    return;
  }
  const std::string comment = runtime::Trim(Text(*services_, "COMMENTS"));
  serviceComment_ = comment.empty() ? runtime::PadR(Text(*services_, "TYPE"), 50) : Text(*services_, "COMMENTS");
  serviceComment2_ = Text(*services_, "COMMENT2");
  const int method = static_cast<int>(Num(services_.get(), "PRICING"));
  SERVICETYPE->setText(QString::fromStdString("Unit Charge Is " + didodevo::PricingText(method)));
  mSERVCOST->setEnabled(true);
  mUNITS->setEnabled(method == kEach || method == kFlatPerItem);
  EDGEBOX->setEnabled(method == kLineal);
  mCOST->setValue(0.0);
  mUNITS->setValue(UnitsForMethod(method, 1, 0).units);
  unitsComment_ = method == kEach || method == kFlatPerItem;
  if (method == kLineal) {
    ChooseEdges(8);
  } else {
    mCOMMENTS->setText(QString::fromStdString(runtime::Trim(serviceComment_)));
    mCOMMENT2->setText(QString::fromStdString(runtime::Trim(serviceComment2_)));
  }
}

void SERVICELINKFORMBULK::ChooseEdges(int code) {
  EDGEBOX->setCurrentIndex(EDGEBOX->findData(code));
  const LineComments comments = EdgeComments(serviceComment_, serviceComment2_, pel3dll::TableGet(edgeTexts_, code));
  mCOMMENTS->setText(QString::fromStdString(runtime::Trim(comments.first)));
  mCOMMENT2->setText(QString::fromStdString(runtime::Trim(comments.second)));
}

bool SERVICELINKFORMBULK::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == mUNITS && unitsComment_ && std::trunc(BoxNum(mUNITS)) != 0) {
    mCOMMENTS->setText(QString::fromStdString(
        runtime::Trim(UnitsComment(BoxNum(mUNITS), serviceComment_, mCOMMENTS->text().toStdString()))));
  }
  return PelDialog::eventFilter(watched, event);
}

bool SERVICELINKFORMBULK::AddToItem(double ref, double formRate) {
  xbase::Table& item = *c_.item;
  const ItemGlass glass = c_.glassOf ? c_.glassOf() : ItemGlass{};
  const int band = STOCKTHICKGET(glass.thickness, BandLimits());
  const bool toughened = IsToughenedItem(Num(&item, "TOUGHSTAT"), DateSet(&item, "TOUGHSCHED"));
  const auto kind = didodevo::services::GlassKindOf(toughened, glass.laminated);
  const char* rateColumn = kind == didodevo::services::GlassKind::kToughened ? "SERVT1"
                           : kind == didodevo::services::GlassKind::kLaminated ? "SERVL1"
                                                                               : "SERV1";
  int level = static_cast<int>(Num(c_.client, rateColumn));
  if (level < 1 || level > 9) level = 2;
  const double price = didodevo::services::ClientServicePrice(*specials_, *services_, Num(c_.client, "CLIENTREF"),
                                                              kind, level, band);
  const int allowance = static_cast<int>(Num(services_.get(), "ALLOWS" + std::to_string(band)));
  const bool zero = ZEROCOST->isChecked();
  const double rate = zero ? 0 : formRate != 0 ? formRate : price;
  const int method = static_cast<int>(Num(services_.get(), "PRICING"));
  const int edges = EDGEBOX->currentIndex() < 0 ? 8 : EDGEBOX->currentData().toInt();
  // The single-item form's cost rule, so the method, the percentages and
  // the minimums count here too.
  const RepricedLine r = RepriceServiceLine(
      {.method = method, .rate = rate, .units = BoxNum(mUNITS), .pieces = Num(&item, "PIECES"),
       .length = Num(&item, "LENGTH"), .width = Num(&item, "WIDTH"), .edges = edges, .allowance = allowance,
       .minimum = Num(services_.get(), "MINPRICE" + std::to_string(static_cast<int>(Num(&item, "NTYPE")))),
       .docKind = c_.quoteItems ? 3 : 1, .itemDebit = Num(&item, "DEBIT"), .itemNett = Num(&item, "NETT"),
       .orderCost = Num(c_.header, "COST")});
  const bool lineal = method == kLineal;
  const auto noLabel = services_->fieldGet("LNOLABEL");
  ServiceLineValues v{.serviceRef = ref,
                      .station = ItemStation(toughened, Num(services_.get(), "STATIONT"),
                                             Num(services_.get(), "STATIONREF")),
                      .servCost = rate,
                      .units = r.cost.units,
                      .cost = zero || !r.cost.changed ? 0.0 : r.cost.cost,
                      .edges = lineal ? edges : 0,
                      .comments = mCOMMENTS->text().toStdString(),
                      .comment2 = mCOMMENT2->text().toStdString(),
                      .lengthAllowance = lineal ? r.edges.lengthAllowance : 0,
                      .widthAllowance = lineal ? r.edges.widthAllowance : 0,
                      .noLabel = noLabel.isLogic() && noLabel.logic()};
  LinkHooks hooks;
  if (!c_.quoteItems && c_.book) hooks.book = c_.book;
  if (toughened && lineal) {
    Bands bands{};
    const auto limits = BandLimits();
    didodevo::GCP gcp;
    const char* ra[5] = {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"};
    for (int b = 0; b < 5; ++b) bands[b] = {Num(&gcp, ra[b]), limits[b]};
    std::array<std::string, 8> texts;
    for (int code = 1; code <= 8; ++code) texts[code - 1] = pel3dll::TableGet(edgeTexts_, code);
    hooks.afterLine = [this, edges, bands, texts, band](uint32_t line) {
      didodevo::SERVICE lookup;
      lookup.setOrder("servref");
      auto allowanceOf = [&lookup, band](double service) {
        return lookup.seek(runtime::Value(service)) ? static_cast<int>(Num(&lookup, "ALLOWS" + std::to_string(band)))
                                                    : 0;
      };
      return SETLINEAREDGES(*c_.lines, edges, *c_.item, line, band, bands, allowanceOf, texts);
    };
  }
  return SaveServiceLine(*c_.lines, item, *c_.header, c_.client, 0, v, hooks).has_value();
}

BulkOutcome SERVICELINKFORMBULK::SAVEDATA() {
  last_ = {};
  if (mSERVICEREF->currentIndex() < 0 || !c_.lines || !c_.item || !c_.header) return last_;
  const double ref = mSERVICEREF->currentData().toDouble();
  if (!services_->seek(runtime::Value(ref)) || services_->eof()) return last_;
  const double formRate = BoxNum(mSERVCOST);
  for (uint32_t rec : c_.selected) {
    if (!c_.item->goTo(rec) || c_.item->eof() || c_.item->deleted()) {
      ++last_.skipped;
      continue;
    }
    if (AddToItem(ref, formRate)) {
      ++last_.done;
    } else {
      ++last_.skipped;
    }
  }
  return last_;
}

bool SERVICELINKFORMBULK::DeleteFromItem(double ref) {
  xbase::Table& item = *c_.item;
  xbase::Table& lines = *c_.lines;
  const double delref = Num(&item, "DELREF");
  std::vector<uint32_t> found;
  for (bool more = lines.goTop(); more && !lines.eof(); more = lines.skip(1)) {
    if (!lines.deleted() && Num(&lines, "DELREF") == delref && Num(&lines, "SERVICEREF") == ref) {
      found.push_back(lines.recNo());
    }
  }
  bool all = true;
  for (uint32_t rec : found) {
    // Everything the delete changes is held first; a refusal leaves the
    // line and the item as they were.
    pel2dll::RecordEdit headerEdit(*c_.header, pel2dll::EditMode::kLock);
    if (!headerEdit) return false;
    std::optional<pel2dll::RecordEdit> clientEdit;
    if (c_.client) {
      clientEdit.emplace(*c_.client, pel2dll::EditMode::kLock);
      if (!*clientEdit) return false;
    }
    pel2dll::RecordEdit itemEdit(item, pel2dll::EditMode::kLock);
    if (!itemEdit) return false;
    if (!lines.goTo(rec)) return false;
    pel2dll::RecordEdit lineEdit(lines, pel2dll::EditMode::kLock);
    if (!lineEdit) return false;
    const double cost = Num(&lines, "COST");
    const double services = runtime::Round(Num(&item, "SERVICES") - cost, 2);
    bool ok = PutIf(itemEdit, item, "OLENGTH", Num(&item, "OLENGTH") - Num(&lines, "OLENGTH")) &&
              PutIf(itemEdit, item, "OWIDTH", Num(&item, "OWIDTH") - Num(&lines, "OWIDTH")) &&
              PutIf(itemEdit, item, "SERVICES", services) &&
              PutIf(itemEdit, item, "DEBIT", runtime::Round(Num(&item, "NETT") + services, 2)) &&
              lineEdit.deleteRecord();
    if (!ok || !lineEdit.commit(xbase::kNotifyRecordChange)) return false;
    if (!c_.quoteItems && c_.book) c_.book(-cost);
    all = itemEdit.commit(xbase::kNotifyRecordChange) && headerEdit.commit(xbase::kNotifyRecordChange) &&
          (!clientEdit || clientEdit->commit()) && all;
  }
  return all;
}

BulkOutcome SERVICELINKFORMBULK::DELETESERVICESBUTTON() {
  last_ = {};
  const std::string name = runtime::Trim(mSERVICEREF->currentText().toStdString());
  const bool agreed = pel2dll::CurrentMessageSink().AskDecision(
      "Delete Services", "Confirm Delete " + name + " From Selected Item(s)", "Delete", "Cancel");
  if (agreed &&
      mSERVICEREF->currentIndex() >= 0 && c_.lines && c_.item && c_.header) {
    const double ref = mSERVICEREF->currentData().toDouble();
    for (uint32_t rec : c_.selected) {
      if (c_.item->goTo(rec) && !c_.item->eof() && !c_.item->deleted() && DeleteFromItem(ref)) {
        ++last_.done;
      } else {
        ++last_.skipped;
      }
    }
  }
  reject();
  return last_;
}

bool SERVICELINKFORMBULK::SaveButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  SAVEDATA();
  accept();
  return true;
}

bool SERVICELINKFORMBULK::SaveAddButton() {
  if (mSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected");
    return false;
  }
  SAVEDATA();
  REINIT();
  return true;
}

}  // namespace pricing
