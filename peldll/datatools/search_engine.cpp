/*
 * Lets the user build a search condition by clicking, keeping two texts in step: expression_,
 * which is handed on to be evaluated, and description_, which is shown. The normal path is a field
 * (ColumnChosen), a comparison, a value (InsertButton), then a connector or the end; logical
 * columns skip the value. After each step DisplayUpdate receives a state number and enables only
 * the controls that may come next, and this is what keeps the expression well formed. FindButton
 * passes both texts to the request's receiver and closes the dialog.
 */
#include "peldll/datatools/search_engine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/filter_literal.h"
#include "peldll/windows/standard_buttons.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

std::string Trim(const std::string& s) { return runtime::AllTrim(s); }

// A field name as the expression may use it: letters, digits and "_" only.
bool PlainName(const std::string& name) {
  // An empty name is refused because the condition would then have an operator with nothing before
  // it. Names go into the expression as they stand, so any other character could change its
  // meaning.
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// These must match the object names given in the constructor. DisplayUpdate looks each one up by
// name and uses the result without a null test, so a renamed button has to be changed in both
// places.
const char* const kComparisons[] = {"EqualsButton",           "NotEqualButton",    "ContainButton",
                                    "LessThanButton",         "GreaterThanButton", "LessThanEqualButton",
                                    "GreaterThanEqualButton", "BeginsButton",      "BeginNotButton"};

}  // namespace

SearchEngine::SearchEngine(QWidget* owner, SearchRequest request)
    : QDialog(owner),
      request_(std::move(request)),
      fields_(new QListWidget(this)),
      value_(new QLineEdit(this)),
      search_(new QPlainTextEdit(this)),
      ignoreCase_(new QCheckBox("Ignore Case", this)),
      action_(new ButtonBase(this, request_.locate ? "Locate" : "Filter")) {
  setObjectName("SearchEngine");
  setWindowTitle(request_.locate ? "Search Engine" : "Filter Engine");
  fields_->setObjectName("FieldBox");
  value_->setObjectName("mText");
  search_->setObjectName("mSearch");
  search_->setReadOnly(true);
  ignoreCase_->setObjectName("CaseBox");
  ignoreCase_->setChecked(true);
  action_->setObjectName("FindButton");
  // Stops at the shorter of the two lists, so each row has both a caption and a column. The row
  // keeps its original index as data because sorting changes the row order: captions "Surname" and
  // "Age" are shown the other way round, yet "Age" still leads to column 1.
  for (size_t i = 0; i < request_.captions.size() && i < request_.columns.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(Trim(request_.captions[i])), fields_);
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  fields_->sortItems();

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Available Fields", this), 0, 0);
  grid->addWidget(fields_, 1, 0, 6, 1);
  // Creates a button, names it so that Button() can find it later, and connects it to its slot.
  auto button = [this](const char* caption, const char* name, void (SearchEngine::*slot)()) {
    auto* b = new ButtonBase(this, caption);
    b->setObjectName(name);
    b->setMinimumHeight(36);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  grid->addWidget(button("Is Equal To", "EqualsButton", &SearchEngine::EqualsButton), 1, 1);
  grid->addWidget(button("Is Not Equal To", "NotEqualButton", &SearchEngine::NotEqualButton), 1, 2);
  grid->addWidget(button("Contains", "ContainButton", &SearchEngine::ContainButton), 1, 3);
  grid->addWidget(button("Is Less Than", "LessThanButton", &SearchEngine::LessThanButton), 2, 1);
  grid->addWidget(button("Is Greater Than", "GreaterThanButton", &SearchEngine::GreaterThanButton), 2, 2);
  grid->addWidget(button("(", "LeftBracketButton", &SearchEngine::LeftBracketButton), 2, 3);
  grid->addWidget(button(")", "RightBracketButton", &SearchEngine::RightBracketButton), 2, 4);
  grid->addWidget(button("Is Less Than\nAnd Equal To", "LessThanEqualButton", &SearchEngine::LessThanEqualButton), 3,
                  1);
  grid->addWidget(
      button("Is Greater Than\nAnd Equal To", "GreaterThanEqualButton", &SearchEngine::GreaterThanEqualButton), 3, 2);
  grid->addWidget(button("And", "AndButton", &SearchEngine::AndButton), 3, 3);
  grid->addWidget(button("Or", "OrButton", &SearchEngine::OrButton), 3, 4);
  grid->addWidget(button("Begins With", "BeginsButton", &SearchEngine::BeginsButton), 4, 1);
  grid->addWidget(button("Does Not\nBegin With", "BeginNotButton", &SearchEngine::BeginNotButton), 4, 2);
  grid->addWidget(ignoreCase_, 4, 3, 1, 2);
  auto* data = new QHBoxLayout;
  data->addWidget(new QLabel("Data :", this));
  data->addWidget(value_, 1);
  QPushButton* insert = button("Insert Data", "InsertButton", &SearchEngine::InsertButton);
  insert->setToolTip("Insert data into the search string.");
  data->addWidget(insert);
  grid->addLayout(data, 7, 0, 1, 5);
  grid->addWidget(search_, 8, 0, 1, 5);
  auto* foot = new QHBoxLayout;
  connect(action_, &QPushButton::clicked, this, &SearchEngine::FindButton);
  foot->addStretch();
  foot->addWidget(action_);
  foot->addWidget(button("Start Again", "StartAgainButton", &SearchEngine::StartAgainButton));
  auto* cancel = new ButtonCancel(this);
  cancel->setObjectName("CancelButton");
  connect(cancel, &QPushButton::clicked, this, &SearchEngine::CancelButton);
  foot->addWidget(cancel);
  foot->addStretch();
  grid->addLayout(foot, 9, 0, 1, 5);
  // Bound to the click and not to the change of current row, so moving through the list with the
  // keys does not add a field to the condition.
  connect(fields_, &QListWidget::itemClicked, this, &SearchEngine::ColumnChosen);
  // Must come last: it calls DisplayUpdate, which needs all the named buttons to exist already.
  StartAgainButton();
}

QPushButton* SearchEngine::Button(const char* name) const { return findChild<QPushButton*>(name); }

// States: 0 is the start, 1 a field chosen, 2 after "(", 3 after And or Or, 4 a comparison chosen,
// 5 a condition complete, 6 after ")". The buttons and the value box are first disabled, then each
// state enables what may follow.
void SearchEngine::DisplayUpdate(int state) {
  for (const char* name : {"LeftBracketButton", "RightBracketButton", "AndButton", "OrButton", "InsertButton"})
    Button(name)->setEnabled(false);
  for (const char* name : kComparisons) Button(name)->setEnabled(false);
  action_->setEnabled(false);
  value_->setEnabled(false);
  QPushButton* close = Button("RightBracketButton");
  // Shows how many brackets are still open, so after two left brackets the caption reads ") - 2".
  close->setText(brackets_ >= 1 ? QStringLiteral(") - %1").arg(brackets_) : QStringLiteral(")"));
  auto enable = [this](std::initializer_list<const char*> names) {
    for (const char* n : names) Button(n)->setEnabled(true);
  };
  switch (state) {
    case 0:
    case 2:
    case 3:
      enable({"LeftBracketButton"});
      fields_->setEnabled(true);
      break;
    case 1:
      // The field list is not part of the general disabling above. Once closed here it stays
      // closed through states 4, 5 and 6, until a bracket, a connector or a new start returns to
      // state 0, 2 or 3.
      fields_->setEnabled(false);
      // The captions are set back first because an earlier logical column may have left them as
      // "Is True" and "Is False".
      Button("EqualsButton")->setText("Is Equal To");
      Button("NotEqualButton")->setText("Is Not Equal To");
      switch (type_) {
        case 'C':
          enable({"EqualsButton", "NotEqualButton", "ContainButton", "BeginsButton", "BeginNotButton"});
          break;
        case 'L':
          Button("EqualsButton")->setText("Is True");
          Button("NotEqualButton")->setText("Is False");
          enable({"EqualsButton", "NotEqualButton"});
          break;
        case 'M':
          enable({"ContainButton"});
          break;
        // Numbers, dates and any other type get the ordering comparisons but none of the text
        // ones.
        default:
          enable({"EqualsButton", "NotEqualButton", "LessThanButton", "GreaterThanButton", "GreaterThanEqualButton",
                  "LessThanEqualButton"});
      }
      break;
    case 4:
      value_->setEnabled(true);
      enable({"InsertButton"});
      break;
    case 5:
    case 6:
      enable({"AndButton", "OrButton"});
      // The action button stays disabled while a bracket is open, so the receiver gets a balanced
      // expression. In turn ")" is offered only while one is open, which keeps brackets_ from
      // falling below zero.
      if (brackets_ >= 1) {
        enable({"RightBracketButton"});
      } else {
        action_->setEnabled(true);
      }
      break;
    default:
      break;
  }
  search_->setPlainText(QString::fromStdString(description_));
  if (type_ != 'L' && value_->isEnabled()) value_->setFocus();
}

void SearchEngine::StartAgainButton() {
  expression_.clear();
  description_.clear();
  brackets_ = 0;
  // With no column set, InsertButton and Logical return at once until a field is chosen.
  column_ = nullptr;
  DisplayUpdate(0);
}

void SearchEngine::ColumnChosen() {
  QListWidgetItem* item = fields_->currentItem();
  if (item == nullptr || !fields_->isEnabled()) return;
  const int at = item->data(Qt::UserRole).toInt();
  // Points into request_.columns, so that vector must not be resized or replaced while a column is
  // chosen.
  column_ = &request_.columns[static_cast<size_t>(at)];
  type_ = column_->spec.type;
  // Only the description grows at this point. The expression waits for the value, since the form
  // of the condition depends on the comparison, the type and the case setting.
  description_ += item->text().toStdString();
  // Without this reset a "begins with" or "contains" from the previous condition would still apply
  // to this one.
  op_.clear();
  contains_ = false;
  begins_ = false;
  value_->clear();
  DisplayUpdate(1);
}

// The operator is kept for InsertButton and not yet written to the expression; the next step is
// the value.
void SearchEngine::Comparison(const char* phrase, const char* op) {
  description_ += phrase;
  op_ = op;
  DisplayUpdate(4);
}

// A logical column uses the same two buttons as "Is True" and "Is False", and needs no value.
void SearchEngine::EqualsButton() {
  if (type_ == 'L') return Logical(true);
  Comparison(" equals ", " = ");
}
void SearchEngine::NotEqualButton() {
  if (type_ == 'L') return Logical(false);
  Comparison(" does not equal ", " <> ");
}
void SearchEngine::ContainButton() {
  contains_ = true;
  Comparison(" contains ", " $ ");
}
void SearchEngine::LessThanButton() { Comparison(" is less than ", " < "); }
void SearchEngine::GreaterThanButton() { Comparison(" is greater than ", " > "); }
void SearchEngine::LessThanEqualButton() { Comparison(" is less than or equals ", " <= "); }
void SearchEngine::GreaterThanEqualButton() { Comparison(" is greater than or equals ", " >= "); }
// Uses the plain equals operator; begins_ is what makes InsertButton cut the field to the length
// of the typed text.
void SearchEngine::BeginsButton() {
  begins_ = true;
  Comparison(" begins with ", " = ");
}
void SearchEngine::BeginNotButton() {
  begins_ = true;
  Comparison(" does not begin with ", " <> ");
}

// Completes the condition in one step and goes straight to state 5. A single field ACTIVE gives
// "ACTIVE" for true and ".not. ACTIVE" for false, with "server:" before the name when the request
// asks for it.
void SearchEngine::Logical(bool value) {
  if (column_ == nullptr) return;
  description_ += value ? " is TRUE" : " is FALSE ";
  std::vector<std::string> items;
  for (const std::string& f : column_->fields) {
    const std::string name = runtime::Upper(Trim(f));
    if (!PlainName(name)) continue;
    const std::string written = (request_.serverPrefix ? "server:" : "") + name;
    items.push_back(value ? written : ".not. " + written);
  }
  std::string joined;
  for (const std::string& i : items) joined += (joined.empty() ? "" : " .or. ") + i;
  // The brackets keep the alternatives together, because a following .and. would otherwise bind to
  // the last of them alone.
  expression_ += items.size() > 1 ? "(" + joined + ")" : joined;
  DisplayUpdate(5);
}

// Turns the typed value into a literal by column type, then writes one condition over the column's
// fields. The description receives the value as typed, or as a formatted date, while the
// expression receives the literal.
void SearchEngine::InsertButton() {
  if (column_ == nullptr) return;
  const std::string typed = value_->text().toStdString();
  std::string literal;
  std::string shown;
  const bool text = type_ == 'C' || type_ == 'M';
  int begins = 0;
  if (text) {
    shown = Trim(typed);
    const std::string value = ignoreCase_->isChecked() ? runtime::Upper(shown) : shown;
    literal = pel3dll::FilterLiteral(runtime::Value(value));
    // The length is taken after trimming. An empty value gives 0, and the field is then compared
    // whole, without SubStr.
    if (begins_) begins = static_cast<int>(shown.size());
  } else if (type_ == 'N') {
    char* end = nullptr;
    const std::string t = Trim(typed);
    const double n = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12a" leaves end on "a" and is
    // refused. Empty text needs its own test because it would read as 0. The return comes before
    // either text is changed, so the user can correct the value and insert again.
    if (t.empty() || *end != '\0') {
      pel2dll::WarningMessage("The Value Must Be A Number");
      return;
    }
    literal = pel3dll::FilterLiteral(runtime::Value(n));
    shown = t;
  } else if (type_ == 'D') {
    const runtime::Date d = runtime::CTOD(Trim(typed));
    // A blank date is shown as an empty date pattern and still goes into the expression as a date
    // literal.
    shown = d.isBlank() ? "  /  /  " : runtime::DTOC(d);
    literal = pel3dll::FilterLiteral(runtime::Value(d));
  }
  description_ += shown;
  std::vector<std::string> names;
  for (const std::string& f : column_->fields) {
    const std::string name = runtime::Upper(Trim(f));
    if (!PlainName(name)) continue;
    std::string written = (request_.serverPrefix ? "server:" : "") + name;
    // With "Smi" typed the field becomes "SubStr(NAME,1,3)", so just its first three characters
    // are compared.
    if (begins_ && begins > 0) written = "SubStr(" + written + ",1," + std::to_string(begins) + ")";
    names.push_back(written);
  }
  if (names.empty()) return;
  std::string condition;
  // A compound column joins its fields into one value before comparing, as in "SURNAME + FIRSTNAME
  // = " and the literal. Otherwise each field is tested separately and one match is enough.
  if (column_->compound) {
    for (const std::string& n : names) condition += (condition.empty() ? "" : " + ") + n;
    condition += op_ + literal;
  } else {
    std::string joined;
    for (const std::string& n : names) {
      // The value was put in upper case under the same check box, so the field must be too, or
      // mixed case data would not match.
      const std::string subject = text && ignoreCase_->isChecked() ? "Upper(" + n + ")" : n;
      // The $ operator asks whether its left side occurs in its right side, so here the literal
      // comes first, the reverse of the other comparisons.
      const std::string item = contains_ ? literal + " $ " + subject : subject + op_ + literal;
      joined += (joined.empty() ? "" : " .or. ") + item;
    }
    condition = names.size() > 1 ? "(" + joined + ")" : joined;
  }
  expression_ += condition;
  DisplayUpdate(5);
}

// Adds the same step to both texts; brackets is the change in the number open, 1 for "(", -1 for
// ")" and 0 for And and Or.
void SearchEngine::Connector(const char* text, const char* expr, int brackets, int state) {
  description_ += text;
  expression_ += expr;
  brackets_ += brackets;
  DisplayUpdate(state);
}

void SearchEngine::LeftBracketButton() { Connector("(", "(", 1, 2); }
void SearchEngine::RightBracketButton() { Connector(")", ")", -1, 6); }
void SearchEngine::AndButton() { Connector(" and ", " .and. ", 0, 3); }
void SearchEngine::OrButton() { Connector(" or ", " .or. ", 0, 3); }

// The receiver is called before the dialog closes. Without a receiver the dialog is still
// accepted, and the texts go nowhere.
void SearchEngine::FindButton() {
  if (request_.receiver != nullptr) {
    if (request_.locate) {
      request_.receiver->LocateExpressionPut(expression_, description_);
    } else {
      request_.receiver->FilterExpressionPut(expression_, description_);
    }
  }
  accept();
}

// The receiver is not called, so the condition built so far is dropped.
void SearchEngine::CancelButton() { reject(); }

}  // namespace peldll
