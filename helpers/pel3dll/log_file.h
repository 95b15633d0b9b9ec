#pragma once
// The log file of code that runs without a user at the screen: one plain
// text file beside the program, named after it with the extension "log"
// ("/opt/glass/glassweb" logs to "/opt/glass/glassweb.log", "x.exe" to
// "x.log"). Each call opens the file, appends and closes it again, so the
// file may be read, copied or deleted while the program runs. Nothing is
// added to the text: no time stamp, user or severity.
#include <string>
#include <string_view>

#include "platform/xbase/status.h"

namespace pel3dll {

// Appends text and a line end. When the file cannot be created or opened
// the line goes to standard error instead; the caller is not told.
void LogMessage(std::string_view text);

// Appends a dump of a failed operation: one line per part, the first
// "Error: " and the operation, then the status's caption and message.
void LogError(std::string_view operation, const xbase::Status& status);

// The log file: the program's path with its extension replaced by "log".
std::string LogFilePath();
// Redirects the log (tests, a program that keeps its log elsewhere); an
// empty path restores the default.
void SetLogFilePath(std::string path);
// Moves the default log into folder, under the same file name (the test
// programs keep theirs in a temporary folder); an empty folder puts it back
// beside the program. A path given to SetLogFilePath still comes first.
void SetLogFolder(std::string folder);

// The default rule on any program path: the extension of the last part
// replaced by "log", or ".log" appended when it has none.
std::string LogPathFor(std::string_view programPath);

}  // namespace pel3dll
