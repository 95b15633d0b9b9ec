#pragma once
// DataFileCommand: the table command composer of the data file browser. The
// user picks a command, its fields, an operator (those that fit the field's
// type) and a value or a file; Save hands the command back to the browser
// (DataList::CommandParameters), which runs it on Execute Command. Values
// are kept as typed and converted to the field's type when the command runs.
#include <QDialog>

#include "platform/xbase/table.h"

class QComboBox;
class QLineEdit;

namespace peldll {

class DataList;

class DataFileCommand : public QDialog {
  Q_OBJECT

 public:
  DataFileCommand(DataList* browser, xbase::Table& table);

  QComboBox* CommandBox() const { return command_; }
  QComboBox* FieldBox() const { return field_; }
  QComboBox* SourceBox() const { return source_; }
  QComboBox* OperandBox() const { return operand_; }
  QComboBox* ConditionBox() const { return condition_; }
  QLineEdit* ValueEdit() const { return value_; }
  QLineEdit* SecondValueEdit() const { return second_; }
  QLineEdit* FileEdit() const { return file_; }

 public slots:
  void SaveButton();
  void CancelButton();
  void BrowseButton();

 private:
  void CommandChosen();
  void ConditionChosen();

  DataList* browser_;
  xbase::Table& table_;
  QComboBox* command_;
  QComboBox* field_;
  QComboBox* source_;
  QComboBox* condition_;
  QComboBox* operand_;
  QLineEdit* value_;
  QLineEdit* second_;
  QLineEdit* file_;
};

}  // namespace peldll
