#pragma once
// The supplier's stock as its web engine publishes it ("RUVDownLoadStock"):
// each value checked against the column it is meant for (a number, within
// its range and width; a text within its width; a flag "Y", "N" or blank)
// before anything is written, the merge staged with its counts for the
// user to confirm, then written one product at a time (the product, its
// sizes, the supplier's quantities and its components as one change). The
// supplier's quantities go to SUPPSTOCK, never over our QUANTITY or
// MINQTY; a product's components are replaced only when the user agrees.
#include <functional>
#include <string>
#include <vector>

#include "didodevo/purchasing/supplier_web.h"

namespace didodevo::purchasing {

struct DownloadedProduct {
  int ref = 0;  // the supplier's product number (G007)
  WebPairs pairs;
  std::vector<WebPairs> sizes;
  bool listsComponents = false;
  std::vector<WebPairs> components;
  // Why the listed components cannot all be named (a bad entry, a glass
  // neither held nor in the reply): the unit keeps the list it has.
  std::string componentsWhy;
  // Why the product is not merged at all (a new one at a branch that takes
  // its items from its head office).
  std::string refused;
};

struct StockDownload {
  bool ok = false;
  std::string error;  // the first value refused
  std::vector<DownloadedProduct> products;
  int newProducts = 0, updatedProducts = 0, newSizes = 0, updatedSizes = 0;
  int componentsRemoved = 0, componentsAdded = 0;
  // The counts as the user is asked to confirm them.
  std::string Summary() const;
};

// Reads and checks a reply and counts what it would change; nothing written.
// A unit's components count only when every one is held or comes in the
// same reply; the merge writes what the counts say.
StockDownload StageStockDownload(const WebPairs& reply);

struct MergeResult {
  int written = 0;
  std::vector<std::string> refused;  // products left as they were, and why
  bool stopped = false;              // step answered false: the rest left
};
// Writes the staged download for supplier srefnum; components are replaced
// only with replaceComponents, and a unit's list only whole: every listed
// component is named before one is deleted (a unit is merged after the
// products of the same reply it is made of), else the old list is kept and
// told in refused. step (when given) runs before each product and stops
// the merge when it answers false; each product is whole.
MergeResult MergeStockDownload(const StockDownload& staged, double srefnum, bool replaceComponents,
                               const std::function<bool()>& step = {});

// The supplier's services ("RUVDownloadService"), checked the same way: a
// service found by the supplier's number keeps its name and pricing, only
// its supplier prices, allowance flag and allowances change. A branch that
// takes its items from its head office merges no new product or service:
// the head office numbers them.
struct ServiceDownload {
  bool ok = false;
  std::string error;
  std::vector<WebPairs> services;
  std::vector<std::string> refused;  // services not to be merged, and why
  int newServices = 0, updatedServices = 0;
  std::string Summary() const;
};
ServiceDownload StageServiceDownload(const WebPairs& reply);
MergeResult MergeServiceDownload(const ServiceDownload& staged, const std::function<bool()>& step = {});

}  // namespace didodevo::purchasing
