/*
 * Shows one report and writes it back, by one of two routes chosen at construction. For a new
 * report the constructor finds the order and counts its tagged items, and Save hands the entries
 * to SAVEACTION. For an existing one it fills the controls, then keeps two snapshots: the values
 * as the controls return them and the values as the record held them. Save compares both with the
 * present state, field by field, to find what the user changed and what changed elsewhere. A save
 * that fails leaves the window open.
 */
#include "didodevo/orders/windows/ncr_form.h"

#include "peldll/windows/own_record.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "didodevo/business/lookup_lists.h"
#include "didodevo/data/clients/client.h"
#include "didodevo/data/orders/delivery_base.h"
#include "didodevo/orders/order_rules.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/record_edit.h"
#include "peldll/windows/control_binding.h"
#include "peldll/windows/standard_buttons.h"

namespace didodevo::orders {

namespace {

// A column that holds no number reads as 0, so callers need no test of their own.
double NumOf(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A report table of the form's own, on the opener's report (on none for a
// new report or no opener).
std::unique_ptr<didodevo::NCR> OrOwn(const std::shared_ptr<didodevo::NCR>& opener, bool newReport) {
  return peldll::OwnRecordTable(newReport ? nullptr : opener.get());
}

// Each pair is {text, code}; the code travels as the item's data, so the list may be reordered
// without changing what is stored. Malformed pairs are skipped. The list starts with nothing
// selected.
QComboBox* CodeList(QWidget* parent, const char* name, const runtime::Array& pairs) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  for (const runtime::Value& p : pairs) {
    if (!p.isArray() || p.array().size() < 2) continue;
    const runtime::Array& pair = p.array();
    c->addItem(QString::fromStdString(pair[0].isText() ? pair[0].text() : std::string()).trimmed(),
               pair[1].isNumber() ? static_cast<int>(pair[1].number()) : 0);
  }
  c->setCurrentIndex(-1);
  return c;
}

int CodeOf(const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }
// A code that is not in the list gives index -1 and shows blank, and CodeOf then reads it back as
// 0. That is why the constructor takes its loaded values from the controls and not from the
// record: such a field still compares as untouched.
void ShowCode(QComboBox* c, double code) { c->setCurrentIndex(c->findData(static_cast<int>(code))); }

}  // namespace

NCRFORM::NCRFORM(QObject* owner, std::shared_ptr<didodevo::NCR> ncr, bool newReport, didodevo::INVOICE* order)
    : PelDataWindow(owner, OrOwn(ncr, newReport), {newReport}), ncr_(OwnTable<didodevo::NCR>()), new_(newReport) {
  setObjectName("NCRFORM");
  setWindowTitle("NCR");
  if (order) {
    order_ = order;
  } else {
    // The order the report names: a new one's is the order of the report
    // its opener stands on, read now (the form's own table is on none).
    didodevo::NCR* named = new_ && ncr && ncr->isOpen() && !ncr->eof() ? ncr.get() : ncr_.get();
    ownOrder_ = std::make_unique<didodevo::INVOICE>();
    (void)ownOrder_->setOrder("IORDER");
    (void)ownOrder_->seek(named->fieldGet("ORDER"));
    // order_ is a plain pointer in both cases. An order passed in belongs to the caller and must
    // outlive the form; one opened here is kept alive by ownOrder_.
    order_ = ownOrder_.get();
  }
  MCLIENTREF = new QLineEdit(this);
  MCLIENTREF->setObjectName("MCLIENTREF");
  MCLIENTREF->setReadOnly(true);
  MCLIENTREF->setMaxLength(50);
  MORDER = new QLineEdit(this);
  MORDER->setObjectName("MORDER");
  MORDER->setReadOnly(true);
  MORDER->setMaxLength(8);
  MREASON = CodeList(this, "MREASON", didodevo::ANCRREASON());
  MACTION = CodeList(this, "MACTION", didodevo::ANCRACTION());
  MORIGIN = CodeList(this, "MORIGIN", didodevo::ANCRORIGIN());
  INVCOST = new QCheckBox("Use Cost To Customer - Not Manufactured Cost", this);
  INVCOST->setObjectName("INVCOST");
  MNOTES = new richtext::NotesEditor(this);
  MNOTES->setObjectName("MNOTES");
  auto* form = new QFormLayout;
  form->addRow("Client:", MCLIENTREF);
  form->addRow("Order:", MORDER);
  form->addRow("Reason:", MREASON);
  form->addRow("Action:", MACTION);
  form->addRow("Origin:", MORIGIN);
  form->addRow(INVCOST);
  form->addRow("Notes:", MNOTES);
  auto* save = new peldll::ButtonSaveExit(this, "Save");
  save->setObjectName("SAVEBUTTON");
  save->setDefault(true);
  auto* cancel = new peldll::ButtonCancel(this);
  cancel->setObjectName("CANCELBUTTON");
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(save);
  row->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(row);
  connect(save, &QPushButton::clicked, this, &NCRFORM::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &NCRFORM::CANCELBUTTON);

  didodevo::CLIENTLOOKUP client;
  (void)client.setOrder("CLREF");
  if (new_) {
    MCLIENTREF->setText(
        QString::fromStdString(order_->eof() ? std::string("n/a") : client.SEEKCLIENT(NumOf(*order_, "CLIENTREF"))));
    MORDER->setText(order_->eof() ? QString() : QString::number(NumOf(*order_, "ORDER"), 'f', 0));
    INVCOST->setChecked(didodevo::GETNCRVALUE());
    didodevo::DELIVERY items;
    // With no order the count stays 0, and Save then closes the window without writing.
    tagged_ = order_->eof() ? 0 : TaggedForNcr(items, NumOf(*order_, "ORDER"));
  } else if (!ncr_->eof()) {
    MCLIENTREF->setText(QString::fromStdString(client.SEEKCLIENT(NumOf(*ncr_, "CLIENTREF"))));
    MORDER->setText(QString::number(NumOf(*ncr_, "ORDER"), 'f', 0));
    ShowCode(MREASON, NumOf(*ncr_, "NCRREASON"));
    ShowCode(MACTION, NumOf(*ncr_, "NCRACTION"));
    ShowCode(MORIGIN, NumOf(*ncr_, "NCRORIGIN"));
    const runtime::Value notes = ncr_->fieldGet("NOTES");
    (void)MNOTES->setStoredText(notes.isText() ? notes.text() : std::string());
    report_ = ncr_->recNo();
    // As the controls give them back, so that an untouched field stays.
    const NcrEntry e = Entry();
    // The order action, reason, origin, notes is shared with stored_ and with the list in
    // SAVEBUTTON, which match by index. Change all three together.
    loaded_ = {static_cast<double>(e.action), static_cast<double>(e.reason), static_cast<double>(e.origin), e.notes};
    stored_ = {ncr_->fieldGet("NCRACTION"), ncr_->fieldGet("NCRREASON"), ncr_->fieldGet("NCRORIGIN"), notes};
  }
  PostInit();
  MREASON->setFocus();
}

NCRFORM::~NCRFORM() = default;

NcrEntry NCRFORM::Entry() const {
  NcrEntry e;
  e.reason = CodeOf(MREASON);
  e.action = CodeOf(MACTION);
  e.origin = CodeOf(MORIGIN);
  e.notes = MNOTES->storedText();
  e.customerCost = INVCOST->isChecked();
  e.userId = CurrentUserId();
  e.today = runtime::Date::Today();
  e.priority = didodevo::PRIORITYORDER(2);
  return e;
}

// Returns true when the window closed after a completed save or when a new report had nothing left
// to remake, false otherwise.
bool NCRFORM::SAVEBUTTON() {
  if (new_) {
    didodevo::DELIVERY items;
    // Counted again: another workstation may have remade them meanwhile.
    if (tagged_ > 0 && TaggedForNcr(items, NumOf(*order_, "ORDER")) > 0) {
      outcome_ = SAVEACTION(*order_, *ncr_, Entry());
      if (!outcome_.written) return false;  // told; the entries stay for another try
    }
    // Also reached when no item is tagged, or when the recount finds none left; outcome_ then
    // keeps its initial state.
    close();
    return true;
  }
  if (ncr_->eof()) {
    close();
    return false;
  }
  // The report the form opened on, wherever the list has moved since.
  const uint32_t at = ncr_->recNo();
  // If the record can't be reached, Save stops before anything is locked or written.
  if (ncr_->recNo() != report_ && !ncr_->goTo(report_)) return false;
  const NcrEntry e = Entry();
  const std::vector<std::pair<const char*, runtime::Value>> shown = {{"NCRACTION", static_cast<double>(e.action)},
                                                                     {"NCRREASON", static_cast<double>(e.reason)},
                                                                     {"NCRORIGIN", static_cast<double>(e.origin)},
                                                                     {"NOTES", e.notes}};
  bool saved = false;
  {
    // The edit has a block of its own so that it is finished before the table is moved back below.
    pel2dll::RecordEdit edit(*ncr_, pel2dll::EditMode::kLock);
    if (edit) {
      // Only what the user changed, and never over another workstation's change.
      std::string elsewhere;
      for (size_t i = 0; i < shown.size(); ++i) {
        if (peldll::SameValue(shown[i].second, loaded_[i])) continue;
        const runtime::Value now = ncr_->fieldGet(shown[i].first);
        // Example: the form opened on reason 3, the user picked 5, and the record now holds 4. 5
        // differs from 3, so the user changed it; 4 differs from the stored 3, so someone else did
        // too. The field is reported and 4 becomes the stored value. A second Save finds 4
        // unchanged and puts 5.
        if (!peldll::SameValue(now, stored_[i])) {
          elsewhere += (elsewhere.empty() ? "" : ", ") + std::string(shown[i].first);
          stored_[i] = now;  // saving again replaces it
          continue;
        }
        edit.put(shown[i].first, shown[i].second);
      }
      if (!elsewhere.empty()) {
        // One conflict drops the whole edit, including fields already put. Since loaded_ is left
        // alone, those fields still count as changed at the next Save.
        edit.abandon();
        pel2dll::WarningMessage(peldll::ChangedElsewhereText(elsewhere));
      } else {
        saved = edit.commit(xbase::kNotifyRecordChange);
      }
    }
  }
  if (ncr_->recNo() != at) (void)ncr_->goTo(at);
  if (!saved) return false;  // told; the window keeps the changes
  close();
  return true;
}

}  // namespace didodevo::orders
