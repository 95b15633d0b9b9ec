/*
 * Positions the caller's batch table by number or by date, choosing the index order to suit the
 * list, and in tagging mode calls tagComplete_ when the batch is found. FINDBUTTON does all the
 * searching; the tick box decides whether it closes the dialog afterwards. The table is held by
 * reference and moved in place, so it must outlive the dialog.
 */
#include "didodevo/production/windows/batch_find.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/data/production/prodbat.h"
#include "platform/runtime/strfuncs.h"
#include "peldll/windows/typed_date.h"

namespace didodevo::production {

PBLISTFIND::PBLISTFIND(QWidget* owner, PRODBAT& batches, std::function<void()> tagComplete, double station,
                       std::function<void()> found)
    : QDialog(owner),
      batches_(batches),
      tagComplete_(std::move(tagComplete)),
      found_(std::move(found)),
      station_(station) {
  setObjectName("PBLISTFIND");
  setWindowTitle("Find A Production Batch");
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  number_ = new QLineEdit(this);
  number_->setObjectName("MORDER");
  number_->setAlignment(Qt::AlignRight);
  number_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,8}"), number_));
  date_ = new QLineEdit(this);
  date_->setObjectName("MPRINTEDI");
  date_->setInputMask("99/99/9999");
  // A station's list is in batch number order only.
  date_->setEnabled(station_ == 0);
  tag_ = new QCheckBox("Tag Production Batch Complete", this);
  tag_->setObjectName("TAGBOX");
  form->addRow("Production Batch Number :", number_);
  form->addRow("Production Batch Date :", date_);
  form->addRow(tag_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* find = new QPushButton("Find", this);
  find->setObjectName("FINDBUTTON");
  find->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(find);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(find, &QPushButton::clicked, this, &PBLISTFIND::FINDBUTTON);
  connect(cancel, &QPushButton::clicked, this, &PBLISTFIND::CANCELBUTTON);
  connect(tag_, &QCheckBox::toggled, this, [this](bool on) {
    // Same rule as at the start, with tagging added: unticking the box must not open the date
    // field in a station's list.
    date_->setEnabled(!on && station_ == 0);
    if (on) number_->setFocus();
  });
  number_->setFocus();
}

void PBLISTFIND::FINDBUTTON() {
  const bool tagging = tag_->isChecked();
  const double number = number_->text().toDouble();
  runtime::Date date;
  // The date counts only when no number is typed. If DateTyped returns false, the dialog stays
  // open, the table is not moved and found_ does not run.
  if (number == 0 && date_->isEnabled() && !peldll::DateTyped(date_, &date)) return;
  bool hit = false;
  if (number != 0 && station_ == 0) {
    (void)batches_.setOrder("ProdBatch");
    hit = batches_.seek(runtime::Value(number), !tagging);
    // tagComplete_ acts on the batch the table stands on, so tagging asks found() as well and does
    // not rely on the seek result alone.
    if (tagging && hit && batches_.found()) {
      tagComplete_();
      number_->clear();
      number_->setFocus();
    }
  } else if (number != 0) {
    (void)batches_.setOrder("stationref");
    // The key is the station in 6 places followed by the number in 8, which is also the longest
    // number the validator lets in.
    hit = batches_.seek(runtime::Value(runtime::Str(station_, 6) + runtime::Str(number, 8)), !tagging);
    if (tagging && hit && batches_.found()) tagComplete_();
  } else if (!date.isBlank()) {
    (void)batches_.setOrder("bdate");
    (void)batches_.seek(runtime::Value(runtime::DTOS(date)), true);
  }
  // Runs after a miss as well, and also when there was neither a number nor a date to look for.
  if (found_) found_();
  if (!tagging) close();
}

void PBLISTFIND::CANCELBUTTON() { close(); }

}  // namespace didodevo::production
