/*
 * Builds the tagging dialog and carries a scan from the reference edit to the station's tagging
 * and back to the booked line. TAGBUTTON reads the edits, calls the virtual Tag of the derived
 * dialog, shows the result, runs the owner's refresh and resets the edits. With the drawings box
 * ticked it goes to VIEWBUTTON instead, which opens the attached file through OpenAttachedFile.
 * Tagging out also prints labels and remembers the order, which the docket printing falls back on.
 */
#include "didodevo/production/windows/tagging_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "didodevo/business/app_getters.h"
#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/orders/windows/order_list.h"
#include "didodevo/production/sample_rules.h"
#include "didodevo/production/windows/tag_labels.h"
#include "helpers/pel2dll/message_sink.h"
#include "peldll/app/document_store.h"
#include "platform/os/document_open.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {

QLineEdit* DigitsEdit(QWidget* parent, const char* name, int digits) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  // The pattern lets the edit be empty, which reads as 0. Ten digits go up to 9999999999, beyond a
  // 32-bit int, so callers read the item reference as a double.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString("\\d{0,%1}").arg(digits)), e));
  return e;
}

QLabel* Headline(const QString& text, QWidget* parent, int points) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setPointSize(points);
  f.setBold(true);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, QColor(255, 0, 0));
  p.setColor(QPalette::Window, QColor(255, 255, 255));
  l->setPalette(p);
  return l;
}

}  // namespace

AttachedOpen OpenAttachedFile(const std::string& stored, std::string* refusal) {
  const std::string f = runtime::AllTrim(stored);
  const std::string path = os::StoredDocumentPath(f);
  // Sets the caller's text on each way out, so a text from an earlier call does not linger: opened
  // and failed results leave it empty.
  auto tell = [&](AttachedOpen result, const std::string& text) {
    if (refusal != nullptr) *refusal = text;
    return result;
  };
  if (path.empty()) return tell(AttachedOpen::kMissing, f + " : File Does Not Exist");
  // A shared table names the file: only the attached-files folder is shown.
  if (!peldll::InsideDocumentStore(path))
    return tell(AttachedOpen::kRefused, "Not An Attached File - Cannot Open : " + f);
  switch (os::OpenDocument(path)) {
    case os::OpenStatus::kOpened:
      return tell(AttachedOpen::kOpened, {});
    case os::OpenStatus::kNotFound:
      return tell(AttachedOpen::kMissing, f + " : File Does Not Exist");
    case os::OpenStatus::kNotDocument:
      return tell(AttachedOpen::kRefused, "Not A Document - Cannot Open : " + f);
    case os::OpenStatus::kFailed:
      break;
  }
  return tell(AttachedOpen::kFailed, {});
}

PRODUCTIONITEMTAG::PRODUCTIONITEMTAG(QWidget* owner, double station, const QString& windowName,
                                     std::function<void()> afterTag)
    : QDialog(owner),
      tagging_(std::make_unique<StationTagging>(station, PIECEPROCESSING())),
      afterTag_(std::move(afterTag)) {
  tagging_->setBypass(GETSTATIONBYPASS());
  // The headline needs the station's name, so tagging_ is made before Build; tag_ exists only
  // after Build, so it is enabled or disabled last.
  Build(QString::fromStdString(tagging_->stationName()), windowName);
  tag_->setEnabled(tagging_->ready());
}

PRODUCTIONITEMTAG::PRODUCTIONITEMTAG(QWidget* owner, const QString& headline, const QString& windowName)
    : QDialog(owner) {
  // tagging_ stays null here, so a dialog made this way must not call tagging(), which
  // dereferences it. TAGBUTTON and VIEWBUTTON test the pointer first.
  Build(headline, windowName);
}

void PRODUCTIONITEMTAG::Build(const QString& headline, const QString& windowName) {
  setObjectName("PRODUCTIONITEMTAG");
  setWindowTitle(windowName);
  // Closing deletes the dialog, so it must be created with new, and an owner that keeps a pointer
  // needs one that clears itself, such as QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  headline_ = Headline(headline, this, 28);
  headline_->setObjectName("LABEL1");
  name_ = Headline(windowName, this, 28);
  name_->setObjectName("LABEL2");
  layout->addWidget(headline_);
  layout->addWidget(name_);
  layout->addSpacing(8);
  auto* grid = new QGridLayout;
  locref_ = DigitsEdit(this, "MLOCREF", 6);
  qty_ = DigitsEdit(this, "MQTY", 4);
  qty_->setText("1");
  delref_ = DigitsEdit(this, "MDELREF", 10);
  locLabel_ = new QLabel("Location/Trolley Reference:", this);
  locLabel_->setObjectName("FIXEDTEXT5");
  note_ = new QLabel("Note : Specify Quantity BEFORE Tagging", this);
  note_->setObjectName("FIXEDTEXT6");
  auto right = [this](const char* text) {
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  locLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(locLabel_, 0, 0);
  grid->addWidget(locref_, 0, 1);
  qtyLabel_ = right("Quantity:");
  grid->addWidget(qtyLabel_, 1, 0);
  grid->addWidget(qty_, 1, 1);
  grid->addWidget(note_, 1, 2);
  grid->addWidget(right("Item Reference Number:"), 2, 0);
  grid->addWidget(delref_, 2, 1);
  viewBox_ = new QCheckBox("View Attached Drawings", this);
  viewBox_->setObjectName("VIEWBOX");
  grid->addWidget(viewBox_, 3, 1, 1, 2);
  layout->addLayout(grid);
  booked_ = new QLabel(this);
  booked_->setObjectName("MBOOKED");
  QFont said = booked_->font();
  said.setPointSize(12);
  said.setBold(true);
  booked_->setFont(said);
  booked_->setAlignment(Qt::AlignCenter);
  layout->addSpacing(4);
  layout->addWidget(booked_);
  layout->addSpacing(4);
  label_ = new QLabel(this);
  label_->setObjectName("MLABEL");
  QFont small = label_->font();
  small.setPointSize(10);
  small.setBold(true);
  label_->setFont(small);
  label_->setStyleSheet("color: rgb(255, 0, 0)");
  auto* buttons = new QHBoxLayout;
  tag_ = new QPushButton("Tag", this);
  tag_->setObjectName("TAGBUTTON");
  // A scanner ends its digits with Enter, which presses the default button. Cancel has autoDefault
  // off so that it does not take over that role when it gets the focus.
  tag_->setDefault(true);
  tag_->setAutoDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CANCELBUTTON");
  cancel_->setAutoDefault(false);
  buttons->addWidget(label_);
  buttons->addStretch();
  buttons->addWidget(tag_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(tag_, &QPushButton::clicked, this, &PRODUCTIONITEMTAG::TAGBUTTON);
  connect(cancel_, &QPushButton::clicked, this, &PRODUCTIONITEMTAG::CANCELBUTTON);
  connect(viewBox_, &QCheckBox::clicked, this, &PRODUCTIONITEMTAG::ViewBoxClicked);
  delref_->setFocus();
}

PRODUCTIONITEMTAG::~PRODUCTIONITEMTAG() = default;

void PRODUCTIONITEMTAG::HideLocation() {
  locLabel_->hide();
  locref_->hide();
}

void PRODUCTIONITEMTAG::HideQuantityNote() { note_->hide(); }

void PRODUCTIONITEMTAG::HideQuantity() {
  qtyLabel_->hide();
  qty_->hide();
  note_->hide();
}

void PRODUCTIONITEMTAG::ViewBoxClicked() {
  // Clears the reference as well, so a number typed for booking is not viewed by the next Enter,
  // nor the other way round.
  tag_->setText(viewBox_->isChecked() ? "View" : "Tag");
  delref_->clear();
  qty_->setText("1");
  delref_->setFocus();
}

void PRODUCTIONITEMTAG::TAGBUTTON() {
  // isHidden is true only for a box hidden by a derived dialog, not for one whose window is not
  // shown yet, so a hidden box cannot switch to viewing.
  if (!viewBox_->isHidden() && viewBox_->isChecked()) {
    VIEWBUTTON();
    return;
  }
  const double delref = delref_->text().toDouble();
  const int quantity = qty_->text().toInt();
  const TagResult r = Tag(delref, quantity);
  // Every scan is answered on the dialog: what it booked, or that it did not.
  double order = 0;
  // The table may stand on another row, or on none, after a refused tag. The order is taken only
  // when the row is the scanned item; otherwise it stays 0.
  if (tagging_ && !tagging_->items().eof() && Num(tagging_->items(), "DELREF") == delref)
    order = Num(tagging_->items(), "ORDER");
  // Outside piece mode the typed quantity is not reported: with 5 in the edit the booked line is
  // still given 1.
  const int pieces = tagging_ && tagging_->pieceMode() ? quantity : 1;
  booked_->setText(QString::fromStdString(TagBookedText(bookedVerb_, r, delref, pieces, order)));
  booked_->setStyleSheet(r.booked ? QString() : QStringLiteral("color: rgb(255, 0, 0)"));
  // Runs after a refused tag too, and before the edits are cleared, so the callback still finds
  // the scanned reference in them.
  AfterTag();
  delref_->clear();
  qty_->setText("1");
  delref_->setFocus();
}

void PRODUCTIONITEMTAG::VIEWBUTTON() {
  if (!tagging_) return;
  const double delref = delref_->text().toDouble();
  // The order is set first because the seek looks in the current order, and a reference of 0 from
  // an empty edit is turned away without a seek.
  if (!tagging_->items().setOrder("DELREF") || delref <= 0 || !tagging_->items().seek(runtime::Value(delref))) {
    pel2dll::WarningMessage("Item Reference Not found");
  } else {
    const std::string stored = AttachedFileOf(delref, false);
    std::string refusal;
    // A missing document or file shows nothing; a refused one is told.
    if (!stored.empty() && OpenAttachedFile(stored, &refusal) == AttachedOpen::kRefused)
      pel2dll::WarningMessage(refusal);
  }
  delref_->clear();
  qty_->setText("1");
  delref_->setFocus();
}

void PRODUCTIONITEMTAG::CANCELBUTTON() { close(); }

PRODUCTIONITEMTAGIN::PRODUCTIONITEMTAGIN(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging In", std::move(afterTag)) {
  SetBookedVerb("Tagged In");
  // The location edit stays visible but takes no input when tagging in.
  MLOCREF()->setEnabled(false);
}

PRODUCTIONITEMTAGOUT::PRODUCTIONITEMTAGOUT(QWidget* owner, double station, std::function<void()> afterTag)
    : PRODUCTIONITEMTAG(owner, station, "Tagging Out", std::move(afterTag)) {
  SetBookedVerb("Tagged Out");
  // What a tag-out here does with the assembly labels.
  MLABEL()->setText(AssemblyLabelsAtTagOut(station) ? "A S Label - Print = On" : "A S Label - Print = Off");
}

namespace {

// The order of item delref; 0 when it is not on file.
double OrderOfItem(double delref) {
  // Seeks through a DELIVERY of its own rather than tagging().items(), whose row TAGBUTTON reads
  // after Tag returns.
  if (delref == 0) return 0;
  DELIVERY items;
  return items.setOrder("DELREF") && items.seek(runtime::Value(delref)) ? items.fieldGet("ORDER").number() : 0;
}

}  // namespace

TagResult PRODUCTIONITEMTAGOUT::Tag(double delref, int quantity) {
  const TagResult r = tagging().TagOut(delref, quantity);
  // Labels follow the booking, since they depend on the assemblies that tag changed. A label that
  // fails to print does not undo the booking or alter the result. A refused tag leaves lastOrder_
  // at the last item booked.
  if (r.booked) {
    TagOutLabels(tagging(), delref);
    lastOrder_ = OrderOfItem(delref);
  }
  return r;
}

void PRODUCTIONITEMTAGOUT::PRINTDELIVERYDOCKETS() {
  // The edit is cleared after each tag, so straight after a scan this gives 0 and the last order
  // is used. A typed reference that is on file takes precedence; one that is not also falls back
  // to the last order.
  const double typed = OrderOfItem(MDELREF()->text().toDouble());
  const double order = typed != 0 ? typed : lastOrder_;
  if (order != 0) (void)PrintDeliveryDockets(order);
}

bool PRODUCTIONITEMTAGOUT::PrintDeliveryDockets(double order) {
  // False covers both a suppressed docket and an order that is not on file, without a message.
  if (!DeliveryDocketPrints(order)) return false;
  return ::didodevo::orders::PrintDespatchDockets(this, static_cast<int>(order));
}

}  // namespace didodevo::production
