#pragma once
// impcsv: the CSV import buffer, a work table ("impcsv.dbf" in the report
// data folder) that holds a comma-separated file as rows of text: one row
// per line, one 100-character field per value (FLD01 to FLD105). Opens
// exclusively, empty, with no index and no order.
#include <string>

#include "peldll/tables/report_server.h"

namespace peldll {

inline constexpr ColumnFormat impcsv_FLD01 = OwnFormat("FLD01", "Fld01", "impcsv_FLD01", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD02 = OwnFormat("FLD02", "Fld02", "impcsv_FLD02", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD03 = OwnFormat("FLD03", "Fld03", "impcsv_FLD03", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD04 = OwnFormat("FLD04", "Fld04", "impcsv_FLD04", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD05 = OwnFormat("FLD05", "Fld05", "impcsv_FLD05", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD06 = OwnFormat("FLD06", "Fld06", "impcsv_FLD06", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD07 = OwnFormat("FLD07", "Fld07", "impcsv_FLD07", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD08 = OwnFormat("FLD08", "Fld08", "impcsv_FLD08", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD09 = OwnFormat("FLD09", "Fld09", "impcsv_FLD09", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD10 = OwnFormat("FLD10", "Fld10", "impcsv_FLD10", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD11 = OwnFormat("FLD11", "Fld11", "impcsv_FLD11", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD12 = OwnFormat("FLD12", "Fld12", "impcsv_FLD12", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD13 = OwnFormat("FLD13", "Fld13", "impcsv_FLD13", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD14 = OwnFormat("FLD14", "Fld14", "impcsv_FLD14", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD15 = OwnFormat("FLD15", "Fld15", "impcsv_FLD15", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD16 = OwnFormat("FLD16", "Fld16", "impcsv_FLD16", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD17 = OwnFormat("FLD17", "Fld17", "impcsv_FLD17", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD18 = OwnFormat("FLD18", "Fld18", "impcsv_FLD18", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD19 = OwnFormat("FLD19", "Fld19", "impcsv_FLD19", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD20 = OwnFormat("FLD20", "Fld20", "impcsv_FLD20", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD21 = OwnFormat("FLD21", "Fld21", "impcsv_FLD21", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD22 = OwnFormat("FLD22", "Fld22", "impcsv_FLD22", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD23 = OwnFormat("FLD23", "Fld23", "impcsv_FLD23", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD24 = OwnFormat("FLD24", "Fld24", "impcsv_FLD24", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD25 = OwnFormat("FLD25", "Fld25", "impcsv_FLD25", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD26 = OwnFormat("FLD26", "Fld26", "impcsv_FLD26", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD27 = OwnFormat("FLD27", "Fld27", "impcsv_FLD27", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD28 = OwnFormat("FLD28", "Fld28", "impcsv_FLD28", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD29 = OwnFormat("FLD29", "Fld29", "impcsv_FLD29", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD30 = OwnFormat("FLD30", "Fld30", "impcsv_FLD30", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD31 = OwnFormat("FLD31", "Fld31", "impcsv_FLD31", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD32 = OwnFormat("FLD32", "Fld32", "impcsv_FLD32", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD33 = OwnFormat("FLD33", "Fld33", "impcsv_FLD33", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD34 = OwnFormat("FLD34", "Fld34", "impcsv_FLD34", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD35 = OwnFormat("FLD35", "Fld35", "impcsv_FLD35", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD36 = OwnFormat("FLD36", "Fld36", "impcsv_FLD36", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD37 = OwnFormat("FLD37", "Fld37", "impcsv_FLD37", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD38 = OwnFormat("FLD38", "Fld38", "impcsv_FLD38", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD39 = OwnFormat("FLD39", "Fld39", "impcsv_FLD39", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD40 = OwnFormat("FLD40", "Fld40", "impcsv_FLD40", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD41 = OwnFormat("FLD41", "Fld41", "impcsv_FLD41", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD42 = OwnFormat("FLD42", "Fld42", "impcsv_FLD42", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD43 = OwnFormat("FLD43", "Fld43", "impcsv_FLD43", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD44 = OwnFormat("FLD44", "Fld44", "impcsv_FLD44", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD45 = OwnFormat("FLD45", "Fld45", "impcsv_FLD45", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD46 = OwnFormat("FLD46", "Fld46", "impcsv_FLD46", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD47 = OwnFormat("FLD47", "Fld47", "impcsv_FLD47", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD48 = OwnFormat("FLD48", "Fld48", "impcsv_FLD48", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD49 = OwnFormat("FLD49", "Fld49", "impcsv_FLD49", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD50 = OwnFormat("FLD50", "Fld50", "impcsv_FLD50", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD51 = OwnFormat("FLD51", "Fld51", "impcsv_FLD51", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD52 = OwnFormat("FLD52", "Fld52", "impcsv_FLD52", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD53 = OwnFormat("FLD53", "Fld53", "impcsv_FLD53", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD54 = OwnFormat("FLD54", "Fld54", "impcsv_FLD54", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD55 = OwnFormat("FLD55", "Fld55", "impcsv_FLD55", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD56 = OwnFormat("FLD56", "Fld56", "impcsv_FLD56", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD57 = OwnFormat("FLD57", "Fld57", "impcsv_FLD57", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD58 = OwnFormat("FLD58", "Fld58", "impcsv_FLD58", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD59 = OwnFormat("FLD59", "Fld59", "impcsv_FLD59", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD60 = OwnFormat("FLD60", "Fld60", "impcsv_FLD60", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD61 = OwnFormat("FLD61", "Fld61", "impcsv_FLD61", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD62 = OwnFormat("FLD62", "Fld62", "impcsv_FLD62", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD63 = OwnFormat("FLD63", "Fld63", "impcsv_FLD63", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD64 = OwnFormat("FLD64", "Fld64", "impcsv_FLD64", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD65 = OwnFormat("FLD65", "Fld65", "impcsv_FLD65", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD66 = OwnFormat("FLD66", "Fld66", "impcsv_FLD66", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD67 = OwnFormat("FLD67", "Fld67", "impcsv_FLD67", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD68 = OwnFormat("FLD68", "Fld68", "impcsv_FLD68", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD69 = OwnFormat("FLD69", "Fld69", "impcsv_FLD69", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD70 = OwnFormat("FLD70", "Fld70", "impcsv_FLD70", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD71 = OwnFormat("FLD71", "Fld71", "impcsv_FLD71", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD72 = OwnFormat("FLD72", "Fld72", "impcsv_FLD72", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD73 = OwnFormat("FLD73", "Fld73", "impcsv_FLD73", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD74 = OwnFormat("FLD74", "Fld74", "impcsv_FLD74", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD75 = OwnFormat("FLD75", "Fld75", "impcsv_FLD75", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD76 = OwnFormat("FLD76", "Fld76", "impcsv_FLD76", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD77 = OwnFormat("FLD77", "Fld77", "impcsv_FLD77", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD78 = OwnFormat("FLD78", "Fld78", "impcsv_FLD78", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD79 = OwnFormat("FLD79", "Fld79", "impcsv_FLD79", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD80 = OwnFormat("FLD80", "Fld80", "impcsv_FLD80", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD81 = OwnFormat("FLD81", "Fld81", "impcsv_FLD81", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD82 = OwnFormat("FLD82", "Fld82", "impcsv_FLD82", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD83 = OwnFormat("FLD83", "Fld83", "impcsv_FLD83", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD84 = OwnFormat("FLD84", "Fld84", "impcsv_FLD84", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD85 = OwnFormat("FLD85", "Fld85", "impcsv_FLD85", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD86 = OwnFormat("FLD86", "Fld86", "impcsv_FLD86", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD87 = OwnFormat("FLD87", "Fld87", "impcsv_FLD87", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD88 = OwnFormat("FLD88", "Fld88", "impcsv_FLD88", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD89 = OwnFormat("FLD89", "Fld89", "impcsv_FLD89", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD90 = OwnFormat("FLD90", "Fld90", "impcsv_FLD90", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD91 = OwnFormat("FLD91", "Fld91", "impcsv_FLD91", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD92 = OwnFormat("FLD92", "Fld92", "impcsv_FLD92", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD93 = OwnFormat("FLD93", "Fld93", "impcsv_FLD93", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD94 = OwnFormat("FLD94", "Fld94", "impcsv_FLD94", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD95 = OwnFormat("FLD95", "Fld95", "impcsv_FLD95", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD96 = OwnFormat("FLD96", "Fld96", "impcsv_FLD96", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD97 = OwnFormat("FLD97", "Fld97", "impcsv_FLD97", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD98 = OwnFormat("FLD98", "Fld98", "impcsv_FLD98", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD99 = OwnFormat("FLD99", "Fld99", "impcsv_FLD99", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD100 = OwnFormat("FLD100", "Fld100", "impcsv_FLD100", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD101 = OwnFormat("FLD101", "Fld101", "impcsv_FLD101", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD102 = OwnFormat("FLD102", "Fld102", "impcsv_FLD102", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD103 = OwnFormat("FLD103", "Fld103", "impcsv_FLD103", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD104 = OwnFormat("FLD104", "Fld104", "impcsv_FLD104", 'C', 100);
inline constexpr ColumnFormat impcsv_FLD105 = OwnFormat("FLD105", "Fld105", "impcsv_FLD105", 'C', 100);

inline constexpr int kImpcsvFields = 105;
inline constexpr int kImpcsvWidth = 100;

class impcsv : public ReportServer {
 public:
  explicit impcsv(const OpenArgs& args = {}) : ReportServer(Description()) { Init(args); }
  static const TableDesc& Description();

  // Appends the lines of a comma-separated file, each line one row, its
  // values in FLD01, FLD02, ... as text: values past the 105th are dropped,
  // a value is cut to 100 characters, missing values stay blank. Quoted
  // values may hold commas. Rows already in the buffer stay.
  xbase::Status AppendDelimited(const std::string& path);
};

}  // namespace peldll
