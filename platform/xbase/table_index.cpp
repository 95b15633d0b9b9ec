// Table: its CDX files: opening them with the table, the keys of a record,
// key maintenance on every change, re-index, zap and tag creation.
#include "platform/xbase/table_index.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/os/path_resolve.h"
#include "platform/runtime/ascii.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/expr_program.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/file_lock.h"
#include "platform/xbase/table_impl.h"

namespace xbase {

Table::Impl::Impl(Table* owner) : self(owner), rawContext(this, true), valueContext(this, false) {
  uncheckedHolder.m = this;
}
Table::Impl::~Impl() { letGoUnchecked(); }

bool KeyBytesOf(const runtime::Value& v, CdxKeyKind kind, uint16_t keyLength, std::string* out) {
  switch (kind) {
    case CdxKeyKind::kCharacter:
      if (!v.isText()) return false;
      *out = v.text().size() > keyLength ? v.text().substr(0, keyLength) : v.text();
      return true;
    case CdxKeyKind::kNumeric:
      if (!v.isNumber()) return false;
      *out = CdxNumericKey(v.number());
      return true;
    case CdxKeyKind::kDate:
      if (!v.isDate()) return false;
      *out = CdxDateKey(v.date());
      return true;
    case CdxKeyKind::kLogical:
      if (!v.isLogic()) return false;
      *out = CdxLogicalKey(v.logic());
      return true;
  }
  return false;
}

namespace {

CdxKeyKind KindOfType(char type) {
  switch (type) {
    case 'N':
      return CdxKeyKind::kNumeric;
    case 'D':
      return CdxKeyKind::kDate;
    case 'L':
      return CdxKeyKind::kLogical;
    default:
      return CdxKeyKind::kCharacter;
  }
}

char TypeOfValue(const runtime::Value& v) {
  if (v.isNumber()) return 'N';
  if (v.isDate()) return 'D';
  if (v.isLogic()) return 'L';
  if (v.isText()) return 'C';
  return 'U';
}

std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A tag's key type and width as its key expression gives them on a blank record.
struct KeyShape {
  char type = 'U';
  size_t width = 0;
};

}  // namespace

// Compiles a tag's texts against this table. The key's type decides the
// tag's key kind; a character key's width is its value's width on a blank record.
static Status CompileTag(Table::Impl& m, const std::string& tagName, const std::string& keyText,
                         const std::string& forText, Expression* key, Expression* cond, KeyShape* shape) {
  std::string error;
  std::optional<Expression> k = Expression::Compile(keyText, m.rawContext, &error);
  if (!k) return Status(Code::kExpression, "tag " + tagName + ": " + error);
  Expression c;
  if (forText.find_first_not_of(' ') != std::string::npos) {
    std::optional<Expression> e = Expression::Compile(forText, m.rawContext, &error);
    if (!e) return Status(Code::kExpression, "tag " + tagName + ": " + error);
    if (e->resultType() != 'L' && e->resultType() != 'U')
      return Status(Code::kExpression, "tag " + tagName + ": the FOR condition \"" + forText + "\" is not a condition");
    c = std::move(*e);
  }
  const std::string blank = m.blankRecord();
  m.rawContext.useBuffer(&blank, 0);
  const runtime::Value v = k->evaluate(m.rawContext);
  m.rawContext.reset();
  shape->type = k->resultType() != 'U' ? k->resultType() : TypeOfValue(v);
  if (shape->type == 'C') shape->width = v.isText() ? v.text().size() : 0;
  *key = std::move(*k);
  *cond = std::move(c);
  return Status::Ok();
}

// The field a character key consists of alone (its text the field's name),
// as wide as the key; -1 otherwise.
static int DirectField(const Table::Impl& m, const std::string& keyText, CdxKeyKind kind, uint16_t keyLength) {
  if (kind != CdxKeyKind::kCharacter) return -1;
  const size_t first = keyText.find_first_not_of(' '), last = keyText.find_last_not_of(' ');
  if (first == std::string::npos) return -1;
  const std::string name = runtime::Upper(keyText.substr(first, last - first + 1));
  for (size_t i = 0; i < m.fields.size(); ++i)
    if (m.upperNames[i] == name && m.fields[i].type == 'C' && m.fields[i].length == keyLength)
      return static_cast<int>(i);
  return -1;
}

// The number field a numeric key consists of alone (its text the field's
// name); -1 otherwise.
static int DirectNumeric(const Table::Impl& m, const std::string& keyText, CdxKeyKind kind) {
  if (kind != CdxKeyKind::kNumeric) return -1;
  const size_t first = keyText.find_first_not_of(' '), last = keyText.find_last_not_of(' ');
  if (first == std::string::npos) return -1;
  const std::string name = runtime::Upper(keyText.substr(first, last - first + 1));
  for (size_t i = 0; i < m.fields.size(); ++i)
    if (m.upperNames[i] == name && (m.fields[i].type == 'N' || m.fields[i].type == 'F')) return static_cast<int>(i);
  return -1;
}

// The number field f of a key STR(f), STR(f, w) or STR(f, w, d) whose text
// has the field's width and decimals, as wide as the key; -1 otherwise.
static int DirectNumber(const Table::Impl& m, const std::string& keyText, CdxKeyKind kind, uint16_t keyLength) {
  if (kind != CdxKeyKind::kCharacter) return -1;
  std::string text;
  for (char c : keyText)
    if (c != ' ') text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.size() < 6 || text.compare(0, 4, "STR(") != 0 || text.back() != ')') return -1;
  std::vector<std::string> args(1);
  for (size_t i = 4; i + 1 < text.size(); ++i) {
    if (text[i] == ',')
      args.emplace_back();
    else
      args.back() += text[i];
  }
  if (args.size() > 3) return -1;
  int numbers[2] = {-1, 0};  // width, decimals
  for (size_t a = 1; a < args.size(); ++a) {
    if (args[a].empty() || args[a].size() > 3 || args[a].find_first_not_of("0123456789") != std::string::npos)
      return -1;
    numbers[a - 1] = std::stoi(args[a]);
  }
  for (size_t i = 0; i < m.fields.size(); ++i) {
    const FieldSpec& f = m.fields[i];
    if (m.upperNames[i] != args[0] || (f.type != 'N' && f.type != 'F')) continue;
    // STR(n) alone is 10 wide for a whole number.
    const int width = args.size() == 1 ? (f.decimals == 0 ? 10 : -1) : numbers[0];
    if (width == f.length && numbers[1] == f.decimals && keyLength == f.length) return static_cast<int>(i);
    return -1;
  }
  return -1;
}

// Stored number text that STR() of its value at the field's width and
// decimals gives back byte for byte: right-aligned, a sign only before a
// value that is not zero, no leading zero, exactly the field's decimals and
// no more digits than a double keeps.
static bool StrGivesBack(std::string_view t, int decimals) {
  // On pointers: checked for every key of such a tag at every commit.
  const char* p = t.data();
  const char* const end = p + t.size();
  auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  while (p < end && *p == ' ') ++p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* const first = p;
  while (p < end && digit(*p)) ++p;
  const auto whole = static_cast<size_t>(p - first);
  if (whole == 0 || (whole > 1 && *first == '0')) return false;
  size_t digits = whole;
  if (decimals > 0) {
    if (p >= end || *p != '.') return false;
    const char* const from = ++p;
    while (p < end && digit(*p)) ++p;
    if (p - from != decimals) return false;
    digits += static_cast<size_t>(decimals);
  }
  if (p != end || digits > 15) return false;
  return !negative ||
         std::string_view(first, static_cast<size_t>(end - first)).find_first_not_of("0.") != std::string_view::npos;
}

// The parts of a character key joined with + (see OrderSlot::directParts),
// as wide as the key together; empty when any part is something else.
static std::vector<OrderSlot::DirectPart> DirectParts(const Table::Impl& m, const std::string& keyText, CdxKeyKind kind,
                                                      uint16_t keyLength) {
  using Part = OrderSlot::DirectPart;
  std::vector<Part> parts;
  if (kind != CdxKeyKind::kCharacter) return parts;
  std::string text;
  for (char c : keyText) {
    if (c == '"' || c == '\'' || c == '[' || c == '-' || c == '&') return parts;  // literals, aliases, macros
    if (c != ' ') text += runtime::ascii::ToUpper(c);
  }
  auto fieldNamed = [&](const std::string& name) {
    for (size_t i = 0; i < m.fields.size(); ++i)
      if (m.upperNames[i] == name) return static_cast<int>(i);
    return -1;
  };
  auto inside = [](const std::string& t, const char* fn, std::string* args) {
    const size_t n = std::strlen(fn);
    if (t.size() <= n + 1 || t.compare(0, n, fn) != 0 || t[n] != '(' || t.back() != ')') return false;
    *args = t.substr(n + 1, t.size() - n - 2);
    return args->find_first_of("()") == std::string::npos;
  };
  uint32_t width = 0;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t plus = std::min(text.find('+', from), text.size());
    const std::string t = text.substr(from, plus - from);
    from = plus + 1;
    std::string args;
    int field = -1;
    Part part{Part::Kind::kBytes, 0, 0, 0};
    if (inside(t, "UPPER", &args)) {
      field = fieldNamed(args);
      part.kind = Part::Kind::kUpper;
      if (field < 0 || m.fields[static_cast<size_t>(field)].type != 'C') return {};
    } else if (inside(t, "DTOS", &args)) {
      field = fieldNamed(args);
      part.kind = Part::Kind::kDtos;
      if (field < 0 || m.fields[static_cast<size_t>(field)].type != 'D' ||
          m.fields[static_cast<size_t>(field)].length != 8)
        return {};
    } else if (inside(t, "STR", &args)) {
      std::vector<std::string> a(1);
      for (char c : args) {
        if (c == ',')
          a.emplace_back();
        else
          a.back() += c;
      }
      if (a.size() > 3) return {};
      field = fieldNamed(a[0]);
      if (field < 0) return {};
      const FieldSpec& f = m.fields[static_cast<size_t>(field)];
      int numbers[2] = {-1, 0};  // width, decimals
      for (size_t i = 1; i < a.size(); ++i) {
        if (a[i].empty() || a[i].size() > 3 || a[i].find_first_not_of("0123456789") != std::string::npos) return {};
        numbers[i - 1] = std::stoi(a[i]);
      }
      const int w = a.size() == 1 ? (f.decimals == 0 ? 10 : -1) : numbers[0];
      if ((f.type != 'N' && f.type != 'F') || w != f.length || numbers[1] != f.decimals) return {};
      part.kind = Part::Kind::kStr;
    } else {
      field = fieldNamed(t);
      if (field < 0 || m.fields[static_cast<size_t>(field)].type != 'C') return {};
    }
    const FieldSpec& f = m.fields[static_cast<size_t>(field)];
    part.offset = m.offsets[static_cast<size_t>(field)];
    part.length = static_cast<uint32_t>(f.length);
    part.decimals = f.decimals;
    width += part.length;
    parts.push_back(part);
  }
  if (width != keyLength) return {};
  return parts;
}

// The record bytes e reads (see OrderSlot::reads) added to *reads; false
// when it reads what the record's bytes do not hold.
static bool AddReads(const Table::Impl& m, const Expression& e, std::vector<std::pair<uint32_t, uint32_t>>* reads) {
  if (e.empty()) return true;
  for (const expr::Node& n : e.program()->nodes) {
    switch (n.op) {
      case expr::Op::kField: {
        if (n.slot < 0 || static_cast<size_t>(n.slot) >= m.fields.size()) return false;
        const FieldSpec& f = m.fields[static_cast<size_t>(n.slot)];
        if (f.type == 'M' || f.type == 'G' || f.type == 'P') return false;  // the text lies in the memo file
        const uint32_t at = m.offsets[static_cast<size_t>(n.slot)];
        reads->emplace_back(at, at + static_cast<uint32_t>(f.length));
        break;
      }
      case expr::Op::kDeleted:
        reads->emplace_back(0, 1);
        break;
      case expr::Op::kToday:
        return false;
      default:  // constants, operators, pure functions, the record number (the same for both)
        break;
    }
  }
  return true;
}

namespace {

// What BuildSlots derives from a tag's texts: the same for every table of
// one alias and layout, so it is worked out once per process.
struct TagPlan {
  Expression key, condition;
  CdxKeyKind kind = CdxKeyKind::kCharacter;
  int directField = -1, directNumber = -1, directNumeric = -1;
  std::vector<OrderSlot::DirectPart> directParts;
  std::vector<std::pair<uint32_t, uint32_t>> reads;
  bool readsKnown = false;
};

// Plans by their inputs. A process opens the same few tables over and over;
// a long one meeting many layouts starts afresh now and then.
class TagPlans {
 public:
  std::shared_ptr<const TagPlan> find(const std::string& inputs) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = plans_.find(inputs);
    return it == plans_.end() ? nullptr : it->second;
  }
  void keep(std::string inputs, std::shared_ptr<const TagPlan> plan) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (plans_.size() >= kMost) plans_.clear();
    plans_.insert_or_assign(std::move(inputs), std::move(plan));
  }

 private:
  static constexpr size_t kMost = 512;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const TagPlan>> plans_;
};

TagPlans& Plans() {
  static TagPlans* const plans = new TagPlans;  // tables may still open during exit
  return *plans;
}

void AppendNumber(std::string* out, uint32_t v) { out->append(reinterpret_cast<const char*>(&v), sizeof v); }
void AppendText(std::string* out, const std::string& text) {
  AppendNumber(out, static_cast<uint32_t>(text.size()));
  *out += text;
}

// The table's part of a plan's inputs: its alias (ALIAS->NAME resolves
// against it) and every field as names resolve to it and its bytes are read.
std::string LayoutInputs(const Table::Impl& m) {
  std::string out;
  AppendText(&out, m.self->name());
  AppendNumber(&out, static_cast<uint32_t>(m.fields.size()));
  for (size_t i = 0; i < m.fields.size(); ++i) {
    const FieldSpec& f = m.fields[i];
    AppendText(&out, m.upperNames[i]);
    out += f.type;
    AppendNumber(&out, static_cast<uint32_t>(f.length));
    AppendNumber(&out, static_cast<uint32_t>(f.decimals));
    AppendNumber(&out, m.offsets[i]);
  }
  return out;
}

std::string PlanInputs(const std::string& layout, const CdxTagInfo& info) {
  std::string out = layout;
  AppendText(&out, info.key);
  AppendText(&out, info.condition);
  AppendNumber(&out, info.keyLength);
  return out;
}

}  // namespace

// Compiles a tag against m's table and works out how its keys are read.
static Status PlanTag(Table::Impl& m, const CdxTagInfo& info, TagPlan* plan) {
  KeyShape shape;
  Status s = CompileTag(m, info.name, info.key, info.condition, &plan->key, &plan->condition, &shape);
  if (!s.ok()) return s;
  plan->kind = KindOfType(shape.type);
  plan->directField = DirectField(m, info.key, plan->kind, info.keyLength);
  plan->directNumber = DirectNumber(m, info.key, plan->kind, info.keyLength);
  plan->directNumeric = DirectNumeric(m, info.key, plan->kind);
  if (plan->directField < 0 && plan->directNumber < 0 && plan->directNumeric < 0)
    plan->directParts = DirectParts(m, info.key, plan->kind, info.keyLength);
  plan->readsKnown = AddReads(m, plan->key, &plan->reads) && AddReads(m, plan->condition, &plan->reads);
  if (!plan->readsKnown) plan->reads.clear();
  return Status::Ok();
}

// Builds the slots of f's tags; on failure f keeps none.
static Status BuildSlots(Table::Impl& m, IndexFile& f) {
  m.checkUncheckedRows();  // their slots go
  f.slots.clear();
  // Names resolve only while the table is open.
  const std::string layout = m.open ? LayoutInputs(m) : std::string();
  for (size_t i = 0; i < f.cdx->tagCount(); ++i) {
    const CdxTagInfo& info = f.cdx->tag(i);
    auto slot = std::make_unique<OrderSlot>();
    std::string inputs;
    std::shared_ptr<const TagPlan> plan;
    if (m.open) {
      inputs = PlanInputs(layout, info);
      plan = Plans().find(inputs);
    }
    if (!plan) {
      auto made = std::make_shared<TagPlan>();
      Status s = PlanTag(m, info, made.get());
      if (!s.ok()) {
        f.slots.clear();
        return Status(s.code(), "\"" + f.path + "\" " + s.message());
      }
      // A type the current row told holds for that row only.
      if (m.open && !made->key.typeFromRow() && !made->condition.typeFromRow()) Plans().keep(std::move(inputs), made);
      plan = std::move(made);
    }
    slot->info.tag.name = info.name;
    slot->info.tag.key = info.key;
    slot->info.tag.condition = info.condition;
    slot->info.tag.descending = info.descending;
    slot->info.tag.unique = info.unique;
    slot->info.file = f.path;
    slot->file = &f;
    slot->tag = i;
    slot->key = plan->key;
    slot->condition = plan->condition;
    slot->kind = plan->kind;
    slot->keyLength = info.keyLength;
    slot->directField = plan->directField;
    slot->directNumber = plan->directNumber;
    slot->directNumeric = plan->directNumeric;
    slot->directParts = plan->directParts;
    slot->reads = plan->reads;
    slot->readsKnown = plan->readsKnown;
    slot->reversed = info.descending;
    f.cdx->SetKeyKind(i, slot->kind);
    slot->cursor = std::make_unique<CdxCursor>(f.cdx.get(), i);
    // The row a descent lands on is read soon after (a seek reads it at once).
    slot->cursor->SetRowHint([](void* dbf, uint32_t r) { static_cast<const DbfFile*>(dbf)->prefetchRecord(r); },
                             &m.dbf);
    f.slots.push_back(std::move(slot));
  }
  return Status::Ok();
}

std::string Table::Impl::currentOrderName() const {
  return order > 0 ? orders[static_cast<size_t>(order - 1)]->info.tag.name : std::string();
}

void Table::Impl::rebuildOrderList(const std::string& current) {
  orders.clear();
  for (auto& f : indexes)
    for (auto& s : f->slots) orders.push_back(s.get());
  order = 0;
  for (size_t i = 0; i < orders.size(); ++i)
    if (!current.empty() && orders[i]->info.tag.name == current) order = static_cast<int>(i + 1);
  cursorSynced = false;
}

Status Table::Impl::openIndexFile(const std::string& file, bool structural) {
  for (const auto& f : indexes)
    if (f->path == file) return Status::Ok();
  CdxOptions o;
  o.readOnly = options.readOnly;
  o.exclusive = !options.shared;  // checked by the share mode below before any write
  std::unique_ptr<CdxFile> cdx;
  Status s = CdxFile::Open(file, o, &cdx);
  if (!s.ok()) return s;
  if (!TryShareMode(cdx->fd(), !options.shared))
    return Status(Code::kLocked, "\"" + file + "\" is in use by another user");
  auto f = std::make_unique<IndexFile>();
  f->cdx = std::move(cdx);
  f->path = file;
  f->structural = structural;
  f->identity = FileIdentity(f->cdx->fd(), dbf.fd(), f->cdx->identity(), dbf.identity());
  // What this object's writers change in the table's own index is kept in
  // its change log, so that other openers know the change as one of ours.
  if (structural && options.shared && !options.readOnly) {
    IndexFile* kept = f.get();
    f->cdx->WatchSessions([this, kept](const CdxFile::SessionEnd& end) { keepSession(*kept, end); });
  }
  s = BuildSlots(*this, *f);
  if (!s.ok()) return s;
  const std::string keep = currentOrderName();
  indexes.push_back(std::move(f));
  rebuildOrderList(keep);
  if (options.readOnly) return Status::Ok();
  // A writer that died mid-change left the tags to whoever comes next: its
  // change mark or its pending rows, which stay in the file, so a look
  // without the lock finds them (a live writer's are its own to clear).
  IndexFile& added = *indexes.back();
  if (options.shared && !added.cdx->LeftoversNow()) return Status::Ok();
  s = added.cdx->LockWrite();
  if (s.code() == Code::kLocked) return Status::Ok();  // a writer is at work: it repairs
  if (!s.ok()) return s;
  bool rebuilt = false;
  // A pack stopped before its rows were in place marked the file first:
  // its rows moved, the rebuild below makes the tags follow them.
  bool finished = false;
  if (structural && added.cdx->Interrupted()) s = finishPack(&finished);
  if (s.ok()) s = repairIfInterrupted(added, &rebuilt);
  added.cdx->UnlockWrite();
  return s;
}

void Table::Impl::closeIndexes() {
  checkUncheckedRows();
  filterRows.part.reset();  // its cursor is on a file that goes
  orders.clear();
  indexes.clear();  // closing a CdxFile drops its locks and share mode
  order = 0;
  cursorSynced = false;
}

namespace {
// As key->assign(p, n), without the general replace: a key is the same
// length every time, so its buffer is only written over.
void PutKey(std::string* key, const char* p, size_t n) {
  key->resize(n);
  std::memcpy(key->data(), p, n);
}

// runtime::ascii::ToUpper of n bytes, eight at a time: a byte from 'a' to
// 'z' loses its 0x20 bit, every other byte (those past 0x7F too) stays.
void UpperBytes(const char* in, size_t n, char* out) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, in + i, 8);
    const uint64_t low7 = w & ~kHigh;
    const uint64_t pastZ = low7 + (0x7F - 'z') * kOnes, fromA = low7 + (0x80 - 'a') * kOnes;
    w ^= (fromA & ~pastZ & ~w & kHigh) >> 2;
    std::memcpy(out + i, &w, 8);
  }
  for (; i < n; ++i) out[i] = runtime::ascii::ToUpper(in[i]);
}

// The key of slot's direct parts from buf; false when a part's bytes are not
// what evaluating it gives (the key is then evaluated).
bool DirectKey(const OrderSlot& slot, const std::string& buf, std::string* key) {
  using Part = OrderSlot::DirectPart;
  key->resize(slot.keyLength);
  char* out = key->data();
  for (const Part& p : slot.directParts) {
    if (buf.size() < p.offset + p.length) return false;
    const char* in = buf.data() + p.offset;
    switch (p.kind) {
      case Part::Kind::kBytes:
        std::memcpy(out, in, p.length);
        break;
      case Part::Kind::kUpper:
        UpperBytes(in, p.length, out);
        break;
      case Part::Kind::kStr:
        if (!StrGivesBack(std::string_view(in, p.length), p.decimals)) return false;
        std::memcpy(out, in, p.length);
        break;
      case Part::Kind::kDtos:
        // A date that does not read back is the blank date, whose text is blanks.
        if (runtime::STOD(std::string_view(in, p.length)).isBlank())
          std::memset(out, ' ', p.length);
        else
          std::memcpy(out, in, p.length);
        break;
    }
    out += p.length;
  }
  return true;
}
}  // namespace

bool Table::Impl::keyOf(OrderSlot& slot, const std::string& buf, uint32_t r, std::string* key) {
  rawContext.useBuffer(&buf, r);
  bool has = true;
  if (!slot.condition.empty()) {
    const runtime::Value c = slot.condition.evaluate(rawContext);
    has = c.isLogic() && c.logic();
  }
  if (has && slot.directField >= 0 && buf.size() >= offsets[static_cast<size_t>(slot.directField)] + slot.keyLength) {
    PutKey(key, buf.data() + offsets[static_cast<size_t>(slot.directField)], slot.keyLength);
  } else if (has && slot.directNumber >= 0 &&
             buf.size() >= offsets[static_cast<size_t>(slot.directNumber)] + slot.keyLength &&
             StrGivesBack(std::string_view(buf).substr(offsets[static_cast<size_t>(slot.directNumber)], slot.keyLength),
                          fields[static_cast<size_t>(slot.directNumber)].decimals)) {
    PutKey(key, buf.data() + offsets[static_cast<size_t>(slot.directNumber)], slot.keyLength);
  } else if (has && slot.directNumeric >= 0 &&
             buf.size() >= offsets[static_cast<size_t>(slot.directNumeric)] +
                               fields[static_cast<size_t>(slot.directNumeric)].length) {
    const FieldSpec& f = fields[static_cast<size_t>(slot.directNumeric)];
    *key = CdxNumericKey(
        DecodeNumber(std::string_view(buf).substr(offsets[static_cast<size_t>(slot.directNumeric)], f.length)));
  } else if (has && !slot.directParts.empty() && DirectKey(slot, buf, key)) {
  } else if (has) {
    const runtime::Value v = slot.key.evaluate(rawContext);
    has = KeyBytesOf(v, slot.kind, slot.keyLength, key);
    if (has && slot.kind == CdxKeyKind::kCharacter) *key = CdxCharacterKey(*key, slot.keyLength);
  }
  rawContext.reset();
  return has;
}

// Whether a and b hold the same bytes in every range.
static bool SameBytes(const std::string& a, const std::string& b,
                      const std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
  if (&a == &b) return true;
  for (const auto& [first, end] : ranges) {
    if (end > a.size() || end > b.size()) return false;
    if (std::memcmp(a.data() + first, b.data() + first, end - first) != 0) return false;
  }
  return true;
}

void Table::Impl::keyEdits(uint32_t r, const std::string* old, const std::string& now, std::vector<KeyEdits>* edits) {
  edits->resize(indexes.size());
  for (size_t i = 0; i < indexes.size(); ++i) {
    KeyEdits& out = (*edits)[i];
    out.count = 0;
    // A row appended with its keys left for its commit has none yet.
    const bool none = indexes[i]->ownMark || indexes[i]->pendingRow;
    for (auto& slot : indexes[i]->slots) {
      if (out.count == out.list.size()) out.list.emplace_back();
      if (old && !none && slot->readsKnown && SameBytes(*old, now, slot->reads)) continue;  // its key stays
      KeyEdit& e = out.list[out.count];
      e.slot = slot.get();
      e.had = old && !none && keyOf(*slot, *old, r, &e.before);
      e.has = keyOf(*slot, now, r, &e.after);
      if (!e.had) e.before.clear();
      if (!e.has) e.after.clear();
      if (e.had == e.has && e.before == e.after) continue;
      ++out.count;
    }
  }
}

Status Table::Impl::applyKeyEdits(IndexFile& f, uint32_t r, const KeyEdits& edits) {
  for (size_t i = 0; i < edits.count; ++i) {
    const KeyEdit& e = edits.list[i];
    if (e.had) {
      Status s = f.cdx->Remove(e.slot->tag, e.before, r);
      if (s.ok() && e.slot->info.tag.unique) s = adoptUniqueKey(*e.slot, e.before, r);
      if (!s.ok() && s.code() != Code::kNotFound) return s;
    }
    if (e.has) {
      Status s = f.cdx->Insert(e.slot->tag, e.after, r);
      if (!s.ok()) return s;
    }
  }
  return Status::Ok();
}

bool Table::Impl::pendingAlive(IndexFile& f, uint32_t r) {
  if (f.pendingRow && r == recno) return true;  // our own
  // Exclusive use, or the file lock (which no record lock of anyone else
  // survives): nobody else can be at work.
  if (exclusive() || fileLock) return false;
  if (std::find(locks.begin(), locks.end(), r) != locks.end()) return false;  // its lock is ours now
  // A live appender holds its row's lock from before the row is noted until
  // its commit, and its row is at most one past the count it stamps last.
  if (r > count() + 1) return false;
  if (!dbf.tryLockRecord(r)) return true;
  dbf.unlockRecord(r);
  return false;
}

Status Table::Impl::indexDeadPending(IndexFile& f) {
  if (!f.cdx->HasPendingRows()) return Status::Ok();
  for (uint32_t r : f.cdx->PendingRows()) {
    if (pendingAlive(f, r)) continue;
    std::string buf;
    if (r <= count()) {
      Status s = loadInto(r, &buf);
      for (size_t i = 0; s.ok() && i < f.slots.size(); ++i) {
        std::string key;
        if (keyOf(*f.slots[i], buf, r, &key)) s = f.cdx->Insert(f.slots[i]->tag, key, r);
      }
      if (!s.ok()) return s;
    }
    Status s = f.cdx->RemovePendingRow(r);
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

Status Table::Impl::repairIfInterrupted(IndexFile& f, bool* rebuilt) {
  *rebuilt = false;
  if (f.ownMark) {  // ours, for the keys about to be written
    f.ownMark = false;
    f.cdx->Repaired();
    return Status::Ok();
  }
  if (!f.cdx->Interrupted()) return f.cdx->HasPendingRows() ? indexDeadPending(f) : Status::Ok();
  // Appenders note their rows under the header lock alone: held through the
  // rebuild, no row comes in between the pending rows read here and the
  // records read.
  const bool holdHeader = options.shared && !fileLock;
  Status s = holdHeader ? dbf.lockHeader() : Status::Ok();
  if (!s.ok()) return s;
  s = f.cdx->ReloadPendingRows();
  // Rows still pending with a live writer get their keys at its commit.
  rebuildSkip.clear();
  for (uint32_t r : f.cdx->PendingRows())
    if (s.ok() && pendingAlive(f, r)) rebuildSkip.push_back(r);
  const std::string keep = currentOrderName();
  if (s.ok()) s = rewriteFile(f, false);
  // Rows a stopped pack has still to move: the mark stays for the opening
  // that finishes it.
  if (s.ok() && PackNoteStands(path)) f.cdx->KeepMarked();
  if (holdHeader) dbf.unlockHeader();
  rebuildSkip.clear();
  rebuildOrderList(keep);
  *rebuilt = s.ok();
  return s;
}

namespace {
std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

// A unique tag keeps the lowest record of each key. When that record gives
// its key up, the next record holding it (if any) takes its place. A tag
// that is not unique with the same key and FOR knows every holder: its
// entries of the key give it at once. Otherwise the records after the
// leaving one (it was the lowest) are read, many at a time.
Status Table::Impl::adoptUniqueKey(OrderSlot& slot, const std::string& key, uint32_t leaving) {
  const std::string keyText = Squeezed(slot.info.tag.key), forText = Squeezed(slot.info.tag.condition);
  for (auto& f : indexes) {
    for (auto& twin : f->slots) {
      if (twin->info.tag.unique || twin->kind != slot.kind || twin->keyLength != slot.keyLength ||
          Squeezed(twin->info.tag.key) != keyText || Squeezed(twin->info.tag.condition) != forText)
        continue;
      CdxCursor c(f->cdx.get(), twin->tag);
      Status s = c.Seek(key);
      uint32_t best = 0;
      for (; s.ok() && c.Valid() && c.key() == key; s = c.Next())
        if (c.recno() != leaving && (best == 0 || c.recno() < best)) best = c.recno();
      if (!s.ok()) return s;
      return best ? slot.file->cdx->Insert(slot.tag, key, best) : Status::Ok();
    }
  }
  const uint32_t n = count();
  const uint32_t len = dbf.recordLength();
  const uint32_t per = std::max<uint32_t>(1, 65536 / std::max<uint32_t>(len, 1));
  std::string chunk, buf(len, '\0'), k;
  for (uint32_t first = leaving + 1; first <= n; first += per) {
    const uint32_t got = std::min(per, n - first + 1);
    chunk.resize(size_t{got} * len);
    Status s = dbf.readRecords(first, got, chunk.data());
    if (!s.ok()) return s;
    for (uint32_t i = 0; i < got; ++i) {
      buf.assign(chunk, size_t{i} * len, len);
      if (keyOf(slot, buf, first + i, &k) && k == key) return slot.file->cdx->Insert(slot.tag, key, first + i);
    }
  }
  return Status::Ok();
}

// The entries of slot for every record of the table (FOR applied).
Status Table::Impl::collectEntries(OrderSlot& slot, std::vector<CdxKeyEntry>* out) {
  out->clear();
  const uint32_t n = count();
  out->reserve(n);
  std::string buf, key;
  for (uint32_t r = 1; r <= n; ++r) {
    if (!rebuildSkip.empty() && std::find(rebuildSkip.begin(), rebuildSkip.end(), r) != rebuildSkip.end()) continue;
    Status s = loadInto(r, &buf);
    if (!s.ok()) return s;
    if (keyOf(slot, buf, r, &key)) out->push_back(CdxKeyEntry{key, r});
  }
  return Status::Ok();
}

// About a fifth of each leaf: a few keys per page may come in after a
// re-index before the page splits.
constexpr uint16_t kLeafReserve = 96;

static CdxNewTag NewTagOf(const OrderSlot& slot) {
  CdxNewTag t;
  t.name = slot.info.tag.name;
  t.key = slot.info.tag.key;
  t.condition = slot.info.tag.condition;
  t.keyLength = slot.keyLength;
  t.kind = slot.kind;
  t.unique = slot.info.tag.unique;
  t.descending = slot.info.tag.descending;
  t.leafReserve = kLeafReserve;
  return t;
}

// Replaces every tag of f by a new one built from the records (or empty).
Status Table::Impl::rewriteFile(IndexFile& f, bool empty) {
  std::vector<CdxNewTag> specs;
  for (const auto& slot : f.slots) specs.push_back(NewTagOf(*slot));
  Status s = f.cdx->LockWrite();
  if (!s.ok()) return s;
  // Every tag stays named until all the new ones are: a rebuild stopped
  // half-way leaves the next writer the whole list to rebuild.
  s = f.cdx->RebuildTags(
      specs,
      [&](size_t i, std::vector<CdxKeyEntry>* entries) {
        return empty ? Status::Ok() : collectEntries(*f.slots[i], entries);
      },
      !options.shared);
  if (s.ok()) f.cdx->Repaired();  // whatever an interrupted writer left is gone
  // Every row is indexed now but those left to their live writers.
  for (uint32_t r : f.cdx->PendingRows())
    if (s.ok() && std::find(rebuildSkip.begin(), rebuildSkip.end(), r) == rebuildSkip.end())
      s = f.cdx->RemovePendingRow(r);
  f.cdx->UnlockWrite();
  if (s.ok()) s = f.cdx->Refresh();
  // An opening that has the table to itself (a re-index, a pack, the setup
  // tool's repair) keeps what it made from the rows too, into a log already
  // there: the next shared opening trusts it instead of checking each tag.
  if (s.ok() && !empty && !options.shared && f.structural) keepSession(f, CdxFile::SessionEnd{.rebuilt = true});
  Status b = BuildSlots(*this, f);
  if (s.ok()) s = b;
  return s;
}

Status Table::Impl::rebuildAll() {
  const std::string keep = currentOrderName();
  Status result;
  for (auto& f : indexes) {
    Status s = rewriteFile(*f, false);
    if (result.ok()) result = s;
  }
  rebuildOrderList(keep);
  return result;
}

namespace {
// Entries of one index file up to which an emptying takes them out where
// they lie instead of building the file anew beside it.
constexpr uint64_t kEmptyInPlaceMost = 4096;
}  // namespace

Status Table::Impl::emptyInPlace(IndexFile& f, bool* done) {
  *done = false;
  Status s = f.cdx->LockWrite();
  if (!s.ok()) return s;
  // A file another writer left half-changed is built anew, never walked.
  uint64_t total = 0;
  for (size_t i = 0; s.ok() && i < f.slots.size() && !f.cdx->Interrupted() && total <= kEmptyInPlaceMost; ++i) {
    uint64_t n = 0;
    s = f.cdx->KeyCount(f.slots[i]->tag, &n);
    total += n;
  }
  if (s.ok() && !f.cdx->Interrupted() && total <= kEmptyInPlaceMost) {
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (size_t i = 0; s.ok() && i < f.slots.size(); ++i) {
      const size_t tag = f.slots[i]->tag;
      entries.clear();
      CdxCursor c(f.cdx.get(), tag);
      for (s = c.First(); s.ok() && c.Valid(); s = c.Next()) entries.emplace_back(std::string(c.key()), c.recno());
      // From the last entry back: each removal ends its leaf, no entry moves.
      for (auto e = entries.rbegin(); s.ok() && e != entries.rend(); ++e) s = f.cdx->Remove(tag, e->first, e->second);
    }
    for (uint32_t r : f.cdx->PendingRows())
      if (s.ok()) s = f.cdx->RemovePendingRow(r);
    *done = s.ok();
  }
  f.cdx->UnlockWrite();
  return s;
}

Status Table::Impl::zapIndexes() {
  const std::string keep = currentOrderName();
  Status result;
  for (auto& f : indexes) {
    // A work table emptied for each document keeps its index's pages for
    // the next fill (the free list takes them): no file made beside it and
    // renamed in every time.
    bool done = false;
    Status s = options.shared ? Status::Ok() : emptyInPlace(*f, &done);
    if (!done) s = rewriteFile(*f, true);
    if (result.ok()) result = s;
  }
  rebuildOrderList(keep);
  return result;
}

Status Table::openIndex(const std::string& file) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  std::string name = file;
  const size_t slash = name.find_last_of('/');
  if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".cdx";
  if (name.empty() || name[0] != '/') name = FolderOf(m.path) + name;
  const std::string resolved = os::ResolvePath(name);
  if (resolved.empty()) return m.status = Status(Code::kNotFound, "\"" + name + "\" does not exist");
  const bool structural = WithoutExtension(resolved) == WithoutExtension(m.path);
  return m.status = m.openIndexFile(resolved, structural);
}

Status Table::checkIndexKind() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  for (auto& f : m.indexes) {
    if (!f->structural) continue;
    const bool flagged = (m.dbf.header().flags & kFlagStructuralCdx) != 0;
    if (!f->cdx->Structural())
      return m.status = Status(Code::kCorrupt, "\"" + f->path +
                                                   "\" is made as a separate index, not as its table's structural "
                                                   "index: other programs refuse it");
    if (!flagged)
      return m.status = Status(Code::kCorrupt, "\"" + m.path + "\" does not name its structural index \"" + f->path +
                                                   "\" in its header: other programs leave it out");
  }
  return Status::Ok();
}

Status Table::markIndexKind() {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.exclusive())
    return m.status = Status(Code::kNeedsExclusive, "marking the index needs \"" + m.path + "\" exclusive");
  for (auto& f : m.indexes) {
    if (!f->structural) continue;
    Status s = f->cdx->SetStructural(true);
    if (s.ok() && (m.dbf.header().flags & kFlagStructuralCdx) == 0)
      s = m.dbf.setFlags(static_cast<uint8_t>(m.dbf.header().flags | kFlagStructuralCdx));
    if (!s.ok()) return m.status = s;
  }
  return Status::Ok();
}

Status Table::createOrder(const TagSpec& tag, const std::string& indexFile, bool asStructural) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (m.options.readOnly) return m.status = Status(Code::kReadOnly, "\"" + m.path + "\" is open read-only");
  if (!m.holdsFileOrExclusive())
    return m.status = Status(Code::kNeedsExclusive, "creating an order needs \"" + m.path + "\" exclusive or locked");
  m.flush();
  // The index file: beside the table; the structural one has its base name.
  std::string path = WithoutExtension(m.path) + ".cdx";
  if (!indexFile.empty()) {
    std::string name = indexFile;
    const size_t slash = name.find_last_of('/');
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".cdx";
    path = name[0] == '/' ? name : FolderOf(m.path) + name;
  }
  const std::string existing = os::ResolvePath(path);
  if (!existing.empty()) path = existing;
  const bool structural = WithoutExtension(path) == WithoutExtension(m.path);
  IndexFile* target = nullptr;
  for (auto& f : m.indexes)
    if (f->path == path) target = f.get();
  Status s;
  if (!target && !existing.empty()) {
    s = m.openIndexFile(path, structural);
    if (!s.ok()) return m.status = s;
    for (auto& f : m.indexes)
      if (f->path == path) target = f.get();
  }
  if (!target) {
    CdxOptions o;
    o.exclusive = !m.options.shared;
    std::unique_ptr<CdxFile> cdx;
    s = CdxFile::Create(path, structural || asStructural, o, &cdx);
    if (!s.ok()) return m.status = s;
    if (!TryShareMode(cdx->fd(), !m.options.shared))
      return m.status = Status(Code::kLocked, "\"" + path + "\" is in use by another user");
    auto f = std::make_unique<IndexFile>();
    f->cdx = std::move(cdx);
    f->path = path;
    f->structural = structural;
    target = f.get();
    m.indexes.push_back(std::move(f));
    if (structural) {
      s = m.dbf.setFlags(static_cast<uint8_t>(m.dbf.header().flags | kFlagStructuralCdx));
      if (!s.ok()) return m.status = s;
    }
  }
  const std::string keep = m.currentOrderName();
  // The tag as a slot of its own, to compute its keys.
  OrderSlot slot;
  KeyShape shape;
  s = CompileTag(m, tag.name, tag.key, tag.condition, &slot.key, &slot.condition, &shape);
  if (!s.ok()) return m.status = s;
  if (shape.type == 'U')
    return m.status = Status(Code::kExpression, "tag " + tag.name + ": the key \"" + tag.key + "\" has no type");
  slot.kind = KindOfType(shape.type);
  slot.keyLength =
      static_cast<uint16_t>(slot.kind == CdxKeyKind::kCharacter ? shape.width : CdxFixedKeyLength(slot.kind));
  if (slot.keyLength == 0 || slot.keyLength > cdx::kMaxKeyLength)
    return m.status = Status(Code::kInvalidArgument, "tag " + tag.name + ": key width " + std::to_string(shape.width) +
                                                         " is not between 1 and 240");
  slot.info.tag = tag;
  slot.info.tag.name = runtime::Upper(tag.name);
  std::vector<CdxKeyEntry> entries;
  s = m.collectEntries(slot, &entries);
  if (!s.ok()) return m.status = s;
  s = target->cdx->AddTag(NewTagOf(slot), std::move(entries));
  if (s.ok()) s = target->cdx->Refresh();
  Status b = BuildSlots(m, *target);
  if (s.ok()) s = b;
  m.rebuildOrderList(keep);
  return m.status = s;
}

}  // namespace xbase

namespace xbase {

namespace {
// A key as compared by the check: without the padding either kind of key
// may carry (blanks, NULs).
std::string_view Unpadded(std::string_view key) {
  while (!key.empty() && (key.back() == ' ' || key.back() == '\0')) key.remove_suffix(1);
  return key;
}
}  // namespace

Status Table::checkOrder(int order) {
  Impl& m = *impl_;
  if (!m.checkOpen()) return m.status;
  if (order < 1 || order > static_cast<int>(m.orders.size()))
    return Status(Code::kInvalidArgument, "no order " + std::to_string(order));
  m.flush();
  OrderSlot& slot = *m.orders[static_cast<size_t>(order - 1)];
  const std::string where = "\"" + slot.file->path + "\" order " + slot.info.tag.name;
  Status s = slot.file->cdx->Check(slot.tag);
  if (!s.ok()) return Status(Code::kCorrupt, s.message());
  std::vector<CdxKeyEntry> expected;
  s = m.collectEntries(slot, &expected);
  if (!s.ok()) return s;
  std::sort(expected.begin(), expected.end(), [](const CdxKeyEntry& a, const CdxKeyEntry& b) {
    const std::string_view ka = Unpadded(a.key), kb = Unpadded(b.key);
    return ka != kb ? ka < kb : a.recno < b.recno;
  });
  if (slot.info.tag.unique)  // the lowest record of each key
    expected.erase(
        std::unique(expected.begin(), expected.end(),
                    [](const CdxKeyEntry& a, const CdxKeyEntry& b) { return Unpadded(a.key) == Unpadded(b.key); }),
        expected.end());
  std::vector<std::pair<std::string, uint32_t>> walked;
  CdxCursor cursor(slot.file->cdx.get(), slot.tag);
  for (s = cursor.First(); s.ok() && cursor.Valid() && walked.size() <= expected.size(); s = cursor.Next())
    walked.emplace_back(std::string(Unpadded(cursor.key())), cursor.recno());
  if (!s.ok()) return Status(Code::kCorrupt, where + ": " + s.message());
  std::sort(walked.begin(), walked.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
  if (walked.size() == expected.size()) {
    for (size_t i = 0; i < walked.size(); ++i)
      if (walked[i].second != expected[i].recno || walked[i].first != Unpadded(expected[i].key))
        return Status(Code::kCorrupt, where + " holds a key of record " + std::to_string(walked[i].second) +
                                          " its records do not give");
    return Status::Ok();
  }
  const std::string more = walked.size() > expected.size() ? " or more" : "";
  return Status(Code::kCorrupt, where + " walks " + std::to_string(walked.size()) + more + " rows where its " +
                                    std::to_string(m.count()) + " records give " + std::to_string(expected.size()));
}

}  // namespace xbase
