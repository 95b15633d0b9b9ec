/*
 * Builds the windows for minimum and oversize stock charges over the GCP settings, and turns the
 * charge bands of those settings into an ITEMVOLUME for pricing. Each window's constructor sets a
 * box layout, makes its controls through Field, which also binds them, and ends with AddButtons,
 * which relies on both. SaveButton decides whether there is anything to write; Saved passes the
 * news to one hook shared by the whole program and then to the application.
 */
#include "didodevo/pricing/windows/charge_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/windows/standard_buttons.h"
#include "quillet/quillet_edit.h"

namespace didodevo::pricing {

namespace {

// Holds the single hook behind a function, so it is constructed on first use and can be set at any
// point of the program's start. The reference serves both to set and to call it.
std::function<void()>& SavedHook() {
  static std::function<void()> hook;
  return hook;
}

// Pads to two digits as the column names need: 3 gives "03".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Prefix "ST" and band 3 read STMIN03, STMAX03 and STPC03.
ChargeBands Bands(xbase::DataServer& gcp, const char* prefix) {
  ChargeBands b{};
  for (int i = 1; i <= 5; ++i) {
    b[i - 1] = {NumberIn(gcp, std::string(prefix) + "MIN" + Two(i)),
                NumberIn(gcp, std::string(prefix) + "MAX" + Two(i)),
                NumberIn(gcp, std::string(prefix) + "PC" + Two(i))};
  }
  return b;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

// Reads the row the table stands on without moving it, so the caller positions it first. With a
// closed table or no row the result is a default ITEMVOLUME.
ITEMVOLUME ItemVolumeFromSettings(xbase::DataServer& gcp) {
  ITEMVOLUME v;
  if (!gcp.isOpen() || gcp.eof()) return v;
  const runtime::Value on = gcp.fieldGet("LMINMAX");
  // The bands are passed on even when LMINMAX is off or not a logical. Their order is annealed,
  // toughened, laminated, the reverse of the columns in the window.
  v.CONFIGURE(on.isLogic() && on.logic(), Bands(gcp, "SA"), Bands(gcp, "ST"), Bands(gcp, "SL"));
  return v;
}

// Replaces the hook set before; an empty function turns it off, as Saved tests it before the call.
void SetChargeSettingsSaved(std::function<void()> saved) { SavedHook() = std::move(saved); }

// The owner (the shell) is not the parent: the shell frames the window.
ChargeSettingsWindow::ChargeSettingsWindow(QObject*)
    : PelDataWindow(nullptr, std::make_unique<didodevo::GCP>()), gcp_(OwnTable<didodevo::GCP>()) {}

// Chooses the control by the column's type: a check box for a logical, otherwise an edit. The text
// is used only by the check box. A column the table lacks is treated as a number of 8.2, so the
// window can still be built.
QWidget* ChargeSettingsWindow::Field(const std::string& column, const QString& text) {
  QWidget* w = nullptr;
  const int pos = gcp_->fieldPos(column);
  const xbase::FieldSpec spec = pos > 0 ? gcp_->field(pos) : xbase::FieldSpec{column, 'N', 8, 2};
  if (spec.type == 'L') {
    w = new QCheckBox(text, this);
  } else {
    auto* e = new quil::quillet(this);
    e->SetFieldSpec(spec);
    // Leaves room for one digit more than the column holds: a length of 8 is measured as nine 9s,
    // plus 14 pixels.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(spec.length + 1, '9')) + 14);
    w = e;
  }
  w->setObjectName(QString::fromStdString("M" + column));
  Bind(w, column);
  return w;
}

// Finds a control by the column name given to Field; null when no control is bound to it.
QWidget* ChargeSettingsWindow::control(const std::string& column) const {
  for (const peldll::ControlBinding& b : bindings().bindings()) {
    if (b.field == column) return b.control;
  }
  return nullptr;
}

// Call this last in a window's constructor: PostInit has to come after the Field calls, and the
// focus goes to the first control bound, such as LMINMAX or TGOVERLEN.
void ChargeSettingsWindow::AddButtons() {
  saveButton = new peldll::ButtonSaveExit(this, "Save");
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(saveButton);
  row->addWidget(cancelButton);
  // The cast is not checked, so the window's outer layout must be a box layout; grids go inside
  // it.
  static_cast<QBoxLayout*>(layout())->addLayout(row);
  connect(saveButton, &QPushButton::clicked, this, &ChargeSettingsWindow::SaveButton);
  connect(cancelButton, &QPushButton::clicked, this, &ChargeSettingsWindow::CancelButton);
  PostInit();
  if (!bindings().empty()) bindings().bindings().front().control->setFocus();
}

// False means the window stays open with a warning because there is no settings record. With no
// control changed by the user it closes and returns true without going through SaveAndClose, so
// nothing is written.
bool ChargeSettingsWindow::SaveButton() {
  if (!gcp_->isOpen() || gcp_->eof()) {
    pel2dll::WarningMessage("The System Settings Could Not Be Opened - Nothing Saved");
    return false;
  }
  const auto& all = bindings().bindings();
  if (std::none_of(all.begin(), all.end(), [this](const auto& b) { return UserChanged(b.control); })) {
    close();
    return true;
  }
  return SaveAndClose();
}

void ChargeSettingsWindow::Saved() {
  // The hook runs before SettingsSaved, so what it refreshes is ready when the application hears
  // of the save.
  if (SavedHook()) SavedHook()();
  peldll::SettingsSaved();
}

MINIMUMSTOCKCHARGE::MINIMUMSTOCKCHARGE(QObject* owner) : ChargeSettingsWindow(owner) {
  setObjectName("MINIMUMSTOCKCHARGE");
  setWindowTitle("Minimum Stock Charges");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(Field("LMINMAX", "Use Minimum/Maximum Stock Charges"));
  top->addWidget(Field("LMINAUTH", "Turn On Minimum Rate Authorisation"));
  top->addStretch();
  layout->addLayout(top);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // The IGU bands price nothing, so they are not offered.
  const std::pair<const char*, const char*> kinds[] = {{"Laminated", "SL"}, {"Toughened", "ST"}, {"Annealed", "SA"}};
  grid->addWidget(Heading(this, "Category"), 1, 0);
  // Each category takes three grid columns from 1 + 3 * k: Toughened (k = 1) has 4, 5 and 6. Rows
  // 0 and 1 hold the headings, so band 5 is on row 6.
  for (int k = 0; k < 3; ++k) {
    grid->addWidget(Heading(this, kinds[k].first), 0, 1 + 3 * k, 1, 3, Qt::AlignHCenter);
    const char* subs[] = {"Min", "Max", "Factor"};
    for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(subs[c], this), 1, 1 + 3 * k + c, Qt::AlignHCenter);
  }
  for (int band = 1; band <= 5; ++band) {
    grid->addWidget(new QLabel(QString::number(band), this), 1 + band, 0, Qt::AlignHCenter);
    // Fields are made along the row, and Qt's default tab order follows creation, so Tab crosses
    // all three categories before the next band.
    for (int k = 0; k < 3; ++k) {
      const std::string p = kinds[k].second;
      const std::string n = Two(band);
      grid->addWidget(Field(p + "MIN" + n), 1 + band, 1 + 3 * k);
      grid->addWidget(Field(p + "MAX" + n), 1 + band, 2 + 3 * k);
      grid->addWidget(Field(p + "PC" + n), 1 + band, 3 + 3 * k);
    }
  }
  auto* invoice = new QGridLayout;
  layout->addLayout(invoice);
  invoice->addWidget(Heading(this, "Minimum Invoice Charge - EX GST"), 0, 0, 1, 8);
  const std::pair<const char*, const char*> mins[] = {
      {"Annealed:", "INVMIN"}, {"Laminated:", "INVMINL"}, {"Toughened:", "INVMINT"}, {"IGU:", "INVMINI"}};
  // Label and field alternate: IGU (i = 3) takes columns 6 and 7, filling the eight that the
  // heading spans.
  for (int i = 0; i < 4; ++i) {
    invoice->addWidget(new QLabel(mins[i].first, this), 1, 2 * i, Qt::AlignRight);
    invoice->addWidget(Field(mins[i].second), 1, 2 * i + 1);
  }
  AddButtons();
}

OVERSIZESTOCKCHARGE::OVERSIZESTOCKCHARGE(QObject* owner) : ChargeSettingsWindow(owner) {
  setObjectName("OVERSIZESTOCKCHARGE");
  setWindowTitle("Oversize Stock Charges");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const char* heads[] = {"Length", "Width", "% Markup"};
  for (int c = 0; c < 3; ++c) grid->addWidget(Heading(this, heads[c]), 0, 1 + c, Qt::AlignHCenter);
  const std::pair<const char*, const char*> rows[] = {{"Toughened:", "TGOVER"}, {"IGU:", "IGUOVER"}};
  // The prefix and a suffix make the column name: the first row binds TGOVERLEN, TGOVERWID and
  // TGOVERPC.
  for (int r = 0; r < 2; ++r) {
    grid->addWidget(new QLabel(rows[r].first, this), 1 + r, 0, Qt::AlignRight);
    const std::string p = rows[r].second;
    grid->addWidget(Field(p + "LEN"), 1 + r, 1);
    grid->addWidget(Field(p + "WID"), 1 + r, 2);
    grid->addWidget(Field(p + "PC"), 1 + r, 3);
  }
  AddButtons();
}

}  // namespace didodevo::pricing
