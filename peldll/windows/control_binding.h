#pragma once
// Bindings between a window's controls and the fields of its data server:
// what GetData copies from the current record into the controls and
// SaveData writes back. A binding knows the field's structure, so a value
// that does not fit (a number too wide, a wrong type) is found before
// anything is written.
//
// Controls understood: line edits (plain or typed edits of the edit-control
// library), check boxes, combo boxes (their text), plain and rich text
// edits, spin boxes and date edits.
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/schema.h"

namespace peldll {

struct ControlBinding {
  QPointer<QWidget> control;
  std::string field;  // upper case
};

// The value a control holds, as a value of the field's type.
runtime::Value ControlValue(QWidget* control, const xbase::FieldSpec& spec);
// Shows value in the control.
void SetControlValue(QWidget* control, const runtime::Value& value, const xbase::FieldSpec& spec);
// Empty when value can be written into a field of that structure; otherwise the
// reason ("Value Too Large For Field AMOUNT").
std::string FitProblem(const runtime::Value& value, const xbase::FieldSpec& spec);

class BindingSet {
 public:
  void add(QWidget* control, std::string field);
  bool empty() const { return bindings_.empty(); }
  const std::vector<ControlBinding>& bindings() const { return bindings_; }

  // The current record's fields into the controls (unknown fields skipped).
  void load(xbase::DataServer& server) const;
  // The first problem of any binding's value (empty when all fit); the
  // control of that binding in *where.
  std::string check(xbase::DataServer& server, QWidget** where = nullptr) const;
  // Writes every binding's value into the current record; false at the
  // first field the server refuses (its status tells why).
  bool save(xbase::DataServer& server) const;

 private:
  std::vector<ControlBinding> bindings_;
};

}  // namespace peldll
