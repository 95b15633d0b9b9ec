#include "peldll/tables/table_a4.h"

namespace peldll {

const TableDesc& TableA4::Description() {
  static const TableDesc desc{
      "TableA4", "TableA4.dbf", Folder::Data, true, 1,
      {
          Col("REGION", TableA4_REGION),
          Col("TERRAIN", TableA4_TERRAIN),
          Col("UPS1", TableA4_UPS1),
          Col("UNS1", TableA4_UNS1),
          Col("UPS2", TableA4_UPS2),
          Col("UNS2", TableA4_UNS2),
          Col("UPS3", TableA4_UPS3),
          Col("UNS3", TableA4_UNS3),
          Col("UPS4", TableA4_UPS4),
          Col("UNS4", TableA4_UNS4),
          Col("UPS5", TableA4_UPS5),
          Col("UNS5", TableA4_UNS5),
          Col("UPS6", TableA4_UPS6),
          Col("UNS6", TableA4_UNS6),
          Col("SPS1", TableA4_SPS1),
          Col("SNS1", TableA4_SNS1),
          Col("SPS2", TableA4_SPS2),
          Col("SNS2", TableA4_SNS2),
          Col("SPS3", TableA4_SPS3),
          Col("SNS3", TableA4_SNS3),
          Col("SPS4", TableA4_SPS4),
          Col("SNS4", TableA4_SNS4),
          Col("SPS5", TableA4_SPS5),
          Col("SNS5", TableA4_SNS5),
          Col("SPS6", TableA4_SPS6),
          Col("SNS6", TableA4_SNS6),
      },
      {{"TableA4.CDX", "", {{"region", "region + terrain", "", true}}}},
  };
  return desc;
}

}  // namespace peldll
