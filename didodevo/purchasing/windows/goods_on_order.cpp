/*
 * Lists purchase-order items by whether they carry a received date, and prints that list. The
 * dialog's radio pair picks the side. PrintReport takes the turn on the report's work table, has
 * WriteGoodsOnOrder fill it while a progress window counts, and prints when at least one row was
 * written. The rows reach the print through the work table, which the fill closes before it
 * returns a count.
 */
#include "didodevo/purchasing/windows/goods_on_order.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "didodevo/data/purchasing/pitems.h"
#include "didodevo/data/reports/repgoo.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/app_accessors.h"
#include "peldll/app/report_print.h"
#include "peldll/reports/report_turn.h"
#include "peldll/tables/supplier.h"
#include "platform/gui/progress_dialog.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::purchasing {

namespace {

using runtime::Value;

// A value that is not a number counts as 0.
double Number(xbase::DataServer& t, const char* column) {
  const Value v = t.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

}  // namespace

std::string GoodsOnOrderTitle(bool received) {
  return received ? "Goods on Order - Received" : "Goods on Order - Not Received";
}

int WriteGoodsOnOrder(bool received, const std::function<bool(unsigned, unsigned)>& advance) {
  didodevo::PITEMS items;
  peldll::Supplier suppliers;
  didodevo::REPGOO work;
  if (!items.isOpen() || !work.isOpen()) return -1;  // in its own order: by purchase order
  // Without the supplier table or its index the list is still written, with the supplier and phone
  // columns empty.
  const bool named = suppliers.isOpen() && suppliers.setOrder("SSREFNUM");
  const unsigned count = items.recCount();
  unsigned position = 0;
  int rows = 0;
  for (bool more = items.goTop(); more && !items.eof(); more = items.skip(1)) {
    // Counted before the tests below, so deleted and unwanted items move the bar as well.
    if (advance && !advance(++position, count)) break;
    if (items.deleted()) continue;
    const Value rec = items.fieldGet("RECDATE");
    // A blank date counts as not received.
    const bool isReceived = rec.isDate() && !rec.date().isBlank();
    if (isReceived != received) continue;
    if (!work.table().append()) break;
    const bool found = named && suppliers.seek(items.fieldGet("SREFNUM")) && !suppliers.eof();
    const std::pair<const char*, Value> cells[] = {
        {"PREFNUM", Value(Number(items, "PREFNUM"))},
        {"UNIT", Value(Number(items, "UNIT"))},
        {"PRODUCTREF", Value(Number(items, "PRODUCTREF"))},
        {"UCOST", Value(Number(items, "UCOST"))},
        {"ITOTAL", Value(Number(items, "ITOTAL"))},
        {"PRODTYPE", Value(Number(items, "PRODTYPE"))},
        {"DESCRIPT", Value(runtime::Left(runtime::Trim(items.fieldGet("DESCRIPT").text()), 30))},
        {"LENGTH", Value(Number(items, "LENGTH"))},
        {"WIDTH", Value(Number(items, "WIDTH"))},
        {"SUPPLIER", Value(found ? runtime::Left(runtime::Trim(suppliers.fieldGet("SUPPNAME").text()), 40) : "")},
        {"PHONE", Value(found ? runtime::Trim(suppliers.fieldGet("PHONE").text()) : std::string())},
        {"RECDATE", isReceived ? rec : Value(runtime::Date())},
    };
    // A value too wide for the narrower work column is told in the log and
    // the row keeps the rest.
    for (const auto& [column, value] : cells) (void)work.fieldPut(column, value);
    // A row counts once it is stored: if the third commit fails, the pass ends and 2 is returned.
    if (!work.table().commit().ok()) break;
    ++rows;
  }
  work.close();
  return rows;
}

REPGOODSONORDER::REPGOODSONORDER(QWidget* parent) : QDialog(parent) {
  setObjectName("REPGOODSONORDER");
  setWindowTitle("Goods On Order");
  auto* group = new QGroupBox(this);
  group->setObjectName("GOODSGROUP");
  RECBUTTON = new QRadioButton("Goods Received:", group);
  RECBUTTON->setObjectName("RECBUTTON");
  NOTRECBUTTON = new QRadioButton("Goods Not Received:", group);
  NOTRECBUTTON->setObjectName("NOTRECBUTTON");
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(RECBUTTON);
  inner->addWidget(NOTRECBUTTON);
  previewButton = new QPushButton("Preview", this);
  printButton = new QPushButton("Print", this);
  cancelButton = new QPushButton("Cancel", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(group, 0, 0, 2, 1);
  grid->addWidget(previewButton, 0, 1);
  grid->addWidget(printButton, 1, 1);
  grid->addWidget(cancelButton, 0, 2, 2, 1);
  connect(previewButton, &QPushButton::clicked, this, &REPGOODSONORDER::PREVIEWBUTTON);
  connect(printButton, &QPushButton::clicked, this, &REPGOODSONORDER::PRINTBUTTON);
  connect(cancelButton, &QPushButton::clicked, this, &REPGOODSONORDER::CANCELBUTTON);
  // Starts on goods not received. The two buttons share the group box as parent, so checking one
  // clears the other.
  GOODSGROUP("2");
}

// Any value but "1" selects goods not received, so one of the two is checked after each call.
void REPGOODSONORDER::GOODSGROUP(const std::string& value) {
  if (value == "1") {
    RECBUTTON->setChecked(true);
  } else {
    NOTRECBUTTON->setChecked(true);
  }
}

bool REPGOODSONORDER::PrintReport(int mode) {
  // The list fills the report folder's REPGOO and prints under its turn.
  const peldll::ReportPrint print;
  // Without the turn nothing is written and the window stays open.
  if (!peldll::TakeReportTurn(std::string(didodevo::REPGOO::Description().file))) return false;
  const bool received = GOODSGROUP() == "1";
  const std::string title = GoodsOnOrderTitle(received);
  int rows = 0;
  {
    // The block ends the progress window before the message or the print appears.
    gui::ProgressDialog progress(this);
    progress.setWindowTitle(QString::fromStdString(title));
    progress.start();
    rows = WriteGoodsOnOrder(received, [&](unsigned position, unsigned count) {
      // The record count first becomes known here with the first position, so the bar gets its
      // range then.
      if (position == 1) progress.bar()->setRange(1, static_cast<int>(std::max(1u, count)));
      return progress.advance(static_cast<int>(position));
    });
  }
  bool printed = false;
  // Covers both 0 (no item matched) and -1 (a table did not open): the user gets the same message
  // and the caller false.
  if (rows <= 0) {
    pel2dll::WarningMessage("No Items Found.");
  } else {
    peldll::AEmailgoprint(
        {Value(title)}, 1, kGoodsOnOrderLayout, mode,
        {Value(peldll::LicenceName()), Value(title), Value("As At - " + runtime::DTOC(runtime::Date::Today()))},
        mode == 1 || mode == 2 ? std::string() : "repgoo", 1, false);
    printed = true;
  }
  close();
  return printed;
}

}  // namespace didodevo::purchasing
