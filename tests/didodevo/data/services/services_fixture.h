#pragma once
// The service tests' fixture builder: a fresh data folder, the tables of
// this subsystem made from their descriptions, rows added under their
// locks, and the two tables of other subsystems the servers read (stock,
// stations) made with just the columns read.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "didodevo/data/production/station.h"
#include "didodevo/data/stock/stock.h"
#include "peldll/tables/row_lock.h"
#include "peldll/tables/table_object.h"
#include "platform/runtime/value.h"
#include "tests/didodevo/data/data_folder_fixture.h"

namespace didodevo::testing {

using Cells = std::initializer_list<std::pair<const char*, runtime::Value>>;

// Appends a row with these cells and releases it; the record number.
inline uint32_t AddRow(xbase::DataServer& server, xbase::Table& table, Cells cells) {
  EXPECT_TRUE(peldll::AppendRow(table));
  for (const auto& [column, value] : cells) {
    EXPECT_TRUE(server.fieldPut(column, value)) << column;
  }
  const uint32_t recno = table.recNo();
  EXPECT_TRUE(peldll::Release(table));
  return recno;
}
inline uint32_t AddRow(peldll::TableObject& t, Cells cells) { return AddRow(t, t.table(), cells); }
inline uint32_t AddRow(xbase::Table& t, Cells cells) { return AddRow(t, t, cells); }

// The number in column of record rec, as a table object of class T opened
// afresh reads it.
template <typename T>
double StoredNumber(uint32_t rec, const char* column) {
  T t;
  EXPECT_TRUE(t.goTo(rec));
  return t.fieldGet(column).number();
}

// The stock table the price servers read.
inline void CreateStock(const DataFolder& folder) { folder.Create(STOCK::Description()); }

// "Station.dbf" with the columns the service list reads and its tag REFERENCE.
inline void CreateStations(const DataFolder& folder) { folder.Create(STATION::Description()); }

// Opens a table of the data folder by file name.
inline void OpenData(xbase::Table& t, const DataFolder& folder, const std::string& file) {
  ASSERT_TRUE(t.open(folder.path() + file).ok()) << file;
}

}  // namespace didodevo::testing
