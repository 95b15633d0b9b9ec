/*
 * Provides two settings windows for the thickness bands, one for the limits and one for each
 * band's minimum toughened service. Both constructors create five controls in a loop, bind each to
 * its column and call PostInit last, so a new control has to be made and bound before that call.
 * Loading and saving are left to PelDataWindow; SERVICETHICK adds a check of the limits against
 * each other.
 */
#include "didodevo/pricing/windows/band_settings.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "didodevo/data/column_number.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/pricing/windows/service_cost.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/corvan_app_base.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/standard_buttons.h"
#include "peldll/windows/styled_labels.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// The GCP columns of the bands' minimum toughened services.
constexpr const char* kRaColumns[5] = {"RAREF", "RAREF1", "RAREF2", "RAREF3", "RAREF4"};

}  // namespace

// Stops at the first pair out of order, so one problem is told at a time. Limits 4, 6, 6, 10, 10
// give "Thickness #3 Must Be Above Thickness #2", while 4, 6, 8, 10, 10 pass.
std::string BandLimitsProblem(const std::array<double, 5>& limits) {
  for (int i = 1; i < 4; ++i) {
    if (limits[i] <= limits[i - 1]) {
      return "Thickness #" + std::to_string(i + 1) + " Must Be Above Thickness #" + std::to_string(i);
    }
  }
  // Equality is allowed here alone: the fifth value is shown as ">", the lower bound of the last
  // band, so it may be the very limit where band 4 ends.
  if (limits[4] < limits[3]) return "Thickness #5 Must Not Be Below Thickness #4";
  return {};
}

SERVICETHICK::SERVICETHICK(QObject* owner) : PelDataWindow(owner, std::make_unique<didodevo::GLASS>()) {
  setWindowTitle("Service Thicknesses");
  auto* form = new QFormLayout(this);
  static const char* kLabels[5] = {"Thickness #1:    <=", "Thickness #2:    <=", "Thickness #3:    <=",
                                   "Thickness #4:    <=", "Thickness #5:     >"};
  for (int n = 1; n <= 5; ++n) {
    auto* e = new quil::quillet(this);
    // One number ties the parts together: n = 3 gives column SWID3, edit MSWID3, label SC_SWID3
    // and slot mSWID[2].
    const std::string column = "SWID" + std::to_string(n);
    e->setObjectName(QString::fromStdString("MSWID" + std::to_string(n)));
    e->SetFieldSpec({column, 'N', 6, 3}, "99.999");
    mSWID[n - 1] = e;
    auto* label = new peldll::PelFixedTextL(this, kLabels[n - 1]);
    label->setObjectName(QStringLiteral("SC_SWID%1").arg(n));
    form->addRow(label, e);
  }
  saveButton = new peldll::ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setDefault(true);
  form->addRow(saveButton, cancelButton);
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  for (int n = 1; n <= 5; ++n) Bind(mSWID[n - 1], "SWID" + std::to_string(n));
  PostInit();
}

bool SERVICETHICK::CheckData() {
  if (!PelDataWindow::CheckData()) return false;
  std::array<double, 5> limits{};
  // Read from the edits and not from the record, so the check sees what the user has typed.
  for (int n = 0; n < 5; ++n) limits[n] = Num(mSWID[n]->value());
  const std::string problem = BandLimitsProblem(limits);
  if (problem.empty()) return true;
  pel2dll::WarningMessage(problem);
  return false;
}

RADEFAULT::RADEFAULT(QObject* owner) : PelDataWindow(owner, std::make_unique<didodevo::GCP>()) {
  setWindowTitle("Minimum Toughened Services");
  auto* grid = new QGridLayout(this);
  auto* h1 = new peldll::PelFixedTextBC(this, "Thickness");
  auto* h2 = new peldll::PelFixedTextBC(this, "Service");
  grid->addWidget(h1, 0, 0);
  grid->addWidget(h2, 0, 1);
  // Every service by name, holding its reference.
  std::vector<std::pair<std::string, double>> services;
  {
    // The inner block ends the table object's life as soon as the list is filled. The walk starts
    // only if the table is open and goTop succeeds, so without a service table the boxes are
    // simply empty.
    didodevo::SERVICE s;
    for (bool more = s.isOpen() && s.goTop(); more && !s.eof(); more = s.skip(1)) {
      services.emplace_back(runtime::Trim(s.fieldGet("TYPE").text()), Num(s.fieldGet("SERVICEREF")));
    }
  }
  // Sorts by name, then by reference for equal names. The comparison is by character code, so
  // capitals come before small letters.
  std::sort(services.begin(), services.end());
  const auto captions = BandCaptions();
  for (int n = 1; n <= 5; ++n) {
    auto* label = new peldll::PelFixedTextR(this, QString::fromStdString(captions[n - 1]));
    label->setObjectName(QStringLiteral("MLABEL%1").arg(n));
    mLABEL[n - 1] = label;
    auto* box = new peldll::PelcomboBox(this);
    box->setObjectName(QStringLiteral("MRAREF%1").arg(n));
    // The reference travels as the item's data, which is what Chosen reads and Choose searches;
    // two services of the same name therefore stay distinct.
    for (const auto& [name, ref] : services) box->addItem(QString::fromStdString(name), ref);
    // A combo box selects its first item when it is filled; without this, a band with no service
    // would appear to have the first one.
    box->setCurrentIndex(-1);
    mRAREF[n - 1] = box;
    grid->addWidget(label, n, 0);
    grid->addWidget(box, n, 1);
  }
  saveButton = new peldll::ButtonSaveExit(this, QStringLiteral("Save"));
  cancelButton = new peldll::ButtonCancel(this);
  saveButton->setDefault(true);
  grid->addWidget(saveButton, 6, 0);
  grid->addWidget(cancelButton, 6, 1);
  grid->setColumnStretch(1, 1);
  connect(saveButton, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(cancelButton, &QPushButton::clicked, this, &PelDataWindow::CancelButton);
  // Bound: a save writes only the bands whose service the user changed.
  for (int n = 1; n <= 5; ++n) {
    peldll::StoreItemData(mRAREF[n - 1]);
    // The column's digit is one behind the band: band 1 is RAREF, band 2 RAREF1 and band 5 RAREF4.
    Bind(mRAREF[n - 1], kRaColumns[n - 1]);
  }
  PostInit();
}

// The band must be 1 to 5; it is used as an index without a check.
double RADEFAULT::Chosen(int band) const {
  QComboBox* box = mRAREF[band - 1];
  return box->currentIndex() < 0 ? 0 : box->currentData().toDouble();
}

void RADEFAULT::Choose(int band, double serviceRef) {
  QComboBox* box = mRAREF[band - 1];
  // findData gives -1 for a reference not in the list, which clears the choice.
  box->setCurrentIndex(box->findData(serviceRef));
}

void SERVICETHICK::Saved() { peldll::SettingsSaved(); }

void RADEFAULT::Saved() { peldll::SettingsSaved(); }

}  // namespace didodevo::pricing
