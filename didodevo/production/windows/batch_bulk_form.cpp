/*
 * Lays out the numbered reference fields, moves the focus from field to field on Enter, and on
 * Save passes each non-zero reference to the virtual PUTITEM. The base class holds the field list,
 * the resolved batch and the afterSave callback; the derived forms differ in caption and in what
 * PUTITEM does with a reference. Enter in the last field and the Save button both end in
 * SAVEBUTTON.
 */
#include "didodevo/production/windows/batch_bulk_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "didodevo/business/app_getters.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::production {

namespace {
constexpr int kRows = 10;
}  // namespace

BatchBulkForm::BatchBulkForm(QWidget* owner, double batch, double station, const QString& caption,
                             std::function<void()> afterSave)
    : QDialog(owner), at_(BatchOf(batch, station)), afterSave_(std::move(afterSave)) {
  setWindowTitle(caption + QString::fromStdString(runtime::NTrim(batch)));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  for (int n = 1; n <= kFields; ++n) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString("MRUNREF%1").arg(n));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,10}"), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->installEventFilter(this);
    // Fields run down a column of ten before the next one starts, and each takes two grid columns,
    // label and edit. Field 23 gives column 2, row 2, so its label is in grid column 4 and its
    // edit in 5.
    const int column = (n - 1) / kRows, row = (n - 1) % kRows;
    grid->addWidget(new QLabel(QString("%1:").arg(n), this), row, column * 2, Qt::AlignRight);
    grid->addWidget(edit, row, column * 2 + 1);
    fields_.push_back(edit);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  save_ = new QPushButton("&Save", this);
  save_->setObjectName("SAVEBUTTON");
  save_->setAutoDefault(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CANCELBUTTON");
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &BatchBulkForm::SAVEBUTTON);
  connect(cancel, &QPushButton::clicked, this, &BatchBulkForm::CANCELBUTTON);
  save_->setEnabled(!at_.kind.batchField.empty());
  fields_.front()->setFocus();
}

BatchBulkForm::~BatchBulkForm() = default;

bool BatchBulkForm::eventFilter(QObject* watched, QEvent* event) {
  // A scan ends with Enter: on to the next field (the last one saves).
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] != watched) continue;
        if (i + 1 < fields_.size()) {
          fields_[i + 1]->setFocus();
        } else {
          SAVEBUTTON();
        }
        // Swallows the key, so neither the line edit nor the dialog acts on the same Enter.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void BatchBulkForm::SAVEBUTTON() {
  // Repeats the test that disables the button, because Enter in the last field calls this slot
  // directly.
  if (at_.kind.batchField.empty()) return;
  for (QLineEdit* edit : fields_) {
    const double delref = edit->text().toDouble();
    // An empty field reads as 0 and is skipped, so there may be gaps between the references.
    if (delref != 0) PUTITEM(delref);
    edit->clear();
  }
  if (afterSave_) afterSave_();
  fields_.front()->setFocus();
}

void BatchBulkForm::CANCELBUTTON() { close(); }

PRODUCTIONITEMBULK::PRODUCTIONITEMBULK(QWidget* owner, double batch, double station, std::function<void()> afterSave)
    : BatchBulkForm(owner, batch, station, "Add Items To Production Batch : ", std::move(afterSave)) {}

// One StationTagging serves all the references of the form. It is made after the base constructor
// has run, which works because that constructor never calls PUTITEM.
PRODUCTIONITEMBULKTAG::PRODUCTIONITEMBULKTAG(QWidget* owner, double batch, double station,
                                             std::function<void()> afterSave)
    : BatchBulkForm(owner, batch, station, "Bulk Tag Production Batch : ", std::move(afterSave)),
      tagging_(std::make_unique<StationTagging>(station, PIECEPROCESSING())) {
  tagging_->setBypass(GETSTATIONBYPASS());
}

}  // namespace didodevo::production
