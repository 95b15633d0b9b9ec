#pragma once
// TableA4: the design wind pressures of the selection wizard for buildings
// other than housing ("TableA4.dbf" in the data folder): one row per wind
// region ("A" to "D") and terrain category ("TC1" to "TC4"), with the
// ultimate (U) and serviceability (S) limit state pressures in kPa for
// partial (PS) and no (NS) shielding under the topographic classes 1 to 6.
#include "peldll/tables/db_server.h"

namespace peldll {

inline constexpr ColumnFormat TableA4_REGION = OwnFormat("REGION", "Region", "TableA4_REGION", 'C', 1);
inline constexpr ColumnFormat TableA4_TERRAIN = OwnFormat("TERRAIN", "Terrain", "TableA4_TERRAIN", 'C', 3);
inline constexpr ColumnFormat TableA4_UPS1 = OwnFormat("UPS1", "Ups1", "TableA4_UPS1", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS1 = OwnFormat("UNS1", "Uns1", "TableA4_UNS1", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UPS2 = OwnFormat("UPS2", "Ups2", "TableA4_UPS2", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS2 = OwnFormat("UNS2", "Uns2", "TableA4_UNS2", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UPS3 = OwnFormat("UPS3", "Ups3", "TableA4_UPS3", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS3 = OwnFormat("UNS3", "Uns3", "TableA4_UNS3", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UPS4 = OwnFormat("UPS4", "Ups4", "TableA4_UPS4", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS4 = OwnFormat("UNS4", "Uns4", "TableA4_UNS4", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UPS5 = OwnFormat("UPS5", "Ups5", "TableA4_UPS5", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS5 = OwnFormat("UNS5", "Uns5", "TableA4_UNS5", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UPS6 = OwnFormat("UPS6", "Ups6", "TableA4_UPS6", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_UNS6 = OwnFormat("UNS6", "Uns6", "TableA4_UNS6", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS1 = OwnFormat("SPS1", "Sps1", "TableA4_SPS1", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS1 = OwnFormat("SNS1", "Sns1", "TableA4_SNS1", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS2 = OwnFormat("SPS2", "Sps2", "TableA4_SPS2", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS2 = OwnFormat("SNS2", "Sns2", "TableA4_SNS2", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS3 = OwnFormat("SPS3", "Sps3", "TableA4_SPS3", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS3 = OwnFormat("SNS3", "Sns3", "TableA4_SNS3", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS4 = OwnFormat("SPS4", "Sps4", "TableA4_SPS4", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS4 = OwnFormat("SNS4", "Sns4", "TableA4_SNS4", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS5 = OwnFormat("SPS5", "Sps5", "TableA4_SPS5", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS5 = OwnFormat("SNS5", "Sns5", "TableA4_SNS5", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SPS6 = OwnFormat("SPS6", "Sps6", "TableA4_SPS6", 'N', 5, 2);
inline constexpr ColumnFormat TableA4_SNS6 = OwnFormat("SNS6", "Sns6", "TableA4_SNS6", 'N', 5, 2);

class TableA4 : public dbServerCommon {
 public:
  explicit TableA4(const OpenArgs& args = {}) : dbServerCommon(Description()) { Init(args); }
  static const TableDesc& Description();
};

}  // namespace peldll
