#pragma once
// Readers and writers of table rows for the tests of the client, quote,
// contract, payment and client report windows, which build their data in
// the shell's data folder.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstdint>
#include <map>
#include <string>

#include "peldll/windows/tab_data_window.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace clienttest {

// The number in column of the server's record; 0 when it holds none.
inline double Num(xbase::DataServer& s, const char* column) {
  const runtime::Value v = s.fieldGet(column);
  return v.isNumber() ? v.number() : 0;
}

// A record of Table appended with the values given, committed and
// released; its record number.
template <class Table>
uint32_t Add(const std::map<std::string, runtime::Value>& values) {
  Table t;
  EXPECT_TRUE(t.table().append());
  for (const auto& [column, value] : values) EXPECT_TRUE(t.fieldPut(column, value)) << column;
  EXPECT_TRUE(t.table().commit().ok());
  t.table().unlock();
  return t.recNo();
}

// The captions of a tabbed window's pages, in their order.
inline QStringList Tabs(peldll::TabDataWindow& w) {
  QStringList tabs;
  for (int i = 0; i < w.oTabControl->count(); ++i) tabs << w.oTabControl->tabText(i);
  return tabs;
}

}  // namespace clienttest
