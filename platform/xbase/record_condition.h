#pragma once
// A filter condition compiled once over a table's record layout, evaluated
// on a record's stored bytes: the fields it names are decoded where they
// lie (a text is a view of the record, a number is read from its digits),
// so a pass over a million records makes no value object and, for ASCII
// texts, no string. Its result is the expression evaluator's on the same
// record through the table's value context (texts as UTF-8), fault for
// fault: any fault makes the condition false, as a nil result hides a row.
//
// Functions and operators without a form of their own here (rare in
// filters) are evaluated through the function table on values made for the
// call, so every condition the compiler accepts compiles here too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/codepage.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/schema.h"

namespace xbase {

struct RecordLayout {
  std::vector<FieldSpec> fields;
  std::vector<uint32_t> offsets;  // of each field in the record
  CodePage codePage = CodePage::kWin1252;
  // The stored bytes of memo block `block` (0: none, empty); false when it
  // cannot be read (the memo then reads empty, as a field read does).
  std::function<bool(uint32_t block, std::string* out)> readMemo;
};

class RecordCondition {
 public:
  // condition: compiled over the table's value context (the slots are the
  // 0-based field numbers of layout).
  RecordCondition(const Expression& condition, RecordLayout layout);
  ~RecordCondition();
  RecordCondition(const RecordCondition&) = delete;
  RecordCondition& operator=(const RecordCondition&) = delete;

  // Whether the condition is true on rec, the stored bytes of record recno.
  // REQUIRES: rec holds the layout's record length. Not thread-safe (the
  // object keeps scratch buffers from one record to the next).
  bool holds(const char* rec, uint32_t recno);

  const Expression& expression() const { return expression_; }

 private:
  struct Step;
  struct Cell;
  bool eval(int index, Cell* out);
  bool field(const Step& s, Cell* out);
  bool call(Step& s, Cell* out);
  bool binary(Step& s, Cell* out);
  bool generic(Step& s, const Cell* args, Cell* out);

  // The usual filter, a field compared with a constant: decoded and
  // compared without the walk over nodes.
  bool fieldAgainstConstant(bool* holds);
  // A text constant looked for in a character field, or in its UPPER or
  // LOWER: searched in the record's bytes, folded as compared.
  bool containsInField() const;

  int containsField_ = -1;  // step of the field, when the root is such a search
  char containsFold_ = 0;   // 'U', 'L' or 0
  std::string needle_;

  Expression expression_;
  RecordLayout layout_;
  std::vector<Step> steps_;
  int simpleField_ = -1, simpleConstant_ = -1;  // step numbers, when the root is such a comparison
  const char* rec_ = nullptr;
  uint32_t recno_ = 0;
};

}  // namespace xbase
