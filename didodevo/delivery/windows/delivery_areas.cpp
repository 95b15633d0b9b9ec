/*
 * Shows the delivery areas as a list and opens a tabbed window on one of them, with its details,
 * post codes, running sheets, orders, clients and diaries. The browse pages open a table of their
 * own, narrow it to the area's number and show it in their grid, which must let go of the table
 * before the page is destroyed. The window makes a page from its tab id and passes it the area
 * number read from the record shown. The diary pages read their day from the date in the window's
 * header. An area that a client still refers to is refused for deletion.
 */
#include "didodevo/delivery/windows/delivery_areas.h"

#include "didodevo/delivery/windows/running_sheet_list.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include "didodevo/delivery/field_values.h"
#include "didodevo/business/app_getters.h"
#include "didodevo/clients/windows/client_list.h"
#include "didodevo/clients/windows/suburb_pick.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/delivery/area_post_codes.h"
#include "didodevo/delivery/windows/details_pages.h"
#include "didodevo/orders/delivery_charge.h"
#include "didodevo/delivery/diary_slots.h"
#include "didodevo/orders/windows/order_details.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/orders/order_rules.h"
#include "didodevo/orders/windows/order_open.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/app/shell_window.h"
#include "peldll/tables/post_code.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/date_edits.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::delivery {

namespace {

using runtime::Value;

// Only the rows of the area, through a tag keyed on Str(area, 3) first.
template <class T>
void ScopeToArea(T& rows, double area) {
  // The caller sets the tag first, since the scope is laid on the tag in use. Area 7 is keyed as
  // two spaces and "7".
  ScopeToKey(rows, area, 3);
}

QComboBox* Combo(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  return box;
}

}  // namespace

void AREABROWSER(peldll::BBROWSERCOLOR& g, didodevo::RUNAREA& areas) {
  g.use(&areas, {"AREANAME", "DRINAME", "PHONE", "REGO", "LINTODESP", "LDD", "AREAREF"});
  g.SetColorCondition({});
  // DELIVCHG holds a code, so this column is worked out row by row to show the charge's
  // description instead.
  auto* charge = g.addColumn(grid::GridColumn("DELCHG", 'C', [](xbase::DataServer& s) {
    return Value(didodevo::orders::SHOWDELIVERYCHARGE(static_cast<int>(Num(s, "DELIVCHG"))));
  }));
  charge->setCaption("Delivery Charge");
  charge->setLength(30);
  charge->setWidth(100);
  g.openColumn(charge, 2);
  const std::pair<const char*, const char*> captions[] = {
      {"AREANAME", "Delivery Area"}, {"DRINAME", "Driver"}, {"PHONE", "Telephone"}, {"REGO", "Reg. No."},
      {"LINTODESP", "Into Desp"},    {"LDD", "No DD"},      {"AREAREF", "Ref."}};
  for (const auto& [field, caption] : captions)
    if (auto* c = g.getColumn(field)) c->setCaption(caption);
  g.SetWindow({{"AREANAME", 0, 1, "RUNAREA"}}, {307}, 0);
}

// A client keeps its area number in POINTS, and the delarea tag is sought with that number as text
// three wide. An empty answer means that no client was found with the area; area 0 is answered so
// without a search.
std::string AreaInUse(double area) {
  didodevo::CLIENTLOOKUP clients;
  if (area == 0 || !clients.isOpen() || !clients.setOrder("delarea")) return {};
  return clients.seek(Value(runtime::Str(area, 3))) && !clients.eof() && Num(clients, "POINTS") == area ? kAreaInUseText
                                                                                                        : std::string();
}

// --- the details page

DELIVERYAREAFORM::DELIVERYAREAFORM(peldll::PageOf page, bool adding) : NewRecordPage(page, adding) {
  setObjectName("DELIVERYAREAFORM");
  setWindowTitle("Delivery Area Details");
  auto* grid = new QGridLayout(this);
  int row = 0;
  // Adds a label and its control on one grid line and binds the control to its field. The row
  // number moves on with the control, after the label has used it.
  const auto line = [&](const char* label, QWidget* control, const char* field) {
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(control, row++, 1);
    Bind(control, field);
  };
  const auto edit = [&](const char* name, int length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(length);
    return e;
  };
  MAREANAME = edit("MAREANAME", 50);
  line("Name:", MAREANAME, "AREANAME");
  MDRINAME = edit("MDRINAME", 15);
  line("Driver's Name:", MDRINAME, "DRINAME");
  MPHONE = edit("MPHONE", 15);
  line("Telephone:", MPHONE, "PHONE");
  MREGO = edit("MREGO", 10);
  line("Vehicle Reg No:", MREGO, "REGO");
  MDELCHGTYPE = Combo(this, "MDELCHGTYPE");
  for (const auto& [label, code] : didodevo::GETDELCHGCOMBOARRAY())
    MDELCHGTYPE->addItem(QString::fromStdString(label), code);
  peldll::StoreItemData(MDELCHGTYPE);
  // A combo box makes its first entry current as soon as it is added, so the choice is cleared to
  // keep that entry from looking like the record's value.
  MDELCHGTYPE->setCurrentIndex(-1);
  line("Delivery Charge:", MDELCHGTYPE, "DELIVCHG");
  MDESPATCH = Combo(this, "MDESPATCH");
  {
    // The despatch stations, by their names.
    std::vector<std::pair<std::string, double>> stations;
    // Stations with STATTYPE "4" are offered, and each entry carries its STATIONREF beside the
    // name.
    didodevo::STATION s;
    if (s.isOpen())
      for (bool on = s.goTop(); on && !s.eof(); on = s.skip(1))
        if (runtime::AllTrim(s.fieldGet("STATTYPE").text()) == "4")
          stations.emplace_back(runtime::AllTrim(s.fieldGet("DESCRIPT").text()), Num(s, "STATIONREF"));
    // Names are compared in capitals, so "bay 2" comes before "Dock"; compared as typed, small
    // letters would follow the capitals.
    std::sort(stations.begin(), stations.end(),
              [](const auto& a, const auto& b) { return runtime::Upper(a.first) < runtime::Upper(b.first); });
    for (const auto& [name, ref] : stations) MDESPATCH->addItem(QString::fromStdString(name), ref);
  }
  peldll::StoreItemData(MDESPATCH);
  MDESPATCH->setCurrentIndex(-1);
  line("Despatch Station:", MDESPATCH, "DESSTAT");
  MLINTODESP = new QCheckBox("Use Into Despatch Date For Orders Delivery Report(s) : (i.e. Customer to Pick Up)", this);
  MLINTODESP->setObjectName("MLINTODESP");
  grid->addWidget(MLINTODESP, row++, 1);
  Bind(MLINTODESP, "LINTODESP");
  MLDD = new QCheckBox("Suppress Printing Of Delivery Dockets When Order Is Tagged Into Dispatch", this);
  MLDD->setObjectName("MLDD");
  grid->addWidget(MLDD, row++, 1);
  Bind(MLDD, "LDD");
  // The empty row at the bottom takes the spare height, so that the lines above stay together.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
  PostInit();
}

// A new area first takes its AREAREF from the RLIMIT counter in GLASS; when no number can be had,
// the save stops before the bound fields are handled. An existing area keeps its number.
bool DELIVERYAREAFORM::SaveData(xbase::DataServer& s) {
  if (adding()) {
    didodevo::GLASS glass;
    if (!peldll::PutNextNumber(glass, "GLASS", "RLIMIT", s, "AREAREF")) return false;
  }
  return PelDataWindow::SaveData(s);
}

// --- the clients page

AREACLIENT::AREACLIENT(QObject* owner, double area)
    : BrowseData(owner, nullptr, {}), clients_(std::make_unique<didodevo::CLIENTPARENT>()) {
  setObjectName("AREACLIENT");
  setWindowTitle("Clients");
  if (clients_->isOpen() && clients_->setOrder("delarea")) ScopeToArea(*clients_, area);
  didodevo::clients::CLIENTBROWSER(*oGrid, *clients_, didodevo::CLIENTLISTSALESPERSONFLAG(),
                                   {{"SEARCHNAME", 0, 1, "delarea"}}, {11});
  (void)clients_->goTop();
  setAMenu({4, 328});
}

// The page's members are destroyed before its base class, so the grid has to drop the table here
// or it would be left pointing at one that is gone.
AREACLIENT::~AREACLIENT() { oGrid->use(nullptr); }

// The grid's notifications are held off while the dialog is open. They are restored before the
// list is read again from the top, since clients moved to another area no longer belong in it.
void AREACLIENT::CLIENTTRANSFER() {
  oGrid->suspendNotification();
  DELIVERYAREACLIENTTRANSFER dialog(peldll::WindowOwner(this), oGrid);
  dialog.exec();
  oGrid->resetNotification();
  ReloadFromTop(*oGrid, *clients_);
}

// --- the order pages

AREAJOB::AREAJOB(QObject* owner, double area, const char* tag)
    : BrowseData(owner, nullptr, {}), orders_(std::make_shared<didodevo::INVOICEBLIST>()) {
  // One class serves four of the window's tabs: the tag decides which of the area's orders are
  // listed, and it is added to the object name to tell the pages apart.
  setObjectName(QString("AREAJOB") + tag);
  if (orders_->isOpen() && orders_->setOrder(tag)) ScopeToArea(*orders_, area);
  didodevo::orders::ORDERBROWSER(*oGrid, *orders_, didodevo::orders::kModuleProduction);
  (void)orders_->goTop();
  setAMenu({4});
}

AREAJOB::~AREAJOB() { oGrid->use(nullptr); }

// The table is handed on as a shared pointer, so an order window that keeps a copy does not depend
// on this page staying open.
void AREAJOB::ViewForm() { (void)didodevo::orders::OpenOrder(orders_, didodevo::orders::kDetailsPage, oGrid, owner()); }

// Turns the hold of the current order on or off. The answer is false when there is no current
// order, when it cannot be locked, or when the change is not stored.
bool AREAJOB::JOBONHOLD() {
  if (!orders_->isOpen() || orders_->eof()) return false;
  pel2dll::RecordEdit edit(*orders_, pel2dll::EditMode::kLock);
  if (!edit) return false;
  // Read once the record is held, so that the switch starts from the value under the lock. A value
  // that is not logical counts as not on hold, and the order is then put on hold.
  const Value held = orders_->fieldGet("ONHOLD");
  return edit.put("ONHOLD", Value(!(held.isLogic() && held.logic()))) && edit.commit(xbase::kNotifyRecordChange);
}

// --- the running sheets page

AREARUN::AREARUN(QObject* owner, double area)
    : BrowseData(owner, nullptr, {}), sheets_(std::make_shared<didodevo::RUNNINGSHEET>()) {
  setObjectName("AREARUN");
  if (sheets_->isOpen() && sheets_->setOrder("rarearef")) ScopeToArea(*sheets_, area);
  RUNSHEETBROWSER(*oGrid, *sheets_, false);
  // Turns round the direction of the tag. It has to come before goTop, which then finds the first
  // row in the new direction.
  sheets_->table().setDescending(!sheets_->table().descending());
  (void)sheets_->goTop();
  oGrid->refresh();
  setAMenu({4});
}

AREARUN::~AREARUN() { oGrid->use(nullptr); }

// --- the post codes page

AREAPCODE::AREAPCODE(QObject* owner, double area)
    : BrowseData(owner, nullptr, {}), area_(area), codes_(std::make_unique<peldll::Post_Code>()) {
  setObjectName("AREAPCODE");
  setWindowTitle("Post Codes");
  if (codes_->isOpen() && codes_->setOrder("AREAREF")) ScopeToArea(*codes_, area);
  oGrid->use(codes_.get(), {"POSTCODE", "SUBURB", "STATE"});
  const std::pair<const char*, const char*> captions[] = {
      {"POSTCODE", "Post Code"}, {"SUBURB", "Suburb"}, {"STATE", "State"}};
  for (const auto& [field, caption] : captions)
    if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
  oGrid->SetColorCondition({});
  oGrid->SetWindow({}, {}, 0);
  setAMenu({4, 1});
}

AREAPCODE::~AREAPCODE() { oGrid->use(nullptr); }

void AREAPCODE::Reload() { ReloadFromTop(*oGrid, *codes_); }

void AREAPCODE::ADDRECORD() {
  // Area() gives 0 when no area record could be read, and post codes cannot be given to an area
  // without a number.
  if (area_ <= 0) return;
  auto* form = new POSTCODEFORM(peldll::WindowOwner(this), this);
  // The form is shown without waiting for it and deletes itself when closed, so the page is
  // refreshed from the form's own save and not here.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
}

void AREAPCODE::DeleteRecord() {
  // The rows are noted before the question is put, so the answer applies to what was chosen then.
  // The list is read again after either answer.
  const std::vector<uint32_t> chosen = ChosenRows(*oGrid, *codes_);
  if (chosen.empty()) return;
  if (pel2dll::CurrentMessageSink().AskDecision(
          "Remove Post Code(s)", "Confirm Remove Selected Post Code(s)From This Delivery Area?", "Yes", "No"))
    (void)RemovePostCodes(area_, chosen);
  Reload();
}

POSTCODEFORM::POSTCODEFORM(QWidget* owner, AREAPCODE* page)
    : QDialog(owner), page_(page), area_(page ? page->area() : 0) {
  setObjectName("POSTCODEFORM");
  setWindowTitle("Add Post Codes To A Delivery Area");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Suburb", this), 0, 1);
  grid->addWidget(new QLabel("State", this), 0, 2);
  grid->addWidget(new QLabel("Post Code", this), 0, 3);
  // Makes one post code box and keeps it in MPOSTCODE. Places 0 to 4 belong to the five suburb
  // rows, 5 and 6 are the two ends of the range.
  const auto code = [this](int i) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString("MPOSTCODE%1").arg(i + 1));
    e->setValidator(new QIntValidator(0, 9999, e));
    e->setMaximumWidth(70);
    MPOSTCODE[static_cast<size_t>(i)] = e;
  };
  // Created row by row, so that Tab walks each row and then the range.
  for (int i = 0; i < 5; ++i) {
    const auto at = static_cast<size_t>(i);
    MSUBURB[at] = new peldll::bCEPostCode(this);
    MSUBURB[at]->setObjectName(QString("MSUBURB%1").arg(i + 1));
    MSUBURB[at]->setMaxLength(50);
    MSUBURB[at]->setMinimumWidth(220);
    MCOUNTRY[at] = new QLineEdit(this);
    MCOUNTRY[at]->setObjectName(QString("MCOUNTRY%1").arg(i + 1));
    // The state cannot be typed; the box is handed to SuburbPick together with the suburb and post
    // code of its row.
    MCOUNTRY[at]->setEnabled(false);
    MCOUNTRY[at]->setMaximumWidth(60);
    code(i);
    new didodevo::clients::SuburbPick(MSUBURB[at], MPOSTCODE[at], MCOUNTRY[at]);
    grid->addWidget(new QLabel(QString::number(i + 1), this), i + 1, 0);
    grid->addWidget(MSUBURB[at], i + 1, 1);
    grid->addWidget(MCOUNTRY[at], i + 1, 2);
    grid->addWidget(MPOSTCODE[at], i + 1, 3);
  }
  code(5);
  code(6);
  grid->addWidget(new QLabel("Include All Post Codes In The Range:", this), 6, 0, 1, 3);
  auto* range = new QHBoxLayout;
  range->addWidget(MPOSTCODE[5]);
  range->addWidget(MPOSTCODE[6]);
  grid->addLayout(range, 6, 3);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  connect(save, &QPushButton::clicked, this, &POSTCODEFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &POSTCODEFORM::CANCELBUTTON);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  // Enter then presses Save when no other button has the focus.
  save->setDefault(true);
  layout->addLayout(buttons);
  MSUBURB[0]->setFocus();
}

void POSTCODEFORM::SAVEBUTTON() {
  PostCodeEntry entry;
  for (int i = 0; i < 5; ++i) entry.codes.push_back(MPOSTCODE[static_cast<size_t>(i)]->text().toDouble());
  entry.from = MPOSTCODE[5]->text().toDouble();
  entry.to = MPOSTCODE[6]->text().toDouble();
  // When the entry yields no numbers nothing is assigned, and the form closes as after a save.
  const std::vector<int> numbers = PostCodeNumbers(entry);
  // A post-code table that cannot be used is told, the form left open.
  if (!numbers.empty() && AssignPostCodes(area_, numbers).refused) return;
  if (page_) page_->Reload();
  accept();
}

// --- the day and week diaries

namespace {

const QColor kLightGrey(200, 200, 200);
const QColor kPink(255, 230, 230);
const QColor kAfterHours(240, 240, 240);

// The English locale is fixed, so that the day names agree with the column captions on a
// workstation set to another language. The short form begins "Sun, ", the long one "Sunday, ".
QString DayCaption(runtime::Date d, bool shortName) {
  const QDate q(d.year(), d.month(), d.day());
  const QString name =
      QLocale(QLocale::English).dayName(q.dayOfWeek(), shortName ? QLocale::ShortFormat : QLocale::LongFormat);
  return name + ", " + QString::fromStdString(runtime::DTOC(d));
}

}  // namespace

// The date comes as a function and not as a value, so that the page asks the window for the date
// now shown each time it is told of a change.
DELIVERYAREADAY::DELIVERYAREADAY(QObject* owner, double area, std::function<runtime::Date()> date, bool week)
    : PelDataWindow(owner, peldll::WindowRecord()),
      area_(area),
      date_(std::move(date)),
      week_(week),
      orders_(std::make_shared<didodevo::INVOICEBLIST>()) {
  setObjectName(week ? "DELIVERYAREAWEEK" : "DELIVERYAREADAY");
  auto* layout = new QVBoxLayout(this);
  const QStringList captions =
      week ? QStringList{"Time", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}
           : QStringList{"Time", "Client", "Order", "Contact/Address", "Telephone"};
  grid_ = new QTableWidget(kDiarySlots, captions.size(), this);
  grid_->setObjectName("grid");
  grid_->setHorizontalHeaderLabels(captions);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(week ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  grid_->horizontalHeader()->setStretchLastSection(true);
  if (!week) {
    grid_->setColumnWidth(1, 160);
    grid_->setColumnWidth(3, 360);  // the address caption carries the day
  }
  layout->addWidget(grid_);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &DELIVERYAREADAY::CELLDOUBLECLICK);
  PostInit();
  // Nothing is loaded yet, so this first call fills the grid if the window has a date; row 0 asks
  // for the usual starting slot.
  CHANGEOFDATE(0);
}

// The diary is read again only when the date differs from the one loaded, and a blank date leaves
// the grid as it was. In either case the current cell is set at the end. The row given counts from
// 1.
void DELIVERYAREADAY::CHANGEOFDATE(int row) {
  const runtime::Date day = date_ ? date_() : runtime::Date();
  if (!day.isBlank() && day != loaded_) {
    loaded_ = day;
    // The week from its Sunday (dayOfWeek: 1 Sunday to 7 Saturday).
    const runtime::Date first = week_ ? day.addDays(1 - day.dayOfWeek()) : day;
    // For a Wednesday, day 4, the week starts 1 - 4 days on, which is three days back on the
    // Sunday. The day diary reads its one day.
    const int days = week_ ? 7 : 1;
    for (int r = 0; r < kDiarySlots; ++r)
      for (int c = 0; c < grid_->columnCount(); ++c) {
        // New cells replace the old ones, which the grid then deletes, so no colour or order
        // number is left over from the date shown before.
        auto* cell = new QTableWidgetItem;
        if (c == 0) {
          cell->setText(QString::fromStdString(SlotLabel(r + 1)));
          cell->setBackground(kLightGrey);
          cell->setFlags(Qt::ItemIsEnabled);
        } else if (r + 1 < 29 || r + 1 > 72 || (week_ && (c == 1 || c == 7))) {
          // r + 1 is the slot number: slots 1 to 28 and those from 73 are shaded, and in the week
          // diary so are the columns of Sunday and Saturday.
          cell->setBackground(kAfterHours);
        }
        grid_->setItem(r, c, cell);
      }
    for (int k = 0; k < days; ++k) {
      const runtime::Date d = first.addDays(k);
      // The list is read by slot number below, so it must have an entry for each of the grid's
      // rows.
      const std::vector<DiarySlot> daySlots = INVOICEDAYSCHEDULE(d, static_cast<int>(area_), *orders_);
      if (week_) grid_->horizontalHeaderItem(k + 1)->setText(DayCaption(d, true));
      for (int r = 0; r < kDiarySlots; ++r) {
        const DiarySlot& s = daySlots[static_cast<size_t>(r)];
        // A slot is taken when it names a client, where a delivery starts, or when its time is
        // empty, which marks it as the continuation of the slot above.
        const bool occupied = s.time.empty() || !s.client.empty();
        if (week_) {
          // Column 0 holds the times, so day k goes into column k + 1: Sunday in 1, Saturday in 7.
          QTableWidgetItem* cell = grid_->item(r, k + 1);
          cell->setText(QString::fromStdString(s.client));
          cell->setData(Qt::UserRole, s.order);
          if (!s.client.empty()) cell->setBackground(kPink);
          continue;
        }
        // The empty time is more than display: OrderAt walks up past such rows to find where the
        // delivery starts.
        if (s.time.empty()) grid_->item(r, 0)->setText(QString());
        grid_->item(r, 1)->setText(QString::fromStdString(s.client));
        grid_->item(r, 2)->setText(s.order != 0 ? QString::number(s.order, 'f', 0) : QString());
        // The number is kept as data beside the text, and OrderAt reads it from there; a slot
        // without an order keeps 0.
        grid_->item(r, 2)->setData(Qt::UserRole, s.order);
        grid_->item(r, 3)->setText(QString::fromStdString(s.address));
        grid_->item(r, 4)->setText(QString::fromStdString(s.phone));
        if (occupied)
          for (int c = 1; c < 5; ++c) grid_->item(r, c)->setBackground(kPink);
      }
    }
    if (!week_) grid_->horizontalHeaderItem(3)->setText("Contact/Address - " + DayCaption(day, false));
  }
  // A row outside 1 to kDiarySlots falls back to slot 40, which is grid row 39.
  const int at = (row <= 0 || row > kDiarySlots) ? 40 : row;
  // The week keeps the column the user was in, but at least 1: with no current cell the column is
  // -1, and column 0 is the times.
  grid_->setCurrentCell(at - 1, week_ ? std::max(1, grid_->currentColumn()) : 1);
}

// The order behind a cell, or 0 when there is none. Row and column count from 0, as the grid gives
// them.
double DELIVERYAREADAY::OrderAt(int row, int column) const {
  if (row < 0 || row >= kDiarySlots) return 0;
  if (week_) {
    if (column < 1 || column > 7) return 0;
    return grid_->item(row, column)->data(Qt::UserRole).toDouble();  // the start slot of a delivery
  }
  // A delivery can run over several slots while its order is kept in the first. With a start in
  // row 30 and no time in 31 and 32, a double click on 32 goes back to 30.
  int r = row;
  while (r > 0 && grid_->item(r, 0)->text().isEmpty()) --r;
  return grid_->item(r, 2)->data(Qt::UserRole).toDouble();
}

void DELIVERYAREADAY::CELLDOUBLECLICK(int row, int column) {
  const double order = OrderAt(row, column);
  if (order != 0 && orders_->setOrder("IORDER") && orders_->seek(Value(order)))
    (void)didodevo::orders::OpenOrder(orders_, 5, nullptr, owner());
  loaded_ = loaded_.isBlank() ? loaded_ : loaded_.addDays(1);  // read again at the next date change
}

// --- the window

DELIVERYAREADETAILS::DELIVERYAREADETAILS(QObject* owner, std::shared_ptr<didodevo::RUNAREA> areas,
                                         const runtime::Array& extra, peldll::BBROWSERCOLORBASE* caller)
    : RecordDetails(owner, peldll::OwnRecordTable(areas), extra, caller, "Delivery Area Details"),
      areas_(OwnTable<didodevo::RUNAREA>()) {
  setObjectName("DELIVERYAREADETAILS");
  QHBoxLayout* header = AddHeader();
  header->addWidget(new QLabel("Delivery Area:", this));
  MAREANAME = new QLabel(this);
  MAREANAME->setObjectName("MAREANAME");
  QFont bold = MAREANAME->font();
  bold.setBold(true);
  MAREANAME->setFont(bold);
  header->addWidget(MAREANAME, 1);
  MDATE = new quil::DateSle(this);
  MDATE->SetFieldSpec({"MDATE", 'D', 8, 0});
  MDATE->setObjectName("MDATE");
  // The date is set before the tabs are made, because a diary page asks for it while it is being
  // constructed.
  MDATE->setValue(Value(runtime::Date::Today()));
  header->addWidget(MDATE);
  const auto tab = [](const char* caption, int id, const char* symbol, std::vector<int> menu, bool save = false) {
    peldll::TabEntry e;
    e.caption = caption;
    e.id = id;
    e.symbol = symbol;
    e.save = save;
    e.menu = std::move(menu);
    return e;
  };
  // The ids are what CreatePage goes by and are not positions: Clients has id 10 but stands
  // eighth, and the diaries, 6 and 7, come last. The details tab alone is marked for saving.
  FinishTabs({tab("Details", 1, "DELIVERYAREAFORM", {1}, true), tab("Post Codes", 2, "AREAPCODE", {4, 1}),
              tab("Running Sheets", 3, "AREARUN", {4}), tab("Delivered", 4, "AREAJOB", {4}),
              tab("Active", 5, "AREAJOBND", {4}), tab("On Hold", 8, "AREAJOBOH", {4}),
              tab("Orders Ready For Delivery", 9, "AREAREADY", {4}), tab("Clients", 10, "AREACLIENT", {4, 328}),
              tab("Day Diary", 6, "DELIVERYAREADAY", {4}), tab("Week Diary", 7, "DELIVERYAREAWEEK", {4})},
             {900, 560});
}

DELIVERYAREADETAILS::~DELIVERYAREADETAILS() {
  // The pages are deleted while this window's members still exist, since the diary pages hold a
  // function that reads MDATE through it. A tab whose page is null does no harm, as deleting null
  // does nothing.
  for (peldll::TabEntry& e : aTabs) delete e.page.data();
}

// Null when the details page has not been made.
DELIVERYAREAFORM* DELIVERYAREADETAILS::form() const { return qobject_cast<DELIVERYAREAFORM*>(pageOfId(1)); }

// Read through a table of its own, so that asking for the number does not move the record the
// window is on. The answer is 0 when the record cannot be read.
double DELIVERYAREADETAILS::Area() const {
  didodevo::RUNAREA own;
  return ReadShown(*this, own) ? Num(own, "AREAREF") : 0;
}

peldll::PelDataWindow* DELIVERYAREADETAILS::CreatePage(const peldll::TabEntry& entry) {
  switch (entry.id) {
    case 1:
      return new DELIVERYAREAFORM(peldll::PageOf(this), ACTION);
    case 2:
      return new AREAPCODE(this, Area());
    case 3:
      return new AREARUN(this, Area());
    case 4:
      return new AREAJOB(this, Area(), "AREA");
    case 5:
      return new AREAJOB(this, Area(), "AREAND");
    case 8:
      return new AREAJOB(this, Area(), "ONHOLD");
    case 9:
      return new AREAJOB(this, Area(), "INDESPA");
    case 10:
      return new AREACLIENT(this, Area());
    case 6:
    case 7:
      // The day and week diaries are one class, and id 7 asks for the week. The date function
      // reads the header control at the time of the call.
      return new DELIVERYAREADAY(
          this, Area(), [this] { return peldll::DateShown(MDATE); }, entry.id == 7);
    default:
      return nullptr;
  }
}

void DELIVERYAREADETAILS::GetData() {
  // There is nothing to fill until the header label has been made.
  if (!MAREANAME) return;
  didodevo::RUNAREA own;
  MAREANAME->setText(ReadShown(*this, own) ? QString::fromStdString(runtime::AllTrim(own.fieldGet("AREANAME").text()))
                                           : QString());
}

void DELIVERYAREADETAILS::EditChange(QWidget* control) {
  // Handled before the base class, which is given the changes of the other controls. The cast
  // gives null when the page in front is not a diary, and then nothing is read.
  if (control == MDATE) {
    // The diary pages follow the date; it is no part of the area's record.
    if (auto* page = qobject_cast<DELIVERYAREADAY*>(currentPage())) page->CHANGEOFDATE(0);
    return;
  }
  TabDataWindow::EditChange(control);
}

// --- the list

DELIVERYAREA::DELIVERYAREA(QObject* owner)
    : BrowseData(owner, nullptr, {}), areas_(std::make_shared<didodevo::RUNAREA>()) {
  setObjectName("DELIVERYAREA");
  setWindowTitle("Delivery Areas");
  (void)areas_->setOrder("RUNAREA");
  (void)areas_->goTop();
  AREABROWSER(*oGrid, *areas_);
  setAMenu({3, 1, 4, 307});
}

DELIVERYAREA::~DELIVERYAREA() { oGrid->use(nullptr); }

// Opens the window on the current area or on a new one. An empty list has no area to show and
// gives null, but adding is still possible there.
DELIVERYAREADETAILS* DELIVERYAREA::SHOWDETAILS(int tab, bool adding) {
  if (!adding && (!areas_->isOpen() || areas_->eof())) return nullptr;
  auto* w = new DELIVERYAREADETAILS(peldll::WindowOwner(owner()), areas_,
                                    {Value(adding), Value(static_cast<double>(tab))}, oGrid);
  w->setAttribute(Qt::WA_DeleteOnClose);
  peldll::ShowChildWindow(w);
  last_ = w;
  return w;
}

// The chosen areas are all tested before the base class is asked to delete: one area in use stops
// the whole set, with its message. Where none is selected the current row is tested.
void DELIVERYAREA::DeleteRecord() {
  std::vector<uint32_t> rows = oGrid->selectedRecnos();
  if (rows.empty() && !areas_->eof()) rows.push_back(areas_->recNo());
  // The tests move the table, so the place is noted here and restored on both ways out.
  const uint32_t back = areas_->recNo();
  for (const uint32_t r : rows) {
    if (!areas_->goTo(r)) continue;
    if (const std::string refused = AreaInUse(Num(*areas_, "AREAREF")); !refused.empty()) {
      (void)areas_->goTo(back);
      pel2dll::InfoMessage(refused);
      return;
    }
  }
  (void)areas_->goTo(back);
  // The current row is selected when nothing else was, so that the base class finds as its choice
  // the row just tested.
  if (oGrid->selectedRecnos().empty() && back != 0 && !areas_->eof()) oGrid->selectRecord(back, true);
  BrowseData::DeleteRecord();
}

// The test of DeleteRecord is made again on the record passed in, because a client may have been
// given the area since then. False refuses this record after telling why.
bool DELIVERYAREA::DeleteHeldOK(xbase::DataServer& held) {
  const std::string refused = AreaInUse(Num(held, "AREAREF"));
  if (refused.empty()) return true;
  pel2dll::InfoMessage(refused);
  return false;
}

}  // namespace didodevo::delivery
