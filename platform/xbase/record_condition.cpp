/*
 * Evaluates a compiled expression directly on the stored bytes of a record. The constructor turns
 * the program's nodes into steps_ of the same indexes, resolves field offsets and constants once,
 * and looks at the root for two shapes that need no tree walk. holds() sets the record, tries
 * those shortcuts, and otherwise has eval() recurse from the last node; field(), call() and
 * binary() do the work and generic() passes the rest to the shared function and operator code.
 * Evaluation writes rec_, recno_ and the steps' buffers, so one object serves one record at a
 * time.
 */
#include "platform/xbase/record_condition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/expr_functions.h"
#include "platform/xbase/expr_operators.h"
#include "platform/xbase/expr_program.h"
#include "platform/xbase/field_codec.h"

namespace xbase {

namespace {

using expr::Op;
using runtime::Value;

// The functions with a form of their own here; the rest go through the table.
enum class Native : uint8_t { kNone, kUpper, kLower, kAllTrim, kTrim, kLTrim, kEmpty, kDtos };

Native NativeOf(const char* name) {
  static const struct {
    const char* name;
    Native fn;
  } kNatives[] = {{"UPPER", Native::kUpper}, {"LOWER", Native::kLower}, {"ALLTRIM", Native::kAllTrim},
                  {"TRIM", Native::kTrim},   {"RTRIM", Native::kTrim},  {"LTRIM", Native::kLTrim},
                  {"EMPTY", Native::kEmpty}, {"DTOS", Native::kDtos}};
  for (const auto& n : kNatives) {
    if (std::strcmp(n.name, name) == 0) return n.fn;
  }
  return Native::kNone;
}

// Such bytes read the same in the code page and in UTF-8, so the callers can use them without
// conversion; an empty text passes.
bool Ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The number of a numeric field's digits when they are the plain form every
// writer uses (blanks, a sign, digits, a point, digits, blanks) with few
// enough digits that K / 10^d is exact to compute: the correctly rounded
// double, as from_chars gives it. False: the codec's general reading.
bool PlainNumber(std::string_view b, double* out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const size_t n = b.size();
  while (i < n && b[i] == ' ') ++i;
  bool negative = false;
  if (i < n && b[i] == '-') {
    negative = true;
    ++i;
  }
  uint64_t k = 0;
  int digits = 0, decimals = 0;
  const size_t start = i;
  while (i < n && b[i] >= '0' && b[i] <= '9') {
    // k may wrap on a long run of digits; the digit count still grows, and the test for more than
    // 15 digits then discards it.
    k = k * 10 + static_cast<uint64_t>(b[i] - '0');
    ++digits;
    ++i;
  }
  if (i == start) return false;
  if (i < n && b[i] == '.') {
    ++i;
    const size_t fraction = i;
    while (i < n && b[i] >= '0' && b[i] <= '9') {
      k = k * 10 + static_cast<uint64_t>(b[i] - '0');
      ++digits;
      ++decimals;
      ++i;
    }
    if (i == fraction) return false;
  }
  while (i < n && b[i] == ' ') ++i;
  // Up to 15 digits k stays below 2^53 and the power of ten is exact too, so the one division
  // rounds just once. "-12.50" gives k = 1250 and decimals = 2, hence -12.5. Anything left over,
  // such as an exponent, is refused.
  if (i != n || digits > 15 || decimals > 22) return false;
  const double v = static_cast<double>(k) / kPow10[decimals];
  *out = negative ? -v : v;
  return true;
}

}  // namespace

// A node's value while one record is evaluated. Texts are views: of the
// record, of a constant, or of the node's own scratch buffer.
struct RecordCondition::Cell {
  char type = 'U';
  bool logic = false;
  double number = 0;
  int32_t julian = 0;
  std::string_view text;
};

// What is known of one node before a record is seen, plus the buffers its texts are built in.
// scratch and memo back the views handed out in cells, so a text holds only until the same node is
// evaluated again.
struct RecordCondition::Step {
  const expr::Node* node = nullptr;
  Native native = Native::kNone;
  bool constant = false;  // kConst of a known type: value below
  Cell value;
  // kField
  char fieldType = 'U';
  uint32_t offset = 0, length = 0;
  std::string scratch;  // a text this node made (kept for the next record)
  std::string memo;
};

RecordCondition::RecordCondition(const Expression& condition, RecordLayout layout)
    : expression_(condition), layout_(std::move(layout)) {
  const expr::Program* p = expression_.program();
  if (!p) return;
  steps_.resize(p->nodes.size());
  for (size_t i = 0; i < p->nodes.size(); ++i) {
    Step& s = steps_[i];
    s.node = &p->nodes[i];
    // A slot outside the layout leaves fieldType at 'U' and length at 0, the pair by which eval()
    // recognises a field it cannot read.
    if (s.node->op == Op::kField && s.node->slot >= 0 && static_cast<size_t>(s.node->slot) < layout_.fields.size()) {
      const FieldSpec& f = layout_.fields[static_cast<size_t>(s.node->slot)];
      s.fieldType = f.type;
      s.offset = layout_.offsets[static_cast<size_t>(s.node->slot)];
      s.length = static_cast<uint32_t>(f.length);
    }
    if (s.node->op == Op::kCall) s.native = NativeOf(expr::FunctionAt(s.node->function).name);
    if (s.node->op == Op::kConst) {
      const Value& v = s.node->value;
      s.value.type = expr::TypeOf(v);
      s.value.text = v.isText() ? std::string_view(v.text()) : std::string_view();
      s.value.number = v.number();
      s.value.julian = v.date().julian();
      s.value.logic = v.logic();
      s.constant = s.value.type != 'U';
    }
  }
  const expr::Node& root = p->nodes.back();
  const bool comparison = root.op == Op::kEqual || root.op == Op::kExactEqual || root.op == Op::kNotEqual ||
                          root.op == Op::kLess || root.op == Op::kLessEqual || root.op == Op::kGreater ||
                          root.op == Op::kGreaterEqual;
  if (comparison) {
    const Step& a = steps_[static_cast<size_t>(root.args[0])];
    const Step& b = steps_[static_cast<size_t>(root.args[1])];
    const bool numeric = a.fieldType == 'N' || a.fieldType == 'F' || a.fieldType == 'D';
    if (a.node->op == Op::kField && numeric && b.constant && b.value.type == (a.fieldType == 'D' ? 'D' : 'N')) {
      simpleField_ = root.args[0];
      simpleConstant_ = root.args[1];
    }
  }
  // An ASCII needle is found in a field's UTF-8 text just where it is found
  // in the stored bytes: every code page keeps ASCII as it is and writes the
  // other bytes as sequences above 0x7F.
  if (root.op == Op::kContains) {
    const Step& k = steps_[static_cast<size_t>(root.args[0])];
    int at = root.args[1];
    char fold = 0;
    const Step* in = &steps_[static_cast<size_t>(at)];
    // An UPPER or LOWER around the field is peeled off and remembered as a fold to apply while
    // comparing, which spares copying the field for each record.
    if (in->node->op == Op::kCall && in->node->argc == 1 &&
        (in->native == Native::kUpper || in->native == Native::kLower)) {
      fold = in->native == Native::kUpper ? 'U' : 'L';
      at = in->node->args[0];
      in = &steps_[static_cast<size_t>(at)];
    }
    // An empty needle has to stay with binary(), which answers false for it, whereas a plain
    // search would find it at position 0. Memo fields stay out because the record holds only a
    // pointer to their text.
    if (k.constant && k.value.type == 'C' && !k.value.text.empty() && Ascii(k.value.text) &&
        in->node->op == Op::kField && in->fieldType == 'C') {
      containsField_ = at;
      needle_.assign(k.value.text);
      // Folding changes no byte of a needle without letters.
      bool letters = false;
      for (char c : needle_) letters = letters || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      // The needle itself is not folded: under UPPER a needle with a small letter can never match,
      // just as in eval(). For 12-3 the fold is dropped and a plain find does.
      containsFold_ = letters ? fold : 0;
    }
  }
}

// Defined here because destroying steps_ needs the full type of Step.
RecordCondition::~RecordCondition() = default;

// Reduces the field and the constant to c = -1, 0 or 1 and reads the operator from the root. For a
// field holding 7 and QTY > 5, c is 1 and the condition holds. False means no answer, and holds()
// then goes on to eval().
bool RecordCondition::fieldAgainstConstant(bool* holds) {
  const Step& f = steps_[static_cast<size_t>(simpleField_)];
  const Cell& k = steps_[static_cast<size_t>(simpleConstant_)].value;
  const std::string_view bytes(rec_ + f.offset, f.length);
  int c;
  if (f.fieldType == 'D') {
    const int32_t j = runtime::STOD(bytes).julian();
    c = j < k.julian ? -1 : (j > k.julian ? 1 : 0);
  } else {
    double v;
    // Blank or unusual digits take the codec's reading, so that this path and field() give the
    // same number.
    if (!PlainNumber(bytes, &v)) v = DecodeNumber(bytes);
    c = v < k.number ? -1 : (v > k.number ? 1 : 0);
  }
  switch (steps_.back().node->op) {
    case Op::kEqual:
    case Op::kExactEqual:
      *holds = c == 0;
      return true;
    case Op::kNotEqual:
      *holds = c != 0;
      return true;
    case Op::kLess:
      *holds = c < 0;
      return true;
    case Op::kLessEqual:
      *holds = c <= 0;
      return true;
    case Op::kGreater:
      *holds = c > 0;
      return true;
    case Op::kGreaterEqual:
      *holds = c >= 0;
      return true;
    default:
      return false;
  }
}

namespace {

// Changes ASCII letters only, as call() does for UPPER and LOWER, so the shortcut and the tree
// walk agree; bytes from 0x80 up pass unchanged. With fold 'U', 'b' (98) becomes 'B' (66).
char Folded(char c, char fold) {
  if (fold == 'U') return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  if (fold == 'L') return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  return c;
}

}  // namespace

bool RecordCondition::containsInField() const {
  const Step& f = steps_[static_cast<size_t>(containsField_)];
  const std::string_view bytes(rec_ + f.offset, f.length);
  const size_t m = needle_.size();
  if (m > bytes.size()) return false;
  if (!containsFold_) return bytes.find(needle_) != std::string_view::npos;
  for (size_t p = 0; p + m <= bytes.size(); ++p) {
    size_t i = 0;
    while (i < m && Folded(bytes[p + i], containsFold_) == needle_[i]) ++i;
    if (i == m) return true;
  }
  return false;
}

// rec must point at the whole stored record, its deletion mark first, and stay valid during the
// call, since cells view into it. recno matters only to conditions that ask for the record number.
bool RecordCondition::holds(const char* rec, uint32_t recno) {
  if (steps_.empty()) return false;
  rec_ = rec;
  recno_ = recno;
  if (containsField_ >= 0) return containsInField();
  bool simple = false;
  if (simpleField_ >= 0 && fieldAgainstConstant(&simple)) return simple;
  Cell c;
  // An expression that cannot be evaluated excludes the record, and so does one whose result is
  // not logical. The failure passes up through NOT as well: with QTY = 0 neither 1 / QTY > 2 nor
  // its negation holds.
  return eval(static_cast<int>(steps_.size()) - 1, &c) && c.type == 'L' && c.logic;
}

bool RecordCondition::field(const Step& s, Cell* out) {
  // The cast is for scratch and memo alone; steps_ itself is not const here, so writing to them is
  // allowed.
  Step& w = const_cast<Step&>(s);
  const std::string_view bytes(rec_ + s.offset, s.length);
  switch (s.fieldType) {
    case 'C':
      out->type = 'C';
      if (layout_.codePage == CodePage::kRaw || Ascii(bytes)) {
        out->text = bytes;
      } else {
        w.scratch = ToUtf8(bytes, layout_.codePage);
        out->text = w.scratch;
      }
      return true;
    case 'M': {
      out->type = 'C';
      w.memo.clear();
      // A memo counts as empty text when its read fails, whatever the reader had put in the
      // buffer, and also when the layout has no reader.
      if (layout_.readMemo && !layout_.readMemo(MemoPointer(bytes), &w.memo)) w.memo.clear();
      if (layout_.codePage != CodePage::kRaw && !Ascii(w.memo)) w.memo = ToUtf8(w.memo, layout_.codePage);
      out->text = w.memo;
      return true;
    }
    case 'N':
    case 'F':
      out->type = 'N';
      if (!PlainNumber(bytes, &out->number)) out->number = DecodeNumber(bytes);
      return true;
    case 'I':
    case 'B':
      out->type = 'N';
      out->number = DecodeField(layout_.fields[static_cast<size_t>(s.node->slot)], bytes).number();
      return true;
    case 'D':
      out->type = 'D';
      out->julian = runtime::STOD(bytes).julian();
      return true;
    case 'L':
      out->type = 'L';
      out->logic = !bytes.empty() && (bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y');
      return true;
    default:
      // Other types read as their bytes.
      out->type = 'C';
      out->text = bytes;
      return true;
  }
}

namespace {

Value ToValue(char type, bool logic, double number, int32_t julian, std::string_view text) {
  switch (type) {
    case 'C':
      return Value(std::string(text));
    case 'N':
      return Value(number);
    case 'D':
      return Value(runtime::Date(julian));
    case 'L':
      return Value(logic);
    default:
      return Value();
  }
}

// Compare of the runtime for two cells of one kind.
int CompareCells(char type, bool la, double na, int32_t ja, std::string_view ta, bool lb, double nb, int32_t jb,
                 std::string_view tb) {
  switch (type) {
    case 'C': {
      // The order is not symmetric: a left text that begins with the right one counts as equal,
      // while a left text that is a mere beginning of the right is less. "Smithson" against
      // "Smith" gives 0, "Smith" against "Smithson" gives -1, and an empty right text equals
      // anything.
      const size_t n = std::min(ta.size(), tb.size());
      const int c = n ? std::memcmp(ta.data(), tb.data(), n) : 0;
      if (c != 0) return c < 0 ? -1 : 1;
      return ta.size() < tb.size() ? -1 : 0;
    }
    case 'N':
      return na < nb ? -1 : (na > nb ? 1 : 0);
    case 'D':
      return ja < jb ? -1 : (ja > jb ? 1 : 0);
    case 'L':
      return int(la) - int(lb);
    default:
      return 0;
  }
}

// Tabs and line ends count as blank too, unlike in the trims, which cut spaces only; an empty text
// is blank.
bool IsBlankText(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

}  // namespace

// The route for whatever has no form of its own here: cells become runtime Values, the shared
// function or operator code computes, and the result becomes a cell again. The reason collected in
// why is dropped; the caller learns only that the node failed.
bool RecordCondition::generic(Step& s, const Cell* args, Cell* out) {
  const expr::Node& n = *s.node;
  Value values[expr::kMaxArgs];
  const Value* ptrs[expr::kMaxArgs];
  char types[expr::kMaxArgs];
  for (int i = 0; i < n.argc; ++i) {
    values[i] = ToValue(args[i].type, args[i].logic, args[i].number, args[i].julian, args[i].text);
    ptrs[i] = &values[i];
    types[i] = expr::TypeOf(values[i]);
  }
  Value result;
  std::string why;
  if (n.op == Op::kCall) {
    const expr::Function& f = expr::FunctionAt(n.function);
    if (!expr::CheckArguments(f, types, n.argc, true, &why) || !f.apply(ptrs, n.argc, &result, &why)) return false;
  } else {
    if (types[0] == 'U' || types[1] == 'U' || expr::BinaryType(n.op, types[0], types[1]) == 0) return false;
    if (!expr::ApplyBinary(n.op, values[0], values[1], &result, &why)) return false;
  }
  out->type = expr::TypeOf(result);
  switch (out->type) {
    case 'C':
      // result ends with this call, so its text is copied into the node's buffer before a view is
      // handed out.
      s.scratch = result.text();
      out->text = s.scratch;
      return true;
    case 'N':
      out->number = result.number();
      return true;
    case 'D':
      out->julian = result.date().julian();
      return true;
    case 'L':
      out->logic = result.logic();
      return true;
    default:
      return false;
  }
}

bool RecordCondition::call(Step& s, Cell* out) {
  const expr::Node& n = *s.node;
  Cell args[expr::kMaxArgs];
  for (int i = 0; i < n.argc; ++i) {
    if (!eval(n.args[i], &args[i])) return false;
  }
  const Cell& a = args[0];
  switch (s.native) {
    case Native::kUpper:
    case Native::kLower: {
      if (a.type != 'C') return false;
      s.scratch.assign(a.text);
      for (char& c : s.scratch) {
        c = s.native == Native::kUpper ? (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c)
                                       : (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
      }
      out->type = 'C';
      out->text = s.scratch;
      return true;
    }
    case Native::kAllTrim:
    case Native::kTrim:
    case Native::kLTrim: {
      if (a.type != 'C') return false;
      std::string_view t = a.text;
      // Trims move the ends of the view and copy nothing. For " ab " ALLTRIM first cuts to " ab"
      // (end = 2), then from start = 1 leaves "ab"; a text of blanks becomes empty.
      if (s.native != Native::kLTrim) {
        const size_t end = t.find_last_not_of(' ');
        t = end == std::string_view::npos ? std::string_view() : t.substr(0, end + 1);
      }
      if (s.native != Native::kTrim) {
        const size_t start = t.find_first_not_of(' ');
        t = start == std::string_view::npos ? std::string_view() : t.substr(start);
      }
      out->type = 'C';
      out->text = t;
      return true;
    }
    case Native::kEmpty:
      out->type = 'L';
      switch (a.type) {
        case 'C':
          out->logic = IsBlankText(a.text);
          return true;
        case 'N':
          out->logic = a.number == 0.0;
          return true;
        case 'D':
          out->logic = a.julian == 0;
          return true;
        case 'L':
          out->logic = !a.logic;
          return true;
        default:
          return false;
      }
    case Native::kDtos: {
      if (a.type != 'D') return false;
      const runtime::Date d(a.julian);
      if (d.isBlank()) {
        // Eight blanks keep the result as wide as a written date and sort before its digits.
        s.scratch.assign(8, ' ');
      } else {
        char buf[48];
        const int len = std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
        s.scratch.assign(buf, static_cast<size_t>(std::max(len, 0)));
      }
      out->type = 'C';
      out->text = s.scratch;
      return true;
    }
    case Native::kNone:
      break;
  }
  return generic(s, args, out);
}

bool RecordCondition::binary(Step& s, Cell* out) {
  const expr::Node& n = *s.node;
  Cell args[2];
  if (!eval(n.args[0], &args[0]) || !eval(n.args[1], &args[1])) return false;
  const Cell& a = args[0];
  const Cell& b = args[1];
  if (a.type == 'U' || b.type == 'U') return false;
  switch (n.op) {
    case Op::kEqual:
    case Op::kExactEqual:
    case Op::kNotEqual:
    case Op::kLess:
    case Op::kLessEqual:
    case Op::kGreater:
    case Op::kGreaterEqual: {
      // A comparison of different types fails instead of answering false, so a NOT around it does
      // not hold either.
      if (a.type != b.type) return false;
      const int c = CompareCells(a.type, a.logic, a.number, a.julian, a.text, b.logic, b.number, b.julian, b.text);
      out->type = 'L';
      switch (n.op) {
        case Op::kEqual:
          out->logic = c == 0;
          break;
        case Op::kExactEqual:
          // For text this needs the same length and bytes, where kEqual accepts a left side that
          // merely begins with the right: "Smithson" and "Smith" are kEqual but not kExactEqual.
          out->logic = a.type == 'C' ? a.text == b.text : c == 0;
          break;
        case Op::kNotEqual:
          out->logic = c != 0;
          break;
        case Op::kLess:
          out->logic = c < 0;
          break;
        case Op::kLessEqual:
          out->logic = c <= 0;
          break;
        case Op::kGreater:
          out->logic = c > 0;
          break;
        default:
          out->logic = c >= 0;
          break;
      }
      return true;
    }
    case Op::kContains:
      if (a.type != 'C' || b.type != 'C') return false;
      out->type = 'L';
      out->logic = !a.text.empty() && b.text.find(a.text) != std::string_view::npos;
      return true;
    case Op::kAdd:
    case Op::kSub:
    case Op::kMul:
    case Op::kDiv:
      if (a.type == 'N' && b.type == 'N') {
        double v = 0;
        switch (n.op) {
          case Op::kAdd:
            v = a.number + b.number;
            break;
          case Op::kSub:
            v = a.number - b.number;
            break;
          case Op::kMul:
            v = a.number * b.number;
            break;
          default:
            // Division by zero fails the node, and the test for a finite result below does the
            // same for an overflow.
            if (b.number == 0.0) return false;
            v = a.number / b.number;
            break;
        }
        if (!std::isfinite(v)) return false;
        out->type = 'N';
        out->number = v;
        return true;
      }
      if (n.op == Op::kAdd && a.type == 'C' && b.type == 'C') {
        // The operands may view this node's own scratch: join beside it.
        std::string joined;
        joined.reserve(a.text.size() + b.text.size());
        joined.append(a.text).append(b.text);
        s.scratch.swap(joined);
        out->type = 'C';
        out->text = s.scratch;
        return true;
      }
      break;
    default:
      break;
  }
  return generic(s, args, out);
}

// Returns false when the node has no usable value; out may then be partly filled, so callers look
// at it only after true.
bool RecordCondition::eval(int index, Cell* out) {
  Step& s = steps_[static_cast<size_t>(index)];
  const expr::Node& n = *s.node;
  switch (n.op) {
    case Op::kConst: {
      if (s.constant) {
        *out = s.value;
        return true;
      }
      const Value& v = n.value;
      out->type = expr::TypeOf(v);
      switch (out->type) {
        case 'C':
          out->text = v.text();
          return true;
        case 'N':
          out->number = v.number();
          return true;
        case 'D':
          out->julian = v.date().julian();
          return true;
        case 'L':
          out->logic = v.logic();
          return true;
        default:
          return false;
      }
    }
    case Op::kField:
      if (s.fieldType == 'U' && s.length == 0) return false;
      return field(s, out);
    case Op::kDeleted:
      out->type = 'L';
      out->logic = rec_[0] == '*';
      return true;
    case Op::kRecNo:
      out->type = 'N';
      out->number = static_cast<double>(recno_);
      return true;
    case Op::kToday:
      out->type = 'D';
      out->julian = runtime::Date::Today().julian();
      return true;
    case Op::kNot: {
      Cell a;
      if (!eval(n.args[0], &a) || a.type != 'L') return false;
      out->type = 'L';
      out->logic = !a.logic;
      return true;
    }
    case Op::kNeg: {
      Cell a;
      if (!eval(n.args[0], &a) || a.type != 'N') return false;
      out->type = 'N';
      out->number = -a.number;
      return true;
    }
    case Op::kAnd:
    case Op::kOr: {
      Cell a;
      if (!eval(n.args[0], &a) || a.type != 'L') return false;
      // AND ends on a false left side, OR on a true one, without touching the right. So QTY = 0 OR
      // 10 / QTY > 2 holds for QTY = 0, although its right side would fail.
      if (a.logic == (n.op == Op::kOr)) {
        out->type = 'L';
        out->logic = a.logic;
        return true;
      }
      Cell b;
      if (!eval(n.args[1], &b) || b.type != 'L') return false;
      out->type = 'L';
      out->logic = b.logic;
      return true;
    }
    case Op::kIif: {
      Cell c;
      if (!eval(n.args[0], &c) || c.type != 'L') return false;
      // Only the chosen branch is evaluated, so the other may be one that would fail for this
      // record.
      return eval(n.args[c.logic ? 1 : 2], out);
    }
    case Op::kCall:
      return call(s, out);
    default:
      return binary(s, out);
  }
}

}  // namespace xbase
