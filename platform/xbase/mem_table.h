#pragma once
// xbase::MemTable: rows held in memory behind the interface of a table (the
// grid kit's array server): columns from FieldSpecs, append, field get and
// put, delete and recall, orders on key expressions with seek, a filter,
// locate, and notifications. Nothing is written to disk or locked.
//
// Contract, as xbase::Table keeps it:
// - An object built from an invalid structure is not open and fails every
//   call harmlessly (false, 0, nil; status kNotOpen after the first).
// - A failing call leaves its reason in status(); a succeeding call that
//   returns bool clears it.
// - Values: C is kept cut or blank-padded to its width (counted in
//   characters of the UTF-8 text); N is kept rounded to its decimals (the
//   width is not enforced: nothing fixed-width is written); D, L as given;
//   M any text. Nil puts the blank of the type.
// - Expressions (keys, conditions, filter, locate) name the columns as
//   NAME or server:NAME.
// - Moves notify kNotifyRecordChange; fieldPut kNotifyFieldChange; append
//   kNotifyAppend; deleteRecord kNotifyDelete; recall kNotifyRecordChange;
//   orders, filter, zap and pack kNotifyFileChange.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"
#include "platform/xbase/expr_context.h"
#include "platform/xbase/expr_expression.h"
#include "platform/xbase/mem_order.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/status.h"

namespace xbase {

class MemTable final : public DataServer {
 public:
  // Columns from fields (names compared case-insensitively). Open unless a
  // name is empty or repeated, or a type is not C, N, D, L or M. No rows;
  // EOF and BOF.
  explicit MemTable(std::vector<FieldSpec> fields);
  ~MemTable() override;

  bool isOpen() const override { return open_; }
  const Status& status() const override { return status_; }

  // --- structure
  int fieldCount() const override;
  const FieldSpec& field(int pos) const override;
  int fieldPos(std::string_view name) const override;
  const std::vector<FieldSpec>& fields() const { return fields_; }

  // --- values (see the contract above). fieldPut fails at EOF, on a
  // position out of range and on a value of the wrong type.
  runtime::Value fieldGet(int pos) override;
  [[nodiscard]] bool fieldPut(int pos, const runtime::Value& value) override;
  using DataServer::fieldGet;
  using DataServer::fieldPut;

  // --- navigation in the current order, past deleted rows while
  // DeletedHidden() and past rows the filter rejects (see DataServer).
  bool goTop() override;
  bool goBottom() override;
  bool skip(long n = 1) override;
  // Any row by number, whatever the order, filter or deleted flag.
  bool goTo(uint32_t recno) override;
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }
  uint32_t recNo() const override;
  uint32_t recCount() override;
  bool deleted() override;

  // --- changes
  // Appends a blank row; it becomes current.
  [[nodiscard]] bool append();
  // Appends a row from values in column order (each put as fieldPut does;
  // fewer values leave the rest blank). On a bad value the row stays with
  // the values put so far, and false.
  [[nodiscard]] bool appendRow(const std::vector<runtime::Value>& values);
  [[nodiscard]] bool deleteRecord();
  [[nodiscard]] bool recall();
  // Removes every row: EOF. Orders and filter stay.
  bool zap();
  // Removes the deleted rows (record numbers close up) and goes to the top.
  bool pack();

  // --- orders (1..orderCount(), 0 = natural order)
  // Builds an order on tag.key over every row (rows for which tag.condition
  // fails are left out; a unique tag keeps the first row of a key), replacing
  // an order of the same name (first 10 characters, case-insensitive), and
  // makes it current. Keys follow every later change of a row. tag.descending
  // walks it from the highest key. The row pointer does not move; call
  // goTop(). kExpression when a text does not compile or a row's key does
  // not evaluate; no order is made then.
  Status createOrder(const TagSpec& tag);
  // Drops every order: natural order.
  void clearOrders();
  int orderCount() const override;
  bool setOrder(int number) override;
  bool setOrder(std::string_view tagName) override;
  int orderNumber() const override;
  // Walks the current order backwards from now on (a descending tag then
  // walks ascending). False in natural order.
  bool setDescending(bool descending);
  bool descending() const;

  // Seeks key in the current order, as Table::seek does: a text matches
  // keys that begin with it (blanks included), other values equal keys;
  // found: the first match in the walk direction (last: the last one)
  // becomes current, true; not found: soft goes to the first row after the
  // sought value in the walk direction (EOF when none), otherwise EOF;
  // false both ways. Hidden rows are passed over. Natural order, or a value
  // of another type than the key: false with kInvalidArgument.
  bool seek(const runtime::Value& key, bool soft = false, bool last = false) override;
  bool found() const override { return found_; }
  // Position of the current row in the walk of the current order (1-based;
  // 0 at EOF or for a row outside the order); the record number in natural
  // order.
  uint32_t keyNo() override;
  // Rows in the current order, hidden ones included; recCount() in natural order.
  uint32_t keyCount() override;

  // --- filter and locate
  // Rows for which expr is false are hidden from navigation and seek.
  // Blank expr clears. The row pointer does not move; call goTop().
  Status setFilter(std::string_view expr);
  void clearFilter();
  const std::string& filter() const { return filterText_; }
  // Goes to the first visible row (current order) for which expr holds;
  // EOF and false when none.
  bool locate(std::string_view expr);
  // The next such row after the current one.
  bool continueLocate();

 private:
  // The rows are kept by column, so that a table of a million rows costs
  // what its values do and an append allocates nothing but the columns'
  // growth: numbers (8 bytes a row), dates (4) and logicals (1) as they
  // stand, C and M values (4) as the number of their text in texts_, where
  // each distinct text is kept once (C without its trailing blanks, put back
  // on reading). A text a put replaces stays there until zap.
  struct Column {
    std::vector<double> numbers;  // N
    std::vector<int32_t> dates;   // D (julian)
    std::vector<uint8_t> logics;  // L
    std::vector<uint32_t> texts;  // C and M
    uint32_t lastText = 0;        // the text put last: a run's rows repeat it
  };

  // What expressions see: the row `row` (the blank row when it is rows_.size()).
  class RowContext final : public EvalContext {
   public:
    explicit RowContext(const MemTable& table) : table_(table) {}
    uint32_t row = 0;
    int resolveField(std::string_view alias, std::string_view name) const override;
    char fieldType(int slot) const override;
    runtime::Value fieldValue(int slot) const override;
    bool isDeleted() const override;
    uint32_t recordNumber() const override;

   private:
    const MemTable& table_;
  };

  bool fail(Code code, std::string message);
  bool succeed();
  bool checkOpen();
  bool checkRow();
  runtime::Value blank(size_t column) const;
  // Puts value into column of row as the contract keeps it (C fitted to its
  // width, N rounded, nil the blank); false, with the status, when it is of
  // another type.
  bool put(uint32_t row, size_t column, const runtime::Value& value);
  // The value of column in row, as put kept it.
  runtime::Value value(uint32_t row, size_t column) const;
  // The number of text in texts_, added when new.
  uint32_t textId(std::string_view text);
  size_t rowCount() const { return deleted_.size(); }
  Status compileCondition(std::string_view text, Expression* out);
  bool holds(const Expression& e, uint32_t row);

  // Keys of row in every order (after it changed or was appended).
  void rekey(uint32_t row);
  // Keys of every row; with strict, the first row whose key does not
  // evaluate stops it with kExpression (otherwise that row is left out).
  Status rebuild(MemOrder& order, bool strict);
  MemOrder* current();
  bool reversed() const;

  // Walk of the current order (rows 0-based); false at the end.
  bool walkFirst(uint32_t* row);
  bool walkLast(uint32_t* row);
  bool walkNext(uint32_t from, uint32_t* row);
  bool walkPrev(uint32_t from, uint32_t* row);
  bool visible(uint32_t row);
  // The first visible row from *row on (inclusive), forwards or backwards.
  bool settle(uint32_t* row, bool forward);
  void stand(uint32_t row);
  void setEof();
  void moved() { notify(kNotifyRecordChange); }
  // From entry index (ascending order) on, upwards or downwards, the first
  // entry whose row is visible.
  std::optional<size_t> visibleEntry(const MemOrder& order, std::ptrdiff_t index, bool up);
  void top();
  bool locateFrom(bool fromTop);
  void addRow();

  bool open_ = false;
  Status status_;
  std::vector<FieldSpec> fields_;
  std::vector<Column> columns_;
  std::vector<uint8_t> deleted_;   // one a row: the row count
  std::deque<std::string> texts_;  // 0 is the empty text
  std::unordered_map<std::string_view, uint32_t> textIds_;
  // Texts met lately, by their hash: most of a report's texts are few and
  // answer here, away from the map's scattered nodes.
  std::array<uint32_t, 4096> recentTexts_{};
  RowContext ctx_{*this};

  uint32_t cur_ = 0;  // 0-based row; meaningless at EOF
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;

  struct Order {
    MemOrder index;
    bool backwards = false;  // setDescending
  };
  std::vector<Order> orders_;
  int order_ = 0;

  std::string filterText_;
  Expression filter_;
  Expression locate_;
};

}  // namespace xbase
