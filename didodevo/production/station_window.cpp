/*
 * Shows the movements of one station in a grid and opens the tag-in and tag-out dialogs for it.
 * Each dialog is handed Refresh as its callback, which replaces the table object behind the grid
 * so that new tags appear. The grid only borrows that table while the window owns it, so the two
 * are always switched in a fixed order.
 */
#include "didodevo/production/station_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/production/station.h"
#include "didodevo/production/tagging_dialog.h"
#include "platform/grid/glass_grid.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {
const std::vector<std::string> kColumns = {"DELREF", "ORDER",  "QTYIN",   "QTYOUT",
                                           "QTYRB",  "DATEIN", "DATEOUT", "PRODBATCH"};
}  // namespace

STATIONDETAILS::STATIONDETAILS(QWidget* parent, double station, int /*page*/) : QWidget(parent), station_(station) {
  // The window deletes itself on closing, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  STATIONLOOKUP stations;
  const bool found = stations.seek(runtime::Value(station));
  const QString name =
      found ? QString::fromStdString(runtime::Proper(runtime::AllTrim(stations.fieldGet("DESCRIPT").text()))) : "";
  setWindowTitle("Station - " + name);
  auto* layout = new QVBoxLayout(this);
  headline_ = new QLabel(name + " - Movement", this);
  QFont big = headline_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 2);
  headline_->setFont(big);
  layout->addWidget(headline_);
  grid_ = new grid::GlassGrid(this);
  Refresh();
  layout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* in = new QPushButton("Tag &In", this);
  auto* out = new QPushButton("Tag &Out", this);
  auto* close = new QPushButton("Close", this);
  in->setObjectName("TAGINTOSTATION");
  out->setObjectName("TAGOUTOFSTATION");
  buttons->addWidget(in);
  buttons->addWidget(out);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(in, &QPushButton::clicked, this, &STATIONDETAILS::TAGINTOSTATION);
  connect(out, &QPushButton::clicked, this, &STATIONDETAILS::TAGOUTOFSTATION);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // A station that was not found still opens its window, but without a name and with tagging
  // disabled.
  in->setEnabled(found);
  out->setEnabled(found);
  resize(720, 420);
}

STATIONDETAILS::~STATIONDETAILS() {
  // The pointer turns null by itself once a dialog has been deleted, so this touches only one that
  // still exists.
  if (dialog_) dialog_->close();
}

void STATIONDETAILS::Refresh() {
  // The tags wrote through the dialog's own tables: the rows are read
  // through a table object opened afresh.
  auto moves = std::make_unique<PRODITEM>();
  if (!moves->isOpen() || !moves->setOrder("statdel")) {
    // The grid lets go of the old table before the assignment below destroys it.
    grid_->use(nullptr);
    moves_ = std::move(moves);
    return;
  }
  // The same key as top and bottom scope limits the rows to this station.
  const std::string key = runtime::Str(station_, 6);
  (void)moves->table().setScope(xbase::ScopeEnd::kTop, runtime::Value(key));
  (void)moves->table().setScope(xbase::ScopeEnd::kBottom, runtime::Value(key));
  (void)moves->goTop();
  // The grid must be given the new table first: the move on the next line deletes the one it was
  // showing.
  grid_->use(moves.get(), kColumns);
  moves_ = std::move(moves);
}

void STATIONDETAILS::TAGINTOSTATION() {
  // Closing the earlier dialog keeps one tagging dialog at a time, whichever direction it was for.
  if (dialog_) dialog_->close();
  dialog_ = new PRODUCTIONITEMTAGIN(this, station_, [this] { Refresh(); });
  dialog_->show();
  dialog_->MDELREF()->setFocus();
}

void STATIONDETAILS::TAGOUTOFSTATION() {
  if (dialog_) dialog_->close();
  dialog_ = new PRODUCTIONITEMTAGOUT(this, station_, [this] { Refresh(); });
  dialog_->show();
  dialog_->MDELREF()->setFocus();
}

}  // namespace didodevo::production
