/*
 * Moves waiting rows from one station to another of the same kind, and asks for the target in a
 * dialog. The station kind decides which table and which fields are used. Each row is then locked,
 * checked and written by itself, so one that cannot be moved does not stop the others. The dialog
 * reads the kind from the current station and hands the chosen reference to the move.
 */
#include "didodevo/production/windows/station_transfer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/data/orders/delserv.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// A blank date, a number of 0 and text of spaces all count as empty, so one test serves both the
// date and the processed count.
bool Empty(xbase::DataServer& s, const char* field) {
  const runtime::Value v = s.fieldGet(field);
  if (v.isDate()) return v.date().isBlank();
  if (v.isNumber()) return v.number() == 0;
  return runtime::Trim(v.text()).empty();
}

}  // namespace

// A kind not tested here ends at the CUTSTAT fields, as does one left unset because the station
// was not found.
TransferFields TransferFieldsOf(const std::string& kind) {
  if (kind == "2" || kind == "6") return {true, "STATIONREF", "PRODBATCH", "ACTUAL", "SSPROC"};
  if (kind == "3") return {false, "TOUGHSTAT", "PRODBATCHT", "TOUGHDATE", "TSPROC"};
  if (kind == "5") return {false, "ASSEMSTAT", "PRODBATCHA", "ASSEMDATE", "ASPROC"};
  if (kind == "4") return {false, "DESSTAT", "PRODBATCHD", "DELDATE", "DSPROC"};
  if (kind == "7") return {false, "WASHSTAT", "", "WASHDATE", "WASHPROC"};
  return {false, "CUTSTAT", "PRODBATCHC", "CUTDATE", "CSPROC"};
}

std::vector<StationPick> ASTATIONS(const std::string& kind, double current) {
  std::vector<StationPick> rows = ASERVICESTATION(kind);
  // Rows already wait at the current station, so it is not offered as a target.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [current](const StationPick& p) { return p.second == current; }),
             rows.end());
  return rows;
}

int TransferToStation(const std::string& kind, const std::vector<uint32_t>& rows, double station) {
  if (station == 0) return 0;
  const TransferFields f = TransferFieldsOf(kind);
  DELIVERY items;
  DELSERV lines;
  // Both tables are opened, but the loop works on just the one chosen here.
  peldll::TableObject& t = f.serviceLines ? static_cast<peldll::TableObject&>(lines) : items;
  if (!t.isOpen()) return 0;
  int moved = 0;
  for (uint32_t r : rows) {
    if (!t.goTo(r) || t.eof()) continue;
    pel2dll::RecordEdit edit(t, pel2dll::EditMode::kLock);
    if (!edit) continue;
    // Read again under the lock: processed meanwhile, it stays.
    if (!Empty(t, f.date) || !Empty(t, f.processed)) continue;
    edit.put(f.station, runtime::Value(station));
    // The old batch number belongs to the station being left, so it is set to 0; a kind without a
    // batch field skips this.
    if (*f.batch) edit.put(f.batch, runtime::Value(0.0));
    // Only committed rows are counted.
    if (edit.commit(0)) ++moved;
  }
  return moved;
}

STATIONTRANSFER::STATIONTRANSFER(QWidget* owner, double current, const std::vector<uint32_t>& rows)
    : QDialog(owner), current_(current), rows_(rows) {
  setObjectName("STATIONTRANSFER");
  setWindowTitle("Station Transfer");
  STATIONLOOKUP s;
  std::string name;
  if (s.seek(runtime::Value(current))) {
    kind_ = s.fieldGet("STATTYPE").text();
    name = runtime::Proper(runtime::AllTrim(s.fieldGet("DESCRIPT").text()));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromStdString(name), this));
  layout->addWidget(new QLabel("Transfer To.....", this));
  MSTAT = new QComboBox(this);
  MSTAT->setObjectName("MSTAT");
  // The reference travels as the entry's data, and TRANSFERBUTTON reads it back from there.
  for (const auto& [n, ref] : ASTATIONS(kind_, current_)) MSTAT->addItem(QString::fromStdString(runtime::Trim(n)), ref);
  // Nothing is preselected, so the user has to choose a target.
  MSTAT->setCurrentIndex(-1);
  layout->addWidget(MSTAT);
  auto* buttons = new QHBoxLayout;
  auto* transfer = new QPushButton("Transfer", this);
  auto* cancel = new QPushButton("Cancel", this);
  buttons->addWidget(transfer);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(transfer, &QPushButton::clicked, this, &STATIONTRANSFER::TRANSFERBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool STATIONTRANSFER::TRANSFERBUTTON() {
  const int i = MSTAT->currentIndex();
  if (i < 0) {
    pel2dll::WarningMessage("Please Choose The Station To Transfer To");
    return false;
  }
  (void)TransferToStation(kind_, rows_, MSTAT->itemData(i).toDouble());
  accept();
  return true;
}

}  // namespace didodevo::production
