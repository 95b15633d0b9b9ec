/*
 * Shows the services attached to a purchase order item or to a stock component, and lets the user
 * add, change and delete them. Each list opens its own table, filters it to the DELREF of its item
 * and hands it to the grid, with the service name looked up row by row. Adding and changing go
 * through a separate form that is given record numbers, after which the list refreshes. Deleting
 * differs: a purchase order line goes together with the item's totals under locks, while a stock
 * row is deleted alone.
 */
#include "didodevo/pricing/windows/service_link_lists.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "didodevo/data/services/service.h"
#include "didodevo/pricing/windows/column_values.h"
#include "helpers/pel2dll/record_edit.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/paths.h"
#include "peldll/app/decision.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/own_record.h"
#include "peldll/windows/window_services.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::pricing {

namespace {

// The "Item:" row above the grid.
QLineEdit* ItemRow(QWidget* window, const QString& text) {
  // The result is null when the window has no such layout; the edit is then still made and
  // returned, only not placed.
  auto* box = qobject_cast<QBoxLayout*>(window->layout());
  auto* edit = new QLineEdit(window);
  edit->setObjectName("STOCKITEM");
  edit->setEnabled(false);
  edit->setText(text);
  if (box) {
    // The direction is set top to bottom so that the row inserted at index 0 stands above the grid
    // and not beside it.
    box->setDirection(QBoxLayout::TopToBottom);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 6, 6, 0);
    row->addWidget(new QLabel("Item:", window));
    row->addWidget(edit, 1);
    box->insertLayout(0, row);
  }
  window->setWindowTitle("Services Attached To An Item");
  return edit;
}

// The service's name, looked up for each row.
void AddServiceColumn(peldll::BBROWSERCOLOR& g, std::shared_ptr<didodevo::SERVICELIST> services) {
  (void)services->setOrder("servref");
  // The column's function holds the shared pointer, which keeps the services table open for as
  // long as the column can ask for a name. The seek relies on the order by reference set above.
  auto* name = g.addColumn(grid::GridColumn("SERVICE", 'C', [services](xbase::DataServer& s) {
    const double ref = NumberIn(s, "SERVICEREF");
    // A line whose service no longer exists shows an empty name instead of that of whatever record
    // the cursor stands on.
    if (!services->seek(runtime::Value(ref)) || services->eof()) return runtime::Value(std::string());
    return services->fieldGet("TYPE");
  }));
  name->setCaption("Service");
  name->setLength(30);
  name->setWidth(160);
  g.openColumn(name, 1);
}

// A DELREF of 1234 gives the filter DELREF = 1234.
std::string DelrefFilter(double delref) { return "DELREF = " + runtime::NTrim(delref); }

}  // namespace

// Each line is its own change, so a line that cannot be locked or written is skipped and those
// already deleted stay deleted. The count returned covers committed lines only, and may be less
// than the number asked for.
int DeletePoServiceLines(xbase::Table& lines, xbase::Table& item, xbase::Table& header,
                         const std::vector<uint32_t>& recnos, const PoRetotal& retotal) {
  int deleted = 0;
  for (uint32_t rec : recnos) {
    // A line already gone is passed over; taking its cost off the item a second time would leave
    // SERVICES too low.
    if (!lines.goTo(rec) || lines.eof() || lines.deleted()) continue;
    // Each line goes with the item's totals and its header as one change.
    pel2dll::ScopedChange change;
    // Item, header, then line: the locks carry ranks, so keep this order if another one is added.
    const uint32_t itemRec = change.lock(item, pel3dll::Rank::kItem);
    change.lock(header, pel3dll::Rank::kHeader);
    change.lock(lines, rec);
    if (!change) continue;
    // The amounts are read only once all three locks are held, since a figure read earlier could
    // have been changed by another user. With SERVICES 50.00 and a line of 12.50 the item keeps
    // 37.50; rounding stops binary remainders from building up.
    const double services = runtime::Round(NumberIn(item, "SERVICES") - NumberIn(lines, "COST"), 2);
    const PoItemTotals t = PoItemBalance(NumberIn(item, "CREDIT"), services, NumberIn(item, "GSTRATE"));
    // A column the item table does not have counts as written, so its absence does not block the
    // deletion.
    auto put = [&](std::string_view column, double v) {
      return item.fieldPos(column) <= 0 || change.put(item, itemRec, column, v);
    };
    // The steps stop at the first failure, so commit is reached only when the totals, the deletion
    // and any re-total have all succeeded. Without a retotal that step is left out.
    if (put("SERVICES", services) && put("GSTCR", t.gst) && put("ITOTAL", t.total) && change.deleteRecord(lines, rec) &&
        (!retotal || RetotalIn(change, lines, item, retotal)) && change.commit())
      ++deleted;
  }
  return deleted;
}

// The item and header are held by reference; keep is what holds their owner alive while the list
// is open. When the caller gives no records function, the list supplies these same two tables with
// PlainItemRecords.
SERVICELINKLISTPO::SERVICELINKLISTPO(QObject* owner, xbase::Table& item, xbase::Table& header,
                                     std::shared_ptr<void> keep, std::function<PoItemRecords()> records)
    : BrowseData(owner),
      keep_(std::move(keep)),
      item_(item),
      header_(header),
      records_(records ? std::move(records) : [this] { return PlainItemRecords(item_, header_); }),
      lines_(std::make_unique<xbase::Table>()) {
  setObjectName("SERVICELINKLISTPO");
  // Add, Delete and the list's own lines.
  setAMenu({2, 4, 1});
  STOCKITEM = ItemRow(this, QStringLiteral("%1 Pieces - %2 x %3")
                                .arg(static_cast<int>(NumberIn(item_, "QUANT")))
                                .arg(static_cast<int>(NumberIn(item_, "LENGTH")))
                                .arg(static_cast<int>(NumberIn(item_, "WIDTH"))));
  // If the table does not open, the window still appears with an empty grid, and adding, viewing
  // and deleting each return at once.
  if (lines_->open(pel3dll::SetDataPath() + "DELSERVP.DBF").ok()) {
    (void)lines_->setFilter(DelrefFilter(NumberIn(item_, "DELREF")));
    lines_->goTop();
    oGrid->use(lines_.get(), {"SERVCOST", "UNITS", "COST", "COMMENTS", "COMMENT2"});
    AddServiceColumn(*oGrid, std::make_shared<didodevo::SERVICELIST>());
    const std::pair<const char*, const char*> captions[] = {
        {"SERVCOST", "Rate"}, {"UNITS", "Units"}, {"COST", "Cost"}, {"COMMENTS", "Comments"}, {"COMMENT2", "Comments"}};
    for (const auto& [field, caption] : captions) {
      if (auto* c = oGrid->getColumn(field)) c->setCaption(caption);
    }
  }
  resize(726, 396);
}

// The grid lets go of the table here because members are destroyed before the base class, and the
// grid would otherwise still point at a table that is gone.
SERVICELINKLISTPO::~SERVICELINKLISTPO() { oGrid->use(nullptr); }

// Returns null when the table is closed, or when changing with no line under the cursor. Record 0
// stands for a new line. The records are asked for anew at each opening.
SERVICELINKFORMPO* SERVICELINKLISTPO::Open(bool adding) {
  if (!lines_->isOpen() || (!adding && lines_->eof())) return nullptr;
  auto* form =
      new SERVICELINKFORMPO(peldll::WindowOwner(this), adding, adding ? 0 : peldll::RecordOf(lines_.get()), records_());
  // The form deletes itself on closing, so the returned pointer must not be used after that.
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &SERVICELINKFORMPO::saved, this, [this, form] {
    // The form's own table wrote the line: the list goes to it.
    (void)lines_->goTo(form->savedLine());
    oGrid->refresh();
    emit linesChanged();
  });
  form->show();
  form_ = form;
  return form;
}

void SERVICELINKLISTPO::AddRecord() { Open(true); }
void SERVICELINKLISTPO::ViewForm() { Open(false); }

void SERVICELINKLISTPO::DeleteRecord() {
  if (!lines_->isOpen()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Service(s)?")) return;
  // The order as it stands now: it may have been printed since the list opened.
  if (!header_.eof()) (void)header_.goTo(header_.recNo());
  // A missing PRINTED column, an empty value or blank text all count as not printed; anything else
  // brings the second question.
  const runtime::Value printed = header_.fieldPos("PRINTED") != 0 ? header_.fieldGet("PRINTED") : runtime::Value();
  if (!printed.isEmpty() && !(printed.isText() && runtime::Trim(printed.text()).empty()) &&
      !peldll::IfDeleteRecords("Purchase Order Already Printed - Confirm Delete Highlighted Service(s)?")) {
    return;
  }
  std::vector<uint32_t> recnos = oGrid->selectedRecnos();
  // With nothing selected, the line under the cursor is the one deleted.
  if (recnos.empty() && !lines_->eof()) recnos.push_back(lines_->recNo());
  (void)DeleteLines(recnos);
}

// Deletes without asking; the questions belong to DeleteRecord. The local own stays alive until
// the end, and with it the tables used for the deletion. The list then goes to the top, as the
// cursor may stand on a deleted line, and linesChanged is sent only when at least one line went.
int SERVICELINKLISTPO::DeleteLines(const std::vector<uint32_t>& recnos) {
  const PoItemRecords own = records_();
  const int deleted = DeletePoServiceLines(*lines_, *own.item, *own.header, recnos, own.retotal);
  lines_->goTop();
  oGrid->refresh();
  if (deleted > 0) emit linesChanged();
  return deleted;
}

SERVICELINKLISTSTOCK::SERVICELINKLISTSTOCK(QObject* owner, uint32_t component)
    : BrowseData(owner),
      component_(peldll::RecordTable<didodevo::CONSTRUCLIST>(component)),
      rows_(std::make_unique<didodevo::DELSERVSTOCK>()) {
  STOCKITEM =
      ItemRow(this, QString::fromStdString(runtime::Trim(component_->SHOWSTOCK()) + "  " + component_->SIZESTRING()));
  // A component that was not found filters on -1, so DELREF is not read from a record that does
  // not exist.
  if (rows_->isOpen()) {
    (void)rows_->table().setFilter(DelrefFilter(component_->eof() ? -1 : NumberIn(*component_, "DELREF")));
    rows_->goTop();
    oGrid->use(rows_.get(), {"SERVCOST", "UNITS", "COST", "COMMENTS", "COMMENT2", "SCHEDULED", "ACTUAL", "OLENGTH",
                             "OWIDTH", "STATPEND", "STATIONREF", "STATNEXT", "SSAVAIL", "SSPROC"});
    AddServiceColumn(*oGrid, std::make_shared<didodevo::SERVICELIST>());
  }
  resize(726, 396);
}

SERVICELINKLISTSTOCK::~SERVICELINKLISTSTOCK() { oGrid->use(nullptr); }

// Needs an existing component even when adding, as the form is opened on its record number.
SERVICELINKFORMSTOCK* SERVICELINKLISTSTOCK::Open(bool adding) {
  if (!rows_->isOpen() || component_->eof() || (!adding && rows_->eof())) return nullptr;
  auto* form = new SERVICELINKFORMSTOCK(peldll::WindowOwner(this), adding, peldll::RecordOf(component_.get()),
                                        adding ? 0 : peldll::RecordOf(rows_.get()));
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Only an accepted form refreshes the grid; the list's cursor is not moved to the saved row.
  connect(form, &QDialog::accepted, this, [this] { oGrid->refresh(); });
  form->show();
  form_ = form;
  return form;
}

void SERVICELINKLISTSTOCK::AddRecord() { Open(true); }
void SERVICELINKLISTSTOCK::ViewForm() { Open(false); }

// Takes the row under the cursor only, not the grid's selection, and adjusts no totals. If the
// lock is not obtained nothing is deleted, but the list still returns to the top.
void SERVICELINKLISTSTOCK::DeleteRecord() {
  if (!rows_->isOpen() || rows_->eof()) return;
  if (!peldll::IfDeleteRecords("Confirm Delete Highlighted Service?")) return;
  pel2dll::RecordEdit edit(*rows_, pel2dll::EditMode::kLock);
  if (edit && edit.deleteRecord()) (void)edit.commit(xbase::kNotifyDelete);
  rows_->goTop();
  oGrid->refresh();
}

}  // namespace didodevo::pricing
