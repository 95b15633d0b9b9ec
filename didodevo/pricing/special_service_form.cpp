/*
 * Builds the entry form for one client's special prices on one service and writes them through the
 * list's own view. The constructor lays out the fields, then fills the prices with -1 for a new
 * row or calls Load to show the view's current row; a service chosen afterwards brings its pricing
 * text, comments and type. SAVEBUTTON looks for another row of the same client and service,
 * appends or locks the row, and has Put write the fields before it commits or releases.
 */
#include "didodevo/pricing/special_service_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#include <vector>

#include "didodevo/data/services/cliserv.h"
#include "didodevo/data/services/service.h"
#include "didodevo/data/services/special_writes.h"
#include "didodevo/pricing/service_cost.h"
#include "didodevo/pricing/stock_choices.h"
#include "helpers/pel3dll/scoped_change.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_helpers.h"
#include "peldll/tables/row_lock.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/strfuncs.h"
#include "quillet/quillet_edit.h"

namespace pricing {

namespace {

quil::quillet* Price(QWidget* parent, const std::string& column) {
  auto* e = new quil::quillet(parent);
  e->setObjectName(QString::fromStdString("M" + column));
  e->SetFieldSpec({column, 'N', 7, 2});
  e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(8, '9')) + 14);
  return e;
}

QLineEdit* Comment(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(50);
  return e;
}

double Number(const runtime::Value& v) { return v.isNumber() ? v.number() : 0.0; }

}  // namespace

// The view is kept by reference and must outlive the form; the widgets are children of the form,
// so Qt deletes them with it.
SPECIALSERVICEFORM::SPECIALSERVICEFORM(QObject*, peldll::TableObject& view, bool adding, double clientRef,
                                       const std::string& clientName)
    : PelDataWindowBase(nullptr), view_(view), adding_(adding), client_(clientRef) {
  setObjectName("SPECIALSERVICEFORM");
  setWindowTitle("Special Service Price Details");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const QString highlight = "background-color: palette(highlight); color: palette(highlighted-text);";
  MCLIENTREF = new QLineEdit(QString::fromStdString(runtime::AllTrim(clientName)), this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  MCLIENTREF->setEnabled(false);
  MCLIENTREF->setStyleSheet(highlight);
  MSERVICEREF = new QComboBox(this);
  MSERVICEREF->setObjectName("MSERVICEREF");
  for (const auto& [name, ref] : ASERVICES()) MSERVICEREF->addItem(QString::fromStdString(runtime::AllTrim(name)), ref);
  // Qt selects the first entry once items are added; clearing that makes SAVEBUTTON refuse the
  // save until a service is chosen.
  MSERVICEREF->setCurrentIndex(-1);
  SERVICETYPE = new QLabel("Priced As", this);
  SERVICETYPE->setObjectName("SERVICETYPE");
  SERVICETYPE->setFrameShape(QFrame::Box);
  SERVICETYPE->setAutoFillBackground(true);
  SERVICETYPE->setStyleSheet(highlight);
  MCOMMENTS = Comment(this, "MCOMMENTS");
  MCOMMENT2 = Comment(this, "MCOMMENT2");
  grid->addWidget(new QLabel("Client:", this), 0, 0);
  grid->addWidget(MCLIENTREF, 0, 1, 1, 3);
  grid->addWidget(new QLabel("Service:", this), 1, 0);
  grid->addWidget(MSERVICEREF, 1, 1, 1, 2);
  grid->addWidget(SERVICETYPE, 1, 3, 1, 3);
  grid->addWidget(new QLabel("Comments:", this), 2, 0);
  grid->addWidget(MCOMMENTS, 2, 1, 1, 5);
  grid->addWidget(MCOMMENT2, 3, 1, 1, 5);
  const std::array<std::string, 5> bands = BandCaptions();
  for (int b = 0; b < 5; ++b) {
    LABEL[b] = new QLabel(QString::fromStdString(bands[b]), this);
    LABEL[b]->setObjectName(QString("LABEL%1").arg(b + 1));
    grid->addWidget(LABEL[b], 4, b + 1, Qt::AlignHCenter);
  }
  const std::pair<const char*, std::array<quil::quillet*, 5>*> kinds[] = {
      {"Annealed:", &MAN}, {"Laminated:", &MLAM}, {"Toughened:", &MTOUGH}};
  // Must keep the order of kinds, since k indexes both. With k = 2 and b = 4 the edit is for
  // column TOUGH15 and sits in grid row 7, column 5.
  const char* prefix[] = {"AN", "LAM", "TOUGH"};
  for (int k = 0; k < 3; ++k) {
    grid->addWidget(new QLabel(kinds[k].first, this), 5 + k, 0);
    for (int b = 0; b < 5; ++b) {
      (*kinds[k].second)[b] = Price(this, std::string(prefix[k]) + "1" + std::to_string(b + 1));
      grid->addWidget((*kinds[k].second)[b], 5 + k, b + 1);
    }
  }
  auto* note = new QLabel("Place -1 in each field where the default service price is required.", this);
  grid->addWidget(note, 8, 0, 1, 6);
  saveButton = new peldll::ButtonSaveExit(this, "Save");
  saveButton->setObjectName("SAVEBUTTON");
  cancelButton = new peldll::ButtonCancel(this);
  cancelButton->setObjectName("CANCEL");
  cancelButton->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(saveButton);
  buttons->addStretch();
  buttons->addWidget(cancelButton);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(saveButton, &QPushButton::clicked, this, &SPECIALSERVICEFORM::SAVEBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  if (adding_) {
    EachPrice([](const std::string&, quil::quillet* e) { e->setValue(runtime::Value(-1.0)); });
  } else {
    Load();
  }
  // Only the user's choice fills the pricing text and the comments.
  connect(MSERVICEREF, &QComboBox::activated, this, &SPECIALSERVICEFORM::LISTBOXSELECT);
}

// Pairs each of the 15 price columns with its edit: b = 0 gives AN11, TOUGH11 and LAM11. Load, Put
// and the copy taken in SAVEBUTTON share it, so a column left out here would be neither shown,
// written nor put back.
template <class F>
void SPECIALSERVICEFORM::EachPrice(F&& fn) {
  for (int b = 0; b < 5; ++b) {
    const std::string band = "1" + std::to_string(b + 1);
    fn("AN" + band, MAN[b]);
    fn("TOUGH" + band, MTOUGH[b]);
    fn("LAM" + band, MLAM[b]);
  }
}

void SPECIALSERVICEFORM::Load() {
  if (!view_.isOpen() || view_.eof()) return;
  // Kept from the row, because Put writes the type again even when no other service is chosen.
  MTYPE = runtime::AllTrim(view_.fieldGet("TYPE").text());
  // findData gives -1 for a service that is not in the list; the box is then empty and SAVEBUTTON
  // refuses to save.
  const int at = MSERVICEREF->findData(Number(view_.fieldGet("SERVICEREF")));
  MSERVICEREF->setCurrentIndex(at);
  MCOMMENTS->setText(QString::fromStdString(runtime::Trim(view_.fieldGet("COMMENTS").text())));
  MCOMMENT2->setText(QString::fromStdString(runtime::Trim(view_.fieldGet("COMMENT2").text())));
  EachPrice([&](const std::string& column, quil::quillet* e) { e->setValue(view_.fieldGet(column)); });
}

void SPECIALSERVICEFORM::LISTBOXSELECT(int index) {
  if (index < 0) return;
  didodevo::SERVICE service;
  if (!service.isOpen() || !service.setOrder("SERVREF")) return;
  if (!service.seek(runtime::Value(MSERVICEREF->itemData(index).toDouble())) || service.eof()) return;
  SERVICETYPE->setText(
      QString::fromStdString("Unit Charge Is " + didodevo::PricingText(Number(service.fieldGet("PRICING")))));
  std::string comments = runtime::AllTrim(service.fieldGet("COMMENTS").text());
  MTYPE = runtime::AllTrim(service.fieldGet("TYPE").text());
  // MTYPE has to be read before this step: a service without comments gets its type as the first
  // comment line.
  if (comments.empty()) comments = MTYPE;
  MCOMMENTS->setText(QString::fromStdString(comments));
  MCOMMENT2->setText(QString::fromStdString(runtime::AllTrim(service.fieldGet("COMMENT2").text())));
}

// Writes into the view's current row, which SAVEBUTTON has appended or locked beforehand. The
// first refused write turns ok false and the remaining columns are skipped; columns already
// written stay changed until the caller undoes them.
bool SPECIALSERVICEFORM::Put() {
  bool ok = view_.fieldPut("SERVICEREF", runtime::Value(MSERVICEREF->currentData().toDouble()));
  ok = ok && view_.fieldPut("TYPE", runtime::Value(didodevo::SpecialServiceType(MTYPE)));
  ok = ok && view_.fieldPut("COMMENTS", runtime::Value(MCOMMENTS->text().toStdString()));
  ok = ok && view_.fieldPut("COMMENT2", runtime::Value(MCOMMENT2->text().toStdString()));
  EachPrice([&](const std::string& column, quil::quillet* e) {
    if (!ok) return;
    runtime::Value v = e->value();
    if (!v.isNumber()) v = runtime::Value(-1.0);  // an emptied cell: the service's own price
    ok = view_.fieldPut(column, v);
  });
  return ok;
}

bool SPECIALSERVICEFORM::SAVEBUTTON() {
  if (MSERVICEREF->currentIndex() < 0) {
    pel2dll::WarningMessage("No Service Selected - Nothing Saved");
    return false;
  }
  const double service = MSERVICEREF->currentData().toDouble();
  // A new row and its key are one change under the table's file lock.
  std::optional<pel3dll::ScopedChange> added;
  if (adding_) {
    // The change is declared outside this branch so that it stays open while Put fills the new
    // row. Further down, whether added holds a value tells a new row from a changed one.
    added.emplace(nullptr, nullptr);
    const xbase::Status st = didodevo::services::AppendSpecialRow(*added, view_, client_, service);
    if (!st.ok()) {
      pel2dll::WarningMessage(st.message());
      return false;  // the form stays with what was typed
    }
  } else {
    const uint32_t rec = view_.recNo();
    // 0 means no row has the pair, and finding the row itself is no clash. When row 12 is being
    // changed, a result of 12 goes on and a result of 7 is refused, here still without a lock.
    const uint32_t other = didodevo::services::FindPairRow(view_, client_, service);
    if (other != 0 && other != rec) {
      pel2dll::WarningMessage(didodevo::services::kDuplicateService);
      return false;
    }
    if (!view_.goTo(rec) || !pel2dll::RecLockNS(view_)) return false;  // told by the helper
    // Checked again under the lock: another workstation may have added it.
    const uint32_t again = didodevo::services::FindPairRow(view_, client_, service);
    if (again != 0 && again != rec) {
      (void)peldll::Release(view_.table());
      pel2dll::WarningMessage(didodevo::services::kDuplicateService);
      return false;
    }
  }
  // Read only now, because a new row has no number until it is appended.
  const uint32_t rec = view_.recNo();
  // Copies the columns Put writes, four fixed ones and the 15 prices, before Put touches them. A
  // column added to Put must be added here too, or a failed save would leave it changed.
  std::vector<std::pair<std::string, runtime::Value>> before;
  for (const char* column : {"SERVICEREF", "TYPE", "COMMENTS", "COMMENT2"})
    before.emplace_back(column, view_.fieldGet(column));
  EachPrice([&](const std::string& column, quil::quillet*) { before.emplace_back(column, view_.fieldGet(column)); });
  const bool written = Put();
  if (added) {
    // A refusal ends the change: the new row goes again.
    if (!written || !added->commit()) {
      pel2dll::WarningMessage("Unable To Store The Special Price - Nothing Saved");
      return false;
    }
  } else {
    // Nothing of it stays: a changed row is put back.
    if (!written) {
      // Has to come before the release, while the row is still locked.
      for (const auto& [column, value] : before) (void)view_.fieldPut(column, value);
    }
    // Runs after a failed write too, so the lock does not outlast the attempt. If the release
    // fails, saved is not called and the form stays open.
    if (!pel2dll::DbRelease(view_)) return false;  // told by the release
  }
  if (!written) {
    pel2dll::WarningMessage("Unable To Store The Special Price - Nothing Saved");
    return false;
  }
  // Set before the callback, so that savedRecord() already gives the written row when saved runs.
  saved_ = rec;
  adding_ = false;
  if (saved) saved(client_);
  close();
  return true;
}

}  // namespace pricing
