#pragma once
// The merged letters of a letter run on pages of the report kit, with
// their formatting (fonts, sizes, bold, italic, underline, colours,
// alignment, tab stops), for the kit's printer, preview and PDF outputs.
// REQUIRES: a QGuiApplication exists.
#include <string>

#include "peldll/reports/letprint.h"
#include "platform/report/document.h"
#include "platform/report/status.h"
#include "platform/richtext/rich_pages.h"

namespace peldll {

// Every row of letters in record order, each LETTER (RTF, or plain text as
// it stands) from a new page; a letter too long for its page goes on over
// the next. Letters that read damaged print as far as they read.
// REQUIRES: letters is open.
report::Document LetterDocument(LetterPrint& letters, const richtext::PageFrame& frame = {});

// LetterDocument written as a PDF file at path.
report::Status WriteLettersPdf(LetterPrint& letters, const std::string& path, const richtext::PageFrame& frame = {});

}  // namespace peldll
