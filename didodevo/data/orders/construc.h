#pragma once
// CONSTRUC: the component lines of made-up stock items, one row per line in
// "CONSTRUC.dbf" with the index file "CONSTRUC.CDX". A seek of a made-up
// item's PRODUCTREF on tag "CONSTRUC" (or "conpref") lands on its first
// line, and its lines follow in the order they were appended.
//
// CONSTRUCLIST answers questions about the line's stock item, reached by
// file name (the stock table "STOCK.dbf" on tag "PPRODREF").
#include <memory>
#include <string>

#include "didodevo/data/stock/stock.h"
#include "peldll/tables/column_row.h"
#include "peldll/tables/db_server.h"

namespace didodevo {

#define TABLE_COLUMNS CONSTRUC, "didodevo/data/orders/construc.def"
#include "peldll/tables/table_columns.h"

class CONSTRUC : public peldll::dbServerData {
 public:
  explicit CONSTRUC(const peldll::OpenArgs& args = {}) : CONSTRUC(peldll::DeferOpen{}) { Init(args); }
  static const peldll::TableDesc& Description() { return CONSTRUCDescription(); }

  // {column symbol, caption, description (empty), help context} of a column
  // for the component form (GETFIELDINFO<column>); empty for an unknown one.
  struct FieldInfo {
    std::string symbol, caption, description, helpContext;
    bool operator==(const FieldInfo&) const = default;
  };
  static FieldInfo GETFIELDINFO(std::string_view column);

 protected:
  explicit CONSTRUC(peldll::DeferOpen) : dbServerData(Description()) {}
};

class CONSTRUCLIST : public CONSTRUC {
 public:
  explicit CONSTRUCLIST(const peldll::OpenArgs& args = {});
  ~CONSTRUCLIST() override;
  // The band "1" to "5" of the component stock's thickness (SWID1..SWID4).
  std::string STOCKTHICKGET(xbase::DataServer& settings);
  bool DETECTLAMI();
  std::string SIZESTRING();
  // The component stock's display name (toughened form when TOUGHENED or
  // stock type 5 is asked for); "Stock Not Found" without P2REF, the
  // reference as text when its stock item is gone.
  std::string SHOWSTOCK();
  int SHOWSTOCKCORVANREFERENCE();
  STOCKLOOKUP& Stock();

 private:
  std::unique_ptr<STOCKLOOKUP> stock_;
};

}  // namespace didodevo
