/*
 * Lets the user send items waiting at one station to the stations of another production stream.
 * The constructor reads the from-station once, keeps its kind and sequence for the transfer, and
 * fills an in-memory table with a row for each service the items carry. Choosing a stream loads
 * its four stations and its services; choosing a service writes a target into the table's current
 * row. TRANSFERBUTTON then gathers the rows into a map and passes it to TransferItems with the
 * stations, so a stream has to be chosen first.
 */
#include "didodevo/production/windows/stream_transfer_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "didodevo/data/production/pssslink.h"
#include "didodevo/data/production/pstream.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/services/service.h"
#include "didodevo/production/windows/stream_window.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

// Disabled because these fields only display; their text is set by the constructor and by
// StreamChosen.
QLineEdit* Shown(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  e->setEnabled(false);
  return e;
}

}  // namespace

// A table that is not open, or that refuses the order, gives an empty list; the stream box then
// has nothing to pick and TRANSFERBUTTON stops at its warning.
std::vector<std::pair<std::string, double>> PSFILL() {
  std::vector<std::pair<std::string, double>> rows;
  PSTREAM streams;
  if (!streams.isOpen() || !streams.setOrder("streamref")) return rows;
  for (bool more = streams.goTop(); more && !streams.eof(); more = streams.skip())
    rows.emplace_back(runtime::Trim(streams.fieldGet("STREAMNAME").text()), streams.fieldGet("STREAMREF").number());
  return rows;
}

// The references are moved into delrefs_, so the body must read the member: the parameter is spent
// by the time it runs.
PRODUCTIONSTREAMTRANSFER::PRODUCTIONSTREAMTRANSFER(QWidget* owner, double station, std::vector<double> delrefs)
    : QDialog(owner), delrefs_(std::move(delrefs)) {
  setObjectName("PRODUCTIONSTREAMTRANSFER");
  setWindowTitle("Production Stream Transfer");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Transferring From", this), 0, 1);
  layout->addWidget(new QLabel("Transferring To", this), 0, 2);
  STREAMBOX = new QComboBox(this);
  STREAMBOX->setObjectName("STREAMBOX");
  for (const auto& [name, ref] : PSFILL()) STREAMBOX->addItem(QString::fromStdString(name), ref);
  // No stream is preselected, so the first one in the list also has to be picked before chosen_
  // turns true.
  STREAMBOX->setCurrentIndex(-1);
  layout->addWidget(new QLabel("Station", this), 1, 0);
  layout->addWidget(STREAMBOX, 1, 2);
  // Each row holds the addresses of two member pointers, so the loop below both creates the fields
  // and assigns FCUT, TCUT and the rest through them.
  const struct {
    const char* caption;
    QLineEdit** from;
    const char* fromName;
    QLineEdit** to;
    const char* toName;
  } rows[] = {{"Cutting", &FCUT, "FCUT", &TCUT, "TCUT"},
              {"Toughening", &FTOUGH, "FTOUGH", &TTOUGH, "TTOUGH"},
              {"Assembly", &FASSEM, "FASSEM", &TASSEM, "TASSEM"},
              {"Despatch", &FDESP, "FDESP", &TDESP, "TDESP"}};
  int r = 2;
  for (const auto& row : rows) {
    layout->addWidget(new QLabel(row.caption, this), r, 0);
    *row.from = Shown(this, row.fromName);
    *row.to = Shown(this, row.toName);
    layout->addWidget(*row.from, r, 1);
    layout->addWidget(*row.to, r++, 2);
  }
  layout->addWidget(new QLabel("Service", this), r, 0);
  FSERVICE = Shown(this, "FSERVICE");
  layout->addWidget(FSERVICE, r++, 1);
  layout->addWidget(new QLabel("Services", this), r++, 2);
  SERVBOX = new QComboBox(this);
  SERVBOX->setObjectName("SERVBOX");
  SERVBOX->setEnabled(false);
  layout->addWidget(SERVBOX, r++, 2);
  grid_ = new peldll::BBROWSERCOLOR(this);
  grid_->setObjectName("BDATA");
  layout->addWidget(grid_, r++, 0, 1, 3);
  auto* transfer = new QPushButton("Transfer", this);
  auto* cancel = new QPushButton("Cancel", this);
  layout->addWidget(transfer, r, 1);
  layout->addWidget(cancel, r, 2);
  connect(transfer, &QPushButton::clicked, this, &PRODUCTIONSTREAMTRANSFER::TRANSFERBUTTON);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The activated signal comes from the user's picks alone, so filling, clearing or resetting the
  // boxes in code does not run these slots.
  connect(STREAMBOX, &QComboBox::activated, this, &PRODUCTIONSTREAMTRANSFER::StreamChosen);
  connect(SERVBOX, &QComboBox::activated, this, &PRODUCTIONSTREAMTRANSFER::ServiceChosen);

  // The from-station in the row of its kind.
  STATIONLOOKUP s;
  // When the station is not found, kind_ stays empty, seq_ stays 0 and the from-fields stay blank.
  if (s.seek(runtime::Value(station))) {
    kind_ = s.fieldGet("STATTYPE").text();
    seq_ = s.fieldGet("STATSEQ").number();
    // One from-field is filled. Kind "3" lands beside Toughening, for example, while any kind not
    // tested here, "1" included, lands beside Cutting.
    QLineEdit* at = kind_ == "2"   ? FSERVICE
                    : kind_ == "3" ? FTOUGH
                    : kind_ == "5" ? FASSEM
                    : kind_ == "4" ? FDESP
                                   : FCUT;
    at->setText(QString::fromStdString(runtime::Trim(s.fieldGet("DESCRIPT").text())));
  }
  // StatTo and ToRef start out blank, and a ToRef of 0 is what marks a service as not mapped.
  rows_ = std::make_unique<xbase::MemTable>(std::vector<xbase::FieldSpec>{
      {"StatFrom", 'C', 25, 0}, {"StatTo", 'C', 25, 0}, {"FromRef", 'N', 8, 0}, {"ToRef", 'N', 8, 0}});
  for (const auto& [ref, name] : ServicesOfItems(delrefs_)) {
    if (!rows_->append() || !rows_->fieldPut("StatFrom", runtime::Value(name)) ||
        !rows_->fieldPut("FromRef", runtime::Value(ref)))
      break;
  }
  (void)rows_->goTop();
  // The grid shows the two names only; FromRef and ToRef travel in the row for TRANSFERBUTTON.
  grid_->use(rows_.get(), {"StatFrom", "StatTo"});
  if (auto* c = grid_->getColumn("StatFrom")) {
    c->setCaption("From Service");
    c->setWidth(197);
  }
  if (auto* c = grid_->getColumn("StatTo")) {
    c->setCaption("To Service");
    c->setWidth(197);
  }
}

// The grid is a child widget, deleted by the base class after rows_ is gone, so it has to let go
// of the table first.
PRODUCTIONSTREAMTRANSFER::~PRODUCTIONSTREAMTRANSFER() { grid_->use(nullptr); }

void PRODUCTIONSTREAMTRANSFER::StreamChosen() {
  const int i = STREAMBOX->currentIndex();
  if (i < 0) return;
  const double ref = STREAMBOX->itemData(i).toDouble();
  PSTREAM streams;
  STATIONLOOKUP stations;
  if (streams.setOrder("streamref") && streams.seek(runtime::Value(ref))) {
    // The values follow the member order of StreamStations: cut, tough, assembly, despatch. The
    // stream's washing and painting stations are not part of a transfer.
    to_ = {streams.fieldGet("CUT").number(), streams.fieldGet("TOUGH").number(), streams.fieldGet("ASSEMBLY").number(),
           streams.fieldGet("DESPATCH").number()};
    chosen_ = true;
    // A stream without a station of some kind holds 0 there, which SHOWSTATION turns into "Nil".
    const auto show = [&stations](QLineEdit* e, double station) {
      e->setText(QString::fromStdString(runtime::Trim(SHOWSTATION(stations, station))));
    };
    show(TCUT, to_.cut);
    show(TTOUGH, to_.tough);
    show(TASSEM, to_.assembly);
    show(TDESP, to_.despatch);
  }
  // The target stream's services, each with the station that does it.
  SERVBOX->clear();
  PSSSLINK links;
  SERVICE services;
  (void)services.setOrder("servref");
  if (links.setOrder("streamref")) {
    (void)links.seek(runtime::Value(runtime::Str(ref, 3)), true);
    // The links of one stream lie together in this order, so the walk stops at the first other
    // reference; a stream without links adds nothing.
    for (; !links.eof() && links.fieldGet("STREAMREF").number() == ref; links.skip()) {
      const double service = links.fieldGet("SERVICEREF").number();
      // The item carries the station, not the service. A service that is not found, or has no
      // station, carries 0 and so counts as not mapped.
      const double station = services.seek(runtime::Value(service)) ? services.fieldGet("STATIONREF").number() : 0;
      SERVBOX->addItem(QString::fromStdString(runtime::Trim(links.fieldGet("SERVICENAM").text())), station);
    }
  }
  SERVBOX->setCurrentIndex(-1);
  SERVBOX->setEnabled(true);
}

void PRODUCTIONSTREAMTRANSFER::ServiceChosen() {
  const int i = SERVBOX->currentIndex();
  // Without a current row there is nothing to map. StatTo takes the service's name for display,
  // while ToRef takes the station that does it.
  if (i < 0 || rows_->eof() || rows_->recCount() == 0) return;
  (void)rows_->fieldPut("StatTo", runtime::Value(SERVBOX->itemText(i).toStdString()));
  (void)rows_->fieldPut("ToRef", runtime::Value(SERVBOX->itemData(i).toDouble()));
  grid_->refresh();
}

bool PRODUCTIONSTREAMTRANSFER::TRANSFERBUTTON() {
  if (!chosen_) {
    pel2dll::WarningMessage("Please Choose The Production Stream To Transfer To");
    return false;
  }
  // Maps a service carried by the items to its new station. Rows with service 12 to station 40 and
  // service 15 to 0 give just {12: 40}; service 15 is left out.
  std::map<double, double> targets;
  for (bool more = rows_->goTop(); more && !rows_->eof(); more = rows_->skip()) {
    const double to = rows_->fieldGet("ToRef").number();
    if (to != 0) targets[rows_->fieldGet("FromRef").number()] = to;
  }
  (void)TransferItems(delrefs_, kind_, seq_, to_, targets);
  accept();
  return true;
}

}  // namespace didodevo::production
