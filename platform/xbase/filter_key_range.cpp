/*
 * Derives bounds on a tag's stored keys from a compiled filter condition. It walks the condition
 * down through its .AND. nodes, keeps the comparisons whose one side is the same expression tree
 * as the tag's key and whose other side is a constant, and encodes that constant as the tag stores
 * it. A comparison it cannot use is passed over, which only leaves the range wider. It keeps no
 * state between calls.
 */
#include "platform/xbase/filter_key_range.h"

#include <cstring>

#include "platform/xbase/expr_functions.h"

namespace xbase {

namespace {

using expr::Node;
using expr::Op;
using expr::Program;

bool SameTree(const Program& a, int ia, const Program& b, int ib) {
  const Node& x = a.nodes[static_cast<size_t>(ia)];
  const Node& y = b.nodes[static_cast<size_t>(ib)];
  // Equal argument counts are settled here, so the loop below can index both nodes alike.
  if (x.op != y.op || x.argc != y.argc) return false;
  switch (x.op) {
    case Op::kConst:
      return x.value.kind() == y.value.kind() && runtime::ExactEqual(x.value, y.value);
    case Op::kField:
      // Slots are compared, not names, so both programs must number the table's fields the same
      // way.
      return x.slot == y.slot;
    case Op::kCall:
      if (x.function != y.function) return false;
      break;
    default:
      break;
  }
  for (int i = 0; i < x.argc; ++i) {
    if (!SameTree(a, x.args[i], b, y.args[i])) return false;
  }
  return true;
}

// A text expression whose bytes stand where the stored text has them: a
// byte of the UTF-8 text is ASCII exactly where the stored byte is, and
// then the same.
bool KeepsBytes(const Program& p, int i) {
  const Node& n = p.nodes[static_cast<size_t>(i)];
  switch (n.op) {
    case Op::kConst:
    case Op::kField:
      return true;
    case Op::kAdd:
      // Only a text join qualifies; a sum of any other type refuses the whole key.
      return n.type == 'C' && KeepsBytes(p, n.args[0]) && KeepsBytes(p, n.args[1]);
    case Op::kCall: {
      static const char* const kKeeping[] = {"UPPER", "LOWER", "ALLTRIM", "TRIM",   "RTRIM",
                                             "LTRIM", "DTOS",  "STR",     "STRZERO"};
      const char* name = expr::FunctionAt(n.function).name;
      bool keeping = false;
      for (const char* k : kKeeping) keeping = keeping || std::strcmp(k, name) == 0;
      // One unlisted function anywhere refuses the key: UPPER(SUBSTR(NAME,1,3)) fails at SUBSTR,
      // although UPPER is listed.
      if (!keeping) return false;
      for (int a = 0; a < n.argc; ++a) {
        if (!KeepsBytes(p, n.args[a])) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

bool PrintableAscii(const std::string& s) {
  for (char c : s) {
    // Bytes from 0x80 up fail whether char is signed (below 0x20) or unsigned (above 0x7E).
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::optional<KeyRange> FilterKeyRange(const Program& condition, const Program& key, CdxKeyKind kind,
                                       uint16_t keyLength) {
  if (condition.nodes.empty() || key.nodes.empty() || kind == CdxKeyKind::kLogical) return std::nullopt;
  // A program's root is its last node, after its arguments.
  const int keyRoot = static_cast<int>(key.nodes.size()) - 1;
  const Node& keyNode = key.nodes.back();
  if (kind == CdxKeyKind::kCharacter ? !KeepsBytes(key, keyRoot) : keyNode.op != Op::kField) return std::nullopt;
  KeyRange range;
  // Only .AND. is opened up. A comparison under .OR. or .NOT. need not hold for a passing record,
  // so it must not narrow the range.
  std::vector<int> open = {static_cast<int>(condition.nodes.size()) - 1};
  while (!open.empty()) {
    const Node& n = condition.nodes[static_cast<size_t>(open.back())];
    open.pop_back();
    if (n.op == Op::kAnd) {
      open.push_back(n.args[0]);
      open.push_back(n.args[1]);
      continue;
    }
    if (n.op != Op::kEqual && n.op != Op::kExactEqual && n.op != Op::kLess && n.op != Op::kLessEqual &&
        n.op != Op::kGreater && n.op != Op::kGreaterEqual)
      continue;
    int subject = n.args[0], constant = n.args[1];
    Op op = n.op;
    if (condition.nodes[static_cast<size_t>(constant)].op != Op::kConst) {
      // A number or date constant may stand first; texts compare unevenly.
      if (kind == CdxKeyKind::kCharacter) continue;
      // The operator turns round with its sides: 100 <= CODE becomes CODE >= 100 and sets the low
      // bound. Equality reads the same both ways.
      std::swap(subject, constant);
      if (op == Op::kLess)
        op = Op::kGreater;
      else if (op == Op::kGreater)
        op = Op::kLess;
      else if (op == Op::kLessEqual)
        op = Op::kGreaterEqual;
      else if (op == Op::kGreaterEqual)
        op = Op::kLessEqual;
    }
    const Node& c = condition.nodes[static_cast<size_t>(constant)];
    if (c.op != Op::kConst || !SameTree(condition, subject, key, keyRoot)) continue;
    std::string lowKey, highKey;
    switch (kind) {
      case CdxKeyKind::kCharacter: {
        if (!c.value.isText()) continue;
        const std::string& t = c.value.text();
        // With a keyLength of 10, a 12-character constant is passed over. The continue leaves the
        // switch and takes the next open condition.
        if (t.empty() || t.size() > keyLength || !PrintableAscii(t)) continue;
        lowKey = highKey = t;
        break;
      }
      case CdxKeyKind::kNumeric: {
        if (!c.value.isNumber()) continue;
        const double v = c.value.number();
        // -0 and 0 are equal but stored apart.
        lowKey = CdxNumericKey(v == 0.0 ? -0.0 : v);
        // CODE = 0 thus spans both stored zeros.
        highKey = CdxNumericKey(v == 0.0 ? 0.0 : v);
        break;
      }
      case CdxKeyKind::kDate:
        if (!c.value.isDate()) continue;
        lowKey = highKey = CdxDateKey(c.value.date());
        break;
      default:
        continue;
    }
    // Strict comparisons count as inclusive: CODE > 100 starts at the key of 100, and the
    // condition's own test drops the equal rows.
    const bool low = op == Op::kEqual || op == Op::kExactEqual || op == Op::kGreater || op == Op::kGreaterEqual;
    const bool high = op == Op::kEqual || op == Op::kExactEqual || op == Op::kLess || op == Op::kLessEqual;
    // The highest low bound wins: CODE >= 100 .AND. CODE >= 200 starts at 200.
    if (low && (!range.low || lowKey > *range.low)) range.low = lowKey;
    // The first high bound met stays. Highs are matched as prefixes, so texts of different lengths
    // do not simply rank by string order, and any one of them already holds every passing record.
    if (high && !range.high) range.high = highKey;
  }
  if (!range.low && !range.high) return std::nullopt;
  return range;
}

}  // namespace xbase
