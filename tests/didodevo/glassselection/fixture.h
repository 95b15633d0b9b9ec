#pragma once
// Small synthetic tables of the selection: a span table, a wind table A4
// and a glass stock, written in a fresh folder through the table classes'
// own descriptions. The numbers are made up for the tests; they are not
// the standard's.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "peldll/tables/cg_stock.h"
#include "peldll/tables/span1288.h"
#include "peldll/tables/supplier.h"
#include "peldll/tables/table_a4.h"
#include "platform/runtime/value.h"
#include "platform/xbase/table.h"
#include "tests/support/temp_folder.h"

namespace glassselection_testing {

// One span row: its curve K1 * (p + K2)^K3 + K4, the same in every band.
struct Span {
  double thick;
  int gtypen;
  double k1, k2, k3, k4;
};

inline void Put(xbase::Table& t, const std::string& name, const runtime::Value& v) {
  ASSERT_TRUE(t.fieldPut(t.fieldPos(name), v)) << name;
}

inline void MakeSpanTable(const std::string& folder, const std::vector<Span>& rows) {
  const std::string path = folder + "/Span1288.dbf";
  ASSERT_TRUE(xbase::Table::Create(path, peldll::Span1288::Description().Spec()).ok());
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  static const char* const kBands[] = {"000", "100", "125", "150", "175", "200", "250", "300", "500"};
  for (const Span& s : rows) {
    ASSERT_TRUE(t.append());
    Put(t, "THICK", runtime::Value(s.thick));
    Put(t, "GTYPEN", runtime::Value(static_cast<double>(s.gtypen)));
    for (const char* b : kBands) {
      Put(t, std::string("ASP1") + b, runtime::Value(s.k1));
      Put(t, std::string("ASP2") + b, runtime::Value(s.k2));
      Put(t, std::string("ASP3") + b, runtime::Value(s.k3));
      Put(t, std::string("ASP4") + b, runtime::Value(s.k4));
    }
  }
  ASSERT_TRUE(t.commit().ok());
  t.close();
}

// One span row whose span differs band by band: a flat curve (K1 0, K4
// the span) in each band, in the order 000, 100, 125, 150, 175, 200, 250,
// 300, 500.
struct BandSpan {
  double thick;
  int gtypen;
  std::array<double, 9> span;
};

inline void MakeBandSpanTable(const std::string& folder, const std::vector<BandSpan>& rows) {
  const std::string path = folder + "/Span1288.dbf";
  ASSERT_TRUE(xbase::Table::Create(path, peldll::Span1288::Description().Spec()).ok());
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  static const char* const kBands[] = {"000", "100", "125", "150", "175", "200", "250", "300", "500"};
  for (const BandSpan& s : rows) {
    ASSERT_TRUE(t.append());
    Put(t, "THICK", runtime::Value(s.thick));
    Put(t, "GTYPEN", runtime::Value(static_cast<double>(s.gtypen)));
    for (size_t b = 0; b < 9; ++b) {
      Put(t, std::string("ASP1") + kBands[b], runtime::Value(0.0));
      Put(t, std::string("ASP2") + kBands[b], runtime::Value(0.0));
      Put(t, std::string("ASP3") + kBands[b], runtime::Value(1.0));
      Put(t, std::string("ASP4") + kBands[b], runtime::Value(s.span[b]));
    }
  }
  ASSERT_TRUE(t.commit().ok());
  t.close();
}

// The pane tests use 1000 high by 1200 wide: size 2 (the width) must stay
// below a row's span. Annealed 4 mm spans 1400 - 100 p (so it carries the
// pane up to about 2 kPa), annealed 6 mm 2000, toughened 4 mm 1500,
// heat-strengthened 6 mm 2500, laminated (coded 2048) 6.38 mm 1800; the
// last row (annealed 10 mm) is the serviceability row, 5000.
inline std::vector<Span> StandardSpans() {
  return {{4.00, 1, -100, 0, 1, 1400}, {6.00, 1, 0, 0, 1, 2000},    {4.00, 4, 0, 0, 1, 1500},
          {6.00, 8, 0, 0, 1, 2500},    {6.38, 2048, 0, 0, 1, 1800}, {10.00, 1, 0, 0, 1, 5000}};
}

struct A4 {
  const char* region;
  const char* terrain;
  double ups2, sps2, uns2, sns2;
};

inline void MakeTableA4(const std::string& folder, const std::vector<A4>& rows) {
  const std::string path = folder + "/TableA4.dbf";
  ASSERT_TRUE(xbase::Table::Create(path, peldll::TableA4::Description().Spec()).ok());
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  for (const A4& a : rows) {
    ASSERT_TRUE(t.append());
    Put(t, "REGION", runtime::Value(a.region));
    Put(t, "TERRAIN", runtime::Value(a.terrain));
    Put(t, "UPS2", runtime::Value(a.ups2));
    Put(t, "SPS2", runtime::Value(a.sps2));
    Put(t, "UNS2", runtime::Value(a.uns2));
    Put(t, "SNS2", runtime::Value(a.sns2));
  }
  ASSERT_TRUE(t.commit().ok());
  t.close();
}

struct Stock {
  int ref;
  const char* product;
  double thick;
  int gtypen;
};

inline void MakeStock(const std::string& folder, const std::vector<Stock>& rows) {
  const std::string path = folder + "/cgstock.dbf";
  ASSERT_TRUE(xbase::Table::Create(path, peldll::CGStock::Description().Spec()).ok());
  xbase::Table t;
  xbase::OpenOptions o;
  o.shared = false;
  ASSERT_TRUE(t.open(path, o).ok());
  for (const Stock& s : rows) {
    ASSERT_TRUE(t.append());
    Put(t, "PRODUCTREF", runtime::Value(static_cast<double>(s.ref)));
    Put(t, "PRODUCT", runtime::Value(s.product));
    Put(t, "THICK", runtime::Value(s.thick));
    Put(t, "GTYPEN", runtime::Value(static_cast<double>(s.gtypen)));
  }
  ASSERT_TRUE(t.commit().ok());
  t.close();
}

}  // namespace glassselection_testing
