#include "peldll/tables/table_object.h"

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"

namespace peldll {

// Passes the engine's own notifications (bulk commands, appends) on to the
// clients attached to the table object.
class TableObject::Relay : public xbase::NotifyClient {
 public:
  explicit Relay(TableObject& owner) : owner_(owner) {}
  void onNotify(xbase::DataServer&, int code) override { owner_.notify(code); }

 private:
  TableObject& owner_;
};

TableObject::TableObject(const TableDesc& desc)
    : cName(desc.file), lSharedMode(desc.shared), nOrder(desc.order), desc_(desc),
      relay_(std::make_unique<Relay>(*this)) {
  table_.attach(relay_.get());
}

TableObject::~TableObject() {
  table_.detach(relay_.get());
  table_.close();
}

const xbase::Status& TableObject::status() const {
  return table_.isOpen() ? table_.status() : openStatus_;
}

void TableObject::PreInit() {
  cName = GetcName(desc_.file);
  cDBFPath = PathGet();
}

namespace {
// A folder made absolute against the current directory.
std::string AbsoluteFolder(const std::string& folder) {
  if (!folder.empty() && folder[0] == '/') return folder;
  return os::CurrentFolder() + folder;
}
}  // namespace

void TableObject::Init(const OpenArgs& args) {
  if (args.shared) lSharedMode = *args.shared;
  if (args.readOnly) lReadOnlyMode = *args.readOnly;
  if (args.driver) xDriver = *args.driver;
  PreInit();

  bool ownFile = false;
  std::string path = os::WithSeparator(cDBFPath) + cName;
  if (args.file) {
    std::string own = AbsoluteFolder(os::SplitPath(path).folder) + os::SplitPath(path).name;
    os::FileSpec spec = os::SplitPath(*args.file);
    spec.folder = AbsoluteFolder(spec.folder);
    if (spec.name.empty()) spec.name = cName;
    std::string given = spec.folder + spec.name;
    if (given == own) {
      ownFile = true;
      path = given;
    } else {
      cDBFPath = spec.folder;
      cName = spec.name;
      path = given;
    }
  }

  openStatus_ = OpenTable(path, lSharedMode, lReadOnlyMode, xDriver);
  label_ = desc_.label();
  if (table_.isOpen()) {
    BindColumns();
    bool indexed = OpenIndexes(ownFile);
    if (indexed && nOrder > 0) table_.setOrder(nOrder);
    table_.goTop();
  }
  PostInit();
}

void TableObject::BindColumns() {
  boundColumn_.assign(static_cast<size_t>(table_.fieldCount()) + 1, -1);
  for (size_t i = 0; i < desc_.columns.size(); ++i) {
    int pos = table_.fieldPos(desc_.columns[i].name);
    // A described column the file lacks stays unbound; the structure check
    // of the data-file tools reports it.
    if (pos > 0) boundColumn_[static_cast<size_t>(pos)] = static_cast<int>(i);
  }
}

bool TableObject::OpenIndexes(bool ownFile) {
  bool running = ownFile;
  for (const IndexDesc& index : desc_.indexes) {
    std::string folder = cDBFPath;
    if (running && !index.folder.empty()) folder = std::string(index.folder);
    std::string file(index.file);
    if (os::SplitPath(file).name.find('.') == std::string::npos) file += ".cdx";
    std::string found = os::FindFileNoCase(os::WithSeparator(folder) + file);
    if (found.empty()) continue;  // a missing index file is skipped silently
    running = table_.openIndex(found).ok();
  }
  return running;
}

int TableObject::fieldPos(std::string_view name) const {
  int pos = table_.fieldPos(name);
  if (pos > 0 || !table_.isOpen()) return pos;
  for (size_t p = 1; p < boundColumn_.size(); ++p) {
    int i = boundColumn_[p];
    if (i >= 0 && !desc_.columns[static_cast<size_t>(i)].symbol.empty() &&
        runtime::SameName(desc_.columns[static_cast<size_t>(i)].symbol, name)) {
      return static_cast<int>(p);
    }
  }
  return 0;
}

ColumnFormat TableObject::columnFormat(int pos) const {
  size_t p = static_cast<size_t>(pos);
  if (p < boundColumn_.size() && boundColumn_[p] >= 0) {
    return desc_.columns[static_cast<size_t>(boundColumn_[p])].format;
  }
  const xbase::FieldSpec& f = table_.field(pos);
  return ColumnFormat{{}, f.type, f.length, f.decimals, ""};
}

std::string TableObject::columnSymbol(int pos) const {
  size_t p = static_cast<size_t>(pos);
  if (p < boundColumn_.size() && boundColumn_[p] >= 0) {
    const ColumnDesc& c = desc_.columns[static_cast<size_t>(boundColumn_[p])];
    return runtime::Upper(c.symbol.empty() ? c.name : c.symbol);
  }
  return table_.field(pos).name;
}

RecordArray TableObject::RecordGet() {
  RecordArray pairs;
  int n = table_.fieldCount();
  pairs.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) pairs.emplace_back(columnSymbol(i), table_.fieldGet(i));
  return pairs;
}

void TableObject::RecordPut(const RecordArray& pairs) {
  for (const runtime::Pair& p : pairs) {
    int pos = fieldPos(p.first);
    if (pos == 0 || p.second.isEmpty()) continue;
    (void)table_.fieldPut(pos, p.second);  // a value that does not fit leaves the column as it was
  }
}

void TableObject::RecordMerge(const RecordArray& pairs) {
  for (const runtime::Pair& p : pairs) {
    int pos = fieldPos(p.first);
    if (pos == 0 || p.second.isEmpty() || !table_.fieldGet(pos).isEmpty()) continue;
    (void)table_.fieldPut(pos, p.second);  // as RecordPut
  }
}

std::string TableObject::FieldStripGet(std::string_view symbol, std::string_view remove) {
  std::string text = table_.fieldGet(fieldPos(symbol)).text();
  return remove.empty() ? text : runtime::StrTran(text, remove, "");
}

uint32_t TableObject::OrderKeyNo() { return table_.keyNo(); }

}  // namespace peldll
