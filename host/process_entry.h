// The process's place in its desktop, one implementation per platform (process_entry_posix.cpp
// and its siblings): where its console output goes and whether a display is known to be there.
#pragma once

// Connects the standard streams to the console the program was started from, when it has none of
// its own (a Windows program without a console window); elsewhere nothing.
void ox_process_AttachConsole();

// False only when the platform can tell that no display is there (no X or Wayland display named
// on a POSIX desktop), so the program can say so before the window system fails.
bool ox_process_DisplayKnown();
