#include "peldll/tables/cg_stock.h"

namespace peldll {

const TableDesc& CGStock::Description() {
  static const TableDesc desc{
      "CGStock", "cgstock.dbf", Folder::Data, true, 1,
      {
          Col("PRODUCTREF", CGStock_PRODUCTREF),
          Col("PRODUCT", CGStock_PRODUCT),
          Col("THICK", CGStock_THICK),
          Col("GTYPEN", CGStock_GTYPEN),
          Col("MAXHEIGHT", CGStock_MAXHEIGHT),
          Col("MAXWIDTH", CGStock_MAXWIDTH),
          Col("MAXTHEIGHT", CGStock_MAXTHEIGHT),
          Col("MAXTWIDTH", CGStock_MAXTWIDTH),
      },
      {{"cgstock.CDX", "", {
          {"productref", "productref", "", true},
          {"product", "upper(product) + str(thick,5,2)", "", true},
      }}},
  };
  return desc;
}

double CGStock::GTYPEN() { return fieldGet("GTYPEN").number(); }

bool CGStock::GTYPEN(double value) { return fieldPut("GTYPEN", value); }

}  // namespace peldll
