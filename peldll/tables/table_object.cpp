#include "peldll/tables/table_object.h"

#include <algorithm>
#include <cctype>

#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"
#include "platform/runtime/symbol.h"
#include "platform/xbase/read_failure.h"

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
    : cName(desc.file),
      lSharedMode(desc.shared),
      nOrder(desc.order),
      desc_(desc),
      relay_(std::make_unique<Relay>(*this)) {
  table_.attach(relay_.get());
}

TableObject::~TableObject() {
  table_.detach(relay_.get());
  table_.close();
}

const xbase::Status& TableObject::status() const { return table_.isOpen() ? table_.status() : openStatus_; }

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
    // A table whose index is missing or unusable is not opened half: its
    // appends and changes would never reach the index.
    xbase::Status indexed = OpenIndexes(ownFile, path);
    if (!indexed.ok()) {
      table_.close();
      openStatus_ = indexed;
      // Not open, so it would read as empty: the command must not go on
      // from it (read_failure.h).
      if (lSharedMode) xbase::NoteReadFailure({table_.name(), os::SplitPath(path).folder, indexed, true});
    } else {
      BindColumns();
      if (nOrder > 0 && table_.orderCount() > 0) table_.setOrder(nOrder);
      table_.goTop();
    }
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

namespace {
// The index file an IndexList element names, in folder: ".cdx" added to a
// name without extension.
std::string IndexFileName(const IndexDesc& index) {
  std::string file(index.file);
  if (os::SplitPath(file).name.find('.') == std::string::npos) file += ".cdx";
  return file;
}

std::string Advice(const std::string& folder) {
  return " - Close The Program On Every Workstation And Run \"glass-setup --repair " + folder + "\" To Rebuild It";
}
// A work table of the report folder is the program's own: made again when it goes.
std::string Advise(const TableDesc& desc, const std::string& folder) {
  if (desc.folder == Folder::Report) return " - Delete The Work Table With Its Index And Run The Report Again";
  return Advice(folder);
}
}  // namespace

bool TableObject::OverMissingColumn(const OrderDesc& order) const {
  const std::string text = std::string(order.key) + " " + std::string(order.condition);
  std::string word;
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word.push_back(c);
      continue;
    }
    if (!word.empty() && c != '(' && desc_.ColumnPos(word) > 0 && table_.fieldPos(word) == 0) return true;
    word.clear();
  }
  return false;
}

xbase::Status TableObject::BuildOrders(const std::string& tablePath, const std::string& indexPath,
                                       const std::vector<const OrderDesc*>& orders, bool fileMissing) {
  const std::string name = os::SplitPath(indexPath).name;
  const std::string folder = os::SplitPath(tablePath).folder;
  const std::string what =
      fileMissing ? name + " Is Missing" : name + " Lacks The Order " + std::string(orders[0]->tag);
  if (table_.readOnly())
    return xbase::Status(xbase::Code::kNotFound, what + " And The Table Is Open Read-Only" + Advise(desc_, folder));
  const bool shared = table_.shared();
  if (shared) {
    // Nobody else may write the table while its index is built, or their
    // changes would miss it: the build needs the table to itself.
    table_.close();
    xbase::Status alone = OpenTable(tablePath, false, false, xDriver);
    if (!alone.ok()) {
      return xbase::Status(xbase::Code::kNotFound,
                           what + " And Cannot Be Rebuilt While The Table Is In Use" + Advise(desc_, folder));
    }
  }
  xbase::Status built;
  for (const OrderDesc* o : orders) {
    xbase::TagSpec tag{std::string(o->tag), std::string(o->key), std::string(o->condition), !o->ascending, o->unique};
    built = table_.createOrder(tag, indexPath);
    // An order over a column an older file lacks cannot be kept by anyone:
    // the structure check names the column.
    if (built.code() == xbase::Code::kExpression) built = xbase::Status::Ok();
    if (!built.ok()) break;
  }
  table_.close();
  xbase::Status again = OpenTable(tablePath, lSharedMode, lReadOnlyMode, xDriver);
  if (!built.ok())
    return xbase::Status(built.code(),
                         what + " And Could Not Be Rebuilt (" + built.message() + ")" + Advise(desc_, folder));
  return again;
}

xbase::Status TableObject::OpenIndexes(bool ownFile, const std::string& tablePath) {
  // Whatever is missing is built once, and the files are opened again from
  // the start (the build reopens the table).
  std::vector<std::string> builtOnce;
  for (size_t round = 0; round <= desc_.indexes.size(); ++round) {
    bool running = ownFile;
    bool rebuilt = false;
    for (const IndexDesc& index : desc_.indexes) {
      std::string folder = cDBFPath;
      if (running && !index.folder.empty()) folder = std::string(index.folder);
      // Absolute, so that the engine, which takes a relative index name
      // beside the table, does not join the table's folder a second time.
      const std::string wanted = os::WithSeparator(AbsoluteFolder(folder)) + IndexFileName(index);
      const std::string found = os::FindFileNoCase(wanted);
      std::vector<const OrderDesc*> missing;
      if (!found.empty()) {
        xbase::Status opened = table_.openIndex(found);
        // Locked past the wait by another writing its keys: in use, not damaged.
        if (opened.code() == xbase::Code::kLocked)
          return xbase::Status(opened.code(), os::SplitPath(found).name + " Is In Use - Please Try Again");
        if (!opened.ok()) {
          return xbase::Status(opened.code(), os::SplitPath(found).name + " Cannot Be Used (" + opened.message() + ")" +
                                                  Advise(desc_, os::SplitPath(tablePath).folder));
        }
      }
      for (const OrderDesc& o : index.orders) {
        bool present = false;
        for (int i = 1; i <= table_.orderCount() && !present; ++i) {
          present = runtime::SameName(table_.orderInfo(i).tag.name, o.tag);
        }
        if (!present && !OverMissingColumn(o)) missing.push_back(&o);
      }
      running = true;
      if (missing.empty()) continue;
      if (std::find(builtOnce.begin(), builtOnce.end(), wanted) != builtOnce.end()) {
        continue;  // left out when it was built: an order the file cannot hold
      }
      builtOnce.push_back(wanted);
      // The index is derived from the table alone, so what is missing is built again.
      xbase::Status built = BuildOrders(tablePath, found.empty() ? wanted : found, missing, found.empty());
      if (!built.ok()) return built;
      rebuilt = true;
      break;
    }
    if (!rebuilt) return xbase::Status::Ok();
  }
  return xbase::Status::Ok();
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
