#pragma once
// The search dialog of the list windows: the user picks a searchable
// column, a comparison and types a value; Locate (or Filter) hands the
// condition, as a tree, to the window. Cancel hands nothing.
//
// The window opens it through RunSearchDialog, so that another search
// dialog (the search engine of the data tools) can take its place with
// SetSearchDialogRunner; whatever runs answers through SearchReceiver.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "peldll/windows/search_condition.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace peldll {

// Windows that take a search dialog's condition.
class SearchReceiver {
 public:
  virtual ~SearchReceiver() = default;
  virtual void LocatePut(const SearchCondition& condition) = 0;
  virtual void FilterPut(const SearchCondition& condition) = 0;
  // A condition of several parts joined by And, Or and brackets, as the
  // expression the server evaluates and its readable text; the search
  // engine builds it from typed values only, each a quoted literal.
  virtual void LocateExpressionPut(const std::string& expression, const std::string& text) = 0;
  virtual void FilterExpressionPut(const std::string& expression, const std::string& text) = 0;
};

struct SearchRequest {
  SearchReceiver* receiver = nullptr;
  std::vector<std::string> captions;  // parallel to columns
  std::vector<SearchColumn> columns;
  bool locate = true;         // the action button: "Locate" or "Filter"
  bool serverPrefix = false;  // the window's server is an in-memory table
};

using SearchDialogRunner = std::function<void(const SearchRequest&)>;
// Replaces the dialog the windows open (nullptr: the standard one).
void SetSearchDialogRunner(SearchDialogRunner runner);
// Opens the dialog for the request, modally, owned by the main window.
void RunSearchDialog(const SearchRequest& request);

class ConditionDialog : public QDialog {
  Q_OBJECT

 public:
  ConditionDialog(QWidget* owner, SearchRequest request);

  QComboBox* columnBox() const { return column_; }
  QComboBox* operatorBox() const { return operator_; }
  QLineEdit* valueEdit() const { return value_; }
  QPushButton* actionButton() const { return action_; }

  // The condition as the controls hold it.
  SearchCondition condition() const;

 private:
  void columnChosen(int index);
  void confirm();

  SearchRequest request_;
  QComboBox* column_;
  QComboBox* operator_;
  QLineEdit* value_;
  QPushButton* action_;
};

}  // namespace peldll
