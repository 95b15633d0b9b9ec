/*
 * An entry page for one station's settings, built in code as three columns: general data, station
 * type, and movement, label and size settings. The helpers create a control, register it by name
 * and bind it to its field, so the base class loads and saves most of the data. The station type
 * and the creditor are not bound: GetData loads them and remembers their values, and SaveData
 * writes them itself. The chosen type also decides, through SETCONTROLS, which controls are
 * enabled.
 */
#include "didodevo/production/windows/station_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/check_security.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/purchasing/supplier_lookups.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/security_word.h"
#include "didodevo/production/station_picks.h"
#include "didodevo/stock/windows/stock_choosers.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_layout_files.h"
#include "peldll/tables/reports.h"
#include "peldll/windows/number_validator.h"
#include "peldll/windows/record_details.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// The kinds as the buttons stand, top to bottom.
const std::pair<const char*, const char*> kKindButtons[] = {{"Cutting", "1"},  {"Servicing", "2"},  {"Washing", "7"},
                                                            {"Painting", "6"}, {"Toughening", "3"}, {"Assembly", "5"},
                                                            {"Despatch", "4"}};

// One numeric entry: the control's name, the table field it is bound to, its label, and the width
// and decimals for the validator.
struct NumberField {
  const char* name;
  const char* field;
  const char* caption;
  int width, decimals;
};

// The order here is the order of the rows on the page.
const NumberField kLeftNumbers[] = {{"MSEQ", "STATSEQ", "Sequence No.:", 3, 0},
                                    {"MSHIFTDAY", "SHIFTDAY", "Shifts Per Day:", 2, 0},
                                    {"MSHIFTHOURS", "SHIFTHOURS", "Hours Per Shift:", 5, 2}};

// One label list: the combo's name, its field and its label. The name also gives the Edit button
// its object name, for example EDITMLABELFILE.
struct LabelList {
  const char* name;
  const char* field;
  const char* caption;
};
// SETCONTROLS enables these by name, so a name changed here must be changed there too; otherwise
// the lookup gives null and the list is silently left as it is.
const LabelList kLabelLists[] = {{"MLABELFILEO", "LABELFILEO", "Post Toughening Label File:"},
                                 {"MLABELFILEC", "LABELFILEC", "Cutting Label File Annealed:"},
                                 {"MLABELFILE", "LABELFILE", "Assembly Station Label File:"},
                                 {"MLABELFILET", "LABELFILET", "Cutting Label File If Toughening:"},
                                 {"MLABELFILEA", "LABELFILEA", "Cutting Label File If Assembly:"}};

// Sorts without regard to case or surrounding blanks. "edge" and "Edge " count as equal and, the
// sort being stable, keep the order they came in.
template <class T>
void SortByCaption(std::vector<std::pair<std::string, T>>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return runtime::Upper(runtime::Trim(a.first)) < runtime::Upper(runtime::Trim(b.first));
  });
}

}  // namespace

// Opens a label layout in the designer, and is true only if the designer really opened. The right
// is checked before anything else, and the name before a path is made from it, so a refused name
// is never looked up on disk. The missing right gives false with no message from here; the two
// other refusals each warn.
bool VIEWLABELFORMOPEN(const std::string& layout) {
  if (!CHECKSECURITY(didodevo::rights::kUtilities, true)) return false;
  const std::string name = runtime::AllTrim(layout);
  if (!peldll::LayoutNameAllowed(name)) {
    pel2dll::WarningMessage(std::string(peldll::kLayoutNameRefused));
    return false;
  }
  const std::string path = peldll::ReportDefFullFileName(name);
  if (!peldll::LayoutExists(path)) {
    pel2dll::WarningMessage(path + std::string(peldll::kLayoutNotFound));
    return false;
  }
  return peldll::OpenInDesigner(path) != nullptr;
}

// Uses the page's table, or opens a STATION table of its own when the page has none. The label
// layouts must be read before buildRight, which fills the lists from them, and buildLeft must run
// before the tab order is set, since it supplies two of the controls.
STATIONFORM::STATIONFORM(peldll::PageOf page, bool newStation)
    : PelDataWindow(page, {newStation}), table_(page.server()), newStation_(newStation) {
  setObjectName("STATIONFORM");
  if (!table_) {
    own_ = std::make_unique<STATION>();
    table_ = own_.get();
  }
  {
    // The inner block closes the reports table as soon as the titles and file names are copied.
    peldll::Reports reports;
    if (reports.isOpen()) labels_ = reports.LabelTemplates();
  }
  auto* top = new QGridLayout(this);
  auto* left = new QGridLayout;
  auto* right = new QGridLayout;
  top->addLayout(left, 0, 0);
  top->addWidget(buildKinds(), 0, 1, Qt::AlignTop);
  top->addLayout(right, 0, 2);
  top->setColumnStretch(0, 1);
  top->setColumnStretch(2, 1);
  QComboBox* unit = nullptr;
  QLineEdit* descript = buildLeft(left, unit);
  buildRight(right);
  // The name, then its type, then the rest: the window's buttons come last.
  QWidget* before = descript;
  // Chains the buttons one after another: name, Cutting, Servicing, Washing and so on to Despatch,
  // then the unit type. Without this, Tab would follow the order of creation, in which the type
  // buttons come before the name.
  for (const auto& [caption, code] : kKindButtons) {
    setTabOrder(before, kinds_[code]);
    before = kinds_[code];
  }
  setTabOrder(before, unit);
  // SETCONTROLS below needs loadedKind_, which GetData fills, so it has to stay the last step.
  PostInit();
  // A new station: nothing is disabled until a kind is picked.
  if (!newStation_) SETCONTROLS(StationKindNumber(loadedKind_));
}

// Makes one radio button for each row of kKindButtons and files it in kinds_ under its code.
// STATIONTYPE later gives that code back as the value to store.
QGroupBox* STATIONFORM::buildKinds() {
  auto* kindBox = new QGroupBox("Station Type", this);
  kindBox->setObjectName("STATIONTYPE");
  auto* kindLayout = new QVBoxLayout(kindBox);
  // The group makes the buttons exclude one another.
  auto* kindGroup = new QButtonGroup(this);
  for (const auto& [caption, code] : kKindButtons) {
    auto* b = new QRadioButton(caption, kindBox);
    b->setObjectName(QString("KIND") + code);
    kindGroup->addButton(b);
    kindLayout->addWidget(b);
    kinds_[code] = b;
    const std::string c = code;
    // clicked comes from the user and not from setChecked, so loading a record in GetData does not
    // run kindChosen.
    connect(b, &QRadioButton::clicked, this, [this, c] { kindChosen(c); });
  }
  kindLayout->addStretch();
  return kindBox;
}

// The name is the key in edits_ and the object name; the field is what the base class reads and
// writes. width and decimals go to the validator unchanged.
QLineEdit* STATIONFORM::numberEdit(const char* name, const char* field, int width, int decimals) {
  auto* e = new QLineEdit(this);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  e->setValidator(new peldll::NumberValidator(width, decimals, false, e));
  e->setMaximumWidth(110);
  edits_[name] = e;
  Bind(e, field);
  return e;
}

// Creates and registers the list only. Binding is left to bindList, because the items have to be
// there first.
QComboBox* STATIONFORM::combo(const char* name) {
  auto* c = new QComboBox(this);
  c->setObjectName(name);
  combos_[name] = c;
  return c;
}

// To be called once the list is filled. A filled combo selects its first item by itself; index -1
// removes that, so a list without a value shows blank rather than a choice nobody made.
void STATIONFORM::bindList(QComboBox* list, const char* field) {
  peldll::StoreItemData(list);
  list->setCurrentIndex(-1);
  Bind(list, field);
}

// The reversed direction puts the tick box to the right of its caption.
QCheckBox* STATIONFORM::box(const char* name, const char* field, const char* caption) {
  auto* b = new QCheckBox(caption, this);
  b->setObjectName(name);
  b->setLayoutDirection(Qt::RightToLeft);
  boxes_[name] = b;
  Bind(b, field);
  return b;
}

// Builds the left column from top to bottom, with row as the running grid row. The name field is
// returned and the unit list handed out through the reference, because the constructor needs both
// for the tab order.
QLineEdit* STATIONFORM::buildLeft(QGridLayout* left, QComboBox*& unit) {
  int row = 0;
  auto* descript = new QLineEdit(this);
  descript->setObjectName("MDESCRIPT");
  descript->setMaxLength(40);
  edits_["MDESCRIPT"] = descript;
  Bind(descript, "DESCRIPT");
  left->addWidget(new QLabel("Station:", this), row, 0);
  left->addWidget(descript, row++, 1, 1, 2);

  unit = combo("MUNITTYPE");
  {
    std::vector<std::pair<std::string, int>> units = UnitTypes();
    SortByCaption(units);
    for (const auto& [caption, code] : units) unit->addItem(QString::fromStdString(caption), code);
  }
  bindList(unit, "UNITTYPE");
  left->addWidget(new QLabel("Unit Type:", this), row, 0);
  left->addWidget(unit, row++, 1, 1, 2);
  for (const NumberField& f : kLeftNumbers) {
    left->addWidget(new QLabel(f.caption, this), row, 0);
    left->addWidget(numberEdit(f.name, f.field, f.width, f.decimals), row++, 1);
  }
  left->addWidget(new QLabel("Units Per Hour:", this), row++, 0);
  const std::vector<ServiceBand>& bands = GETSERVICETHICK();
  // Five rates, whatever the number of bands set up. With three bands, rates 4 and 5 get their
  // caption from a limit of 0. The names run from MUPD1 to MUPD5, on fields UPD1 to UPD5.
  for (int n = 1; n <= 5; ++n) {
    const double limit = n <= static_cast<int>(bands.size()) ? bands[n - 1].limit : 0;
    auto* label = new QLabel(QString::fromStdString(RateCaption(n, limit)), this);
    label->setObjectName(QString("UPDLABEL%1").arg(n));
    // Stored from 0, while the rates count from 1.
    bandLabels_[n - 1] = label;
    left->addWidget(label, row, 0);
    const std::string name = "MUPD" + std::to_string(n);
    const std::string field = "UPD" + std::to_string(n);
    left->addWidget(numberEdit(name.c_str(), field.c_str(), 12, 2), row++, 1);
  }
  left->addWidget(new QLabel("Lead Days:", this), row, 0);
  left->addWidget(numberEdit("MLEADDAYS", "LEADDAYS", 3, 0), row++, 1);
  left->addWidget(new QLabel("Maximum Processing Hours Per One Item Per Day:", this), row, 0);
  left->addWidget(numberEdit("MLEADMAX", "LEADMAX", 4, 1), row++, 1);

  QComboBox* service = combo("MSERVICEREF");
  {
    // Every service by name, as the service choosers offer them.
    std::vector<std::pair<std::string, double>> services;
    SERVICE list;
    // The end-of-file test is needed besides the result of skip(), so no service is read past the
    // last record.
    for (bool more = list.goTop(); more && list.isOpen() && !list.eof(); more = list.skip())
      services.emplace_back(runtime::Trim(list.fieldGet("TYPE").text()), list.fieldGet("SERVICEREF").number());
    SortByCaption(services);
    // The reference is stored as a whole number, like the codes of the other lists on this side.
    for (const auto& [name, ref] : services) service->addItem(QString::fromStdString(name), static_cast<int>(ref));
  }
  bindList(service, "SERVICEREF");
  left->addWidget(new QLabel("Service Charge:", this), row, 0);
  left->addWidget(service, row++, 1, 1, 2);

  QComboBox* optimiser = combo("MOPTIMISER");
  {
    // Each program's code is the item data, so it is the code and not the caption that goes with
    // the OPTIMISER field.
    std::vector<std::pair<std::string, int>> programs = FILLOPT();
    SortByCaption(programs);
    for (const auto& [caption, code] : programs) optimiser->addItem(QString::fromStdString(caption), code);
  }
  bindList(optimiser, "OPTIMISER");
  left->addWidget(new QLabel("Optimiser Software:", this), row, 0);
  left->addWidget(optimiser, row++, 1, 1, 2);

  left->addWidget(box("MCUTFROMASS", "CUTFROMASS", "Print Cutting Sheet Inc. Rack And Slot Number:"), row++, 0, 1, 3,
                  Qt::AlignLeft);
  left->addWidget(new QLabel("<b>External Processing:</b>", this), row++, 0, 1, 3);
  left->addWidget(new QLabel("Creditor Performing This Function:", this), row, 0);
  // The creditor is chosen by name; its number is what the station keeps.
  supplier_ = new didodevo::stock::BCECOMPANYSUPPLIER(this);
  supplier_->setObjectName("MSUPPLIER");
  // Lets eventFilter see the key presses of this field.
  supplier_->installEventFilter(this);
  // Registered so that SETCONTROLS finds it, but not bound: the text is a name, while SREFNUM
  // holds a number. GetData and SaveData move that number.
  edits_["MSUPPLIER"] = supplier_;
  left->addWidget(supplier_, row++, 1, 1, 2);
  left->addWidget(box("MCREATEPO", "LCREATEPO", "Create Purchase With Production Batch:"), row++, 0, 1, 3,
                  Qt::AlignLeft);
  left->addWidget(box("MEMAILPO", "LEMAILPO", "Automatically Email Purchase Order As XML:"), row++, 0, 1, 3,
                  Qt::AlignLeft);
  QComboBox* wash = combo("MSWASH");
  {
    // "7" is the code of the Washing button in kKindButtons, so the list offers washing stations.
    std::vector<StationPick> stations = ASTATION("7", "");
    SortByCaption(stations);
    for (const auto& [name, ref] : stations)
      wash->addItem(QString::fromStdString(runtime::Trim(name)), static_cast<int>(ref));
  }
  bindList(wash, "WASHSTAT");
  left->addWidget(new QLabel("Washing Station :", this), row, 0);
  left->addWidget(wash, row++, 1, 1, 2);
  // The empty row after the last takes the spare height and keeps the entries together at the top.
  left->setRowStretch(row, 1);
  return descript;
}

// Builds the right column: the movement options, the rack name, the five label lists with their
// Edit buttons, the label letter and the size limits.
void STATIONFORM::buildRight(QGridLayout* right) {
  int r = 0;
  right->addWidget(box("MLMOVEMENT", "LMOVEMENT", "Monitor Item Movement (Date Stamp Completed Item)"), r++, 0, 1, 3,
                   Qt::AlignLeft);
  right->addWidget(box("MLMONIN", "LMONIN", "Monitor Pieces In (Date And Time Stamp Each Piece)"), r++, 0, 1, 3,
                   Qt::AlignLeft);
  right->addWidget(box("MLMONOUT", "LMONOUT", "Monitor Pieces Out (Date And Time Stamp Each Piece)"), r++, 0, 1, 3,
                   Qt::AlignLeft);
  right->addWidget(box("MTSFLAG", "TSFLAG", "Enforce Sampling (Toughening Stations Only)"), r++, 0, 1, 3,
                   Qt::AlignLeft);
  right->addWidget(box("MLASLABEL", "LASLABEL", "Print Assembly Label At Tag Out"), r++, 0, 1, 3, Qt::AlignLeft);
  auto* rack = new QLineEdit(this);
  rack->setObjectName("MRACKNAME");
  rack->setMaxLength(6);
  rack->setMaximumWidth(110);
  edits_["MRACKNAME"] = rack;
  Bind(rack, "RACKNAME");
  right->addWidget(new QLabel("Rack Name (For Optimiser):", this), r, 0);
  right->addWidget(rack, r++, 1);
  // A copy is sorted, which leaves labels_ in the order it was read.
  std::vector<std::pair<std::string, std::string>> layouts = labels_;
  SortByCaption(layouts);
  for (const LabelList& l : kLabelLists) {
    QComboBox* list = combo(l.name);
    // The title is what the user sees; the trimmed file name is the item data, which VIEWLABELFORM
    // later reads.
    for (const auto& [title, file] : layouts)
      list->addItem(QString::fromStdString(runtime::Trim(title)), QString::fromStdString(runtime::Trim(file)));
    bindList(list, l.field);
    auto* edit = new QPushButton("Edit Label", this);
    edit->setObjectName(QString("EDIT") + l.name);
    labelButtons_[l.name] = edit;
    // The lambda holds its own copy of the name and looks the list up at each click, so it edits
    // the layout selected at that moment.
    const std::string name = l.name;
    connect(edit, &QPushButton::clicked, this, [this, name] { VIEWLABELFORM(name); });
    right->addWidget(new QLabel(l.caption, this), r, 0);
    right->addWidget(list, r, 1);
    right->addWidget(edit, r++, 2);
  }
  auto* letter = new QLineEdit(this);
  letter->setObjectName("MLABELLET");
  letter->setMaxLength(1);
  letter->setMaximumWidth(40);
  edits_["MLABELLET"] = letter;
  Bind(letter, "LABELLET");
  right->addWidget(new QLabel("Label Letter:", this), r, 0);
  right->addWidget(letter, r++, 1);
  right->addWidget(new QLabel("<b>Minimum Maximum Sizes</b>", this), r++, 0, 1, 3);
  // The sizes get a grid of their own so that Length and Width can stand side by side without
  // widening the columns above.
  auto* sizes = new QGridLayout;
  sizes->addWidget(new QLabel("Length", this), 0, 1);
  sizes->addWidget(new QLabel("Width", this), 0, 2);
  sizes->addWidget(new QLabel("Minimum:", this), 1, 0);
  sizes->addWidget(numberEdit("MMINLEN", "MINLEN", 4, 0), 1, 1);
  sizes->addWidget(numberEdit("MMINWID", "MINWID", 4, 0), 1, 2);
  sizes->addWidget(new QLabel("Maximum:", this), 2, 0);
  sizes->addWidget(numberEdit("MMAXLEN", "MAXLEN", 4, 0), 2, 1);
  sizes->addWidget(numberEdit("MMAXWID", "MAXWID", 4, 0), 2, 2);
  right->addLayout(sizes, r++, 0, 1, 3);
  right->setRowStretch(r, 1);
}

STATIONFORM::~STATIONFORM() = default;

// Gives null for a name that was not registered, and so do the four lookups below. The names are
// those passed to the builders, such as "MSEQ".
QLineEdit* STATIONFORM::Edit(const std::string& name) const {
  auto it = edits_.find(name);
  return it == edits_.end() ? nullptr : it->second;
}
QComboBox* STATIONFORM::Combo(const std::string& name) const {
  auto it = combos_.find(name);
  return it == combos_.end() ? nullptr : it->second;
}
QCheckBox* STATIONFORM::Box(const std::string& name) const {
  auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}
QPushButton* STATIONFORM::LabelButton(const std::string& list) const {
  auto it = labelButtons_.find(list);
  return it == labelButtons_.end() ? nullptr : it->second;
}
// Takes the stored code, "1" to "7", not the caption.
QRadioButton* STATIONFORM::KindButton(const std::string& code) const {
  auto it = kinds_.find(code);
  return it == kinds_.end() ? nullptr : it->second;
}

// Empty when no button is checked, as on a new station before a type is picked. At most one can be
// checked, since the group is exclusive.
std::string STATIONFORM::STATIONTYPE() const {
  for (const auto& [code, button] : kinds_) {
    if (button->isChecked()) return code;
  }
  return {};
}

// Carries out on the page what the shared rule of the same name lays down for a kind. Controls are
// only enabled or disabled; their values stay, and SaveData does not look at the state.
void STATIONFORM::SETCONTROLS(int kind) {
  const KindControls c = production::SETCONTROLS(kind);
  const auto on = [](QWidget* w, bool enabled) {
    if (w) w->setEnabled(enabled);
  };
  on(Combo("MOPTIMISER"), c.optimiser);
  on(Box("MLMONIN"), c.monitorIn);
  on(Box("MTSFLAG"), c.sampling);
  // The three cutting label lists share one flag, and each Edit button follows its list.
  for (const char* l : {"MLABELFILEC", "MLABELFILET", "MLABELFILEA"}) {
    on(Combo(l), c.cuttingLabels);
    on(LabelButton(l), c.cuttingLabels);
  }
  on(Combo("MLABELFILEO"), c.toughLabel);
  on(LabelButton("MLABELFILEO"), c.toughLabel);
  on(Combo("MLABELFILE"), c.assemblyLabel);
  on(LabelButton("MLABELFILE"), c.assemblyLabel);
  on(Box("MCUTFROMASS"), c.cutFromAssembly);
  // One flag covers the creditor and both purchase-order options, which belong together.
  on(Edit("MSUPPLIER"), c.supplier);
  on(Box("MCREATEPO"), c.supplier);
  on(Box("MEMAILPO"), c.supplier);
  on(Combo("MSWASH"), c.washing);
}

// Only 1, 3 and 5 are passed on after a click; any other number becomes 0, so 7 is handled as 0.
// The constructor passes the loaded kind's number as it is.
void STATIONFORM::kindChosen(const std::string& code) {
  const int n = StationKindNumber(code);
  SETCONTROLS(n == 1 || n == 3 || n == 5 ? n : 0);
}

// False for an unknown list. With nothing selected an empty name goes on, and VIEWLABELFORMOPEN
// decides what to do with it.
bool STATIONFORM::VIEWLABELFORM(const std::string& list) {
  QComboBox* box = Combo(list);
  if (!box) return false;
  const int i = box->currentIndex();
  return VIEWLABELFORMOPEN(i < 0 ? std::string() : box->itemData(i).toString().toStdString());
}

// A new station loads nothing, so the page does not take over the values of the record the table
// stands on. Otherwise the base class fills the bound controls first, and the type and creditor
// follow from the same record.
void STATIONFORM::GetData() {
  if (newStation_) return;
  PelDataWindow::GetData();
  xbase::DataServer* s = server();
  if (!s || s->eof()) return;
  // Kept to compare with on save, as is loadedSupplier_ below; a value that did not change is not
  // written again.
  loadedKind_ = s->fieldGet("STATTYPE").text();
  for (auto& [code, button] : kinds_) button->setChecked(code == loadedKind_);
  loadedSupplier_ = static_cast<int>(s->fieldGet("SREFNUM").number());
  // The number and the text are set separately: SaveData reads the number, while the name looked
  // up here is for display. Creditor 0 means none and shows an empty field.
  supplier_->COMPREF(loadedSupplier_);
  supplier_->setText(loadedSupplier_ == 0 ? QString()
                                          : QString::fromStdString(didodevo::SUPPLIERLOOKUP().SEEKSUPPLIER(
                                                runtime::Value(static_cast<double>(loadedSupplier_)))));
  // Without a creditor the purchase-order options show unticked.
  if (loadedSupplier_ == 0) {
    // This has to come after the base class has loaded the boxes, or the stored values would put
    // the ticks back.
    Box("MCREATEPO")->setChecked(false);
    Box("MEMAILPO")->setChecked(false);
  }
}

bool STATIONFORM::eventFilter(QObject* watched, QEvent* event) {
  // Down and Page Down open the creditor list, as its drop button does.
  if (watched == supplier_ && event->type() == QEvent::KeyPress) {
    // Other keys, and these two while the field is disabled or Choice() is already set, go on to
    // the base class.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && supplier_->isEnabled() && !supplier_->Choice()) {
      supplier_->dropButton()->click();
      // The key is used up here and does not reach the edit as well.
      return true;
    }
  }
  return PelDataWindow::eventFilter(watched, event);
}

// Writes in a fixed order: the new station's number, the bound fields, the creditor, the type. The
// first failure ends the save with false, and the later steps are not tried.
bool STATIONFORM::SaveData(xbase::DataServer& s) {
  if (newStation_) {
    // The next station number, the counters record held while it is drawn.
    GCP gcp;
    // Drawn before any other field is written, so a station that gets no number has nothing else
    // stored in it.
    if (!peldll::PutNextNumber(gcp, "GCP", "STATIONREF", s, "STATIONREF")) return false;
  }
  if (!PelDataWindow::SaveData(s)) return false;
  // A new station always gets its creditor written, even 0. For an existing one, 14 left at 14
  // writes nothing, while 14 changed to 0 stores the 0.
  if ((newStation_ || supplier_->COMPREF() != loadedSupplier_) &&
      !s.fieldPut("SREFNUM", runtime::Value(static_cast<double>(supplier_->COMPREF()))))
    return false;
  const std::string kind = STATIONTYPE();
  // The same rule for the type: a new station without a picked type stores the empty text, and an
  // existing one is written only if the type differs from the loaded one.
  if (newStation_ || kind != loadedKind_) {
    if (!s.fieldPut("STATTYPE", runtime::Value(kind))) return false;
  }
  return true;
}

}  // namespace didodevo::production
