/*
 * Turns a docket's heading values into the ordered array its report layouts read, then sends a
 * layout to print or renders it to a PDF file. Both outputs take the same array, so the order set
 * in DocketHeadings holds for either one.
 */
#include "didodevo/documents/windows/docket_print.h"

#include "helpers/pel3dll/record_lock.h"
#include "peldll/app/report_print.h"
#include "platform/report/report.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

// Indexed by dayOfWeek(): 1 is Sunday, and 0 gives an empty name.
const char* kDays[] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

runtime::Array DocketHeadings(const DocketHeadingInput& in) {
  using runtime::AllTrim;
  using runtime::Value;
  std::string numbers;
  if (!AllTrim(in.acn).empty()) numbers = "A.C.N. " + AllTrim(in.acn) + "    ";
  numbers += "A.B.N. " + AllTrim(in.abn);
  std::string day = std::string(kDays[in.date.dayOfWeek()]) + ", " + runtime::DTOC(in.date);
  if (!AllTrim(in.ampm).empty()) day += " - " + AllTrim(in.ampm);
  // Position is the contract: the PDF path names entries head1, head2 and so on, so company is
  // head1 and addr3 is head15. An entry inserted midway would shift every later heading.
  return {Value(in.company),
          Value(numbers),
          Value(in.addr1),
          Value(in.addr2),
          Value("PHONE " + AllTrim(in.phone) + "    FAX " + AllTrim(in.fax)),
          Value(day),
          Value(in.label),
          Value(std::to_string(in.kind)),
          Value(in.pieces),
          Value(in.logo),
          Value(AllTrim(in.logo3)),
          Value(in.metres),
          Value(in.weight),
          Value(in.duplicate),
          Value(in.addr3),
          Value(in.ncrReason),
          Value(in.ncrAction),
          Value(in.clientRef)};
}

bool SENDTOPRINT(int mode, const std::string& layout, const runtime::Array& headings, int copies) {
  // Modes 99 and 100 become outputs 1 and 2; any other mode passes through unchanged.
  const int output = mode == 99 ? 1 : mode == 100 ? 2 : mode;
  return peldll::AEmailgoprint({runtime::Value("Dockets")}, 1, layout, output, headings, "", copies, false);
}

bool RenderDocketPdf(const std::string& layoutFile, const std::string& reportFolder, const runtime::Array& headings,
                     const std::string& pdfFile, std::string* why) {
  // Dockets gathered beside a read that failed are short: none is made.
  if (const std::string failed = pel3dll::ReadFailureText(); !failed.empty()) {
    if (why) *why = failed;
    return false;
  }
  report::Report r;
  report::Status s = r.open(layoutFile, reportFolder);
  if (s.ok()) s = r.connect();
  // The first failed step skips the rest, so its message is the one reported through why, which
  // stays untouched on success.
  for (std::size_t i = 0; s.ok() && i < headings.size(); ++i)
    r.setVariable("head" + std::to_string(i + 1), headings[i]);
  if (s.ok()) s = r.exportTo(report::ExportKind::kPdf, pdfFile, "Dockets");
  if (!s.ok() && why) *why = s.message();
  return s.ok();
}

}  // namespace didodevo::documents
