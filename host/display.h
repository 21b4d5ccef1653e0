// Whether the window system has a display to open the window on, asked before it starts so the
// program can say why it cannot show one. One implementation per platform (display_posix.cpp and
// its siblings).
#pragma once

// True when the platform can tell that no display is there (an X or Wayland desktop without its
// variable set); false when there is one or the platform always has one.
bool ox_os_NoDisplay();
