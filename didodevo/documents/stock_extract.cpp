/*
 * Turns the stock and sheet-size tables into two tagged text lists for the optimiser.
 * EXTRACTBUTTON walks each table, skips records whose EXTRACT is off, and collects one text block
 * per remaining record. A block builder formats each block, and WriteList then puts the whole
 * collection on disk in one step. Both lists name a material through SETMATERIALCODE, which is how
 * a sheet block refers to its material block.
 */
#include "didodevo/documents/stock_extract.h"

#include <cerrno>
#include <cstdio>

#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "didodevo/data/stock/stock_size.h"
#include "didodevo/documents/optimiser_export.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel3dll/output_door.h"
#include "platform/os/plain_file.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using runtime::Value;

constexpr const char* kEnd = "\r\n";

// Scales the thickness by 3.3 and rounds to a whole number: a thick of 6 gives 19.8, written as
// 20.
std::string Cut(double thick) { return runtime::Str(runtime::Round(thick * 3.3, 0), 3); }

// Writes the blocks to folder/name in place of the last file.
void WriteList(const std::string& folder, const std::string& name, const std::vector<std::string>& blocks,
               ExtractOutcome& out) {
  // Each refusal returns before the disk is touched, so the last list stays as it was and
  // out.written gains nothing.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return;
  }
  std::string path, why;
  if (!OptimiserFilePath(folder, name, path, why)) {
    pel2dll::WarningMessage(why);
    return;
  }
  // The list is renamed over the last one: never over anything but a plain file.
  if (!os::WritableAsFile(path)) {
    pel2dll::WarningMessage(os::kNotAFile + path);
    return;
  }
  // The text goes to a neighbouring name first, so a failed write or close leaves the last list
  // intact. A temporary file left by an earlier failure is removed before the new one is created.
  const std::string temp = path + ".new";
  std::remove(temp.c_str());
  int error = 0;
  switch (WriteNewFile(temp, blocks, error)) {
    case FileOutcome::kWritten:
      break;
    case FileOutcome::kWriteFailed:
      pel2dll::WarningMessage("ERROR WRITING " + path + ".....DOS ERROR " + runtime::Str(error, 10));
      return;
    case FileOutcome::kCloseFailed:
      pel2dll::WarningMessage("ERROR CLOSING " + path + ".....DOS ERROR " + runtime::Str(error, 10));
      return;
    default:
      pel2dll::WarningMessage("ERROR CREATING " + path + ".....DOS ERROR " + runtime::Str(error, 10));
      return;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    pel2dll::WarningMessage("ERROR CREATING " + path + ".....DOS ERROR " + runtime::Str(errno, 10));
    std::remove(temp.c_str());
    return;
  }
  // Reached only after the rename succeeded, so callers can take each entry as a finished list.
  out.written.push_back(path);
  pel2dll::WarningMessage(path + " Created Successfully!");
}

}  // namespace

// STRAT becomes 1 when the product name contains LAMIN in upper or lower case, otherwise 0. Tags
// without a value are still written, which keeps the line count of a block constant.
std::string BavelloniStockBlock(const std::string& product, double thick, int productRef) {
  const bool laminated = runtime::Contains("LAMIN", runtime::Upper(product));
  return "<CODMAT>" + SETMATERIALCODE(product, thick, productRef) + kEnd + "<DESC>" + runtime::PadR(product, 50) +
         kEnd + "<SPES>" + runtime::AllTrim(runtime::Str(thick, 10, 2)) + kEnd + "<VENA>" + kEnd + "<STRAT>" +
         (laminated ? "1" : "0") + kEnd + "<COSTO>0" + kEnd + "<TGMAX>6400" + kEnd + "<CUT>" + Cut(thick) + kEnd +
         "<INC>1" + kEnd + "<DSTBOR>2" + kEnd + "<HALT_MAT>" + kEnd;
}

// Height goes into DIMX and width into DIMY. The same cut allowance fills RIFX0 and RIFY0, while
// the opposite edges get 0.
std::string BavelloniSizeBlock(const std::string& materialCode, double thick, int height, int width) {
  return "<CODLAS>" + materialCode + kEnd + "<DIMX>" + std::to_string(height) + kEnd + "<DIMY>" +
         std::to_string(width) + kEnd + "<QTA>1000" + kEnd + "<RIFX0>" + Cut(thick) + kEnd + "<RIFY0>" + Cut(thick) +
         kEnd + "<RIFX1>0" + kEnd + "<RIFY1>0" + kEnd + "<REC>" + kEnd + "<ACC>" + kEnd + "<PRIOR>" + kEnd +
         "<HALT_LAS>" + kEnd;
}

ExtractOutcome EXTRACTBUTTON(bool stock, bool sizes, const std::function<bool()>& advance) {
  ExtractOutcome out;
  STOCK stocks;
  STOCKSIZE sheetSizes;
  GLASS glass;
  glass.goTop();
  const std::string folder = runtime::AllTrim(glass.fieldGet("OPTIMISE").text());
  // Set even when only sizes are wanted, because the size pass looks up its stock by product
  // reference through this order.
  stocks.setOrder("PPRODREF");
  if (stock) {
    std::vector<std::string> blocks;
    for (stocks.goTop(); !stocks.eof(); stocks.skip()) {
      // Asked before the EXTRACT test, so skipped records count as progress too. A false answer
      // ends this pass only; the size pass still starts and asks again.
      if (advance && !advance()) break;
      if (!stocks.fieldGet("EXTRACT").logic()) continue;
      blocks.push_back(BavelloniStockBlock(stocks.fieldGet("PRODUCT").text(), stocks.fieldGet("THICK").number(),
                                           static_cast<int>(stocks.fieldGet("PRODUCTREF").number())));
    }
    WriteList(folder, "Stock.txt", blocks, out);
  }
  if (sizes) {
    std::vector<std::string> blocks;
    for (sheetSizes.goTop(); !sheetSizes.eof(); sheetSizes.skip()) {
      if (advance && !advance()) break;
      if (!sheetSizes.fieldGet("EXTRACT").logic()) continue;
      const double ref = sheetSizes.fieldGet("PRODUCTREF").number();
      // A size whose stock is gone carries the code of an empty stock.
      const bool found = stocks.seek(Value(ref));
      const std::string product = found ? stocks.fieldGet("PRODUCT").text() : "";
      const double thick = found ? stocks.fieldGet("THICK").number() : 0;
      // Without a matching stock the code is made from an empty product, thickness 0 and reference
      // 0, and the cut allowances come out as 0.
      blocks.push_back(BavelloniSizeBlock(SETMATERIALCODE(product, thick, found ? static_cast<int>(ref) : 0), thick,
                                          static_cast<int>(sheetSizes.fieldGet("HEIGHT").number()),
                                          static_cast<int>(sheetSizes.fieldGet("WIDTH").number())));
    }
    WriteList(folder, "Size.txt", blocks, out);
  }
  return out;
}

}  // namespace didodevo::documents
