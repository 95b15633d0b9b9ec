#pragma once
// Every table of a registry made from its description, filled with varied
// rows: the engine's structure check holds, python3-dbf reads its columns
// and rows, and Perl's XBase::Index lists every tag with its records in the
// order our engine walks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "peldll/tables/table_registry.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/table.h"
#include "tests/didodevo/data/data_folder_fixture.h"
#include "tests/platform/xbase/interop_support.h"
#include "tests/support/test_paths.h"

namespace didodevo::peer_tables {

using runtime::Value;
namespace interop = xbase::interop;

constexpr int kRows = 9;

// Varied values, so every conditional tag holds some rows and not others,
// equal keys occur, and text keys differ in letter case. Row 0 is blank.
inline Value Sample(const xbase::FieldSpec& f, int row, int col) {
  if (row == 0) {
    if (f.type == 'N') return Value(0);
    if (f.type == 'D') return Value(runtime::Date());
    if (f.type == 'L') return Value(false);
    return Value(std::string());
  }
  const int k = (row * 7 + col * 3) % kRows;
  switch (f.type) {
    case 'C': {
      static const char* const kWords[] = {"bravo", "Alpha", "charlie", "",    "Delta",
                                           "alpha", "echo",  "Foxtrot", "golf"};
      return Value(
          runtime::Left(std::string(kWords[k]) + (k % 2 && *kWords[k] ? " " + std::to_string(row) : ""), f.length));
    }
    case 'N': {
      const int digits = f.length - (f.decimals > 0 ? f.decimals + 1 : 0);
      const double largest = digits >= 3 ? 999 : digits == 2 ? 99 : 9;
      double v = (k % 4 == 0) ? 0 : std::min(largest, static_cast<double>((k * 37) % 1000));
      if (k == 5 && f.length >= 3) v = -1;
      if (k == 6 && f.length >= 3) v = -2;
      if (row == 3 && digits >= 2) v = -2;  // a closed client, among others
      return Value(v);
    }
    case 'D':
      return k % 3 == 0 ? Value(runtime::Date()) : Value(runtime::Date::FromYmd(2020 + k % 5, 1 + k, 2 + row));
    case 'L':
      return Value((row + col) % 3 == 0);
    case 'M':
      return Value("notes of row " + std::to_string(row));
  }
  return Value();
}

// The peer needs the key's type: text for STR/UPPER/DTOS keys and text
// columns, a number otherwise (numbers and dates).
inline char KeyType(const xbase::TableSpec& spec, const std::string& key) {
  const std::string k = runtime::Upper(runtime::AllTrim(key));
  for (const char* f : {"STR(", "UPPER(", "DTOS(", "DTOC("}) {
    if (k.find(f) != std::string::npos) return 'C';
  }
  for (const xbase::FieldSpec& f : spec.fields) {
    if (runtime::Upper(f.name) == k) return f.type == 'C' ? 'C' : 'N';
  }
  return 'C';
}

inline std::vector<uint32_t> PeerWalk(const std::string& cdx, const std::string& tag, char type, std::string* err) {
  interop::RunResult r =
      interop::Run({"/usr/bin/perl", interop::Script("interop_cdx_dump.pl"), cdx, tag, std::string(1, type)});
  *err = r.exitCode == 0 ? std::string() : "exit " + std::to_string(r.exitCode) + ": " + r.err;
  std::vector<uint32_t> recnos;
  for (const std::string& line : interop::Lines(r.out)) {
    recnos.push_back(static_cast<uint32_t>(std::strtoul(line.c_str(), nullptr, 10)));
  }
  return recnos;
}

// The checks above on every table of registry (the caller skips when a peer
// is missing).
inline void ExpectReadByPeers(const peldll::TableRegistry& registry) {
  didodevo::testing::DataFolder folder;
  for (const peldll::RegisteredTable& entry : registry.all()) {
    const peldll::TableDesc& desc = entry.description();
    const xbase::TableSpec spec = desc.Spec();
    SCOPED_TRACE(spec.file);
    const std::string path = folder.path() + spec.file;
    ASSERT_TRUE(xbase::Table::Create(path, spec).ok());
    {
      xbase::Table t;
      ASSERT_TRUE(t.open(path).ok());
      EXPECT_TRUE(t.checkStructure(spec).ok()) << t.checkStructure(spec).message();
      for (int row = 0; row < kRows; ++row) {
        ASSERT_TRUE(t.append());
        for (size_t col = 0; col < spec.fields.size(); ++col) {
          const xbase::FieldSpec& f = spec.fields[col];
          ASSERT_TRUE(t.fieldPut(f.name, Sample(f, row, static_cast<int>(col)))) << f.name;
        }
      }
      ASSERT_TRUE(t.commit().ok());
    }

    // python3-dbf: every column by name, every row.
    std::string checker = GLASS_SOURCE_DIR;
    checker.append("/tests/peldll/tables/peer_check.py");
    interop::RunResult read = interop::Run({"/usr/bin/python3", checker, path});
    std::string names;
    for (const xbase::FieldSpec& f : spec.fields) names += (names.empty() ? "" : ",") + runtime::Upper(f.name);
    EXPECT_EQ(read.out, spec.file + " " + names + " " + std::to_string(kRows) + "\n") << read.err;

    if (spec.indexes.empty()) continue;
    const std::string cdx = folder.path() + runtime::StrTran(spec.file, ".dbf", ".cdx");
    interop::RunResult listed = interop::Run({"/usr/bin/perl", interop::Script("interop_cdx_dump.pl"), cdx});
    std::vector<std::string> peerTags = interop::Lines(listed.out);
    std::vector<std::string> ours;
    for (const xbase::TagSpec& tag : spec.indexes[0].tags) ours.push_back(runtime::Upper(tag.name));
    for (std::string& t : peerTags) t = runtime::Upper(t);
    std::sort(peerTags.begin(), peerTags.end());
    std::vector<std::string> sorted = ours;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(peerTags, sorted) << listed.err;

    xbase::Table t;
    ASSERT_TRUE(t.open(path, {.readOnly = true}).ok());
    for (const xbase::TagSpec& tag : spec.indexes[0].tags) {
      std::vector<uint32_t> walk;
      ASSERT_TRUE(t.setOrder(std::string_view(tag.name))) << tag.name;
      for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip(1)) walk.push_back(t.recNo());
      std::string err;
      std::vector<uint32_t> peer = PeerWalk(cdx, runtime::Upper(tag.name), KeyType(spec, tag.key), &err);
      ASSERT_EQ(err, "") << tag.name;
      if (tag.descending) std::reverse(peer.begin(), peer.end());
      EXPECT_EQ(peer, walk) << "tag " << tag.name << " (" << tag.key << ")";
      if (!tag.condition.empty()) {
        EXPECT_LT(walk.size(), static_cast<size_t>(kRows)) << tag.name << " holds every row: a weak sample";
      }
    }
  }
}

}  // namespace didodevo::peer_tables
