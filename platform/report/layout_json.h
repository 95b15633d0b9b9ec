#pragma once
// The ".rpt" file: a layout as a JSON document (see README.md in this folder
// for the format). Reading is strict: an unknown key or value is a fault, so
// a misspelt "printWhen" is reported instead of silently ignored.
#include <string>

#include "platform/report/layout.h"
#include "platform/report/status.h"

namespace report {

// Reads path into *out. On failure *out is unspecified and the message names
// the layout (its file name) and the fault, with its line and column when the
// text does not parse, or the band and element it lies in:
//   Layout "repbank.rpt" does not parse: unterminated string at line 3, column 9
//   Layout "repbank.rpt": detail of BANK, element "amount": unknown type "fild"
Status ReadLayoutFile(const std::string& path, Layout* out);

// What a layout file held when it was read (a digest of its bytes), so that
// a save can tell whether another workstation saved it since.
struct LayoutStamp {
  std::string digest;
};
// The digest a stamp notes for a file's bytes.
std::string LayoutDigest(const std::string& bytes);
// As ReadLayoutFile, noting in *stamp what the file held.
Status ReadLayoutFile(const std::string& path, Layout* out, LayoutStamp* stamp);

// As ReadLayoutFile on text; name is the layout's name used in messages.
Status ParseLayout(const std::string& text, const std::string& name, Layout* out);

// The layout as a JSON document; values equal to their defaults are left out.
// ParseLayout(LayoutToJson(l)) gives l again.
std::string LayoutToJson(const Layout& layout);

// Writes the layout to path through a temporary file that replaces path only
// when complete, so a failed save leaves the old file as it was.
Status WriteLayoutFile(const Layout& layout, const std::string& path);

// Writes the layout over path as WriteLayoutFile does, only while the file
// still holds what *stamp noted at its reading: decided from the file as it
// stands, under an exclusive lock of it that every such save takes (and
// follows to the file a save put in its place), so of two saves from one
// reading one is refused. Refused, the file left as it is, when another
// workstation saved or removed the layout since, or holds it past a short
// wait; on success *stamp notes what was written.
Status SaveLayoutOver(const Layout& layout, const std::string& path, LayoutStamp* stamp);

// The base name of a path, as messages name a layout ("repbank.rpt").
std::string LayoutName(const std::string& path);

}  // namespace report
