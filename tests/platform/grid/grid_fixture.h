#pragma once
// The grid tests' fixture builder: a fresh folder per test and tables
// written straight to disk (a DBF of many rows in a blink), indexed by the
// engine, opened shared like a workstation's.
#include "tests/support/temp_folder.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/strfuncs.h"
#include "platform/runtime/value.h"
#include "platform/xbase/schema.h"
#include "platform/xbase/table.h"

namespace grid_testing {

// One QApplication for the whole test program (offscreen).
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "grid_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

using TempFolder = glass_testing::TempFolder;

// A row's values in field order: numbers, texts, dates (runtime::Date) or logics.
using RowMaker = std::function<std::vector<runtime::Value>(uint32_t recno)>;

// Writes a dBase III table of rows records straight to path; deleted(recno)
// marks records deleted.
inline void WriteDbf(const std::string& path, const std::vector<xbase::FieldSpec>& fields, uint32_t rows,
                     const RowMaker& make, const std::function<bool(uint32_t)>& deleted = {}) {
  std::string header(32, '\0');
  header[0] = 0x03;
  header[1] = 124;
  header[2] = 1;
  header[3] = 1;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](size_t at, uint32_t v) {
    header[at] = static_cast<char>(v & 0xFF);
    header[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  uint32_t recordLength = 1;
  for (const auto& f : fields) recordLength += static_cast<uint32_t>(f.length);
  put32(4, rows);
  put16(8, 32 + 32 * static_cast<uint32_t>(fields.size()) + 1);
  put16(10, recordLength);
  header[29] = 0x03;
  for (const auto& f : fields) {
    std::string d(32, '\0');
    for (size_t i = 0; i < f.name.size() && i < 10; ++i) d[i] = f.name[i];
    d[11] = f.type;
    d[16] = static_cast<char>(f.length);
    d[17] = static_cast<char>(f.decimals);
    header += d;
  }
  header += '\r';
  std::ofstream out(path, std::ios::binary);
  out << header;
  std::string rec;
  for (uint32_t r = 1; r <= rows; ++r) {
    rec.assign(1, deleted && deleted(r) ? '*' : ' ');
    const std::vector<runtime::Value> values = make(r);
    for (size_t i = 0; i < fields.size(); ++i) {
      const xbase::FieldSpec& f = fields[i];
      const runtime::Value v = i < values.size() ? values[i] : runtime::Value();
      switch (f.type) {
        case 'N':
          rec += v.isNil() ? std::string(static_cast<size_t>(f.length), ' ')
                           : runtime::Str(v.number(), f.length, f.decimals);
          break;
        case 'D':
          rec += runtime::DTOS(v.date());
          break;
        case 'L':
          rec += v.logic() ? 'T' : 'F';
          break;
        default:
          rec += runtime::PadR(v.text(), f.length);
      }
    }
    out << rec;
  }
  out << '\x1A';
}

// Builds the tags on the table (opened exclusively for it).
inline void Index(const std::string& path, const std::vector<xbase::TagSpec>& tags) {
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  for (const auto& tag : tags) ASSERT_TRUE(t.createOrder(tag).ok()) << tag.name;
}

inline std::unique_ptr<xbase::Table> OpenShared(const std::string& path) {
  auto t = std::make_unique<xbase::Table>();
  EXPECT_TRUE(t->open(path).ok());
  return t;
}

// The clients of the grid tests: ID N 8, NAME C 20, AMOUNT N 10.2, JOINED D,
// ACTIVE L, REGION C 3. Names are "Name" + a number spread over the rows so
// that name order differs from record order; amounts alternate in sign.
inline std::vector<xbase::FieldSpec> ClientFields() {
  return {{"ID", 'N', 8, 0},     {"NAME", 'C', 20, 0},  {"AMOUNT", 'N', 10, 2},
          {"JOINED", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}, {"REGION", 'C', 3, 0}};
}

inline std::string ClientName(uint32_t r, uint32_t rows) {
  // A permutation of 1..rows: names sort in another order than records.
  const uint64_t k = (static_cast<uint64_t>(r) * 7919u) % rows + 1;
  return "NAME" + runtime::StrZero(static_cast<double>(k), 7);
}

inline RowMaker ClientRows(uint32_t rows) {
  return [rows](uint32_t r) {
    return std::vector<runtime::Value>{
        runtime::Value(static_cast<double>(r)),
        runtime::Value(ClientName(r, rows)),
        runtime::Value((r % 2 ? 1.0 : -1.0) * (r % 1000) / 4.0),
        runtime::Value(runtime::Date::FromYmd(2020, 1, 1).addDays(static_cast<int32_t>(r % 1500))),
        runtime::Value(r % 3 == 0),
        runtime::Value(std::string(r % 4 == 0 ? "NSW" : "VIC"))};
  };
}

}  // namespace grid_testing

namespace grid_testing {

// A row source of n rows computed on the fly (ID = record number, NAME =
// "ROW" + number), in natural order only; it counts the field reads and
// the moves made on it, so a test can see how much a grid reads.
class SyntheticServer final : public xbase::DataServer {
 public:
  explicit SyntheticServer(uint32_t rows) : rows_(rows), eof_(rows == 0) {}

  long reads = 0;
  long moves = 0;

  bool isOpen() const override { return true; }
  const xbase::Status& status() const override { return status_; }
  int fieldCount() const override { return 2; }
  const xbase::FieldSpec& field(int pos) const override { return fields_[static_cast<size_t>(pos - 1)]; }
  int fieldPos(std::string_view name) const override {
    const std::string n = runtime::Upper(name);
    return n == "ID" ? 1 : n == "NAME" ? 2 : 0;
  }
  runtime::Value fieldGet(int pos) override {
    ++reads;
    if (eof()) return pos == 1 ? runtime::Value(0.0) : runtime::Value(std::string(10, ' '));
    if (pos == 1) return runtime::Value(static_cast<double>(recno_));
    return runtime::Value(runtime::PadR("ROW" + std::to_string(recno_), 10));
  }
  bool fieldPut(int, const runtime::Value&) override { return false; }
  bool goTop() override { return move(rows_ ? 1 : 0, true); }
  bool goBottom() override { return move(rows_, false); }
  bool skip(long n) override {
    ++moves;
    bof_ = false;
    if (eof_ && n < 0) {
      recno_ = rows_;
      eof_ = rows_ == 0;
      ++n;
    }
    const long target = static_cast<long>(recno_) + n;
    if (target < 1) {
      recno_ = rows_ ? 1 : 0;
      bof_ = true;
      eof_ = rows_ == 0;
    } else if (target > static_cast<long>(rows_)) {
      recno_ = rows_ + 1;
      eof_ = true;
    } else {
      recno_ = static_cast<uint32_t>(target);
      eof_ = false;
    }
    notify(xbase::kNotifyRecordChange);
    return true;
  }
  bool goTo(uint32_t recno) override {
    ++moves;
    if (recno < 1 || recno > rows_) {
      recno_ = rows_ + 1;
      eof_ = true;
    } else {
      recno_ = recno;
      eof_ = false;
    }
    bof_ = false;
    notify(xbase::kNotifyRecordChange);
    return !eof_;
  }
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }
  uint32_t recNo() const override { return eof_ ? rows_ + 1 : recno_; }
  uint32_t recCount() override { return rows_; }
  bool deleted() override { return false; }
  int orderCount() const override { return 0; }
  bool setOrder(int) override { return false; }
  bool setOrder(std::string_view) override { return false; }
  int orderNumber() const override { return 0; }
  bool seek(const runtime::Value&, bool, bool) override { return false; }
  bool found() const override { return false; }
  uint32_t keyNo() override { return eof_ ? 0 : recno_; }
  uint32_t keyCount() override { return rows_; }

 private:
  bool move(uint32_t r, bool top) {
    ++moves;
    recno_ = r == 0 ? 1 : r;
    eof_ = rows_ == 0;
    bof_ = top || rows_ == 0;
    notify(xbase::kNotifyRecordChange);
    return !eof_;
  }

  uint32_t rows_;
  uint32_t recno_ = 1;
  bool eof_ = false;
  bool bof_ = true;
  xbase::Status status_;
  std::vector<xbase::FieldSpec> fields_{{"ID", 'N', 8, 0}, {"NAME", 'C', 10, 0}};
};

// Counts the notifications a server sends.
class NotifyCounter final : public xbase::NotifyClient {
 public:
  explicit NotifyCounter(xbase::DataServer& s) : server_(s) { server_.attach(this); }
  ~NotifyCounter() override { server_.detach(this); }
  void onNotify(xbase::DataServer&, int code) override { codes.push_back(code); }
  std::vector<int> codes;

 private:
  xbase::DataServer& server_;
};

}  // namespace grid_testing
