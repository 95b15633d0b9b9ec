#pragma once
// The one printing path of every report and document: AEmailgoprint picks
// the layout, RPTFileGet resolves it through the report register (Reports)
// to a layout file with the user's printer and paper bin, and
// ReportProPrint drives the report kit (report_kit.h): it sets the footer
// and heading variables, the printer, bin and copies, and prints, previews
// or exports, optionally filing a PDF copy.
//
// The register keys each layout on its whole base name (without ".rpt",
// letter case ignored): layouts that share their first characters stay
// apart, and long names or names beginning with "U" print every time. A
// user's customised copy is found through the USERNAME of its original's
// row.
//
// Output modes: 2 print; 3, 4, 5 PDF; 9 PDF then "<file> Exported."; 6
// spreadsheet then "<file> Exported."; 8 spreadsheet; 7 HTML; any other
// value preview. Exports need an output name, except the spreadsheet, which
// then goes to ".xls" in the temporary folder (the kit may write it as
// ".xlsx"; the message names the file written). Only printing needs a
// printer: without one it warns "Selected Printer Is Not Valid", while
// exports and the preview go ahead. A layout whose printer is "PDF file"
// (offered beside the installed printers wherever a printer is chosen)
// prints to a PDF instead: the output name's, or one of its own in the
// temporary folder, then "<file> Exported.".
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/value.h"

namespace peldll {

// The printer that writes a PDF file; needs no printer installed.
inline constexpr char kPdfFilePrinter[] = "PDF file";

// {layout file, printer name, paper bin name}.
struct ReportFile {
  std::string file;
  std::string printer;
  std::string bin;
};

// reports: titles, or rows whose first element is the title; choice: the
// chosen entry (1 based). Warns "Report Definition File <file> Not Found -
// Cannot Print" when the layout file does not exist. True when the report
// went out: printed, previewed or its export written.
bool AEmailgoprint(const runtime::Array& reports, int choice, const std::string& layout, int mode,
                   const runtime::Array& headings, const std::string& outputName, int copies, bool filePdfCopy);
// A document file made whole or not at all: render writes a name of its
// own beside target (hidden, in target's folder, with its extension), and
// only a made, non-empty file then takes target's name. A render that
// fails or writes nothing leaves target as it was (a stored copy of what
// was sent stays) and takes its own file away. True when target now holds
// what render wrote.
bool RenderInPlace(const std::string& target, const std::function<bool(const std::string& part)>& render);

// Preview (true) or print, without an output name.
void GoToPrint(const runtime::Array& reports, int choice, const std::string& layout, bool preview,
               const runtime::Array& headings, int copies, bool filePdfCopy);

// Whether AEmailgoprint of the layout in the mode can come out, asked
// before a print whose work must not be done for nothing: the layout file
// exists and, to a printer, its printer is "PDF file" or valid. Warns as
// AEmailgoprint would when not.
bool ReportCanPrint(const std::string& layout, const std::string& title, int mode);

// The layout's file, printer and bin. A name with a folder is used as it is
// and the register is not consulted. A name the register lacks is
// registered (title, added today) when its file exists in the report
// definitions folder.
ReportFile RPTFileGet(const std::string& layout, const std::string& title);

// The report definitions folder + ReportDefFileName(name).
std::string ReportDefFullFileName(const std::string& name);
// The name trimmed, ".rpt" appended unless it holds ".rpt" (lower case).
std::string ReportDefFileName(const std::string& name);
// An export file's name: trimmed, the extension appended when it has no
// ".", in the temporary folder when it names no folder.
std::string ReportProSetFile(const std::string& name, const std::string& extension);

// Prints the report file in the mode; the first argument is not used.
// False, the user told, when the layout cannot open, its data sources
// cannot connect, a print has no valid printer or an export wrote nothing.
// A print or export the kit could not write whole (a full disk, a folder
// that cannot be written, a printer that refused the job) is told as
// "Unable To Print - <the kit's reason>" and leaves no file behind.
bool ReportProPrint(const runtime::Array& ignored, const ReportFile& file, int mode, const runtime::Array& headings,
                    const std::string& outputName, int copies, bool filePdfCopy);

}  // namespace peldll
