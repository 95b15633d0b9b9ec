/*
 * Expands a made-up item into buffer rows by walking its component lines recursively.
 * MFPUTMANUFACTURED first searches the whole structure for a cycle and only then writes, with
 * MFADDITEM appending a row and MFPUTITEM adding sizes to it. All steps share the caller's stock
 * cursor, so whatever is needed from the current item must be read before the next Find. A failed
 * write sets writeFailed_, which stops the loops at every level.
 */
#include "didodevo/data/orders/oe_template.h"

#include <algorithm>
#include <cmath>

#include "didodevo/data/column_number.h"
#include "didodevo/data/orders/construc.h"
#include "didodevo/data/orders/named_lookups.h"
#include "platform/runtime/strfuncs.h"
#include "platform/xbase/mem_table.h"

namespace didodevo {

namespace {
constexpr int kManufactured = 3;
}  // namespace

int GETSTOCKSTATIONREF(STOCKLOOKUP& stock, bool toughened) {
  const int ct = Int(stock, "STATIONCT");
  // With STATIONCT 7 and STATIONREF 2, toughened work goes to 7 and other work to 2; a STATIONCT
  // of 0 falls back to 2.
  if (toughened && ct != 0) return ct;
  return Int(stock, "STATIONREF");
}

OETEMPLATE::OETEMPLATE(int productRef, STOCKLOOKUP& stock, xbase::DataServer& settings, xbase::DataServer* order,
                       xbase::DataServer* quote, xbase::DataServer* job, std::string defaultDescript, int /*stockType*/,
                       xbase::DataServer& itemBuffer, int /*priority*/)
    : productRef_(productRef),
      stock_(stock),
      settings_(settings),
      order_(order),
      quote_(quote),
      job_(job),
      defaultDescript_(std::move(defaultDescript)),
      buffer_(itemBuffer) {}

bool OETEMPLATE::Find(int productRef) {
  (void)orders::StockOf(stock_, productRef);
  return OnStock();
}

bool OETEMPLATE::OnStock() const { return stock_.isOpen() && !stock_.eof() && !stock_.bof(); }

// Sets the sizes used by component lines that carry none of their own.
void OETEMPLATE::DIMENSIONPUT(int length, int width, bool itemFlag) {
  length_ = length;
  width_ = width;
  itemFlag_ = itemFlag;
}

// Returns true when an item turns up again on the path from the top item down to itself. The path
// is then left as it stands, ending in the repeated number, for the message: 10 holding 20 holding
// 10 gives "10 > 20 > 10".
bool OETEMPLATE::FindCycle(int productRef, std::vector<int>& path) {
  if (std::find(path.begin(), path.end(), productRef) != path.end()) {
    path.push_back(productRef);
    return true;
  }
  path.push_back(productRef);
  CONSTRUC lines;
  (void)lines.setOrder("conpref");
  // Collected before going deeper; each level opens its own CONSTRUC server, but the stock cursor
  // is shared.
  std::vector<int> made;
  if (lines.seek(runtime::Value(static_cast<double>(productRef)))) {
    for (; !lines.eof() && Int(lines, "PRODUCTREF") == productRef; (void)lines.skip(1)) {
      const int p2 = Int(lines, "P2REF");
      if (Find(p2) && Int(stock_, "TYPE") == kManufactured) made.push_back(p2);
    }
  }
  for (int p2 : made)
    if (FindCycle(p2, path)) return true;
  // Taken off again on the way back, so an item used in two separate branches is not mistaken for
  // a cycle.
  path.pop_back();
  return false;
}

bool OETEMPLATE::MFPUTMANUFACTURED(int pieces) {
  problem_.clear();
  writeFailed_ = false;
  // Read before FindCycle, which moves the stock cursor off the made-up item.
  const int assem = Int(stock_, "STATIONA");
  std::vector<int> path;
  // Must precede the first append: it keeps a refused item from leaving rows behind, and the
  // recursion below would not end on a cycle.
  if (FindCycle(productRef_, path)) {
    std::string chain;
    for (int p : path) chain += (chain.empty() ? "" : " > ") + std::to_string(p);
    problem_ = "Made-Up Item " + std::to_string(productRef_) + " Contains Itself (" + chain + ") - Not Expanded";
    (void)Find(productRef_);
    return false;
  }
  (void)Find(productRef_);
  CONSTRUC lines;
  (void)lines.setOrder("CONSTRUC");
  if (lines.seek(runtime::Value(static_cast<double>(productRef_)))) {
    for (; !lines.eof() && Int(lines, "PRODUCTREF") == productRef_ && !writeFailed_; (void)lines.skip(1)) {
      // Pieces multiply down the levels: 2 ordered with 3 per item make 6, and a part used 4 times
      // in each of those makes 24.
      const int p = Int(lines, "PIECES") * pieces;
      const int p2 = Int(lines, "P2REF");
      (void)Find(p2);
      // A made-up component at this level gets no row of its own, only its contents; one found
      // deeper, in MFPUTMANITEM, gets a row as well.
      if (OnStock() && Int(stock_, "TYPE") == kManufactured)
        (void)MFPUTMANITEM(p2, p);
      else
        (void)MFPUTITEM(lines, p2, p, assem);
    }
  }
  return !writeFailed_;
}

bool OETEMPLATE::MFPUTMANITEM(int productRef, int pieces) {
  // Relies on the caller having just stood the stock on this item, and is read before the loop
  // moves it.
  const int assem = Int(stock_, "STATIONA");
  CONSTRUC lines;
  (void)lines.setOrder("conpref");
  // A made-up item without component lines adds nothing and is no failure.
  if (!lines.seek(runtime::Value(static_cast<double>(productRef)))) return true;
  for (; !lines.eof() && Int(lines, "PRODUCTREF") == productRef && !writeFailed_; (void)lines.skip(1)) {
    const int p = Int(lines, "PIECES") * pieces;
    const int p2 = Int(lines, "P2REF");
    (void)Find(p2);
    // The row is added before the descent, because MFADDITEM reads the type and station from the
    // stock cursor, which the recursion moves.
    if (OnStock() && Int(stock_, "TYPE") == kManufactured) {
      (void)MFADDITEM(lines, p, p2, assem);
      (void)MFPUTMANITEM(p2, p);
    } else {
      (void)MFPUTITEM(lines, p2, p, assem);
    }
  }
  return !writeFailed_;
}

bool OETEMPLATE::MFPUTITEM(xbase::DataServer& c, int productRef, int pieces, int assemStation) {
  // Appends the row first; the puts below then fill in that same row.
  if (!MFADDITEM(c, pieces, productRef, assemStation)) return false;
  // A size of 0 on the line keeps the size in force, from DIMENSIONPUT or from the last line that
  // had one.
  if (Int(c, "LENGTH") != 0) length_ = Int(c, "LENGTH");
  if (Int(c, "WIDTH") != 0) width_ = Int(c, "WIDTH");
  const int type = OnStock() ? Int(stock_, "TYPE") : 0;
  double metres = 0;
  if (type == 1 || type == 5) {
    // The area is rounded per piece before it is multiplied: 333 by 333 is 0.11, so 10 pieces give
    // 1.10 and not 1.11. Stock types other than 1 and 5 keep 0 metres.
    const double area = runtime::Round(length_ / 1000.0 * width_ / 1000.0, 2);
    metres = runtime::Round(area * pieces, 2);
  }
  const bool ok =
      buffer_.fieldPut("LENGTH", static_cast<double>(length_)) &&
      buffer_.fieldPut("WIDTH", static_cast<double>(width_)) && buffer_.fieldPut("LENGTH1", c.fieldGet("LENGTH1")) &&
      buffer_.fieldPut("WIDTH1", c.fieldGet("WIDTH1")) && buffer_.fieldPut("NOTSQUARE", c.fieldGet("NOTSQUARE")) &&
      buffer_.fieldPut("OLENGTH", c.fieldGet("OLENGTH")) && buffer_.fieldPut("OWIDTH", c.fieldGet("OWIDTH")) &&
      buffer_.fieldPut("METRES", metres);
  if (!ok) {
    writeFailed_ = true;
    problem_ = "Item Buffer Not Written - " + buffer_.status().message();
  }
  return ok;
}

bool OETEMPLATE::MFADDITEM(xbase::DataServer& c, int pieces, int productRef, int assemStation) {
  const int ptype = Int(c, "PRODTYPE");
  // The line's PRODTYPE wins; without it TOUGHENED chooses 5 or 1. A 5 also selects the toughened
  // station below.
  const int t = ptype != 0 ? ptype : (c.fieldGet("TOUGHENED").logic() ? 5 : 1);
  auto* mem = dynamic_cast<xbase::MemTable*>(&buffer_);
  auto* table = dynamic_cast<xbase::Table*>(&buffer_);
  // Appending goes through the concrete table class. A buffer of any other kind counts as a failed
  // append, and no field is written.
  const bool appended = mem ? mem->append() : (table ? table->append() : false);
  bool ok = appended && buffer_.fieldPut("PRODUCTREF", static_cast<double>(productRef));
  if (quote_ != nullptr) {
    ok = ok && buffer_.fieldPut("QORDER", quote_->fieldGet("QORDER"));
  } else if (job_ != nullptr) {
    ok = ok && buffer_.fieldPut("JOBREF", job_->fieldGet("JOBREF"));
  } else if (order_ != nullptr) {
    ok = ok && buffer_.fieldPut("ORDER", order_->fieldGet("ORDER"));
    if (order_->fieldGet("JOBREF").number() != 0) ok = ok && buffer_.fieldPut("JOBREF", order_->fieldGet("JOBREF"));
  }
  // A cutting station on the component line overrides that of the stock item.
  const int cutstat = Int(c, "CUTSTAT") != 0 ? Int(c, "CUTSTAT") : GETSTOCKSTATIONREF(stock_, t == 5);
  std::string descript = runtime::Trim(c.fieldGet("DESCRIPT").text());
  // The chain stops at the first put that fails, so the status message taken below belongs to that
  // column.
  ok = ok && buffer_.fieldPut("CUTSTAT", static_cast<double>(cutstat)) &&
       buffer_.fieldPut("PSASSEMREF", c.fieldGet("PSASSEM")) && buffer_.fieldPut("PSCUTREF", c.fieldGet("PSCUT")) &&
       buffer_.fieldPut("PSTOUGHREF", c.fieldGet("PSTOUGH")) &&
       buffer_.fieldPut("ASSEMSTAT", static_cast<double>(assemStation)) &&
       buffer_.fieldPut("DESSTAT", settings_.fieldGet("DEFDESPS")) && buffer_.fieldPut("TRANTYPE", 3.0) &&
       buffer_.fieldPut("SHAPEFILE", c.fieldGet("DIMFILE")) &&
       buffer_.fieldPut("PIECES", static_cast<double>(pieces)) && buffer_.fieldPut("DELREF", c.fieldGet("DELREF")) &&
       buffer_.fieldPut("DELREFA", static_cast<double>(delrefA_)) && buffer_.fieldPut("LNOTES", true) &&
       buffer_.fieldPut("DESCRIPT", descript.empty() ? defaultDescript_ : c.fieldGet("DESCRIPT").text()) &&
       buffer_.fieldPut("NTYPE", static_cast<double>(t));
  if (ok && OnStock() && Int(stock_, "TYPE") == kManufactured) ok = buffer_.fieldPut("CUTFLAG", true);
  ok = ok && buffer_.fieldPut("ITEMFLAG", itemFlag_);
  if (!ok) {
    writeFailed_ = true;
    problem_ = "Item Buffer Not Written - " + buffer_.status().message();
  }
  return ok;
}

}  // namespace didodevo
