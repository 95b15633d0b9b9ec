#pragma once
// The two ways a report grid leaves the window as a file:
//
// - The report data file (".csr"): one "GHeader" line {"#Head", caption}
//   and one "GItem" line per row {"#1", value of field 1}, {"#2", ...},
//   enciphered as a whole with the string cipher under WebCipherKey. Lines
//   are blocks of the field-encoded form ("<GItem><E>#1=...</E></GItem>"
//   CR LF). Values are escaped as the field-encoded record escapes them
//   ("%", "<", ">", CR, LF as "%25", "%3C", "%3E", "%0D", "%0A"), so a
//   value holding "</E>" or a line break comes back as it went; a value
//   without those characters is written exactly as files always held it.
//
// - CSV: one line per row, RFC 4180: a value holding the separator, a
//   double quote, CR or LF is quoted, its quotes doubled; lines end CR LF.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "peldll/reports/report_structure.h"
#include "platform/runtime/value.h"
#include "platform/xbase/data_server.h"

namespace peldll {

using ReportPairs = std::vector<std::pair<std::string, std::string>>;

// --- report data file

// "<" name ">", "<E>" key "=" escaped trimmed value "</E>" per pair, "</"
// name ">", CR LF.
std::string ReportElement(std::string_view name, const ReportPairs& pairs);
// The pairs of the first block of that name in line, values unescaped;
// empty when the line holds no such block. An element without "=" is left out.
ReportPairs ReportElementDecode(std::string_view line, std::string_view name);
// The value of the first pair whose key equals key; empty when none.
std::string ReportPairValue(const ReportPairs& pairs, std::string_view key);

// A field's value as the report data file holds it: "N" with the field's
// decimals and no blanks, "D" dd/mm/yyyy, "L" TRUE or FALSE, others trimmed.
std::string ReportValueText(const runtime::Value& value, const xbase::FieldSpec& field);
// The text read back for the field; nullopt for an empty "N" or "D" text
// (the field keeps its value). "L" is true for "TRUE" in any case.
std::optional<runtime::Value> ReportValueRead(std::string_view text, const xbase::FieldSpec& field);

// The plain text of a report data file: the header line and one line per
// row of table, from its first row to its end (left at EOF).
std::string ReportDataText(const std::string& caption, xbase::DataServer& table);

// The lines of a report data file deciphered under key; text after the
// last CR LF is no line. nullopt when the file is missing, empty or cannot
// be read (logged as "Unable To Read : " and the name); no lines when it
// fails to open (altered, or sealed under another key: logged as "Cannot
// Decipher : ", the name and why), which the caller refuses as a file of
// another report.
std::optional<std::vector<std::string>> ReadReportDataFile(const std::string& path, const std::string& key);

// Writes text sealed under key as the whole file. Empty on success,
// else the message naming the step: "ERROR CREATING <path>.....DOS ERROR
// <errno>" or "ERROR WRITING ..." / "ERROR CLOSING ...".
std::string WriteReportDataFile(const std::string& path, const std::string& text, const std::string& key);

// --- CSV

// The value quoted when it holds the separator, a double quote, CR or LF,
// or always.
std::string CsvField(std::string_view value, std::string_view separator, bool always = false);
// A text cell: as CsvField, but a value that a spreadsheet would take for a
// formula (beginning "=", "+", "-", "@", a tab or CR) is quoted with a
// leading apostrophe, so it opens as the text it is.
std::string CsvTextField(std::string_view value, std::string_view separator);
// A field's value as CSV shows it: "N" with the column's decimals, "D"
// dd/mm/yyyy, "L" True or False, others trimmed.
std::string CsvValueText(const runtime::Value& value, const ReportColumn& column);
// The heading line (trimmed headings) or the current row's line of table
// (fields by the columns' names), joined by separator, without line ending.
// Headings and text columns go through CsvTextField.
std::string CsvHeadingLine(const ReportStructure& s, std::string_view separator);
std::string CsvRowLine(const ReportStructure& s, xbase::DataServer& table, std::string_view separator);

// "<folder>\<name>.csv" with doubled backslashes made single, then resolved
// as the folder settings resolve paths.
std::string CsvFileName(const std::string& folder, const std::string& exportName);

// " .....DOS ERROR <n>" messages: "<what> <path>.....DOS ERROR <error>".
std::string FileErrorText(std::string_view what, const std::string& path, int error);

}  // namespace peldll
