#pragma once
// The table-class protocol shared by every table class: the six class
// variables, the constructor's steps, the published field description and
// index list, the column formats bound when the table opens, and the record
// operations that work alike on every table (RecordGet, RecordPut,
// RecordMerge, FieldStripGet, OrderKeyNo).
//
// A table object is a row source (xbase::DataServer) over one open
// xbase::Table; table() reaches the engine's further operations (locks,
// append, zap, delimited append). Nothing here locks: a caller that changes
// a shared table takes the record or file lock first and releases it after.
//
// Construction. A table class passes its description to its base and calls
// Init() as the last step of its own constructor, so that PreInit and
// PostInit of that class run. A class meant to be derived from offers a
// protected constructor taking DeferOpen that does not call Init(); its
// subclasses call Init() themselves:
//
//   class CGStock : public dbServerCommon {
//    public:
//     explicit CGStock(const OpenArgs& a = {}) : CGStock(DeferOpen{}) { Init(a); }
//    protected:
//     explicit CGStock(DeferOpen) : dbServerCommon(Description()) {}
//   };
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "peldll/tables/column_formats.h"
#include "peldll/tables/record_array.h"
#include "peldll/tables/table_desc.h"
#include "platform/xbase/table.h"

namespace peldll {

// The constructor's optional arguments; an absent one leaves the class
// variable as the class sets it.
struct OpenArgs {
  std::optional<std::string> file = std::nullopt;  // table file, with or without folder and extension
  std::optional<bool> shared = std::nullopt;
  std::optional<bool> readOnly = std::nullopt;
  std::optional<std::string> driver = std::nullopt;
};

struct DeferOpen {};

class TableObject : public xbase::DataServer {
 public:
  ~TableObject() override;

  // --- class variables; defaults from the description, before Init runs
  std::string cDBFPath;  // folder of the table file, ends with a separator
  std::string cName;     // file name of the table
  std::string xDriver = "DBFCDX";
  bool lReadOnlyMode = false;
  bool lSharedMode = true;
  int nOrder = 1;  // order selected after opening; 0: none

  // --- the protocol's virtual operations
  // Folder of the table.
  virtual std::string PathGet() = 0;
  // The file name the class opens, from the class's own name.
  virtual std::string GetcName(std::string_view name) = 0;
  // One pair {column symbol, value} per column in column order.
  virtual RecordArray RecordGet();
  // Writes each pair whose column exists and whose value is not empty.
  virtual void RecordPut(const RecordArray& pairs);
  // As RecordPut, and only into columns that are empty in this row.
  virtual void RecordMerge(const RecordArray& pairs);
  // Copies by column name from the source's current row (see the bases).
  virtual void RecordPut2(xbase::DataServer& source) = 0;
  // The text of a column with every occurrence of `remove` taken out.
  virtual std::string FieldStripGet(std::string_view symbol, std::string_view remove);
  // Position of the current row in the current order (logical key number).
  uint32_t OrderKeyNo();

  // --- the description and what derives from it
  const TableDesc& description() const { return desc_; }
  // A new array at each call (see table_desc.h for the shapes).
  std::vector<FieldDescEntry> FieldDesc() const { return MakeFieldDesc(desc_); }
  std::vector<IndexListEntry> IndexList() const { return MakeIndexList(desc_); }
  // Set by the constructor: name = caption = help context = the class name.
  const Label& label() const { return label_; }

  // The column format bound to column pos; for a column the description
  // lacks, a plain format of the file's type, width and decimals.
  // REQUIRES: 1 <= pos <= fieldCount().
  ColumnFormat columnFormat(int pos) const;
  // The symbol column pos is reached under (its bound symbol, else its name).
  std::string columnSymbol(int pos) const;

  xbase::Table& table() { return table_; }
  const xbase::Table& table() const { return table_; }
  void close() { table_.close(); }

  // --- xbase::DataServer over the open table; fieldPos also finds aliases.
  bool isOpen() const override { return table_.isOpen(); }
  const xbase::Status& status() const override;
  int fieldCount() const override { return table_.fieldCount(); }
  const xbase::FieldSpec& field(int pos) const override { return table_.field(pos); }
  int fieldPos(std::string_view name) const override;
  runtime::Value fieldGet(int pos) override { return table_.fieldGet(pos); }
  [[nodiscard]] bool fieldPut(int pos, const runtime::Value& value) override { return table_.fieldPut(pos, value); }
  using DataServer::fieldGet;
  using DataServer::fieldPut;
  bool goTop() override { return table_.goTop(); }
  bool goBottom() override { return table_.goBottom(); }
  bool skip(long n = 1) override { return table_.skip(n); }
  bool goTo(uint32_t recno) override { return table_.goTo(recno); }
  bool eof() const override { return table_.eof(); }
  bool bof() const override { return table_.bof(); }
  uint32_t recNo() const override { return table_.recNo(); }
  uint32_t recCount() override { return table_.recCount(); }
  bool deleted() override { return table_.deleted(); }
  int orderCount() const override { return table_.orderCount(); }
  bool setOrder(int number) override { return table_.setOrder(number); }
  bool setOrder(std::string_view tagName) override { return table_.setOrder(tagName); }
  int orderNumber() const override { return table_.orderNumber(); }
  bool seek(const runtime::Value& key, bool soft = false, bool last = false) override {
    return table_.seek(key, soft, last);
  }
  bool found() const override { return table_.found(); }
  uint32_t keyNo() override { return table_.keyNo(); }
  uint32_t keyCount() override { return table_.keyCount(); }
  uint64_t changeStamp() override { return table_.changeStamp(); }
  bool goToKeyNo(uint32_t n) override { return table_.goToKeyNo(n); }

 protected:
  explicit TableObject(const TableDesc& desc);

  // The constructor's steps; run once, as the last step of the most-derived
  // constructor. Afterwards the table is open (or status() says why not),
  // columns carry their formats, every index file of the index list is open
  // with every tag it names (a missing one rebuilt from the description
  // when the table can be had exclusively for it; a damaged one, or a
  // missing one that cannot be rebuilt, fails the open with the file's name
  // and what to do), order nOrder is selected, the first row is current,
  // and PostInit has run.
  void Init(const OpenArgs& args = {});
  // Takes the file name first (GetcName) and the folder second (PathGet).
  virtual void PreInit();
  // Runs last in the constructor, also after a failed open.
  virtual void PostInit() {}
  // Opens the table file (the base class's Init); the bases decide which
  // of the values they pass on.
  virtual xbase::Status OpenTable(const std::string& path, bool shared, bool readOnly, const std::string& driver) = 0;

 private:
  class Relay;
  void BindColumns();
  // Opens every index file of the description with every tag it names, a
  // missing one first built again from the description (with the table
  // opened exclusively for the time). Otherwise the reason, naming the file
  // and what to do.
  xbase::Status OpenIndexes(bool ownFile, const std::string& tablePath);
  // An order whose key or condition names a described column the file
  // lacks (an older file): no writer can keep it, so it is not expected.
  bool OverMissingColumn(const OrderDesc& order) const;
  xbase::Status BuildOrders(const std::string& tablePath, const std::string& indexPath,
                            const std::vector<const OrderDesc*>& orders, bool fileMissing);

  const TableDesc& desc_;
  Label label_;
  xbase::Table table_;
  xbase::Status openStatus_;
  std::vector<int> boundColumn_;  // per file position: index into desc_.columns, -1 none
  std::unique_ptr<Relay> relay_;
};

}  // namespace peldll
