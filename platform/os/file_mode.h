#pragma once
// What the files the programs make may be: their owner's and their group's
// only. Every program (the desktop editions, the portal's CGI program, the
// setup tool) calls ProtectFilesMade as it starts, so every file it makes in
// the data folder later (a table made on first use, the tables' change
// files, the rollback journals, logs and work tables) has no access for
// others; the folder's group comes to each from the folder, which the setup
// tool makes set-group-id.
#include <string>

namespace os {

// Sets the process's file mode creation mask to 007.
void ProtectFilesMade();

// True when others (neither the owner nor the group) may read, write or
// enter path; false when it cannot be looked at.
bool OthersMayUse(const std::string& path);

// Gives a file taken in from elsewhere (moved or copied into a folder, which
// keeps its source's mode and, moved, its group) what a file the programs
// make there has: its owner's and its group's only (0660), and the folder's
// group when the folder is set-group-id. False when it could not be given.
bool TakeFolderMode(const std::string& path);

}  // namespace os
