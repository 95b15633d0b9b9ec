/*
 * Builds one table command from a form of boxes and hands it to the browser, without changing a
 * record itself. Picking a command previews its name in the browser's command line, picking a
 * condition field refills the operators, and saving turns the boxes into a code with a list of
 * strings. The strings carry no names, so the command's code alone decides what each position
 * means. The table is used here just for its field list.
 */
#include "peldll/datatools/data_file_command.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "helpers/pel2dll/message_sink.h"
#include "peldll/datatools/data_list.h"
#include "peldll/windows/standard_buttons.h"

namespace peldll {

namespace {

struct Offered {
  int code;
  const char* name;
};
// The order here is the order in the box. The code travels as item data, so a caption can be
// reworded freely, while a new entry also needs a case in SaveButton or it ends in the warning
// there.
constexpr Offered kCommands[] = {
    {kDeleteFor, "Delete All For <Field> = ??"},
    {kAppendFrom, "Append From <File>"},
    {kReplaceValueFor, "Replace All <Field> with ?? for <Field> = ??"},
    {kReplaceWithField, "Replace All <Field> with <Field>"},
    {kReplaceValue, "Replace All <Field> with ??"},
    {kReplaceFieldPlus, "Replace All <Field> with <Field> + ??"},
    {kReplaceFieldFor, "Replace All <Field> with <Field> for <Field> = ??"},
    {kReplaceStrings, "Replace Strings Within Fields"},
    {kRecallFor, "Recall All For <Field> = ??"},
    {kRecallAll, "Recall All"},
    {kCopyFrom, "Copy (All) From <File>"},
};

// The operators a field's type offers.
std::vector<int> OperandsFor(char type) {
  // Character fields can be compared whole or in part, memos in part, logical fields for equality;
  // every other type gets the six comparisons.
  switch (type) {
    case 'C':
      return {kIsEqual, kNotEqual, kContains};
    case 'M':
      return {kContains};
    case 'L':
      return {kIsEqual, kNotEqual};
    default:
      return {kIsEqual, kIsLess, kIsGreater, kIsLessOrEqual, kIsGreaterOrEqual, kNotEqual};
  }
}

}  // namespace

DataFileCommand::DataFileCommand(DataList* browser, xbase::Table& table)
    : QDialog(browser),
      browser_(browser),
      table_(table),
      command_(new QComboBox(this)),
      field_(new QComboBox(this)),
      source_(new QComboBox(this)),
      condition_(new QComboBox(this)),
      operand_(new QComboBox(this)),
      value_(new QLineEdit(this)),
      second_(new QLineEdit(this)),
      file_(new QLineEdit(this)) {
  setObjectName("DataFileCommand");
  setWindowTitle("Command Composition");
  command_->setObjectName("CommandBox");
  field_->setObjectName("FieldBox");
  source_->setObjectName("SourceBox");
  condition_->setObjectName("ConditionBox");
  operand_->setObjectName("OperandBox");
  value_->setObjectName("ValueEdit");
  second_->setObjectName("SecondValueEdit");
  file_->setObjectName("FileEdit");
  // The blank first entry carries code 0, which SaveButton turns away, so nothing is saved until a
  // command is picked.
  command_->addItem(QString(), 0);
  for (const Offered& o : kCommands) command_->addItem(o.name, o.code);
  for (const auto& f : table_.fields()) {
    if (IsSealed(browser_->Sealed(), f.name)) continue;  // never composed into a command
    const QString name = QString::fromStdString(f.name);
    field_->addItem(name);
    source_->addItem(name);
    condition_->addItem(name);
  }
  auto* form = new QFormLayout(this);
  form->addRow("Command", command_);
  form->addRow("Field", field_);
  form->addRow("With Field", source_);
  form->addRow("Value", value_);
  form->addRow("Replace By", second_);
  form->addRow("For Field", condition_);
  form->addRow("Operator", operand_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_);
  auto* browse = new ButtonBase(this, "...");
  browse->setObjectName("BrowseButton");
  browse->setAutoDefault(false);  // Enter in a field saves; the file's browser takes a click
  fileRow->addWidget(browse);
  form->addRow("File", fileRow);
  auto* buttons = new QHBoxLayout;
  auto* save = new ButtonBase(this, "Save");
  save->setObjectName("SaveButton");
  save->setDefault(true);
  auto* cancel = new ButtonCancel(this);
  cancel->setObjectName("CancelButton");
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  // activated fires for the user's own picks, not for changes made in code, which is why the
  // constructor calls ConditionChosen itself at its end.
  connect(command_, &QComboBox::activated, this, &DataFileCommand::CommandChosen);
  connect(condition_, &QComboBox::activated, this, &DataFileCommand::ConditionChosen);
  connect(save, &QPushButton::clicked, this, &DataFileCommand::SaveButton);
  connect(cancel, &QPushButton::clicked, this, &DataFileCommand::CancelButton);
  connect(browse, &QPushButton::clicked, this, &DataFileCommand::BrowseButton);
  ConditionChosen();
}

void DataFileCommand::CommandChosen() { browser_->CommandText(command_->currentText()); }

// The operators depend on the field's type, so the list is rebuilt for each pick and the earlier
// operator is dropped. Field positions count from 1; a name not found, such as the empty text of
// an empty box, is treated as a character field.
void DataFileCommand::ConditionChosen() {
  operand_->clear();
  const int pos = table_.fieldPos(condition_->currentText().toStdString());
  const char type = pos > 0 ? table_.field(pos).type : 'C';
  for (int op : OperandsFor(type)) operand_->addItem(QString::fromStdString(OperandCaption(op)), op);
}

void DataFileCommand::BrowseButton() {
  const QString name = QFileDialog::getOpenFileName(this, "Data File", QString(), "Data Files (*.dbf *.DBF)");
  if (!name.isEmpty()) file_->setText(name);
}

void DataFileCommand::SaveButton() {
  const int code = command_->currentData().toInt();
  const std::string field = field_->currentText().toStdString();
  const std::string source = source_->currentText().toStdString();
  const std::string cond = condition_->currentText().toStdString();
  // Parameters are strings, so the operator goes as the decimal text of its code.
  const std::string op = std::to_string(operand_->currentData().toInt());
  const std::string value = value_->text().toStdString();
  TableCommand c{code, {}};
  switch (code) {
    case kDeleteFor:
    case kRecallFor:
      c.params = {cond, op, value};
      break;
    case kAppendFrom:
    case kCopyFrom:
      // A file name loses its outer blanks; values keep theirs, since a blank can be part of the
      // data.
      c.params = {file_->text().trimmed().toStdString()};
      break;
    case kReplaceValueFor:
      // Here the Value box is the new content and Replace By the value compared: CITY, Leeds,
      // STATE, is equal, NY puts Leeds into CITY where STATE is NY. In kReplaceFieldFor below,
      // Value is the one compared.
      c.params = {field, value, cond, op, second_->text().toStdString()};
      break;
    case kReplaceWithField:
      c.params = {field, source};
      break;
    case kReplaceValue:
      c.params = {field, value};
      break;
    case kReplaceFieldPlus:
      c.params = {field, source, value};
      break;
    case kReplaceFieldFor:
      c.params = {field, source, cond, op, value};
      break;
    case kReplaceStrings:
      c.params = {field, value, second_->text().toStdString()};
      break;
    case kRecallAll:
      break;
    default:
      pel2dll::WarningMessage("Choose A Command");
      return;
  }
  browser_->CommandParameters(c);
  close();
}

void DataFileCommand::CancelButton() {
  browser_->CommandText(QString());
  close();
}

}  // namespace peldll
