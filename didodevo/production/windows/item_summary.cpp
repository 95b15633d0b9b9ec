#include "didodevo/production/windows/item_summary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_list.h"
#include "helpers/pel2dll/message_sink.h"
#include "platform/gui/command_timer.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

using runtime::Value;

struct KindColumns {
  const char* kind;
  const char *required, *available, *processed;  // nullptr: 0
};
constexpr KindColumns kKinds[] = {
    {"1", "PIECES", "CSAVAIL", "CSPROC"},      {"2", nullptr, nullptr, nullptr},
    {"6", nullptr, nullptr, nullptr},          {"3", "TSREQ", "TSAVAIL", "TSPROC"},
    {"7", "WASHREQ", "WASHAVAIL", "WASHPROC"}, {"5", "ASREQ", "ASAVAIL", "ASPROC"},
    {"4", "DSREQ", "DSAVAIL", "DSPROC"},
};

QString Number(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 0) : QString(); }

}  // namespace

ItemSummaryValues ItemSummaryOf(double delref, const std::string& kind) {
  ItemSummaryValues out;
  DELIVERYLISTPROD items;
  if (!items.setOrder("DELREF") || delref <= 0 || !items.seek(Value(delref))) return out;
  out.found = true;
  out.order = items.fieldGet("ORDER").number();
  out.delref = items.fieldGet("DELREF").number();
  out.stock = runtime::AllTrim(items.SHOWSTOCK());
  out.rebatched = items.fieldGet("PIECESRB").number();
  CLIENTLOOKUP clients;
  const double client = items.SHOWCLIENTREFERENCE();
  if (client != 0 && clients.seek(Value(client))) {
    const Value name = clients.fieldGet("SEARCHNAME");
    out.client = name.isText() ? runtime::AllTrim(name.text()) : std::string();
  }
  const std::string k = runtime::AllTrim(kind);
  for (const KindColumns& c : kKinds) {
    if (k != c.kind) continue;
    auto count = [&](const char* column) { return column != nullptr ? items.fieldGet(column).number() : 0.0; };
    out.required = count(c.required);
    out.available = count(c.available);
    out.processed = count(c.processed);
  }
  return out;
}

ITEMSUMMARY::ITEMSUMMARY(QWidget* owner, double delref, const std::string& kind)
    : QDialog(owner), values_(ItemSummaryOf(delref, kind)) {
  setObjectName("ITEMSUMMARY");
  setWindowTitle("Summary");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto shown = [this, form](const char* label, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, this);
    e->setObjectName(name);
    e->setReadOnly(true);
    if (label[0] == '\0')
      form->addRow(e);
    else
      form->addRow(label, e);
    return e;
  };
  const ItemSummaryValues& v = values_;
  const bool f = v.found;
  shown("Client:", "MSEARCHNAME", QString::fromStdString(v.client));
  shown("Order:", "MORDER", f ? QString::number(v.order, 'f', 0) : QString());
  shown("Item (DelRef):", "MDELREF", f ? QString::number(v.delref, 'f', 0) : QString());
  shown("", "MSTOCK", QString::fromStdString(v.stock));
  shown("Quantity Required:", "NREQUIRED", Number(v.required));
  shown("Available:", "NAVAILABLE", Number(v.available));
  shown("Processed:", "NPROCESSED", Number(v.processed));
  shown("Rebatched:", "NREBATCH", f ? QString::number(v.rebatched, 'f', 0) : QString());
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CLOSEBUTTON");
  close->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &ITEMSUMMARY::CLOSEBUTTON);
  if (!f) pel2dll::WarningMessage("DelRef Not Found");
}

QLineEdit* ITEMSUMMARY::field(const char* name) const { return findChild<QLineEdit*>(name); }

void ITEMSUMMARY::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // An item not found closes the summary as soon as it shows.
  if (!values_.found) gui::Later(this, [this] { CLOSEBUTTON(); });
}

void ITEMSUMMARY::CLOSEBUTTON() { close(); }

}  // namespace didodevo::production
