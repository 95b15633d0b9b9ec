/*
 * A form takes a quantity and a reason for one item and makes the remake; a tagging dialog opens
 * that form for each item given to it. The form's constructor looks the item up and fills the
 * read-only fields, and SAVEBUTTON passes the entry on and keeps the result in outcome_. Tag runs
 * the form modally, then reads outcome() to decide whether anything is booked. The quantity is
 * held against the pieces shown on the form, both when the field is left and again on save.
 */
#include "didodevo/production/windows/rebatch_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/production/station_route.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/code_tables.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

// Disabled as well as read-only, so the field takes no focus and Tab passes it by.
QLineEdit* Shown(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setEnabled(false);
  return e;
}

// Collected anew at each save, so a form left open uses the settings of that moment. Without a GCP
// record the default toughening keeps the value RebatchSettings starts with.
RebatchSettings Settings() {
  RebatchSettings s;
  s.schedule.buffers = GETOEBUFFER();
  const auto bands = GETSERVICETHICK();
  // Copies as many limits as both lists have; bands beyond the shorter list keep their initial
  // value.
  for (size_t i = 0; i < s.schedule.bands.size() && i < bands.size(); ++i) s.schedule.bands[i] = bands[i].limit;
  s.priority = PRIORITYORDER(3);
  GCP gcp;
  if (gcp.goTop()) s.defaultToughening = gcp.fieldGet("DEFTOUGHS").number();
  return s;
}

}  // namespace

// When the item is not found the form still opens, but with empty fields and the save button
// disabled.
REBATCHFORM::REBATCHFORM(QWidget* owner, double delref, double station, bool bookAtStation)
    : QDialog(owner), delref_(delref), station_(station), bookAtStation_(bookAtStation) {
  setObjectName("REBATCHFORM");
  setWindowTitle("ReBatch");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  order_ = Shown(this, "MORDER");
  line_ = Shown(this, "MLINE");
  stock_ = Shown(this, "MSTOCK");
  pieces_ = Shown(this, "MPIECES");
  piecesRb_ = new QLineEdit("1", this);
  piecesRb_->setObjectName("MPIECESRB");
  // Up to four digits, 0 to 9999. The empty text is allowed too and counts as 0 on save.
  piecesRb_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), piecesRb_));
  reason_ = new QComboBox(this);
  reason_->setObjectName("MREASON");
  // Each usable row gives the caption in its first element and the reason's code in its second;
  // the code is kept as item data for SAVEBUTTON.
  for (const Value& e : pel3dll::TableExpand("REBATCH REASON", 2)) {
    if (!e.isArray() || e.array().size() < 2) continue;
    reason_->addItem(QString::fromStdString(runtime::AllTrim(e.array()[0].text())), e.array()[1].number());
  }
  form->addRow("Order:", order_);
  form->addRow("Line No:", line_);
  form->addRow("Stock:", stock_);
  form->addRow("Quantity Ordered:", pieces_);
  form->addRow("Quantity ReBatch:", piecesRb_);
  form->addRow("Reason:", reason_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton("Create\nReBatch", this);
  save_->setObjectName("SAVEBUTTON");
  save_->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  // Keeps Cancel from becoming the default button when it has the focus, so Enter there does not
  // trigger it.
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &REBATCHFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &REBATCHFORM::CANCELBUTTON);
  // A quantity above what is still in production becomes 0.
  connect(piecesRb_, &QLineEdit::editingFinished, this, [this] {
    // With 5 pieces shown, an entry of 7 turns into 0, not into 5, so the user has to type a new
    // number.
    if (piecesRb_->text().toInt() > pieces_->text().toInt()) piecesRb_->setText("0");
  });

  // A reference of 0 or less is refused without a seek.
  DELIVERYLIST items;
  if (!items.setOrder("DELREF") || delref <= 0 || !items.seek(Value(delref))) {
    pel2dll::WarningMessage("Item Not Found");
    save_->setEnabled(false);
    return;
  }
  order_->setText(QString::number(items.fieldGet("ORDER").number(), 'f', 0));
  line_->setText(QString::number(items.fieldGet("BLOCKS").number(), 'f', 0));
  stock_->setText(QString::fromStdString(runtime::AllTrim(items.SHOWSTOCK())));
  // This text is also the upper limit that the check above and SAVEBUTTON read back.
  pieces_->setText(QString::number(items.PRODUCTIONPIECES(false)));
  // Decides on save between REBATCHASSEMBLY and REBATCHITEM.
  assembly_ = items.fieldGet("CUTFLAG").logic();
  // The field starts at 1, which would be too many when no piece is left.
  if (items.PRODUCTIONPIECES(false) < 1) piecesRb_->setText("0");
  piecesRb_->setFocus();
  piecesRb_->selectAll();
}

// The limit is tested again because this public slot can run without the quantity field having
// been left.
void REBATCHFORM::SAVEBUTTON() {
  int q = piecesRb_->text().toInt();
  if (q > pieces_->text().toInt()) q = 0;
  // An empty reason list gives code 1.
  const int reason = reason_->count() > 0 ? static_cast<int>(reason_->currentData().toDouble()) : 1;
  // An assembly is made again with its components.
  if (q >= 1)
    outcome_ = assembly_ ? REBATCHASSEMBLY(delref_, station_, q, reason, Settings(), bookAtStation_)
                         : REBATCHITEM(delref_, station_, q, reason, Settings(), bookAtStation_);
  // The form closes even for a quantity of 0. outcome_ then stays as it was, and the caller tells
  // the cases apart by its made flag, not by the dialog's result.
  accept();
}

void REBATCHFORM::CANCELBUTTON() { reject(); }

PRODUCTIONITEMTAGREBATCH::PRODUCTIONITEMTAGREBATCH(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging Re-Batch", std::move(afterTag)) {
  // The quantity is entered on the form instead; Tag ignores the one passed to it.
  MQTY()->setEnabled(false);
  MLOCREF()->setEnabled(false);
  VIEWBOX()->hide();
}

// Check comes first, so no form opens for an item it turns down. The form lives on the stack,
// which works because exec() returns only when it is closed.
TagResult PRODUCTIONITEMTAGREBATCH::Tag(double delref, int) {
  StationTagging& t = tagging();
  const bool piece = forcePiece_ || t.pieceMode();
  // Found, sampled and (by piece) on this station's route, as a tag is.
  if (!t.Check(delref, piece)) return {};
  // The piece flag becomes the form's bookAtStation, so by piece the save itself does the
  // station's booking.
  REBATCHFORM form(this, delref, t.station(), piece);
  if (onForm) onForm(form);
  form.exec();
  if (!form.outcome().made) return {};  // only what the form saved is booked
  // By piece the counts were already taken during the save; calling RebatchOne as well would book
  // the item a second time.
  if (piece) return {true, false};
  return t.RebatchOne(delref);
}

}  // namespace didodevo::production
