#pragma once
// SearchEngine: the Locate and Filter dialog of the list windows ("Search
// Engine" / "Filter Engine"). The user builds a condition with buttons only:
// a column, a comparison, a value, joined by And and Or with brackets; the
// expression and its readable text grow side by side and the action button
// hands both to the list window. Every value is converted to its column's
// type and written as a quoted literal (pel3dll::FilterLiteral), and field
// names must be plain names, so nothing typed becomes part of the
// expression's code.
#include <QDialog>
#include <string>

#include "peldll/windows/condition_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace peldll {

class SearchEngine : public QDialog {
  Q_OBJECT

 public:
  SearchEngine(QWidget* owner, SearchRequest request);

  const std::string& cExpression() const { return expression_; }
  const std::string& cDescription() const { return description_; }
  int nBrackets() const { return brackets_; }
  QListWidget* FieldBox() const { return fields_; }
  QLineEdit* mText() const { return value_; }
  QCheckBox* CaseBox() const { return ignoreCase_; }
  QPushButton* Button(const char* name) const;

  // Enables the controls of a state: 0 start, 1 column chosen, 2 after "(",
  // 3 after And/Or, 4 comparison chosen, 5 condition done, 6 after ")".
  void DisplayUpdate(int state);

 public slots:
  void StartAgainButton();
  void FindButton();
  void AndButton();
  void OrButton();
  void LeftBracketButton();
  void RightBracketButton();
  void EqualsButton();
  void NotEqualButton();
  void ContainButton();
  void LessThanButton();
  void GreaterThanButton();
  void LessThanEqualButton();
  void GreaterThanEqualButton();
  void BeginsButton();
  void BeginNotButton();
  void InsertButton();
  void CancelButton();

 private:
  void ColumnChosen();
  void Comparison(const char* phrase, const char* op);
  void Logical(bool value);
  void Connector(const char* text, const char* expr, int brackets, int state);

  SearchRequest request_;
  QListWidget* fields_;
  QLineEdit* value_;
  QPlainTextEdit* search_;
  QCheckBox* ignoreCase_;
  QPushButton* action_;
  std::string expression_, description_;
  int brackets_ = 0;
  char type_ = 'C';
  const SearchColumn* column_ = nullptr;
  std::string op_;
  bool contains_ = false;
  bool begins_ = false;
};

}  // namespace peldll
