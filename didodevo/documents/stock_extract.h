#pragma once
// The Bavelloni optimiser's material and sheet-size lists, written from the
// stock tables as the tagged files "Stock.txt" and "Size.txt" in the folder
// for optimiser files.
#include <functional>
#include <string>
#include <vector>

namespace didodevo::documents {

// The eleven lines of a material block and the twelve of a sheet block.
std::string BavelloniStockBlock(const std::string& product, double thick, int productRef);
std::string BavelloniSizeBlock(const std::string& materialCode, double thick, int height, int width);

struct ExtractOutcome {
  std::vector<std::string> written;  // the files written
};
// Writes the ticked files (each replacing the last one, through a
// temporary file) and tells each outcome; advance is asked before each
// record (false: stop and write what was collected).
ExtractOutcome EXTRACTBUTTON(bool stock, bool sizes, const std::function<bool()>& advance = {});

}  // namespace didodevo::documents
