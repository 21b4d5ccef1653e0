// The operating system's side of files, one implementation per platform (files_posix.cpp and its
// siblings): the program's folder, opening by UTF-8 name, where the state lives and its atomic save.
#pragma once

#include <cstdio>
#include <string>

// The folder of the running program's own file (links followed), UTF-8 with '/' separators and
// no trailing '/'; "" when the system cannot say.
std::string ox_os_ProgramDir();

// Opens a file named by a UTF-8 path with a C stdio mode; null when it cannot be opened.
FILE* ox_os_OpenFile(const std::string& path, const std::string& mode);

// Where the saved state lives, as a path the host opens (".tarnstate" in the working folder, or
// a per-user folder where the platform keeps installed games' state).
std::string ox_os_StatePath();

// Replaces the state file with bytes: a private file beside the state (beside its target when
// the state is a symbolic link), flushed to disk, then renamed over it. OX_SAVE_OK,
// OX_SAVE_CANNOT_CREATE or OX_SAVE_SHORT_WRITE; on failure the old state stays whole.
int ox_os_ReplaceState(const std::string& bytes);

// Removes the private files of saves cut short whose process no longer exists.
void ox_os_RemoveLeftoverSaves();

// The process id that names this process's private save file.
long ox_os_ProcessId();

// Shared by the platform files (files.cpp): the private file of process pid for the state at
// statePath ("<statePath>.<pid>.tmp"), and the pid in a private file's name (0 when the name is
// not of that form).
std::string ox_state_TempPath(const std::string& statePath, long pid);
long ox_state_LeftoverSavePid(const char* name);
