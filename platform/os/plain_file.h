#pragma once
// The check of a writer that puts a new file in its target's place (a file
// written beside and renamed over it): it writes only where nothing is yet
// or a plain file is, reached through links as its reader reaches it. A
// device, a folder, a pipe or a socket is never replaced, not even by a
// program run as root.
#include <string>

namespace os {

// The words that refuse such a target, followed by its path.
inline constexpr const char* kNotAFile = "Not A File That Can Be Written - ";

// True when path names nothing yet or a plain file.
bool WritableAsFile(const std::string& path);

}  // namespace os
