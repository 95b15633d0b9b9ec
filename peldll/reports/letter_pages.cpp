/*
 * Lays out the letters of a run as report pages and writes them to a PDF on request.
 */
#include "peldll/reports/letter_pages.h"

#include "platform/report/file_outputs.h"
#include "platform/richtext/rtf_reader.h"

namespace peldll {

report::Document LetterDocument(LetterPrint& letters, const richtext::PageFrame& frame) {
  report::Document doc;
  doc.title = "Letters";
  const uint32_t count = letters.recCount();
  // Record numbers start at 1, so the loop includes count itself. A row that goTo cannot reach is
  // skipped and the run goes on.
  for (uint32_t i = 1; i <= count; ++i) {
    if (!letters.goTo(i)) continue;
    const std::string letter = letters.LETTER();
    const richtext::RichText text =
        richtext::LooksLikeRtf(letter) ? richtext::ReadRtf(letter).text : richtext::FromPlainText(letter);
    // Each letter is laid out separately, so none shares a page: a two-page letter and a one-page
    // letter give three pages.
    for (report::Page& page : richtext::LayoutPages(text, frame)) doc.pages.push_back(std::move(page));
  }
  return doc;
}

report::Status WriteLettersPdf(LetterPrint& letters, const std::string& path, const richtext::PageFrame& frame) {
  return report::WritePdf(LetterDocument(letters, frame), path);
}

}  // namespace peldll
