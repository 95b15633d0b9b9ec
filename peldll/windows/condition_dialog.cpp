#include "peldll/windows/condition_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "peldll/windows/window_services.h"
#include "peldll/app/shell_window.h"
#include "peldll/windows/typed_date.h"

namespace peldll {

namespace {
SearchDialogRunner& Runner() {
  static SearchDialogRunner runner;
  return runner;
}

// The comparisons that suit a field type.
std::vector<int> Operators(char type) {
  switch (type) {
    case 'C':
      return {1, 6, 7};
    case 'N':
    case 'D':
      return {1, 2, 3, 4, 5, 6};
    case 'L':
      return {1, 6};
    case 'M':
      return {7};
    default:
      return {1, 2, 3, 4, 5, 6, 7};
  }
}
}  // namespace

void SetSearchDialogRunner(SearchDialogRunner runner) { Runner() = std::move(runner); }

void RunSearchDialog(const SearchRequest& request) {
  if (Runner()) {
    Runner()(request);
    return;
  }
  ConditionDialog dialog(MainShell(), request);
  dialog.exec();
}

ConditionDialog::ConditionDialog(QWidget* owner, SearchRequest request) : QDialog(owner), request_(std::move(request)) {
  setWindowTitle(request_.locate ? QStringLiteral("Advanced Search") : QStringLiteral("Filter Set"));
  column_ = new QComboBox(this);
  for (const std::string& c : request_.captions) column_->addItem(QString::fromStdString(c));
  operator_ = new QComboBox(this);
  value_ = new QLineEdit(this);
  action_ = new QPushButton(request_.locate ? QStringLiteral("Locate") : QStringLiteral("Filter"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Column"), column_);
  form->addRow(QStringLiteral("Condition"), operator_);
  form->addRow(QStringLiteral("Value"), value_);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(action_);
  row->addWidget(cancel);
  form->addRow(row);
  connect(column_, &QComboBox::currentIndexChanged, this, &ConditionDialog::columnChosen);
  connect(action_, &QPushButton::clicked, this, &ConditionDialog::confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  columnChosen(column_->currentIndex());
}

void ConditionDialog::columnChosen(int index) {
  operator_->clear();
  const char type = index >= 0 && index < static_cast<int>(request_.columns.size())
                        ? request_.columns[static_cast<size_t>(index)].spec.type
                        : 'U';
  for (int code : Operators(type)) operator_->addItem(QString::fromStdString(OperatorCaption(code)), code);
}

SearchCondition ConditionDialog::condition() const {
  SearchCondition c;
  const int index = column_->currentIndex();
  c.column = index + 1;
  c.op = operator_->currentData().toInt();
  if (index >= 0 && index < static_cast<int>(request_.columns.size())) {
    c.value = TypedValue(value_->text().toStdString(), request_.columns[static_cast<size_t>(index)].spec);
  }
  return c;
}

void ConditionDialog::confirm() {
  const int index = column_->currentIndex();
  if (index < 0) return;
  if (index < static_cast<int>(request_.columns.size()) &&
      request_.columns[static_cast<size_t>(index)].spec.type == 'D' && !DateTyped(value_, nullptr)) {
    return;
  }
  const SearchCondition c = condition();
  if (request_.receiver) {
    if (request_.locate) {
      request_.receiver->LocatePut(c);
    } else {
      request_.receiver->FilterPut(c);
    }
  }
  accept();
}

}  // namespace peldll
