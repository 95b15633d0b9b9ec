#pragma once
// Bindings between a window's controls and the fields of its data server:
// what GetData copies from the current record into the controls and
// SaveData writes back. A binding knows the field's structure, so a value
// that does not fit (a number too wide, a wrong type) is found before
// anything is written.
//
// A save writes only what the user changed: the load remembers, per
// binding, the field's value and what the control showed; under the lock
// the save compares the record with what was loaded, so a field another
// workstation saved meanwhile stays, and one changed both there and here
// is told instead of overwritten.
//
// Controls understood: line edits (plain or typed edits of the edit-control
// library), check boxes, combo boxes (their text; the chosen item's data
// when marked by StoreItemData and the items carry data), plain and rich text edits, spin boxes and
// date edits.
#include <QComboBox>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/field_fit.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"

namespace peldll {

struct ControlBinding {
  QPointer<QWidget> control;
  std::string field;  // upper case
  // Kept by BindingSet::load and saved: whether the binding was loaded,
  // the field's value then and the control's value right after.
  bool loaded = false;
  runtime::Value stored{};
  runtime::Value shown{};
};

// The combo box stands for the chosen item's data (none chosen: the
// field's empty value), shown by the item whose data the field holds. A
// stored value none of a combo box's items stands for is shown as no item
// and read back as stored until the user picks one (SetControlValue).
void StoreItemData(QComboBox* box);
// A drop-down list of a code table's pairs ({text, code}), a blank first
// item standing for 0; a pair whose code is not a number, and with
// plainTexts a plain text, stands for its place in the table.
QComboBox* CodeTableCombo(QWidget* parent, const char* name, const runtime::Array& pairs, bool plainTexts);
// The value a control holds, as a value of the field's type.
runtime::Value ControlValue(QWidget* control, const xbase::FieldSpec& spec);
// Shows value in the control.
void SetControlValue(QWidget* control, const runtime::Value& value, const xbase::FieldSpec& spec);
// Why what the control shows cannot go into a field of that structure: a
// date edit's text that is no date ("Not A Date: 31/02/2026 - Dates Are
// dd/mm/yyyy"), a number below zero in an edit that takes no minus, else
// FitProblem of its value; empty when it fits.
std::string ControlProblem(QWidget* control, const xbase::FieldSpec& spec);
// A date text with no digits ("  /  /    "): the blank date.
bool IsBlankDateText(std::string_view text);
// Two values of one column are the same (texts without trailing blanks).
bool SameValue(const runtime::Value& a, const runtime::Value& b);
// The text told when fields the user changed ("CUT, SHEETS") were saved by
// another workstation since the load.
std::string ChangedElsewhereText(std::string_view fields);

// What the user reads as a control's name: the caption of the label that
// names it (its buddy, or the label left of it in its grid or form), without
// "&" and the closing ":"; field when no label names it.
std::string ControlCaption(const QWidget* control, std::string_view field);

class BindingSet {
 public:
  void add(QWidget* control, std::string field);
  bool empty() const { return bindings_.empty(); }
  const std::vector<ControlBinding>& bindings() const { return bindings_; }

  // The current record's fields into the controls (unknown fields skipped);
  // remembers what was loaded.
  void load(xbase::DataServer& server);
  // The first problem of any binding's value (empty when all fit); the
  // control of that binding in *where.
  std::string check(xbase::DataServer& server, QWidget** where = nullptr) const;
  // Whether the user changed the control since the load (a binding never
  // loaded, as in add mode, counts as changed).
  bool changed(const ControlBinding& b, xbase::DataServer& server) const;
  // Under the lock, before anything is written: the text to tell for the
  // bindings the user changed whose fields the record no longer holds as
  // loaded, named by their captions (empty when none), the first one's control in *where. Those
  // bindings then take the record's values as loaded, so that saving again
  // writes the user's.
  std::string conflict(xbase::DataServer& server, QWidget** where = nullptr);
  // Writes the value of every changed binding into the current record;
  // false at the first field the server refuses (its status tells why).
  bool save(xbase::DataServer& server) const;
  // After a committed save: the record and the controls as they are now
  // count as loaded.
  void saved(xbase::DataServer& server);
  // After a refill: the bindings of the controls kept (those typed into)
  // count as before loaded them.
  template <typename Kept>
  void keepLoaded(const BindingSet& before, Kept kept) {
    for (ControlBinding& b : bindings_) {
      if (!b.control || !kept(b.control.data())) continue;
      for (const ControlBinding& old : before.bindings_) {
        if (old.control == b.control && old.field == b.field) {
          b.loaded = old.loaded;
          b.stored = old.stored;
          b.shown = old.shown;
        }
      }
    }
  }

 private:
  std::vector<ControlBinding> bindings_;
};

}  // namespace peldll
