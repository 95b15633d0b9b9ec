// Table: creating a table and its indexes from a TableSpec, and checking an
// open table against one.
#include "platform/os/path_resolve.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "platform/xbase/table_impl.h"
#include "platform/xbase/table_index.h"

namespace xbase {

namespace {

std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

bool HasMemo(const std::vector<FieldSpec>& fields) {
  for (const FieldSpec& f : fields)
    if (f.type == 'M' || f.type == 'm') return true;
  return false;
}

// Expression texts compared as other engines store them: letter case and
// blanks outside quotes do not count.
std::string Canonical(std::string_view text) {
  std::string out;
  char quote = 0;
  for (char c : text) {
    if (quote) {
      out.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      out.push_back(c);
    } else if (c == '[') {
      quote = ']';
      out.push_back(c);
    } else if (c != ' ' && c != '\t') {
      out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
  }
  return out;
}

}  // namespace

Status Table::Create(const std::string& path, const TableSpec& spec, const CreateOptions& options) {
  const std::string target = os::ResolveForCreate(path);
  if (target.empty()) return Status(Code::kNotFound, "the folder of \"" + path + "\" does not exist");
  const bool memo = HasMemo(spec.fields);
  uint8_t version = options.version ? options.version : (memo ? 0xF5 : 0x03);
  if (memo && version == 0x03) return Status(Code::kInvalidArgument, "a table with memo fields cannot be version 0x03");
  if (version != 0x03 && version != 0x83 && version != 0xF5 && version != 0x30)
    return Status(Code::kNotSupported, "tables of version " + std::to_string(version) + " are not written");
  DbfHeader h;
  Status s = LayoutDbfHeader(spec.fields, version, options.codePageByte, &h);
  if (!s.ok()) return s;
  if (!options.overwrite && !os::ResolvePath(target).empty())
    return Status(Code::kExists, "\"" + target + "\" exists already");
  const std::string base = WithoutExtension(target);
  s = DbfFile::Create(target, h, options.overwrite);
  if (!s.ok()) return s;
  if (memo) {
    const bool dbt = version == 0x83;
    s = MemoFile::Create(base + (dbt ? ".dbt" : ".fpt"), dbt ? MemoFile::Kind::kDbt : MemoFile::Kind::kFpt, 64, true);
    if (!s.ok()) return s;
  }
  if (spec.indexes.empty()) return Status::Ok();
  Table t;
  OpenOptions o;
  o.shared = false;
  o.structuralIndex = false;
  s = t.open(target, o);
  if (!s.ok()) return s;
  for (const IndexSpec& index : spec.indexes) {
    for (const TagSpec& tag : index.tags) {
      s = t.createOrder(tag, index.file);
      if (!s.ok()) return s;
    }
  }
  return Status::Ok();
}

Status Table::checkStructure(const TableSpec& spec) const {
  const Impl& m = *impl_;
  if (!m.open) return Status(Code::kNotOpen, "no table is open");
  const auto differ = [&](const std::string& what) { return Status(Code::kCorrupt, "\"" + m.path + "\": " + what); };
  if (spec.fields.size() != m.fields.size())
    return differ("has " + std::to_string(m.fields.size()) + " fields, the description " +
                  std::to_string(spec.fields.size()));
  for (size_t i = 0; i < m.fields.size(); ++i) {
    const FieldSpec& want = spec.fields[i];
    const FieldSpec& have = m.fields[i];
    const char wantType = static_cast<char>(runtime::Upper(std::string(1, want.type))[0]);
    if (runtime::Upper(want.name) != runtime::Upper(have.name))
      return differ("field " + std::to_string(i + 1) + " is " + have.name + ", the description says " + want.name);
    if (wantType != have.type) return differ("field " + have.name + " has type " + std::string(1, have.type));
    const bool fixedWidth = have.type == 'M' || have.type == 'D' || have.type == 'L';
    if (!fixedWidth && (want.length != have.length || (have.type == 'N' && want.decimals != have.decimals)))
      return differ("field " + have.name + " is " + std::to_string(have.length) + "," + std::to_string(have.decimals) +
                    " wide, the description says " + std::to_string(want.length) + "," + std::to_string(want.decimals));
  }
  for (const IndexSpec& index : spec.indexes) {
    for (const TagSpec& tag : index.tags) {
      const OrderInfo* info = nullptr;
      for (const OrderSlot* o : m.orders)
        if (runtime::Upper(o->info.tag.name) == runtime::Upper(tag.name)) info = &o->info;
      if (!info) {
        if (m.orders.empty()) continue;  // no index file open: nothing to compare
        return differ("tag " + tag.name + " is missing");
      }
      if (Canonical(info->tag.key) != Canonical(tag.key))
        return differ("tag " + tag.name + " has key " + info->tag.key);
      if (Canonical(info->tag.condition) != Canonical(tag.condition))
        return differ("tag " + tag.name + " has condition " + info->tag.condition);
      if (info->tag.descending != tag.descending || info->tag.unique != tag.unique)
        return differ("tag " + tag.name + " differs in its descending or unique flag");
    }
  }
  return Status::Ok();
}

}  // namespace xbase
