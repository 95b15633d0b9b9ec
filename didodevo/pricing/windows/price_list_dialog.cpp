/*
 * Lets the user choose what goes on the price lists of a batch of clients, then starts the run
 * that previews, prints or e-mails them. The constructor makes the controls column by column
 * before it lays them out and connects the buttons, since both later steps use pointers set
 * earlier. The widgets hold the choices: the getters read them on demand, and Request() gathers
 * them with the client numbers. PRINTREPORT builds that request once, before the progress window
 * opens, and hands it to RunPriceLists, unless SetRun has put another run in its place.
 */
#include "didodevo/pricing/windows/price_list_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/pricing/windows/price_list_departments.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/progress.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/gui/commands.h"
#include "platform/gui/shell_frame.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// Callers pass the horizontal alignment only; the vertical centring is added here.
QLabel* Heading(QWidget* owner, const QString& text, Qt::Alignment align) {
  auto* l = new peldll::PelFixedText(owner, text);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

// In this selection mode a plain click toggles one row and leaves the others alone. Sorting puts
// each row at its alphabetical place as it is added, so a row number says nothing about the item's
// value.
QListWidget* MultiList(QWidget* owner, const char* name) {
  auto* l = new QListWidget(owner);
  l->setObjectName(name);
  l->setSelectionMode(QAbstractItemView::MultiSelection);
  l->setSortingEnabled(true);
  return l;
}

// The value travels with the item under UserRole, so it stays with its text wherever sorting puts
// the row. The list owns the item once it is added.
void AddItem(QListWidget* list, const std::string& text, int value) {
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(Qt::UserRole, value);
  list->addItem(item);
}

// Walks the rows from the top, so the values come in list order, not in the order clicked. With
// Annealed and Laminated selected in SERVICEBOX the result is {1, 3}; with nothing selected it is
// empty.
std::vector<int> SelectedValues(const QListWidget* list) {
  std::vector<int> out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) out.push_back(list->item(i)->data(Qt::UserRole).toInt());
  return out;
}

// With the list's signals blocked, StockTypesChanged does not run, so Select All and Clear All on
// the stock types leave the COLBOX ticks as they were.
void SelectAll(QListWidget* list, bool on) {
  // Made in code: no selection-change presets.
  const QSignalBlocker block(list);
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(on);
}

// The value becomes the button's id in the group, which checkedId() gives back in SERVICEGROUP()
// and SERVICEDISPLAY().
QRadioButton* Radio(QWidget* owner, QButtonGroup* group, const char* name, const QString& text, int value) {
  auto* b = new QRadioButton(text, owner);
  b->setObjectName(name);
  group->addButton(b, value);
  return b;
}

// One radio button: its object name, the text shown and its id in the group.
struct Choice {
  const char* name;
  const char* text;
  int value;
};

// A box of radio buttons in a group of their own, the one of value checked on.
QGroupBox* ChoiceBox(QWidget* owner, const char* title, const char* name, QButtonGroup*& group,
                     std::initializer_list<Choice> choices, int checked) {
  auto* box = new QGroupBox(title, owner);
  box->setObjectName(name);
  // The group is handed back through the reference into the caller's member and belongs to the
  // owner, while the buttons are children of the box.
  group = new QButtonGroup(owner);
  auto* l = new QVBoxLayout(box);
  for (const Choice& c : choices) l->addWidget(Radio(box, group, c.name, c.text, c.value));
  // The checked value must be one of the choices' values, as button() returns null for an unknown
  // id. Starting with one button on also means the exclusive group has a checked id from the
  // outset.
  group->button(checked)->setChecked(true);
  return box;
}

}  // namespace

CPL::CPL(QObject*, std::vector<uint32_t> clients, const std::array<double, 5>& bandLimits)
    : PelDataWindowBase(nullptr), clients_(std::move(clients)) {
  setObjectName("CPL");
  setWindowTitle("Print Client Price List Including Special Prices");

  MakeStockControls();
  MakeColumnControls();
  MakeServiceControls(bandLimits);
  QGroupBox* sortBox =
      ChoiceBox(this, "Sort Services By", "SERVICEGROUP", serviceGroup,
                {{"SERVICESORTBUTTON1", "Type (i.e ann, lam, tough)", 1}, {"SERVICESORTBUTTON2", "Station", 2}}, 2);
  QGroupBox* displayBox =
      ChoiceBox(this, "Display Services By", "SERVICEDISPLAY", serviceDisplay,
                {{"SERVICEDISPLAYBUTTON1", "Name", 1}, {"SERVICEDISPLAYBUTTON2", "Comments", 2}}, 1);
  LayOut(sortBox, displayBox);
  ConnectButtons();
  // Takes the larger of hint and minimum in each direction: a hint of 700 by 550 opens at 700 by
  // 600.
  resize(sizeHint().expandedTo(QSize(680, 600)));
}

// Left column: the stock the list takes.
void CPL::MakeStockControls() {
  mDate = new QDateEdit(this);
  mDate->setObjectName("MDATE");
  mDate->setCalendarPopup(true);
  mDate->setDisplayFormat("dd/MM/yyyy");
  mDate->setMinimumDate(QDate(1900, 1, 1));
  mDate->setSpecialValueText(" ");  // the minimum stands for no date
  // Starting on the minimum shows the field blank and makes MDATE() return a null date. The
  // minimum day itself can therefore not be chosen as a real date.
  mDate->setDate(mDate->minimumDate());
  STOCKBOX = new QCheckBox("Print Stock Items Attached To Clients Only", this);
  STOCKBOX->setObjectName("STOCKBOX");
  SPECIALS = new QCheckBox("Print Special Prices Only", this);
  SPECIALS->setObjectName("SPECIALS");
  NONZERO = new QCheckBox("Print Non-Zero Prices Only", this);
  NONZERO->setObjectName("NONZERO");
  mHeading = new QLineEdit(this);
  mHeading->setObjectName("MHEADING");
  mHeading->setMaxLength(50);
  STOCKTYPEBOX = MultiList(this, "STOCKTYPEBOX");
  for (const auto& [text, value] : PriceListStockTypes()) AddItem(STOCKTYPEBOX, text, value);
  CSABUTTON = new peldll::ButtonBase(this, "Select All");
  CSABUTTON->setObjectName("CSABUTTON");
  CCBUTTON = new peldll::ButtonBase(this, "Clear All");
  CCBUTTON->setObjectName("CCBUTTON");
  STOCKDEPARTMENTBOX = MultiList(this, "STOCKDEPARTMENTBOX");
  // Each usable entry is an array with the name first and the number second; anything shorter or
  // of another kind is passed over.
  for (const runtime::Value& pair : didodevo::ASTOCKDEPARTMENT()) {
    if (!pair.isArray() || pair.array().size() < 2) continue;
    const runtime::Array& a = pair.array();
    // A name that is not text gives an empty caption, and a value that is not a number gives 0.
    AddItem(STOCKDEPARTMENTBOX, a[0].isText() ? runtime::AllTrim(a[0].text()) : std::string(),
            a[1].isNumber() ? static_cast<int>(a[1].number()) : 0);
  }
  DSABUTTON = new peldll::ButtonBase(this, "Select All");
  DSABUTTON->setObjectName("DSABUTTON");
  DCBUTTON = new peldll::ButtonBase(this, "Clear All");
  DCBUTTON->setObjectName("DCBUTTON");
  mNotes = new QPlainTextEdit(this);
  mNotes->setObjectName("MNOTES");
  // Tab leaves the notes for the next control instead of typing a tab into them.
  mNotes->setTabChangesFocus(true);
  mNotes->setFixedHeight(70);
}

// Middle column: the stock columns and the buttons.
void CPL::MakeColumnControls() {
  // The order is binding: box i goes to columns[i] of the choice, which the run pairs with
  // work-table column RATE(i+1). Toughened, at index 5, is therefore RATE6.
  static const char* const kColumns[8] = {
      "Cases", "Blocks", "Sheets", "Squares Cut To Size", "Blocks Cut To Size", "Toughened", "IGU", "IGU Toughened"};
  for (int i = 0; i < 8; ++i) {
    COLBOX[i] = new QCheckBox(kColumns[i], this);
    COLBOX[i]->setObjectName(QString("COLBOX%1").arg(i + 1));
  }
  PREVIEWBUTTON = new peldll::ButtonPreview(this);
  PREVIEWBUTTON->setObjectName("PREVIEWBUTTON");
  PRINTBUTTON = new peldll::ButtonPrint(this);
  PRINTBUTTON->setObjectName("PRINTBUTTON");
  EMAILBUTTON = new peldll::ButtonBase(this, "Email");
  EMAILBUTTON->setObjectName("EMAILBUTTON");
  CANCELBUTTON = new peldll::ButtonCancel(this);
  CANCELBUTTON->setObjectName("CANCELBUTTON");
}

// Right column: the service columns and the services.
void CPL::MakeServiceControls(const std::array<double, 5>& bandLimits) {
  // The captions are more than labels: Request() reads them back from the check boxes as the band
  // captions of the run.
  const auto bands = ServiceBandCaptions(bandLimits);
  for (int i = 0; i < 5; ++i) {
    SERVBOX[i] = new QCheckBox(QString::fromStdString(bands[i]), this);
    SERVBOX[i]->setObjectName(QString("SERVBOX%1").arg(i + 1));
  }
  SERVICEBOX = MultiList(this, "SERVICEBOX");
  // Must come before the items are added. With MultiList's sorting left on, Laminated would move
  // above Toughened.
  SERVICEBOX->setSortingEnabled(false);
  AddItem(SERVICEBOX, "Annealed", 1);
  AddItem(SERVICEBOX, "Toughened", 2);
  AddItem(SERVICEBOX, "Laminated", 3);
  // Room for exactly the three rows, the frame on both sides and 4 pixels more: rows of 17 and a
  // frame of 1 give 51 + 2 + 4 = 57. It needs the items in place, because an empty list has no row
  // to measure.
  SERVICEBOX->setFixedHeight(SERVICEBOX->sizeHintForRow(0) * 3 + 2 * SERVICEBOX->frameWidth() + 4);
  SSABUTTON = new peldll::ButtonBase(this, "Select All");
  SSABUTTON->setObjectName("SSABUTTON");
}

// Three columns, the notes across the bottom.
void CPL::LayOut(QWidget* sortBox, QWidget* displayBox) {
  auto* left = new QVBoxLayout;
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(new QLabel("Date To Appear On Price List:", this));
  dateRow->addWidget(mDate);
  left->addLayout(dateRow);
  left->addWidget(STOCKBOX);
  left->addWidget(SPECIALS);
  left->addWidget(NONZERO);
  left->addWidget(Heading(this, "Price List Heading", Qt::AlignLeft));
  left->addWidget(mHeading);
  auto* typeLabel = new QLabel("Stock Type", this);
  QFont bold = typeLabel->font();
  bold.setBold(true);
  typeLabel->setFont(bold);
  typeLabel->setAlignment(Qt::AlignCenter);
  left->addWidget(typeLabel);
  left->addWidget(STOCKTYPEBOX);
  auto* typeButtons = new QHBoxLayout;
  typeButtons->addWidget(CSABUTTON);
  typeButtons->addWidget(CCBUTTON);
  left->addLayout(typeButtons);
  left->addWidget(Heading(this, "Stock Department", Qt::AlignHCenter));
  left->addWidget(STOCKDEPARTMENTBOX);
  auto* deptButtons = new QHBoxLayout;
  deptButtons->addWidget(DSABUTTON);
  deptButtons->addWidget(DCBUTTON);
  left->addLayout(deptButtons);

  auto* middle = new QVBoxLayout;
  middle->addWidget(Heading(this, "Stock Cols To Be Printed", Qt::AlignLeft));
  for (QCheckBox* b : COLBOX) middle->addWidget(b);
  middle->addStretch(1);
  for (QPushButton* b : {PREVIEWBUTTON, PRINTBUTTON, EMAILBUTTON, CANCELBUTTON}) middle->addWidget(b);

  auto* right = new QVBoxLayout;
  right->addWidget(Heading(this, "Service Cols To Be Printed", Qt::AlignLeft));
  for (QCheckBox* b : SERVBOX) right->addWidget(b);
  right->addWidget(Heading(this, "Services", Qt::AlignHCenter));
  right->addWidget(SERVICEBOX);
  right->addWidget(SSABUTTON);
  right->addWidget(sortBox);
  right->addWidget(displayBox);
  right->addStretch(1);

  // Made with the dialog as parent, the grid becomes its layout; the three columns built above
  // without a parent are taken over as they are added.
  auto* grid = new QGridLayout(this);
  grid->addLayout(left, 0, 0);
  grid->addLayout(middle, 0, 1);
  grid->addLayout(right, 0, 2);
  // The notes heading and the notes field each take one row across all three columns.
  grid->addWidget(Heading(this, "Notes - To Appear on Price List", Qt::AlignHCenter), 1, 0, 1, 3);
  grid->addWidget(mNotes, 2, 0, 1, 3);
  // Width is shared 3:2:2 as far as the controls' minimum sizes allow, so 700 pixels split into
  // about 300, 200 and 200.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(2, 2);
}

// The dialog is the context object of each lambda, so the connections end with it and the captured
// pointer is not used after that.
void CPL::ConnectButtons() {
  connect(STOCKTYPEBOX, &QListWidget::itemSelectionChanged, this, &CPL::StockTypesChanged);
  connect(CSABUTTON, &QPushButton::clicked, this, [this] { SelectAll(STOCKTYPEBOX, true); });
  connect(CCBUTTON, &QPushButton::clicked, this, [this] { SelectAll(STOCKTYPEBOX, false); });
  connect(DSABUTTON, &QPushButton::clicked, this, [this] { SelectAll(STOCKDEPARTMENTBOX, true); });
  connect(DCBUTTON, &QPushButton::clicked, this, [this] { SelectAll(STOCKDEPARTMENTBOX, false); });
  connect(SSABUTTON, &QPushButton::clicked, this, [this] { SelectAll(SERVICEBOX, true); });
  connect(PREVIEWBUTTON, &QPushButton::clicked, this, [this] { PRINTREPORT(1); });
  connect(PRINTBUTTON, &QPushButton::clicked, this, [this] { PRINTREPORT(2); });
  connect(EMAILBUTTON, &QPushButton::clicked, this, [this] { PRINTREPORT(3); });
  connect(CANCELBUTTON, &QPushButton::clicked, this, &QWidget::close);
}

// Sets all eight boxes anew at each change of selection, so ticks made by hand are lost if the
// stock types are changed afterwards.
void CPL::StockTypesChanged() {
  const auto on = PresetStockColumns(SelectedStockTypes());
  for (int i = 0; i < 8; ++i) COLBOX[i]->setChecked(on[i]);
}

std::vector<int> CPL::SelectedStockTypes() const { return SelectedValues(STOCKTYPEBOX); }
std::vector<int> CPL::SelectedServiceKinds() const { return SelectedValues(SERVICEBOX); }

std::array<bool, 5> CPL::ServiceBands() const {
  std::array<bool, 5> on{};
  for (int i = 0; i < 5; ++i) on[i] = SERVBOX[i]->isChecked();
  return on;
}

QDate CPL::MDATE() const { return mDate->date() == mDate->minimumDate() ? QDate() : mDate->date(); }
std::string CPL::MHEADING() const { return mHeading->text().toStdString(); }
std::string CPL::MNOTES() const { return mNotes->toPlainText().toStdString(); }
std::string CPL::SERVICEGROUP() const { return std::to_string(serviceGroup->checkedId()); }
std::string CPL::SERVICEDISPLAY() const { return std::to_string(serviceDisplay->checkedId()); }

// Stock type is the one choice narrowed here, to a single value; Request() carries the full
// selection beside it in stockTypes. With no type selected, c.stockType keeps its initial value.
PriceListChoice CPL::Choice() const {
  PriceListChoice c;
  // The run takes one stock type: the first selected in list order.
  for (int i = 0; i < STOCKTYPEBOX->count(); ++i)
    if (STOCKTYPEBOX->item(i)->isSelected()) {
      c.stockType = STOCKTYPEBOX->item(i)->data(Qt::UserRole).toInt();
      break;
    }
  c.attachedOnly = STOCKBOX->isChecked();
  c.specialsOnly = SPECIALS->isChecked();
  c.nonZeroOnly = NONZERO->isChecked();
  for (int i = 0; i < 8; ++i) c.columns[i] = COLBOX[i]->isChecked();
  c.departments = SelectedValues(STOCKDEPARTMENTBOX);
  return c;
}

// Everything is copied, so the request no longer depends on the widgets once it is made.
orders::PriceListRequest CPL::Request() const {
  orders::PriceListRequest r;
  r.clients = clients_;
  r.choice = Choice();
  r.stockTypes = SelectedStockTypes();
  for (int kind : SelectedServiceKinds()) {
    // The list's values: 1 annealed, 2 toughened, 3 laminated; the run's
    // kinds stand annealed, laminated, toughened.
    if (kind == 1) r.kinds[0] = true;
    // The indexes cross over here: Laminated has list value 3 but goes to kinds[1], and Toughened
    // has 2 but goes to kinds[2].
    if (kind == 3) r.kinds[1] = true;
    if (kind == 2) r.kinds[2] = true;
  }
  r.bands = ServiceBands();
  // All five captions go along, ticked or not; r.bands tells which bands were chosen.
  for (int i = 0; i < 5; ++i) r.bandCaptions[i] = SERVBOX[i]->text().toStdString();
  r.groupByStation = SERVICEGROUP() != "1";
  r.showComments = SERVICEDISPLAY() == "2";
  r.heading = MHEADING();
  r.notes = MNOTES();
  const QDate d = MDATE();
  // Without a chosen date r.date stays as constructed, and the run tests it with isBlank().
  if (d.isValid()) r.date = runtime::Date::FromYmd(d.year(), d.month(), d.day());
  return r;
}

// A run put in by SetRun takes over completely: the check for clients, the progress window and the
// closing messages below are all passed by.
void CPL::PRINTREPORT(int mode) {
  if (run_) {
    run_(*this, mode);
    return;
  }
  const orders::PriceListRequest request = Request();
  if (request.clients.empty()) {
    pel2dll::InfoMessage("No Clients Selected - Select The Clients In The Client List First");
    return;
  }
  // Declared outside the block so that it outlives the progress object, which is destroyed before
  // a closing message is shown.
  PriceListOutcome outcome;
  {
    peldll::Progress progress(this, 1, static_cast<int>(request.clients.size()), "Client Price List");
    progress.Show();
    // Positions count from 1. When Advance returns false the run stops before that client and
    // comes back with aborted set.
    outcome = RunPriceLists(request, mode, [&progress](unsigned position, unsigned) {
      return progress.Advance(static_cast<int>(position));
    });
  }
  // An e-mail run ends with a summary, which mentions an abort itself; preview and print speak up
  // only when aborted.
  if (mode == 3)
    pel2dll::InfoMessage(outcome.Summary());
  else if (outcome.aborted)
    pel2dll::InfoMessage("Aborted - The Remaining Clients Were Not Processed.");
}

// The limits start at zero and stay so when the table is not open or has no record. Index i holds
// field SWID(i+1).
std::array<double, 5> BranchBandLimits() {
  std::array<double, 5> limits{};
  didodevo::GLASS glass;
  if (glass.isOpen() && !glass.eof())
    for (int i = 0; i < 5; ++i) limits[i] = glass.fieldGet("SWID" + std::to_string(i + 1)).number();
  return limits;
}

}  // namespace didodevo::pricing
