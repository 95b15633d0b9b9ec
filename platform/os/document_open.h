#pragma once
// Opening a document with the desktop's program for its type (the shell's
// "open" verb). Only documents are opened: a path taken from a table or
// typed by a user decides which file is shown, never which program runs.
#include <functional>
#include <string>
#include <string_view>

namespace os {

// Whether the file name ends in a document extension (letter case ignored):
// word-processor, text, PDF, spreadsheet, web page and picture files.
// Program, script, macro-enabled and shortcut types are not documents.
bool IsDocumentType(std::string_view path);

// The existing regular file a stored path names (MapPath, then each part
// matched without regard to letter case). Empty when the path is blank,
// when any part of it is "." or "..", or when there is no such file.
std::string StoredDocumentPath(std::string_view stored);

enum class OpenStatus {
  kOpened,       // handed to the desktop's program
  kNotFound,     // no such regular file
  kNotDocument,  // not a document type, or the file's content is a program
  kFailed,       // the desktop's program could not be started
};

// Opens path with the desktop's program ("xdg-open", the path as its one
// argument, no shell) and does not wait for it. REQUIRES nothing: anything
// but an existing regular file of a document type whose content does not
// begin as a program (ELF, "MZ", "#!") is refused.
OpenStatus OpenDocument(const std::string& path);

// Tests replace the step that starts the desktop's program; an empty
// function restores it. The launcher answers whether it started.
using DocumentLauncher = std::function<bool(const std::string& path)>;
void SetDocumentLauncher(DocumentLauncher launcher);

}  // namespace os
