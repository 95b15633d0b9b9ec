#pragma once
// The printing of one ticket kind: the 18 heading values the ticket
// layouts show ("head1" to "head18"), the print through the one printing
// path of the system, and the PDF-only rendering of the cutting ticket
// that is filed in the client's document store.
#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/value.h"

namespace didodevo::documents {

struct DocketHeadingInput {
  std::string company;              // the licence name
  std::string acn, abn;             // GLASS ACN, ABN
  std::string addr1, addr2, addr3;  // GLASS ADDR1 to ADDR3
  std::string phone, fax;           // GLASS PHONE, FAX
  std::string logo, logo3;          // the ticket's logo, GLASS LOGO3
  runtime::Date date;               // the ticket date, else the order's due date
  std::string ampm;                 // the order's AMPM
  std::string label;                // the kind's label ("Cutting", "Proof Only")
  int kind = 0;
  int pieces = 0;
  double metres = 0, weight = 0;
  int duplicate = 0;
  std::string ncrReason, ncrAction;
  double clientRef = 0;
};
// The heading values 1 to 18 in order.
runtime::Array DocketHeadings(const DocketHeadingInput& in);

// Prints (2) or previews (1, and a proof) the layout through the report
// path; a despatch-only run prints. False when it did not come out (told).
bool SENDTOPRINT(int mode, const std::string& layout, const runtime::Array& headings, int copies);

// Renders the layout file over the document tables of the report folder to
// a PDF file only. False with the report kit's reason.
bool RenderDocketPdf(const std::string& layoutFile, const std::string& reportFolder, const runtime::Array& headings,
                     const std::string& pdfFile, std::string* why);

}  // namespace didodevo::documents
