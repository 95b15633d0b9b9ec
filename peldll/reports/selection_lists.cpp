// The selection lists of the report centre: filling (from an array or a
// table), "All" and "Clear", the " Not Specified" entry that stands alone,
// the stored selections, the membership tests and the criteria label.
#include <QFont>
#include <QLabel>
#include <QSignalBlocker>

#include "peldll/app/small_functions.h"
#include "peldll/reports/report_centre.h"
#include "platform/runtime/strfuncs.h"

namespace peldll {

namespace {

// A list's caption is given after the window was laid out: it takes the
// room up to its list's All button (or the list's width), and a smaller
// font, a point at a time down to 6, while it is wider than that ("Sales
// Team Member" over a list of a window narrowed to a small screen).
void FitListCaption(QLabel* label, int right) {
  // The label's first point size is kept as a property, so each new caption starts from it and not
  // from the size the last one shrank to. After a long caption went from 10 to 8, a short one gets
  // 10 again.
  bool known = false;
  const int points = label->property("glassListCaptionPoints").toInt(&known);
  QFont f = label->font();
  if (known) {
    f.setPointSize(points);
  } else {
    label->setProperty("glassListCaptionPoints", f.pointSize());
  }
  label->setFont(f);
  // A right edge that is not beyond the label's left one leaves the width as it was.
  if (right > label->x()) label->resize(right - label->x(), label->height());
  // At 6 points the loop ends even if the caption is still too wide.
  while (f.pointSize() > 6 && label->sizeHint().width() > label->width()) {
    f.setPointSize(f.pointSize() - 1);
    label->setFont(f);
  }
}

}  // namespace

// Gives back the type SetListBox stored: a double becomes a number, anything else text. Without an
// item the value is empty.
runtime::Value ListItemValue(const QListWidgetItem* item) {
  if (!item) return {};
  const QVariant v = item->data(Qt::UserRole);
  if (v.typeId() == QMetaType::Double) return runtime::Value(v.toDouble());
  return runtime::Value(v.toString().toStdString());
}

QListWidget* ReportCentre::List(int n) const {
  switch (n) {
    case 1:
      return oListBox1;
    case 2:
      return oListBox2;
    case 3:
      return oListBox3;
    case 4:
      return oListBox4;
    case 5:
      return oListBox5;
    default:
      return nullptr;
  }
}

// List 5 has no label of its own and writes its caption into that of list 1.
PelFixedTextB* ReportCentre::ListText(int n) const {
  switch (n) {
    case 1:
    case 5:
      return oLISTTEXT1;
    case 2:
      return oLISTTEXT2;
    case 3:
      return oLISTTEXT3;
    case 4:
      return oLISTTEXT4;
    default:
      return nullptr;
  }
}

// An empty array returns at once, leaving the list's old entries, caption and visibility
// untouched. Otherwise n must be 1 to 5, since List and ListText give null beyond that and both
// results are used unchecked.
void ReportCentre::SetListBox(int n, const std::string& caption, runtime::Array& items, int item) {
  if (items.empty()) return;
  QListWidget* list = List(n);
  PelFixedTextB* label = ListText(n);
  // List 5 has no All and Clear buttons; for the others n - 1 is the index into the arrays.
  if (n <= 4) {
    ButtonBase* all[] = {oAllButton1, oAllButton2, oAllButton3, oAllButton4};
    ButtonBase* clear[] = {oClearButton1, oClearButton2, oClearButton3, oClearButton4};
    all[n - 1]->show();
    clear[n - 1]->show();
  }
  list->show();
  label->show();
  label->setText(QString::fromStdString(caption));
  if (n <= 4) {
    const ButtonBase* all[] = {oAllButton1, oAllButton2, oAllButton3, oAllButton4};
    // The caption ends 4 pixels before the All button.
    FitListCaption(label, all[n - 1]->x() - 4);
  } else {
    FitListCaption(label, list->geometry().right());
  }
  // The result is written back into the caller's array, which then holds the same entries as the
  // list.
  items = CheckListBoxForNotSpecified(items);
  // The list emits no signals of its own while it is emptied, refilled and positioned.
  const QSignalBlocker block(list);
  list->clear();
  for (const runtime::Value& e : items) {
    // An entry is either a {text, value} pair or a single value that serves as both: {"North", 7}
    // shows North and yields 7, while a plain 7 shows "7" and yields 7.
    const runtime::Value text = e.isArray() && !e.array().empty() ? e.array()[0] : e;
    const runtime::Value value = e.isArray() && e.array().size() > 1 ? e.array()[1] : e;
    auto* entry =
        new QListWidgetItem(QString::fromStdString(text.isText() ? text.text() : runtime::NTrim(text.number())));
    // Numbers are kept as doubles because ListItemValue tells them from text by that type.
    entry->setData(Qt::UserRole,
                   value.isNumber() ? QVariant(value.number()) : QVariant(QString::fromStdString(value.text())));
    list->addItem(entry);
  }
  // item counts from 1; 0 or a number past the end sets no current row. Only list 5 also selects
  // the row, while in lists 1 to 4 it becomes current and the selection stays as it is.
  if (item > 0 && item <= list->count()) {
    list->setCurrentRow(item - 1, n == 5 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
  }
}

void ReportCentre::SetListBox1(const std::string& c, runtime::Array& items, int item) { SetListBox(1, c, items, item); }
void ReportCentre::SetListBox2(const std::string& c, runtime::Array& items, int item) { SetListBox(2, c, items, item); }
void ReportCentre::SetListBox3(const std::string& c, runtime::Array& items, int item) { SetListBox(3, c, items, item); }
void ReportCentre::SetListBox4(const std::string& c, runtime::Array& items, int item) { SetListBox(4, c, items, item); }
void ReportCentre::SetListBox5(const std::string& c, runtime::Array& items, int item) { SetListBox(5, c, items, item); }

ReportCentre::RowText ReportCentre::FieldText(const std::string& field) {
  // The field name is captured by copy, so the function may outlive the argument.
  return [field](xbase::DataServer& s) { return s.fieldGet(field).text(); };
}

// Collects {display text, value} pairs over the whole table and passes them to one control. The
// table is left with the order set here and, unless it was empty, at its end.
void ReportCentre::SetListBoxDB(const std::string& caption, xbase::DataServer& table, const std::string& order,
                                const RowText& display, const std::string& valueField, int item, int target) {
  // Without an order the records are counted, with one its keys. A count of 0 leaves the control
  // as it was.
  uint32_t count = 0;
  if (order.empty()) {
    table.setOrder(0);
    count = table.recCount();
  } else {
    table.setOrder(order);
    count = table.keyCount();
  }
  table.goTop();
  if (count == 0) return;
  runtime::Array pairs;
  for (; !table.eof(); table.skip(1)) {
    pairs.emplace_back(runtime::Array{runtime::Value(runtime::AllTrim(display(table))), table.fieldGet(valueField)});
  }
  switch (target) {
    case 1:
      SetListBox1(caption, pairs, item);
      break;
    case 2:
      SetListBox2(caption, pairs, item);
      break;
    case 3:
      SetListBox3(caption, pairs, item);
      break;
    case 4:
      SetListBox4(caption, pairs, item);
      break;
    // Targets 5 and 6 are the combo boxes, so list 5 cannot be filled through this method.
    case 5:
      SetComboBox1(caption, pairs, item);
      break;
    case 6:
      SetComboBox2(caption, pairs, item);
      break;
    default:
      break;
  }
}

void ReportCentre::SelectAllOf(QListWidget* list) {
  const QSignalBlocker block(list);
  // Row 0 is the entry that stands alone, so All selects the rest and deselects it: of four rows,
  // 1 to 3 end up selected. A list of one row ends with nothing selected.
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(i > 0);
}

// The counterpart of All: row 0 alone is left selected, and an empty list stays empty.
void ReportCentre::ClearOf(QListWidget* list) {
  const QSignalBlocker block(list);
  list->clearSelection();
  if (list->count() > 0) list->item(0)->setSelected(true);
}

void ReportCentre::AllButton1() { SelectAllOf(oListBox1); }
void ReportCentre::AllButton2() { SelectAllOf(oListBox2); }
void ReportCentre::AllButton3() { SelectAllOf(oListBox3); }
void ReportCentre::AllButton4() { SelectAllOf(oListBox4); }
void ReportCentre::ClearButton1() { ClearOf(oListBox1); }
void ReportCentre::ClearButton2() { ClearOf(oListBox2); }
void ReportCentre::ClearButton3() { ClearOf(oListBox3); }
void ReportCentre::ClearButton4() { ClearOf(oListBox4); }

void ReportCentre::ListBoxSelect(QWidget* control) {
  ReportCentreBase::ListBoxSelect(control);
  for (int n = 1; n <= 5; ++n) {
    QListWidget* list = List(n);
    if (control != list) continue;
    // Row 0 gives way whenever anything else is selected with it, even if it was the one clicked
    // last. Signals are blocked so that this correction does not set off another selection change
    // from the list.
    if (list->count() > 0 && list->item(0)->isSelected() && list->selectedItems().size() > 1) {
      const QSignalBlocker block(list);
      list->item(0)->setSelected(false);
    }
    return;
  }
}

// The values come in row order, not in the order of the clicks.
runtime::Array ReportCentre::ListBoxSelection(QListWidget* list) const {
  runtime::Array values;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) values.push_back(ListItemValue(list->item(i)));
  }
  // A single-selection list may have a current row that is not selected; that row then counts as
  // the choice.
  if (values.empty() && list->selectionMode() == QAbstractItemView::SingleSelection && list->currentItem()) {
    values.push_back(ListItemValue(list->currentItem()));
  }
  return values;
}

// Each of these five reads the screen and stores the result for the IsInList method of the same
// number. Until it is called again, those tests go by the older selection.
runtime::Array ReportCentre::ListBoxSelection1() { return aListBoxSelection1 = ListBoxSelection(oListBox1); }
runtime::Array ReportCentre::ListBoxSelection2() { return aListBoxSelection2 = ListBoxSelection(oListBox2); }
runtime::Array ReportCentre::ListBoxSelection3() { return aListBoxSelection3 = ListBoxSelection(oListBox3); }
runtime::Array ReportCentre::ListBoxSelection4() { return aListBoxSelection4 = ListBoxSelection(oListBox4); }
runtime::Array ReportCentre::ListBoxSelection5() { return aListBoxSelection5 = ListBoxSelection(oListBox5); }

bool ReportCentre::IsInList(const runtime::Value& v, const runtime::Array& selection) const {
  // The qualified name reaches the free function; without it the call would find this member again
  // and never end.
  return peldll::IsInList(v, selection);
}
bool ReportCentre::IsInList1(const runtime::Value& v) const { return IsInList(v, aListBoxSelection1); }
bool ReportCentre::IsInList2(const runtime::Value& v) const { return IsInList(v, aListBoxSelection2); }
bool ReportCentre::IsInList3(const runtime::Value& v) const { return IsInList(v, aListBoxSelection3); }
bool ReportCentre::IsInList4(const runtime::Value& v) const { return IsInList(v, aListBoxSelection4); }
bool ReportCentre::IsInList5(const runtime::Value& v) const { return IsInList(v, aListBoxSelection5); }

void ReportCentre::SetListBoxReportLabel() {
  cListBoxReportLabel.clear();
  // List 5 takes no part in the label, and lists without entries are skipped. With North chosen in
  // the first list and two entries in a second captioned Products, the label reads "North -
  // Selected Products".
  for (int n = 1; n <= 4; ++n) {
    QListWidget* list = List(n);
    if (list->count() == 0) continue;
    if (!cListBoxReportLabel.empty()) cListBoxReportLabel += " - ";
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    const std::string caption = ListText(n)->text().toStdString();
    const runtime::Value first = chosen.isEmpty() ? runtime::Value() : ListItemValue(chosen.front());
    // A first chosen value of numeric 0 reads as "All", just as no choice does; a text "0" does
    // not.
    if (chosen.isEmpty() || (first.isNumber() && first.number() == 0)) {
      cListBoxReportLabel += "All " + caption;
    } else if (chosen.size() == 1) {
      cListBoxReportLabel += chosen.front()->text().toStdString();
    } else {
      cListBoxReportLabel += "Selected " + caption;
    }
  }
}

}  // namespace peldll
