#pragma once
// The settings' mark of a data folder: a count in a small file beside the
// tables that every save of the settings records moves on once it has
// committed. A workstation notes the mark before it reads the settings and
// looks at it again before it uses them: moved, another workstation has
// saved the settings since, and they are read again. Looking is one read
// of eight bytes from a file kept open; a mark that could not be read
// reads as moved, so the worst a failed look costs is one reading more.
#include <cstdint>
#include <string>

namespace pel3dll {

// The mark now of the data folder (SetDataPath); 0 while nobody moved it.
uint64_t SettingsMark();
// Moves the mark on, in turn with every other workstation moving it.
// False when the file could not be made or written.
bool MoveSettingsMark();
// The mark's file in the data folder (SetDataPath).
std::string SettingsMarkFile();
// A commit of this process that changed the settings has moved the mark
// (or told why it could not): noted, so that the settings save that made
// it (SettingsSaved) does not move it a second time.
void NoteSettingsMarkFollowed();
// Whether one was noted since the last asking; asking clears it (as does
// a commit of the settings records that changed none of the settings the
// mark stands for).
bool TakeSettingsMarkFollowed();

}  // namespace pel3dll
