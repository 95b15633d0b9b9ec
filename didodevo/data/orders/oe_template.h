#pragma once
// OETEMPLATE: the expansion of a made-up stock item (stock type 3) into one
// row per component in an order-entry item buffer. Components that are
// made-up items themselves are followed down to their own components, the
// pieces multiplying level by level; rows come depth first. The template
// reads the component lines (CONSTRUC, tags "CONSTRUC" and "conpref") and
// moves the caller's stock look-up (STOCKLOOKUP);
// it writes no table.
//
// A made-up item that contains itself, directly or further down, is
// refused before any row is added.
#include <string>
#include <vector>

#include "didodevo/data/stock/stock.h"
#include "platform/xbase/data_server.h"

namespace didodevo {

// The cutting station of the stock item the server stands on: STATIONCT
// for toughened work when it is set, else STATIONREF.
int GETSTOCKSTATIONREF(STOCKLOOKUP& stock, bool toughened);

class OETEMPLATE {
 public:
  // Headers decide the reference a row gets: a quote header (QORDER), else
  // a contract header (JOBREF), else the order header (ORDER, and its
  // JOBREF when not 0). settings: the company record (DEFDESPS). Absent
  // headers are nullptr. stockType and priority are accepted and not used.
  OETEMPLATE(int productRef, STOCKLOOKUP& stock, xbase::DataServer& settings, xbase::DataServer* order,
             xbase::DataServer* quote, xbase::DataServer* job, std::string defaultDescript, int stockType,
             xbase::DataServer& itemBuffer, int priority);

  void DIMENSIONPUT(int length, int width, bool itemFlag);
  void DELREFPUT(int delrefA) { delrefA_ = delrefA; }
  void ITEMFLAGPUT(bool itemFlag) { itemFlag_ = itemFlag; }

  // Appends the rows for pieces of the made-up item. REQUIRES: the stock
  // server stands on its stock record. False, with the reason in problem()
  // and no row added, when the item contains itself or a row could not be
  // written.
  bool MFPUTMANUFACTURED(int pieces);
  const std::string& problem() const { return problem_; }

 private:
  bool MFPUTMANITEM(int productRef, int pieces);
  bool MFPUTITEM(xbase::DataServer& component, int productRef, int pieces, int assemStation);
  bool MFADDITEM(xbase::DataServer& component, int pieces, int productRef, int assemStation);
  // The made-up items below productRef, depth first; false at a repeat.
  bool FindCycle(int productRef, std::vector<int>& path);
  // Stands the stock on the item; true when there is one.
  bool Find(int productRef);
  bool OnStock() const;

  int productRef_;
  STOCKLOOKUP& stock_;
  xbase::DataServer& settings_;
  xbase::DataServer* order_;
  xbase::DataServer* quote_;
  xbase::DataServer* job_;
  std::string defaultDescript_;
  xbase::DataServer& buffer_;
  int length_ = 0;
  int width_ = 0;
  bool itemFlag_ = false;
  int delrefA_ = 0;
  std::string problem_;
  bool writeFailed_ = false;
};

}  // namespace didodevo
